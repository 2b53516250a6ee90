// Qt set-up that keeps one layout pixel equal to one device pixel.
#include "frontend/qt/application.h"

#include <sys/stat.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QEvent>
#include <thread>

#include <cstdio>
#include <cstdlib>

#include "frontend/qt/accessible_window.h"
#include "frontend/qt/desktop_theme.h"
#include "frontend/qt/drel_window.h"
#include "frontend/qt/game_fonts.h"
#include "frontend/qt/wayland.h"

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
// variable (QT_QPA_PLATFORM=xcb); X11 everywhere else.
bool ChooseWayland() {
  if (qgetenv("QT_QPA_PLATFORM") == "xcb") return false;
  return WaylandCompositorAnswers();
}

// The font configuration is read the first time text is drawn, which would hold up the first
// frame: it is made here, on a second thread, while the toolkit connects to the display.
std::thread ReadFontConfiguration() {
  return std::thread(UseGameFontConfiguration);
}

// The toolkit aborts with a core dump when it cannot reach the X server; one line says why.
bool XServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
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

// Holds the window's first paint, and nothing before it, until the font configuration is read:
// the window is mapped meanwhile.
class FontConfigurationBeforeFirstPaint final : public QObject {
 public:
  explicit FontConfigurationBeforeFirstPaint(std::thread reading) : reading_(std::move(reading)) {}
  ~FontConfigurationBeforeFirstPaint() override { Wait(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) Wait();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Wait() {
    if (reading_.joinable()) reading_.join();
  }
  std::thread reading_;
};

}  // namespace

int RunDrel(int argc, char** argv, std::function<float()> random) {
  const bool wayland = ChooseWayland();
  if (!wayland && !XServerAnswers()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "drel: cannot open the X display '%s'%s\n",
                 display != nullptr ? display : "",
                 display != nullptr ? "" : " (DISPLAY is not set)");
    return 1;
  }
  PinDevicePixels(wayland);
  StartNoSessionBus();
  const bool gnomeTheme = UseGnomeThemeWithoutGtk();
  // Read on a second thread while the toolkit connects to the display.
  std::thread fontConfiguration = ReadFontConfiguration();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Drel");
  QApplication::setDesktopFileName("io.drel.Drel");
  if (gnomeTheme) QApplication::setFont(GtkFont());  // the boxes' font, as GTK's theme gives it
  InstallAccessibility();
  FontConfigurationBeforeFirstPaint fontConfigurationRead(std::move(fontConfiguration));
  DrelWindow window(std::move(random));
  window.installEventFilter(&fontConfigurationRead);
  window.Start();
  return QApplication::exec();
}

}  // namespace drel::qt
