// The real program under compositors: Xwayland under weston's headless back end, which ignores
// the X shape, on a Wayland socket and an X display of the test's own, its screen read back with
// weston's own screenshot client; and picom on plain X11.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/canvas.h"
#include "tests/layout_points.h"
#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/x11/weston.h"
#include "tests/x11/x_session.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using namespace std::chrono_literals;

TEST(Compositor, OutsideTheOutlineTheBackgroundShowsUnderWestonWithXwayland) {
  Weston weston;
  auto environment = weston.Environment();
  environment.push_back("DISPLAY=" + weston.display());
  Process game({DREL_SCRIPTED, ""}, environment);

  // Shown and painted: the drawn part is the outline's size, and stays so between two shots.
  const Region outline = MachineRegion(15, 15);
  const Rect bounds = outline.Bounds();
  const auto shot =
      weston.WaitForSteadyWindow(game, bounds.right - bounds.left, bounds.bottom - bounds.top);
  ASSERT_TRUE(shot) << "no screenshot; weston's log:\n" << weston.Log();
  const PixelRect drawn = Weston::Drawn(*shot);
  ASSERT_EQ(drawn.Width(), bounds.right - bounds.left) << weston.Log();
  ASSERT_EQ(drawn.Height(), bounds.bottom - bounds.top);

  // Over the window's whole rectangle: the background exactly where the outline is not.
  const int originX = drawn.left - bounds.left;
  const int originY = drawn.top - bounds.top;
  int wrong = 0;
  const auto [width, height] = testing::FormSizeAt();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = originX + x, sy = originY + y;
      ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < shot->width && sy < shot->height);
      const unsigned long p = shot->pixels[static_cast<std::size_t>(sy * shot->width + sx)];
      if (Weston::Background(p) == outline.Contains(x, y)) ++wrong;
    }
  }
  if (wrong != 0) testing::WritePng("compositor-shown.png", *shot);
  EXPECT_EQ(wrong, 0) << "pixels of the window's rectangle whose colour disagrees with the "
                         "outline; the screen is in compositor-shown.png";
}

// A compositing manager on plain X11 (picom, drawing with XRender): the window takes the
// transparent path there too, and the X server composes what picom draws onto the screen, so the
// screen is read back by the X side. Inside the outline the first frame is as recorded; outside
// it is the desktop as picom drew it before the game started.
TEST(Compositor, OnX11UnderPicomTheFirstFrameShowsInsideTheOutlineAndTheDesktopOutside) {
  XSession session;
  ::Display* d = session.display();
  const std::vector<unsigned long> uncomposed = session.Pixels(0, 0, 1024, 768);
  Process picom({"picom", "--backend", "xrender", "--no-fading-openclose"}, session.Environment());
  const Atom selection = XInternAtom(d, "_NET_WM_CM_S0", False);
  ASSERT_TRUE(session.WaitUntil([&] { return XGetSelectionOwner(d, selection) != 0; }))
      << "picom never took the compositing manager's selection";
  // The empty desktop, once picom has drawn it in place of the server's own: two reads alike.
  std::vector<unsigned long> desktop, previous;
  ASSERT_TRUE(session.WaitUntil([&] {
    previous = std::exchange(desktop, session.Pixels(0, 0, 1024, 768));
    return desktop != uncomposed && desktop == previous;
  })) << "picom drew no desktop";

  Process game({DREL_SCRIPTED, ""}, session.Environment());
  const auto [width, height] = testing::FormSizeAt();
  const auto window = session.WaitForWindow(
      [&](const XSession::TopLevel& t) { return t.title == "Drel" && t.width == width; });
  ASSERT_TRUE(window) << "the game's window did not appear";
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(d, window->window, &attributes), 0);
  EXPECT_EQ(attributes.depth, 32) << "the window is not on the 32-bit visual";
  const auto recorded = testing::ReadPng(DREL_FIRST_FRAMES_DIR "/qt-96dpi.png");
  ASSERT_TRUE(recorded);
  ASSERT_EQ(recorded->width, width);
  ASSERT_EQ(recorded->height, height);
  const Region outline = MachineRegion(15, 15);
  int wrongInside = 0, wrongOutside = 0;
  std::vector<unsigned long> shown;
  const auto check = [&] {
    const auto [ox, oy] = session.Position(window->window);
    shown = session.Pixels(ox, oy, width, height);
    wrongInside = wrongOutside = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t k = static_cast<std::size_t>(y * width + x);
        if (outline.Contains(x, y)) {
          wrongInside += shown[k] != recorded->pixels[k];
        } else {
          wrongOutside += shown[k] != desktop[static_cast<std::size_t>((oy + y) * 1024 + ox + x)];
        }
      }
    }
    return wrongInside == 0 && wrongOutside == 0;
  };
  // Composed a little after the game paints: wait for the picture, then say what differs.
  if (!session.WaitUntil(check)) testing::WritePng("compositor-x11.png", {width, height, shown});
  EXPECT_EQ(wrongInside, 0) << "pixels inside the outline unlike the recorded first frame; "
                               "the window is in compositor-x11.png";
  EXPECT_EQ(wrongOutside, 0) << "pixels outside the outline unlike the desktop behind";
}

}  // namespace
}  // namespace drel::xtest
