// Whole-process figures of the real programs under Xvfb, each against its baseline, run
// alternately in the same session: start-up to the first mapped, shaped and painted frame, peak
// resident memory, and the CPU time and wake-ups of ten idle seconds.
//   startup_harness RUNS DREL BASELINE BASELINE_WITH_TEXT [WINE_PREFIX DREL_EXE BASELINE_EXE]
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/x_session.h"

namespace {

using namespace drel::xtest;
using Clock = std::chrono::steady_clock;

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> settings;  // added to the environment
};

struct Run {
  double startupMs = 0;
  long peakKiB = 0;
};

struct Idle {
  double cpuMs = 0;
  long wakeUps = 0;
};

// The process's CPU time in clock ticks and its context switches, from /proc.
std::pair<long, long> CpuAndSwitches(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
  const long ticks = f.size() > 12 ? std::stol(f[11]) + std::stol(f[12]) : 0;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long switches = 0;
  for (std::string l; std::getline(status, l);) {
    if (l.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        l.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      switches += std::stol(l.substr(l.find(':') + 1));
    }
  }
  return {ticks, switches};
}

// Starts the program, waits for its painted window, optionally idles, then closes it.
Run Measure(const Program& program, Idle* idle) {
  XSession session;
  session.SetRootColor(0xFF00FF);
  auto environment = session.Environment();
  environment.insert(environment.end(), program.settings.begin(), program.settings.end());
  const auto start = Clock::now();
  Process process(program.argv, environment);
  std::optional<XSession::TopLevel> window;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    if (!window) {
      for (const auto& t : session.MappedTopLevels()) {
        if (t.title == "Drel" && t.width == 273 && t.height == 272) window = t;
      }
    }
    // Painted: the middle of the window (a reel, or the baseline's fill) is no longer the root.
    if (window) {
      const auto [x, y] = session.Position(window->window);
      if (session.Pixel(x + 136, y + 100) != 0xFF00FF) break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  Run run;
  run.startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (idle != nullptr) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto before = CpuAndSwitches(process.pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const auto after = CpuAndSwitches(process.pid());
    idle->cpuMs = static_cast<double>(after.first - before.first) * 1000.0 /
                  static_cast<double>(sysconf(_SC_CLK_TCK));
    idle->wakeUps = after.second - before.second;
  }
  if (window) session.RequestClose(window->window);
  process.WaitForExit(std::chrono::seconds(10));
  run.peakKiB = process.PeakResidentKiB();
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0
                   : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

void Row(const char* figure, double drel, double baseline, const char* unit, const char* goal) {
  std::printf("| %-34s | %10.1f %-3s | %10.1f %-3s | %6.2f | %-18s |\n", figure, drel, unit,
              baseline, unit, baseline > 0 ? drel / baseline : 0.0, goal);
}

void Compare(const Program& drel, const Program& baseline, int runs, bool withIdle) {
  std::vector<double> drelStart, baseStart;
  std::vector<double> drelMem, baseMem;
  for (int k = 0; k < runs; ++k) {  // alternating, so drift in the machine hits both alike
    const Run d = Measure(drel, nullptr);
    const Run b = Measure(baseline, nullptr);
    drelStart.push_back(d.startupMs);
    baseStart.push_back(b.startupMs);
    drelMem.push_back(static_cast<double>(d.peakKiB) / 1024.0);
    baseMem.push_back(static_cast<double>(b.peakKiB) / 1024.0);
  }
  const auto [dMin, dMax] = std::minmax_element(drelStart.begin(), drelStart.end());
  const auto [bMin, bMax] = std::minmax_element(baseStart.begin(), baseStart.end());
  std::printf(
      "\n%s against %s, %d alternating runs (start-up min..max: %.1f..%.1f ms against %.1f..%.1f "
      "ms)\n\n",
      drel.name.c_str(), baseline.name.c_str(), runs, *dMin, *dMax, *bMin, *bMax);
  std::printf("| %-34s | %14s | %14s | %6s | %-18s |\n", "figure", drel.name.c_str(),
              baseline.name.c_str(), "ratio", "goal");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
              std::string(16, '-').c_str(), std::string(8, '-').c_str(),
              std::string(20, '-').c_str());
  Row("start-up to first painted frame", Median(drelStart), Median(baseStart), "ms",
      "ratio <= 1.10");
  Row("peak resident memory", Median(drelMem), Median(baseMem), "MiB", "ratio <= 1.15");
  if (withIdle) {
    Idle d, b;
    Measure(drel, &d);
    Measure(baseline, &b);
    Row("CPU time over 10 idle seconds", d.cpuMs, b.cpuMs, "ms", "0");
    Row("wake-ups over 10 idle seconds", static_cast<double>(d.wakeUps),
        static_cast<double>(b.wakeUps), "", "0");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 8) {
    std::fprintf(
        stderr,
        "usage: %s RUNS DREL BASELINE BASELINE_WITH_TEXT [WINE_PREFIX DREL_EXE BASELINE_EXE]\n",
        argv[0]);
    return 2;
  }
  const int runs = std::stoi(argv[1]);
  Compare({"Drel", {argv[2]}, {}}, {"Qt floor", {argv[3]}, {}}, runs, true);
  // What the floor costs once it draws text in Drel's three faces.
  Compare({"Drel", {argv[2]}, {}}, {"floor + text", {argv[4]}, {}}, runs, false);
  if (argc == 8) {
    const std::vector<std::string> wine = {std::string("WINEPREFIX=") + argv[5], "WINEDEBUG=-all"};
    Compare({"Drel.exe", {"wine", argv[6]}, wine}, {"Win32 floor", {"wine", argv[7]}, wine},
            std::max(runs / 2, 5), false);
  }
  return 0;
}
