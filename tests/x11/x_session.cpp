// Xvfb, child processes and X requests for the end-to-end tests.
#include "tests/x11/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

// Starts programs as child processes and drives an X server as a user would: it injects pointer
// and key input, reads pixels and windows back, and talks to window managers. A session either
// starts its own Xvfb, whose display number comes back through a pipe, or connects to a display
// that already runs. Its requests share one connection, and most methods that change something end
// with a sync, so that the server has carried out the request before the test goes on. What other
// programs do in answer comes later, and is waited for by polling against a deadline. Child
// processes lead their own process groups, so ending one also signals the helpers in its group.
extern char** environ;

namespace drel::xtest {
namespace {

using Clock = std::chrono::steady_clock;

// The interval between polls and between the steps of simulated input; it blocks the calling
// thread.
void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Windows come and go while the tests look at them (a message box closes); a request about one
// that is gone is answered with an error, which Xlib's default handler would make fatal.
int IgnoreXError(::Display*, XErrorEvent*) {
  // Xlib ignores the returned value. The failed call still reports through its own result, a zero
  // or a null, which the callers below test. The handler is set for the whole process, not for one
  // connection.
  return 0;
}

// How many items a window's property of this type holds (up to 16), 0 without one.
unsigned long PropertyLength(::Display* display, ::Window window, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A property of another type leaves the count at 0, as does a window that is gone. The length of
  // 16 is in 32-bit units, which are also the items of the properties asked about here.
  XGetWindowProperty(display, window, property, 0, 16, False, type, &actual, &format, &count,
                     &after, &data);
  // Xlib may hand back a buffer even for an empty property, so freeing depends on the pointer and
  // not on the count.
  if (data != nullptr) XFree(data);
  return count;
}

// A client message of 32-bit values about a window.
XEvent MessageAbout(::Window window, Atom type, long first, long second) {
  // Zeroed first, so the message's three remaining data values go out as 0.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  return event;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null is the end mark that exec needs for both arguments and environment.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// A setting appended to an environment replaces any earlier one of its name, which the program
// would otherwise find first: the Wine prefix a test names, a desktop's own runtime directory.
std::vector<std::string> LastOfEachName(const std::vector<std::string>& environment) {
  std::vector<std::string> kept;
  std::set<std::string> names;
  for (auto entry = environment.rbegin(); entry != environment.rend(); ++entry) {
    // Walking backwards, the first entry met for a name is the last one given. For A=1, B=2, A=3
    // this keeps A=3 and B=2, and the reversal below restores their order as B=2, A=3. An entry
    // without an equals sign counts as a name in whole.
    if (names.insert(entry->substr(0, entry->find('='))).second) kept.push_back(*entry);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

}  // namespace

// Only a failed fork throws. A program that cannot be executed shows up later, as exit status 127.
// Output and errors go where the test's own go, while input is empty.
Process::Process(const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment) {
  auto args = CStrings(argv);
  // Kept in a named variable because env points into its strings until the exec.
  const std::vector<std::string> settings = LastOfEachName(environment);
  auto env = CStrings(settings);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The child leads a new group whose number is its pid; the destructor's kill of the negative
    // pid relies on this.
    setpgid(0, 0);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec fails. _exit ends the copy at once, without running the test
    // program's exit handlers or flushing its buffered output a second time.
    _exit(127);
  }
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), status_(other.status_), peakResidentKiB_(other.peakResidentKiB_) {
  // With a pid of -1 the moved-from object counts as not running, so its destructor signals
  // nothing.
  other.pid_ = -1;
}

// Also collects the exit status, so a finished child is reaped by the first call that finds it
// ended. Once status_ is set the pid is not waited for again, since the system may give it to
// another process.
bool Process::Running() {
  if (pid_ < 0 || status_) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
    // A death by signal becomes 128 plus its number, as shells report it: SIGKILL, 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux gives this in KiB, and it is known only once the child has been reaped.
    peakResidentKiB_ = usage.ru_maxrss;
    return false;
  }
  return true;
}

// Gives no value when the time runs out, and leaves the process running. Running() is asked before
// the clock, so an exit during the last pause is still seen, and a timeout of zero still looks
// once.
std::optional<int> Process::WaitForExit(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Running() && Clock::now() < end) Pause(10);
  return status_;
}

Process::~Process() {
  if (pid_ < 0 || !Running()) return;
  // The negative pid addresses the whole group, so helpers the program started in it get the
  // signal too. SIGTERM gives them three seconds to finish before SIGKILL.
  kill(-pid_, SIGTERM);
  if (!WaitForExit(std::chrono::seconds(3))) {
    kill(-pid_, SIGKILL);
    WaitForExit(std::chrono::seconds(3));
  }
}

// Returns the display number and leaves the running server in the caller's optional. A non-empty
// errors names the file that receives the server's error output.
int StartXvfb(std::optional<Process>& server, const std::vector<std::string>& options,
              const std::string& errors) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // -displayfd: the server picks a free display number and writes it back.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1])};
  argv.insert(argv.end(), options.begin(), options.end());
  // The shell takes the word after its script as $0, here the file's name, and the rest as "$@",
  // the server's command. Because of exec the server replaces the shell and keeps its pid, so the
  // Process still refers to the server itself.
  if (!errors.empty()) argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", errors});
  server.emplace(argv, std::vector<std::string>{"PATH=/usr/bin:/bin"});
  // The parent's copy of the writing end must go before the read. Otherwise a server that dies
  // without writing would never bring the end of the file, and the loop below would wait forever.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // The number arrives as text with a newline, so "99" and a newline give 99. Nothing before the
  // end of the pipe means that the server quit first.
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  return std::stoi(number);
}

XSession::XSession(int width, int height, int depth) {
  // With -noreset the server keeps its state, such as properties on the root window, when its last
  // client disconnects.
  number_ = StartXvfb(
      server_, {"-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
                "-nolisten", "tcp", "-noreset"});
  display_ = XOpenDisplay(Name().c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open " + Name());
  XSetErrorHandler(&IgnoreXError);
}

// Joins a display that someone else runs and starts no server. The name must begin with the colon:
// ":5" gives 5, and so does ":5.0", as stoi stops at the dot.
XSession::XSession(const std::string& display) : number_(std::stoi(display.substr(1))) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open " + display);
  XSetErrorHandler(&IgnoreXError);
}

XSession::~XSession() {
  // The manager is ended first, while the display it is connected to is still there.
  windowManager_.reset();
  if (display_ != nullptr) XCloseDisplay(display_);
  // The login's folder goes with login_, an error ignored: a service the desktop's bus started
  // may still be writing there.
}

std::vector<std::string> XSession::Environment() const {
  return ClientEnvironment(Name());
}

// The caller's environment without what would draw a program to the desktop the tests are started
// from: its display, its Wayland session and its Qt settings. "QT_" has no equals sign because it
// stands for every name beginning so, such as QT_SCALE_FACTOR.
std::vector<std::string> ClientEnvironment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("QT_", 0) == 0 || entry.rfind("XDG_SESSION_TYPE=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

void XSession::SetXftDpi(int dpi) {
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  // Replaces the root's whole resource string, so any other resources set there are lost. Programs
  // that read it only at their start must be started afterwards.
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display_, False);
}

void XSession::SetRootColor(unsigned long rgb) {
  XSetWindowBackground(display_, DefaultRootWindow(display_), rgb);
  // A new background changes nothing already drawn; clearing the window paints it. The colour
  // serves directly as a pixel value, which suits a visual with eight bits each for red, green and
  // blue.
  XClearWindow(display_, DefaultRootWindow(display_));
  XSync(display_, False);
}

// Takes the settings already serialized and publishes the bytes as they are. The window that holds
// them is not destroyed here: it and its selection last until the connection closes.
void XSession::ManageSettings(const std::vector<std::uint8_t>& settings) {
  const ::Window root = DefaultRootWindow(display_);
  const ::Window manager = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
  // Set before the selection is taken, so a client that finds the owner also finds its settings.
  XChangeProperty(display_, manager, property, property, 8, PropModeReplace, settings.data(),
                  static_cast<int>(settings.size()));
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display_));
  XSetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False), manager,
                     CurrentTime);
  XSync(display_, False);
}

void XSession::StartWindowManager() {
  windowManager_.emplace(std::vector<std::string>{"openbox", "--sm-disable"}, Environment());
  if (!WindowManagerAnswers()) throw std::runtime_error("the window manager did not start");
}

// Runs the command under a message bus of its own, with a temporary home, so that it neither reads
// nor changes the user's settings. It takes the window manager's place in windowManager_ and ends
// with it.
void XSession::StartDesktop(const std::vector<std::string>& command) {
  const std::string home = login_.emplace().path().string();
  auto environment = Environment();
  for (const char* folder : {"runtime", "config", "data", "cache"}) {
    std::filesystem::create_directory(home + "/" + folder);
  }
  // The XDG rules require the runtime directory to be open to its owner alone.
  std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
  // Appended after the inherited entries; Process keeps the last of each name, so these win over
  // the user's own.
  environment.insert(environment.end(),
                     {"HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/runtime",
                      "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
                      "XDG_CACHE_HOME=" + home + "/cache"});
  std::vector<std::string> argv{"dbus-run-session", "--"};
  argv.insert(argv.end(), command.begin(), command.end());
  windowManager_.emplace(argv, environment);
  // A compositing manager takes its selection once it manages the screen and draws it.
  const Atom selection = XInternAtom(
      display_, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(display_))).c_str(), False);
  if (!WaitUntil([&] { return XGetSelectionOwner(display_, selection) != 0; },
                 std::chrono::seconds(60))) {
    throw std::runtime_error("the desktop's compositor did not start");
  }
}

::Window XSession::ShowDesktopWindow(unsigned long rgb) {
  const int screen = DefaultScreen(display_);
  const ::Window desktop =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0,
                          static_cast<unsigned>(DisplayWidth(display_, screen)),
                          static_cast<unsigned>(DisplayHeight(display_, screen)), 0, 0, rgb);
  // The type is set before mapping, since a manager reads it when it takes the window over.
  const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(display_, desktop, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  // Presses are selected before the window shows, so PressesAt can later find them in the queue.
  XSelectInput(display_, desktop, ButtonPressMask | StructureNotifyMask);
  XMapWindow(display_, desktop);
  Sync();
  // Managed: the manager has set its state, and it shows. A press that came before could go to
  // the manager's handling of a window it is still taking over.
  const Atom state = XInternAtom(display_, "WM_STATE", False);
  WaitUntil([&] {
    XWindowAttributes attributes{};
    return PropertyLength(display_, desktop, state, state) > 0 &&
           XGetWindowAttributes(display_, desktop, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  });
  return desktop;
}

// Takes the presses out of the queue, so each call returns only those since the one before, in
// root coordinates. The sync first brings in what the server has already sent; other kinds of
// event stay queued.
std::vector<std::pair<int, int>> XSession::PressesAt(::Window window) {
  Sync();
  std::vector<std::pair<int, int>> presses;
  XEvent event;
  while (XCheckWindowEvent(display_, window, ButtonPressMask, &event)) {
    presses.emplace_back(event.xbutton.x_root, event.xbutton.y_root);
  }
  return presses;
}

// The manager names itself on the root before its event loop runs, and a window mapped in
// between can stay unmapped for good. It answers a request for a window's frame extents only
// from that loop, so an answer shows it manages windows from then on. The request is repeated
// until then: one sent before the manager took the root goes to no one.
bool XSession::WindowManagerAnswers() {
  const ::Window root = DefaultRootWindow(display_);
  const ::Window probe = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom request = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  const bool answered = WaitUntil([&] {
    XEvent event = MessageAbout(probe, request, 0, 0);
    // Sent to the root with the substructure masks, which is how a message reaches the manager, as
    // it selects those events there.
    XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    // The answer has four numbers, the frame's widths at the left, right, top and bottom.
    return PropertyLength(display_, probe, extents, XA_CARDINAL) == 4;
  });
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  return answered;
}

std::vector<XSession::TopLevel> XSession::MappedTopLevels() {
  std::vector<TopLevel> found;
  // A std::function, so that the lambda can call itself by name.
  const std::function<void(::Window, int)> visit = [&](::Window w, int depth) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, w, &attributes) == 0) return;
    char* name = nullptr;
    // A manager puts a program's window inside a frame, so the walk goes below the root's
    // children. It stops at the first visible window with a name, so named windows inside that one
    // are not listed.
    if (depth > 0 && attributes.map_state == IsViewable && XFetchName(display_, w, &name) != 0) {
      const auto [x, y] = Position(w);
      found.push_back({w, name != nullptr ? name : "", x, y, attributes.width, attributes.height});
      XFree(name);
      return;
    }
    if (name != nullptr) XFree(name);
    // Windows down to depth 3 are examined. With the root at 0 and a frame at 1, the program's
    // window may sit at 2 or one level deeper.
    if (depth > 2) return;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, w, &root, &parent, &children, &count) == 0) return;
    for (unsigned k = 0; k < count; ++k) visit(children[k], depth + 1);
    if (children != nullptr) XFree(children);
  };
  visit(DefaultRootWindow(display_), 0);
  return found;
}

std::optional<XSession::TopLevel> XSession::WaitForWindow(
    const std::function<bool(const TopLevel&)>& match, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // Looks at least once, even with a timeout of zero. The result is a snapshot: the window may
  // move or close afterwards.
  do {
    for (const auto& t : MappedTopLevels()) {
      if (match(t)) return t;
    }
    Pause(20);
  } while (Clock::now() < end);
  return std::nullopt;
}

bool XSession::WaitUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  do {
    if (condition()) return true;
    Pause(20);
  } while (Clock::now() < end);
  return false;
}

std::pair<int, int> XSession::Position(::Window window) {
  int x = 0, y = 0;
  ::Window child;
  // The window's own corner translated to the root, because its attributes give a place relative
  // to its parent, which may be a manager's frame.
  if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
    return {-1, -1};
  }
  return {x, y};
}

// True also when the focus is on a window inside the given one, as some toolkits give it to a
// child. The loop climbs from the focused window through its parents until it meets the given
// window or the root.
bool XSession::HasInputFocus(::Window window) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  const ::Window root = DefaultRootWindow(display_);
  // 0 and PointerRoot are special values for no focus and focus under the pointer, not windows
  // that could be asked for a parent.
  while (focus != 0 && focus != PointerRoot && focus != root) {
    if (focus == window) return true;
    ::Window parent = 0, top = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, focus, &top, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return false;
}

bool XSession::FocusFollowsPointer() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == PointerRoot;
}

void XSession::TakeTheFocus() {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // no manager's placing or focusing of its own
  const ::Window taker =
      XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 8, 8, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapWindow(display_, taker);
  // The server refuses the focus to a window that is not viewable, and the error handler would
  // hide that refusal, so the mapping has to be done first.
  Sync();
  XSetInputFocus(display_, taker, RevertToPointerRoot, CurrentTime);
  Sync();
}

// The rectangles are relative to the window's own corner. One at x 10 with width 5 has its edges
// at 10 and 15. A window without a shape of its own is reported as a single rectangle.
Region XSession::Shape(::Window window) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering);
  Region region;
  for (int k = 0; k < count; ++k) {
    region = Union(region, Region::Rectangle(rects[k].x, rects[k].y, rects[k].x + rects[k].width,
                                             rects[k].y + rects[k].height));
  }
  if (rects != nullptr) XFree(rects);
  return region;
}

// Row by row from the top, so pixel (i, j) is at j * width + i: with a width of 100, (3, 2) is at
// 203. The list is empty when the server refuses, as for a rectangle reaching beyond the screen.
std::vector<unsigned long> XSession::Pixels(int x, int y, int width, int height) {
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) return pixels;
  for (int j = 0; j < height; ++j) {
    // The mask keeps the 24 colour bits, so that values compare equal to 0xRRGGBB whatever the
    // bits above them hold.
    for (int i = 0; i < width; ++i) pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return pixels;
}

unsigned long XSession::Pixel(int x, int y) {
  // at() throws when no pixel could be read, where plain indexing would be undefined.
  return Pixels(x, y, 1, 1).at(0);
}

void XSession::MoveTo(int x, int y) {
  // Screen -1 means the one the pointer is on; x and y are root coordinates.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  Sync();
}
// The button stays down until Release is called, so a test can look at the screen in between.
void XSession::Press(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  Sync();
}
void XSession::Release(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  Sync();
}
// The pauses give the program time to handle each step, as syncing waits for the server alone.
void XSession::Click(int x, int y, int button) {
  MoveTo(x, y);
  Pause(30);
  Press(button);
  Pause(30);
  Release(button);
  Pause(30);
}
void XSession::Drag(int fromX, int fromY, int toX, int toY, int steps, int button) {
  MoveTo(fromX, fromY);
  Pause(50);
  Press(button);
  Pause(50);
  for (int k = 1; k <= steps; ++k) {
    // Multiplying before dividing makes the last step land exactly on the target. From 10 to 20 in
    // 4 steps x goes 12, 15, 17, 20. With 0 steps the button goes down and up where it started.
    MoveTo(fromX + (toX - fromX) * k / steps, fromY + (toY - fromY) * k / steps);
    Pause(30);
  }
  Pause(100);
  Release(button);
  Pause(100);
}
void XSession::Key(const char* keysym) {
  KeyDown(keysym);
  KeyUp(keysym);
}

// Takes a keysym's name, such as "space" or "Shift_L". Only the key is pressed, without the
// modifier a symbol may need: "A" presses the same key as "a", and a capital takes a Chord with
// Shift_L.
void XSession::KeyDown(const char* keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym)), True,
                    CurrentTime);
  Sync();
}

void XSession::KeyUp(const char* keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym)), False,
                    CurrentTime);
  Sync();
}

// Applies to the server's keyboard, so it reaches whatever program has the focus. Repeats come
// while a key is held between KeyDown and KeyUp.
void XSession::SetKeyRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval) {
  XAutoRepeatOn(display_);
  XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, static_cast<unsigned>(delay.count()),
                       static_cast<unsigned>(interval.count()));
  Sync();
}

void XSession::Chord(std::initializer_list<const char*> keysyms) {
  std::vector<KeyCode> codes;
  for (const char* keysym : keysyms) {
    codes.push_back(XKeysymToKeycode(display_, XStringToKeysym(keysym)));
    XTestFakeKeyEvent(display_, codes.back(), True, CurrentTime);
  }
  // Releasing in reverse keeps a modifier down around the key it modifies: for Shift_L and Tab the
  // order is Shift down, Tab down, Tab up, Shift up.
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
    XTestFakeKeyEvent(display_, *code, False, CurrentTime);
  }
  Sync();
}

// The size and hot spot of the cursor the server shows at this moment, whichever program set it;
// all zeros when it cannot be read.
XSession::PointerShape XSession::CurrentCursor() {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) return {0, 0, 0, 0};
  const PointerShape shape{cursor->width, cursor->height, cursor->xhot, cursor->yhot};
  XFree(cursor);
  return shape;
}

// Waits until the server has handled every request sent so far. False keeps the events already
// queued, which PressesAt still has to read.
void XSession::Sync() {
  XSync(display_, False);
}

// Asks the program directly, without the manager, so it also works when none is running. The
// program may answer with a question or stay open.
void XSession::RequestClose(::Window window) {
  XEvent event = MessageAbout(window, XInternAtom(display_, "WM_PROTOCOLS", False),
                              static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)),
                              CurrentTime);
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
}

void XSession::AskTheManagerToClose(::Window window) {
  // Source 2: from a pager or taskbar, the user's own request.
  XEvent event =
      MessageAbout(window, XInternAtom(display_, "_NET_CLOSE_WINDOW", False), CurrentTime, 2);
  // This one goes to the root, where the manager listens, and names the window in the message;
  // without a manager nothing acts on it.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
}

}  // namespace drel::xtest
