// KWin on Wayland (kwin_wayland --virtual) on a login of the test's own: a runtime folder,
// settings, data, cache and session bus of its own, with its Xwayland. Its composed output is
// read with kwin_screenshot and input reaches the compositor itself through fake_input.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    std::string home = (fs::temp_directory_path() / "drel-kwin-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    home_ = home;
    for (const char* folder : {"runtime", "config", "data/applications", "cache"}) {
      fs::create_directories(home_ / folder);
    }
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
    // The packaged program carries a file capability that a container may refuse to grant; a
    // copy carries none and runs the same.
    fs::copy_file("/usr/bin/kwin_wayland", home_ / "kwin_wayland");
    // KWin answers a screenshot request only from a program a desktop file allows.
    std::ofstream(home_ / "data/applications/drel-test-screenshot.desktop")
        << "[Desktop Entry]\nType=Application\nName=Drel test screenshot\nNoDisplay=true\n"
        << "Exec=" << DREL_KWIN_SCREENSHOT << "\n"
        << "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
    auto environment = Login();
    environment.push_back("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1");  // opens its fake input
    // The session's one program writes down what KWin gave it, and ends: KWin runs on without
    // it. KWin splits each program's line as a shell would: a script without arguments is
    // simplest.
    const std::string note = (home_ / "session").string();
    std::ofstream(home_ / "session.sh")
        << "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" "
        << "\"$DBUS_SESSION_BUS_ADDRESS\" > '" << note << ".part'\nmv '" << note << ".part' '"
        << note << "'\n";
    fs::permissions(home_ / "session.sh", fs::perms::owner_all);
    server_.emplace(
        std::vector<std::string>{"dbus-run-session", "--", (home_ / "kwin_wayland").string(),
                                 "--virtual", "--xwayland", "--width", "1024", "--height", "768",
                                 "--scale", std::to_string(options.scale), "--socket", kSocket,
                                 "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                                 (home_ / "session.sh").string()},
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
    if (commands_ != nullptr) std::fclose(commands_);  // fake_input ends at the end of them
    if (input_) input_->WaitForExit(std::chrono::seconds(5));
    input_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  KWinWayland(const KWinWayland&) = delete;
  KWinWayland& operator=(const KWinWayland&) = delete;

  // Its Xwayland, and the file that lets a client in.
  const std::string& display() const { return display_; }
  const std::string& xauthority() const { return xauthority_; }

  // A client of the compositor itself, with no X display to fall back on.
  std::vector<std::string> WaylandEnvironment() const {
    auto environment = Basic();
    environment.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
    return environment;
  }
  // An X client of its Xwayland, with no Wayland display.
  std::vector<std::string> X11Environment() const {
    auto environment = Basic();
    environment.push_back("DISPLAY=" + display_);
    environment.push_back("XAUTHORITY=" + xauthority_);
    return environment;
  }

  // The whole output as KWin composes it.
  std::optional<testing::RgbPicture> Screenshot() {
    const std::string file = (home_ / "shot.png").string();
    auto environment = Login();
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
    namespace fs = std::filesystem;
    const fs::path commands = home_ / "input", answers = home_ / "input-answers";
    if (mkfifo(commands.c_str(), 0600) != 0 || mkfifo(answers.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo failed");
    }
    input_.emplace(std::vector<std::string>{DREL_FAKE_INPUT, commands.string(), answers.string()},
                   WaylandEnvironment());
    // In the order fake_input opens them; the first without waiting, so that a fake_input that
    // ended at once is seen, not waited for.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int fd = -1;
    while ((fd = open(commands.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           input_->Running() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) throw std::runtime_error("fake_input did not start; KWin offers no fake input?");
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    commands_ = fdopen(fd, "w");
    answers_.open(answers);
  }

  // One gesture of fake_input's steps, done once the compositor has seen every one.
  bool Input(const std::vector<std::string>& steps) {
    std::string line;
    for (const auto& step : steps) line += step + ' ';
    line += '\n';
    if (commands_ == nullptr || std::fputs(line.c_str(), commands_) < 0 ||
        std::fflush(commands_) != 0) {
      return false;
    }
    std::string answer;
    return std::getline(answers_, answer) && answer == "ok";
  }

 private:
  std::vector<std::string> Basic() const {
    return {"PATH=/usr/bin:/bin", "HOME=" + home_.string(),
            "XDG_RUNTIME_DIR=" + (home_ / "runtime").string()};
  }
  std::vector<std::string> Login() const {
    auto environment = Basic();
    environment.insert(environment.end(), {"XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                           "XDG_DATA_HOME=" + (home_ / "data").string(),
                                           "XDG_CACHE_HOME=" + (home_ / "cache").string()});
    return environment;
  }

  std::filesystem::path home_;
  std::optional<Process> server_;
  std::optional<Process> input_;
  std::FILE* commands_ = nullptr;
  std::ifstream answers_;
  std::string display_, xauthority_, bus_;
};

}  // namespace drel::xtest
