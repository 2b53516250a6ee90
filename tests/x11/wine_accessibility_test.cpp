// Drel.exe under Wine read and played through its IAccessible, by a client program of our own
// running in another process as a screen reader does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/x11/accessible_view.h"
#include "tests/x11/temp_dir.h"

namespace drel::xtest {
namespace {

class WineAccessibleGame : public ::testing::Test {
 protected:
  // The game in a prefix whose screen has the given density (96 or 144 dpi).
  void Start(const std::string& digits, int dpi = 96) {
    StartProgram(DREL_WINDOWS_SCRIPTED, {}, digits, dpi);
  }
  // Any build of the game, with settings added to Wine's environment.
  void StartProgram(const std::string& program, const std::vector<std::string>& settings,
                    const std::string& digits = "", int dpi = 96) {
    prefix_ = dpi == 144 ? DREL_WINEPREFIX_144DPI : DREL_WINEPREFIX;
    Launcher wine{"Wine", {"wine", program}, {"WINEPREFIX=" + prefix_, "WINEDEBUG=-all"}};
    wine.settings.insert(wine.settings.end(), settings.begin(), settings.end());
    game_.emplace(GameOptions{.dpi = dpi, .digits = digits}, wine);
  }
  const std::string& prefix() const { return prefix_; }
  Game& game() { return *game_; }
  // The client in the game's X session and Wine prefix.
  CommandOutput Client(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"env",
                                  "DISPLAY=" + game().session().Name(),
                                  "WINEPREFIX=" + prefix_,
                                  "WINEDEBUG=-all",
                                  "wine",
                                  DREL_ACCESSIBLE_CLIENT};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
  }
  std::vector<std::vector<std::string>> Tree() {
    const CommandOutput r = Client({"tree"});
    EXPECT_EQ(r.status, 0) << "the client found no accessible window";
    std::vector<std::vector<std::string>> tree;
    for (const std::string& line : r.lines) tree.push_back(Fields(line));
    return tree;
  }
  std::string Value(const char* name) {
    for (const auto& f : Tree()) {
      if (f.size() > 2 && f[1] == name) return f[2];
    }
    return "(no " + std::string(name) + ")";
  }

 private:
  std::string prefix_;
  std::optional<Game> game_;
};

class WineAccessibleTreeAtDpi : public WineAccessibleGame,
                                public ::testing::WithParamInterface<int> {};

// The tree a reader gets at the start of a game: the window, every element in order, the result.
void ExpectTheStartingTree(Game& game, const std::vector<std::vector<std::string>>& tree) {
  ASSERT_EQ(tree.size(), std::size(kExpectedElements) + 2);
  EXPECT_EQ(tree.back()[0], "alert");
  EXPECT_EQ(tree[0], (std::vector<std::string>{"client", "Drel", "", WindowBox(game), ""}));
  for (std::size_t k = 0; k < std::size(kExpectedElements); ++k) {
    const ExpectedElement& e = kExpectedElements[k];
    const std::string role = k == 0 ? "static text" : e.pressable ? "push button" : "text";
    EXPECT_EQ(tree[k + 1],
              (std::vector<std::string>{role, e.name, e.value, ScreenBox(game, e.control),
                                        e.pressable ? "Press" : ""}));
  }
}

TEST_P(WineAccessibleTreeAtDpi, HoldsEveryElementWithItsRoleValueAndScreenRectangle) {
  Start("", GetParam());
  ExpectTheStartingTree(game(), Tree());
  // A point finds the element under it, as the mouse would.
  for (const auto& [control, id] :
       {std::pair{"lblArm", "8"}, std::pair{"lbl1", "2"}, std::pair{"Command1", "6"}}) {
    const auto [x, y] = ScreenCentre(game(), control);
    const CommandOutput r = Client({"at", std::to_string(x), std::to_string(y)});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{id}) << control;
  }
}

INSTANTIATE_TEST_SUITE_P(At96And144, WineAccessibleTreeAtDpi, ::testing::Values(96, 144));

// A reader asking for the caret, the cursor or the window itself gets the system's object for
// it; the game's own object answers for the client area alone.
TEST_F(WineAccessibleGame, OnlyTheClientAreaAnswersWithTheGamesObject) {
  Start("");
  const CommandOutput r = Client({"objects"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 4u);
  const std::string game = "client|client|Drel|" + std::to_string(Tree().size() - 1);
  EXPECT_EQ(r.lines[1], game) << "the client area's object is the game's";
  for (std::size_t k : {0u, 2u, 3u}) {
    const std::string answer = r.lines[k].substr(r.lines[k].find('|'));
    EXPECT_NE(answer, game.substr(game.find('|'))) << r.lines[k];
  }
}

// A question shows the question icon; the top prize's box shows none.
TEST_F(WineAccessibleGame, TheQuestionsShowTheirIconAndTheTopPrizeBoxNone) {
  Start("444");
  ASSERT_EQ(Client({"act", "8"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().WaitForBox()) << "the top prize opens its box";
  EXPECT_EQ(Client({"boxicon"}).lines, std::vector<std::string>{"no icon"});
  game().AnswerWithEnter();
  for (const char* asking : {"6", "7"}) {  // New Game, Exit
    ASSERT_EQ(Client({"act", asking}).lines, std::vector<std::string>{"00000000"});
    ASSERT_TRUE(game().WaitForBoxReady()) << asking << " asks first";
    EXPECT_EQ(Client({"boxicon"}).lines, std::vector<std::string>{"icon"}) << asking;
    game().session().Key("Tab");  // to No
    game().session().Key("space");
    ASSERT_TRUE(game().WaitForNoBox());
  }
}

TEST_F(WineAccessibleGame, ASpinAnnouncesTheNewReelsAndMoney) {
  Start("112");
  const CommandOutput r = Client({"watch", "8", "2", "3", "4", "5"});
  EXPECT_EQ(r.status, 0) << "not every reel and the money announced a change";
  // Read from each event's source as it arrives: the new digits and the new balance.
  for (const char* change :
       {"value change|client|2|Left reel|1", "value change|client|3|Middle reel|1",
        "value change|client|4|Right reel|2", "value change|client|5|Money|$ 110"}) {
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), change), r.lines.end()) << change;
  }
}

TEST_F(WineAccessibleGame, ANewGameAnnouncesTheReelsAndMoneyBackAtTheirStart) {
  Start("112");
  ASSERT_EQ(Client({"act", "8"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().session().WaitUntil([&] { return Value("Money") == "$ 110"; }, 20s));
  // The question waits for the player: the reader listens meanwhile.
  auto heard = std::async(std::launch::async, [&] {
    return Client({"watch", "6", "2", "3", "4", "5"});
  });
  game().AnswerWithEnter();  // Yes
  const CommandOutput r = heard.get();
  EXPECT_EQ(r.status, 0) << "not every reel and the money announced a change";
  for (const char* change :
       {"value change|client|2|Left reel|0", "value change|client|3|Middle reel|0",
        "value change|client|4|Right reel|0", "value change|client|5|Money|$ 100"}) {
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), change), r.lines.end()) << change;
  }
}

TEST_F(WineAccessibleGame, ExitsDefaultActionAsksAndYesEndsTheGame) {
  Start("");
  ASSERT_EQ(Client({"act", "7"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().WaitForBox()) << "Exit asks first";
  game().AnswerWithEnter();  // Yes
  EXPECT_EQ(game().process().WaitForExit(30s), 0);
}

TEST_F(WineAccessibleGame, TheKnobsDefaultActionSpinsAndNewGamesAsks) {
  Start("444");
  ASSERT_EQ(Client({"act", "8"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().WaitForBox()) << "three of a kind opens the top prize's box";
  for (const char* reel : {"Left reel", "Middle reel", "Right reel"}) EXPECT_EQ(Value(reel), "4");
  game().AnswerWithEnter();
  EXPECT_TRUE(game().session().WaitUntil([&] { return Value("Money") == "$ 230"; }, 20s));

  ASSERT_EQ(Client({"act", "6"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().WaitForBox()) << "New Game asks first";
  game().AnswerWithEnter();  // Yes
  EXPECT_TRUE(game().session().WaitUntil([&] { return Value("Money") == "$ 100"; }, 20s));
}

// Whether every element reports itself unavailable (STATE_SYSTEM_UNAVAILABLE) or none does.
::testing::AssertionResult EveryElementIs(bool unavailable, const CommandOutput& states) {
  if (states.status != 0 || states.lines.empty()) {
    return ::testing::AssertionFailure() << "no states read";
  }
  for (const std::string& line : states.lines) {
    if (((std::stoul(line, nullptr, 16) & 0x1) != 0) != unavailable) {
      return ::testing::AssertionFailure() << "an element's state is " << line;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(WineAccessibleGame, WhileABoxIsOpenEveryElementIsUnavailableAndEveryActionIsRefused) {
  Start("444");
  EXPECT_TRUE(EveryElementIs(false, Client({"states"}))) << "before the box";
  ASSERT_EQ(Client({"act", "8"}).lines, std::vector<std::string>{"00000000"});
  ASSERT_TRUE(game().WaitForBox()) << "three of a kind opens the top prize's box";
  EXPECT_TRUE(EveryElementIs(true, Client({"states"}))) << "while the box is open";
  for (const char* button : {"6", "7", "8"}) {
    EXPECT_EQ(Client({"act", button}).lines, std::vector<std::string>{"80004005"})  // E_FAIL
        << button;
  }
  game().AnswerWithEnter();
  // Only the first spin ran: 100, a pair three times over and the top prize.
  EXPECT_TRUE(game().session().WaitUntil([&] { return Value("Money") == "$ 230"; }, 20s));
  EXPECT_TRUE(EveryElementIs(false, Client({"states"}))) << "after the box";
}

TEST_F(WineAccessibleGame, RequestsFromAnotherProcessNamingNoElementGetErrors) {
  Start("");
  const CommandOutput r = Client({"bad"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"name of 10=80070057",  // E_INVALIDARG
                                      "name of -1=80070057", "location of 10=80070057",
                                      "role of 100=80070057", "action of 10=80070057",
                                      "value of the knob=80020003",  // DISP_E_MEMBERNOTFOUND
                                      "action of a reel=80020003"}));
  EXPECT_EQ(Value("Left reel"), "0") << "nothing ran, and the game still answers";
}

// A reader of our own in another process, with out-of-context event hooks on Drel.exe as a
// screen reader sets them, hears each Tab move the focus to the control it reaches, and after
// Space on the knob the result shown and alerted, named with the reels and the money.
TEST_F(WineAccessibleGame, AReadersEventHooksHearEveryFocusMoveAndTheSpinsResult) {
  Start("112");
  ASSERT_TRUE(game().session().WaitUntil([&] {
    return game().session().HasInputFocus(game().window());
  })) << "the window never took the keyboard";
  const TempDir folder;
  const std::filesystem::path ready = folder.path() / "hooked";
  auto heard = std::async(std::launch::async, [&] {
    return Client({"listen", "Z:" + ready.string()});
  });
  ASSERT_TRUE(game().session().WaitUntil([&] { return std::filesystem::exists(ready); }, 30s))
      << "the reader set no hooks";
  game().session().Key("Tab");                 // Exit
  game().session().Key("Tab");                 // the knob
  game().session().Chord({"Shift_L", "Tab"});  // back to Exit
  game().session().Key("Tab");                 // the knob again
  game().session().Key("space");               // 1 1 2: one pair, no box
  const CommandOutput r = heard.get();
  ASSERT_EQ(r.status, 0) << "no alert heard: " << ::testing::PrintToString(r.lines);
  // What the game said of its own elements; the system's events for whole windows aside.
  std::vector<std::string> elements;
  for (const std::string& line : r.lines) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() == 4 && f[1] == "client" && f[2] != "0") elements.push_back(line);
  }
  // The window may hear of its activation after the hooks were set, for New Game, which holds
  // the focus from the start.
  while (!elements.empty() && elements.front() == "focus|client|6|New Game") {
    elements.erase(elements.begin());
  }
  EXPECT_EQ(elements,
            (std::vector<std::string>{"focus|client|7|Exit", "focus|client|8|Pull the arm",
                                      "focus|client|7|Exit", "focus|client|8|Pull the arm",
                                      "show|client|9|1 1 2, won 10, money 110",
                                      "alert|client|9|1 1 2, won 10, money 110"}))
      << "heard in all: " << ::testing::PrintToString(r.lines);
}

// A folder of its own, as a downloaded archive unpacked into the Downloads folder, holding
// copies of the given files; removed with everything in it.
class UnpackedFolder {
 public:
  explicit UnpackedFolder(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files)
      std::filesystem::copy_file(file, folder_.path() / file.filename());
  }
  std::filesystem::path operator/(const std::string& name) const { return folder_.path() / name; }

 private:
  TempDir folder_;
};

// Wine's loader takes a library of a system library's name from the program's folder before its
// own, as Windows' search order does.
constexpr char kPlantedFirst[] = "WINEDLLOVERRIDES=oleacc=n,b";

TEST_F(WineAccessibleGame, AnOleaccBesideTheProgramIsNotLoadedAndTheReaderStillGetsTheTree) {
  const UnpackedFolder folder({DREL_WINDOWS_PROGRAM, DREL_PLANTED_OLEACC, DREL_LOAD_BY_NAME});
  const auto loaded = folder / "oleacc.dll.loaded";
  StartProgram((folder / "Drel.exe").string(), {kPlantedFirst});
  ExpectTheStartingTree(game(), Tree());
  EXPECT_FALSE(std::filesystem::exists(loaded)) << "Drel.exe loaded the oleacc.dll beside it";
  // Where a program asks for it by its bare name, in the same session, the planted one loads.
  const CommandOutput plain = RunCommand(
      {"env", "DISPLAY=" + game().session().Name(), "WINEPREFIX=" + prefix(), "WINEDEBUG=-all",
       kPlantedFirst, "wine", (folder / "load_by_name.exe").string(), "oleacc.dll"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_TRUE(std::filesystem::exists(loaded)) << "the planted library records no load";
}

}  // namespace
}  // namespace drel::xtest
