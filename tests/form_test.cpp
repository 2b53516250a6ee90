// The main window as a model: start-up, routing, cursor, painting and a whole game.
#include "window/form.h"

#include <gtest/gtest.h>

#include "tests/region_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/null/recording_platform.h"
#include "game/rules.h"
#include "tests/form_fixture.h"
#include "tests/layout_points.h"
#include "tests/recording_operations.h"
#include "window/outline.h"

namespace drel {
namespace {

using testing::CentreOf;
using testing::FormFixture;

// Looked up at compile time; these numbers name a control to CentreOf, ClickOn and Caption.
constexpr std::size_t kArm = ControlNumber("lblArm"), kCommand1 = ControlNumber("Command1"),
                      kCommand2 = ControlNumber("Command2");

// One point to press and the handler it should reach. tpp is the density: 15 stands for 96 dpi,
// and a smaller number makes a larger window. The point is in pixels at that density, so the knob
// at 250,42 for 15 becomes 313,53 for 12 (250 * 15 / 12 = 312.5).
struct RouteCase {
  const char* where;
  float tpp;
  int x, y;
  const char* reaches;
};
// GoogleTest finds this by argument-dependent lookup and prints it in place of the struct's raw
// bytes. The density is part of the text because places such as "knob" occur at two densities.
void PrintTo(const RouteCase& c, std::ostream* out) {
  *out << c.where << " at " << c.tpp;
}

// Holds no state: the form depends on the case's density, so the test body builds it.
class FormRouting : public ::testing::TestWithParam<RouteCase> {};

// Effect answers with the name of the handler the press reached, or "nothing". That word covers
// two situations: a point outside the outline, and a control that takes the press without acting
// on it, so that it does not fall through to the form behind.
TEST_P(FormRouting, APressReachesTheFrontMostControlInsideTheOutline) {
  FormFixture f(GetParam().tpp);
  EXPECT_EQ(f.Effect(GetParam().x, GetParam().y), GetParam().reaches) << GetParam().where;
}

// The pairs of neighbouring points matter most. 248,100 on the rod does nothing, while 248,55 lies
// where the knob covers the rod and so spins. 120,198 lies within New Game's painted face, which
// starts at 196, yet does nothing, while the caption at 120,210 clicks. A control added to the
// layout may change which one is in front at these points.
INSTANTIATE_TEST_SUITE_P(
    Points, FormRouting,
    ::testing::Values(RouteCase{"knob", 15, 250, 42, "lblArm_Click"},
                      RouteCase{"knob's left edge", 15, 237, 42, "lblArm_Click"},
                      RouteCase{"lblArm outside the outline", 15, 266, 30, "nothing"},
                      RouteCase{"title", 15, 150, 50, "nothing"},
                      RouteCase{"first reel", 15, 100, 120, "nothing"},
                      RouteCase{"second reel", 15, 160, 120, "nothing"},
                      RouteCase{"third reel", 15, 210, 120, "nothing"},
                      RouteCase{"money", 15, 170, 180, "nothing"},
                      RouteCase{"dollar sign", 15, 145, 180, "nothing"},
                      RouteCase{"money caption", 15, 100, 180, "nothing"},
                      RouteCase{"rod", 15, 248, 100, "nothing"},
                      RouteCase{"rod's top under the knob", 15, 248, 55, "lblArm_Click"},
                      RouteCase{"panel face", 15, 200, 231, "Form_MouseDown"},
                      RouteCase{"panel's left edge", 15, 80, 200, "Form_MouseDown"},
                      RouteCase{"bare wood", 15, 70, 130, "Form_MouseDown"},
                      RouteCase{"New Game caption", 15, 120, 210, "Command1_Click"},
                      RouteCase{"New Game top strip", 15, 120, 198, "nothing"},
                      RouteCase{"Exit caption", 15, 190, 215, "Command2_Click"},
                      RouteCase{"Exit top strip", 15, 190, 197, "nothing"},
                      RouteCase{"top-left corner", 15, 0, 0, "nothing"},
                      RouteCase{"bottom-right corner", 15, 272, 271, "nothing"},
                      RouteCase{"knob", 12, 313, 53, "lblArm_Click"},
                      RouteCase{"lblArm outside the outline", 12, 333, 36, "nothing"},
                      RouteCase{"title", 12, 180, 60, "nothing"},
                      RouteCase{"first reel", 12, 120, 150, "nothing"},
                      RouteCase{"bare wood", 12, 90, 160, "Form_MouseDown"},
                      RouteCase{"panel face", 12, 240, 288, "Form_MouseDown"},
                      RouteCase{"New Game caption", 12, 150, 270, "Command1_Click"},
                      RouteCase{"New Game top strip", 12, 150, 250, "nothing"},
                      RouteCase{"Exit caption", 12, 240, 270, "Command2_Click"},
                      RouteCase{"top-left corner", 12, 0, 0, "nothing"}),
    [](const auto& test) {
      // Test names must be unique in the suite, hence the density suffix: "knob" gives knob_15 and
      // knob_12. The cast drops a fraction, so 7.5 and 7 at the same place would clash.
      std::string name =
          std::string(test.param.where) + "_" + std::to_string(static_cast<int>(test.param.tpp));
      // GoogleTest accepts only letters, digits and underscores in a name, so "knob's left edge"
      // turns into knob_s_left_edge. The cast to unsigned char is needed because isalnum is
      // undefined for a negative char.
      std::replace_if(
          name.begin(), name.end(),
          [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

// Twelve combinations on the bare wood. A new fixture for each keeps one combination's recorded
// calls and mouse state out of the next.
TEST(FormRouting, EveryButtonAndShiftStateStartsTheSameMove) {
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    for (int s : {0, shift::kShift, shift::kCtrl, shift::kAlt}) {
      FormFixture f;
      f.form->MouseDown(b, s, {70, 130});
      EXPECT_EQ(f.platform.calls, (std::vector<std::string>{"move"}));
    }
  }
}

// The scripted reels 5, 5, 6 are drawn by the one proper click at the end. Had an earlier attempt
// spun, lbl1 would no longer read "0". The pair of fives takes the money from 100 to 110.
TEST(FormRouting, KnobNeedsTheLeftButtonPressedAndReleasedOverIt) {
  FormFixture f;
  f.platform.randoms = {RandomFor(5), RandomFor(5), RandomFor(6)};
  f.ClickOn(kArm, MouseButton::Right);
  EXPECT_EQ(f.form->Text(Display::lbl1), "0");
  // The press is right but the release is not: both halves of a click must fall on the knob.
  f.form->MouseDown(MouseButton::Left, 0, CentreOf(kArm));
  f.form->MouseUp(MouseButton::Left, 0, {150, 120});  // released on a reel
  EXPECT_EQ(f.form->Text(Display::lbl1), "0");
  f.ClickOn(kArm);
  EXPECT_EQ(f.form->Text(Display::lbl1), "5");
  EXPECT_EQ(f.form->Text(Display::lblMoney), "110");
}

// The button that took the press also gets the release, wherever the pointer is by then. Released
// away from the button it only rises again: New Game's question would show up as a "box" call, and
// a click passed on to the knob would have changed lbl1.
TEST(FormRouting, APressOnACaptionIsCapturedUntilRelease) {
  FormFixture f;
  f.form->MouseDown(MouseButton::Left, 0, CentreOf(kCommand1));
  EXPECT_EQ(f.form->Command1().Lines(), Button::kSunken);
  f.form->MouseUp(MouseButton::Left, 0, CentreOf(kArm));  // over the knob: still the button's
  EXPECT_EQ(f.form->Command1().Lines(), Button::kRaised);
  EXPECT_EQ(f.form->Text(Display::lbl1), "0");
  EXPECT_FALSE(f.Called("box"));
}

// Sequences of presses, releases, moves, boxes and lost captures, and what the form does after
// each: whatever came before, the bevels are raised, a left click on the knob spins, a press on
// the wood moves the window and Exit asks.
namespace sequence {

// Lost is the platform taking the mouse away from the window, with no release to go with it.
enum class Act { Down, Up, Move, Lost };
// One event fed to the form. Run reads button for Down and Up only, and ignores at for Lost.
struct Step {
  Act act;
  MouseButton button;
  MousePoint at;
};
const MousePoint kKnob = CentreOf(kArm), kNewGame = CentreOf(kCommand1),
                 kExit = CentreOf(kCommand2);
// Points in window pixels at 96 dpi. kTitle and kReel lie on controls that swallow a press,
// kOutside lies beyond the outline.
constexpr MousePoint kWood{70, 130}, kTitle{150, 50}, kReel{150, 120}, kOutside{0, 0};
constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right, M = MouseButton::Middle;
Step Down(MouseButton b, MousePoint p) {
  return {Act::Down, b, p};
}
Step Up(MouseButton b, MousePoint p) {
  return {Act::Up, b, p};
}
Step Move(MousePoint p) {
  // L merely fills the field; Run does not look at the button of a move.
  return {Act::Move, L, p};
}
Step Lost() {
  return {Act::Lost, L, {}};
}

// A sequence and what it should cause. The counts cover the steps alone, not the closing clicks
// that the test adds to every case.
struct Case {
  const char* name;
  std::vector<Step> steps;
  int spins, boxes, moves;        // during the steps
  bool lostWhileBoxOpen = false;  // the platform reports the box taking the mouse
  // "123" has no two reels alike, so a spin opens no box. A case that wants the top prize's box
  // passes three equal digits, such as "444".
  std::string digits = "123";     // the reels of the first spin
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// What one call of Run caused, in the same three counts as Case.
struct Outcome {
  int spins = 0, boxes = 0, moves = 0;
};

// Each case gets a new instance, and with it a new form. Within a case the form is kept across
// several calls of Run, so whatever state the steps left behind carries into the closing clicks.
class MouseSequence : public ::testing::TestWithParam<Case> {
 protected:
  FormFixture f;
  ShapedForm& form() { return *f.form; }
  // Plays the steps in order and counts what they caused. Spins are worked out from the random
  // numbers drawn, boxes and moves from the platform's recorded calls.
  Outcome Run(const std::vector<Step>& steps) {
    // Cleared first, so that the counts and a later look at calls concern this run alone.
    f.platform.calls.clear();
    const std::string before = form().Text(Display::lblMoney);
    // The number of draws keeps growing over the form's life, so a run's share is the difference
    // from here.
    const int drawnBefore = f.platform.randoms.Drawn();
    for (const Step& s : steps) {
      switch (s.act) {
        case Act::Down:
          form().MouseDown(s.button, 0, s.at);
          break;
        case Act::Up:
          form().MouseUp(s.button, 0, s.at);
          break;
        case Act::Move:
          form().MouseMove(s.at);
          break;
        case Act::Lost:
          form().MouseCaptureLost();
          break;
      }
    }
    Outcome o;
    // A spin draws one number for each of the three reels: going from 3 draws to 6 is one spin.
    o.spins = (f.platform.randoms.Drawn() - drawnBefore) / 3;
    for (const auto& c : f.platform.calls) {
      // A box call carries its text and flags after the word, so the prefix is compared; "move"
      // stands alone and is compared whole.
      if (c.rfind("box", 0) == 0) ++o.boxes;
      if (c == "move") ++o.moves;
    }
    return o;
  }
};

// First checks what the steps caused, then that they left nothing behind: bevels raised, no
// capture held, and the knob, the wood and Exit working at the next click.
TEST_P(MouseSequence, LeavesTheWindowFreeForTheNextPress) {
  const Case& c = GetParam();
  // The closing knob click draws three numbers too, so the script has to go on after the case's
  // own digits are used up.
  f.platform.randoms =
      ScriptedRandom::FromDigits(c.digits, ScriptedRandom::WhenDone::CycleOneTwoThree);
  // More answers than any case has boxes. No is the answer that changes nothing: Yes to Exit would
  // end the program and Yes to New Game would reset the reels.
  f.platform.answers = std::deque<int>(10, mb::kIdNo);
  // The hook runs while the form is still inside the call that opened the box, so the form is
  // entered a second time before the first call returns.
  if (c.lostWhileBoxOpen) f.platform.whileBoxOpen = [this] { form().MouseCaptureLost(); };

  const Outcome during = Run(c.steps);
  EXPECT_EQ(during.spins, c.spins) << "spins during the sequence";
  EXPECT_EQ(during.boxes, c.boxes) << "boxes during the sequence";
  EXPECT_EQ(during.moves, c.moves) << "moves during the sequence";
  // The closing clicks open Exit's box, which is to be tested without the interruption.
  f.platform.whileBoxOpen = nullptr;

  // Checked before the closing clicks, since a new press and release could put right a bevel or a
  // capture that the steps had left wrong.
  EXPECT_EQ(form().Command1().Lines(), Button::kRaised);
  EXPECT_EQ(form().Command2().Lines(), Button::kRaised);
  EXPECT_FALSE(form().Command1().HasCapture());
  EXPECT_FALSE(form().Command2().HasCapture());

  // A press remembered from the steps would show here as a missing spin or an unexpected move.
  const Outcome knob = Run({Down(L, kKnob), Up(L, kKnob)});
  EXPECT_EQ(knob.spins, 1) << "the next knob click spins";
  EXPECT_EQ(knob.moves, 0);
  const Outcome wood = Run({Down(L, kWood), Up(L, kWood)});
  EXPECT_EQ(wood.moves, 1) << "the next press on the wood moves the window";
  EXPECT_EQ(wood.spins + wood.boxes, 0);
  // Run has cleared the calls, so the first one recorded belongs to Exit's press. It must be a
  // repaint: the sunken bevel is shown before the release brings up the box.
  EXPECT_EQ(Run({Down(L, kExit), Up(L, kExit)}).boxes, 1) << "Exit asks";
  EXPECT_EQ(f.platform.calls.front(), "repaint") << "the bevel sank at the press";
}

// The numbers after the steps are spins, boxes and moves. With two buttons held on a control, the
// first release decides: left first completes the click, as in the Exit case with middle and left,
// while right first cancels it, as in 0, 0, 0 for right then left. A later left press on another
// control also voids an earlier knob press. In the right drag case the wood gives the single move,
// and the press on the title means that the release on the knob spins nothing.
INSTANTIATE_TEST_SUITE_P(
    Presses, MouseSequence,
    ::testing::Values(
        Case{"left click on the knob", {Down(L, kKnob), Up(L, kKnob)}, 1, 0, 0},
        Case{"right click on the knob", {Down(R, kKnob), Up(R, kKnob)}, 0, 0, 0},
        Case{"middle click on the knob", {Down(M, kKnob), Up(M, kKnob)}, 0, 0, 0},
        Case{"right press on the knob, a left release there",
             {Down(R, kKnob), Up(L, kKnob)},
             0,
             0,
             0},
        Case{"middle press on the knob, a left release there",
             {Down(M, kKnob), Up(L, kKnob)},
             0,
             0,
             0},
        Case{"knob press released on a reel", {Down(L, kKnob), Up(L, kReel)}, 0, 0, 0},
        Case{"knob press, a move off it and back",
             {Down(L, kKnob), Move(kWood), Move(kKnob), Up(L, kKnob)},
             1,
             0,
             0},
        Case{"press on the title released on the knob", {Down(L, kTitle), Up(L, kKnob)}, 0, 0, 0},
        Case{"knob press, a right drag swallowing both releases, then title to knob",
             {Down(L, kKnob), Down(R, kWood), Down(L, kTitle), Up(L, kKnob)},
             0,
             0,
             1},
        Case{"knob press whose release never came, then title to knob",
             {Down(L, kKnob), Down(L, kTitle), Up(L, kKnob)},
             0,
             0,
             0},
        Case{"knob press, capture lost, release on the knob",
             {Down(L, kKnob), Lost(), Up(L, kKnob)},
             0,
             0,
             0},
        Case{"left and right on the knob, right released first",
             {Down(L, kKnob), Down(R, kKnob), Up(R, kKnob), Up(L, kKnob)},
             0,
             0,
             0},
        Case{"two buttons on New Game, left released first, right release lost in the box",
             {Down(L, kNewGame), Down(R, kNewGame), Up(L, kNewGame)},
             0,
             1,
             0},
        Case{"the same, the box reported as taking the mouse",
             {Down(L, kNewGame), Down(R, kNewGame), Up(L, kNewGame)},
             0,
             1,
             0,
             true},
        Case{"two buttons on New Game, right released after the box",
             {Down(L, kNewGame), Down(R, kNewGame), Up(L, kNewGame), Up(R, kNewGame)},
             0,
             1,
             0},
        Case{"two buttons on Exit, right released first, then left",
             {Down(L, kExit), Down(R, kExit), Up(R, kExit), Up(L, kExit)},
             0,
             0,
             0},
        Case{"middle and left on Exit, left released first",
             {Down(M, kExit), Down(L, kExit), Up(L, kExit)},
             0,
             1,
             0},
        Case{"press on New Game, capture lost, release on the caption",
             {Down(L, kNewGame), Lost(), Up(L, kNewGame)},
             0,
             0,
             0},
        Case{
            "press on New Game released over the knob", {Down(L, kNewGame), Up(L, kKnob)}, 0, 0, 0},
        Case{"press on New Game, right press on the wood, both released",
             {Down(L, kNewGame), Down(R, kWood), Up(R, kWood), Up(L, kWood)},
             0,
             0,
             0},
        Case{"right press on New Game, a left release it never saw",
             {Down(R, kNewGame), Up(L, kNewGame)},
             0,
             0,
             0},
        Case{"a right drag of the wood", {Down(R, kWood), Move(kTitle), Up(R, kTitle)}, 0, 0, 1},
        Case{"a middle drag of the wood", {Down(M, kWood), Up(M, kWood)}, 0, 0, 1},
        Case{"releases without presses", {Up(L, kKnob), Up(R, kNewGame), Up(M, kWood)}, 0, 0, 0},
        Case{"presses outside the outline", {Down(L, kOutside), Up(L, kKnob)}, 0, 0, 0},
        Case{"three of a kind, a right press held through the box",
             {Down(R, kTitle), Down(L, kKnob), Up(L, kKnob)},
             1,
             1,
             0,
             false,
             "444"},
        Case{"three of a kind, capture lost while the box is open",
             {Down(L, kKnob), Up(L, kKnob)},
             1,
             1,
             0,
             true,
             "444"}),
    [](const auto& test) {
      // The description doubles as the test's name, so two descriptions must still differ once
      // spaces and punctuation have become underscores.
      std::string name = test.param.name;
      std::replace_if(
          name.begin(), name.end(),
          [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

}  // namespace sequence

// A point in the window at 96 dpi and the cursor expected there.
struct CursorCase {
  int x, y;
  Cursor cursor;
};
// One form goes through the points in order, so the third one also proves the change back from
// hand to arrow. 266,30 is within lblArm's rectangle but outside the outline, hence no hand there.
TEST(FormCursor, HandOverTheKnobArrowElsewhere) {
  FormFixture f;
  const CursorCase cases[] = {{250, 42, Cursor::Hand},   {237, 42, Cursor::Hand},
                              {266, 30, Cursor::Arrow},  {120, 210, Cursor::Arrow},
                              {190, 215, Cursor::Arrow}, {70, 130, Cursor::Arrow},
                              {248, 100, Cursor::Arrow}, {0, 0, Cursor::Arrow}};
  for (const auto& c : cases) {
    f.form->MouseMove({c.x, c.y});
    EXPECT_EQ(f.platform.cursor, c.cursor) << c.x << "," << c.y;
  }
}

// The hook notes the cursor at the moment each box is open. Looking at it afterwards would not do,
// because the cursor may have changed again by then.
TEST(FormCursor, TheArrowShowsWhileABoxIsOpen) {
  FormFixture f;
  f.platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4)};
  std::vector<Cursor> inBox;
  f.platform.whileBoxOpen = [&] { inBox.push_back(f.platform.cursor); };
  // The hand has to be showing first, or an arrow in the box would prove nothing.
  f.form->MouseMove(CentreOf(kArm));
  ASSERT_EQ(f.platform.cursor, Cursor::Hand);
  f.ClickOn(kArm);  // three of a kind: the top-prize box
  f.form->MouseMove(CentreOf(kCommand1));
  f.ClickOn(kCommand1);  // New Game's question
  // Two entries also prove that both boxes opened.
  EXPECT_EQ(inBox, (std::vector<Cursor>{Cursor::Arrow, Cursor::Arrow}));
  f.form->MouseMove(CentreOf(kArm));
  EXPECT_EQ(f.platform.cursor, Cursor::Hand) << "the hand is back over the knob after the box";
}

// The form is built and started in separate steps here, so that calls made by the constructor can
// be told from those made by Start.
TEST(FormStartUp, AppliesTheOutlineBeforeShowingAndStartsWithTheDesignTexts) {
  RecordingPlatform platform;
  ShapedForm form(platform, platform.Draws());
  EXPECT_TRUE(platform.calls.empty()) << "created hidden";
  form.Start();
  // The outline comes before the show, so the window is not seen as a plain rectangle first. The
  // corner centres 273 x 272 on 1024 x 768: (1024 - 273) / 2 = 375.5, cut to 375, and (768 - 272)
  // / 2 = 248.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"shape", "place 375,248 273x272", "show"}));
  EXPECT_EQ(platform.shape, MachineRegion(15, 15));
  EXPECT_EQ(form.FocusedControl(), "Command1");
  std::vector<std::string> captions;
  for (std::size_t n : {ControlNumber("lbl1"), ControlNumber("lbl2"), ControlNumber("lbl3"),
                        ControlNumber("lblMoney"), ControlNumber("Label1"), kCommand1, kCommand2}) {
    captions.push_back(form.Caption(n));
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"0", "0", "0", "100", "DREL", "New Game", "Exit"}));
}

// One axis is zero and the other negative, so both kinds of unusable value are covered. Both fall
// back to 15, which gives the same size and outline as a normal start at 96 dpi.
TEST(FormStartUp, UnusableDensityFallsBackTo96Dpi) {
  RecordingPlatform platform;
  platform.density = {0, -1};
  ShapedForm form(platform, platform.Draws());
  form.Start();
  EXPECT_EQ(form.PixelWidth(), 273);
  EXPECT_EQ(form.PixelHeight(), 272);
  EXPECT_EQ(platform.shape, MachineRegion(15, 15));
}

// Where the window opens: centred when it fits; else moved only as far as keeps the knob on the
// screen, on the axis that does not fit.
struct PlacementCase {
  // The rectangles exclude their right and bottom edges: 375 + 273 = 648.
  float tpp;
  PixelRect screen;
  PixelRect expected;
};

TEST(FormStartUp, CentredWhenItFitsElseTheKnobStaysOnTheScreen) {
  // At 480 dpi on 1024 x 768, centring would put the left edge near -170 and the knob's right edge
  // at about 1165, off the screen. The window therefore moves left to -311, where 1335 - 311 =
  // 1024. Downwards, centring gives -296 and hides the knob's top at 140, so the window stops at
  // -140. At 1400 wide the window fits across, and (1400 - 1365) / 2 gives 17.
  const PlacementCase cases[] = {
      {15, {0, 0, 1024, 768}, {375, 248, 648, 520}},
      {15, {100, 50, 1124, 818}, {475, 298, 748, 570}},  // a screen that does not start at 0
      {15, {0, 0, 273, 272}, {0, 0, 273, 272}},          // just fits
      // 480 dpi: 1365 x 1360, the knob at 1180..1335 across and 140..285 down; its right edge
      // at the screen's, its top at the screen's.
      {3, {0, 0, 1024, 768}, {-311, -140, 1054, 1220}},
      {3, {0, 0, 1400, 768}, {17, -140, 1382, 1220}},  // wide enough: centred across
      // The knob taller than the screen: its top shows.
      {3, {0, 0, 200, 100}, {-1135, -140, 230, 1220}},
  };
  for (const auto& c : cases) {
    RecordingPlatform platform;
    platform.density = {c.tpp, c.tpp};
    platform.screen = c.screen;
    ShapedForm form(platform, platform.Draws());
    form.Start();
    // Wanted for the failure message only; the check itself compares the placement.
    const PixelRect knob = form.ControlRect(3);
    const PixelRect r = c.expected;
    // Start records the shape first and the placement second, hence index 1. Using at() turns a
    // missing call into an exception instead of a read past the end.
    EXPECT_EQ(platform.calls.at(1), "place " + std::to_string(r.left) + "," +
                                        std::to_string(r.top) + " " + std::to_string(r.Width()) +
                                        "x" + std::to_string(r.Height()))
        << c.tpp << " on " << c.screen.Width() << "x" << c.screen.Height() << "; knob " << knob.left
        << "," << knob.top << "," << knob.right << "," << knob.bottom;
  }
}

// Across, 15 leaves everything as at 96 dpi; down, 12 enlarges it by a quarter: 272 becomes 340,
// and the reel's 94 to 159 becomes 118 to 199. Swapping the axes anywhere would show up here.
TEST(FormStartUp, UnequalAxesScaleEachOnItsOwn) {
  RecordingPlatform platform;
  platform.density = {15, 12};
  ShapedForm form(platform, platform.Draws());
  form.Start();
  EXPECT_EQ(form.PixelWidth(), 273);
  EXPECT_EQ(form.PixelHeight(), 340);
  EXPECT_EQ(form.ControlRect(ControlNumber("lbl1")), (PixelRect{80, 118, 127, 199}));
}

// Keeps the painting order, so comparing the result checks the order of the pictures as well as
// their places.
std::vector<std::string> Pictures(const std::vector<std::string>& calls) {
  std::vector<std::string> pictures;
  for (const auto& c : calls) {
    if (c.rfind("picture", 0) == 0) pictures.push_back(c);
  }
  return pictures;
}

// Each picture fills its place at the density: the wood the whole window and beyond, as at 96
// dpi, the knob's ball and the rod their controls.
TEST(FormPaint, EachPictureFillsItsPlaceAtTheDensity) {
  // 7.5 is twice the density of 15, so the numbers double: the wood's 450 becomes 900 and the
  // knob's left edge 236 becomes 472. At 12 the wood's 562.5 is cut to 562. The knob follows the
  // rod because it covers the rod's top. The wood is clipped to the window, the other two to their
  // own rectangles.
  for (auto [tpp, expected] :
       {std::pair{15.0f, std::vector<std::string>{"picture wood 0,0,450,450 clip 0,0,273,272",
                                                  "picture rod 244,56,254,536 clip 244,56,254,536",
                                                  "picture knob 236,28,265,57 clip 236,28,265,57"}},
        std::pair{12.0f, std::vector<std::string>{"picture wood 0,0,562,562 clip 0,0,341,340",
                                                  "picture rod 305,70,317,670 clip 305,70,317,670",
                                                  "picture knob 295,35,331,71 clip 295,35,331,71"}},
        std::pair{7.5f,
                  std::vector<std::string>{"picture wood 0,0,900,900 clip 0,0,546,544",
                                           "picture rod 488,112,508,1072 clip 488,112,508,1072",
                                           "picture knob 472,56,530,114 clip 472,56,530,114"}}}) {
    FormFixture f(tpp);
    RecordingCanvas canvas;
    f.form->Paint(canvas);
    EXPECT_EQ(Pictures(canvas.calls), expected) << tpp;
  }
}

// Later calls paint over earlier ones, so the order decides what is seen. The test compares the
// positions of the first matching calls and leaves room for other calls in between.
TEST(FormPaint, OrderIsBackgroundTitleReelsLinesPanelMoneyArmThenButtons) {
  FormFixture f;
  RecordingCanvas canvas;
  f.form->Paint(canvas);
  const auto& c = canvas.calls;
  // Gives the position of the first call that starts with the prefix. A missing call is reported
  // by name and yields the end position, so the remaining prefixes are still looked up.
  const auto at = [&c](const std::string& prefix) {
    const auto it = std::find_if(c.begin(), c.end(),
                                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    EXPECT_NE(it, c.end()) << prefix;
    return it - c.begin();
  };
  ASSERT_EQ(c.front(), "fill 0,0,273,272 128/64/0");
  // Some prefixes end in a space so that the last coordinate is matched whole: "180 " cannot match
  // 1800.
  const auto order = {at("picture wood"),
                      at("text 'DREL'"),
                      at("fill 80,94,127,159 192/192/192"),
                      at("fill 138,94,181,159"),
                      at("fill 188,94,231,159"),
                      at("fill 244,96,245,180 "),  // Line1, one pixel wide
                      at("fill 79,166,81,234 "),   // Line2 to Line5, two pixels from one before
                      at("fill 80,165,232,167 "),
                      at("fill 80,233,234,235 "),
                      at("fill 233,166,235,234 "),
                      at("fill 82,168,235,233 96/48/4"),
                      at("text 'Money:'"),
                      at("text '100'"),
                      at("text '$'"),
                      at("picture rod"),
                      at("picture knob"),
                      at("fill 84,196,157,229"),
                      at("fill 158,196,231,229")};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(c.back().rfind("text 'Exit'", 0), 0u) << "the buttons are painted last";
}

// A platform with a colour scheme of its own: index n shows as (n * 10, 1, 2).
class SchemeCanvas : public RecordingCanvas {
 public:
  Rgb SystemColor(std::uint32_t index) const override {
    // No direct colour of the design ends in 1/2, so that ending proves a colour was asked of the
    // platform. Button face, index 15, shows as 150/1/2. The product must stay within 255, which
    // holds up to index 25; the highest one expected here is 22.
    return {static_cast<std::uint8_t>(index * 10), 1, 2};
  }
};

TEST(FormPaint, SystemColoursAreThePlatformsAndDirectColoursStay) {
  FormFixture f;
  SchemeCanvas canvas;
  f.form->Paint(canvas);
  const auto has = [&](const std::string& prefix) {
    return std::any_of(canvas.calls.begin(), canvas.calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  // Fixes which colours follow the user's scheme and which do not. A system colour written as a
  // plain number would look right under the classic scheme and fail here.
  for (const char* call : {
           "fill 0,0,273,272 128/64/0",       // the window: direct
           "fill 244,96,245,180 150/1/2",     // Line1: button face
           "fill 79,166,81,234 140/1/2",      // Line2: highlight text
           "fill 80,233,234,235 160/1/2",     // Line4: button shadow
           "fill 80,94,127,159 192/192/192",  // a reel's face: direct, light grey
           "fill 80,94,126,95 160/1/2",       // its outer top: button shadow
           "fill 80,158,127,159 200/1/2",     // its outer bottom: button highlight
           "fill 81,95,125,96 210/1/2",       // its inner top: 3-D dark shadow
           "fill 125,95,126,158 220/1/2",     // its inner right: 3-D light
           "text 'DREL' ",                    // checked below
           "fill 82,168,235,233 96/48/4",     // the panel: direct
           "fill 158,196,159,228 90/1/2",     // Exit's raised bevel: caption text
           "fill 230,196,231,228 160/1/2",    // and button shadow
       }) {
    EXPECT_TRUE(has(call)) << call;
  }
  const auto text = [&](const std::string& caption) {
    return *std::find_if(canvas.calls.begin(), canvas.calls.end(), [&](const std::string& c) {
      return c.rfind("text '" + caption + "'", 0) == 0;
    });
  };
  // A text call holds its colour after the rectangle and font, so it is searched for inside the
  // call. The spaces on both sides make it match as a whole colour.
  EXPECT_NE(text("DREL").find(" 200/1/2 "), std::string::npos) << "button highlight";
  EXPECT_NE(text("Money:").find(" 140/1/2 "), std::string::npos) << "highlight text";
  // The classic scheme's colours that no direct colour of the design has.
  for (const char* classic : {" 255/255/255", " 128/128/128", " 0/0/0"}) {
    // The leading space keeps " 0/0/0" from matching the end of a colour such as 10/0/0.
    EXPECT_FALSE(
        std::any_of(canvas.calls.begin(), canvas.calls.end(),
                    [&](const std::string& c) { return c.find(classic) != std::string::npos; }))
        << "a classic colour drawn:" << classic;
  }
}

// The border is two rings, each one pixel wide, which leaves 82,96 to 125,157 of the reel's 80,94
// to 127,159 for the text. Dark above and light below is what makes it look sunken.
TEST(FormPaint, ReelsHaveASunkenBorderAndCentredText) {
  FormFixture f;
  RecordingCanvas canvas;
  f.form->Paint(canvas);
  const auto has = [&](const std::string& s) {
    return std::find(canvas.calls.begin(), canvas.calls.end(), s) != canvas.calls.end();
  };
  // The top edge stops at 126, one short of the reel's right edge, and leaves the corner pixel to
  // the right-hand side.
  EXPECT_TRUE(has("fill 80,94,126,95 128/128/128"));    // outer top: shadow
  EXPECT_TRUE(has("fill 80,158,127,159 255/255/255"));  // outer bottom: highlight
  EXPECT_TRUE(has("fill 81,95,125,96 0/0/0"));          // inner top: dark shadow
  EXPECT_TRUE(has("text '0' 82,96,125,157 clip 82,96,125,157 Arial 64.000000px 64/64/64 centre"));
}

TEST(FormGame, AWholeGameThroughTheWindow) {
  FormFixture f;
  auto& p = f.platform;
  // A spin with a pair, then three of a kind answered OK.
  p.randoms = {RandomFor(3), RandomFor(8), RandomFor(3), RandomFor(7), RandomFor(7), RandomFor(7)};
  // The reels show 3, 8, 3: the pair counts although its two reels are not next to each other, and
  // the money goes from 100 to 110.
  f.ClickOn(kArm);
  EXPECT_EQ(f.form->Text(Display::lblMoney), "110");
  // Cleared between the spins, so that the list below holds the second one alone.
  p.calls.clear();
  p.answers = {mb::kIdOk};
  f.ClickOn(kArm);
  // Six repaints come before the box, so the finished reels are in view while it is open, and one
  // more follows after it is answered.
  EXPECT_EQ(p.calls,
            (std::vector<std::string>{"repaint", "repaint", "repaint", "repaint", "repaint",
                                      "repaint", "box 'DRELPOT!' 0 ''", "repaint"}))
      << "every write is shown at once";
  // Three sevens add 130 to the 110 left by the first spin.
  EXPECT_EQ(f.form->Text(Display::lblMoney), "240");
  // New Game answered No, then Yes.
  p.answers = {mb::kIdNo};
  f.ClickOn(kCommand1);
  // After No the window is shown again and the reels keep their sevens.
  EXPECT_EQ(p.calls.back(), "show");
  EXPECT_EQ(f.form->Text(Display::lbl1), "7");
  p.answers = {mb::kIdYes};
  // Yes brings back the starting texts, reels at 0 and money at 100, whatever had been won.
  f.ClickOn(kCommand1);
  for (Display d : {Display::lbl1, Display::lbl2, Display::lbl3}) EXPECT_EQ(f.form->Text(d), "0");
  EXPECT_EQ(f.form->Text(Display::lblMoney), "100");
  // Exit answered Yes.
  p.answers = {mb::kIdYes};
  // Comes last because Yes ends the program; "end" must be the final call, with nothing painted or
  // shown after it.
  f.ClickOn(kCommand2);
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(p.calls.back(), "end");
}

}  // namespace
}  // namespace drel
