// The real program on GNOME's compositor, mutter 43, headless, started by the test on a login of
// its own: as a Wayland client (no X display given) and as an X client of mutter's Xwayland (no
// Wayland display given), over a desktop window in the colour never drawn. The pictures are
// mutter's screen cast of its monitor and the input is mutter's own remote-desktop input, so the
// compositor composes and moves the window as it does for a player.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/wayland/client_requests.h"
#include "tests/wayland/desktop_client.h"
#include "tests/wayland/mutter.h"
#include "tests/wayland/window_on_screen.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/temp_dir.h"
#include "tests/x11/window_icon.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

constexpr const char* kLeft = "272";  // the left button's input code
constexpr const char* kEnter = "28";  // the Enter key's

// The part of a picture that differs from another of the same size.
PixelRect Changed(const testing::RgbPicture& before, const testing::RgbPicture& after) {
  PixelRect box{after.width, after.height, 0, 0};
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const auto k = static_cast<std::size_t>(y * after.width + x);
      if (before.pixels[k] == after.pixels[k]) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

class OnMutter : public OnADesktop<Mutter> {
 protected:
  void SetUp() override {
    ShowTheDesktop();
    StartTheGame();
    ASSERT_TRUE(WaitForWindowAt(std::nullopt)) << "the window never showed steady; mutter's log:\n"
                                               << testing::ReadFile(compositor_.Log());
    if (!GetParam().wayland) {
      const auto game =
          xwayland_->WaitForWindow([](const XSession::TopLevel& t) { return t.title == "Drel"; });
      ASSERT_TRUE(game) << "no X window called Drel";
      gameWindow_ = game->window;
    }
  }

  bool PointerAt(int x, int y) {
    return compositor_.Input({"move", std::to_string(x), std::to_string(y)});
  }
  bool Click(int x, int y) {
    return compositor_.Input(
        {"move", std::to_string(x), std::to_string(y), "down", kLeft, "up", kLeft});
  }

  Window gameWindow_ = 0;  // the X client's
};

TEST_P(OnMutter, TheWindowIsTheFirstFrameInsideTheOutlineAndTheDesktopOutside) {
  ASSERT_EQ(shot_.width, Mutter::kWidth) << "the screen cast is not of the whole monitor";
  EXPECT_TRUE(ComesToShowTheFirstFrameOverTheDesktop(
      *xwayland_, [&] { return compositor_.Screenshot(); }, {shot_, origin_}, outline_,
      "mutter-" + GetParam().name + "-shown.png"));
}

// Mutter hands the presses on in the order they came: once the desktop has heard the click
// outside the outline, it would have heard the one on the title, sent before, had that gone
// through.
TEST_P(OnMutter, AClickOutsideTheOutlineReachesTheDesktopAndOneOnTheTitleDoesNot) {
  const auto [ox, oy] = origin_;
  xwayland_->PressesAt(desktop_);
  ASSERT_TRUE(Click(ox + kTitleAt.first, oy + kTitleAt.second));
  const auto [x, y] = OutsideTheOutline(outline_);
  ASSERT_GE(x, 0);
  ASSERT_TRUE(Click(ox + x, oy + y));
  std::vector<std::pair<int, int>> presses;
  EXPECT_TRUE(xwayland_->WaitUntil([&] {
    for (const auto& press : xwayland_->PressesAt(desktop_)) presses.push_back(press);
    return !presses.empty();
  })) << "a click at "
      << x << "," << y << " outside the outline never reached the desktop";
  const std::vector<std::pair<int, int>> outsideOnly{{ox + x, oy + y}};
  EXPECT_EQ(presses, outsideOnly) << "the desktop heard a press that was not the outside one";
}

// Mutter's own move, anchored where the press was. It begins when mutter has the program's
// request, which comes in after the press, while the test's motion may already be on its way:
// the pointer goes a pixel at a time until the window is seen to follow (within a few; a
// picture may be a frame behind), and the window ends where the pointer's whole motion from
// the press takes it, to the pixel.
TEST_P(OnMutter, DraggingTheWoodMovesTheWindowByThePointersMotion) {
  const auto [ox, oy] = origin_;
  const int pressX = ox + kWoodAt.first, pressY = oy + kWoodAt.second;
  int x = pressX;
  ASSERT_TRUE(
      compositor_.Input({"move", std::to_string(x), std::to_string(pressY), "down", kLeft}));
  bool following = false;
  for (int k = 0; k < 10 && !following; ++k) {
    ASSERT_TRUE(PointerAt(++x, pressY));
    const auto shot = compositor_.Screenshot();
    ASSERT_TRUE(shot);
    const auto origin = Origin(*shot);
    following = origin && *origin != origin_;
  }
  ASSERT_TRUE(following) << "the window did not follow the pointer within 10 pixels";
  for (int k = 1; k <= 10; ++k) ASSERT_TRUE(PointerAt(x + 43 * k / 10, pressY + 27 * k / 10));
  ASSERT_TRUE(compositor_.Input({"up", kLeft}));
  const std::pair<int, int> expected{ox + x + 43 - pressX, oy + 27};
  EXPECT_TRUE(WaitForWindowAt(expected))
      << "the pointer moved by " << x + 43 - pressX << ",27 from the press; the window is not at "
      << expected.first << "," << expected.second;
  EXPECT_TRUE(game_->Running());
}

// The box shows, takes the keyboard and answers the key.
TEST_P(OnMutter, ExitOpensABoxThatTakesTheKeyboardAndEnterAnswersYes) {
  const testing::RgbPicture before = shot_;
  const auto [ox, oy] = origin_;
  ASSERT_TRUE(Click(ox + kExitAt.first, oy + kExitAt.second));
  const auto shown = WaitForSteadyChange(
      *xwayland_, [&] { return compositor_.Screenshot(); }, before);
  ASSERT_TRUE(shown) << "no box showed";
  if (GetParam().wayland) {
    // A dialog of the game's window, which mutter places itself: below its parent, where the
    // screen is free.
    EXPECT_EQ(SecondToplevelIsTheFirstsDialog(testing::ReadFile(requests_)), "")
        << "the box is no dialog of the window";
  } else {
    // A dialog of the game's window, over it.
    const PixelRect changed = Changed(before, *shown);
    const int cx = (changed.left + changed.right) / 2 - ox,
              cy = (changed.top + changed.bottom) / 2 - oy;
    EXPECT_TRUE(cx >= 0 && cy >= 0 && cx < bounds_.right && cy < bounds_.bottom)
        << "what changed is centred at " << cx << "," << cy << " from the window's corner";
    int dialogs = 0;
    for (const auto& window : xwayland_->MappedTopLevels()) {
      ::Window owner = 0;
      dialogs += XGetTransientForHint(xwayland_->display(), window.window, &owner) != 0 &&
                 owner == gameWindow_;
    }
    EXPECT_EQ(dialogs, 1) << "the box is not a dialog of the game's window";
  }
  ASSERT_TRUE(compositor_.Input({"key", kEnter}));
  EXPECT_EQ(game_->WaitForExit(30s), 0) << "the box did not answer Yes to Enter";
}

INSTANTIATE_TEST_SUITE_P(Client, OnMutter,
                         ::testing::Values(DesktopClient{"Wayland", true},
                                           DesktopClient{"Xwayland", false}),
                         [](const auto& test) { return test.param.name; });

// What the X client tells the desktop: the caption and the 32-pixel icon of the window's own
// properties, as mutter reads them.
class OnMutterThroughXwayland : public OnMutter {};

TEST_P(OnMutterThroughXwayland, TheWindowNamesItselfDrelWithTheProgramsIcon) {
  char* name = nullptr;
  ASSERT_NE(XFetchName(xwayland_->display(), gameWindow_, &name), 0);
  EXPECT_STREQ(name, "Drel");
  XFree(name);
  const auto icon = Icon32(xwayland_->display(), gameWindow_);
  ASSERT_TRUE(icon) << "no 32-pixel icon";
  EXPECT_EQ(IconPixelsUnlikeTheFile(*icon), 0) << "icon pixels that differ from drel.ico";
}

INSTANTIATE_TEST_SUITE_P(Client, OnMutterThroughXwayland,
                         ::testing::Values(DesktopClient{"Xwayland", false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace drel::xtest
