// Qt set-up that keeps one layout pixel equal to one device pixel.
#include "frontend/qt/application.h"

#include <QApplication>

#include "frontend/qt/accessible_window.h"
#include "frontend/qt/drel_window.h"

namespace drel::qt {
namespace {

// Qt's own high-DPI scaling would scale the window and blur or shift its mask; the layout scales
// itself from the logical dpi instead. The shape and the move need X11, so a Wayland session
// runs the game through XWayland.
void PinDevicePixels() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int RunDrel(int argc, char** argv, std::function<float()> random) {
  PinDevicePixels();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Drel");
  QApplication::setDesktopFileName("io.drel.Drel");
  InstallAccessibility();
  DrelWindow window(std::move(random));
  window.Start();
  return QApplication::exec();
}

}  // namespace drel::qt
