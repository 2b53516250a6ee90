// The bevel button as a model: caption and its store, fixed size, bevel, capture and click.
#include "controls/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/null/recording_platform.h"
#include "window/layout.h"

namespace drel {
namespace {

// Drives a Button directly, with no window around it, by passing mouse events at pixel positions
// together with a density and reading back its caption, size, bevel lines and capture. What the
// button tells its container goes through callbacks into a list of strings, so a test can compare
// both the events and their order. Captions also travel through a PropertyBag, saved by one button
// and loaded by another. A parameterised suite gets a fresh button for each case, since a press
// leaves state that the next input depends on.
constexpr float kTpp = 15;  // 96 dpi: the control is 73 x 33 pixels, its caption from row 8

// A button whose container records what it hears, with the bevel's look at each moment.
struct ButtonFixture : ::testing::Test {
  std::vector<std::string> heard;
  // The callbacks name button while it is still being built; that works because they run later,
  // when an event occurs. heard is declared first, so it exists before button does and outlives
  // it.
  Button button{Button::Container{
      [this] {
        // The bevel is read at the instant of the click, so the text tells whether the button had
        // already risen when its container was called.
        heard.push_back(button.Lines() == Button::kRaised ? "click (raised)" : "click (sunken)");
      },
      [this](std::string_view property) { heard.push_back("changed " + std::string(property)); },
      nullptr}};

  bool Press(MouseButton b, int x, int y, int shiftState = 0) {
    return button.MouseDown(b, shiftState, {x, y}, Density(kTpp, kTpp));
  }
  bool Release(MouseButton b, int x, int y) {
    return button.MouseUp(b, 0, {x, y}, Density(kTpp, kTpp));
  }
  bool Sunken() const { return button.Lines() == Button::kSunken; }
};

TEST_F(ButtonFixture, StartsWithTheDesignValues) {
  EXPECT_EQ(button.Caption(), "Button");
  EXPECT_EQ(button.Lines(), Button::kRaised);
  EXPECT_EQ(button.Width(), 1095);
  EXPECT_EQ(button.Height(), 495);
}

// Left, top, right, bottom, in the design's own values: the caption text colour (system colour 9)
// and the button shadow (16), never read back from the code's names for them.
TEST_F(ButtonFixture, TheBevelsLinesTakeTheCaptionTextAndShadowColours) {
  // The high bit marks a system colour and the low byte holds its index, so 0x80000010 is index 16
  // in hexadecimal. Sinking swaps the two pairs: left and top trade colours with right and bottom.
  constexpr Button::LineColors kDesignRaised{0x80000009, 0x80000009, 0x80000010, 0x80000010};
  constexpr Button::LineColors kDesignSunken{0x80000010, 0x80000010, 0x80000009, 0x80000009};
  EXPECT_EQ(button.Lines(), kDesignRaised);
  ASSERT_TRUE(Press(MouseButton::Left, 30, 20));
  EXPECT_EQ(button.Lines(), kDesignSunken);
  ASSERT_TRUE(Release(MouseButton::Left, 30, 20));
  EXPECT_EQ(button.Lines(), kDesignRaised);
}

struct LoadCase {
  const char* name;
  PropertyBag bag;
  std::string caption;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase; without it a failure would print the parameter's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}
class ButtonLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ButtonLoad, LoadsTheCaptionAndNotifiesNothing) {
  std::vector<std::string> heard;
  // The change callback is the one that matters here: loading must not look like an edit, so heard
  // has to stay empty.
  Button button{
      Button::Container{nullptr, [&](std::string_view p) { heard.emplace_back(p); }, nullptr}};
  button.UserControl_ReadProperties(GetParam().bag);
  EXPECT_EQ(button.Caption(), GetParam().caption);
  EXPECT_TRUE(heard.empty());
}
// The key matches whatever its case, a number is turned into its text (42 gives "42"), and a bag
// without a caption leaves "Button".
INSTANTIATE_TEST_SUITE_P(
    Records, ButtonLoad,
    ::testing::Values(
        LoadCase{"NoCaption", PropertyBag{{"_extentx", 1931}, {"_extenty", 873}}, "Button"},
        LoadCase{"Empty", PropertyBag{}, "Button"},
        LoadCase{"LowerCaseKey",
                 PropertyBag{{"_extentx", 1931}, {"_extenty", 873}, {"caption", "Exit"}}, "Exit"},
        LoadCase{"UpperCaseKey", PropertyBag{{"CAPTION", "New Game"}}, "New Game"},
        LoadCase{"NumberValue", PropertyBag{{"Caption", 42}}, "42"}),
    [](const auto& test) { return std::string(test.param.name); });

// The window's own records keep the size the button enforces, 1095 x 495 twips, in hundredths of
// a millimetre.
TEST(Records, TheWindowsButtonsAreStoredAtTheButtonsOwnSize) {
  const struct {
    ButtonRecord record;
    std::string_view name, caption;
  } kExpected[] = {{Command1Record(), "Command1", "New Game"},
                   {Command2Record(), "Command2", "Exit"}};
  for (const auto& [record, name, caption] : kExpected) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(record.name, name);
    EXPECT_EQ(record.classId, kButtonClassId);
    // A twip is 1/1440 inch and an inch is 2540 hundredths of a millimetre: 1095 * 2540 / 1440 =
    // 1931.5, stored as 1931, and 495 gives 873.1, stored as 873. The fallback 0 differs from
    // both, so a missing property cannot pass.
    EXPECT_EQ(record.properties.ReadProperty("_extentx", 0), PropertyValue(1931));
    EXPECT_EQ(record.properties.ReadProperty("_extenty", 0), PropertyValue(873));
    EXPECT_EQ(record.properties.ReadProperty("caption", ""), PropertyValue(std::string(caption)));
  }
}

// The setter does not compare old and new text: two writes of "Exit" must give two notifications,
// though the second changes nothing.
TEST_F(ButtonFixture, EveryCaptionWriteNotifiesEvenAnEqualText) {
  button.SetCaption("Exit");
  button.SetCaption("Exit");
  EXPECT_EQ(button.Caption(), "Exit");
  EXPECT_EQ(heard, (std::vector<std::string>{"changed Caption", "changed Caption"}));
}

TEST_F(ButtonFixture, EmptyCaptionRoundTripsThroughTheStore) {
  button.SetCaption("");
  EXPECT_EQ(button.Caption(), "");
  PropertyBag bag;
  button.UserControl_WriteProperties(bag);
  // An assertion that stops the test, because indexing entry 0 of an empty list below would be
  // undefined.
  ASSERT_EQ(bag.Entries().size(), 1u);
  EXPECT_EQ(bag.Entries()[0].key, "Caption");
  EXPECT_EQ(bag.Entries()[0].value, PropertyValue(std::string("")));
  Button loaded;
  loaded.UserControl_ReadProperties(bag);
  EXPECT_EQ(loaded.Caption(), "");
}

// The button hands over its caption even when it equals the default, with the default beside it;
// it does not drop the entry itself.
TEST_F(ButtonFixture, SavingTheDefaultCaptionHandsValueAndDefault) {
  PropertyBag bag;
  button.UserControl_WriteProperties(bag);
  ASSERT_EQ(bag.Entries().size(), 1u);
  EXPECT_EQ(bag.Entries()[0].value, PropertyValue(std::string("Button")));
  EXPECT_EQ(bag.Entries()[0].defaultValue, PropertyValue(std::string("Button")));
}

class ButtonResize : public ::testing::TestWithParam<std::pair<int, int>> {};

// Setting 2000 x 900 reports (2000, 900), then (2000, 495), then (1095, 495): each correction is a
// size change of its own, and a dimension that is already right adds none.
TEST_P(ButtonResize, EndsAtTheFixedSizeHeightFirst) {
  Button button;
  std::vector<std::pair<int, int>> sizes;
  button.sizeChanged = [&](int w, int h) { sizes.emplace_back(w, h); };
  const auto [w, h] = GetParam();
  button.SetSize(w, h);
  EXPECT_EQ(button.Width(), 1095);
  EXPECT_EQ(button.Height(), 495);
  // The container's setting, then the height, then the width; nothing after the size is right.
  std::vector<std::pair<int, int>> expected = {{w, h}};
  if (h != 495) expected.emplace_back(w, 495);
  if (w != 1095) expected.emplace_back(1095, 495);
  EXPECT_EQ(sizes, expected);
}
// Both dimensions too large, both too small, only the height wrong, and only the width wrong,
// which gives three, three, two and two reports.
INSTANTIATE_TEST_SUITE_P(Sizes, ButtonResize,
                         ::testing::Values(std::pair{2000, 900}, std::pair{100, 50},
                                           std::pair{1095, 900}, std::pair{50, 495}));

struct PressCase {
  MouseButton button;
  int shiftState;
};
class ButtonPress : public ::testing::TestWithParam<PressCase> {};

// Point (30, 20) lies on the caption, below the top strip. The look depends neither on which mouse
// button is used nor on the keys held, and the release passes no keys even where the press had
// some.
TEST_P(ButtonPress, AnyMouseButtonSinksAndItsReleaseRaises) {
  Button button;
  ASSERT_TRUE(
      button.MouseDown(GetParam().button, GetParam().shiftState, {30, 20}, Density(kTpp, kTpp)));
  EXPECT_EQ(button.Lines(), Button::kSunken);
  ASSERT_TRUE(button.MouseUp(GetParam().button, 0, {30, 20}, Density(kTpp, kTpp)));
  EXPECT_EQ(button.Lines(), Button::kRaised);
}
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPress,
    ::testing::Values(PressCase{MouseButton::Left, 0}, PressCase{MouseButton::Right, 0},
                      PressCase{MouseButton::Middle, shift::kShift},
                      PressCase{MouseButton::Left, shift::kCtrl | shift::kAlt}));

// Presses, releases and a lost capture, each with what the button answers (whether the input was
// its own) and its look after it; at the end of each the press is over, the bevel raised, and
// the container heard these clicks.
namespace presses {

enum class Act { Press, Release, LoseCapture };
struct Step {
  Act act;
  MouseButton button;
  MousePoint at;
  bool taken;  // what MouseDown or MouseUp answers
  bool sunkenAfter;
};
constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right;
// About the middle of the 73 columns and well below row 8, where the caption begins.
constexpr MousePoint kCaption{36, 20};
Step Down(MouseButton b, bool taken = true, bool sunkenAfter = true) {
  return {Act::Press, b, kCaption, taken, sunkenAfter};
}
// The look after a release is fixed as raised, because that holds in these sequences even for a
// release the button does not take, when an earlier event has already ended the press.
Step Up(MouseButton b, bool taken = true, MousePoint at = kCaption) {
  return {Act::Release, b, at, taken, false};
}
// Losing the capture returns nothing, so the taken value, the button and the point here only fill
// the step and are not checked.
Step Lose() {
  return {Act::LoseCapture, L, kCaption, false, false};
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> heard;
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// ButtonFixture is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class ButtonPresses : public ButtonFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ButtonPresses, EndRaisedWithTheClicksHeard) {
  int number = 0;
  for (const Step& s : GetParam().steps) {
    // Numbers the steps from 1, so a failure inside the loop names the step that caused it.
    SCOPED_TRACE("step " + std::to_string(++number));
    switch (s.act) {
      case Act::Press:
        EXPECT_EQ(Press(s.button, s.at.x, s.at.y), s.taken);
        break;
      case Act::Release:
        EXPECT_EQ(Release(s.button, s.at.x, s.at.y), s.taken);
        break;
      case Act::LoseCapture:
        button.LoseCapture();
        break;
    }
    EXPECT_EQ(Sunken(), s.sunkenAfter);
    // Bevel and capture must change together: a capture kept after the bevel rose would go on
    // taking mouse input meant for other controls.
    EXPECT_EQ(button.HasCapture(), s.sunkenAfter) << "it holds the mouse exactly while sunk";
  }
  EXPECT_EQ(heard, GetParam().heard);
}

const std::vector<std::string> kOneClick{"click (raised)"};

// In the lost-capture case the first press sinks the bevel, the loss raises it, and the late
// release is refused because no press is left to end; the second press and release then give the
// one click. With two buttons down, the button of the first release decides: right gives no click,
// left gives one, and the other release is refused either way.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonPresses,
    ::testing::Values(
        Case{"ALeftClickClicksOnceAfterTheBevelRose", {Down(L), Up(L)}, kOneClick},
        Case{"ARightClickSinksAndRaisesButClicksNothing", {Down(R), Up(R)}, {}},
        // The captured release reaches the caption from anywhere.
        Case{"AReleaseAnywhereRaisesButOnlyOverTheCaptionClicks",
             {Down(L), Up(L, true, {500, -300})},
             {}},
        // Raised although the left button is still down: one release ends every press.
        Case{"TwoButtonsSinkOnceAndTheFirstReleaseEndsBothPresses",
             {Down(L), Down(R), Up(R), Up(L, false)},
             {}},
        // The right release, lost in a box, is not waited for.
        Case{"TheLeftReleaseOfTwoClicksAndEndsTheOtherPress",
             {Down(R), Down(L), Up(L), Up(R, false)},
             kOneClick},
        Case{"LosingTheCaptureRaisesTheBevelAndClicksNothingAndTheNextClickWorks",
             {Down(L), Lose(), Up(L, false), Down(L), Up(L)},
             kOneClick}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace presses

TEST_F(ButtonFixture, TheTopStripTakesNoMouse) {
  // 120 twips: rows 0 to 7 at 96 dpi, rows 0 to 9 at 120 dpi.
  for (int y : {0, 7}) {
    // Row 7 is 7 * 15 = 105 twips, still above 120, while row 8 is exactly 120 and belongs to the
    // caption. The release is refused too, since the press before it captured nothing.
    EXPECT_FALSE(Press(MouseButton::Left, 36, y)) << y;
    EXPECT_FALSE(Sunken());
    EXPECT_FALSE(Release(MouseButton::Left, 36, y));
  }
  EXPECT_TRUE(Press(MouseButton::Left, 36, 8));
  Release(MouseButton::Left, 36, 8);
  // At 12 twips a pixel row 9 is 108 twips and row 10 is 120, so the boundary moves with the
  // density.
  EXPECT_FALSE(button.MouseDown(MouseButton::Left, 0, {36, 9}, Density(12, 12)));
  EXPECT_TRUE(button.MouseDown(MouseButton::Left, 0, {36, 10}, Density(12, 12)));
  // Only the press at row 8 was released as well; the last one is still held and has not clicked.
  EXPECT_EQ(heard, (std::vector<std::string>{"click (raised)"}));
}

// The width is 1095 / 15 = 73 pixels, so column 72 is the last one inside and column 73 is already
// out.
TEST_F(ButtonFixture, TheCaptionIsCutAtTheControlsRightEdge) {
  EXPECT_TRUE(Press(MouseButton::Left, 72, 20));
  Release(MouseButton::Left, 72, 20);
  EXPECT_FALSE(Press(MouseButton::Left, 73, 20)) << "the label's part beyond the control";
}

// The control covers 158 + 73 = 231 by 196 + 33 = 229. The press makes the left and top lines grey
// and the right and bottom ones white. The text is centred in a rectangle reaching to 239, eight
// pixels past the control, but clipped at 231; its top is 196 + 8 = 204.
TEST_F(ButtonFixture, PaintsPanelBevelThenCaption) {
  button.SetCaption("Exit");
  Press(MouseButton::Left, 36, 20);
  RecordingCanvas canvas;
  button.Paint(canvas, 158, 196, Density(kTpp, kTpp));
  EXPECT_EQ(
      canvas.calls,
      (std::vector<std::string>{
          "fill 158,196,231,229 96/48/4", "fill 158,196,159,228 128/128/128",
          "fill 158,196,230,197 128/128/128", "fill 230,196,231,228 255/255/255",
          "fill 158,228,230,229 255/255/255",
          "text 'Exit' 158,204,239,229 clip 158,204,231,229 Arial 11.000000px 0/255/0 centre"}));
}

}  // namespace
}  // namespace drel
