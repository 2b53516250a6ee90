// The program on a compositor's Wayland session started by the test, over a desktop window in
// the colour never drawn: as a Wayland client (no X display given) or as an X client of the
// compositor's Xwayland (no Wayland display given). What the tests on each compositor share:
// the start, and where the window shows in the compositor's pictures of its screen.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/png_file.h"
#include "tests/wayland/client_requests.h"
#include "tests/wayland/window_on_screen.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/temp_dir.h"
#include "window/outline.h"

namespace drel::xtest {

struct DesktopClient {
  std::string name;
  bool wayland;
};

inline void PrintTo(const DesktopClient& client, std::ostream* out) {
  *out << client.name;
}

// Compositor: a compositor's session of the test's own, with display(), xauthority(),
// WaylandEnvironment(), X11Environment() and Screenshot().
template <typename Compositor>
class OnADesktop : public ::testing::TestWithParam<DesktopClient> {
 protected:
  // The test's own X connection goes in with the file the compositor made for its Xwayland.
  void ShowTheDesktop() {
    setenv("XAUTHORITY", compositor_.xauthority().c_str(), 1);
    xwayland_.emplace(compositor_.display());
    desktop_ = xwayland_->ShowDesktopWindow(kRootColor);
  }
  // The program as the parameter's client; the Wayland one writes its requests down.
  void StartTheGame() {
    if (GetParam().wayland) {
      game_.emplace(WritingItsRequestsTo(requests_, {DREL_SCRIPTED, ""}),
                    compositor_.WaylandEnvironment());
    } else {
      game_.emplace(std::vector<std::string>{DREL_SCRIPTED, ""}, compositor_.X11Environment());
    }
  }

  std::optional<std::pair<int, int>> Origin(const testing::RgbPicture& shot) const {
    return OriginOnScreen(shot, bounds_);
  }

  // Waits for two shots alike that show the window, there if a place is given.
  bool WaitForWindowAt(std::optional<std::pair<int, int>> place) {
    auto shown = WaitForSteadyWindow(
        *xwayland_, [&] { return compositor_.Screenshot(); }, bounds_, place);
    if (!shown) return false;
    shot_ = std::move(shown->shot);
    origin_ = shown->origin;
    return true;
  }

  TempDir dir_;
  const std::filesystem::path requests_ = dir_.path() / "requests";  // of the Wayland client
  const Region outline_ = MachineRegion(15, 15);
  const Rect bounds_ = outline_.Bounds();
  Compositor compositor_;
  std::optional<XSession> xwayland_;
  Window desktop_ = 0;
  std::optional<Process> game_;
  testing::RgbPicture shot_;
  std::pair<int, int> origin_;
};

}  // namespace drel::xtest
