// weston's headless back end on a Wayland socket and runtime folder of the test's own, with or
// without Xwayland, at a chosen output scale, its output read back with weston's own screenshot
// client; and how a window shows on its magenta background.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "controls/canvas.h"
#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/x11/temp_dir.h"
#include "tests/x11/x_session.h"

namespace drel::xtest {

// The bounding box of what is not the background in a picture of the screen.
inline PixelRect BoundsOfAllBut(const testing::RgbPicture& picture,
                                bool (*background)(unsigned long)) {
  PixelRect box{picture.width, picture.height, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (background(picture.pixels[static_cast<std::size_t>(y * picture.width + x)])) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

struct WestonOptions {
  bool xwayland = true;
  int scale = 1;  // the output's: device pixels to a logical one
};

class Weston {
 public:
  static constexpr const char* kSocket = "drel-test";

  explicit Weston(const WestonOptions& options = {}) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    // Magenta, never in the artwork.
    std::ofstream(dir() / "weston.ini")
        << "[core]\nxwayland=" << (options.xwayland ? "true" : "false")
        << "\n[shell]\nbackground-color=0xffff00ff\n"
        << "panel-position=none\nanimation=none\n"
        << "startup-animation=none\nclose-animation=none\n"
        << "focus-animation=none\n";
    // --debug lets weston's screenshot client take the screen; the pixman renderer gives it
    // pixels to take (the headless default renders nothing).
    std::vector<std::string> argv{"weston",
                                  "--config=" + (dir() / "weston.ini").string(),
                                  "--backend=headless-backend.so",
                                  "--use-pixman",
                                  std::string("--socket=") + kSocket,
                                  "--width=1024",
                                  "--height=768",
                                  "--scale=" + std::to_string(options.scale),
                                  "--debug",
                                  "--idle-time=0",
                                  "--log=" + (dir() / "weston.log").string()};
    if (options.xwayland) argv.emplace_back("--xwayland");
    server_.emplace(argv, Environment());
    const auto end = std::chrono::steady_clock::now() + 30s;
    if (!options.xwayland) {
      while (!fs::exists(dir() / kSocket) && std::chrono::steady_clock::now() < end &&
             server_->Running()) {
        std::this_thread::sleep_for(20ms);
      }
      if (!fs::exists(dir() / kSocket)) {
        throw std::runtime_error("weston opened no socket; its log:\n" + Log());
      }
      return;
    }
    const std::regex listening("xserver listening on display (:[0-9]+)");
    while (display_.empty() && std::chrono::steady_clock::now() < end && server_->Running()) {
      std::smatch match;
      const std::string log = Log();
      if (std::regex_search(log, match, listening)) display_ = match[1];
      std::this_thread::sleep_for(20ms);
    }
    if (display_.empty()) throw std::runtime_error("weston gave no X display; its log:\n" + Log());
  }
  ~Weston() { server_.reset(); }
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  const std::string& display() const { return display_; }
  int pid() const { return server_->pid(); }
  std::vector<std::string> Environment() const {
    return {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + dir().string(), "HOME=" + dir().string()};
  }
  // For a client of the compositor itself, with no X display to fall back on.
  std::vector<std::string> WaylandEnvironment() const {
    auto environment = Environment();
    environment.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
    return environment;
  }
  std::string Log() const { return testing::ReadFile(dir() / "weston.log"); }

  // The whole output, as weston composes it, in device pixels.
  std::optional<testing::RgbPicture> Screenshot() {
    namespace fs = std::filesystem;
    const fs::path shots = dir() / "shots";
    fs::create_directories(shots);
    Process client({"/bin/sh", "-c", "cd \"$0\" && exec weston-screenshooter", shots.string()},
                   WaylandEnvironment());
    if (client.WaitForExit(std::chrono::seconds(30)) != 0) return std::nullopt;
    std::optional<testing::RgbPicture> picture;
    for (const auto& file : fs::directory_iterator(shots)) {
      picture = testing::ReadPng(file.path().string());
      fs::remove(file.path());
    }
    return picture;
  }

  // The background, or the background under the drop shadow that weston draws behind a window
  // without decorations: magenta darkened by at most half. A window's own black is neither.
  static bool Background(unsigned long p) {
    const unsigned long red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    return green == 0 && red == blue && red >= 0x80;
  }

  // The bounding box of what is not the background.
  static PixelRect Drawn(const testing::RgbPicture& picture) {
    return BoundsOfAllBut(picture, &Background);
  }

  // The output once a window of this size in device pixels is drawn on it, painted: two shots
  // alike. The last shot taken when that never came, or none while the program runs no more.
  std::optional<testing::RgbPicture> WaitForSteadyWindow(Process& program, int width, int height) {
    using namespace std::chrono_literals;
    std::optional<testing::RgbPicture> shot, previous;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end && program.Running()) {
      shot = Screenshot();
      if (shot && previous && *shot == *previous) {
        const PixelRect drawn = Drawn(*shot);
        if (drawn.Width() == width && drawn.Height() == height) break;
      }
      previous = shot;
      std::this_thread::sleep_for(100ms);
    }
    return shot;
  }

 private:
  const std::filesystem::path& dir() const { return dir_.path(); }

  TempDir dir_;  // first: the folder goes last
  std::optional<Process> server_;
  std::string display_;
};

}  // namespace drel::xtest
