// The real program under compositors: Xwayland under weston's headless back end, which ignores
// the X shape, on a Wayland socket and an X display of the test's own, its screen read back with
// weston's own screenshot client; and picom on plain X11.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/canvas.h"
#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/x11/x_session.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using testing::ReadFile;

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// weston with Xwayland and a plain background, in a runtime folder of its own.
class Weston {
 public:
  Weston() {
    std::string pattern = (fs::temp_directory_path() / "drel-weston-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    chmod(dir_.c_str(), 0700);
    // Magenta, never in the artwork.
    std::ofstream(dir_ / "weston.ini") << "[core]\nxwayland=true\n"
                                       << "[shell]\nbackground-color=0xffff00ff\n"
                                       << "panel-position=none\nanimation=none\n"
                                       << "startup-animation=none\nclose-animation=none\n"
                                       << "focus-animation=none\n";
    // --debug lets weston's screenshot client take the screen; the pixman renderer gives it
    // pixels to take (the headless default renders nothing).
    server_.emplace(
        std::vector<std::string>{"weston", "--config=" + (dir_ / "weston.ini").string(),
                                 "--backend=headless-backend.so", "--use-pixman", "--xwayland",
                                 "--socket=drel-test", "--width=1024", "--height=768", "--debug",
                                 "--idle-time=0", "--log=" + (dir_ / "weston.log").string()},
        Environment());
    const std::regex listening("xserver listening on display (:[0-9]+)");
    const auto end = Clock::now() + 30s;
    while (display_.empty() && Clock::now() < end && server_->Running()) {
      std::smatch match;
      const std::string log = ReadFile(dir_ / "weston.log");
      if (std::regex_search(log, match, listening)) display_ = match[1];
      std::this_thread::sleep_for(20ms);
    }
    if (display_.empty()) {
      throw std::runtime_error("weston gave no X display; its log:\n" +
                               ReadFile(dir_ / "weston.log"));
    }
  }
  ~Weston() {
    server_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  const std::string& display() const { return display_; }
  std::vector<std::string> Environment() const {
    return {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + dir_.string(), "HOME=" + dir_.string()};
  }
  std::string Log() const { return ReadFile(dir_ / "weston.log"); }

  // The whole output, as weston composes it.
  std::optional<testing::RgbPicture> Screenshot() {
    const fs::path shots = dir_ / "shots";
    fs::create_directories(shots);
    auto environment = Environment();
    environment.push_back("WAYLAND_DISPLAY=drel-test");
    Process client({"/bin/sh", "-c", "cd \"$0\" && exec weston-screenshooter", shots.string()},
                   environment);
    if (client.WaitForExit(30s) != 0) return std::nullopt;
    std::optional<testing::RgbPicture> picture;
    for (const auto& file : fs::directory_iterator(shots)) {
      picture = testing::ReadPng(file.path().string());
      fs::remove(file.path());
    }
    return picture;
  }

 private:
  fs::path dir_;
  std::optional<Process> server_;
  std::string display_;
};

// The background, or the background under the drop shadow that weston draws behind a window
// without decorations: magenta darkened by at most half. A window's own black is neither.
bool Background(unsigned long p) {
  const unsigned long red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
  return green == 0 && red == blue && red >= 0x80;
}

// The bounding box of what is not the background.
PixelRect Drawn(const testing::RgbPicture& picture) {
  PixelRect box{picture.width, picture.height, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (Background(picture.pixels[static_cast<std::size_t>(y * picture.width + x)])) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

TEST(Compositor, OutsideTheOutlineTheBackgroundShowsUnderWestonWithXwayland) {
  Weston weston;
  auto environment = weston.Environment();
  environment.push_back("DISPLAY=" + weston.display());
  Process game({DREL_SCRIPTED, ""}, environment);

  // Shown and painted: the drawn part is the outline's size, and stays so between two shots.
  const Region outline = MachineRegion(15, 15);
  const Rect bounds = outline.Bounds();
  std::optional<testing::RgbPicture> shot, previous;
  const auto end = Clock::now() + 60s;
  while (Clock::now() < end && game.Running()) {
    shot = weston.Screenshot();
    if (shot && previous && *shot == *previous) {
      const PixelRect drawn = Drawn(*shot);
      if (drawn.Width() == bounds.right - bounds.left &&
          drawn.Height() == bounds.bottom - bounds.top) {
        break;
      }
    }
    previous = shot;
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(shot) << "no screenshot; weston's log:\n" << weston.Log();
  const PixelRect drawn = Drawn(*shot);
  ASSERT_EQ(drawn.Width(), bounds.right - bounds.left) << weston.Log();
  ASSERT_EQ(drawn.Height(), bounds.bottom - bounds.top);

  // Over the window's whole rectangle: the background exactly where the outline is not.
  const int originX = drawn.left - bounds.left;
  const int originY = drawn.top - bounds.top;
  int wrong = 0;
  for (int y = 0; y < 272; ++y) {
    for (int x = 0; x < 273; ++x) {
      const int sx = originX + x, sy = originY + y;
      ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < shot->width && sy < shot->height);
      const unsigned long p = shot->pixels[static_cast<std::size_t>(sy * shot->width + sx)];
      if (Background(p) == outline.Contains(x, y)) ++wrong;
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
  Display* d = session.display();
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
  const auto window = session.WaitForWindow(
      [](const XSession::TopLevel& t) { return t.title == "Drel" && t.width == 273; });
  ASSERT_TRUE(window) << "the game's window did not appear";
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(d, window->window, &attributes), 0);
  EXPECT_EQ(attributes.depth, 32) << "the window is not on the 32-bit visual";
  const auto recorded = testing::ReadPng(DREL_FIRST_FRAMES_DIR "/qt-96dpi.png");
  ASSERT_TRUE(recorded);
  ASSERT_EQ(recorded->width, 273);
  ASSERT_EQ(recorded->height, 272);
  const Region outline = MachineRegion(15, 15);
  int wrongInside = 0, wrongOutside = 0;
  std::vector<unsigned long> shown;
  const auto check = [&] {
    const auto [ox, oy] = session.Position(window->window);
    shown = session.Pixels(ox, oy, 273, 272);
    wrongInside = wrongOutside = 0;
    for (int y = 0; y < 272; ++y) {
      for (int x = 0; x < 273; ++x) {
        const std::size_t k = static_cast<std::size_t>(y * 273 + x);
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
  if (!session.WaitUntil(check)) testing::WritePng("compositor-x11.png", {273, 272, shown});
  EXPECT_EQ(wrongInside, 0) << "pixels inside the outline unlike the recorded first frame; "
                               "the window is in compositor-x11.png";
  EXPECT_EQ(wrongOutside, 0) << "pixels outside the outline unlike the desktop behind";
}

}  // namespace
}  // namespace drel::xtest
