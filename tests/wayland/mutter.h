// GNOME's compositor, mutter, headless with one virtual monitor and its Xwayland, on a login and
// session bus of the test's own, with PipeWire and its session manager for the screen cast. The
// session's one program is mutter_remote: the composed output and the compositor's own input
// come through it, and mutter ends when it does.
#pragma once

#include <signal.h>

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

class Mutter {
 public:
  static constexpr const char* kSocket = "drel-mutter";
  static constexpr int kWidth = 1280, kHeight = 1024;

  Mutter() : channel_(login_.home()) {
    using namespace std::chrono_literals;
    const std::filesystem::path home = login_.home(), note = home / "session";
    // PipeWire must answer before the screen cast starts; its session manager links the cast's
    // stream to its reader. Both end with the session, also when mutter_remote fails.
    std::ofstream(home / "session.sh")
        << "#!/bin/sh\npipewire >> '" << Log() << "' 2>&1 &\npipewire=$!\n"
        << "while [ ! -S \"$XDG_RUNTIME_DIR/pipewire-0\" ]; do sleep 0.02; done\n"
        << "wireplumber >> '" << Log() << "' 2>&1 &\nwireplumber=$!\n"
        << DREL_MUTTER_REMOTE << " '" << note.string() << "' '" << channel_.commands().string()
        << "' '" << channel_.answers().string() << "'\nstatus=$?\n"
        << "kill $wireplumber $pipewire\nexit $status\n";
    std::filesystem::permissions(home / "session.sh", std::filesystem::perms::owner_all);
    server_.emplace(
        std::vector<std::string>{
            "sh", "-c",
            "exec dbus-run-session -- mutter --headless --wayland --wayland-display " +
                std::string(kSocket) + " --virtual-monitor " + std::to_string(kWidth) + "x" +
                std::to_string(kHeight) + " '" + (home / "session.sh").string() + "' >> '" + Log() +
                "' 2>&1"},
        login_.Environment());
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(note) && std::chrono::steady_clock::now() < end &&
           server_->Running()) {
      std::this_thread::sleep_for(20ms);
    }
    std::istringstream lines(testing::ReadFile(note));
    std::getline(lines, display_);
    std::getline(lines, xauthority_);
    if (display_.empty() || !channel_.Open(*server_, 30s)) {
      throw std::runtime_error("mutter's session did not start; its log:\n" +
                               testing::ReadFile(Log()));
    }
  }
  // The whole session at once, mutter_remote with it, before the channel closes. Killed: mutter
  // may spin on for good after a termination signal once its Xwayland has gone. The group is
  // surely the session's own while its first process runs.
  ~Mutter() {
    if (server_ && server_->Running()) kill(-server_->pid(), SIGKILL);
    server_.reset();
  }
  Mutter(const Mutter&) = delete;
  Mutter& operator=(const Mutter&) = delete;

  // Its Xwayland, and the file that lets a client in.
  const std::string& display() const { return display_; }
  const std::string& xauthority() const { return xauthority_; }
  std::string Log() const { return (login_.home() / "mutter.log").string(); }

  // A client of the compositor itself, with no X display to fall back on.
  std::vector<std::string> WaylandEnvironment() const {
    auto environment = login_.Basic();
    environment.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
    return environment;
  }
  // An X client of its Xwayland, with no Wayland display.
  std::vector<std::string> X11Environment() const {
    auto environment = login_.Basic();
    environment.push_back("DISPLAY=" + display_);
    environment.push_back("XAUTHORITY=" + xauthority_);
    return environment;
  }

  // The newest frame of the monitor as mutter composes it.
  std::optional<testing::RgbPicture> Screenshot() {
    const std::string file = (login_.home() / "shot.png").string();
    if (!channel_.Send({"shot", file})) return std::nullopt;
    auto picture = testing::ReadPng(file);
    std::filesystem::remove(file);
    return picture;
  }

  // Steps of mutter_remote's: "move X Y", "down BUTTON", "up BUTTON", "key CODE".
  bool Input(const std::vector<std::string>& steps) { return channel_.Send(steps); }

 private:
  Login login_;  // first: the folder goes last
  GestureChannel channel_;
  std::optional<Process> server_;
  std::string display_, xauthority_;
};

}  // namespace drel::xtest
