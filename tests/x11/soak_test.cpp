// A long game through the real window: a thousand spins of known reels pulled with real clicks,
// every box answered, and after every spin the reels and the money read back through the
// window's accessible texts and compared with what those reels pay. Meanwhile the program's
// resident memory may not grow, and a sanitizer build may report nothing on standard error.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/text_file.h"
#include "tests/x11/game_fixture.h"

namespace drel::xtest {
namespace {

using testing::ReadFile;

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The AT-SPI probe left running: each question is one line in, one line of texts out.
class TextReader {
 public:
  explicit TextReader(const std::vector<std::string>& names) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv = {DREL_PYTHON, DREL_ATSPI_PROBE, "serve"};
    argv.insert(argv.end(), names.begin(), names.end());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    ask_ = in[1];
    answers_ = out[0];
  }
  ~TextReader() {
    close(ask_);
    close(answers_);
    int status = 0;
    const auto end = Clock::now() + 5s;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // The texts now, joined by "|"; nothing when the probe does not answer in time.
  std::optional<std::string> Texts(std::chrono::milliseconds timeout = 30s) {
    if (write(ask_, "\n", 1) != 1) return std::nullopt;
    const auto end = Clock::now() + timeout;
    for (;;) {
      const std::size_t newline = buffered_.find('\n');
      if (newline != std::string::npos) {
        std::string line = buffered_.substr(0, newline);
        buffered_.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{answers_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[512];
      const ssize_t n = read(answers_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;  // the probe ended: it found no game or no such child
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int ask_ = -1, answers_ = -1;
  std::string buffered_;
};

bool EnableAssistiveTechnology() {
  const std::string command =
      std::string("'") + DREL_PYTHON + "' '" + DREL_ATSPI_PROBE + "' enable >/dev/null";
  return std::system(command.c_str()) == 0;
}

long ResidentKiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Spin {
  int left, middle, right;
  bool operator==(const Spin&) const = default;
  bool Triple() const { return left == middle && middle == right; }
  // What the spin adds: 10 for each equal pair of reels, and 100 more for three of a kind.
  int Pays() const {
    const int pairs = (left == middle) + (left == right) + (middle == right);
    return 10 * pairs + (Triple() ? 100 : 0);
  }
};

// Reels from a fixed generator: about one spin in nine three of a kind, pairs as they come; never
// the same reels twice running, so each spin shows on the reels.
std::vector<Spin> Spins(int count) {
  std::uint32_t state = 19;
  const auto digit = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 16) % 9) + 1;
  };
  std::vector<Spin> spins;
  while (static_cast<int>(spins.size()) < count) {
    Spin s{digit(), digit(), digit()};
    if (digit() == 1) s.middle = s.right = s.left;
    if (!spins.empty() && spins.back() == s) continue;
    spins.push_back(s);
  }
  return spins;
}

// The address sanitizer keeps freed memory in its own heap, which grows by megabytes over the
// soak while the accessibility bridge is on (by as much with no quarantine at all): the resident
// memory there measures the sanitizer, not the program. The release build's run of this test
// holds the program to the limit; the sanitizer build's run looks for reports.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryIsTheProgramsOwn = false;
#else
constexpr bool kResidentMemoryIsTheProgramsOwn = true;
#endif

TEST(Soak, AThousandSpinsPayExactlyWhatTheirReelsShowAndMemoryStaysFlat) {
  constexpr int kSpins = 1000;
  constexpr int kWarmUp = 200;  // spins before the memory is first measured: the caches are full
  ASSERT_TRUE(EnableAssistiveTechnology()) << "no AT-SPI bus on the session bus";
  const std::vector<Spin> spins = Spins(kSpins);
  std::string digits;
  int triples = 0, paying = 0;
  for (const Spin& s : spins) {
    digits += std::to_string(s.left) + std::to_string(s.middle) + std::to_string(s.right);
    triples += s.Triple();
    paying += s.Pays() > 0;
  }
  ASSERT_GT(triples, 50) << "the boxes are part of the soak";
  ASSERT_GT(paying - triples, 200) << "so are the pairs";

  const fs::path errors =
      fs::temp_directory_path() / ("drel-soak-" + std::to_string(getpid()) + ".stderr");
  Game game(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\"", DREL_SCRIPTED, digits, errors.string()}, {},
      96, false);
  XSession& session = game.session();
  TextReader reader({"Left reel", "Middle reel", "Right reel", "Money"});
  ASSERT_EQ(reader.Texts(), "0|0|0|$ 100") << "the start";

  const auto [ox, oy] = game.Origin();
  session.MoveTo(ox + kKnobAt.first, oy + kKnobAt.second);
  long money = 100;
  long residentAfterWarmUp = 0;
  std::string resident = "KiB resident every 100 spins:";
  const auto started = Clock::now();
  for (int k = 0; k < kSpins; ++k) {
    const Spin& s = spins[static_cast<std::size_t>(k)];
    SCOPED_TRACE("spin " + std::to_string(k + 1));
    // A quick click on the knob, where the pointer rests between spins.
    session.Press();
    session.Release();
    if (s.Triple()) {
      const auto box = game.WaitForBox();
      ASSERT_TRUE(box) << "three of a kind opens a box";
      ASSERT_TRUE(session.WaitUntil([&] { return session.HasInputFocus(box->window); }))
          << "the box never took the keyboard";
      session.Key("Return");
      ASSERT_TRUE(game.WaitForNoBox()) << "the box stayed open";
    }
    money += s.Pays();
    const std::string expected = std::to_string(s.left) + "|" + std::to_string(s.middle) + "|" +
                                 std::to_string(s.right) + "|$ " + std::to_string(money);
    std::optional<std::string> seen;
    // The texts change as the click is handled; the money must come to exactly this sum.
    ASSERT_TRUE(session.WaitUntil([&] { return (seen = reader.Texts()) == expected; }, 20s))
        << "expected " << expected << ", the window shows " << seen.value_or("(no answer)");
    ASSERT_EQ(session.MappedTopLevels().size(), 1u) << "a box opened without three of a kind";
    if ((k + 1) % 100 == 0) {
      resident += ' ';
      resident += std::to_string(ResidentKiB(game.process().pid()));
    }
    if (k + 1 == kWarmUp) residentAfterWarmUp = ResidentKiB(game.process().pid());
  }
  const long residentAtEnd = ResidentKiB(game.process().pid());
  ASSERT_GT(residentAfterWarmUp, 0);
  if (kResidentMemoryIsTheProgramsOwn) {
    EXPECT_LT(residentAtEnd - residentAfterWarmUp, 1024)
        << "KiB resident after " << kWarmUp << " spins: " << residentAfterWarmUp << ", after "
        << kSpins << ": " << residentAtEnd << "; " << resident;
  }
  std::printf("%d spins (%d boxes) in %.1f s; %s\n", kSpins, triples,
              std::chrono::duration<double>(Clock::now() - started).count(), resident.c_str());

  game.ClickAt(kExitAt.first, kExitAt.second);
  const auto question = game.WaitForBox();
  ASSERT_TRUE(question);
  ASSERT_TRUE(session.WaitUntil([&] { return session.HasInputFocus(question->window); }));
  session.Key("Return");  // Yes
  EXPECT_EQ(game.process().WaitForExit(30s), 0);
  const std::string written = ReadFile(errors);
  fs::remove(errors);
  for (const char* report : {"Sanitizer", "runtime error"}) {
    EXPECT_EQ(written.find(report), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace drel::xtest
