// The real program in the desktops players have: odd density settings, no X display, no session
// bus. Each case starts the scripted program in an X server of its own and reads back its window
// and what it wrote on standard error.
#include <X11/Xatom.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "controls/twips.h"
#include "drel_version.h"
#include "tests/layout_points.h"
#include "tests/text_file.h"
#include "tests/x11/dead_socket.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/temp_dir.h"
#include "tests/x11/weston.h"
#include "tests/x11/x_session.h"
#include "tests/x11/xsettings_bytes.h"

namespace drel::xtest {
namespace {

using testing::ReadFile;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The lines of the program's own, which begin "drel:"; the toolkit's warnings are not ours.
std::vector<std::string> OwnLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("drel:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The scripted program with its standard error in a file.
Process StartGame(const std::vector<std::string>& environment, const fs::path& errors,
                  const std::string& digits = "") {
  return Process(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\"", DREL_SCRIPTED, digits, errors.string()},
      environment);
}

std::vector<std::string> Without(std::vector<std::string> environment, const std::string& name) {
  std::erase_if(environment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
  return environment;
}

void SetResources(XSession& session, const std::string& resources) {
  XChangeProperty(session.display(), DefaultRootWindow(session.display()), XA_RESOURCE_MANAGER,
                  XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  session.Sync();
}

std::optional<XSession::TopLevel> WaitForMainWindow(XSession& session) {
  return session.WaitForWindow(
      [](const XSession::TopLevel& t) { return t.title == "Drel" && t.width > 1 && t.height > 1; });
}

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// --- Density settings ---------------------------------------------------------------------------

struct DpiCase {
  const char* name;
  std::optional<std::string> setting;  // the Xft.dpi value written, or none at all
  double usedDpi;                      // what the window is laid out at
  bool notice;                         // whether the program says it replaced the setting
};

void PrintTo(const DpiCase& c, std::ostream* out) {
  *out << c.setting.value_or("(unset)");
}

class DensitySetting : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DensitySetting, SizesTheWindowFromALegalDensityAndPlacesTheKnobOnTheScreen) {
  const DpiCase& c = GetParam();
  XSession session(kScreenWidth, kScreenHeight);
  if (c.setting) SetResources(session, "Xft.dpi:\t" + *c.setting + "\n");
  TempDir dir;
  const fs::path errors = dir.path() / "stderr";
  Process game = StartGame(session.Environment(), errors, "111");

  const float tpp = static_cast<float>(1440.0 / c.usedDpi);
  const auto [width, height] = testing::FormSizeAt(tpp);
  const auto window = WaitForMainWindow(session);
  ASSERT_TRUE(window) << "the game's window did not appear; stderr: " << ReadFile(errors);
  EXPECT_EQ(window->width, width);
  EXPECT_EQ(window->height, height);

  std::vector<std::string> expected;
  if (c.notice) {
    expected.push_back("drel: Xft.dpi \"" + *c.setting +
                       "\" is not a density from 48 to 480 dpi; using 96 dpi");
  }
  EXPECT_EQ(OwnLines(ReadFile(errors)), expected);

  // The knob is on the screen and answers a click: three of a kind opens the top-prize box.
  const auto pixels = [&](int twips) { return TwipsToPixels(static_cast<float>(twips), tpp); };
  const ControlDesign& arm = kControls[ControlNumber("lblArm") - 1];
  const int knobX = window->x + pixels(arm.left) + pixels(arm.width) / 2;
  const int knobY = window->y + pixels(arm.top) + pixels(arm.height) / 2;
  ASSERT_TRUE(knobX >= 0 && knobX < kScreenWidth && knobY >= 0 && knobY < kScreenHeight)
      << "knob at " << knobX << "," << knobY << "; window at " << window->x << "," << window->y;
  if (width <= kScreenWidth && height <= kScreenHeight) {
    EXPECT_EQ(window->x, (kScreenWidth - width) / 2) << "centred";
    EXPECT_EQ(window->y, (kScreenHeight - height) / 2) << "centred";
  }
  session.Click(knobX, knobY);
  const auto box = session.WaitForWindow(
      [&](const XSession::TopLevel& t) { return t.window != window->window; });
  EXPECT_TRUE(box) << "no box after a click on the knob";
  EXPECT_TRUE(game.Running());
}

const DpiCase kDpiCases[] = {
    {"Unset", std::nullopt, 96, false},
    {"Zero", "0", 96, true},
    {"MinusOne", "-1", 96, true},
    {"One", "1", 96, true},
    {"Seven", "7", 96, true},
    {"Below48", "47", 96, true},
    {"Lowest48", "48", 48, false},
    {"Usual96", "96", 96, false},
    {"Fraction96_5", "96.5", 96.5, false},
    {"Usual120", "120", 120, false},
    {"Usual144", "144", 144, false},
    {"Highest480", "480", 480, false},
    {"Above480", "481", 96, true},
    {"Thousand", "1000", 96, true},
    {"HundredThousand", "100000", 96, true},
    {"NotANumber", "abc", 96, true},
};

INSTANTIATE_TEST_SUITE_P(XftDpi, DensitySetting, ::testing::ValuesIn(kDpiCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The boxes are drawn at the game's density too: a setting it replaces is not theirs either.
TEST(DensitySettingReplaced, TheBoxesHaveTheirSizeAt96Dpi) {
  const auto boxSize = [](const std::optional<std::string>& setting) {
    XSession session(kScreenWidth, kScreenHeight);
    if (setting) SetResources(session, "Xft.dpi:\t" + *setting + "\n");
    TempDir dir;
    Process game = StartGame(session.Environment(), dir.path() / "stderr", "111");
    const auto window = WaitForMainWindow(session);
    if (!window) return std::pair{-1, -1};
    // The knob at 96 dpi: three of a kind, the top-prize box.
    const MousePoint knob = testing::CentreOf(ControlNumber("lblArm"));
    session.Click(window->x + knob.x, window->y + knob.y);
    const auto box = session.WaitForWindow(
        [&](const XSession::TopLevel& t) { return t.window != window->window; });
    return box ? std::pair{box->width, box->height} : std::pair{0, 0};
  };
  const auto at96 = boxSize(std::nullopt);
  ASSERT_GT(at96.first, 0) << "no box at 96 dpi";
  for (const char* setting : {"1", "47", "1000"}) {
    EXPECT_EQ(boxSize(setting), at96) << "Xft.dpi " << setting;
  }
}

// --- No X display -------------------------------------------------------------------------------

TEST(NoDisplay, OneLineAndStatusOneWithoutACoreDump) {
  // A display number with no server: the highest, far above what tests and desktops use.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "drel: cannot open the X display '' (DISPLAY is not set)"},
      {":65000", "drel: cannot open the X display ':65000'"},
  };
  for (const auto& [display, message] : cases) {
    TempDir dir;
    const fs::path errors = dir.path() / "stderr";
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    environment = Without(environment, "DISPLAY");
    environment = Without(environment, "WAYLAND_DISPLAY");
    if (display) environment.push_back("DISPLAY=" + *display);
    Process game = StartGame(environment, errors);
    EXPECT_EQ(game.WaitForExit(30s), 1) << display.value_or("unset");
    const std::string text = ReadFile(errors);
    EXPECT_EQ(text, message + "\n") << "all of standard error";
  }
}

// --- What the game cannot run on: one line and status 1, before any window -------------------

// The environment of a session, and the line the game must write there, given the session's
// display name.
struct RefusalCase {
  const char* name;
  int depth;                 // of the screen's default visual
  const char* screenSuffix;  // appended to the display's name in DISPLAY
  bool noFonts;              // no font files, and a font configuration that names none
  std::string (*line)(const std::string& display);
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

// A font configuration naming no font directory, with a cache of its own.
fs::path EmptyFontConfiguration(const fs::path& dir) {
  const fs::path file = dir / "fonts.conf";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      << "<fontconfig><cachedir>" << (dir / "cache").string()
                      << "</cachedir></fontconfig>\n";
  return file;
}

// A mount namespace of the test's own: a user without root needs a user namespace for it.
std::vector<std::string> InMountNamespace() {
  std::vector<std::string> argv = {"unshare", "--mount", "--propagation", "private"};
  if (geteuid() != 0) argv.insert(argv.begin() + 1, {"--user", "--map-root-user"});
  return argv;
}

// Whether one can be made here: a user in a chroot, or where the system allows no user
// namespaces, gets none.
bool MountNamespacesWork() {
  std::vector<std::string> argv = InMountNamespace();
  argv.push_back("true");
  return Process(argv, {"PATH=/usr/bin:/bin"}).WaitForExit(30s) == 0;
}

// The scripted program where the system's font folder is empty: in a mount namespace of its own,
// an empty file system over /usr/share/fonts, which the game's own faces come from too.
Process StartWithoutFontFiles(const std::vector<std::string>& environment, const fs::path& errors) {
  std::vector<std::string> argv = InMountNamespace();
  argv.insert(argv.end(), {"/bin/sh", "-c",
                           "mount -t tmpfs none /usr/share/fonts && exec \"$0\" \"$1\" 2>\"$2\"",
                           DREL_SCRIPTED, "", errors.string()});
  return Process(argv, environment);
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, OneLineOnStandardErrorStatusOneAndNoWindow) {
  const RefusalCase& c = GetParam();
  if (c.noFonts && !MountNamespacesWork()) {
    GTEST_SKIP() << "no mount namespace can be made here, to hide the system's fonts";
  }
  XSession session(kScreenWidth, kScreenHeight, c.depth);
  TempDir dir;
  const fs::path errors = dir.path() / "stderr";
  std::vector<std::string> environment = Without(session.Environment(), "DISPLAY");
  const std::string display = session.Name() + c.screenSuffix;
  environment.push_back("DISPLAY=" + display);
  if (c.noFonts) {
    environment = Without(environment, "FONTCONFIG_FILE");
    environment.push_back("FONTCONFIG_FILE=" + EmptyFontConfiguration(dir.path()).string());
  }
  Process game =
      c.noFonts ? StartWithoutFontFiles(environment, errors) : StartGame(environment, errors);
  EXPECT_EQ(game.WaitForExit(60s), 1);
  const std::string text = ReadFile(errors);
  // Where the toolkit has started, its warnings may come too; before it, nothing else.
  if (c.noFonts) {
    EXPECT_EQ(OwnLines(text), std::vector<std::string>{c.line(display)}) << text;
  } else {
    EXPECT_EQ(text, c.line(display) + "\n") << "all of standard error";
  }
  EXPECT_EQ(session.MappedTopLevels().size(), 0u) << "a window was left mapped";
}

const RefusalCase kRefusals[] = {
    {"NoSuchScreen", 24, ".5", false,
     [](const std::string& display) {
       return "drel: the X display '" + display + "' has no screen 5";
     }},
    {"PaletteColoursOnly", 8, "", false,
     [](const std::string& display) {
       return "drel: cannot paint on the X display '" + display +
              "': its screen of depth 8 has no TrueColor visual of 16 bits or more";
     }},
    {"NoFonts", 24, "", true,
     [](const std::string&) -> std::string {
       return "drel: fontconfig finds no font that draws the digits 0 to 9; install one, such as "
              "fonts-dejavu-core";
     }},
};

INSTANTIATE_TEST_SUITE_P(StartUp, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

// --- An X server of the game's alone ----------------------------------------------------------

// An Xvfb that resets when its last client leaves, as one started for the game alone does (xinit
// with the game as its only client), logging each client's arrival and departure.
class ServerForOneProgram {
 public:
  explicit ServerForOneProgram(const fs::path& log)
      : number_(StartXvfb(server_,
                          {"-screen", "0", "1024x768x24", "-nolisten", "tcp", "-audit", "4"},
                          log.string())) {}
  std::string Name() const { return DisplayName(number_); }

 private:
  std::optional<Process> server_;
  int number_;
};

// From the server's log, up to the first client of the process `stopAt`: how many clients were
// connected after each arrival or departure.
std::vector<int> ClientsConnected(const std::string& log, int stopAt) {
  std::vector<int> counts;
  int connected = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" connected from ") != std::string::npos) {
      if (line.find("pid=" + std::to_string(stopAt) + " ") != std::string::npos) break;
      counts.push_back(++connected);
    } else if (line.find(" disconnected") != std::string::npos) {
      counts.push_back(--connected);
    }
  }
  return counts;
}

// The game checks the screen on a connection of its own before the toolkit opens its one. Were
// the check's closed first, a server with no other client would reset just then and could drop
// the toolkit's connection: the game would end with "could not connect to display".
TEST(AloneOnItsServer, TheGameLeavesTheServerNoMomentWithoutAClientOfItsOwn) {
  TempDir dir;
  const fs::path log = dir.path() / "server.log";
  ServerForOneProgram server(log);
  Process game = StartGame(ClientEnvironment(server.Name()), dir.path() / "stderr");
  const auto arrivals = [&] {
    const std::string text = ReadFile(log);
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(" connected from ", at)) != std::string::npos; ++at) {
      ++count;
    }
    return count;
  };
  // The check's connection and the toolkit's, before a client of the test's own joins them.
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (arrivals() < 2 && game.Running() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GE(arrivals(), 2u) << "the game did not connect twice: "
                            << ReadFile(dir.path() / "stderr");
  XSession session(server.Name());
  ASSERT_TRUE(WaitForMainWindow(session)) << ReadFile(dir.path() / "stderr");
  const std::vector<int> counts = ClientsConnected(ReadFile(log), getpid());
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), 0)
      << "the server had no client of the game's for a moment; its log:\n"
      << ReadFile(log);
}

// --- A Wayland socket where no compositor answers ----------------------------------------------

// What WAYLAND_DISPLAY names in a case, kept alive for as long as the case runs.
class DeadEnd {
 public:
  virtual ~DeadEnd() = default;
  // Added to the game's environment.
  virtual std::vector<std::string> Settings() const = 0;
  // The socket's path, as the game names it.
  virtual std::string Path() const = 0;
};

// A socket of the test's own, named by its path.
class OwnSocket : public DeadEnd {
 public:
  OwnSocket(const fs::path& dir, DeadSocket::Peer peer)
      : path_(dir / "wayland"), peer_(path_, peer) {}
  std::vector<std::string> Settings() const override {
    return {"WAYLAND_DISPLAY=" + path_.string()};
  }
  std::string Path() const override { return path_.string(); }

 private:
  fs::path path_;
  DeadSocket peer_;
};

// A process held stopped (SIGSTOP) until this goes, then let go on.
class Stopped {
 public:
  explicit Stopped(int pid) : pid_(pid) { kill(pid_, SIGSTOP); }
  ~Stopped() { kill(pid_, SIGCONT); }
  Stopped(const Stopped&) = delete;
  Stopped& operator=(const Stopped&) = delete;

 private:
  int pid_;
};

// A weston that answered once and then was stopped, as in a debugger: its socket still takes
// connections, and nothing reads them. Named as a desktop names it, in its runtime folder.
class StoppedWeston : public DeadEnd {
 public:
  StoppedWeston() : weston_({.xwayland = false}), stopped_(AnsweredOnce(weston_).pid()) {}
  std::vector<std::string> Settings() const override {
    std::vector<std::string> settings = weston_.WaylandEnvironment();
    std::erase_if(settings, [](const std::string& s) { return s.rfind("PATH=", 0) == 0; });
    return settings;
  }
  std::string Path() const override {
    for (const std::string& s : weston_.Environment()) {
      if (s.rfind("XDG_RUNTIME_DIR=", 0) == 0) return s.substr(16) + "/" + Weston::kSocket;
    }
    return {};
  }

 private:
  static Weston& AnsweredOnce(Weston& weston) {
    if (!weston.Screenshot()) throw std::runtime_error("weston never answered: " + weston.Log());
    return weston;
  }
  Weston weston_;
  Stopped stopped_;  // let go before weston is ended
};

// The socket of the test's X server, given as a path: a server that speaks another protocol.
class XServerSocket : public DeadEnd {
 public:
  explicit XServerSocket(const XSession& session)
      : path_("/tmp/.X11-unix/X" + session.Name().substr(1)) {
    if (!fs::exists(path_)) throw std::runtime_error("the X server made no socket " + path_);
  }
  std::vector<std::string> Settings() const override { return {"WAYLAND_DISPLAY=" + path_}; }
  std::string Path() const override { return path_; }

 private:
  std::string path_;
};

// A descriptor handed over in WAYLAND_SOCKET, as a compositor hands its clients one, that is no
// socket: the game's standard input, /dev/null. WAYLAND_DISPLAY names no socket at all.
class HandedNoSocket : public DeadEnd {
 public:
  std::vector<std::string> Settings() const override {
    return {"WAYLAND_DISPLAY=drel-nobody", "WAYLAND_SOCKET=0"};
  }
  std::string Path() const override { return "WAYLAND_SOCKET=0"; }
};

struct DeadEndCase {
  const char* name;
  std::unique_ptr<DeadEnd> (*make)(const fs::path& dir, const XSession& session);
};

void PrintTo(const DeadEndCase& c, std::ostream* out) {
  *out << c.name;
}

template <DeadSocket::Peer peer>
std::unique_ptr<DeadEnd> SocketWhere(const fs::path& dir, const XSession&) {
  return std::make_unique<OwnSocket>(dir, peer);
}

const DeadEndCase kDeadEnds[] = {
    {"AcceptsAndNeverReplies", &SocketWhere<DeadSocket::Peer::kHoldsTheConnection>},
    {"ListensAndNeverAccepts", &SocketWhere<DeadSocket::Peer::kNeverAccepts>},
    {"ItsQueueIsFull", &SocketWhere<DeadSocket::Peer::kQueueFull>},
    {"SendsGarbage", &SocketWhere<DeadSocket::Peer::kWritesGarbage>},
    {"AcceptsAndCloses", &SocketWhere<DeadSocket::Peer::kCloses>},
    {"StoppedWeston",
     [](const fs::path&, const XSession&) -> std::unique_ptr<DeadEnd> {
       return std::make_unique<StoppedWeston>();
     }},
    {"AnXServersSocket",
     [](const fs::path&, const XSession& session) -> std::unique_ptr<DeadEnd> {
       return std::make_unique<XServerSocket>(session);
     }},
    {"HandedDescriptorIsNoSocket",
     [](const fs::path&, const XSession&) -> std::unique_ptr<DeadEnd> {
       return std::make_unique<HandedNoSocket>();
     }},
};

class DeadWaylandSocket : public ::testing::TestWithParam<DeadEndCase> {};

// The desktop's Wayland socket is asked for a round trip with a time limit: where no
// compositor answers, the game runs on X11, as if no Wayland session were there.
TEST_P(DeadWaylandSocket, TheGameRunsOnX11) {
  XSession session(kScreenWidth, kScreenHeight);
  TempDir dir;
  const std::unique_ptr<DeadEnd> deadEnd = GetParam().make(dir.path(), session);
  std::vector<std::string> environment = session.Environment();
  for (const std::string& setting : deadEnd->Settings()) environment.push_back(setting);
  const fs::path errors = dir.path() / "stderr";
  Process game = StartGame(environment, errors);
  const auto window = WaitForMainWindow(session);
  ASSERT_TRUE(window) << "no window on X11; running: " << game.Running()
                      << "; stderr: " << ReadFile(errors);
  EXPECT_TRUE(session.WaitUntil([&] { return ShowsTheReels(session, window->window, 15); }))
      << "the window was never painted";
  EXPECT_TRUE(game.Running()) << "ended with " << game.WaitForExit(0ms).value_or(-1);
  EXPECT_EQ(OwnLines(ReadFile(errors)), std::vector<std::string>{});
}

// Without an X display either, the one line says why neither display serves, soon.
TEST_P(DeadWaylandSocket, WithoutAnXDisplayOneLineAndStatusOne) {
  XSession session(kScreenWidth, kScreenHeight);  // for its socket alone
  TempDir dir;
  const std::unique_ptr<DeadEnd> deadEnd = GetParam().make(dir.path(), session);
  std::vector<std::string> environment = Without(session.Environment(), "DISPLAY");
  for (const std::string& setting : deadEnd->Settings()) environment.push_back(setting);
  const fs::path errors = dir.path() / "stderr";
  Process game = StartGame(environment, errors);
  EXPECT_EQ(game.WaitForExit(30s), 1) << "stderr: " << ReadFile(errors);
  const std::string text = ReadFile(errors);
  const std::string start =
      "drel: cannot open the X display '' (DISPLAY is not set), and no "
      "Wayland compositor answers on '" +
      deadEnd->Path() + "' (";
  EXPECT_EQ(text.rfind(start, 0), 0u) << text;
  EXPECT_TRUE(text.ends_with(")\n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "all of standard error: " << text;
}

INSTANTIATE_TEST_SUITE_P(StartUp, DeadWaylandSocket, ::testing::ValuesIn(kDeadEnds),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Closed standard streams ------------------------------------------------------------------

struct ClosedStreams {
  const char* name;
  const char* redirections;  // for the shell that starts the game
  bool errorsSeen;           // standard error is open, on the test's file
};

void PrintTo(const ClosedStreams& c, std::ostream* out) {
  *out << c.redirections;
}

class StreamsClosed : public ::testing::TestWithParam<ClosedStreams> {};

// A launcher may start the game with its streams closed. The density notice is written all the
// same, and must reach nothing but standard error: the X connection is never one of them.
TEST_P(StreamsClosed, TheGameShowsItsWindowAndAnswersAClick) {
  const ClosedStreams& c = GetParam();
  XSession session(kScreenWidth, kScreenHeight);
  SetResources(session, "Xft.dpi:\tabc\n");
  TempDir dir;
  const fs::path errors = dir.path() / "stderr";
  std::ofstream(errors).flush();
  const std::string script = std::string("exec \"$0\" \"$1\" 2>>\"$2\" ") + c.redirections;
  Process game({"/bin/sh", "-c", script, DREL_SCRIPTED, "111", errors.string()},
               session.Environment());
  const auto window = WaitForMainWindow(session);
  ASSERT_TRUE(window) << "no window; running: " << game.Running();
  ASSERT_TRUE(session.WaitUntil([&] { return ShowsTheReels(session, window->window, 15); }))
      << "the window was never painted";
  const MousePoint knob = testing::CentreOf(ControlNumber("lblArm"));  // at 96 dpi
  session.Click(window->x + knob.x, window->y + knob.y);
  EXPECT_TRUE(session.WaitForWindow([&](const XSession::TopLevel& t) {
    return t.window != window->window;
  })) << "no box after a click on the knob";
  EXPECT_TRUE(game.Running());
  const std::vector<std::string> notice = {
      "drel: Xft.dpi \"abc\" is not a density from 48 to 480 dpi; using 96 dpi"};
  EXPECT_EQ(OwnLines(ReadFile(errors)), c.errorsSeen ? notice : std::vector<std::string>{});
}

const ClosedStreams kClosedStreams[] = {
    {"Input", "<&-", true},
    {"Output", ">&-", true},
    {"Errors", "2>&-", false},
    {"InputAndOutput", "<&- >&-", true},
    {"OutputAndErrors", ">&- 2>&-", false},
    {"All", "<&- >&- 2>&-", false},
};

INSTANTIATE_TEST_SUITE_P(StartUp, StreamsClosed, ::testing::ValuesIn(kClosedStreams),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The command line -------------------------------------------------------------------------

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string output;  // all of standard output
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// Answered without a display: the game does not start.
TEST_P(CommandLine, PrintsItsAnswerOnStandardOutputAndEndsWithStatusZero) {
  const CommandLineCase& c = GetParam();
  TempDir dir;
  const fs::path output = dir.path() / "stdout", errors = dir.path() / "stderr";
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$OUT\" 2>\"$ERR\"",
                                   DREL_PROGRAM};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  environment = Without(Without(environment, "DISPLAY"), "WAYLAND_DISPLAY");
  environment.push_back("OUT=" + output.string());
  environment.push_back("ERR=" + errors.string());
  Process program(argv, environment);
  EXPECT_EQ(program.WaitForExit(30s), 0);
  EXPECT_EQ(ReadFile(output), c.output);
  EXPECT_EQ(ReadFile(errors), "");
}

const std::string kUsage =
    "Usage: drel [--help | --version]\n"
    "A one-armed bandit in a window shaped like a slot machine: click the knob to spin,\n"
    "drag the wood to move it. Any other argument is ignored.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

const CommandLineCase kCommandLines[] = {
    {"Help", {"--help"}, kUsage},
    {"Version", {"--version"}, "drel " + std::string(kVersion) + "\n"},
    {"TheFirstAnswerAfterOthers",
     {"-platform", "offscreen", "--version", "--help"},
     "drel " + std::string(kVersion) + "\n"},
};

INSTANTIATE_TEST_SUITE_P(StartUp, CommandLine, ::testing::ValuesIn(kCommandLines),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The session bus ----------------------------------------------------------------------------

// Processes that carry this mark in their environment: the game's, and whatever it started.
std::vector<std::string> ProcessesMarked(const std::string& mark) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string environment = ReadFile(entry.path() / "environ");
    if (environment.find(std::string(1, '\0') + mark + '\0') == std::string::npos &&
        environment.rfind(mark + '\0', 0) != 0) {
      continue;
    }
    std::string command = ReadFile(entry.path() / "cmdline");
    std::replace(command.begin(), command.end(), '\0', ' ');
    found.push_back(pid + " " + command);
  }
  return found;
}

// Ends the game as a player does: Exit, then Yes.
void ExitByTheButton(XSession& session, const XSession::TopLevel& window) {
  const MousePoint exit = testing::CentreOf(ControlNumber("Command2"));  // at 96 dpi
  session.Click(window.x + exit.x, window.y + exit.y);
  const auto question =
      session.WaitForWindow([&](const XSession::TopLevel& t) { return t.window != window.window; });
  ASSERT_TRUE(question) << "no question";
  // Return answers the question once it holds the keyboard.
  ASSERT_TRUE(session.WaitUntil([&] { return session.HasInputFocus(question->window); }))
      << "the question never took the keyboard";
  session.Key("Return");
}

// A session bus of the test's own, for as long as it lives.
class SessionBus {
 public:
  explicit SessionBus(const fs::path& dir) {
    const fs::path address = dir / "bus-address";
    daemon_.emplace(std::vector<std::string>{"/bin/sh", "-c",
                                             "exec dbus-daemon --session --nofork "
                                             "--print-address=1 >\"$0\"",
                                             address.string()},
                    std::vector<std::string>{"PATH=/usr/bin:/bin"});
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (address_.empty() && std::chrono::steady_clock::now() < end) {
      std::string text = ReadFile(address);
      if (!text.empty() && text.back() == '\n') address_ = text.substr(0, text.size() - 1);
      std::this_thread::sleep_for(20ms);
    }
    if (address_.empty()) throw std::runtime_error("dbus-daemon did not start");
  }
  const std::string& address() const { return address_; }
  // The process ids of the bus's clients.
  std::set<int> ClientPids() const {
    std::set<int> pids;
    const std::string names =
        Run("dbus-send --bus=" + address_ +
            " --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.ListNames");
    std::istringstream in(names);
    for (std::string word; in >> word;) {
      if (word.rfind("\":", 0) != 0) continue;
      const std::string pid =
          Run("dbus-send --bus=" + address_ +
              " --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
              "org.freedesktop.DBus.GetConnectionUnixProcessID string:" +
              word.substr(1, word.size() - 2));
      std::istringstream value(pid);
      std::string type;
      int number = 0;
      if (value >> type >> number) pids.insert(number);
    }
    return pids;
  }

 private:
  static std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }
  std::optional<Process> daemon_;
  std::string address_;
};

// --- Desktops ---------------------------------------------------------------------------------

// Under GNOME and its kin the toolkit would load its GTK theme, which starts GTK inside the game
// before the first frame; the game shows its window, and a box, without it.
class GtkDesktop : public ::testing::TestWithParam<const char*> {};

TEST_P(GtkDesktop, TheGameRunsWithoutLoadingGtk) {
  const fs::path theme = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so";
  ASSERT_TRUE(fs::exists(theme)) << "without the toolkit's GTK theme nothing would load GTK";
  TempDir dir;
  XSession session(kScreenWidth, kScreenHeight);
  std::vector<std::string> environment = Without(session.Environment(), "XDG_CURRENT_DESKTOP");
  environment.push_back(std::string("XDG_CURRENT_DESKTOP=") + GetParam());
  Process game = StartGame(environment, dir.path() / "stderr", "111");
  const auto window = WaitForMainWindow(session);
  ASSERT_TRUE(window) << ReadFile(dir.path() / "stderr");
  const auto loadsGtk = [&] {
    return ReadFile("/proc/" + std::to_string(game.pid()) + "/maps").find("libgtk-3") !=
           std::string::npos;
  };
  EXPECT_FALSE(loadsGtk()) << "at start-up";
  // Three equal reels: the top-prize box opens, in the font the desktop gives it.
  session.Click(window->x + 250, window->y + 42);
  const auto box = session.WaitForWindow(
      [](const XSession::TopLevel& t) { return t.title.empty() && t.width > 1; });
  ASSERT_TRUE(box) << ReadFile(dir.path() / "stderr");
  EXPECT_FALSE(loadsGtk()) << "with a box open";
}

INSTANTIATE_TEST_SUITE_P(Desktops, GtkDesktop, ::testing::Values("GNOME", "ubuntu:GNOME", "XFCE"),
                         [](const auto& test) {
                           std::string name = test.param;
                           std::erase(name, ':');
                           return name;
                         });

// However large the desktop's font, a box keeps its buttons on the screen: the font is bounded,
// its family kept.
TEST(GtkDesktopFont, AHugeSizeStillGivesABoxInsideTheScreen) {
  for (const char* font : {"Sans 500", "Sans 100000"}) {
    SCOPED_TRACE(font);
    TempDir dir;
    XSession session(kScreenWidth, kScreenHeight);
    session.ManageSettings(SettingsBytes(false).String("Gtk/FontName", font).bytes());
    std::vector<std::string> environment = Without(session.Environment(), "XDG_CURRENT_DESKTOP");
    environment.push_back("XDG_CURRENT_DESKTOP=GNOME");
    Process game = StartGame(environment, dir.path() / "stderr", "111");
    const auto window = WaitForMainWindow(session);
    ASSERT_TRUE(window) << ReadFile(dir.path() / "stderr");
    const MousePoint knob = testing::CentreOf(ControlNumber("lblArm"));
    session.Click(window->x + knob.x, window->y + knob.y);  // the top-prize box
    const auto box = session.WaitForWindow(
        [&](const XSession::TopLevel& t) { return t.window != window->window && t.width > 1; });
    ASSERT_TRUE(box) << ReadFile(dir.path() / "stderr");
    EXPECT_LE(box->width, kScreenWidth);
    EXPECT_LE(box->height, kScreenHeight);
  }
}

class SessionBusCase : public ::testing::TestWithParam<bool> {};

// Without a bus, the toolkit would have D-Bus launch one (dbus-launch) that outlives the game;
// with one, the game is its client while it runs. Either way nothing of the game's is left.
TEST_P(SessionBusCase, NothingOfTheGamesIsLeftRunningAfterExit) {
  ASSERT_TRUE(fs::exists("/usr/bin/dbus-launch")) << "dbus-x11 would show a launched bus";
  const bool withBus = GetParam();
  TempDir dir;
  XSession session(kScreenWidth, kScreenHeight);
  std::optional<SessionBus> bus;
  if (withBus) bus.emplace(dir.path());
  std::string mark = "DREL_TEST_MARK=";
  mark += std::to_string(getpid());
  mark += "-";
  mark += std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::vector<std::string> environment =
      Without(Without(session.Environment(), "DBUS_SESSION_BUS_ADDRESS"), "XDG_RUNTIME_DIR");
  environment.push_back("XDG_RUNTIME_DIR=" + dir.path().string());  // holds no bus socket
  environment.push_back(mark);
  if (bus) environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus->address());
  Process game = StartGame(environment, dir.path() / "stderr");
  const auto window = WaitForMainWindow(session);
  ASSERT_TRUE(window) << ReadFile(dir.path() / "stderr");
  if (bus) {
    EXPECT_TRUE(session.WaitUntil([&] { return bus->ClientPids().count(game.pid()) == 1; }, 10s))
        << "the game never spoke to the session bus";
  }
  ExitByTheButton(session, *window);
  ASSERT_EQ(game.WaitForExit(10s), 0);
  EXPECT_EQ(ProcessesMarked(mark), std::vector<std::string>{})
      << "processes started by the game, still running";
}

INSTANTIATE_TEST_SUITE_P(Bus, SessionBusCase, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "WithBus" : "WithoutBus"; });

}  // namespace
}  // namespace drel::xtest
