// Reads the screen's resources, selections and visuals on the toolkit's own X connection.
#include "frontend/qt/x11_screen.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <string_view>

#include "frontend/qt/xcb_reply.h"

namespace drel::qt {
namespace {

struct Screen {
  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  int number = 0;
};

// The default screen of the toolkit's connection, the one named in DISPLAY.
Screen DefaultScreen() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  Screen s{connection};
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &s.number) == 0) s.number = 0;
  std::free(host);
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(s.connection));
  for (int k = 0; k < s.number && roots.rem > 0; ++k) xcb_screen_next(&roots);
  s.screen = roots.rem > 0 ? roots.data : nullptr;
  return s;
}

// The value of the last line "name:<blanks>value" of an X resource string.
std::optional<std::string> ResourceValue(std::string_view resources, std::string_view name) {
  std::optional<std::string> value;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      value = std::string(line);
    }
  }
  return value;
}

}  // namespace

std::optional<std::string> XftDpiSetting() {
  const Screen s = DefaultScreen();
  if (s.screen == nullptr) return std::nullopt;
  constexpr std::uint32_t kLongest = 1 << 16;  // in 32-bit units: far above any resource file
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      s.connection,
      xcb_get_property(s.connection, 0, s.screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING,
                       0, kLongest),
      nullptr));
  if (!reply || reply->format != 8) return std::nullopt;
  const std::string_view resources(
      static_cast<const char*>(xcb_get_property_value(reply.get())),
      static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  return ResourceValue(resources, "Xft.dpi");
}

bool TransparencyShows() {
  const Screen s = DefaultScreen();
  if (s.screen == nullptr) return false;
  const xcb_atom_t selection = Atom(s.connection, "_NET_WM_CM_S" + std::to_string(s.number), true);
  if (selection == XCB_ATOM_NONE) return false;
  const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      s.connection, xcb_get_selection_owner(s.connection, selection), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return false;
  for (auto depths = xcb_screen_allowed_depths_iterator(s.screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return true;
    }
  }
  return false;
}

}  // namespace drel::qt
