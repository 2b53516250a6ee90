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

}  // namespace
}  // namespace drel::xtest
