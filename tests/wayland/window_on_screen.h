// The game's window as it shows in pictures of a compositor's whole screen, over a desktop in
// the colour never drawn: where it is, when it stands still, and how it compares with the first
// frame recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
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

// Inside the outline the recorded first frame, pixel for pixel, and the desktop outside it; the
// screen written to a file of that name where not.
inline ::testing::AssertionResult ShowsTheFirstFrameOverTheDesktop(
    const WindowShown& window, const Region& outline, const std::string& failurePicture) {
  const auto recorded = testing::ReadPng(DREL_FIRST_FRAMES_DIR "/qt-96dpi.png");
  if (!recorded) return ::testing::AssertionFailure() << "the recorded first frame is missing";
  const auto [ox, oy] = window.origin;
  if (ox < 0 || oy < 0 || ox + recorded->width > window.shot.width ||
      oy + recorded->height > window.shot.height) {
    return ::testing::AssertionFailure() << "the window is not all on the screen";
  }
  const Unlike unlike = UnlikeTheFirstFrame(window, outline, *recorded);
  if (unlike.inside + unlike.outside == 0) return ::testing::AssertionSuccess();
  testing::WritePng(failurePicture, window.shot);
  return ::testing::AssertionFailure()
         << unlike.inside << " pixels inside the outline unlike the recorded first frame, "
         << unlike.outside << " outside it not the desktop's; the screen is in " << failurePicture;
}

// The same once the compositor has the window at rest: two shots that agree can still show a
// window being eased into its place (mutter grows a new one into it, and on a loaded machine two
// frames of that growth can come out alike), so the screen is shot again until the window shows
// the first frame, or the wait runs out.
inline ::testing::AssertionResult ComesToShowTheFirstFrameOverTheDesktop(
    XSession& session, const std::function<std::optional<testing::RgbPicture>()>& screenshot,
    WindowShown window, const Region& outline, const std::string& failurePicture) {
  const auto recorded = testing::ReadPng(DREL_FIRST_FRAMES_DIR "/qt-96dpi.png");
  if (!recorded) return ::testing::AssertionFailure() << "the recorded first frame is missing";
  const auto [ox, oy] = window.origin;
  session.WaitUntil([&] {
    const bool onScreen = ox >= 0 && oy >= 0 && ox + recorded->width <= window.shot.width &&
                          oy + recorded->height <= window.shot.height;
    if (onScreen) {
      const Unlike unlike = UnlikeTheFirstFrame(window, outline, *recorded);
      if (unlike.inside + unlike.outside == 0) return true;
    }
    if (auto shot = screenshot()) window.shot = std::move(*shot);
    return false;
  });
  return ShowsTheFirstFrameOverTheDesktop(window, outline, failurePicture);
}

// Waits until the screen differs from the picture before and stands so between two shots: what
// a window's opening or change shows as.
inline std::optional<testing::RgbPicture> WaitForSteadyChange(
    XSession& session, const std::function<std::optional<testing::RgbPicture>()>& screenshot,
    const testing::RgbPicture& before) {
  std::optional<testing::RgbPicture> previous, changed;
  session.WaitUntil([&] {
    auto shot = screenshot();
    if (shot && *shot != before && previous && *shot == *previous) changed = shot;
    previous = std::move(shot);
    return changed.has_value();
  });
  return changed;
}

}  // namespace drel::xtest
