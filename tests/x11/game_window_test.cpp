// The Qt program under Xvfb, driven by real input events and read back from the screen: what
// only it does (a window manager, the cursor), beside front_end_test.cpp.
#include <gtest/gtest.h>

#include "tests/region_printer.h"

#include <X11/extensions/shape.h>

#include <optional>
#include <thread>
#include <vector>

#include "tests/x11/game_fixture.h"
#include "tests/x11/map_watcher.h"
#include "tests/x11/window_icon.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using namespace std::chrono_literals;

TEST(GameWindow, TheKnobBallAndTheRodFillTheirShapesAt96Dpi) {
  Game game;
  const auto knob = testing::DecodeJpegFile(DREL_ASSETS_DIR "/knob.jpg");
  const auto rod = testing::DecodeJpegFile(DREL_ASSETS_DIR "/rod.jpg");
  const Region knobCircle = Region::Ellipse(237, 29, 265, 57);
  for (const auto& r : knobCircle.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const Rgb8 expected = At(knob, x - 236, y - 28);
        ASSERT_TRUE(Near(Split(game.ScreenAt(x, y)), expected, 6)) << "knob at " << x << "," << y;
      }
    }
  }
  for (int y = 57; y < 181; y += 7) {
    for (int x = 244; x < 253; ++x) {
      const Rgb8 expected = At(rod, x - 244, y - 56);
      ASSERT_TRUE(Near(Split(game.ScreenAt(x, y)), expected, 6)) << "rod at " << x << "," << y;
    }
  }
  const Rgb8 wood = Split(game.ScreenAt(70, 130));
  EXPECT_TRUE(wood.r > wood.g && wood.g >= wood.b && wood.r >= 60) << "wood on the cabinet";
}

TEST(GameWindow, HandCursorOverTheKnobArrowElsewhere) {
  Game game;
  const auto [ox, oy] = game.Origin();
  const auto isHand = [&] { return IsHand(game.session().CurrentCursor()); };
  // From the knob to each other point and back, so every point is a change of cursor.
  for (auto [x, y] : {std::pair{70, 130}, std::pair{120, 210}, std::pair{150, 120}}) {
    game.session().MoveTo(ox + kKnobAt.first, oy + kKnobAt.second);
    EXPECT_TRUE(game.session().WaitUntil(isHand)) << "no hand over the knob";
    game.session().MoveTo(ox + x, oy + y);
    EXPECT_TRUE(game.session().WaitUntil([&] { return !isHand(); })) << x << "," << y;
  }
}

TEST(GameWindow, ClosedByTheWindowManagerTheProgramEnds) {
  Game game({.windowManager = true});
  game.session().RequestClose(game.window());
  EXPECT_EQ(game.process().WaitForExit(30s), 0);
}

// The window is never seen as a rectangle: its shape is in place when it is first mapped and is
// not set again afterwards. Shape events are watched from the window's creation on.
TEST(GameWindowStartUp, ShapeIsInPlaceWhenTheWindowIsFirstMapped) {
  XSession session;
  ::Display* d = session.display();
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  int shapeEvent = 0, shapeError = 0;
  ASSERT_TRUE(XShapeQueryExtension(d, &shapeEvent, &shapeError));
  session.Sync();
  auto argv = QtProgram().command;
  argv.push_back("");
  Process game(argv, session.Environment());
  ::Window main = 0;
  Region shapeAtMap;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (main == 0 && std::chrono::steady_clock::now() < end) {
    if (XPending(d) == 0) {
      std::this_thread::sleep_for(2ms);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify) {
      XShapeSelectInput(d, e.xcreatewindow.window, ShapeNotifyMask);
    } else if (e.type == MapNotify) {
      XWindowAttributes a;
      XGetWindowAttributes(d, e.xmap.window, &a);
      if (a.width == testing::FormSizeAt().width && a.height == testing::FormSizeAt().height) {
        main = e.xmap.window;
        shapeAtMap = session.Shape(main);
      }
    }
  }
  ASSERT_NE(main, 0u) << "the game's window was never mapped";
  EXPECT_EQ(shapeAtMap, MachineRegion(15, 15));
  // Once the first frame shows, start-up is over: any reshaping has been sent by then.
  ASSERT_TRUE(session.WaitUntil([&] { return ShowsTheReels(session, main, 15); }));
  session.Sync();
  int reshaped = 0;
  while (XPending(d) != 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == shapeEvent + ShapeNotify && reinterpret_cast<XShapeEvent*>(&e)->window == main)
      ++reshaped;
  }
  EXPECT_EQ(reshaped, 0) << "the shape was set after the window was mapped";
}

// A window manager can show the icon from the window's first appearance on: it is set before
// the window asks to be mapped. The watcher stands in for the window manager, so it sees the
// window exactly as the program left it when asking.
TEST(GameWindowStartUp, IconIsSetBeforeTheWindowAsksToBeMapped) {
  XSession session;
  MapWatcher watcher(session.Name());
  Process game({DREL_SCRIPTED, ""}, session.Environment());
  std::optional<MapWatcher::FirstMap> map;
  ASSERT_TRUE(session.WaitUntil([&] { return (map = watcher.Titled("Drel")).has_value(); }, 60s))
      << "the game's window never asked to be mapped";
  ASSERT_FALSE(map->icon32.empty()) << "no 32-pixel icon when the window asked to be mapped";
  EXPECT_EQ(IconPixelsUnlikeTheFile(map->icon32), 0) << "icon pixels that differ from drel.ico";
}

}  // namespace
}  // namespace drel::xtest
