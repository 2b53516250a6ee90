// Asks the compositor named in the environment for a connection, and closes it again.
#include "frontend/qt/wayland.h"

#include <wayland-client.h>
#include <QGuiApplication>

namespace drel::qt {

bool WaylandCompositorAnswers() {
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  wl_display_disconnect(display);
  return true;
}

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace drel::qt
