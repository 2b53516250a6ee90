// One run of the game in its own X session, and the helpers the end-to-end tests share.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "controls/twips.h"
#include "tests/decoded_image.h"
#include "tests/x11/x_session.h"

namespace drel::xtest {

using namespace std::chrono_literals;

constexpr unsigned long kRootColor = 0xFF00FF;  // magenta: never in the artwork

struct Rgb8 {
  int r, g, b;
};
inline Rgb8 Split(unsigned long p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// The colour at (x, y) of a decoded picture.
inline Rgb8 At(const testing::DecodedImage& image, int x, int y) {
  const unsigned char* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

inline bool Near(Rgb8 a, Rgb8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// One run of the game in its own X session.
class Game {
 public:
  explicit Game(int dpi = 96, bool windowManager = false, const std::string& digits = "")
      : Game(std::vector<std::string>{DREL_SCRIPTED, digits}, {}, dpi, windowManager) {}

  // Any program that shows the game's window: argv, and settings added to the environment.
  Game(const std::vector<std::string>& argv, const std::vector<std::string>& settings, int dpi,
       bool windowManager) {
    if (dpi != 96) session_.SetXftDpi(dpi);
    session_.SetRootColor(kRootColor);
    if (windowManager) session_.StartWindowManager();
    tpp_ = 1440.0f / static_cast<float>(dpi);
    width_ = TwipsToPixelsOf(4095, tpp_);
    height_ = TwipsToPixelsOf(4080, tpp_);
    auto environment = session_.Environment();
    environment.insert(environment.end(), settings.begin(), settings.end());
    process_.emplace(argv, environment);
    const auto found = session_.WaitForWindow([this](const XSession::TopLevel& t) {
      return t.title == "Drel" && t.width == width_ && t.height == height_;
    });
    if (!found) throw std::runtime_error("the game's window did not appear");
    window_ = *found;
    // Painted: the first reel's grey shows.
    session_.WaitUntil([this] {
      const Rgb8 reel = Split(ScreenAt(width_ * 4 / 10, TwipsToPixelsOf(1410, tpp_) + 3));
      return reel.r == reel.g && reel.g == reel.b && reel.r > 150;
    });
    std::this_thread::sleep_for(200ms);
  }

  static int TwipsToPixelsOf(int twips, float tpp) {
    return TwipsToPixels(static_cast<float>(twips), tpp);
  }

  XSession& session() { return session_; }
  Process& process() { return *process_; }
  Window window() const { return window_.window; }
  float tpp() const { return tpp_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::pair<int, int> Origin() { return session_.Position(window_.window); }
  unsigned long ScreenAt(int x, int y) {
    const auto [ox, oy] = session_.Position(window_.window);
    return session_.Pixel(ox + x, oy + y);
  }
  void ClickAt(int x, int y) {
    const auto [ox, oy] = Origin();
    session_.Click(ox + x, oy + y);
  }
  std::vector<unsigned long> Snapshot() {
    const auto [ox, oy] = Origin();
    return session_.Pixels(ox, oy, width_, height_);
  }
  // A message box, by its text's absence of a shape: any other mapped top-level window.
  std::optional<XSession::TopLevel> WaitForBox(std::chrono::milliseconds timeout = 30s) {
    return session_.WaitForWindow(
        [this](const XSession::TopLevel& t) { return t.window != window_.window; }, timeout);
  }
  bool WaitForNoBox() {
    return session_.WaitUntil([this] {
      for (const auto& t : session_.MappedTopLevels()) {
        if (t.window != window_.window) return false;
      }
      return true;
    });
  }
  void AnswerWithEnter() {
    ASSERT_TRUE(WaitForBox()) << "no message box opened";
    std::this_thread::sleep_for(300ms);
    session_.Key("Return");
    ASSERT_TRUE(WaitForNoBox()) << "the box did not close";
    std::this_thread::sleep_for(100ms);
  }

 private:
  XSession session_;
  std::optional<Process> process_;
  XSession::TopLevel window_{};
  float tpp_ = 15;
  int width_ = 0, height_ = 0;
};

}  // namespace drel::xtest
