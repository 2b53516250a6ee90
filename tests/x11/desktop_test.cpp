// The real program on the desktops players run, each started by the test on a login of its own:
// Plasma's window manager and compositor on X11 (kwin_x11 on Xvfb, compositing with OpenGL on
// the software renderer), driven through XTEST, which reaches the manager as any pointer does;
// the program as a Wayland client, on weston's headless back end at output scales 1 and 2; and
// Plasma on Wayland (kwin_wayland), the program as its Wayland client and through its Xwayland,
// with the compositor's own input and screenshots.
#include <gtest/gtest.h>

#include "tests/layout_points.h"
#include "tests/region_printer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/wayland/client_requests.h"
#include "tests/wayland/desktop_client.h"
#include "tests/wayland/kwin_wayland.h"
#include "tests/wayland/window_on_screen.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/temp_dir.h"
#include "tests/x11/weston.h"
#include "tests/x11/window_icon.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using testing::CentreOf;

constexpr std::size_t kExit = ControlNumber("Command2");

// Plasma's X11 session: kwin_x11 replacing no one, on a login of its own.
GameOptions OnKWinX11(const std::string& digits = "") {
  return {.desktop = {"kwin_x11", "--replace"}, .digits = digits};
}

// The game under the desktop's compositor, over a desktop window in the colour never drawn.
class KWinX11 : public ::testing::Test {
 protected:
  KWinX11() : game_(OnKWinX11()), desktop_(game_.session().ShowDesktopWindow(kRootColor)) {}
  Game game_;
  ::Window desktop_;
};

TEST_F(KWinX11, TheWindowIsCutToTheOutlineAndTheDesktopShowsOutside) {
  const Region outline = MachineRegion(15, 15);
  EXPECT_EQ(game_.session().Shape(game_.window()), outline);
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(game_.session().display(), game_.window(), &attributes), 0);
  EXPECT_EQ(attributes.depth, 32) << "the compositor's transparency is not used";
  const auto recorded = testing::ReadPng(DREL_FIRST_FRAMES_DIR "/qt-96dpi.png");
  ASSERT_TRUE(recorded);
  int wrongInside = 0, wrongOutside = 0;
  std::vector<unsigned long> shown;
  // Composed a little after the game paints and the desktop window maps: wait for the picture.
  const bool composed = game_.session().WaitUntil([&] {
    shown = game_.Snapshot();
    wrongInside = wrongOutside = 0;
    for (int y = 0; y < game_.Height(); ++y) {
      for (int x = 0; x < game_.Width(); ++x) {
        const std::size_t k = static_cast<std::size_t>(y * game_.Width() + x);
        if (outline.Contains(x, y)) {
          wrongInside += shown[k] != recorded->pixels[k];
        } else {
          wrongOutside += shown[k] != kRootColor;
        }
      }
    }
    return wrongInside == 0 && wrongOutside == 0;
  });
  if (!composed) testing::WritePng("kwin-x11-shown.png", {game_.Width(), game_.Height(), shown});
  EXPECT_EQ(wrongInside, 0) << "pixels inside the outline unlike the recorded first frame; "
                               "the window is in kwin-x11-shown.png";
  EXPECT_EQ(wrongOutside, 0) << "pixels outside the outline that are not the desktop's";
}

TEST_F(KWinX11, AClickOutsideTheOutlineReachesTheDesktopAndOneInsideDoesNot) {
  XSession& session = game_.session();
  const auto [ox, oy] = game_.Origin();
  session.PressReached(desktop_);
  game_.ClickAt(kTitleAt.first, kTitleAt.second);
  EXPECT_FALSE(session.PressReached(desktop_)) << "a click on the title went through";
  const auto [x, y] = OutsideTheOutline(MachineRegion(15, 15));
  ASSERT_GE(x, 0);
  // The manager cuts its frame to the window's shape a little after the window shows (on a
  // loaded machine, seconds after): as a player would, click again while the desktop hears none.
  EXPECT_TRUE(session.WaitUntil([&] {
    session.Click(ox + x, oy + y);
    return session.WaitUntil([&] { return session.PressReached(desktop_); }, 2s);
  })) << "a click at "
      << x << "," << y << " outside the outline never reached the desktop";
}

TEST_F(KWinX11, DraggingTheWoodMovesTheWindowByThePointersMotion) {
  const auto start = game_.Origin();
  game_.DragWatching(kWoodAt, 43, 27);
  EXPECT_TRUE(game_.MovesBy(start, 43, 27));
}

TEST_F(KWinX11, ExitOpensABoxOverTheWindowThatAnswersNo) {
  game_.ClickAt(CentreOf(kExit));
  const auto box = game_.WaitForBoxReady();
  ASSERT_TRUE(box) << "no box took the keyboard";
  // A dialog of the game's window, placed over it.
  ::Display* d = game_.session().display();
  ::Window owner = 0;
  EXPECT_NE(XGetTransientForHint(d, box->window, &owner), 0);
  EXPECT_EQ(owner, game_.window());
  const auto [bx, by] = game_.session().Position(box->window);
  const auto [ox, oy] = game_.Origin();
  const int cx = bx + box->width / 2 - ox, cy = by + box->height / 2 - oy;
  EXPECT_TRUE(cx >= 0 && cy >= 0 && cx < game_.Width() && cy < game_.Height())
      << "the box's centre is at " << cx << "," << cy << " from the window's corner";
  game_.session().Key("Tab");  // to No
  game_.session().Key("space");
  EXPECT_TRUE(game_.WaitForNoBox()) << "the box did not close";
  EXPECT_TRUE(game_.process().Running());
}

// The caption and the 32-pixel icon the manager shows, from the window's own properties.
TEST_F(KWinX11, TheWindowNamesItselfDrelWithTheProgramsIcon) {
  ::Display* d = game_.session().display();
  char* name = nullptr;
  ASSERT_NE(XFetchName(d, game_.window(), &name), 0);
  EXPECT_STREQ(name, "Drel");
  XFree(name);
  const auto icon = Icon32(d, game_.window());
  ASSERT_TRUE(icon) << "no 32-pixel icon";
  EXPECT_EQ(IconPixelsUnlikeTheFile(*icon), 0) << "icon pixels that differ from drel.ico";
}

// A Wayland client with no X display to fall back on, on weston and on KWin: the outline and the
// layout at the density of the output's scale, exactly what the program draws on X11 at that
// many times 96 dpi, and the background outside the outline (weston's own; on KWin a desktop
// window of its Xwayland).
struct WaylandOutput {
  std::string name;
  bool kwin;
  int scale;
};

void PrintTo(const WaylandOutput& output, std::ostream* out) {
  *out << output.name;
}

bool Magenta(unsigned long p) {
  return p == kRootColor;
}

class NativeWayland : public ::testing::TestWithParam<WaylandOutput> {
 protected:
  // The output once the window of this size in device pixels shows on it, still between two
  // shots; the compositor's log where it fails.
  std::optional<testing::RgbPicture> ShotOfTheWindow(int width, int height, std::string& log) {
    const int scale = GetParam().scale;
    if (!GetParam().kwin) {
      Weston weston({.xwayland = false, .scale = scale});
      Process game({DREL_SCRIPTED, ""}, weston.WaylandEnvironment());
      auto shot = weston.WaitForSteadyWindow(game, width, height);
      log = weston.Log();
      return shot;
    }
    KWinWayland kwin({.scale = scale});
    setenv("XAUTHORITY", kwin.xauthority().c_str(), 1);
    XSession xwayland(kwin.display());
    xwayland.ShowDesktopWindow(kRootColor);
    Process game({DREL_SCRIPTED, ""}, kwin.WaylandEnvironment());
    std::optional<testing::RgbPicture> shot, previous;
    xwayland.WaitUntil(
        [&] {
          previous = std::move(shot);
          shot = kwin.Screenshot();
          if (!shot || !previous || *shot != *previous) return false;
          const PixelRect drawn = BoundsOfAllBut(*shot, &Magenta);
          return drawn.Width() == width && drawn.Height() == height;
        },
        60s);
    return shot;
  }
};

TEST_P(NativeWayland, TheWindowIsTheLayoutAtTheOutputsScaleAndTransparentOutsideTheOutline) {
  const int scale = GetParam().scale;
  const auto background = GetParam().kwin ? &Magenta : &Weston::Background;
  std::vector<unsigned long> onX11;
  int windowWidth = 0, windowHeight = 0;
  {
    Game x11({.dpi = 96 * scale});
    onX11 = x11.Snapshot();
    windowWidth = x11.Width();
    windowHeight = x11.Height();
  }
  const float tpp = 15.0f / static_cast<float>(scale);
  const Region outline = MachineRegion(tpp, tpp);
  const Rect bounds = outline.Bounds();
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  std::string log;
  const auto shot = ShotOfTheWindow(width, height, log);
  ASSERT_TRUE(shot) << "no screenshot; the compositor's log:\n" << log;
  ASSERT_EQ(shot->width, 1024 * scale) << "the output is not at scale " << scale;
  const PixelRect drawn = BoundsOfAllBut(*shot, background);
  ASSERT_EQ(drawn.Width(), width) << log;
  ASSERT_EQ(drawn.Height(), height);

  // Over the window's whole rectangle, of which the outline's bounds are a part.
  const int originX = drawn.left - bounds.left, originY = drawn.top - bounds.top;
  ASSERT_TRUE(originX >= 0 && originY >= 0 && originX + windowWidth <= shot->width &&
              originY + windowHeight <= shot->height);
  int wrongInside = 0, wrongOutside = 0;
  for (int y = 0; y < windowHeight; ++y) {
    for (int x = 0; x < windowWidth; ++x) {
      const unsigned long p =
          shot->pixels[static_cast<std::size_t>((originY + y) * shot->width + originX + x)];
      if (outline.Contains(x, y)) {
        wrongInside += p != onX11[static_cast<std::size_t>(y * windowWidth + x)];
      } else {
        wrongOutside += !background(p);
      }
    }
  }
  if (wrongInside + wrongOutside != 0) {
    testing::WritePng("wayland-" + GetParam().name + "-shown.png", *shot);
  }
  EXPECT_EQ(wrongInside, 0) << "pixels inside the outline unlike the program's on X11 at "
                            << 96 * scale << " dpi";
  EXPECT_EQ(wrongOutside, 0) << "pixels outside the outline that are not the background";
}

INSTANTIATE_TEST_SUITE_P(OutputScale, NativeWayland,
                         ::testing::Values(WaylandOutput{"WestonScale1", false, 1},
                                           WaylandOutput{"WestonScale2", false, 2},
                                           WaylandOutput{"KWinScale2", true, 2}),
                         [](const auto& test) { return test.param.name; });

// Which platform the program takes, with weston and its Xwayland running: the Wayland one where
// the compositor answers, X11 where the toolkit's variable chooses it or the named compositor is
// not there.
struct PlatformCase {
  std::string name;
  std::string waylandDisplay;         // WAYLAND_DISPLAY
  std::vector<std::string> settings;  // more of the environment
  bool onX11;                         // the window is an X window on Xwayland
};

class PlatformChoice : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoice, TheWindowOpensOnTheChosenDisplay) {
  const PlatformCase& c = GetParam();
  Weston weston;
  auto environment = weston.Environment();
  environment.push_back("DISPLAY=" + weston.display());
  environment.push_back("WAYLAND_DISPLAY=" + c.waylandDisplay);
  environment.insert(environment.end(), c.settings.begin(), c.settings.end());
  XSession xwayland(weston.display());
  Process game({DREL_SCRIPTED, ""}, environment);
  const Rect bounds = MachineRegion(15, 15).Bounds();
  const auto shot =
      weston.WaitForSteadyWindow(game, bounds.right - bounds.left, bounds.bottom - bounds.top);
  ASSERT_TRUE(shot);
  ASSERT_EQ(Weston::Drawn(*shot).Width(), bounds.right - bounds.left) << "no window shown";
  const auto onX11 = xwayland.WaitForWindow(
      [](const XSession::TopLevel& t) { return t.title == "Drel"; }, c.onX11 ? 30s : 0s);
  EXPECT_EQ(onX11.has_value(), c.onX11);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, PlatformChoice,
    ::testing::Values(PlatformCase{"WaylandAnswering", Weston::kSocket, {}, false},
                      PlatformCase{
                          "X11ChosenOnWayland", Weston::kSocket, {"QT_QPA_PLATFORM=xcb"}, true},
                      PlatformCase{"WaylandNotAnswering", "drel-nobody", {}, true}),
    [](const auto& test) { return test.param.name; });

void PrintTo(const PlatformCase& c, std::ostream* out) {
  *out << c.name;
}

// The program on KWin's Wayland session, as its Wayland client and through its Xwayland. The
// same assertions on both.
class OnKWinWayland : public OnADesktop<KWinWayland> {
 protected:
  void SetUp() override {
    ShowTheDesktop();
    compositor_.StartInput();
    StartTheGame();
    ASSERT_TRUE(WaitForWindowAt(std::nullopt)) << "the window never showed steady";
  }

  // Through Xwayland: of the two windows of the program's mapped beside the desktop, one is
  // transient for the other. Empty where so, else what was found.
  std::string XBoxIsTheWindowsDialog() {
    std::vector<::Window> program;
    for (const auto& t : xwayland_->MappedTopLevels()) {
      if (t.window != desktop_) program.push_back(t.window);
    }
    if (program.size() != 2) return std::to_string(program.size()) + " window(s) of the program";
    for (std::size_t box = 0; box < 2; ++box) {
      ::Window owner = 0;
      if (XGetTransientForHint(xwayland_->display(), program[box], &owner) != 0 &&
          owner == program[1 - box]) {
        return "";
      }
    }
    return "neither window is transient for the other";
  }

  bool Click(int x, int y) {
    return compositor_.Input(
        {"move", std::to_string(x), std::to_string(y), "down", kLeft, "up", kLeft});
  }

  static constexpr const char* kLeft = "272";  // the left button's input code
};

TEST_P(OnKWinWayland, TheWindowIsTheFirstFrameInsideTheOutlineAndTheDesktopOutside) {
  EXPECT_TRUE(ComesToShowTheFirstFrameOverTheDesktop(
      *xwayland_, [&] { return compositor_.Screenshot(); }, {shot_, origin_}, outline_,
      "kwin-wayland-" + GetParam().name + "-shown.png"));
}

TEST_P(OnKWinWayland, AClickOutsideTheOutlineReachesTheDesktopAndOneOnTheTitleDoesNot) {
  const auto [ox, oy] = origin_;
  xwayland_->PressReached(desktop_);
  ASSERT_TRUE(Click(ox + 150, oy + 50));
  EXPECT_FALSE(xwayland_->PressReached(desktop_)) << "a click on the title went through";
  const auto [x, y] = OutsideTheOutline(outline_);
  ASSERT_TRUE(Click(ox + x, oy + y));
  EXPECT_TRUE(xwayland_->WaitUntil([&] { return xwayland_->PressReached(desktop_); }))
      << "a click at " << x << "," << y << " outside the outline never reached the desktop";
}

// The compositor's own move. It begins when the compositor has the program's request, which
// comes in after the press, while the test's motion may already be on its way: the pointer goes
// a pixel at a time until the window follows (within a few), and from there the window moves by
// the pointer's motion, to the pixel. Through Xwayland the program hears of a release once the
// pointer is back over its window, after KWin has taken it (while the move may still run): the
// window stays where KWin put it, not where it started, as on a cancelled move.
TEST_P(OnKWinWayland, DraggingTheWoodMovesTheWindowByThePointersMotion) {
  const auto [ox, oy] = origin_;
  const auto pointerAt = [&](int x, int y) {
    return compositor_.Input({"move", std::to_string(x), std::to_string(y)});
  };
  int x = ox + 70, y = oy + 130;
  ASSERT_TRUE(compositor_.Input({"move", std::to_string(x), std::to_string(y), "down", kLeft}));
  std::optional<std::pair<int, int>> following;
  for (int k = 0; k < 10 && !following; ++k) {
    ASSERT_TRUE(pointerAt(++x, y));
    const auto shot = compositor_.Screenshot();
    ASSERT_TRUE(shot);
    const auto origin = Origin(*shot);
    if (origin && *origin != origin_) following = origin;
  }
  ASSERT_TRUE(following) << "the window did not follow the pointer within 10 pixels";
  for (int k = 1; k <= 10; ++k) ASSERT_TRUE(pointerAt(x + 43 * k / 10, y + 27 * k / 10));
  ASSERT_TRUE(compositor_.Input({"up", kLeft}));
  const std::pair<int, int> expected{following->first + 43, following->second + 27};
  EXPECT_TRUE(WaitForWindowAt(expected))
      << "once following at " << following->first << "," << following->second
      << ", the window went to " << origin_.first << "," << origin_.second << ", not "
      << expected.first << "," << expected.second;
}

TEST_P(OnKWinWayland, ExitOpensABoxThatTakesTheKeyboardAndEnterAnswersYes) {
  const testing::RgbPicture before = shot_;
  const auto [ox, oy] = origin_;
  const MousePoint exit = CentreOf(kExit);
  ASSERT_TRUE(Click(ox + exit.x, oy + exit.y));
  ASSERT_TRUE(WaitForSteadyChange(
      *xwayland_, [&] { return compositor_.Screenshot(); }, before))
      << "no box showed";
  EXPECT_EQ(GetParam().wayland ? SecondToplevelIsTheFirstsDialog(testing::ReadFile(requests_))
                               : XBoxIsTheWindowsDialog(),
            "")
      << "the box is no dialog of the window";
  ASSERT_TRUE(compositor_.Input({"key", "28"}));  // Enter
  EXPECT_EQ(game_->WaitForExit(30s), 0) << "the box did not answer Yes to Enter";
}

INSTANTIATE_TEST_SUITE_P(Client, OnKWinWayland,
                         ::testing::Values(DesktopClient{"Wayland", true},
                                           DesktopClient{"Xwayland", false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace drel::xtest
