// Qt set-up that keeps one layout pixel equal to one device pixel.
#include "frontend/qt/application.h"

#include <sys/stat.h>
#include <QApplication>

#include <cstdio>
#include <future>
#include <string>

#include "frontend/qt/accessible_window.h"
#include "frontend/qt/desktop_theme.h"
#include "frontend/qt/drel_window.h"
#include "frontend/qt/game_fonts.h"
#include "frontend/qt/start_up.h"
#include "frontend/qt/wayland.h"
#include "window/front_end.h"

#ifdef __SANITIZE_ADDRESS__
// The leak check, in the sanitizer build, leaves out what the font library allocates while it
// parses the system's font configuration and then holds where the check cannot see it. Anything
// the game or the toolkit loses is still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace drel::qt {
namespace {

// On X11, Qt's own high-DPI scaling would scale the window and blur or shift its mask; the
// layout scales itself from the logical dpi instead. On Wayland the compositor gives each output
// a whole scale, and the toolkit draws at it: the layout is made for that many device pixels to
// a logical one. Scale factors set by hand would make the pixels inexact, so they go.
void PinDevicePixels(bool wayland) {
  if (wayland) {
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  } else {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  qputenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb");
}

// A Wayland client where a compositor answers, unless the user chose X11 with the toolkit's own
// variable (QT_QPA_PLATFORM=xcb); X11 everywhere else. A compositor answers at once; a second
// is long enough for one on a loaded machine and short enough to wait before X11.
WaylandAnswer ChooseWayland() {
  if (qgetenv("QT_QPA_PLATFORM") == "xcb") return {};
  return AskTheCompositor(std::chrono::milliseconds(1000));
}

// Where neither display works, the one line names both.
std::string NeitherDisplay(const std::string& xRefusal, const WaylandAnswer& wayland) {
  if (wayland.why.empty()) return xRefusal;
  return xRefusal + ", and " + wayland.why;
}

// The font configuration is read the first time text is drawn, which would hold up the first
// frame: it is made here, on a second thread, while the toolkit connects to the display, and
// whether a font draws the reels is known before the window shows.
std::future<std::string> ReadFontConfiguration() {
  return std::async(std::launch::async, [] {
    UseGameFontConfiguration();
    return FontRefusal();
  });
}

// On X11 the toolkit sizes the boxes' text at the Xft.dpi setting as written, where the game
// takes a setting outside the densities it draws at for 96 dpi: at 1 dpi that text would be a
// fraction of a pixel, which the font library looks for through every font it has. The boxes
// take the game's density instead.
void BoxesAtTheGamesDensity(const std::optional<std::string>& xftDpi) {
  if (!xftDpi) return;
  const AxisDensity density = DensityFromSetting(*xftDpi, "Xft.dpi");
  if (density.notice.empty()) return;
  const double dpi = 1440.0 / static_cast<double>(density.twipsPerPixel);
  qputenv("QT_FONT_DPI", QByteArray::number(static_cast<int>(dpi)));
}

// Without a session bus, the toolkit's first use of D-Bus (its accessibility bridge) has D-Bus
// launch a bus of its own that outlives the game. Where no session bus exists, the address is
// set to one that opens nothing, so none is started; an existing bus is used as always.
void StartNoSessionBus() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &socket) == 0 &&
      S_ISSOCK(socket.st_mode)) {
    return;  // the user's bus, found there by D-Bus itself
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

int RunDrel(int argc, char** argv, std::function<float()> random) {
  const WaylandAnswer answer = ChooseWayland();
  const bool wayland = answer.answers;
  XScreenFacts screen;
  if (!wayland) {
    screen = LookAtTheXScreen();
    if (!screen.refusal.empty()) {
      std::fprintf(stderr, "%s\n", NeitherDisplay(screen.refusal, answer).c_str());
      return 1;
    }
    BoxesAtTheGamesDensity(screen.xftDpi);
  }
  PinDevicePixels(wayland);
  StartNoSessionBus();
  const bool gnomeTheme = UseGnomeThemeWithoutGtk();
  std::future<std::string> fontRefusal = ReadFontConfiguration();
  QApplication app(argc, argv);
  screen.connection.reset();  // the toolkit's own connection is open
  QApplication::setApplicationName("Drel");
  QApplication::setDesktopFileName("io.drel.Drel");
  // The boxes' font, as GTK's theme gives it: on Wayland from GSettings, read when the first box
  // opens, as GIO takes milliseconds to load.
  if (gnomeTheme && !wayland) QApplication::setFont(GtkFont());
  InstallAccessibility();
  DrelWindow window(std::move(random));
  if (gnomeTheme && wayland) window.ReadBoxFontAtFirstBox(GtkFontOnWayland);
  if (const std::string refusal = fontRefusal.get(); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }
  window.Start();
  return QApplication::exec();
}

}  // namespace drel::qt
