// The keyboard vocabulary front ends translate native key presses into before the core sees
// them; the shift state is the mouse's (shift::kShift, kCtrl, kAlt in controls/mouse.h).
#pragma once

#include "controls/mouse.h"

namespace drel {

// Only the keys the window answers; every other key arrives as Other.
enum class Key { Other, Tab, Space, Enter, Left, Right, Up, Down, F2, N, Q };

}  // namespace drel
