// The game as a blind player meets it: the real screen reader, Orca, on the test's own session
// and accessibility bus under Xvfb and openbox, its speech going to speech-dispatcher's dummy
// module and read back from Orca's debug log. Keys only, as such a player plays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/game_fixture.h"
#include "tests/x11/temp_dir.h"

namespace drel::xtest {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal whose far end a program writes to as a file, and a thread that keeps
// reading it. The program's file is then a terminal, so it writes each line at once, where a
// file of its own would hold its lines back until a buffer fills.
class LogTerminal {
 public:
  LogTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    path_ = ptsname(master_);
    // Raw: the lines arrive as written, with no echo and no added carriage returns.
    const int far = open(path_.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    tcgetattr(far, &settings);
    cfmakeraw(&settings);
    tcsetattr(far, TCSANOW, &settings);
    close(far);
    reader_ = std::thread([this] { Read(); });
  }
  ~LogTerminal() {
    stop_ = true;
    reader_.join();
    close(master_);
  }
  LogTerminal(const LogTerminal&) = delete;
  LogTerminal& operator=(const LogTerminal&) = delete;

  const std::string& path() const { return path_; }
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  void Read() {
    char buffer[65536];
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0 || (ready.revents & POLLIN) == 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard lock(mutex_);
      text_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_;
  std::string path_;
  std::mutex mutex_;
  std::string text_;
  std::atomic<bool> stop_ = false;
  std::thread reader_;
};

// Orca will not start while another Orca of the same user runs anywhere on the machine, a
// player's own or another test's. In a process space of its own it finds only itself: that is
// where it starts, wherever the system lets a user make one (not in some chroots).
std::vector<std::string> OwnProcessSpace() {
  static const bool made = std::system(
                               "unshare --user --map-root-user --pid --fork --mount-proc "
                               "--kill-child true >/dev/null 2>&1") == 0;
  if (!made) return {};
  // When the test ends the first process, the space and everything in it ends too.
  return {"unshare", "--user",       "--map-root-user", "--pid",
          "--fork",  "--mount-proc", "--kill-child"};
}

// Orca and its speech server, with a home, settings and log of their own.
class ScreenReader {
 public:
  explicit ScreenReader(XSession& session) {
    const fs::path home = folder_.path();
    fs::create_directories(home / "speechd");
    std::ofstream(home / "speechd" / "speechd.conf")
        << "AddModule \"dummy\" \"sd_dummy\" \"\"\nDefaultModule dummy\n"
        << "AudioOutputMethod \"libao\"\n";
    auto environment = session.Environment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      environment.push_back(std::string(name) + "=" + home.string());
    }
    // Orca's own client library would start a server of its own; this one ends with the test.
    speech_.emplace(std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0",
                                             "--config-dir", (home / "speechd").string(),
                                             "--log-dir", home.string()},
                    environment);
    std::vector<std::string> orca = OwnProcessSpace();
    orca.insert(orca.end(),
                {"orca", "--user-prefs", (home / "orca").string(), "--debug-file", log_.path()});
    orca_.emplace(orca, environment);
    ready_ = session.WaitUntil(
        [this] { return Log().find("SPEECH OUTPUT: 'Screen reader on.'") != std::string::npos; },
        60s);
  }
  bool Ready() const { return ready_; }

  std::string Log() const { return log_.Text(); }
  // What Orca said, in order, from its log.
  std::vector<std::string> Spoken() const {
    std::vector<std::string> spoken;
    std::istringstream lines(Log());
    const std::string mark = "SPEECH OUTPUT: '";
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find(mark);
      if (at == std::string::npos) continue;
      const auto start = at + mark.size();
      const auto end = line.find('\'', start);
      spoken.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    }
    return spoken;
  }
  // Everything said from the utterance number `from` on, joined.
  std::string SaidSince(std::size_t from) const {
    const auto spoken = Spoken();
    std::string said;
    for (std::size_t k = from; k < spoken.size(); ++k) said += spoken[k] + " | ";
    return said;
  }

 private:
  TempDir folder_;
  mutable LogTerminal log_;
  std::optional<Process> speech_;
  std::optional<Process> orca_;
  bool ready_ = false;
};

class ScreenReaderGame : public ::testing::Test {
 protected:
  void Start(const std::string& digits) {
    game_.emplace(GameOptions{
        .windowManager = true, .digits = digits, .beforeGame = [this](XSession& session) {
          reader_.emplace(session);
          if (!reader_->Ready()) {
            const std::string log = reader_->Log();
            throw std::runtime_error("Orca did not start; its log ends: " +
                                     log.substr(log.size() > 3000 ? log.size() - 3000 : 0));
          }
        }});
  }
  // Waits until Orca has said, since utterance `from`, something holding every one of the
  // texts; says what it said instead, if not.
  ::testing::AssertionResult Hears(std::size_t from, const std::vector<std::string>& texts) {
    const auto holdsAll = [&] {
      const std::string said = reader_->SaidSince(from);
      for (const std::string& text : texts) {
        if (said.find(text) == std::string::npos) return false;
      }
      return true;
    };
    if (game_->session().WaitUntil(holdsAll, 30s)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Orca said: " << reader_->SaidSince(from);
  }
  std::size_t Said() const { return reader_->Spoken().size(); }

  std::optional<ScreenReader> reader_;
  std::optional<Game> game_;
};

TEST_F(ScreenReaderGame, OrcaNamesTheFocusFollowsTabAndSpeaksTheSpinAndTheBoxes) {
  Start("444");
  XSession& session = game_->session();
  EXPECT_TRUE(Hears(0, {"Drel", "New Game push button"})) << "at start";
  std::size_t from = Said();
  session.Key("Tab");
  EXPECT_TRUE(Hears(from, {"Exit"}));
  from = Said();
  session.Key("Tab");
  EXPECT_TRUE(Hears(from, {"Pull the arm"}));
  from = Said();
  session.Key("space");  // 4 4 4: three pairs, then the top prize
  EXPECT_TRUE(Hears(from, {"DRELPOT!"})) << "the box is read";
  ASSERT_TRUE(game_->WaitForBoxReady());
  from = Said();
  session.Key("Return");
  EXPECT_TRUE(Hears(from, {"4 4 4", "won 130", "money 230"}))
      << "the result, without moving the review";
  from = Said();
  session.Chord({"Control_L", "n"});
  // The question holds the focus, and the reader reads it with the button that has the focus,
  // however late the box's activation reaches it after the keys that opened the box.
  EXPECT_TRUE(Hears(from, {"Are you sure you want a new game?", "Yes push button"}));
  ASSERT_TRUE(game_->WaitForBoxReady());
  session.Key("Tab");  // to No
  session.Key("space");
  EXPECT_TRUE(game_->WaitForNoBox());
  // Answered Yes, the new game is heard as a spin's result is.
  session.Chord({"Control_L", "n"});
  ASSERT_TRUE(game_->WaitForBoxReady());
  from = Said();
  session.Key("Return");
  EXPECT_TRUE(Hears(from, {"New game", "0 0 0", "money 100"}));
}

}  // namespace
}  // namespace drel::xtest
