// Qt set-up that keeps one layout pixel equal to one device pixel.
#include "frontend/qt/application.h"

#include <dlfcn.h>

#include <QApplication>
#include <thread>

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

// The system's font configuration is read the first time text is drawn, which would hold up the
// first frame. The toolkit's font library is loaded with the program, so its set-up is called
// where it lies; reading it twice is harmless, and the toolkit's own call then finds it done.
std::thread ReadFontConfiguration() {
  using SetUp = int (*)();
  const auto setUp = reinterpret_cast<SetUp>(dlsym(RTLD_DEFAULT, "FcInit"));
  if (setUp == nullptr) return {};
  return std::thread(setUp);
}

}  // namespace

int RunDrel(int argc, char** argv, std::function<float()> random) {
  PinDevicePixels();
  // Read on a second thread while the toolkit connects to the display.
  std::thread fontConfiguration = ReadFontConfiguration();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Drel");
  QApplication::setDesktopFileName("io.drel.Drel");
  InstallAccessibility();
  DrelWindow window(std::move(random));
  window.Start();
  if (fontConfiguration.joinable()) fontConfiguration.join();  // before the first paint
  return QApplication::exec();
}

}  // namespace drel::qt
