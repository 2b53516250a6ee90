// What the X server tells about the screen beyond the toolkit: the density setting as written,
// whether windows can be transparent there, and the desktop's settings manager's settings.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drel::qt {

// The value of the X resource Xft.dpi as written in the screen's resources, if it is set: on
// the toolkit's connection, or on a given one.
std::optional<std::string> XftDpiSetting();
std::optional<std::string> XftDpiSetting(xcb_connection_t* connection, const xcb_screen_t& screen);

// Whether a compositing manager runs on the screen (it owns _NET_WM_CM_S<screen>) and the
// server offers a 32-bit TrueColor visual: only then are transparent pixels seen as such.
bool TransparencyShows();

// A string setting of the screen's settings manager (the XSETTINGS protocol: the owner of
// _XSETTINGS_S<screen> keeps them in its _XSETTINGS_SETTINGS property), if one runs and has it.
std::optional<std::string> XSettingsString(std::string_view name);

// The string setting `name` in the bytes of an _XSETTINGS_SETTINGS property; nothing where it
// is missing, is no string, or the bytes end early.
std::optional<std::string> XSettingsStringIn(std::span<const std::uint8_t> settings,
                                             std::string_view name);

}  // namespace drel::qt
