// The real game read and played through AT-SPI, as a screen reader does: its tree, its values,
// its actions and its change events. Runs on a private session bus with its own AT-SPI bus.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The layout comes before X11's headers, whose macros (None) would clash with its names.
// clang-format off
#include "window/layout.h"
#include "tests/x11/game_fixture.h"
// clang-format on

namespace drel::xtest {
namespace {

struct ProbeResult {
  int status = -1;
  std::vector<std::string> lines;
};

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// Runs the AT-SPI probe with these arguments and collects what it prints.
ProbeResult Probe(const std::vector<std::string>& args) {
  std::string command = Quoted(DREL_PYTHON) + " " + Quoted(DREL_ATSPI_PROBE);
  for (const std::string& a : args) {
    command.push_back(' ');
    command.append(Quoted(a));
  }
  ProbeResult result;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return result;
  std::array<char, 512> buffer{};
  std::string line;
  while (std::fgets(buffer.data(), buffer.size(), out) != nullptr) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      result.lines.push_back(line);
      line.clear();
    }
  }
  const int status = pclose(out);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  if (!line.empty() && line.back() == '|') fields.emplace_back();
  return fields;
}

// One element as the probe prints it.
struct Seen {
  std::string role, name, text, value, box, actions;
};
Seen Parse(const std::string& line) {
  auto f = Fields(line);
  f.resize(6);
  return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

std::vector<Seen> Tree() {
  const ProbeResult r = Probe({"tree"});
  EXPECT_EQ(r.status, 0) << "the probe found no tree";
  std::vector<Seen> tree;
  for (const std::string& line : r.lines) tree.push_back(Parse(line));
  return tree;
}

std::string Value(const std::string& name) {
  for (const Seen& s : Tree()) {
    if (s.name == name) return s.text;
  }
  return "(no " + name + ")";
}

const ControlDesign& Control(std::string_view name) {
  for (const ControlDesign& c : kControls) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no control " + std::string(name));
}

// A screen rectangle as the probe prints it: x,y,width,height.
std::string Box(int x, int y, int width, int height) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
         std::to_string(height);
}

class AccessibleGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assistive technology is on before the game starts, as on a desktop with a screen reader.
    ASSERT_EQ(Probe({"enable"}).status, 0) << "no AT-SPI bus on the session bus";
  }
  void Start(int dpi, const std::string& digits) { game_.emplace(dpi, false, digits); }
  Game& game() { return *game_; }
  // The control's rectangle on the screen, from the layout at the game's density.
  std::string ScreenBox(std::string_view control) {
    const ControlDesign& c = Control(control);
    const float tpp = game().tpp();
    const auto [ox, oy] = game().Origin();
    return Box(ox + Game::TwipsToPixelsOf(c.left, tpp), oy + Game::TwipsToPixelsOf(c.top, tpp),
               Game::TwipsToPixelsOf(c.width, tpp), Game::TwipsToPixelsOf(c.height, tpp));
  }
  std::pair<int, int> ScreenCentre(std::string_view control) {
    const ControlDesign& c = Control(control);
    const float tpp = game().tpp();
    const auto [ox, oy] = game().Origin();
    return {ox + Game::TwipsToPixelsOf(c.left + c.width / 2, tpp),
            oy + Game::TwipsToPixelsOf(c.top + c.height / 2, tpp)};
  }
  bool WaitForValue(const std::string& name, const std::string& value) {
    return game().session().WaitUntil([&] { return Value(name) == value; }, 20s);
  }
  std::vector<std::string> BoxTexts() {
    const ProbeResult r = Probe({"boxes"});
    EXPECT_EQ(r.status, 0) << "no message box in the tree";
    return r.lines;
  }

 private:
  std::optional<Game> game_;
};

struct Expected {
  const char* role;
  const char* name;
  const char* text;
  const char* control;
  bool pressable;
};

class AccessibleTreeAtDpi : public AccessibleGame, public ::testing::WithParamInterface<int> {};

TEST_P(AccessibleTreeAtDpi, ShowsEveryElementInReadingOrderAtTheLayoutsScreenRectangles) {
  Start(GetParam(), "");
  const Expected expected[] = {
      {"label", "DREL", "", "Label1", false},
      {"text", "Left reel", "0", "lbl1", false},
      {"text", "Middle reel", "0", "lbl2", false},
      {"text", "Right reel", "0", "lbl3", false},
      {"text", "Money", "100", "lblMoney", false},
      {"push button", "New Game", "", "Command1", true},
      {"push button", "Exit", "", "Command2", true},
      {"push button", "Pull the arm", "", "lblArm", true},
  };
  const std::vector<Seen> tree = Tree();
  ASSERT_EQ(tree.size(), std::size(expected) + 1) << "the window and its eight children";
  const auto [ox, oy] = game().Origin();
  const float tpp = game().tpp();
  EXPECT_EQ(tree[0].role, "frame");
  EXPECT_EQ(tree[0].name, "Drel");
  EXPECT_EQ(tree[0].box, Box(ox, oy, Game::TwipsToPixelsOf(kForm.width, tpp),
                             Game::TwipsToPixelsOf(kForm.height, tpp)));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const Expected& e = expected[k];
    const Seen& s = tree[k + 1];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(s.role, e.role);
    EXPECT_EQ(s.name, e.name);
    EXPECT_EQ(s.text, e.text);
    if (std::string(e.role) == "text") {
      EXPECT_EQ(s.value, e.text) << "the number shown";
    }
    EXPECT_EQ(s.box, ScreenBox(e.control));
    EXPECT_EQ(s.actions.find("Press") != std::string::npos, e.pressable) << s.actions;
  }
  // A point finds the element under it, as the mouse would.
  for (const auto& [control, found] :
       {std::pair{"lblArm", "push button|Pull the arm"}, std::pair{"lbl2", "text|Middle reel"},
        std::pair{"Command2", "push button|Exit"}}) {
    const auto [x, y] = ScreenCentre(control);
    const ProbeResult r = Probe({"at", std::to_string(x), std::to_string(y)});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], found) << control;
  }
}

INSTANTIATE_TEST_SUITE_P(At96And144, AccessibleTreeAtDpi, ::testing::Values(96, 144));

TEST_F(AccessibleGame, TheKnobsActionSpinsAndTheTopPrizeBoxIsReadThenNewGameAsks) {
  Start(96, "444");
  ASSERT_EQ(Probe({"act", "Pull the arm"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "the top prize opens its box";
  const std::vector<std::string> prize = BoxTexts();
  EXPECT_NE(std::find(prize.begin(), prize.end(), "DRELPOT!"), prize.end());
  for (const char* reel : {"Left reel", "Middle reel", "Right reel"}) EXPECT_EQ(Value(reel), "4");
  EXPECT_EQ(Value("Money"), "130") << "three pairs paid before the box";
  game().AnswerWithEnter();
  EXPECT_TRUE(WaitForValue("Money", "230"));

  ASSERT_EQ(Probe({"act", "New Game"}).status, 0);
  ASSERT_TRUE(game().WaitForBox()) << "New Game asks first";
  const std::vector<std::string> question = BoxTexts();
  EXPECT_NE(std::find(question.begin(), question.end(), "Are you sure you want a new game?"),
            question.end());
  game().AnswerWithEnter();  // Yes
  EXPECT_TRUE(WaitForValue("Money", "100"));
  EXPECT_EQ(Value("Left reel"), "0");
}

TEST_F(AccessibleGame, ASpinAnnouncesTheNewMoney) {
  Start(96, "112");
  const ProbeResult r = Probe({"watch", "Money", "Pull the arm"});
  ASSERT_EQ(r.status, 0) << "no value change of the money";
  ASSERT_FALSE(r.lines.empty());
  const std::vector<std::string> last = Fields(r.lines.back());
  ASSERT_GE(last.size(), 5u);
  EXPECT_EQ(last[0], "object:property-change:accessible-value");
  EXPECT_EQ(last[2], "Money");
  EXPECT_EQ(last[3], "110") << "the event's source already shows the new balance";
}

}  // namespace
}  // namespace drel::xtest
