// Whole-process figures of the real programs under Xvfb, run alternately in the same session:
// what the user waits for, timed by the X server's own events from the program's start: the
// window mapped (MapNotify), shaped (ShapeNotify) and first painted (the first Damage after
// which the window's pixels are what it settles on, no longer the screen behind); and the peak
// resident memory. Then the CPU time and wake-ups of ten idle seconds.
//   startup_harness [--no-idle] RUNS "NAME=[VAR=VALUE]... PROGRAM [ARGS]"...
//                   [-- WINE_PREFIX NAME=EXE NAME=EXE...]
// The first program is the one measured; every other is one it is compared with. Settings before
// a program are added to its environment, as env(1) takes them (a font configuration, a desktop).
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/floor_scene.h"
#include "tests/x11/x_session.h"

namespace {

using namespace drel::xtest;
using Clock = std::chrono::steady_clock;
constexpr unsigned long kBehind = 0xFF00FF;  // the root's colour: never in the artwork

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> settings;  // added to the environment
};

struct Run {
  std::optional<double> mappedMs, shapedMs, paintedMs;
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

// Points inside every program's window and inside Drel's outline.
constexpr std::array<std::pair<int, int>, 5> kProbes = {
    {{136, 100}, {70, 130}, {120, 212}, {250, 42}, {104, 120}}};

std::array<unsigned long, kProbes.size()> Probe(XSession& session, Window window) {
  const auto [x, y] = session.Position(window);
  std::array<unsigned long, kProbes.size()> values{};
  for (std::size_t k = 0; k < kProbes.size(); ++k) {
    values[k] = session.Pixel(x + kProbes[k].first, y + kProbes[k].second);
  }
  return values;
}

// Starts the program and follows its window through the server's events until its pixels have
// stayed unchanged for a while; optionally idles; then closes it.
Run Measure(const Program& program, Idle* idle) {
  XSession session;
  session.SetRootColor(kBehind);
  Display* d = session.display();
  int shapeEvent = 0, damageEvent = 0, error = 0;
  XShapeQueryExtension(d, &shapeEvent, &error);
  XDamageQueryExtension(d, &damageEvent, &error);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  session.Sync();
  auto environment = session.Environment();
  for (const std::string& setting : program.settings) {
    const std::string key = setting.substr(0, setting.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
    environment.push_back(setting);
  }

  const auto start = Clock::now();
  const auto sinceStart = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  Process process(program.argv, environment);
  Run run;
  Window main = 0;
  std::map<Window, double> firstShaped;
  std::map<Window, Damage> damages;
  // Each damage of the main window, with what the probes showed after it.
  std::vector<std::pair<double, std::array<unsigned long, kProbes.size()>>> frames;
  auto lastChange = Clock::now();
  const auto settled = [&] {
    return !frames.empty() && Clock::now() - lastChange > std::chrono::milliseconds(300);
  };
  pollfd connection{ConnectionNumber(d), POLLIN, 0};
  while (!settled() && Clock::now() - start < std::chrono::seconds(30)) {
    if (XPending(d) == 0) {
      poll(&connection, 1, 5);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    const double at = sinceStart();
    if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d)) {
      XShapeSelectInput(d, e.xcreatewindow.window, ShapeNotifyMask);
      damages[e.xcreatewindow.window] =
          XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (e.type == MapNotify && main == 0) {
      XWindowAttributes a;
      XGetWindowAttributes(d, e.xmap.window, &a);
      if (a.width == drel::bench::kWindowWidth && a.height == drel::bench::kWindowHeight) {
        main = e.xmap.window;
        run.mappedMs = at;
      }
    } else if (e.type == shapeEvent + ShapeNotify) {
      const auto* shape = reinterpret_cast<const XShapeEvent*>(&e);
      if (shape->kind == ShapeBounding) firstShaped.try_emplace(shape->window, at);
    } else if (e.type == damageEvent + XDamageNotify) {
      const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&e);
      XDamageSubtract(d, damage->damage, None, None);
      if (damage->drawable == main && main != 0) {
        const auto probes = Probe(session, main);
        if (frames.empty() || frames.back().second != probes) lastChange = Clock::now();
        frames.emplace_back(at, probes);
      }
    }
  }
  if (main != 0 && firstShaped.count(main) != 0) run.shapedMs = firstShaped[main];
  // The first frame: the first damage after which the probes show what the window settled on.
  if (!frames.empty()) {
    const auto final = frames.back().second;
    const bool painted =
        std::none_of(final.begin(), final.end(), [](unsigned long p) { return p == kBehind; });
    auto first = frames.end();
    for (auto it = frames.end(); it != frames.begin() && (it - 1)->second == final;) first = --it;
    if (painted && first != frames.end()) run.paintedMs = first->first;
  }
  if (idle != nullptr) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto before = CpuAndSwitches(process.pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const auto after = CpuAndSwitches(process.pid());
    idle->cpuMs = static_cast<double>(after.first - before.first) * 1000.0 /
                  static_cast<double>(sysconf(_SC_CLK_TCK));
    idle->wakeUps = after.second - before.second;
  }
  for (const auto& [window, damage] : damages) XDamageDestroy(d, damage);
  if (main != 0) session.RequestClose(main);
  process.WaitForExit(std::chrono::seconds(10));
  run.peakKiB = process.PeakResidentKiB();
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Cell(const std::vector<double>& v, const char* unit) {
  if (v.empty()) return "—";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %s", Median(v), unit);
  return text;
}

// The median of per-round ratios, with their smallest and largest.
std::string Ratio(const std::vector<double>& ratios) {
  if (ratios.empty()) return "—";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f..%.2f)", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  return text;
}

struct Figures {
  std::vector<double> mapped, shaped, painted, mib;
};

void Push(std::vector<double>& to, const std::optional<double>& value) {
  if (value) to.push_back(*value);
}

// Every program once a round, the order turned each round, so drift in the machine hits all
// alike; ratios are taken within a round.
void Compare(const std::vector<Program>& programs, int runs) {
  const std::size_t n = programs.size();
  std::vector<Figures> figures(n);
  std::vector<std::vector<double>> frameRatio(n), memoryRatio(n);
  int failed = 0;
  for (int k = 0; k < runs; ++k) {
    std::vector<Run> round(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t p = (i + static_cast<std::size_t>(k)) % n;
      round[p] = Measure(programs[p], nullptr);
      const auto ms = [](const std::optional<double>& v) { return v ? *v : -1.0; };
      std::fprintf(stderr, "round %d %s: mapped %.1f shaped %.1f painted %.1f ms, %ld KiB\n", k,
                   programs[p].name.c_str(), ms(round[p].mappedMs), ms(round[p].shapedMs),
                   ms(round[p].paintedMs), round[p].peakKiB);
    }
    for (std::size_t p = 0; p < n; ++p) {
      Push(figures[p].mapped, round[p].mappedMs);
      Push(figures[p].shaped, round[p].shapedMs);
      Push(figures[p].painted, round[p].paintedMs);
      figures[p].mib.push_back(static_cast<double>(round[p].peakKiB) / 1024.0);
      if (!round[p].paintedMs) ++failed;
      if (round[0].paintedMs && round[p].paintedMs) {
        frameRatio[p].push_back(*round[0].paintedMs / *round[p].paintedMs);
      }
      if (round[p].peakKiB > 0) {
        memoryRatio[p].push_back(static_cast<double>(round[0].peakKiB) /
                                 static_cast<double>(round[p].peakKiB));
      }
    }
  }
  std::printf(
      "\n%d alternating rounds (medians; ratios are %s against each, median of rounds "
      "(least..most))%s\n\n",
      runs, programs[0].name.c_str(), failed ? ", some runs never painted" : "");
  std::printf("| %-16s | %9s | %9s | %11s | %9s | %-20s | %-20s |\n", "program", "mapped", "shaped",
              "first frame", "peak RSS", "first-frame ratio", "peak-RSS ratio");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (std::size_t p = 0; p < n; ++p) {
    std::printf("| %-16s | %9s | %9s | %11s | %9s | %-20s | %-20s |\n", programs[p].name.c_str(),
                Cell(figures[p].mapped, "ms").c_str(), Cell(figures[p].shaped, "ms").c_str(),
                Cell(figures[p].painted, "ms").c_str(), Cell(figures[p].mib, "MiB").c_str(),
                p == 0 ? "" : Ratio(frameRatio[p]).c_str(),
                p == 0 ? "" : Ratio(memoryRatio[p]).c_str());
  }
}

void CompareIdle(const Program& program, const Program& floor) {
  Idle a, b;
  Measure(program, &a);
  Measure(floor, &b);
  std::printf(
      "\nOver 10 idle seconds: %s %.1f ms CPU, %ld wake-ups; %s %.1f ms CPU, %ld wake-ups "
      "(goal: 0)\n",
      program.name.c_str(), a.cpuMs, a.wakeUps, floor.name.c_str(), b.cpuMs, b.wakeUps);
}

Program Parse(const std::string& argument, const std::vector<std::string>& launcher,
              const std::vector<std::string>& settings) {
  const auto equals = argument.find('=');
  Program program{argument.substr(0, equals), launcher, settings};
  // Settings, then the program and its arguments.
  std::istringstream words(argument.substr(equals + 1));
  for (std::string word; words >> word;) {
    const bool setting =
        program.argv.size() == launcher.size() && word.find('=') != std::string::npos;
    (setting ? program.settings : program.argv).push_back(word);
  }
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  const bool idle = argc < 2 || std::string(argv[1]) != "--no-idle";
  const int first = idle ? 1 : 2;
  if (argc < first + 3) {
    std::fprintf(stderr,
                 "usage: %s [--no-idle] RUNS \"NAME=[VAR=VALUE]... PROGRAM [ARGS]\"... "
                 "[-- WINE_PREFIX NAME=EXE NAME=EXE...]\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::stoi(argv[first]);
  std::vector<Program> native, wine;
  int k = first + 1;
  for (; k < argc && std::string(argv[k]) != "--"; ++k) native.push_back(Parse(argv[k], {}, {}));
  if (native.size() >= 2) {
    Compare(native, runs);
    if (idle) CompareIdle(native[0], native[1]);
  }
  if (k + 2 < argc) {
    const std::vector<std::string> settings = {std::string("WINEPREFIX=") + argv[k + 1],
                                               "WINEDEBUG=-all"};
    for (k += 2; k < argc; ++k) wine.push_back(Parse(argv[k], {"wine"}, settings));
    Compare(wine, std::max(runs / 2, 5));
  }
  return 0;
}
