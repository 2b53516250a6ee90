// The mouse vocabulary front ends translate native input into before the core sees it.
#pragma once

namespace drel {

// The values of the Windows forms toolkit's button and shift arguments.
enum class MouseButton { Left = 1, Right = 2, Middle = 4 };
namespace shift {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift

struct MousePoint {
  int x = 0, y = 0;  // device pixels
  friend bool operator==(const MousePoint&, const MousePoint&) = default;
};

}  // namespace drel
