// What the X server tells about the screen beyond the toolkit: the density setting as written,
// and whether windows can be transparent there.
#pragma once

#include <optional>
#include <string>

namespace drel::qt {

// The value of the X resource Xft.dpi as written in the screen's resources, if it is set.
std::optional<std::string> XftDpiSetting();

// Whether a compositing manager runs on the screen (it owns _NET_WM_CM_S<screen>) and the
// server offers a 32-bit TrueColor visual: only then are transparent pixels seen as such.
bool TransparencyShows();

}  // namespace drel::qt
