// Playing by keyboard: the focus, what each key runs, when keys are ignored, the focus mark.
#include "window/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/focus_mark.h"
#include "frontend/null/recording_platform.h"
#include "game/rules.h"
#include "tests/form_fixture.h"
#include "tests/layout_points.h"
#include "window/accessibility.h"
#include "window/form.h"

namespace drel {
namespace {

// Control numbers start at one: the density test below looks a control's name up as
// kControls[control - 1].
constexpr std::size_t kArm = ControlNumber("lblArm"), kCommand1 = ControlNumber("Command1"),
                      kCommand2 = ControlNumber("Command2");

// One key press as a test writes it.
struct Press {
  Key key;
  int shiftState = 0;
  // True for a key-down that comes from holding the key. The table expects a held Tab to keep
  // moving the focus, but a held Space or shortcut to run its action only once.
  bool repeated = false;
};
constexpr Press kTab{Key::Tab}, kBackTab{Key::Tab, shift::kShift}, kSpace{Key::Space},
    kEnter{Key::Enter}, kDown{Key::Down}, kCtrlN{Key::N, shift::kCtrl},
    kCtrlQ{Key::Q, shift::kCtrl}, kF2{Key::F2}, kHeldSpace{Key::Space, 0, true},
    kHeldTab{Key::Tab, 0, true}, kCtrlTab{Key::Tab, shift::kCtrl},
    kAltSpace{Key::Space, shift::kAlt}, kPlainN{Key::N}, kOther{Key::Other};

// The form with the desktop's key conventions, its reels cycling 1, 2, 3.
struct KeyFixture : testing::FormFixture {
  // tpp is twips per pixel. An inch has 1440 twips, so the default 15 gives 96 dpi.
  explicit KeyFixture(KeyConvention keys = KeyConvention::Linux, float tpp = 15)
      : FormFixture(tpp, [keys](RecordingPlatform& p) {
          p.keys = keys;
          p.randoms = ScriptedRandom({}, ScriptedRandom::WhenDone::CycleOneTwoThree);
        }) {}
  // Hands back KeyDown's answer, which the tests read as whether the form took the key. Inside
  // this struct the method's name hides the type Key, so code here takes a Press rather than
  // naming Key values.
  bool Key(const Press& p) { return form->KeyDown(p.key, p.shiftState, p.repeated); }
  // What the presses ran, in order: each question asked (and answered No) and each spin.
  std::vector<std::string> Ran() const {
    // Two separate records are read one after the other, so questions come before spins even when
    // a spin ran first. Expected lists must follow that: the table's last row spins and then asks
    // to quit, yet expects "quit?" before the spin.
    std::vector<std::string> ran;
    for (const std::string& call : platform.calls) {
      if (call.find(std::string(kNewGameQuestion)) != std::string::npos) ran.push_back("new game?");
      if (call.find(std::string(kExitQuestion)) != std::string::npos) ran.push_back("quit?");
    }
    for (const std::string& result : platform.announced) ran.push_back("spin " + result);
    return ran;
  }
};

// One table row: the keys pressed on a fresh form, then the focus, the mark and the actions
// expected after the last of them. The list in ran follows the order Ran gives, questions first.
struct SequenceCase {
  const char* what;
  KeyConvention keys;
  std::vector<Press> presses;
  std::string_view focused;
  bool markShown;
  std::vector<std::string> ran;
};
// GoogleTest finds this by argument-dependent lookup, so a failing row is named by its sentence
// instead of a dump of its bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) {
  *out << c.what;
}

class KeySequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequence, MovesTheFocusAndRunsWhatAClickOnTheFocusedControlRuns) {
  const SequenceCase& c = GetParam();
  KeyFixture f(c.keys);
  // No row expects more than one question. The spare answers let an unwanted second box be
  // answered No as well, so that it shows up as a difference in Ran.
  f.platform.answers = std::deque<int>(8, mb::kIdNo);
  for (const Press& p : c.presses) f.Key(p);
  EXPECT_EQ(f.form->FocusedControl(), c.focused);
  EXPECT_EQ(f.form->FocusMarkShown(), c.markShown);
  EXPECT_EQ(f.Ran(), c.ran);
}

constexpr auto kLinux = KeyConvention::Linux;
constexpr auto kWindows = KeyConvention::Windows;
// What is announced for reels 1, 2, 3: no win, and money of 100. The scripted randoms cycle with
// the reels, so the spin shows the same three figures each time.
const char* const kSpin123 = "spin 1 2 3, money 100";

// Tab goes from New Game to Exit to the knob and round again. Tab, Space, Enter and the arrow
// bring up the mark, while shortcuts and ignored keys leave it hidden. In the last row two Tabs
// reach the knob, Space spins, Shift+Tab steps back to Exit and Enter asks to quit.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySequence,
    ::testing::Values(
        SequenceCase{
            "no key: New Game holds the focus, no mark", kLinux, {}, "Command1", false, {}},
        SequenceCase{"Tab reaches Exit", kLinux, {kTab}, "Command2", true, {}},
        SequenceCase{"Tab twice reaches the knob", kLinux, {kTab, kTab}, "lblArm", true, {}},
        SequenceCase{
            "Tab from the knob comes round", kLinux, {kTab, kTab, kTab}, "Command1", true, {}},
        SequenceCase{"Shift+Tab from New Game goes round to the knob",
                     kLinux,
                     {kBackTab},
                     "lblArm",
                     true,
                     {}},
        SequenceCase{"Shift+Tab undoes Tab", kLinux, {kTab, kTab, kBackTab}, "Command2", true, {}},
        SequenceCase{"Space on New Game asks", kLinux, {kSpace}, "Command1", true, {"new game?"}},
        SequenceCase{"Enter on Exit asks", kLinux, {kTab, kEnter}, "Command2", true, {"quit?"}},
        SequenceCase{
            "Space on the knob spins", kLinux, {kTab, kTab, kSpace}, "lblArm", true, {kSpin123}},
        SequenceCase{
            "Enter on the knob spins", kLinux, {kBackTab, kEnter}, "lblArm", true, {kSpin123}},
        SequenceCase{"a held Space spins once",
                     kLinux,
                     {kBackTab, kSpace, kHeldSpace, kHeldSpace},
                     "lblArm",
                     true,
                     {kSpin123}},
        SequenceCase{"a held Tab moves on", kLinux, {kTab, kHeldTab}, "lblArm", true, {}},
        SequenceCase{
            "an arrow shows the mark and moves nothing", kLinux, {kDown}, "Command1", true, {}},
        SequenceCase{"Ctrl+N asks for a new game from the knob, no mark",
                     kLinux,
                     {kCtrlN},
                     "Command1",
                     false,
                     {"new game?"}},
        SequenceCase{"Ctrl+Q asks to quit", kLinux, {kBackTab, kCtrlQ}, "lblArm", true, {"quit?"}},
        SequenceCase{"F2 is no shortcut on Linux", kLinux, {kF2}, "Command1", false, {}},
        SequenceCase{
            "F2 asks for a new game on Windows", kWindows, {kF2}, "Command1", false, {"new game?"}},
        SequenceCase{"Ctrl+N and Ctrl+Q are no shortcuts on Windows",
                     kWindows,
                     {kCtrlN, kCtrlQ},
                     "Command1",
                     false,
                     {}},
        SequenceCase{"a held shortcut asks once",
                     kLinux,
                     {kCtrlN, {Key::N, shift::kCtrl, true}},
                     "Command1",
                     false,
                     {"new game?"}},
        SequenceCase{"Ctrl+Tab and Alt+Space are the desktop's",
                     kLinux,
                     {kCtrlTab, kAltSpace},
                     "Command1",
                     false,
                     {}},
        SequenceCase{"a plain N and other keys do nothing",
                     kLinux,
                     {kPlainN, kOther},
                     "Command1",
                     false,
                     {}},
        SequenceCase{"the same keys on Windows",
                     kWindows,
                     {kTab, kTab, kSpace, kBackTab, kEnter},
                     "Command2",
                     true,
                     {"quit?", kSpin123}}));

TEST(KeysDuringABox, EveryKeyDoesNothingWhileAQuestionIsOpen) {
  KeyFixture f;
  std::vector<bool> taken;
  // The hook sends its keys while the question from Ctrl+N is still open, so KeyDown is entered
  // again before the outer call has returned. The form has to refuse these inner calls by itself.
  f.platform.whileBoxOpen = [&] {
    for (const Press& p : {kTab, kBackTab, kSpace, kEnter, kDown, kCtrlN, kCtrlQ}) {
      taken.push_back(f.Key(p));
    }
  };
  f.platform.answers = {mb::kIdNo};
  // The key counts as taken although the question is answered No: the result tells that the
  // shortcut ran, not what came of it.
  ASSERT_TRUE(f.Key(kCtrlN));
  // One false for each of the seven keys sent by the hook. An empty list would mean that the box
  // never opened, so this checks the hook as well.
  EXPECT_EQ(taken, std::vector<bool>(7, false));
  EXPECT_EQ(f.Ran(), (std::vector<std::string>{"new game?"})) << "no second box under the first";
  EXPECT_EQ(f.form->FocusedControl(), "Command1");
  EXPECT_FALSE(f.form->FocusMarkShown()) << "a key the box had shows no mark behind it";
  EXPECT_EQ(f.platform.focusMoves, 0);
  f.platform.whileBoxOpen = nullptr;
  EXPECT_TRUE(f.Key(kTab)) << "the keys are the window's again once the box is answered";
}

TEST(KeysDuringABox, TheTopPrizeBoxTakesTheKeysAndTheSpinEndsAsOne) {
  KeyFixture f;
  // Three fours are the top prize, whose box opens in the middle of the spin and so runs the hook
  // below.
  f.platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4)};
  int refused = 0;
  f.platform.whileBoxOpen = [&] { refused += f.Key(kSpace) ? 0 : 1; };
  f.Key(kBackTab);
  ASSERT_TRUE(f.Key(kSpace));
  // Exactly one refusal shows both that the box opened once and that the Space pressed during it
  // started no second spin.
  EXPECT_EQ(refused, 1);
  // The starting 100 plus the prize of 130 makes 230. An announcement made before the prize was
  // paid would show a different sum.
  EXPECT_EQ(f.platform.announced, (std::vector<std::string>{"4 4 4, won 130, money 230"}))
      << "the result is spoken once, with the prize paid";
}

TEST(KeysDuringAMousePress, NoKeyRunsWhileAButtonHoldsTheMouse) {
  KeyFixture f;
  const PixelRect exit = f.form->ControlRect(kCommand2);
  // With Exit at 158,196 to 231,229 this is the point 194,223, well inside the button, so press
  // and release both land on it and make a click.
  const MousePoint onCaption{(exit.left + exit.right) / 2, exit.bottom - 6};
  f.form->MouseDown(MouseButton::Left, 0, onCaption);
  for (const Press& p : {kTab, kSpace, kEnter, kCtrlN, kCtrlQ, kDown}) {
    EXPECT_FALSE(f.Key(p)) << static_cast<int>(p.key);
  }
  EXPECT_EQ(f.form->FocusedControl(), "Command1");
  EXPECT_FALSE(f.form->FocusMarkShown());
  // The answer is only needed now: it is the release, not the press, that completes the click and
  // opens the question.
  f.platform.answers = {mb::kIdNo};
  f.form->MouseUp(MouseButton::Left, 0, onCaption);
  EXPECT_EQ(f.Ran(), (std::vector<std::string>{"quit?"})) << "only the mouse's click ran";
  EXPECT_TRUE(f.Key(kSpace)) << "keys work again after the release";
}

TEST(KeyFocus, EachMoveIsHeardOnceAndTheViewReportsIt) {
  KeyFixture f;
  const AccessibleForm view(*f.form);
  // Positions among the view's children, which count from zero, unlike the control numbers at the
  // top.
  constexpr std::size_t kNewGame = 5, kExit = 6, kKnob = 7;
  EXPECT_EQ(view.FocusedChild(), kNewGame);
  std::vector<std::size_t> focusedChildren;
  for (int k = 0; k < 3; ++k) {
    f.Key(kTab);
    focusedChildren.push_back(view.FocusedChild());
  }
  f.Key(kDown);  // shows the mark, moves nothing
  // The view was made before the first Tab, so these values show that it follows the form's
  // present focus and keeps no copy from its creation.
  EXPECT_EQ(focusedChildren, (std::vector<std::size_t>{kExit, kKnob, kNewGame}));
  // Three Tabs make three moves. The Down key adds none, as it changes the mark and not the focus.
  EXPECT_EQ(f.platform.focusMoves, 3);
  for (std::size_t child = 0; child < AccessibleForm::kChildCount; ++child) {
    const AccessibleElement e = view.Child(child).value();
    const bool takesFocus = child == kNewGame || child == kExit || child == kKnob;
    EXPECT_EQ(e.focusable, takesFocus) << child;
    // Three Tabs have gone full circle, so New Game holds the focus again and must be the one
    // focused child.
    EXPECT_EQ(e.focused, child == kNewGame) << child;
  }
}

TEST(KeyFocus, AMouseClickNeitherMovesTheFocusNorHidesTheMark) {
  KeyFixture f;
  f.Key(kTab);
  f.platform.answers = {mb::kIdNo};
  const MousePoint knob = testing::CentreOf(kArm);
  f.form->MouseDown(MouseButton::Left, 0, knob);
  f.form->MouseUp(MouseButton::Left, 0, knob);
  EXPECT_EQ(f.form->FocusedControl(), "Command2");
  EXPECT_TRUE(f.form->FocusMarkShown());
  EXPECT_EQ(f.platform.announced.size(), 1u) << "a spin by the mouse is spoken too";
}

// The pixels a canvas was asked to fill one by one.
std::set<std::pair<int, int>> Dots(const RecordingCanvas& canvas, std::size_t from = 0) {
  // Only fills one pixel wide and high count; larger fills and other calls are passed over. A set
  // drops repeats, so a test that must rule out double drawing also compares the number of calls.
  // The index from lets a caller skip the calls that painted the frame.
  std::set<std::pair<int, int>> dots;
  for (std::size_t k = from; k < canvas.calls.size(); ++k) {
    int l, t, r, b;
    if (std::sscanf(canvas.calls[k].c_str(), "fill %d,%d,%d,%d", &l, &t, &r, &b) == 4 &&
        r == l + 1 && b == t + 1) {
      dots.insert({l, t});
    }
  }
  return dots;
}

TEST(FocusMark, EverySecondPixelOfTheRingFromItsTopLeftCorner) {
  using Set = std::set<std::pair<int, int>>;
  // Right and bottom edges are exclusive. The first ring covers columns 10 to 14 and rows 20 to
  // 23, a border of 14 pixels; taking every second one clockwise from 10,20 gives seven dots,
  // among them 14,22 after the top right corner and 10,22 on the way back up.
  const struct {
    PixelRect ring;
    Set dots;
  } cases[] = {
      {{10, 20, 15, 24},  // 5 x 4
       {{10, 20}, {12, 20}, {14, 20}, {11, 23}, {13, 23}, {10, 22}, {14, 22}}},
      {{0, 0, 4, 1}, {{0, 0}, {2, 0}}},  // one row: drawn once
      {{3, 3, 4, 6}, {{3, 3}, {3, 5}}},  // one column
      {{0, 0, 2, 2}, {{0, 0}, {1, 1}}},  // the smallest ring
      {{5, 5, 5, 9}, {}},                // nothing to draw
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    PaintFocusRect(canvas, c.ring, {1, 2, 3});
    EXPECT_EQ(Dots(canvas), c.dots) << RecordingCanvas::Str(c.ring);
    EXPECT_EQ(canvas.calls.size(), c.dots.size()) << "no pixel twice";
  }
}

class FocusMarkAtDensity : public ::testing::TestWithParam<float> {};

TEST_P(FocusMarkAtDensity, HiddenUntilTheFirstKeyThenInsideTheFocusedControlsEdge) {
  KeyFixture f(KeyConvention::Linux, GetParam());
  // The frame before any input, which every later frame is compared with call by call.
  RecordingCanvas untouched;
  f.form->Paint(untouched);
  f.form->MouseDown(MouseButton::Left, 0, testing::CentreOf(kArm, GetParam()));
  f.form->MouseUp(MouseButton::Left, 0, testing::CentreOf(kArm, GetParam()));
  f.Key(kPlainN);
  // The click on the knob has spun the reels. Putting the displays back to their first texts
  // leaves a mark as the only thing that could make the two frames differ.
  f.form->SetText(Display::lbl1, "0");
  f.form->SetText(Display::lbl2, "0");
  f.form->SetText(Display::lbl3, "0");
  f.form->SetText(Display::lblMoney, "100");
  RecordingCanvas afterMouse;
  f.form->Paint(afterMouse);
  EXPECT_EQ(afterMouse.calls, untouched.calls) << "the mouse and other keys show no mark";

  const Density density(GetParam(), GetParam());
  for (const auto& [press, control] :
       {std::pair{kTab, kCommand2}, std::pair{kTab, kArm}, std::pair{kTab, kCommand1}}) {
    f.Key(press);
    RecordingCanvas marked;
    f.form->Paint(marked);
    ASSERT_GT(marked.calls.size(), untouched.calls.size());
    // The marked frame must begin with exactly the calls of the unmarked one, so whatever follows
    // them belongs to the mark.
    EXPECT_TRUE(std::equal(untouched.calls.begin(), untouched.calls.end(), marked.calls.begin()))
        << "the mark is drawn over the frame, last";
    const PixelRect ring = f.form->FocusRing(control);
    std::set<std::pair<int, int>> expected;
    {
      // The same ring painted on an empty canvas gives the expected dots, which keeps this test
      // independent of the dot pattern checked above.
      RecordingCanvas alone;
      PaintFocusRect(alone, ring, ResolveColor(kFocusMarkColor));
      expected = Dots(alone);
    }
    EXPECT_EQ(Dots(marked, untouched.calls.size()), expected) << kControls[control - 1].name;
    for (const auto& [x, y] : expected) {
      EXPECT_EQ(f.form->HitTest({x, y}), control) << x << "," << y << " is off the control";
    }
    const PixelRect edge = f.form->ControlRect(control);
    // The knob is left out of these edge checks; for it the hit test on each dot has to do.
    if (control != kArm) {
      // Inside the bevel's four lines, off them by at least one pixel.
      EXPECT_GT(ring.left, edge.left);
      EXPECT_GT(ring.top, edge.top);
      // At 15 twips a pixel, 1080 by 480 twips are 72 by 32 pixels. For Exit the ring's right edge
      // of 228 must then stay below 158 + 72 = 230, and its bottom of 226 below 196 + 32 = 228.
      EXPECT_LT(ring.right, edge.left + density.PixelsX(1080));
      EXPECT_LT(ring.bottom, edge.top + density.PixelsY(480));
    }
  }
}

// 1440 divided by these twips per pixel gives 96, 120, 144, 192 and 288 dpi.
INSTANTIATE_TEST_SUITE_P(At96To288Dpi, FocusMarkAtDensity,
                         ::testing::Values(15.0f, 12.0f, 10.0f, 7.5f, 5.0f));

TEST(FocusMark, AtNinetySixDpiTheButtonsRingIsThreePixelsIn) {
  KeyFixture f;
  EXPECT_EQ(f.form->ControlRect(kCommand2), (PixelRect{158, 196, 231, 229}));
  // Three pixels in on each side: 158 + 3, 196 + 3, 231 - 3 and 229 - 3.
  EXPECT_EQ(f.form->FocusRing(kCommand2), (PixelRect{161, 199, 228, 226}));
  EXPECT_EQ(f.form->FocusRing(kArm), (PixelRect{244, 36, 258, 50}));
}

}  // namespace
}  // namespace drel
