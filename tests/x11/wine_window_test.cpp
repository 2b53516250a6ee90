// Drel.exe's window under Wine beyond what both programs share: its in-process tests
// (tests/win32/win32_window_test.cpp), which need an X display for Wine's windows, and the
// user's colour scheme read back from the screen.
#include <gtest/gtest.h>

// The layout comes before X11's headers, whose macros (None) would clash with its names.
// clang-format off
#include "frontend/null/recording_platform.h"
#include "window/form.h"
#include "tests/x11/game_fixture.h"
// clang-format on

#include <string>

#include "tests/layout_points.h"
#include "tests/x11/accessible_view.h"

namespace drel::xtest {
namespace {

TEST(WineWindow, InProcessTestsPassOnARealDisplay) {
  XSession session;
  auto environment = session.Environment();
  environment.insert(environment.end(), {"WINEPREFIX=" DREL_WINEPREFIX, "WINEDEBUG=-all"});
  Process tests({"wine", DREL_WIN32_WINDOW_TEST}, environment);
  EXPECT_EQ(tests.WaitForExit(90s), 0) << "see the Win32Window results above";
}

// The colours tests/win32/wineprefix.sh gives its contrast prefix, as 0xRRGGBB.
constexpr unsigned long kCaptionText = 0xFFFF00, kHighlightText = 0x00FFFF,
                        kButtonShadow = 0x00FF00, kButtonHighlight = 0xFFFF80,
                        kDarkShadow = 0xFF8000, kLight = 0x0080FF;

// Each control's pixels at 96 dpi, as the form lays them out.
PixelRect RectOf(const char* control) {
  RecordingPlatform platform;
  const ShapedForm form(platform, platform.Draws());
  return form.ControlRect(FindControl(control));
}

TEST(WineWindow, AHighContrastSchemeDrawsTheBevelsLinesAndLabelsInItsColours) {
  const Launcher contrast{"Wine",
                          {"wine", DREL_WINDOWS_SCRIPTED},
                          {"WINEPREFIX=" DREL_WINEPREFIX_CONTRAST, "WINEDEBUG=-all"}};
  Game game({}, contrast);
  const auto count = [&](const PixelRect& r, unsigned long color) {
    const auto [ox, oy] = game.Origin();
    const auto pixels = game.session().Pixels(ox + r.left, oy + r.top, r.Width(), r.Height());
    return std::count(pixels.begin(), pixels.end(), color);
  };
  const PixelRect reel = RectOf("lbl1"), top = RectOf("Line3"), bottom = RectOf("Line4"),
                  newGame = RectOf("Command1");
  struct Point {
    const char* what;
    int x, y;
    unsigned long color;
  };
  // The panel lies in front of its lines: the top line's top row, the bottom line's last one.
  const Point points[] = {
      {"the panel's top line", (top.left + top.right) / 2, top.top, kHighlightText},
      {"the panel's bottom line", (bottom.left + bottom.right) / 2, bottom.bottom - 1,
       kButtonShadow},
      {"a reel's outer top-left", reel.left, reel.top, kButtonShadow},
      {"its outer bottom-right", reel.right - 1, reel.bottom - 1, kButtonHighlight},
      {"its inner top-left", reel.left + 1, reel.top + 1, kDarkShadow},
      {"its inner bottom-right", reel.right - 2, reel.bottom - 2, kLight},
      {"New Game's raised left edge", newGame.left, newGame.top + 5, kCaptionText},
      {"and its right edge", newGame.right - 1, newGame.top + 5, kButtonShadow},
  };
  for (const Point& p : points) {
    EXPECT_EQ(game.ScreenAt(p.x, p.y), p.color)
        << p.what << std::hex << " shows " << game.ScreenAt(p.x, p.y);
  }
  // The texts: filled in their colours, not only edged by them.
  EXPECT_GT(count(RectOf("Label1"), kButtonHighlight), 200) << "the title";
  EXPECT_GT(count(RectOf("Label6"), kHighlightText), 20) << "\"Money:\"";
}

// Another window taking the mouse while New Game is held, by coming to the front or by taking
// the capture: the press ends there, its bevel rises, the release that follows asks nothing, and
// the next click on the knob spins.
class WineMouseTaken : public ::testing::TestWithParam<const char*> {};

TEST_P(WineMouseTaken, EndsThePressInProgress) {
  const Launcher wine{
      "Wine", {"wine", DREL_WINDOWS_SCRIPTED}, {"WINEPREFIX=" DREL_WINEPREFIX, "WINEDEBUG=-all"}};
  Game game({.digits = "444"}, wine);
  const auto [ox, oy] = game.Origin();
  const MousePoint newGame = testing::CentreOf(FindControl("Command1"));
  const auto raised = game.Snapshot();
  game.session().MoveTo(ox + newGame.x, oy + newGame.y);
  game.session().Press(1);
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != raised; }))
      << "the press did not sink New Game's bevel";
  const CommandOutput taker =
      RunCommand({"env", "DISPLAY=" + game.session().Name(), "WINEPREFIX=" DREL_WINEPREFIX,
                  "WINEDEBUG=-all", "wine", DREL_TAKE_THE_MOUSE, GetParam()});
  ASSERT_EQ(taker.status, 0) << "the other program took nothing";
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() == raised; }))
      << "New Game's bevel stays sunk";
  game.session().Release(1);
  game.ClickAt(testing::CentreOf(FindControl("lblArm")));
  const auto box = game.WaitForBox();
  ASSERT_TRUE(box) << "the knob's click opened no box";
  EXPECT_EQ(box->title, "") << "the release on New Game asked its question";
}

INSTANTIATE_TEST_SUITE_P(ByTheForegroundOrTheCapture, WineMouseTaken,
                         ::testing::Values("foreground", "capture"));

}  // namespace
}  // namespace drel::xtest
