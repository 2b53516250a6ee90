// Reads the screen's resources, selections and visuals on the toolkit's own X connection.
#include "frontend/qt/x11_screen.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <string_view>

#include "frontend/qt/xcb_reply.h"

namespace drel::qt {
namespace {

// Answers questions about the default X screen by round trips to the server: text settings from
// the settings manager, the density written in the root window's resources, and whether
// transparent pixels show. The queries find their screen through DefaultScreen unless they are
// given one, and a null screen there ends the query with no answer. Property bytes arrive in
// replies that free themselves; the parsers look at them through views and copy what they return
// into strings, so no result points into a freed reply. Settings are not cached, so a later call
// sees a changed value.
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
  // A null name makes xcb read DISPLAY: ":0.1" gives screen 1. A name that cannot be parsed falls
  // back to screen 0.
  if (xcb_parse_display(nullptr, &host, &display, &s.number) == 0) s.number = 0;
  std::free(host);
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(s.connection));
  // Screens can only be reached by stepping through the list. A number past the last one runs rem
  // down to 0, which leaves the screen null.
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
    // A last line without a newline gives npos, so the whole rest is taken and the loop ends.
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    // The strict size test keeps the colon's index inside the line. For "Xft.dpi" (7 characters)
    // the colon must be at index 7, so a longer name that merely starts the same does not match.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      // A later line of the same name overwrites this one. Blanks after the value stay in it.
      value = std::string(line);
    }
  }
  return value;
}

// Reads the XSETTINGS property's fields in the byte order its first byte names.
class SettingsReader {
 public:
  explicit SettingsReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Card, Text and Skip do not check the bounds themselves, so a caller asks this first for as
  // many bytes as it is about to take.
  bool Ends(std::size_t count) const { return at_ + count > bytes_.size(); }
  std::uint32_t Card(std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      // The bytes 01 02 read at width 2 give 0x0102 with the most significant first, and 0x0201
      // otherwise.
      const std::uint32_t byte = bytes_[at_ + (mostFirst_ ? k : width - 1 - k)];
      value = (value << 8) | byte;
    }
    at_ += width;
    return value;
  }
  std::string_view Text(std::size_t length) {
    // The view leaves out the padding and points into the caller's bytes.
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += (length + 3) / 4 * 4;  // padded to whole 32-bit units
    return text;
  }
  void Skip(std::size_t count) { at_ += count; }
  void SetMostSignificantFirst(bool mostFirst) { mostFirst_ = mostFirst; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool mostFirst_ = false;
};

}  // namespace

// Walks the settings one after another, because where one starts follows from the lengths of those
// before it. The first string setting of the name wins; an integer or a color of that name is
// stepped over.
std::optional<std::string> XSettingsStringIn(std::span<const std::uint8_t> settings,
                                             std::string_view name) {
  SettingsReader read(settings);
  // The fixed head: 1 byte order, 3 padding, 4 serial and 4 count.
  if (read.Ends(12)) return std::nullopt;
  // A single byte reads the same in either order, so this one can be read before the order is set.
  read.SetMostSignificantFirst(read.Card(1) != 0);  // 0: least significant byte first
  read.Skip(3 + 4);                                 // padding, the serial
  const std::uint32_t count = read.Card(4);
  for (std::uint32_t k = 0; k < count; ++k) {
    if (read.Ends(4)) return std::nullopt;
    const std::uint32_t type = read.Card(1);
    read.Skip(1);
    const std::uint32_t nameLength = read.Card(2);
    // The padded name and the 4-byte serial together: a name of 5 bytes needs 8 + 4 = 12.
    if (read.Ends((nameLength + 3) / 4 * 4 + 4)) return std::nullopt;
    const std::string_view settingName = read.Text(nameLength);
    read.Skip(4);  // the serial it last changed at
    enum : std::uint32_t { kInteger = 0, kString = 1, kColor = 2 };
    if (type == kString) {
      if (read.Ends(4)) return std::nullopt;
      const std::uint32_t length = read.Card(4);
      // Widened before the addition: in 32 bits a length of 0xFFFFFFFD plus 3 would wrap to 0 and
      // pass the check.
      if (read.Ends((static_cast<std::size_t>(length) + 3) / 4 * 4)) return std::nullopt;
      const std::string_view value = read.Text(length);
      if (settingName == name) return std::string(value);
    } else if (type == kInteger || type == kColor) {
      if (read.Ends(type == kInteger ? 4 : 8)) return std::nullopt;
      read.Skip(type == kInteger ? 4 : 8);
    } else {
      return std::nullopt;  // a type this reader cannot step over
    }
  }
  return std::nullopt;
}

std::optional<std::string> XSettingsString(std::string_view name) {
  const Screen s = DefaultScreen();
  if (s.screen == nullptr) return std::nullopt;
  // Asking only for an existing atom leaves no new name on the server; if nobody has made it, no
  // manager has claimed the selection.
  const xcb_atom_t selection = Atom(s.connection, "_XSETTINGS_S" + std::to_string(s.number), true);
  if (selection == XCB_ATOM_NONE) return std::nullopt;
  const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      s.connection, xcb_get_selection_owner(s.connection, selection), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
  const xcb_atom_t property = Atom(s.connection, "_XSETTINGS_SETTINGS", true);
  if (property == XCB_ATOM_NONE) return std::nullopt;
  constexpr std::uint32_t kLongest = 1 << 16;  // in 32-bit units
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      s.connection,
      xcb_get_property(s.connection, 0, owner->owner, property, property, 0, kLongest), nullptr));
  // A property that does not exist is answered with format 0, so this covers a missing one too.
  if (!reply || reply->format != 8) return std::nullopt;
  return XSettingsStringIn(
      std::span(static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))),
      name);
}

std::optional<std::string> XftDpiSetting() {
  const Screen s = DefaultScreen();
  if (s.screen == nullptr) return std::nullopt;
  return XftDpiSetting(s.connection, *s.screen);
}

std::optional<std::string> XftDpiSetting(xcb_connection_t* connection, const xcb_screen_t& screen) {
  constexpr std::uint32_t kLongest = 1 << 16;  // in 32-bit units: far above any resource file
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER,
                                              XCB_ATOM_STRING, 0, kLongest),
                             nullptr));
  // Format 0, the answer for a missing property, ends here as well.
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
    // Depth 32 has room for alpha beside 24 bits of color.
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return true;
    }
  }
  return false;
}

}  // namespace drel::qt
