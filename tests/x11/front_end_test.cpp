// What both programs must do alike, run against each: the Qt program, and Drel.exe under Wine
// when a windows build is given. Each test starts the real program under Xvfb, drives it with
// real input events and reads the screen back.
#include <gtest/gtest.h>

#include "tests/layout_points.h"
#include "tests/region_printer.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/focus_mark.h"
#include "frontend/null/recording_platform.h"
#include "tests/x11/first_frame.h"
#include "tests/x11/game_fixture.h"
#include "tests/x11/window_icon.h"
#include "window/form.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using testing::CentreOf;

constexpr std::size_t kArm = ControlNumber("lblArm"), kNewGame = ControlNumber("Command1"),
                      kExit = ControlNumber("Command2");

// Input is taken in the order sent, so the first box to open after a click on a control shows
// what the input before it did: the top prize's box has no title, the questions "Drel".
::testing::AssertionResult FirstBoxAfterAClickIsTitled(Game& game, std::size_t control,
                                                       const std::string& title) {
  game.ClickAt(CentreOf(control));
  const auto box = game.WaitForBox();
  if (!box) return ::testing::AssertionFailure() << "no box opened";
  if (box->title != title) {
    return ::testing::AssertionFailure() << "the first box is titled \"" << box->title << "\"";
  }
  return ::testing::AssertionSuccess();
}

// The pixels of the three reels in a snapshot of the window at 96 dpi: what a spin must change,
// whatever the money label does when it is painted.
std::vector<unsigned long> ReelPixels(const std::vector<unsigned long>& window, int width) {
  std::vector<unsigned long> reels;
  for (const std::size_t reel :
       {ControlNumber("lbl1"), ControlNumber("lbl2"), ControlNumber("lbl3")}) {
    const ControlDesign& c = kControls[reel - 1];
    const float tpp = kDefaultTwipsPerPixel;
    const int left = TwipsToPixels(static_cast<float>(c.left), tpp);
    const int top = TwipsToPixels(static_cast<float>(c.top), tpp);
    const int right = TwipsToPixels(static_cast<float>(c.left + c.width), tpp);
    const int bottom = TwipsToPixels(static_cast<float>(c.top + c.height), tpp);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const auto k = static_cast<std::size_t>(y * width + x);
        if (k < window.size()) reels.push_back(window[k]);
      }
    }
  }
  return reels;
}

class FrontEnd : public ::testing::TestWithParam<Launcher> {
 protected:
  Game Start(const std::string& digits = "") { return Game({.digits = digits}, GetParam()); }
};

TEST_P(FrontEnd, FirstFrameIsThePictureRecorded) {
  Game game = Start();
  std::string program = GetParam().name;
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ExpectFirstFrameAsRecorded(game, program + "-96dpi");
}

TEST_P(FrontEnd, ThreeOfAKindOpensTheTopPrizeBoxAndAPairChangesTheReels) {
  Game game = Start("444112");
  game.ClickAt(CentreOf(kArm));
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "no box after three of a kind";
  EXPECT_EQ(box->title, "") << "the top-prize box has no title";
  game.session().Key("Return");
  ASSERT_TRUE(game.WaitForNoBox());
  // The money is painted again after the box, maybe after this snapshot: only the reels tell.
  const auto reelsAfterTopPrize = ReelPixels(game.Snapshot(), game.Width());
  game.ClickAt(CentreOf(kArm));  // 1 1 2: a pair, no box
  EXPECT_TRUE(game.session().WaitUntil([&] {
    return ReelPixels(game.Snapshot(), game.Width()) != reelsAfterTopPrize;
  })) << "the pair's spin changed no pixel of the reels";
  // Exit's question, titled, is the first box after the pair's spin.
  EXPECT_TRUE(FirstBoxAfterAClickIsTitled(game, kExit, "Drel")) << "the pair opened a box";
}

// The player sees the three equal reels while the top prize's box tells of them.
TEST_P(FrontEnd, TheTopPrizesBoxLeavesTheReelsInSight) {
  Game game = Start("444");
  game.ClickAt(CentreOf(kArm));
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "no box after three of a kind";
  const auto [ox, oy] = game.Origin();
  const PixelRect left = testing::ControlRectAt(ControlNumber("lbl1"));
  const PixelRect right = testing::ControlRectAt(ControlNumber("lbl3"));
  const auto [bx, by] = game.session().Position(box->window);
  EXPECT_TRUE(bx >= ox + right.right || bx + box->width <= ox + left.left ||
              by >= oy + left.bottom || by + box->height <= oy + left.top)
      << "the box at " << bx << "," << by << ", " << box->width << "x" << box->height
      << " covers the reels from " << ox + left.left << "," << oy + left.top;
  EXPECT_TRUE(bx >= 0 && by >= 0 && bx + box->width <= 1024 && by + box->height <= 768)
      << "the box lies past the screen's edge";
}

TEST_P(FrontEnd, NewGameAnsweredYesShowsTheStartPictureAgain) {
  Game game = Start("123");
  const auto start = game.Snapshot();
  game.ClickAt(CentreOf(kArm));
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != start; })) << "no spin";
  game.ClickAt(CentreOf(kNewGame));
  game.AnswerWithEnter();
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() == start; }));
}

TEST_P(FrontEnd, ExitAnsweredYesEndsTheProcess) {
  Game game = Start();
  game.ClickAt(CentreOf(kExit));
  game.AnswerWithEnter();
  EXPECT_EQ(game.process().WaitForExit(30s), 0);
}

TEST_P(FrontEnd, ExitAnsweredNoKeepsPlaying) {
  Game game = Start();
  game.ClickAt(CentreOf(kExit));
  ASSERT_TRUE(game.WaitForBoxReady());
  game.session().Key("Tab");  // to No
  game.session().Key("space");
  ASSERT_TRUE(game.WaitForNoBox());
  EXPECT_TRUE(game.process().Running());
}

// Input is taken in the order sent: once the later drag of the wood has moved the window by its
// own motion, the drag on the title before it has been seen.
TEST_P(FrontEnd, APressOnTheTitleMovesNothing) {
  Game game = Start();
  const auto start = game.Origin();
  game.DragFrom(kTitleAt, 70, 60);
  game.DragWatching(kWoodAt, 5, 3);
  EXPECT_TRUE(game.MovesBy(start, 5, 3)) << "the press on the title moved the window";
  EXPECT_TRUE(game.process().Running());
}

// The window keeps the mouse from a press to its release, wherever the pointer goes: a press on
// New Game released far outside the window ends there, and the next knob click spins.
TEST_P(FrontEnd, APressReleasedOutsideTheWindowEndsThere) {
  Game game = Start("444");
  const auto [ox, oy] = game.Origin();
  const MousePoint newGame = CentreOf(kNewGame);
  game.session().MoveTo(ox + newGame.x, oy + newGame.y);
  game.session().Press(1);
  game.session().MoveTo(ox + game.Width() + 100, oy + game.Height() + 100);
  game.session().Release(1);
  EXPECT_TRUE(FirstBoxAfterAClickIsTitled(game, kArm, ""))
      << "the knob's click went to New Game, still pressed";
}

// Another client's window taking the keyboard's focus while New Game is held: the press ends
// there, its bevel rises, the release that follows asks nothing, and the next click on the knob
// spins.
TEST_P(FrontEnd, AnotherWindowTakingTheFocusMidPressEndsThePress) {
  Game game = Start("444");
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.session().HasInputFocus(game.window()); }))
      << "the window never took the keyboard";
  const auto [ox, oy] = game.Origin();
  const MousePoint newGame = CentreOf(kNewGame);
  const auto raised = game.Snapshot();
  game.session().MoveTo(ox + newGame.x, oy + newGame.y);
  game.session().Press(1);
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != raised; }))
      << "the press did not sink New Game's bevel";
  game.session().TakeTheFocus();
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() == raised; }))
      << "New Game's bevel stays sunk";
  game.session().Release(1);
  EXPECT_TRUE(FirstBoxAfterAClickIsTitled(game, kArm, ""))
      << "the release on New Game asked its question";
}

// A box belongs to the window: while it is open, a click on the knob beside it spins nothing.
TEST_P(FrontEnd, WhileABoxIsOpenTheKnobTakesNoClick) {
  Game game = Start("444444");
  const auto [ox, oy] = game.Origin();
  const MousePoint knob{ox + CentreOf(kArm).x, oy + CentreOf(kArm).y};
  game.session().Click(knob.x, knob.y);
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "no top-prize box";
  ASSERT_FALSE(knob.x >= box->x && knob.x < box->x + box->width && knob.y >= box->y &&
               knob.y < box->y + box->height)
      << "the box covers the knob";
  game.session().Click(knob.x, knob.y);
  game.session().Key("Return");
  EXPECT_TRUE(game.WaitForNoBox()) << "a second top-prize box opened under the first";
}

// The window follows the pointer from the first pixel of its motion, while the button is held.
TEST_P(FrontEnd, ADragMovesTheWindowFromItsFirstPixel) {
  Game game = Start();
  const auto start = game.Origin();
  game.session().MoveTo(start.first + 70, start.second + 130);
  game.session().Press(1);
  for (int dx = 1; dx <= 3; ++dx) {
    game.session().MoveTo(start.first + 70 + dx, start.second + 130);
    EXPECT_TRUE(game.session().WaitUntil(
        [&] {
          return game.Origin() == std::pair{start.first + dx, start.second};
        },
        10s))
        << dx << " pixels into the drag the window is at " << game.Origin().first << ","
        << game.Origin().second;
  }
  game.session().Release(1);
}

// The side buttons (X buttons 8 and 9) are no button of the game's: they neither spin, nor ask,
// nor move the window. Input is taken in the order sent, so the first box to open after them
// shows what they did.
TEST_P(FrontEnd, TheSideButtonsDoNothing) {
  Game game = Start("444");  // a spin opens the top-prize box, which has no title
  const auto start = game.Origin();
  const MousePoint knob = CentreOf(kArm), exit = CentreOf(kExit), newGame = CentreOf(kNewGame);
  for (int button : {8, 9}) {
    game.DragFrom(kWoodAt, 40, 20, button);
    game.session().Click(start.first + knob.x, start.second + knob.y, button);
  }
  game.ClickAt(exit);
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "Exit asked nothing";
  EXPECT_EQ(box->title, "Drel") << "a side button spun the reels";
  EXPECT_EQ(game.Origin(), start) << "a side button moved the window";
  game.session().Key("Tab");  // to No
  game.session().Key("space");
  ASSERT_TRUE(game.WaitForNoBox());

  for (int button : {8, 9}) {
    game.session().Click(start.first + newGame.x, start.second + newGame.y, button);
  }
  EXPECT_TRUE(FirstBoxAfterAClickIsTitled(game, kArm, ""))
      << "a side button on New Game asked its question";
}

// The window hears of no motion while a box is open: when the box closes over the knob, the hand
// shows there all the same, before the pointer moves.
TEST_P(FrontEnd, AfterTheTopPrizeBoxTheHandShowsOverTheKnobAtOnce) {
  Game game = Start("444");
  const auto [ox, oy] = game.Origin();
  const MousePoint knob = CentreOf(kArm);
  game.session().MoveTo(ox + knob.x, oy + knob.y);
  ASSERT_TRUE(game.session().WaitUntil([&] { return IsHand(game.session().CurrentCursor()); }));
  game.session().Click(ox + knob.x, oy + knob.y);
  game.AnswerWithEnter();
  EXPECT_TRUE(game.session().WaitUntil([&] { return IsHand(game.session().CurrentCursor()); }))
      << "the pointer rests on the knob, and the cursor is not the hand";
}

// A right press outside the outline goes to the desktop; the left press and release on New Game
// made while it is held, and the later release of the right button, all reach the game: the
// question opens, and after it the first click on the knob spins.
TEST_P(FrontEnd, APressMadeWhileAButtonIsHeldOutsideIsReleasedAndTheKnobSpinsAtOnce) {
  Game game = Start("444");
  const MousePoint outside{60, 240};
  ASSERT_FALSE(MachineRegion(15, 15).Contains(outside.x, outside.y));
  const auto [ox, oy] = game.Origin();
  const MousePoint newGame = CentreOf(kNewGame);
  game.session().MoveTo(ox + outside.x, oy + outside.y);
  game.session().Press(3);
  game.session().MoveTo(ox + newGame.x, oy + newGame.y);
  game.session().Press(1);
  game.session().Release(1);
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "the release on New Game asked nothing";
  EXPECT_EQ(box->title, "Drel");
  game.session().Key("Tab");  // to No
  game.session().Key("space");
  ASSERT_TRUE(game.WaitForNoBox());
  game.session().Release(3);
  EXPECT_TRUE(FirstBoxAfterAClickIsTitled(game, kArm, ""))
      << "the first click on the knob did not spin";
}

// The pixels of the focus mark on a control at 96 dpi, from the core: a canvas that keeps the
// one-pixel fills of its ring.
std::vector<std::pair<int, int>> FocusMarkDots(std::size_t control) {
  struct DotCanvas final : Canvas {
    std::vector<std::pair<int, int>> dots;
    void FillRect(const PixelRect& r, Rgb) override { dots.emplace_back(r.left, r.top); }
    void DrawText(const PixelRect&, const PixelRect&, std::string_view, const TextFont&, Rgb,
                  Alignment) override {}
    void DrawPicture(Picture, const PixelRect&, const PixelRect&) override {}
  } canvas;
  RecordingPlatform platform;
  ShapedForm form(platform, platform.Draws());
  PaintFocusRect(canvas, form.FocusRing(control), {});
  return canvas.dots;
}

// Where two snapshots of the window differ, as points of the window.
std::vector<std::pair<int, int>> Changed(const std::vector<unsigned long>& before,
                                         const std::vector<unsigned long>& after, int width) {
  std::vector<std::pair<int, int>> changed;
  for (std::size_t k = 0; k < before.size() && k < after.size(); ++k) {
    if (before[k] != after[k]) {
      changed.emplace_back(static_cast<int>(k) % width, static_cast<int>(k) / width);
    }
  }
  return changed;
}

// Played with the keyboard alone, never the mouse: the focus mark shows only from the first key,
// on the control Tab reaches, and pixel for pixel as the core draws it; Space on the knob spins,
// Enter on Exit asks and Enter on the question's Yes ends the program.
TEST_P(FrontEnd, TheKeyboardAlonePlaysAndEndsTheGame) {
  Game game = Start("123");
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.session().HasInputFocus(game.window()); }))
      << "the window never took the keyboard";
  const auto first = game.Snapshot();
  const int width = game.Width();
  const unsigned long green = 0x00FF00;
  for (const std::size_t control : {kExit, kArm}) {
    game.session().Key("Tab");
    auto dots = FocusMarkDots(control);
    std::sort(dots.begin(), dots.end());
    std::vector<std::pair<int, int>> changed;
    const bool marked = game.session().WaitUntil([&] {
      const auto now = game.Snapshot();
      changed = Changed(first, now, width);
      std::sort(changed.begin(), changed.end());
      return changed == dots &&
             std::all_of(dots.begin(), dots.end(), [&](const std::pair<int, int>& d) {
               return now[static_cast<std::size_t>(d.second * width + d.first)] == green;
             });
    });
    EXPECT_TRUE(marked) << "Tab to " << kControls[control - 1].name << ": " << changed.size()
                        << " pixels changed, the mark has " << dots.size();
  }
  // Taken before the key: the spin may be painted before a snapshot after it could be read.
  const auto marked = game.Snapshot();
  game.session().Key("space");  // on the knob: 1 2 3, no pair, no box
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != marked; })) << "no spin";
  game.session().Key("Tab");  // round to New Game
  game.session().Key("Tab");  // Exit
  game.session().Key("Return");
  // Keys are taken in the order sent: a box from the spin would have opened first.
  const auto box = game.WaitForBoxReady();
  ASSERT_TRUE(box) << "Enter on Exit asked nothing";
  EXPECT_EQ(box->title, "Drel") << "the box is the question, not a prize";
  game.session().Key("Return");  // Yes
  EXPECT_EQ(game.process().WaitForExit(30s), 0);
}

// A key held down opens a box with its press; its repeats then reach the box, and its release
// follows. A held key is no answer: the box stays open until a key pressed in it answers.
class HeldKey {
 public:
  HeldKey(Game& game, const char* keysym) : game_(game), keysym_(keysym) {
    game_.session().KeyDown(keysym_);
  }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;
  ~HeldKey() { game_.session().KeyUp(keysym_); }

  // The player's hold: many repeats long, counted from when the box took the keys.
  static void KeepHolding() { std::this_thread::sleep_for(25 * kRepeatInterval + kRepeatDelay); }
  static constexpr auto kRepeatDelay = 60ms, kRepeatInterval = 20ms;

 private:
  Game& game_;
  const char* keysym_;
};

::testing::AssertionResult StillAsks(Game& game) {
  if (!game.process().Running()) return ::testing::AssertionFailure() << "the game ended";
  for (const auto& t : game.session().MappedTopLevels()) {
    if (t.window != game.window()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the box was answered";
}

// Held on New Game, on the knob for the top prize and on Exit, each key that presses the focused
// control opens the box and answers none.
TEST_P(FrontEnd, AKeyHeldFromBeforeABoxAnswersNothing) {
  for (const char* key : {"Return", "space"}) {
    SCOPED_TRACE(key);
    Game game = Start("112444");
    game.session().SetKeyRepeat(HeldKey::kRepeatDelay, HeldKey::kRepeatInterval);
    ASSERT_TRUE(
        game.session().WaitUntil([&] { return game.session().HasInputFocus(game.window()); }));
    const auto start = ReelPixels(game.Snapshot(), game.Width());
    game.ClickAt(CentreOf(kArm));  // 1 1 2: a pair, which a new game would take back
    ASSERT_TRUE(game.session().WaitUntil(
        [&] { return ReelPixels(game.Snapshot(), game.Width()) != start; }));
    const auto afterPair = ReelPixels(game.Snapshot(), game.Width());
    const auto holdOpening = [&](const char* what) {
      SCOPED_TRACE(what);
      {
        const HeldKey held(game, key);
        ASSERT_TRUE(game.WaitForBoxReady())
            << "the press opened no box that took the keys; now " << StillAsks(game).message();
        HeldKey::KeepHolding();
      }
      EXPECT_TRUE(StillAsks(game));
    };
    ASSERT_NO_FATAL_FAILURE(holdOpening("New Game"));  // the focus is on it from the start
    game.session().Key("Tab");                         // No
    game.session().Key("space");
    ASSERT_TRUE(game.WaitForNoBox());
    EXPECT_TRUE(game.session().WaitUntil([&] {
      return ReelPixels(game.Snapshot(), game.Width()) == afterPair;
    })) << "the game began again";
    game.session().Key("Tab");
    game.session().Key("Tab");  // the knob
    ASSERT_NO_FATAL_FAILURE(holdOpening("the knob, three of a kind"));
    // Not the key just let go: the server may report its release and this press at one
    // moment, as it reports a held key's repeat.
    game.session().Key(key == std::string("Return") ? "space" : "Return");
    ASSERT_TRUE(game.WaitForNoBox());
    game.session().Key("Tab");
    game.session().Key("Tab");  // Exit
    ASSERT_NO_FATAL_FAILURE(holdOpening("Exit"));
    game.session().Key("Tab");  // No
    game.session().Key("space");
    ASSERT_TRUE(game.WaitForNoBox());
    EXPECT_TRUE(game.process().Running());
  }
}

// The outline cuts the window at each density: its X shape is the outline pixel for pixel, and
// outside it the screen behind shows. Both programs at 96 dpi, the Qt one at 120 dpi too.
struct OutlineCase {
  Launcher program;
  int dpi;
};
void PrintTo(const OutlineCase& c, std::ostream* out) {
  *out << c.program.name << " at " << c.dpi << " dpi";
}
std::vector<OutlineCase> OutlineCases() {
  std::vector<OutlineCase> cases;
  for (const Launcher& program : FrontEnds()) cases.push_back({program, 96});
  cases.push_back({QtProgram(), 120});
  return cases;
}

class Outline : public ::testing::TestWithParam<OutlineCase> {
 protected:
  Game Start() { return Game({.dpi = GetParam().dpi}, GetParam().program); }
  Region Expected() const {
    const float tpp = 1440.0f / static_cast<float>(GetParam().dpi);
    return MachineRegion(tpp, tpp);
  }
};

TEST_P(Outline, WindowShapeIsTheOutlinePixelForPixel) {
  Game game = Start();
  EXPECT_EQ(game.session().Shape(game.window()), Expected());
}

TEST_P(Outline, OutsideTheOutlineTheScreenBehindShows) {
  Game game = Start();
  const Region outline = Expected();
  const auto [ox, oy] = game.Origin();
  const auto size = outline.Bounds();
  const int w = size.right + 10;
  const int h = size.bottom + 10;
  // Read until it agrees: a program may show its window a moment before its last paint.
  int wrong = 0;
  game.session().WaitUntil(
      [&] {
        const auto pixels = game.session().Pixels(ox, oy, w, h);
        wrong = 0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const bool behind = pixels[static_cast<std::size_t>(y * w + x)] == kRootColor;
            if (behind == outline.Contains(x, y)) ++wrong;
          }
        }
        return wrong == 0;
      },
      10s);
  EXPECT_EQ(wrong, 0) << "pixels whose visibility disagrees with the outline";
}

INSTANTIATE_TEST_SUITE_P(Programs, Outline, ::testing::ValuesIn(OutlineCases()),
                         [](const auto& test) {
                           return test.param.program.name + "_" + std::to_string(test.param.dpi) +
                                  "dpi";
                         });

INSTANTIATE_TEST_SUITE_P(Program, FrontEnd, ::testing::ValuesIn(FrontEnds()),
                         [](const auto& test) { return test.param.name; });

// A program at a density above 96 dpi, as its players set it: Xft.dpi, or Wine's screen setting.
struct AtDensity {
  Launcher launcher;
  int dpi;
};

inline void PrintTo(const AtDensity& at, std::ostream* out) {
  *out << at.launcher.name << " at " << at.dpi << " dpi";
}

#ifdef DREL_WINDOWS_SCRIPTED
// The Wine prefix whose screen is at a density (the fixtures make one for each).
std::string WinePrefixAt(int dpi) {
  switch (dpi) {
    case 72:
      return DREL_WINEPREFIX_72DPI;
    case 96:
      return DREL_WINEPREFIX;
    case 120:
      return DREL_WINEPREFIX_120DPI;
    case 144:
      return DREL_WINEPREFIX_144DPI;
    case 192:
      return DREL_WINEPREFIX_192DPI;
  }
  throw std::invalid_argument("no Wine prefix at " + std::to_string(dpi) + " dpi");
}
#endif

std::vector<AtDensity> FrontEndsAt(std::initializer_list<int> dpis) {
  std::vector<AtDensity> all;
  for (const int dpi : dpis) {
    for (Launcher launcher : FrontEnds()) {
#ifdef DREL_WINDOWS_SCRIPTED
      if (launcher.name == "Wine") {
        launcher.settings = {"WINEPREFIX=" + WinePrefixAt(dpi), "WINEDEBUG=-all"};
      }
#endif
      all.push_back({launcher, dpi});
    }
  }
  return all;
}

std::string NameAt(const AtDensity& at) {
  return at.launcher.name + "_" + std::to_string(at.dpi) + "dpi";
}

class FrontEndAtDensity : public ::testing::TestWithParam<AtDensity> {};

// Start-up may be made faster, never different: at each density the first frame stays as
// recorded, the pictures drawn for it or resampled to it.
TEST_P(FrontEndAtDensity, FirstFrameIsThePictureRecordedForItsDensity) {
  Game game({.dpi = GetParam().dpi}, GetParam().launcher);
  std::string program = GetParam().launcher.name;
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ExpectFirstFrameAsRecorded(game, program + "-" + std::to_string(GetParam().dpi) + "dpi");
}

// The pictures at a density cover their places whole. Inside the outline no pixel shows the
// window's bare colour (at 96 dpi the wood lies under all of it); the knob's ball fills all of
// its control that the outline keeps, and the rod all of its own that nothing in front of it
// hides: lit cream to yellow the one, grey the other, never the wood beside them.
class PicturesAtDensity : public ::testing::TestWithParam<AtDensity> {};

bool Grey(Rgb8 c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 16;
}
bool Ball(Rgb8 c) {
  return c.r >= 200 && c.g >= 150 && !Grey(c);
}

TEST_P(PicturesAtDensity, CoverTheirPlacesInsideTheOutline) {
  const int dpi = GetParam().dpi;
  Game game({.dpi = dpi}, GetParam().launcher);
  const float tpp = game.tpp();
  const Region outline = MachineRegion(tpp, tpp);
  RecordingPlatform platform;
  platform.density = {tpp, tpp};
  ShapedForm form(platform, platform.Draws());
  const PixelRect ball = form.ControlRect(ControlNumber("Image2"));
  const PixelRect rod = form.ControlRect(ControlNumber("Image1"));
  // In front of the rod: the ball and the buttons (the arm's label draws nothing).
  const std::vector<PixelRect> beforeTheRod = {ball, form.ControlRect(kNewGame),
                                               form.ControlRect(kExit)};
  const Rgb8 bare = Split(0x804000);  // kForm.backColor, 0x00004080 as the screen shows it
  const auto shown = game.Snapshot();
  int bareShown = 0, notBall = 0, notRod = 0, ballPixels = 0, rodPixels = 0;
  std::string first;
  for (int y = 0; y < game.Height(); ++y) {
    for (int x = 0; x < game.Width(); ++x) {
      if (!outline.Contains(x, y)) continue;
      const Rgb8 c = Split(shown[static_cast<std::size_t>(y * game.Width() + x)]);
      const auto note = [&](int& count, const char* what) {
        if (count++ == 0 && first.empty()) {
          first = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
        }
      };
      if (c.r == bare.r && c.g == bare.g && c.b == bare.b) note(bareShown, "bare colour");
      if (ball.Contains(x, y)) {
        ++ballPixels;
        if (!Ball(c)) note(notBall, "no ball");
      } else if (rod.Contains(x, y) &&
                 std::none_of(beforeTheRod.begin(), beforeTheRod.end(),
                              [&](const PixelRect& r) { return r.Contains(x, y); })) {
        ++rodPixels;
        if (!Grey(c)) note(notRod, "no rod");
      }
    }
  }
  EXPECT_GT(ballPixels, 0);
  EXPECT_GT(rodPixels, 0);
  EXPECT_EQ(bareShown, 0) << "pixels of the bare colour inside the outline";
  EXPECT_EQ(notBall, 0) << "pixels of the ball's place that show no ball, of " << ballPixels;
  EXPECT_EQ(notRod, 0) << "pixels of the rod's place that show no rod, of " << rodPixels;
  EXPECT_EQ(first, "") << "the first";
}

// Both programs from 72 to 192 dpi, the Qt one at 288 dpi too: Wine shows Drel.exe on the
// screen its prefix was made on, 1024 x 768, which the window at 288 dpi (819 x 816) does not fit.
std::vector<AtDensity> PictureCases() {
  std::vector<AtDensity> cases = FrontEndsAt({72, 96, 120, 144, 192});
  cases.push_back({QtProgram(), 288});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Densities, PicturesAtDensity, ::testing::ValuesIn(PictureCases()),
                         [](const auto& test) { return NameAt(test.param); });

// The hand is drawn for the density as desktops size cursors, 32 pixels at 96 dpi (and at
// 120), 48 at 144, 64 at 192, its hot spot at (16, 14) of 32 scaled with it, on the knob; the
// window's icon keeps its own 32 x 32 pixels and beside them, at 144 and 192 dpi, has the
// desktop drawing of the hand's size.
TEST_P(FrontEndAtDensity, TheHandAndTheIconAreDrawnForTheDensity) {
  const int dpi = GetParam().dpi;
  const HandDesign expected = HandAt(dpi >= 192 ? 2 : dpi >= 144 ? 1 : 0);
  Game game({.dpi = dpi}, GetParam().launcher);
  const auto [ox, oy] = game.Origin();
  // Over the knob the hand, once the program has set it: at first the server may still show the
  // cursor the pointer came with, so the shape is waited for, and the last one seen reported.
  const MousePoint knob = CentreOf(kArm, game.tpp());
  game.session().MoveTo(ox + knob.x, oy + knob.y);
  XSession::PointerShape shown{};
  EXPECT_TRUE(game.session().WaitUntil([&] {
    shown = game.session().CurrentCursor();
    return IsHand(shown, expected);
  })) << "over the knob a cursor of "
      << shown.width << "x" << shown.height << " with its hot spot at " << shown.xhot << ","
      << shown.yhot << ", not the hand's " << expected.size << "x" << expected.size << " at "
      << expected.hotX << "," << expected.hotY;
  const auto icon = Icon32(game.session().display(), game.window());
  ASSERT_TRUE(icon) << "no 32-pixel icon";
  EXPECT_EQ(IconPixelsUnlikeTheFile(*icon, ScreenInverting::Ignored), 0)
      << "icon pixels that differ from drel.ico";
  if (expected.size == 32) return;
  std::optional<std::vector<unsigned long>> large;
  EXPECT_TRUE(game.session().WaitUntil([&] {
    large = IconOfSize(game.session().display(), game.window(),
                       static_cast<unsigned long>(expected.size));
    return large.has_value();
  })) << "no icon of "
      << expected.size << " pixels";
  if (large) {
    EXPECT_EQ(IconPixelsUnlikeTheDrawing(*large, expected.size), 0)
        << "icon pixels that differ from drel-" << expected.size << ".png";
  }
}

INSTANTIATE_TEST_SUITE_P(Above96dpi, FrontEndAtDensity,
                         ::testing::ValuesIn(FrontEndsAt({120, 144, 192})),
                         [](const auto& test) { return NameAt(test.param); });

// The same state draws the same pixels however often it is drawn: a new game begun after a
// question, and again after the top prize's box, shows the start frame exactly.
class SameStateAtDensity : public ::testing::TestWithParam<AtDensity> {};

TEST_P(SameStateAtDensity, ANewGameShowsTheStartFrameAfterEachKindOfBox) {
  Game game({.dpi = GetParam().dpi, .digits = "444"}, GetParam().launcher);
  const auto start = game.Snapshot();
  const auto newGameShowsTheStart = [&] {
    game.ClickAt(CentreOf(kNewGame, game.tpp()));
    game.AnswerWithEnter();
    std::vector<std::pair<int, int>> changed;
    EXPECT_TRUE(game.session().WaitUntil([&] {
      changed = Changed(start, game.Snapshot(), game.Width());
      return changed.empty();
    })) << changed.size()
        << " pixels unlike the start frame"
        << (changed.empty() ? std::string()
                            : ", the first at " + std::to_string(changed.front().first) + "," +
                                  std::to_string(changed.front().second));
  };
  ASSERT_NO_FATAL_FAILURE(newGameShowsTheStart());
  game.ClickAt(CentreOf(kArm, game.tpp()));  // three of a kind
  game.AnswerWithEnter();
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != start; }));
  newGameShowsTheStart();
}

INSTANTIATE_TEST_SUITE_P(Programs, SameStateAtDensity,
                         ::testing::ValuesIn(FrontEndsAt({96, 120, 144, 192})),
                         [](const auto& test) { return NameAt(test.param); });

// The window manager's close command, given as players give it: Alt+F4 on the window that holds
// the keyboard, or the close of a taskbar or pager, which asks the manager for it.
enum class ManagersClose { AltF4, FromATaskbar };

void PrintTo(ManagersClose how, std::ostream* out) {
  *out << (how == ManagersClose::AltF4 ? "Alt+F4" : "the close of a taskbar");
}

class FrontEndUnderAManager : public ::testing::TestWithParam<Launcher> {
 protected:
  Game Start() { return Game({.windowManager = true}, GetParam()); }

  static void Close(Game& game, ManagersClose how) {
    if (how == ManagersClose::AltF4) {
      game.session().Chord({"Alt_L", "F4"});
    } else {
      game.session().AskTheManagerToClose(game.window());
    }
  }
};

TEST_P(FrontEndUnderAManager, TheManagersCloseEndsTheGame) {
  for (const ManagersClose how : {ManagersClose::AltF4, ManagersClose::FromATaskbar}) {
    SCOPED_TRACE(::testing::PrintToString(how));
    Game game = Start();
    ASSERT_TRUE(game.session().WaitUntil([&] {
      return game.session().HasInputFocus(game.window());
    })) << "the game's window never took the keyboard";
    Close(game, how);
    EXPECT_EQ(game.process().WaitForExit(30s), 0);
  }
}

// A question is modal: neither close ends the game or answers it, and the game plays on after.
TEST_P(FrontEndUnderAManager, WithAQuestionOpenTheManagersCloseEndsNothing) {
  Game game = Start();
  game.ClickAt(CentreOf(kExit));
  const auto question = game.WaitForBoxReady();
  ASSERT_TRUE(question) << "Exit asked nothing";
  Close(game, ManagersClose::AltF4);  // to the question, which holds the keyboard
  Close(game, ManagersClose::FromATaskbar);
  ASSERT_TRUE(game.session().WindowManagerAnswers()) << "the manager never took both closes";
  ASSERT_TRUE(game.WaitForBoxReady()) << "the question went";
  game.session().Key("Tab");  // to No
  game.session().Key("space");
  ASSERT_TRUE(game.WaitForNoBox()) << "No did not answer the question";
  EXPECT_TRUE(game.process().Running());
  game.ClickAt(CentreOf(kExit));
  game.AnswerWithEnter();
  EXPECT_EQ(game.process().WaitForExit(30s), 0) << "the game no longer answered Exit";
}

INSTANTIATE_TEST_SUITE_P(Program, FrontEndUnderAManager, ::testing::ValuesIn(FrontEnds()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace drel::xtest
