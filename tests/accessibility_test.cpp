// What assistive technology reads of the main window and what its actions do.
#include "window/accessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/twips.h"
#include "frontend/null/recording_platform.h"
#include "tests/form_fixture.h"
#include "tests/recording_operations.h"
#include "window/form.h"

namespace drel {
namespace {

// These are the child numbers AccessibleForm::Child and DoAction take, and they match the index
// column of kStartTree. The middle and right reels are 2 and 3, which one test reaches by counting
// from 1 to 3.
constexpr std::size_t kTitle = 0, kLeftReel = 1, kMoney = 4, kNewGame = 5, kExit = 6, kKnob = 7;

// The form with its accessible view.
struct Fixture : testing::FormFixture {
  // The view is built over the form the base class holds. As a member of the derived struct it is
  // destroyed before that form, so it does not outlive what it reads.
  std::unique_ptr<AccessibleForm> view;

  // There are 1440 twips to an inch, so the default of 15 twips per pixel is 96 dpi.
  explicit Fixture(float tpp = 15) : FormFixture(tpp) {
    view = std::make_unique<AccessibleForm>(*form);
  }
  // value() throws for a number that has no child, so a test that expects none asks the view
  // directly instead.
  AccessibleElement Child(std::size_t index) const { return view->Child(index).value(); }
  // Integer halves round down for these positive coordinates: the knob's {236, 28, 267, 57} gives
  // (251, 42), well inside its rectangle.
  static MousePoint CentreOf(const PixelRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// A rectangle of the layout, in twips, at a density.
PixelRect FromTwips(int left, int top, int width, int height, float tpp) {
  // Position and size are converted separately and then added, rather than converting the right
  // and bottom edges. The difference can show where a size is not a whole number of pixels: 705
  // twips at 10 per pixel is 70.5.
  const auto px = [tpp](int twips) { return TwipsToPixels(static_cast<float>(twips), tpp); };
  return {px(left), px(top), px(left) + px(width), px(top) + px(height)};
}

// One expected child. An empty value or action means that the element must report none, not that
// the check is skipped.
struct ElementCase {
  std::size_t index;
  AccessibleRole role;
  const char* name;
  const char* value;
  const char* action;
  int left, top, width, height;  // twips, as the layout places the control
};

// The tree before any spin: reels at "0" and money at "100", the texts a new game also writes. The
// result child is left out because its bounds come from the three reels and it is checked in a
// test of its own.
constexpr ElementCase kStartTree[] = {
    {0, AccessibleRole::Label, "DREL", "", "", 1440, 480, 1815, 735},
    {1, AccessibleRole::ReadOnlyText, "Left reel", "0", "", 1200, 1410, 705, 975},
    {2, AccessibleRole::ReadOnlyText, "Middle reel", "0", "", 2070, 1410, 645, 975},
    {3, AccessibleRole::ReadOnlyText, "Right reel", "0", "", 2820, 1410, 645, 975},
    {4, AccessibleRole::ReadOnlyText, "Money", "$ 100", "", 2250, 2580, 765, 255},
    {5, AccessibleRole::PushButton, "New Game", "", "Press", 1260, 2940, 1095, 495},
    {6, AccessibleRole::PushButton, "Exit", "", "Press", 2370, 2940, 1095, 495},
    {7, AccessibleRole::PushButton, "Pull the arm", "", "Press", 3540, 420, 465, 435},
};

// The parameter is the density in twips per pixel.
class AccessibleTree : public ::testing::TestWithParam<float> {};

TEST_P(AccessibleTree, HoldsEveryElementInReadingOrderWithTheLayoutsRectangles) {
  const float tpp = GetParam();
  Fixture f(tpp);
  const AccessibleElement window = f.view->Window();
  EXPECT_EQ(window.role, AccessibleRole::Window);
  EXPECT_EQ(window.name, "Drel");
  EXPECT_EQ(window.bounds, FromTwips(0, 0, 4095, 4080, tpp));
  ASSERT_EQ(AccessibleForm::kResultChild, std::size(kStartTree)) << "and the result, last";
  for (const ElementCase& c : kStartTree) {
    SCOPED_TRACE(c.name);
    const AccessibleElement e = f.Child(c.index);
    EXPECT_EQ(e.role, c.role);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.value, c.value);
    EXPECT_EQ(e.action, c.action);
    EXPECT_EQ(e.bounds, FromTwips(c.left, c.top, c.width, c.height, tpp));
  }
  // The first number past the end must give nothing. So must the largest size_t, which a bounds
  // check written as index + 1 would wrap round to 0 and let through.
  EXPECT_FALSE(f.view->Child(AccessibleForm::kChildCount).has_value());
  EXPECT_FALSE(f.view->Child(static_cast<std::size_t>(-1)).has_value());
}

INSTANTIATE_TEST_SUITE_P(At96And144Dpi, AccessibleTree, ::testing::Values(15.0f, 10.0f));

// The expected pixels are written out, so an error in TwipsToPixels, which FromTwips also uses,
// cannot cancel itself out here. For the left reel 1200 / 15 = 80 and 705 / 15 = 47, which puts
// the right edge at 127.
TEST(AccessibleTree, RectanglesAreDevicePixelsAt96Dpi) {
  Fixture f;
  EXPECT_EQ(f.Child(kLeftReel).bounds, (PixelRect{80, 94, 127, 159}));
  EXPECT_EQ(f.Child(kKnob).bounds, (PixelRect{236, 28, 267, 57}));
}

TEST(AccessibleTree, ValuesReadAsTheLabelsShowThemAsTheGameGoesOn) {
  Fixture f;
  // One random value per reel, consumed from left to right. Three equal digits also open the top
  // prize box, which is why an answer is queued as well.
  f.platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4)};
  f.platform.answers = {mb::kIdOk};
  f.Click(Fixture::CentreOf(f.Child(kKnob).bounds));
  for (std::size_t reel = 1; reel <= 3; ++reel) EXPECT_EQ(f.Child(reel).value, "4");
  // Three equal reels make three pairs, so 100 + 3 * 10 + 100 = 230.
  EXPECT_EQ(f.Child(kMoney).value, "$ 230") << "the money after the \"$\" in front of it";
  // A display's child is the one showing its text; only the money has a sign.
  for (Display d : {Display::lbl1, Display::lbl2, Display::lbl3, Display::lblMoney}) {
    const std::string shown = testing::DisplayName(d);
    // Each display gets its own name as text, so a child tied to the wrong display would show a
    // different name and fail.
    f.form->SetText(d, shown);
    const std::size_t child = AccessibleForm::ChildOf(d);
    const std::string expected = d == Display::lblMoney ? "$ " + shown : shown;
    EXPECT_EQ(f.Child(child).value, expected);
    EXPECT_EQ(f.view->ValueShowing(child, "12"), d == Display::lblMoney ? "$ 12" : "12")
        << "a caption not shown yet, such as the one before a change";
  }
  for (std::size_t other : {kTitle, kNewGame, kKnob, AccessibleForm::kResultChild}) {
    EXPECT_EQ(f.Child(other).value, "") << other;
  }
}

// Two forms get the same script, one played by mouse and one by action, and their recorded calls
// and changes must match in order. The search for the top prize box at the end shows that the logs
// agree on a real spin and are not merely both empty.
TEST(AccessibleActions, TheKnobsActionRunsWhatALeftClickOnTheKnobRuns) {
  Fixture byMouse, byAction;
  for (Fixture* f : {&byMouse, &byAction}) {
    f->platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4)};
    f->platform.answers = {mb::kIdOk};
  }
  byMouse.Click(Fixture::CentreOf(byMouse.Child(kKnob).bounds));
  EXPECT_TRUE(byAction.view->DoAction(kKnob));
  EXPECT_EQ(byAction.platform.calls, byMouse.platform.calls);
  EXPECT_EQ(byAction.platform.changed, byMouse.platform.changed);
  EXPECT_EQ(byAction.Child(kMoney).value, "$ 230");
  EXPECT_NE(std::find(byAction.platform.calls.begin(), byAction.platform.calls.end(),
                      "box 'DRELPOT!' 0 ''"),
            byAction.platform.calls.end());
}

// The question is the platform's recorded line for the box, where 36 is kYesNoQuestion: 4 | 0x20.
// The last field tells whether the answer ends the program.
struct ButtonCase {
  std::size_t index;
  int answer;
  const char* question;
  bool ends;
};

TEST(AccessibleActions, TheButtonsActionsAskTheirQuestionAsAClickOnTheCaptionDoes) {
  const ButtonCase cases[] = {
      {kNewGame, mb::kIdNo, "box 'Are you sure you want a new game?' 36 'Drel'", false},
      {kNewGame, mb::kIdYes, "box 'Are you sure you want a new game?' 36 'Drel'", false},
      {kExit, mb::kIdNo, "box 'Are you sure you want to quit?' 36 'Drel'", false},
      {kExit, mb::kIdYes, "box 'Are you sure you want to quit?' 36 'Drel'", true},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.question + std::to_string(c.answer));
    Fixture byMouse, byAction;
    for (Fixture* f : {&byMouse, &byAction}) {
      // 2 2 5 makes one pair, so money stands at 110 and no box opens that would need an answer. A
      // new game answered Yes brings it back to 100, while No leaves 110, so the final comparison
      // of money can tell the two apart.
      f->platform.randoms = {RandomFor(2), RandomFor(2), RandomFor(5)};
      f->view->DoAction(kKnob);  // something for a new game to undo
      f->platform.calls.clear();
      f->platform.answers = {c.answer};
    }
    // The caption sits at the foot of the button.
    const PixelRect r = byMouse.Child(c.index).bounds;
    // At 96 dpi New Game spans 84 to 157 across and ends at 229, so the click lands at (120, 223).
    byMouse.Click({(r.left + r.right) / 2, r.bottom - 6});
    ASSERT_TRUE(byAction.view->DoAction(c.index));
    // The mouse also sinks and raises the bevel first; from the question on, both run alike.
    auto& mouseCalls = byMouse.platform.calls;
    const auto question = std::find(mouseCalls.begin(), mouseCalls.end(), c.question);
    // This must stop the test: without the question the expected tail would be empty, and an
    // action that did nothing would match it.
    ASSERT_NE(question, mouseCalls.end());
    EXPECT_EQ(byAction.platform.calls, std::vector<std::string>(question, mouseCalls.end()));
    EXPECT_EQ(byAction.platform.ended, c.ends);
    EXPECT_EQ(byAction.Child(kMoney).value, byMouse.Child(kMoney).value);
  }
}

TEST(AccessibleActions, ElementsWithoutAnActionAndUnknownOnesDoNothing) {
  Fixture f;
  for (std::size_t index :
       {kTitle, kLeftReel, kMoney, AccessibleForm::kChildCount, static_cast<std::size_t>(-1)}) {
    EXPECT_FALSE(f.view->DoAction(index)) << index;
  }
  EXPECT_TRUE(f.platform.calls.empty());
  EXPECT_TRUE(f.platform.changed.empty());
}

TEST(AccessibleActions, NoActionRunsWhileAQuestionIsOpen) {
  // The mouse cannot reach the window behind a box; an action must not spin under it either.
  Fixture f;
  std::vector<bool> taken;
  f.platform.whileBoxOpen = [&] {
    for (std::size_t index : {kKnob, kNewGame, kExit}) taken.push_back(f.view->DoAction(index));
  };
  f.platform.randoms = {RandomFor(6), RandomFor(6), RandomFor(6)};
  f.platform.answers = {mb::kIdOk};
  // Holds the window's availability first, then that of each child. Every reading replaces the
  // whole list, so the counts below never mix the state before the box with the state behind it.
  std::vector<bool> available;
  const auto readAvailability = [&] {
    available = {f.view->Window().available};
    for (std::size_t k = 0; k < AccessibleForm::kChildCount; ++k) {
      available.push_back(f.view->Child(k)->available);
    }
  };
  readAvailability();
  EXPECT_EQ(std::count(available.begin(), available.end(), false), 0) << "before the box";
  // Runs inside the box of the outer spin, after the three pairs are paid and before the top prize
  // is added. The inner actions therefore arrive while DoAction for the knob has not yet returned.
  f.platform.whileBoxOpen = [&] {
    for (std::size_t index : {kKnob, kNewGame, kExit}) taken.push_back(f.view->DoAction(index));
    readAvailability();
  };
  ASSERT_TRUE(f.view->DoAction(kKnob));
  EXPECT_EQ(taken, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(std::count(available.begin(), available.end(), true), 0)
      << "every element is out of reach behind the box";
  EXPECT_EQ(f.Child(kMoney).value, "$ 230") << "one spin paid, nothing else ran";
  f.platform.whileBoxOpen = nullptr;
  // 1 2 3 has no pair, so this spin opens no box and needs no answer.
  f.platform.randoms = {RandomFor(1), RandomFor(2), RandomFor(3)};
  EXPECT_TRUE(f.view->DoAction(kKnob)) << "taken again once the box is answered";
  EXPECT_EQ(f.Child(kLeftReel).value, "1");
}

TEST(AccessibleActions, NoActionRunsWhileAButtonHoldsTheMouse) {
  Fixture f;
  const PixelRect r = f.Child(kNewGame).bounds;
  // The press is sent straight to the form with no release after it, so the button still holds the
  // mouse when the actions are tried. The reel staying at "0" shows that the knob's action did not
  // spin.
  f.form->MouseDown(MouseButton::Left, 0, {(r.left + r.right) / 2, r.bottom - 6});
  EXPECT_FALSE(f.view->DoAction(kKnob));
  EXPECT_FALSE(f.view->DoAction(kExit));
  EXPECT_EQ(f.Child(kLeftReel).value, "0");
}

TEST(AccessibleNotifications, EveryWriteOfAReelOrTheMoneyIsAnnounced) {
  Fixture f;
  f.platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4)};
  f.platform.answers = {mb::kIdOk};
  f.view->DoAction(kKnob);
  using D = Display;
  // Three pairs, then the top prize: each money step is heard.
  EXPECT_EQ(f.platform.changed, (std::vector<D>{D::lbl1, D::lbl2, D::lbl3, D::lblMoney, D::lblMoney,
                                                D::lblMoney, D::lblMoney}));
  f.platform.changed.clear();
  f.platform.answers = {mb::kIdYes};
  f.view->DoAction(kNewGame);
  EXPECT_EQ(f.platform.changed, (std::vector<D>{D::lbl1, D::lbl2, D::lbl3, D::lblMoney}));
  f.platform.changed.clear();
  f.platform.answers = {mb::kIdNo};
  f.view->DoAction(kNewGame);
  EXPECT_TRUE(f.platform.changed.empty()) << "No changes nothing";
}

TEST(AccessibleNotifications, TheResultIsShownAfterEachSpinWhateverStartedIt) {
  Fixture f;
  // A copy taken before the first spin; the child has to be read again later to see the result.
  const AccessibleElement before = f.Child(AccessibleForm::kResultChild);
  EXPECT_EQ(before.role, AccessibleRole::Notification);
  EXPECT_FALSE(before.shown);
  EXPECT_EQ(before.name, "");
  EXPECT_EQ(before.bounds, (PixelRect{80, 94, 231, 159})) << "over the three reels";
  // The first three values serve the keyboard's spin, the next three the mouse's. Only the first
  // spin opens the top prize box, so one answer is enough.
  f.platform.randoms = {RandomFor(4), RandomFor(4), RandomFor(4),
                        RandomFor(6), RandomFor(1), RandomFor(1)};
  f.platform.answers = {mb::kIdOk};
  f.form->KeyDown(Key::Tab, shift::kShift);
  f.form->KeyDown(Key::Space, 0);
  f.Click(Fixture::CentreOf(f.Child(kKnob).bounds));
  // One text per spin, with the winnings summed up: 4 4 4 wins 3 * 10 + 100 = 130, and 6 1 1 has a
  // single pair, which takes 230 to 240.
  EXPECT_EQ(f.platform.announced,
            (std::vector<std::string>{"4 4 4, won 130, money 230", "6 1 1, won 10, money 240"}));
  const AccessibleElement after = f.Child(AccessibleForm::kResultChild);
  EXPECT_TRUE(after.shown);
  EXPECT_EQ(after.name, "6 1 1, won 10, money 240");
  EXPECT_FALSE(f.view->DoAction(AccessibleForm::kResultChild));
}

// A spin that wins nothing says so by saying no win; a new game is heard as the spins are, and
// the result then holds no earlier spin's text. A question answered No tells nothing.
TEST(AccessibleNotifications, ANewGameIsHeardAndNoAnswerTellsNothing) {
  Fixture f;
  f.platform.randoms = {RandomFor(2), RandomFor(7), RandomFor(5)};
  f.Click(Fixture::CentreOf(f.Child(kKnob).bounds));
  // The answers are used up in order: No for the first action, then Yes for Ctrl+N and Yes for the
  // click.
  f.platform.answers = {mb::kIdNo, mb::kIdYes, mb::kIdYes};
  f.view->DoAction(kNewGame);  // No
  f.form->KeyDown(Key::N, shift::kCtrl);
  f.Click(Fixture::CentreOf(f.Child(kNewGame).bounds));
  // The question answered No comes between the spin and the two new games but leaves no entry.
  // Both new games are announced although the second changes no text.
  EXPECT_EQ(f.platform.announced,
            (std::vector<std::string>{"2 7 5, money 100", "New game, 0 0 0, money 100",
                                      "New game, 0 0 0, money 100"}));
  EXPECT_EQ(f.Child(AccessibleForm::kResultChild).name, "New game, 0 0 0, money 100");
  f.platform.answers = {mb::kIdNo};
  f.view->DoAction(kNewGame);
  EXPECT_EQ(f.platform.announced.size(), 3u) << "No begins nothing";
  EXPECT_EQ(f.Child(kExit).name, "Exit");
  f.platform.answers = {mb::kIdNo};
  f.view->DoAction(kExit);
  EXPECT_EQ(f.platform.announced.size(), 3u) << "Exit's question tells nothing";
}

// A point and the child expected there; no child covers both the window's own surface and points
// outside it.
struct PointCase {
  const char* where;
  int x, y;  // at 96 dpi
  std::optional<std::size_t> child;
};

TEST(AccessibleHitTest, APointFindsTheElementTheMouseWouldReach) {
  Fixture f;
  // The points sit close to the edges that matter. Money starts at 2250 / 15 = 150, so x = 145
  // misses it and 152 hits it, and Exit's corner is (158, 196), just inside which (160, 197) lies.
  const PointCase cases[] = {
      {"the title", 150, 40, kTitle},
      {"the left reel", 100, 120, kLeftReel},
      {"the money", 160, 177, kMoney},
      {"New Game's caption", 120, 225, kNewGame},
      {"Exit's edge", 160, 197, kExit},
      {"the knob, over the ball", 250, 42, kKnob},
      {"the wood", 70, 130, std::nullopt},
      {"the rod below the knob", 247, 150, std::nullopt},
      {"the $ sign left of the money", 145, 180, std::nullopt},
      {"the $ sign over the money's left end", 152, 180, kMoney},
      {"outside the outline", 2, 2, std::nullopt},
      {"outside the window", -5, 500, std::nullopt},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(f.view->ChildAt({c.x, c.y}), c.child) << c.where;
  }
  // ChildAt gives nothing for the wood and for the cut corner alike; Contains is what tells them
  // apart.
  EXPECT_TRUE(f.view->Contains({70, 130})) << "the wood is the window's own";
  EXPECT_FALSE(f.view->Contains({2, 2})) << "the corner is cut away";
  EXPECT_FALSE(f.view->Contains({-5, 500}));
}

}  // namespace
}  // namespace drel
