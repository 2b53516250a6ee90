// The game's window as it shows in pictures of a compositor's whole screen, over a desktop in
// the colour never drawn: where it is, when it stands still, and how it compares with the first
// frame recorded.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "tests/png_file.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/weston.h"
#include "window/region.h"

namespace drel::xtest {

inline bool Magenta(unsigned long p) {
  return p == kRootColor;
}

// The window's top-left corner on the screen, from where the outline's bounds show.
inline std::optional<std::pair<int, int>> OriginOnScreen(const testing::RgbPicture& shot,
                                                         const Rect& bounds) {
  const PixelRect drawn = BoundsOfAllBut(shot, &Magenta);
  if (drawn.Width() != bounds.right - bounds.left || drawn.Height() != bounds.bottom - bounds.top) {
    return std::nullopt;
  }
  return std::pair{drawn.left - bounds.left, drawn.top - bounds.top};
}

struct WindowShown {
  testing::RgbPicture shot;
  std::pair<int, int> origin;
};

// Waits for two shots alike that show the window, there if a place is given.
inline std::optional<WindowShown> WaitForSteadyWindow(
    XSession& session, const std::function<std::optional<testing::RgbPicture>()>& screenshot,
    const Rect& bounds, std::optional<std::pair<int, int>> place) {
  std::optional<testing::RgbPicture> previous;
  std::optional<WindowShown> shown;
  session.WaitUntil(
      [&] {
        auto shot = screenshot();
        if (!shot) return false;
        const bool steady = previous && *shot == *previous;
        previous = shot;
        const auto origin = OriginOnScreen(*shot, bounds);
        if (!steady || !origin || (place && *origin != *place)) return false;
        shown = WindowShown{std::move(*shot), *origin};
        return true;
      },
      std::chrono::seconds(60));
  return shown;
}

// Pixels unlike the recorded first frame inside the outline, and unlike the desktop outside it.
struct Unlike {
  int inside = 0, outside = 0;
};

inline Unlike UnlikeTheFirstFrame(const WindowShown& window, const Region& outline,
                                  const testing::RgbPicture& recorded) {
  const auto [ox, oy] = window.origin;
  const testing::RgbPicture& shot = window.shot;
  Unlike unlike;
  for (int y = 0; y < recorded.height; ++y) {
    for (int x = 0; x < recorded.width; ++x) {
      const unsigned long p = shot.pixels[static_cast<std::size_t>((oy + y) * shot.width + ox + x)];
      if (outline.Contains(x, y)) {
        unlike.inside += p != recorded.pixels[static_cast<std::size_t>(y * recorded.width + x)];
      } else {
        unlike.outside += p != kRootColor;
      }
    }
  }
  return unlike;
}

}  // namespace drel::xtest
