// What a desktop started by a test gets of its own: a login (home, runtime folder, settings,
// data and cache, none of them the caller's), and a channel to a program of the test's that
// drives the compositor, fed gestures one a line through a pair of FIFOs.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/temp_dir.h"
#include "tests/x11/x_session.h"

namespace drel::xtest {

class Login {
 public:
  Login() {
    for (const char* folder : {"runtime", "config", "data/applications", "cache"}) {
      std::filesystem::create_directories(home() / folder);
    }
    std::filesystem::permissions(home() / "runtime", std::filesystem::perms::owner_all);
  }
  const std::filesystem::path& home() const { return home_.path(); }

  // What a client of the desktop needs.
  std::vector<std::string> Basic() const {
    return {"PATH=/usr/bin:/bin", "HOME=" + home().string(),
            "XDG_RUNTIME_DIR=" + (home() / "runtime").string()};
  }
  // A client of the compositor itself on its socket, with no X display to fall back on.
  std::vector<std::string> WaylandClient(const std::string& socket) const {
    auto environment = Basic();
    environment.push_back("WAYLAND_DISPLAY=" + socket);
    return environment;
  }
  // An X client of the compositor's Xwayland, let in by the file it wrote, with no Wayland
  // display.
  std::vector<std::string> X11Client(const std::string& display,
                                     const std::string& xauthority) const {
    auto environment = Basic();
    environment.insert(environment.end(), {"DISPLAY=" + display, "XAUTHORITY=" + xauthority});
    return environment;
  }
  // What the desktop itself runs with.
  std::vector<std::string> Environment() const {
    auto environment = Basic();
    environment.insert(environment.end(), {"XDG_CONFIG_HOME=" + (home() / "config").string(),
                                           "XDG_DATA_HOME=" + (home() / "data").string(),
                                           "XDG_CACHE_HOME=" + (home() / "cache").string()});
    return environment;
  }

 private:
  TempDir home_;
};

// The test's end of a driving program's FIFOs: COMMANDS, which the program reads, and ANSWERS,
// where it writes "ok" or what went wrong once a line is done.
class GestureChannel {
 public:
  explicit GestureChannel(const std::filesystem::path& folder)
      : commands_(folder / "input"), answers_(folder / "input-answers") {
    if (mkfifo(commands_.c_str(), 0600) != 0 || mkfifo(answers_.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo failed");
    }
  }
  ~GestureChannel() { Close(); }
  GestureChannel(const GestureChannel&) = delete;
  GestureChannel& operator=(const GestureChannel&) = delete;

  // The program ends at the end of its commands.
  void Close() {
    if (out_ != nullptr) std::fclose(out_);
    out_ = nullptr;
  }

  const std::filesystem::path& commands() const { return commands_; }
  const std::filesystem::path& answers() const { return answers_; }

  // Once the program, started with the two paths, has opened them; false if it ended before.
  // In the order the program opens them; the first without waiting, so that a program that
  // ended at once is seen, not waited for.
  bool Open(Process& program, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int fd = -1;
    while ((fd = open(commands_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           program.Running() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out_ = fdopen(fd, "w");
    in_.open(answers_);
    return true;
  }

  // One line of steps, done once the program has taken every one.
  bool Send(const std::vector<std::string>& steps) {
    std::string line;
    for (const auto& step : steps) line += step + ' ';
    line += '\n';
    if (out_ == nullptr || std::fputs(line.c_str(), out_) < 0 || std::fflush(out_) != 0) {
      return false;
    }
    std::string answer;
    return std::getline(in_, answer) && answer == "ok";
  }

 private:
  std::filesystem::path commands_, answers_;
  std::FILE* out_ = nullptr;
  std::ifstream in_;
};

}  // namespace drel::xtest
