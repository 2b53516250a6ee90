// The slot-machine icon of the desktop (application menus, launchers), drawn at any size.
#pragma once

#include "tools/artgen/vector.h"

namespace artgen {

// The icon as `size` x `size` pixels; DesktopIcon(256) is also the scalable picture.
Picture DesktopIcon(int size);

}  // namespace artgen
