// The checks before the toolkit starts, on the platform's own interfaces: file descriptors, an
// xcb connection of our own and fontconfig.
#include "frontend/qt/start_up.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "drel_version.h"
#include "frontend/qt/x11_screen.h"

namespace drel::qt {
namespace {

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr ? display : "";
}

// The toolkit draws into images of 16, 24 or 32 bits a pixel in red, green and blue; on a screen
// with no such visual (8 bits of palette colours) nothing it draws would show.
bool HasPaintableVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    if (depths.data->depth < 16) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return true;
    }
  }
  return false;
}

// Frees what fontconfig hands out with the function it names for it.
template <auto destroy>
struct Destroy {
  template <class T>
  void operator()(T* object) const {
    destroy(object);
  }
};
template <class T, auto destroy>
using Owned = std::unique_ptr<T, Destroy<destroy>>;

XScreenFacts Refused(std::string line) {
  return {std::move(line), std::nullopt, nullptr};
}

// The screen number DISPLAY names, 0 when it names none.
int ScreenNumber() {
  char* host = nullptr;
  int display = 0, screen = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
  std::free(host);
  return screen;
}

}  // namespace

void KeepStandardStreamsOpen() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this stream's, as the lower ones are open by now.
    open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
  }
}

XScreenFacts LookAtTheXScreen() {
  const std::string display = DisplayName();
  int number = 0;
  XConnection connection(xcb_connect(nullptr, &number));
  switch (xcb_connection_has_error(connection.get())) {
    case 0:
      break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return Refused("drel: the X display '" + display + "' has no screen " +
                     std::to_string(ScreenNumber()));
    default:
      return Refused("drel: cannot open the X display '" + display + "'" +
                     (std::getenv("DISPLAY") == nullptr ? " (DISPLAY is not set)" : ""));
  }
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  for (int k = 0; k < number; ++k) xcb_screen_next(&roots);
  const xcb_screen_t& screen = *roots.data;
  if (!HasPaintableVisual(screen)) {
    return Refused("drel: cannot paint on the X display '" + display + "': its screen of depth " +
                   std::to_string(screen.root_depth) +
                   " has no TrueColor visual of 16 bits or more");
  }
  std::optional<std::string> xftDpi = XftDpiSetting(connection.get(), screen);
  return {{}, std::move(xftDpi), std::move(connection)};
}

std::optional<int> AnswerTheCommandLine(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (argument == "--help") {
      std::printf(
          "Usage: drel [--help | --version]\n"
          "A one-armed bandit in a window shaped like a slot machine: click the knob to spin,\n"
          "drag the wood to move it. Any other argument is ignored.\n"
          "\n"
          "  --help     show this text and exit\n"
          "  --version  show the version and exit\n");
      return 0;
    }
    if (argument == "--version") {
      std::printf("drel %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
      return 0;
    }
  }
  return std::nullopt;
}

std::string FontRefusal() {
  // The reels and the money are digits, and a font that draws them draws the captions too.
  const Owned<FcCharSet, FcCharSetDestroy> digits(FcCharSetCreate());
  for (FcChar32 digit = '0'; digit <= '9'; ++digit) FcCharSetAddChar(digits.get(), digit);
  const Owned<FcPattern, FcPatternDestroy> drawingDigits(FcPatternCreate());
  FcPatternAddCharSet(drawingDigits.get(), FC_CHARSET, digits.get());
  const Owned<FcObjectSet, FcObjectSetDestroy> file(FcObjectSetBuild(FC_FILE, nullptr));
  const Owned<FcFontSet, FcFontSetDestroy> fonts(
      FcFontList(nullptr, drawingDigits.get(), file.get()));
  if (fonts != nullptr && fonts->nfont > 0) return {};
  return "drel: fontconfig finds no font that draws the digits 0 to 9; install one, such as "
         "fonts-dejavu-core";
}

}  // namespace drel::qt
