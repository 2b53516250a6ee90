// The mouse as players use it, on the real window of each front end: two buttons at once,
// drags with every button, with and without a window manager, fast flicks, presses that end in
// a box, and the boxes themselves. Each test runs against the Qt program, and against Drel.exe
// under Wine when a windows build is given.
#include <gtest/gtest.h>

#include "tests/x11/game_fixture.h"
#include "tests/x11/map_watcher.h"

#include <X11/extensions/XTest.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace drel::xtest {
namespace {

using namespace std::chrono_literals;

// A program, and whether a window manager runs beside it.
struct Setup {
  Launcher program;
  bool windowManager;
};
void PrintTo(const Setup& s, std::ostream* out) {
  *out << s.program.name << (s.windowManager ? " with a window manager" : " without one");
}
std::string NameOf(const ::testing::TestParamInfo<Setup>& info) {
  return info.param.program.name + (info.param.windowManager ? "_WithManager" : "_WithoutManager");
}

// Every program this build tests, without a window manager, and with one when asked.
std::vector<Setup> Setups(bool withManagerToo) {
  std::vector<Setup> setups;
  for (const Launcher& program : FrontEnds()) {
    setups.push_back({program, false});
    if (withManagerToo) setups.push_back({UnderAWindowManager(program), true});
  }
  return setups;
}

// The program as shipped, with the real random source, in place of the scripted one.
std::vector<std::string> ShippedCommand(const Launcher& scripted) {
#ifdef DREL_WINDOWS_PROGRAM
  if (scripted.name == "Wine") return {"wine", DREL_WINDOWS_PROGRAM};
#endif
  if (scripted.name != "Qt") throw std::invalid_argument("no shipped program for " + scripted.name);
  return {DREL_PROGRAM};
}

// The scripted program with its digits, or the shipped program with arguments: its command line
// and the settings added to the session's environment.
struct Command {
  std::vector<std::string> argv;
  std::vector<std::string> settings;
};
Command CommandFor(const Setup& s, const std::string& digits = "",
                   const std::vector<std::string>& shippedWithArguments = {}) {
  if (shippedWithArguments.empty()) {
    return {Game::WithDigits(s.program.command, digits), s.program.settings};
  }
  Command command{ShippedCommand(s.program), s.program.settings};
  command.argv.insert(command.argv.end(), shippedWithArguments.begin(), shippedWithArguments.end());
  return command;
}

std::unique_ptr<Game> Launch(const Setup& s, const std::string& digits = "",
                             const std::vector<std::string>& shippedWithArguments = {}) {
  const Command command = CommandFor(s, digits, shippedWithArguments);
  return std::make_unique<Game>(command.argv, command.settings, 96, s.windowManager);
}

class Mouse : public ::testing::TestWithParam<Setup> {
 protected:
  std::unique_ptr<Game> game;
  XSession& session() { return game->session(); }
  ::Display* display() { return session().display(); }

  void Start(const std::string& digits = "") { game = Launch(GetParam(), digits); }

  std::pair<int, int> Screen(std::pair<int, int> point) {
    const auto [ox, oy] = game->Origin();
    return {ox + point.first, oy + point.second};
  }
  void MoveTo(std::pair<int, int> point) {
    const auto [x, y] = Screen(point);
    session().MoveTo(x, y);
  }
  void Pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

  // A drag with any button, in steps of about a pixel, as a player's hand moves.
  void Drag(int button, std::pair<int, int> from, int dx, int dy) {
    const auto [x, y] = Screen(from);
    session().MoveTo(x, y);
    Pause(50ms);
    session().Press(button);
    Pause(50ms);
    const int steps = std::max(std::abs(dx), std::abs(dy)) / 4 + 1;
    for (int k = 1; k <= steps; ++k) {
      session().MoveTo(x + dx * k / steps, y + dy * k / steps);
      Pause(20ms);
    }
    Pause(100ms);
    session().Release(button);
  }

  bool WaitForOrigin(std::pair<int, int> expected) {
    return session().WaitUntil([&] { return game->Origin() == expected; });
  }

  // The window stays where it is and answers the pointer: moved onto where the knob is now, the
  // pointer turns into the hand. A window still following the pointer keeps the wood under it.
  ::testing::AssertionResult StaysAndAnswers() {
    const auto where = game->Origin();
    MoveTo(kWoodAt);
    Pause(50ms);
    session().MoveTo(where.first + kKnobAt.first, where.second + kKnobAt.second);
    const bool hand = session().WaitUntil([&] { return IsHand(session().CurrentCursor()); });
    if (game->Origin() != where) {
      return ::testing::AssertionFailure()
             << "the window moved from " << where.first << "," << where.second << " to "
             << game->Origin().first << "," << game->Origin().second << " with no button held";
    }
    if (!hand) return ::testing::AssertionFailure() << "no hand over the knob";
    return ::testing::AssertionSuccess();
  }

  // A left click on the knob changes the window's pixels.
  ::testing::AssertionResult KnobSpins() {
    const auto before = game->Snapshot();
    const auto [x, y] = Screen(kKnobAt);
    session().Click(x, y);
    if (session().WaitUntil([&] { return game->Snapshot() != before; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "a knob click changed no pixel";
  }

  // The title of a box's own window, by name of the property.
  std::optional<std::string> TextProperty(::Window window, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), window, XInternAtom(display(), name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        type == None) {
      if (data != nullptr) XFree(data);
      return std::nullopt;
    }
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
  }
};

TEST_P(Mouse, TwoButtonsOnNewGameThenTheBoxLeaveTheWindowPlayable) {
  Start("123");
  MoveTo(kNewGameAt);
  Pause(50ms);
  session().Press(1);
  session().Press(3);
  Pause(50ms);
  session().Release(1);  // the question opens while the right button is still down
  ASSERT_TRUE(game->WaitForBoxReady()) << "New Game asked nothing";
  session().Release(3);
  game->AnswerWithEnter();  // yes: a new game
  EXPECT_TRUE(KnobSpins());
  const auto start = game->Origin();
  Drag(1, kWoodAt, 20, 10);
  EXPECT_TRUE(WaitForOrigin({start.first + 20, start.second + 10})) << "the wood drags";
  const auto [x, y] = Screen(kExitAt);
  session().Click(x, y);
  EXPECT_TRUE(game->WaitForBox()) << "Exit asks";
}

TEST_P(Mouse, DraggingTheWoodMovesTheWindowByThePointersMotion) {
  Start();
  const auto start = game->Origin();
  game->DragWatching(kWoodAt, 43, 27);
  EXPECT_TRUE(game->MovesBy(start, 43, 27));
}

TEST_P(Mouse, RightAndMiddleDragsStopAtTheRelease) {
  Start();
  for (int button : {3, 2}) {
    const auto start = game->Origin();
    Drag(button, kWoodAt, 43, 27);
    EXPECT_TRUE(WaitForOrigin({start.first + 43, start.second + 27}))
        << "button " << button << " moved the window to " << game->Origin().first << ","
        << game->Origin().second;
    EXPECT_TRUE(StaysAndAnswers()) << "after the drag with button " << button;
  }
  EXPECT_TRUE(KnobSpins()) << "a left click after the drags";
}

TEST_P(Mouse, AThreePixelDragMovesThreePixelsAndAClickNone) {
  Start();
  const auto start = game->Origin();
  const auto [x, y] = Screen(kWoodAt);
  session().Click(x, y);
  EXPECT_TRUE(StaysAndAnswers()) << "after a click on the wood";
  EXPECT_EQ(game->Origin(), start);
  Drag(1, kWoodAt, 3, 0);
  EXPECT_TRUE(WaitForOrigin({start.first + 3, start.second}))
      << "now at " << game->Origin().first << "," << game->Origin().second;
  EXPECT_TRUE(StaysAndAnswers());
}

// Press, motion and release reach the game together: they all wait while it is stopped.
TEST_P(Mouse, AFlickSentInOneBurstLeavesTheWindowInPlaceAfterwards) {
  Start();
  for (int button : {1, 3}) {
    const auto start = game->Origin();
    MoveTo(kWoodAt);
    Pause(100ms);
    const auto [x, y] = Screen(kWoodAt);
    ASSERT_EQ(kill(game->process().pid(), SIGSTOP), 0);
    XTestFakeButtonEvent(display(), static_cast<unsigned>(button), True, CurrentTime);
    for (int k = 1; k <= 5; ++k) XTestFakeMotionEvent(display(), -1, x + 6 * k, y + 2 * k, 0);
    XTestFakeButtonEvent(display(), static_cast<unsigned>(button), False, CurrentTime);
    session().Sync();
    Pause(50ms);
    ASSERT_EQ(kill(game->process().pid(), SIGCONT), 0);
    EXPECT_TRUE(WaitForOrigin({start.first + 30, start.second + 10}))
        << "button " << button << ": now at " << game->Origin().first << ","
        << game->Origin().second;
    EXPECT_TRUE(StaysAndAnswers()) << "after the flick with button " << button;
  }
}

// A knob press whose release a right drag took, then a press on the title released on the knob.
TEST_P(Mouse, APressOnTheTitleReleasedOnTheKnobSpinsNothing) {
  Start("444");  // a spin would open the top-prize box, which has no title
  MoveTo(kKnobAt);
  Pause(50ms);
  session().Press(1);
  Pause(50ms);
  MoveTo(kWoodAt);
  Pause(50ms);
  session().Press(3);
  Pause(50ms);
  const auto [wx, wy] = Screen(kWoodAt);
  for (int k = 1; k <= 5; ++k) {
    session().MoveTo(wx + 4 * k, wy);
    Pause(20ms);
  }
  session().Release(1);
  Pause(50ms);
  session().Release(3);
  Pause(100ms);
  MoveTo(kTitleAt);
  Pause(50ms);
  session().Press(1);
  Pause(50ms);
  MoveTo(kKnobAt);
  Pause(50ms);
  session().Release(1);
  Pause(50ms);
  const auto [x, y] = Screen(kExitAt);
  session().Click(x, y);
  const auto box = game->WaitForBox();
  ASSERT_TRUE(box) << "no box at all";
  EXPECT_EQ(box->title, "Drel") << "the first box is Exit's question, not the top prize";
}

TEST_P(Mouse, TheTopPrizeBoxHasNoTitle) {
  Start("444");
  const auto [x, y] = Screen(kKnobAt);
  session().Click(x, y);
  // Painted and taking keys: the box's properties are written by then.
  const auto box = game->WaitForBoxReady();
  ASSERT_TRUE(box) << "no top-prize box";
  for (const char* property : {"WM_NAME", "_NET_WM_NAME"}) {
    const auto title = TextProperty(box->window, property);
    EXPECT_TRUE(!title || title->empty()) << property << " is '" << title.value_or("") << "'";
  }
}

TEST_P(Mouse, TheArrowShowsOverTheWindowWhileABoxIsOpen) {
  Start("444");
  MoveTo(kKnobAt);
  ASSERT_TRUE(session().WaitUntil([&] { return IsHand(session().CurrentCursor()); }));
  const auto [x, y] = Screen(kKnobAt);
  session().Click(x, y);
  const auto box = game->WaitForBoxReady();
  ASSERT_TRUE(box) << "no top-prize box";
  int tried = 0;
  for (auto point : {kWoodAt, kNewGameAt, kExitAt, std::pair{200, 231}, std::pair{100, 250},
                     std::pair{90, 80}}) {
    const auto [px, py] = Screen(point);
    if (px >= box->x && px < box->x + box->width && py >= box->y && py < box->y + box->height) {
      continue;  // under the box
    }
    ++tried;
    session().MoveTo(px, py);
    // A hand left over from the knob never goes: the wait for the arrow then runs out.
    EXPECT_TRUE(session().WaitUntil([&] { return !IsHand(session().CurrentCursor()); }, 10s))
        << "the hand at " << point.first << "," << point.second;
  }
  EXPECT_GT(tried, 0) << "the box covers every point tried";
}

// Escape and a close request leave the question open: Enter afterwards still answers Yes.
TEST_P(Mouse, OnlyTheButtonsAnswerAQuestion) {
  Start();
  const auto [x, y] = Screen(kExitAt);
  session().Click(x, y);
  const auto box = game->WaitForBoxReady();
  ASSERT_TRUE(box) << "Exit asked nothing";
  session().Key("Escape");
  session().RequestClose(box->window);
  // Taken in the order sent: the box must still be there for Enter.
  session().Key("Return");
  EXPECT_EQ(game->process().WaitForExit(10s), 0)
      << "Enter did not answer Yes: Escape or the close request answered first";
}

TEST_P(Mouse, TheShippedProgramIgnoresItsArguments) {
  // Taken by the toolkit, these would hide the window, rename it, place it or style it.
  const auto shipped = Launch(GetParam(), "",
                              {"-platform", "offscreen", "-qwindowtitle", "Foo", "-qwindowgeometry",
                               "+10+10", "-stylesheet", "/dev/null"});
  // Found by its title "Drel" at its own size; centred on the 1024 x 768 screen.
  EXPECT_EQ(shipped->Origin(), (std::pair{(1024 - testing::FormSizeAt().width) / 2,
                                          (768 - testing::FormSizeAt().height) / 2}));
}

class FirstMapOf : public ::testing::TestWithParam<Setup> {};

TEST_P(FirstMapOf, TheWindowHasItsIconWhenItFirstMaps) {
  XSession session;
  MapWatcher watcher(session.Name());
  const Command command = CommandFor(GetParam());
  auto environment = session.Environment();
  environment.insert(environment.end(), command.settings.begin(), command.settings.end());
  Process game(command.argv, environment);
  std::optional<MapWatcher::FirstMap> map;
  ASSERT_TRUE(session.WaitUntil([&] { return (map = watcher.Titled("Drel")).has_value(); }, 60s))
      << "the game's window never asked to be mapped";
  ASSERT_FALSE(map->watchedTooLate) << "the window mapped before the watch on it began";
  EXPECT_TRUE(map->iconWellFormed)
      << "the icon at the first map: " << map->iconWidth << " x " << map->iconHeight;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Mouse, ::testing::ValuesIn(Setups(true)), NameOf);
// The watcher is the only window manager there.
INSTANTIATE_TEST_SUITE_P(FrontEnds, FirstMapOf, ::testing::ValuesIn(Setups(false)), NameOf);

}  // namespace
}  // namespace drel::xtest
