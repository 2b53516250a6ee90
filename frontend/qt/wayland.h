// Running as a Wayland client: whether a compositor answers, and whether the toolkit runs there.
#pragma once

namespace drel::qt {

// WAYLAND_DISPLAY names a compositor that takes a connection.
bool WaylandCompositorAnswers();

// The toolkit runs on its Wayland platform (decided before the application is made).
bool OnWayland();

}  // namespace drel::qt
