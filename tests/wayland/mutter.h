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
  // As a session ends: mutter_remote at the end of its commands, and mutter after it, which
  // then takes its X displays' sockets and lock files away. Only a session that does not end
  // so is killed, and what its mutter left in /tmp removed: a stale socket there would stop the
  // next X server that finds it.
  ~Mutter() {
    channel_.Close();
    if (server_->WaitForExit(std::chrono::seconds(20))) return;
    const std::string mutter = LockHolder(display_);
    kill(-server_->pid(), SIGKILL);
    server_->WaitForExit(std::chrono::seconds(5));
    if (!mutter.empty()) RemoveDisplaysLockedBy(mutter);
  }
  Mutter(const Mutter&) = delete;
  Mutter& operator=(const Mutter&) = delete;

  // Its Xwayland, and the file that lets a client in.
  const std::string& display() const { return display_; }
  const std::string& xauthority() const { return xauthority_; }
  std::string Log() const { return (login_.home() / "mutter.log").string(); }

  // A client of the compositor itself, and one of its Xwayland, each in a GNOME session as its
  // programs find themselves.
  std::vector<std::string> WaylandEnvironment() const {
    return InGnome(login_.WaylandClient(kSocket));
  }
  std::vector<std::string> X11Environment() const {
    return InGnome(login_.X11Client(display_, xauthority_));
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
  static std::vector<std::string> InGnome(std::vector<std::string> environment) {
    std::erase_if(environment,
                  [](const std::string& e) { return e.rfind("XDG_CURRENT_DESKTOP=", 0) == 0; });
    environment.push_back("XDG_CURRENT_DESKTOP=GNOME");
    return environment;
  }

  // The process that holds display ":N"'s lock file, as its text names it.
  static std::string LockHolder(const std::string& display) {
    if (display.size() < 2) return "";
    std::istringstream text(testing::ReadFile("/tmp/.X" + display.substr(1) + "-lock"));
    std::string pid;
    text >> pid;
    return pid;
  }
  static void RemoveDisplaysLockedBy(const std::string& pid) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".X", 0) != 0 || name.size() < 8 ||
          name.compare(name.size() - 5, 5, "-lock") != 0) {
        continue;
      }
      const std::string number = name.substr(2, name.size() - 7);
      if (LockHolder(":" + number) != pid) continue;
      std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
      std::filesystem::remove(entry.path(), ignored);
    }
  }

  Login login_;  // first: the folder goes last
  GestureChannel channel_;
  std::optional<Process> server_;
  std::string display_, xauthority_;
};

}  // namespace drel::xtest
