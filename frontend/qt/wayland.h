// Running as a Wayland client: whether a compositor answers, and whether the toolkit runs there.
#pragma once

#include <chrono>
#include <string>

namespace drel::qt {

// What one round trip on the desktop's Wayland socket found.
struct WaylandAnswer {
  bool answers = false;
  // Where WAYLAND_DISPLAY is set and no compositor answered: what came instead, as words for a
  // line on standard error ("no Wayland compositor answers on '...' (...)"). Empty otherwise.
  std::string why;
};

// Asks the compositor that WAYLAND_DISPLAY names (the socket the toolkit would connect to) for
// one round trip, waiting at most this long: a socket where nothing answers, or where something
// else does, never holds up the start nor reaches the toolkit.
WaylandAnswer AskTheCompositor(std::chrono::milliseconds patience);

// The toolkit runs on its Wayland platform (decided before the application is made).
bool OnWayland();

}  // namespace drel::qt
