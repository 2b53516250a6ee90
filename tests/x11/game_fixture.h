// One run of the game in its own X session, and the helpers the end-to-end tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls/mouse.h"
#include "controls/twips.h"
#include "tests/decoded_image.h"
#include "tests/layout_points.h"
#include "tests/x11/x_session.h"

namespace drel::xtest {

using namespace std::chrono_literals;

constexpr unsigned long kRootColor = 0xFF00FF;  // magenta: never in the artwork

struct Rgb8 {
  int r, g, b;
};
inline Rgb8 Split(unsigned long p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// The colour at (x, y) of a decoded picture.
inline Rgb8 At(const testing::DecodedImage& image, int x, int y) {
  const unsigned char* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

inline bool Near(Rgb8 a, Rgb8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Where the tests aim at 96 dpi: the middle of a control, from the layout, and a point of bare
// wood (no control there), where a press moves the window.
inline std::pair<int, int> MiddleOf(std::size_t number) {
  const MousePoint p = testing::CentreOf(number);
  return {p.x, p.y};
}
inline const std::pair<int, int> kKnobAt = MiddleOf(ControlNumber("lblArm")),
                                 kTitleAt = MiddleOf(ControlNumber("Label1")),
                                 kNewGameAt = MiddleOf(ControlNumber("Command1")),
                                 kExitAt = MiddleOf(ControlNumber("Command2"));
inline constexpr std::pair<int, int> kWoodAt{70, 130};

// The first point of the window's rectangle, row by row, below the top rows, that the outline
// leaves out.
inline std::pair<int, int> OutsideTheOutline(const Region& outline) {
  const Rect bounds = outline.Bounds();
  for (int y = bounds.top + 20; y < bounds.bottom; ++y) {
    for (int x = bounds.left; x < bounds.right; ++x) {
      if (!outline.Contains(x, y)) return {x, y};
    }
  }
  return {-1, -1};
}

// Whether the game's window shows its first frame: the first reel's grey.
inline bool ShowsTheReels(XSession& session, ::Window window, float tpp) {
  const auto [ox, oy] = session.Position(window);
  const int x = testing::FormSizeAt(tpp).width * 4 / 10;
  const int y =
      TwipsToPixels(static_cast<float>(kControls[ControlNumber("lbl1") - 1].top), tpp) + 3;
  const Rgb8 reel = Split(session.Pixel(ox + x, oy + y));
  return reel.r == reel.g && reel.g == reel.b && reel.r > 150;
}

// The game's own hand cursor, by its size and hot spot.
inline bool IsHand(const XSession::PointerShape& c, const HandDesign& hand = HandAt(0)) {
  return c.width == hand.size && c.height == hand.size && c.xhot == hand.hotX &&
         c.yhot == hand.hotY;
}

// How a test starts one of the programs that show the game's window, with scripted reels.
struct Launcher {
  std::string name;                   // names the test instances: "Qt", "Wine"
  std::vector<std::string> command;   // the program and its arguments; the digits come last
  std::vector<std::string> settings;  // added to the session's environment
};

inline void PrintTo(const Launcher& launcher, std::ostream* out) {
  *out << launcher.name;
}

// The Qt front end built with a scripted random source.
inline Launcher QtProgram() {
  return {"Qt", {DREL_SCRIPTED}, {}};
}

// Every program this build can test: the Qt one, and Drel.exe under Wine when a windows build
// was given (DREL_WINDOWS_BUILD).
inline std::vector<Launcher> FrontEnds() {
  std::vector<Launcher> launchers{QtProgram()};
#ifdef DREL_WINDOWS_SCRIPTED
  launchers.push_back(
      {"Wine", {"wine", DREL_WINDOWS_SCRIPTED}, {"WINEPREFIX=" DREL_WINEPREFIX, "WINEDEBUG=-all"}});
#endif
  return launchers;
}

// The launcher for a run under a window manager: Drel.exe then runs in a prefix that leaves its
// windows to the manager, as a prefix Wine makes by default does, and not in one whose windows
// Wine places itself past any manager.
inline Launcher UnderAWindowManager(Launcher launcher) {
#ifdef DREL_WINEPREFIX_MANAGED
  std::replace(launcher.settings.begin(), launcher.settings.end(),
               std::string("WINEPREFIX=" DREL_WINEPREFIX),
               std::string("WINEPREFIX=" DREL_WINEPREFIX_MANAGED));
#endif
  return launcher;
}

struct GameOptions {
  int dpi = 96;
  bool windowManager = false;
  std::vector<std::string> desktop = {};  // a desktop's window manager to run instead of openbox
  std::string digits = {};                // the scripted reels, as the scripted programs read them
  // The X screen's size; by default one the window fits in at its density.
  std::optional<std::pair<int, int>> screen = std::nullopt;
  // What runs in the session before the game starts, once its window manager is up: a screen
  // reader that must hear the game from its first window on.
  std::function<void(XSession&)> beforeGame = {};
};

// One run of the game in its own X session.
class Game {
 public:
  explicit Game(const GameOptions& options = {}, const Launcher& launcher = QtProgram())
      : Game(WithDigits(launcher.command, options.digits),
             (options.windowManager || !options.desktop.empty() ? UnderAWindowManager(launcher)
                                                                : launcher)
                 .settings,
             options.dpi, options.windowManager, options.desktop, options.beforeGame,
             options.screen) {}

  // Any program that shows the game's window: argv, and settings added to the environment.
  Game(const std::vector<std::string>& argv, const std::vector<std::string>& settings, int dpi,
       bool windowManager, const std::vector<std::string>& desktop = {},
       const std::function<void(XSession&)>& beforeGame = {},
       std::optional<std::pair<int, int>> screen = std::nullopt)
      : session_(screen.value_or(ScreenFor(dpi)).first, screen.value_or(ScreenFor(dpi)).second),
        underWine_(!argv.empty() && argv.front() == "wine") {
    if (dpi != 96) session_.SetXftDpi(dpi);
    session_.SetRootColor(kRootColor);
    if (!desktop.empty()) {
      session_.StartDesktop(desktop);
    } else if (windowManager) {
      session_.StartWindowManager();
    }
    if (beforeGame) beforeGame(session_);
    tpp_ = 1440.0f / static_cast<float>(dpi);
    width_ = testing::FormSizeAt(tpp_).width;
    height_ = testing::FormSizeAt(tpp_).height;
    auto environment = session_.Environment();
    environment.insert(environment.end(), settings.begin(), settings.end());
    process_.emplace(argv, environment);
    const auto found = session_.WaitForWindow([this](const XSession::TopLevel& t) {
      return t.title == "Drel" && t.width == width_ && t.height == height_;
    });
    if (!found) throw std::runtime_error(WhyNoWindow());
    window_ = *found;
    // Painted: the first reel's grey shows.
    const bool painted =
        session_.WaitUntil([this] { return ShowsTheReels(session_, window(), tpp_); });
    if (!painted) throw std::runtime_error("the game's window was never painted");
  }

  // The screen the game runs on: 1024 x 768, or at more than 192 dpi one the window fits in
  // whole with room around it (at 288 dpi the window is 819 x 816 pixels).
  static std::pair<int, int> ScreenFor(int dpi) {
    return dpi > 192 ? std::pair{2048, 1536} : std::pair{1024, 768};
  }

  static std::vector<std::string> WithDigits(std::vector<std::string> command,
                                             const std::string& digits) {
    command.push_back(digits);
    return command;
  }

  static int TwipsToPixelsOf(int twips, float tpp) {
    return TwipsToPixels(static_cast<float>(twips), tpp);
  }

  XSession& session() { return session_; }
  Process& process() { return *process_; }
  ::Window window() const { return window_.window; }
  float tpp() const { return tpp_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::pair<int, int> Origin() { return session_.Position(window_.window); }
  unsigned long ScreenAt(int x, int y) {
    const auto [ox, oy] = session_.Position(window_.window);
    return session_.Pixel(ox + x, oy + y);
  }
  void ClickAt(int x, int y) {
    const auto [ox, oy] = Origin();
    session_.Click(ox + x, oy + y);
  }
  void ClickAt(MousePoint p) { ClickAt(p.x, p.y); }
  // A drag with a mouse button from a point of the window, by dx, dy.
  void DragFrom(std::pair<int, int> at, int dx, int dy, int button = 1) {
    const auto [ox, oy] = Origin();
    session_.Drag(ox + at.first, oy + at.second, ox + at.first + dx, oy + at.second + dy, 10,
                  button);
  }
  // A left drag of the wood as a player makes it, watching the window: each step of the pointer
  // waits until the window has come along. A window manager may take the pointer for its move
  // only after the first motions have passed (on a loaded machine, long after); it then follows
  // the next motion, so while the window lags the pointer is nudged a pixel and back.
  void DragWatching(std::pair<int, int> at, int dx, int dy, int steps = 10) {
    const auto start = Origin();
    const int x = start.first + at.first, y = start.second + at.second;
    session_.MoveTo(x, y);
    session_.Press(1);
    for (int k = 1; k <= steps; ++k) {
      const int sx = dx * k / steps, sy = dy * k / steps;
      session_.MoveTo(x + sx, y + sy);
      int polls = 0;
      session_.WaitUntil([&] {
        if (Origin() == std::pair{start.first + sx, start.second + sy}) return true;
        if (++polls % 10 == 0) {
          session_.MoveTo(x + sx - 1, y + sy);
          session_.MoveTo(x + sx, y + sy);
        }
        return false;
      });
    }
    session_.Release(1);
  }
  // Whether the window comes to lie dx, dy from where its corner was; where it is, if not.
  ::testing::AssertionResult MovesBy(std::pair<int, int> start, int dx, int dy) {
    const std::pair<int, int> end{start.first + dx, start.second + dy};
    if (session_.WaitUntil([&] { return Origin() == end; })) return ::testing::AssertionSuccess();
    const auto [x, y] = Origin();
    return ::testing::AssertionFailure() << "from " << start.first << "," << start.second << " to "
                                         << x << "," << y << ", not by " << dx << "," << dy;
  }
  std::vector<unsigned long> Snapshot() {
    const auto [ox, oy] = Origin();
    return session_.Pixels(ox, oy, width_, height_);
  }
  // A message box, by its text's absence of a shape: any other mapped top-level window.
  std::optional<XSession::TopLevel> WaitForBox(std::chrono::milliseconds timeout = 30s) {
    return session_.WaitForWindow(
        [this](const XSession::TopLevel& t) { return t.window != window_.window; }, timeout);
  }
  // A box that takes keys: something is painted in it, and it holds the input focus, or the
  // focus follows the pointer (Wine's way without a window manager), which rests on the game's
  // window, and the program hands the keys to its modal box. Wine hands it every key that
  // reaches one of the program's windows, since the Windows focus decides there, so under Wine
  // the focus may also stay on the game's window: without a manager Wine sets it on the box as
  // it activates it, and when that comes before the box's map the X server refuses it (BadMatch)
  // and nothing tries again.
  std::optional<XSession::TopLevel> WaitForBoxReady(std::chrono::milliseconds timeout = 30s) {
    const auto box = WaitForBox(timeout);
    if (!box) return std::nullopt;
    const bool ready = session_.WaitUntil(
        [&] {
          if (!session_.HasInputFocus(box->window) && !session_.FocusFollowsPointer() &&
              !(underWine_ && session_.HasInputFocus(window_.window))) {
            return false;
          }
          // Where it is now: a manager may place the box after it was first seen.
          const auto [x, y] = session_.Position(box->window);
          const auto pixels = session_.Pixels(x, y, box->width, box->height);
          return std::any_of(pixels.begin(), pixels.end(),
                             [&](unsigned long p) { return p != pixels.front(); });
        },
        timeout);
    if (!ready) return std::nullopt;
    return box;
  }
  bool WaitForNoBox() {
    return session_.WaitUntil([this] {
      for (const auto& t : session_.MappedTopLevels()) {
        if (t.window != window_.window) return false;
      }
      return true;
    });
  }
  void AnswerWithEnter() {
    ASSERT_TRUE(WaitForBoxReady()) << "no message box opened and took the focus";
    session_.Key("Return");
    ASSERT_TRUE(WaitForNoBox()) << "the box did not close";
  }

 private:
  // What there was instead of the game's window: whether the program still runs, and the windows.
  std::string WhyNoWindow() {
    std::string why = "the game's window did not appear (";
    if (process_->Running()) {
      why += "the program still runs";
    } else {
      why += "the program ended with status " + std::to_string(process_->WaitForExit(0ms).value());
    }
    why += "); mapped windows:";
    for (const auto& t : session_.MappedTopLevels()) {
      why += " \"" + t.title + "\" " + std::to_string(t.width) + "x" + std::to_string(t.height);
    }
    return why;
  }

  XSession session_;
  bool underWine_;  // the program is a Windows one, run by Wine
  std::optional<Process> process_;
  XSession::TopLevel window_{};
  float tpp_ = 15;
  int width_ = 0, height_ = 0;
};

}  // namespace drel::xtest
