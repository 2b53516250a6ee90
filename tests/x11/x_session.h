// A virtual X session for tests that drive the real program: an Xvfb server on a display number
// it picks itself, optional window manager, child processes, and the X calls the tests need.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/x11/temp_dir.h"
#include "window/region.h"

namespace drel::xtest {

// A child process, ended when this goes away.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  Process(Process&& other) noexcept;
  Process& operator=(Process&&) = delete;
  ~Process();
  // The exit status once it has ended within the timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  int pid() const { return pid_; }
  // Once it has ended: the most resident memory it ever had, in KiB.
  long PeakResidentKiB() const { return peakResidentKiB_; }

 private:
  int pid_ = -1;
  std::optional<int> status_;
  long peakResidentKiB_ = 0;
};

// ":N" for display number N.
inline std::string DisplayName(int number) {
  std::string name = ":";  // appended, not ":" + ...: GCC 12 warns falsely (-Wrestrict) on that
  name += std::to_string(number);
  return name;
}

// Xvfb with these options, on a display number it picks itself, which it returns; its
// standard error goes to errors where one is named. Throws when the server named no display.
int StartXvfb(std::optional<Process>& server, const std::vector<std::string>& options,
              const std::string& errors = "");

// The environment for a client of the X server on display (":N"): this process's, without its
// display, Wayland and toolkit settings.
std::vector<std::string> ClientEnvironment(const std::string& display);

class XSession {
 public:
  // depth: bits a pixel of the screen's default visual; 8 gives palette colours alone.
  explicit XSession(int width = 1024, int height = 768, int depth = 24);
  // On an X server another program runs, such as a compositor's Xwayland: ":N".
  explicit XSession(const std::string& display);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  ::Display* display() const { return display_; }
  std::string Name() const { return DisplayName(number_); }
  std::vector<std::string> Environment() const;

  void SetXftDpi(int dpi);
  void SetRootColor(unsigned long rgb);
  // A desktop's settings manager for the session's lifetime, with these settings: the bytes of
  // its _XSETTINGS_SETTINGS property.
  void ManageSettings(const std::vector<std::uint8_t>& settings);
  void StartWindowManager();
  // A desktop's window manager, on a login of its own: a runtime folder, settings, data and
  // cache of its own and a session bus of its own, none of them the caller's.
  void StartDesktop(const std::vector<std::string>& command);
  // A window of the desktop type over the whole screen, below every other, in one colour; it
  // hears the presses that reach it. Under a window manager: shown once the manager has it.
  ::Window ShowDesktopWindow(unsigned long rgb);
  // Whether a press of the pointer reached this window since the last call.
  bool PressReached(::Window window) { return !PressesAt(window).empty(); }
  // Where on the screen the presses that reached this window since the last call were.
  std::vector<std::pair<int, int>> PressesAt(::Window window);

  // Top-level windows that are mapped, with their title.
  struct TopLevel {
    ::Window window;
    std::string title;
    int x, y, width, height;
  };
  std::vector<TopLevel> MappedTopLevels();
  // The limits are generous: on a loaded two-core machine a start can take many seconds, and
  // a wait that succeeds returns as soon as its condition holds.
  std::optional<TopLevel> WaitForWindow(
      const std::function<bool(const TopLevel&)>& match,
      std::chrono::milliseconds timeout = std::chrono::seconds(60));
  bool WaitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // Whether the keyboard's focus is on this window or one inside it.
  bool HasInputFocus(::Window window);
  // Whether keys go to whichever window the pointer is in (PointerRoot).
  bool FocusFollowsPointer();
  // Another client's window takes the keyboard's focus: a small one of the session's own, in the
  // screen's top-left corner, shown for it.
  void TakeTheFocus();
  // Where a window's client area is on the screen.
  std::pair<int, int> Position(::Window window);
  Region Shape(::Window window);
  // The screen's colour at a point, as 0xRRGGBB.
  unsigned long Pixel(int x, int y);
  std::vector<unsigned long> Pixels(int x, int y, int width, int height);

  // Real input, through the XTEST extension.
  void MoveTo(int x, int y);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(int x, int y, int button = 1);
  void Drag(int fromX, int fromY, int toX, int toY, int steps = 10, int button = 1);
  void Key(const char* keysym);
  // A key held down, and let go: between the two the server repeats it as a held key repeats.
  void KeyDown(const char* keysym);
  void KeyUp(const char* keysym);
  // How soon, and how often then, the server repeats a held key.
  void SetKeyRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval);
  // Keys held down together in order, then released in reverse: {"Alt_L", "F4"}.
  void Chord(std::initializer_list<const char*> keysyms);
  // The current cursor's size and hot spot.
  struct PointerShape {
    int width, height, xhot, yhot;
  };
  PointerShape CurrentCursor();
  void Sync();
  // Asks a window to close, as a window manager's close command (Alt+F4) does.
  void RequestClose(::Window window);
  // Asks the window manager to close a window, as a taskbar or a pager does.
  void AskTheManagerToClose(::Window window);
  // Whether the window manager answers a request: it has then handled everything sent before.
  bool WindowManagerAnswers();

 private:
  int number_ = -1;
  std::optional<Process> server_;
  std::optional<TempDir> login_;  // the desktop's home, runtime folder and settings
  std::optional<Process> windowManager_;
  ::Display* display_ = nullptr;
};

}  // namespace drel::xtest
