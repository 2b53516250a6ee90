// KWin on Wayland (kwin_wayland --virtual) on a login of the test's own: a runtime folder,
// settings, data, cache and session bus of its own, with its Xwayland. Its composed output is
// read with kwin_screenshot and input reaches the compositor itself through fake_input.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/png_file.h"
#include "tests/text_file.h"
#include "tests/wayland/login.h"
#include "tests/x11/x_session.h"

namespace drel::xtest {

struct KWinOptions {
  int scale = 1;  // the output's: device pixels to a logical one
};

class KWinWayland {
 public:
  static constexpr const char* kSocket = "drel-kwin";

  explicit KWinWayland(const KWinOptions& options = {}) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    const fs::path& home = login_.home();
    // The packaged program carries a file capability that a container may refuse to grant; a
    // copy carries none and runs the same.
    fs::copy_file("/usr/bin/kwin_wayland", home / "kwin_wayland");
    // KWin answers a screenshot request only from a program a desktop file allows.
    std::ofstream(home / "data/applications/drel-test-screenshot.desktop")
        << "[Desktop Entry]\nType=Application\nName=Drel test screenshot\nNoDisplay=true\n"
        << "Exec=" << DREL_KWIN_SCREENSHOT << "\n"
        << "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
    auto environment = login_.Environment();
    environment.push_back("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1");  // opens its fake input
    // The session's one program writes down what KWin gave it, and ends: KWin runs on without
    // it. KWin splits each program's line as a shell would: a script without arguments is
    // simplest.
    const std::string note = (home / "session").string();
    std::ofstream(home / "session.sh")
        << "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" "
        << "\"$DBUS_SESSION_BUS_ADDRESS\" > '" << note << ".part'\nmv '" << note << ".part' '"
        << note << "'\n";
    fs::permissions(home / "session.sh", fs::perms::owner_all);
    server_.emplace(
        std::vector<std::string>{"dbus-run-session", "--", (home / "kwin_wayland").string(),
                                 "--virtual", "--xwayland", "--width", "1024", "--height", "768",
                                 "--scale", std::to_string(options.scale), "--socket", kSocket,
                                 "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                                 (home / "session.sh").string()},
        environment);
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(note) && std::chrono::steady_clock::now() < end && server_->Running()) {
      std::this_thread::sleep_for(20ms);
    }
    std::istringstream lines(testing::ReadFile(note));
    std::getline(lines, display_);
    std::getline(lines, xauthority_);
    std::getline(lines, bus_);
    if (display_.empty() || bus_.empty()) {
      throw std::runtime_error("kwin_wayland started no session program");
    }
  }
  ~KWinWayland() {
    if (channel_) channel_->Close();  // fake_input ends at the end of its commands
    if (input_) input_->WaitForExit(std::chrono::seconds(5));
    input_.reset();
    server_.reset();
  }
  KWinWayland(const KWinWayland&) = delete;
  KWinWayland& operator=(const KWinWayland&) = delete;

  // Its Xwayland, and the file that lets a client in.
  const std::string& display() const { return display_; }
  const std::string& xauthority() const { return xauthority_; }

  // A client of the compositor itself, and one of its Xwayland.
  std::vector<std::string> WaylandEnvironment() const { return login_.WaylandClient(kSocket); }
  std::vector<std::string> X11Environment() const {
    return login_.X11Client(display_, xauthority_);
  }

  // The whole output as KWin composes it.
  std::optional<testing::RgbPicture> Screenshot() {
    const std::string file = (login_.home() / "shot.png").string();
    auto environment = login_.Environment();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_);
    Process client({DREL_KWIN_SCREENSHOT, file}, environment);
    if (client.WaitForExit(std::chrono::seconds(30)) != 0) return std::nullopt;
    auto picture = testing::ReadPng(file);
    std::filesystem::remove(file);
    return picture;
  }

  // The compositor's own input, kept for the whole session, so that every client has a pointer
  // and a keyboard from its start. Before the first client.
  void StartInput() {
    channel_.emplace(login_.home());
    input_.emplace(std::vector<std::string>{DREL_FAKE_INPUT, channel_->commands().string(),
                                            channel_->answers().string()},
                   WaylandEnvironment());
    if (!channel_->Open(*input_, std::chrono::seconds(30))) {
      throw std::runtime_error("fake_input did not start; KWin offers no fake input?");
    }
  }

  // One gesture of fake_input's steps, done once the compositor has seen every one.
  bool Input(const std::vector<std::string>& steps) { return channel_ && channel_->Send(steps); }

 private:
  Login login_;  // first: the folder goes last
  std::optional<Process> server_;
  std::optional<Process> input_;
  std::optional<GestureChannel> channel_;
  std::string display_, xauthority_, bus_;
};

}  // namespace drel::xtest
