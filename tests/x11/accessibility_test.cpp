// The real game read and played through AT-SPI, as a screen reader does: its tree, its values,
// its actions and its change events. Runs on a private session bus with its own AT-SPI bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "tests/x11/accessible_view.h"

namespace drel::xtest {
namespace {

// Runs the AT-SPI probe with these arguments and collects what it prints.
CommandOutput Probe(const std::vector<std::string>& args) {
  // RunCommand quotes the words one by one, so an element name with spaces, such as Pull the arm,
  // reaches the probe as a single argument.
  std::vector<std::string> argv{DREL_PYTHON, DREL_ATSPI_PROBE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv);
}

// One element as the probe prints it.
struct Seen {
  // The order matters: Parse fills these by position from the probe's line. The string an element
  // shows is in text; value is the numeric value, which the tests expect to be empty.
  std::string role, name, text, value, box, actions;
};
Seen Parse(const std::string& line) {
  auto f = Fields(line);
  // A short line is padded with empty strings, so the indexing below stays in range: "text|Money"
  // gives a role, a name and four empty fields. Fields past the sixth are dropped.
  f.resize(6);
  return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

std::vector<Seen> Tree() {
  // Runs the probe afresh, so the result is a snapshot that does not follow later changes in the
  // game.
  const CommandOutput r = Probe({"tree"});
  EXPECT_EQ(r.status, 0) << "the probe found no tree";
  std::vector<Seen> tree;
  for (const std::string& line : r.lines) tree.push_back(Parse(line));
  return tree;
}

std::string Value(const std::string& name) {
  for (const Seen& s : Tree()) {
    if (s.name == name) return s.text;
  }
  // No expected value looks like this, so a missing element fails the comparison and its name
  // appears in the failure message.
  return "(no " + name + ")";
}

// A reader heard the money's text replaced, from what it read before to what it reads now, the
// event's source already showing the new balance; and no change of a number, since the money
// offers none.
void ExpectTheMoneyHeardChangingTo(const CommandOutput& heard, const std::string& before,
                                   const std::string& money) {
  // A failed ASSERT leaves this helper but not the test that called it, so callers make it their
  // last step.
  ASSERT_EQ(heard.status, 0) << "no text change of the money";
  ASSERT_GE(heard.lines.size(), 2u);
  for (const std::string& line : heard.lines) {
    EXPECT_EQ(line.find("accessible-value"), std::string::npos) << line;
  }
  // The last two lines must be the removal and then the insertion. Earlier lines may hold other
  // events, which are checked above just for a change of number. The size check keeps this index
  // from wrapping below zero.
  const std::vector<std::string> removed = Fields(heard.lines[heard.lines.size() - 2]);
  const std::vector<std::string> inserted = Fields(heard.lines.back());
  // Field 7 is the text removed or inserted, while field 3 is what the source showed when the
  // event was heard, so both are needed to prove the order of update and announcement.
  ASSERT_EQ(removed.size(), 8u) << heard.lines[heard.lines.size() - 2];
  ASSERT_EQ(inserted.size(), 8u) << heard.lines.back();
  EXPECT_EQ(removed[0], "object:text-changed:delete");
  EXPECT_EQ(removed[7], before);
  EXPECT_EQ(inserted[0], "object:text-changed:insert");
  EXPECT_EQ(inserted[2], "Money");
  EXPECT_EQ(inserted[7], money) << "the text put in";
  EXPECT_EQ(inserted[3], money) << "the event's source already shows the new balance";
  EXPECT_EQ(inserted[4], "") << "the money is no number to raise or lower";
}

class AccessibleGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assistive technology is on before the game starts, as on a desktop with a screen reader.
    ASSERT_EQ(Probe({"enable"}).status, 0) << "no AT-SPI bus on the session bus";
  }
  void Start(int dpi, const std::string& digits) {
    // The game is built here and not with the fixture, because SetUp must enable accessibility
    // first. Call this before game() or any helper that uses it, since they dereference the
    // optional.
    game_.emplace(GameOptions{.dpi = dpi, .digits = digits});
  }
  Game& game() { return *game_; }
  // The qualification is needed: inside the class the member's name hides the free function of the
  // same name.
  std::string ScreenBox(std::string_view control) { return xtest::ScreenBox(game(), control); }
  std::pair<int, int> ScreenCentre(std::string_view control) {
    return xtest::ScreenCentre(game(), control);
  }
  bool WaitForValue(const std::string& name, const std::string& value) {
    // Polls by running the probe again until the text matches exactly, or gives up after 20
    // seconds.
    return game().session().WaitUntil([&] { return Value(name) == value; }, 20s);
  }
  std::vector<std::string> BoxTexts() {
    const CommandOutput r = Probe({"boxes"});
    EXPECT_EQ(r.status, 0) << "no message box in the tree";
    return r.lines;
  }
  bool BoxShows(const std::string& text) {
    const std::vector<std::string> texts = BoxTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

 private:
  std::optional<Game> game_;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, so the fixture's
// helpers remain usable in TEST_P.
class AccessibleTreeAtDpi : public AccessibleGame, public ::testing::WithParamInterface<int> {};

TEST_P(AccessibleTreeAtDpi, ShowsEveryElementInReadingOrderAtTheLayoutsScreenRectangles) {
  Start(GetParam(), "");
  const std::vector<Seen> tree = Tree();
  // Eight expected elements plus the frame in front and the notification at the end make ten. This
  // has to be fatal, as the indexing below relies on it.
  ASSERT_EQ(tree.size(), std::size(kExpectedElements) + 2)
      << "the window, its elements and the result";
  EXPECT_EQ(tree.back().role, "notification");
  EXPECT_EQ(tree.back().name, "") << "no result before the first spin";
  EXPECT_EQ(tree[0].role, "frame");
  EXPECT_EQ(tree[0].name, "Drel");
  EXPECT_EQ(tree[0].box, WindowBox(game()));
  for (std::size_t k = 0; k < std::size(kExpectedElements); ++k) {
    const ExpectedElement& e = kExpectedElements[k];
    // Index 0 is the frame, so element k sits at k + 1: Money, k = 4, is tree[5].
    const Seen& s = tree[k + 1];
    SCOPED_TRACE(e.name);
    const std::string role = k == 0 ? "label" : e.pressable ? "push button" : "text";
    EXPECT_EQ(s.role, role);
    EXPECT_EQ(s.name, e.name);
    EXPECT_EQ(s.text, e.value);
    EXPECT_EQ(s.value, "") << "a text to read, not a number to raise or lower";
    EXPECT_EQ(s.box, ScreenBox(e.control));
    // Checks both directions: a button must offer Press, and a label or text must not.
    EXPECT_EQ(s.actions.find("Press") != std::string::npos, e.pressable) << s.actions;
  }
  // A point finds the element under it, as the mouse would.
  for (const auto& [control, found] :
       {std::pair{"lblArm", "push button|Pull the arm"}, std::pair{"lbl2", "text|Middle reel"},
        std::pair{"Command2", "push button|Exit"}}) {
    const auto [x, y] = ScreenCentre(control);
    const CommandOutput r = Probe({"at", std::to_string(x), std::to_string(y)});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], found) << control;
  }
}

// At 96 dpi a pixel is 15 twips and at 144 it is 10, so a 1500-twip width is 100 pixels in one run
// and 150 in the other.
INSTANTIATE_TEST_SUITE_P(At96And144, AccessibleTreeAtDpi, ::testing::Values(96, 144));

// A question shows the question icon; the top prize's box shows none.
TEST_F(AccessibleGame, TheQuestionsShowTheirIconAndTheTopPrizeBoxNone) {
  Start(96, "444");
  const auto boxShowsAnImage = [] {
    const CommandOutput r = Probe({"boxroles"});
    EXPECT_EQ(r.status, 0) << "no message box in the tree";
    return std::find(r.lines.begin(), r.lines.end(), "image") != r.lines.end();
  };
  ASSERT_EQ(Probe({"act", "Pull the arm"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "the top prize opens its box";
  EXPECT_FALSE(boxShowsAnImage()) << "the top prize's box shows an icon";
  game().AnswerWithEnter();
  for (const char* asking : {"New Game", "Exit"}) {
    ASSERT_EQ(Probe({"act", asking}).status, 0);
    // The keys below are sent to the session and not to a given window, so the box must be ready
    // for them first.
    ASSERT_TRUE(game().WaitForBoxReady()) << asking << " asks first";
    EXPECT_TRUE(boxShowsAnImage()) << asking << "'s question shows no icon";
    // Answering No keeps the game running; Yes to Exit would end it.
    game().session().Key("Tab");  // to No
    game().session().Key("space");
    // Without this wait, the next round could take the closing box for the new question.
    ASSERT_TRUE(game().WaitForNoBox());
  }
}

TEST_F(AccessibleGame, TheKnobsActionSpinsAndTheTopPrizeBoxIsReadThenNewGameAsks) {
  Start(96, "444");
  ASSERT_EQ(Probe({"act", "Pull the arm"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "the top prize opens its box";
  EXPECT_TRUE(BoxShows("DRELPOT!"));
  for (const char* reel : {"Left reel", "Middle reel", "Right reel"}) EXPECT_EQ(Value(reel), "4");
  // The start is $ 100 and a pair pays 10, so 4-4-4 gives 100 + 3 * 10 = 130. The remaining 100
  // arrives after the box is answered, making the 230 awaited below.
  EXPECT_EQ(Value("Money"), "$ 130") << "three pairs paid before the box";
  game().AnswerWithEnter();
  EXPECT_TRUE(WaitForValue("Money", "$ 230"));

  ASSERT_EQ(Probe({"act", "New Game"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "New Game asks first";
  EXPECT_TRUE(BoxShows("Are you sure you want a new game?"));
  game().AnswerWithEnter();  // Yes
  EXPECT_TRUE(WaitForValue("Money", "$ 100"));
  EXPECT_EQ(Value("Left reel"), "0");
}

// Whether the window and every child report themselves sensitive (yes) or none does (no).
::testing::AssertionResult EverySensitivityIs(const std::string& answer, const CommandOutput& r) {
  // Empty output must fail here, or the loop would have nothing to check and report success.
  if (r.status != 0 || r.lines.empty()) return ::testing::AssertionFailure() << "nothing read";
  for (const std::string& line : r.lines) {
    // Compares what follows the last bar. With no bar, rfind gives npos, adding 1 wraps to 0, and
    // the whole line is compared.
    if (line.substr(line.rfind('|') + 1) != answer) {
      return ::testing::AssertionFailure() << line;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(AccessibleGame, WhileABoxIsOpenNoElementIsSensitive) {
  Start(96, "444");
  EXPECT_TRUE(EverySensitivityIs("yes", Probe({"sensitive"}))) << "before the box";
  ASSERT_EQ(Probe({"act", "Pull the arm"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "the top prize opens its box";
  EXPECT_TRUE(EverySensitivityIs("no", Probe({"sensitive"}))) << "while the box is open";
  game().AnswerWithEnter();
  EXPECT_TRUE(WaitForValue("Money", "$ 230"));
  EXPECT_TRUE(EverySensitivityIs("yes", Probe({"sensitive"}))) << "after the box";
}

TEST_F(AccessibleGame, ASpinAnnouncesTheNewMoney) {
  Start(96, "112");
  // The digits 1-1-2 hold one pair, worth 10, and open no top prize box that would have to be
  // answered.
  ExpectTheMoneyHeardChangingTo(Probe({"watch", "Money", "Pull the arm"}), "$ 100", "$ 110");
}

TEST_F(AccessibleGame, ANewGameAnnouncesTheMoneyBackAtItsStart) {
  Start(96, "112");
  ASSERT_EQ(Probe({"act", "Pull the arm"}).status, 0);
  // The spin's own change must be over before listening starts, so that the text removed later is
  // $ 110.
  ASSERT_TRUE(WaitForValue("Money", "$ 110"));
  // The question waits for the player: the reader listens meanwhile.
  auto heard = std::async(std::launch::async, [] { return Probe({"watch", "Money", "New Game"}); });
  game().AnswerWithEnter();  // Yes
  ExpectTheMoneyHeardChangingTo(heard.get(), "$ 110", "$ 100");
}

TEST_F(AccessibleGame, RequestsNamingNoElementFindNoneAndTheGameGoesOn) {
  Start(96, "");
  const CommandOutput r = Probe({"bad"});
  ASSERT_EQ(r.status, 0);
  // The nine entries after the window have indexes 0 to 8, so 9 is the first past the end and -1
  // the one before the start.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"child -1|none", "child 9|none", "child 1000|none",
                                               "child 0 of the knob|none",
                                               "point left of the window|none"}));
  EXPECT_TRUE(game().process().Running());
  // A running process could still be hung, so a real value is read as well.
  EXPECT_EQ(Value("Money"), "$ 100") << "the game still answers";
}

TEST_F(AccessibleGame, ExitsActionAsksAndYesEndsTheGame) {
  Start(96, "");
  ASSERT_EQ(Probe({"act", "Exit"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "Exit asks first";
  EXPECT_TRUE(BoxShows("Are you sure you want to quit?"));
  game().AnswerWithEnter();  // Yes
  // Status 0 within 30 seconds shows an orderly end, not a crash or a hang.
  EXPECT_EQ(game().process().WaitForExit(30s), 0);
}

}  // namespace
}  // namespace drel::xtest
