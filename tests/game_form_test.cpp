// The form as a front end holds it: every press, motion and release passes the window's move
// first, and the form sees only what is not the move's.
#include "window/game_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/null/recording_platform.h"
#include "tests/layout_points.h"
#include "window/box_place.h"
#include "window/layout.h"

namespace drel {
namespace {

constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right;
constexpr MousePoint kWood{70, 130};  // the bare window, in its own pixels
const MousePoint kKnob = testing::CentreOf(ControlNumber("lblArm"));
const MousePoint kNewGame = testing::CentreOf(ControlNumber("Command1"));
// The window's corner on the screen, and so where each of its points lies there.
constexpr MousePoint kCorner{400, 300};
MousePoint OnScreen(MousePoint p) {
  return {kCorner.x + p.x, kCorner.y + p.y};
}

// A platform without a system's move, as under no window manager: the window follows the
// pointer itself.
struct NoSystemMove : RecordingPlatform {
  GameForm* game = nullptr;
  void StartSystemMove() override {
    RecordingPlatform::StartSystemMove();
    game->Move().Begin(false, true);
  }
};

struct GameFormTest : ::testing::Test {
  NoSystemMove platform;
  GameForm game{platform, platform.Draws()};

  GameFormTest() {
    platform.game = &game;
    game.Start();
    platform.calls.clear();
  }
  // A press with only its own button held, unless others are named.
  bool Press(MouseButton b, MousePoint p, int held = 0) {
    return game.MouseDown(b, 0, p, OnScreen(p), kCorner, held | ButtonFlag(b));
  }
  WindowMove::Outcome Release(MouseButton b, MousePoint p) {
    return game.MouseUp(b, 0, p, OnScreen(p));
  }
  WindowMove::Outcome Motion(MousePoint p, int held) {
    return game.MouseMove(p, OnScreen(p), held);
  }
  bool Asked(const std::string& question) const {
    return std::any_of(platform.calls.begin(), platform.calls.end(), [&](const std::string& c) {
      return c.rfind("box '" + question + "'", 0) == 0;
    });
  }
};

TEST_F(GameFormTest, AClickOnTheKnobIsTheFormsInTheWindowsOwnPixels) {
  platform.randoms = {0.0f, 0.5f, 0.9f};
  ASSERT_TRUE(Press(L, kKnob));
  const WindowMove::Outcome up = game.MouseUp(L, 0, kKnob, {5, 5});  // the screen's point differs
  EXPECT_TRUE(up.toForm);
  EXPECT_FALSE(up.placeWindowAt);
  EXPECT_FALSE(platform.changed.empty()) << "the knob's click spun no reel";
}

TEST_F(GameFormTest, TheWindowsOwnMoveFollowsThePointerUnseenByTheForm) {
  ASSERT_TRUE(Press(L, kWood));
  ASSERT_EQ(platform.calls, std::vector<std::string>{"move"});
  ASSERT_EQ(game.Move().mover(), WindowMove::Mover::Own);
  // Over the knob the form would show the hand; the move's motion is not the form's.
  const WindowMove::Outcome moved = Motion(kKnob, ButtonFlag(L));
  const MousePoint expected{kCorner.x + kKnob.x - kWood.x, kCorner.y + kKnob.y - kWood.y};
  EXPECT_FALSE(moved.toForm);
  EXPECT_EQ(moved.placeWindowAt, expected);
  EXPECT_EQ(platform.cursor, Cursor::Arrow);
  const WindowMove::Outcome up = Release(L, kKnob);
  EXPECT_FALSE(up.toForm);
  EXPECT_EQ(up.placeWindowAt, expected);
  EXPECT_TRUE(platform.changed.empty()) << "the move's release clicked the knob";
}

TEST_F(GameFormTest, AnotherButtonsClickDuringTheMoveReachesNoButton) {
  ASSERT_TRUE(Press(R, kWood));  // a right drag moves the window as well
  ASSERT_EQ(game.Move().mover(), WindowMove::Mover::Own);
  platform.answers = {mb::kIdNo};
  EXPECT_FALSE(Press(L, kNewGame, ButtonFlag(R)));
  EXPECT_FALSE(Release(L, kNewGame).toForm);
  EXPECT_FALSE(Asked("Are you sure you want a new game?"));
  // Once the move's own button is up, the same click asks.
  Release(R, kWood);
  ASSERT_TRUE(Press(L, kNewGame));
  Release(L, kNewGame);
  EXPECT_TRUE(Asked("Are you sure you want a new game?"));
}

TEST_F(GameFormTest, TheMouseTakenAwayEndsTheMoveAndTheFormSeesMotionAgain) {
  ASSERT_TRUE(Press(L, kWood));
  game.MouseCaptureLost();
  EXPECT_EQ(game.Move().mover(), WindowMove::Mover::None);
  const WindowMove::Outcome moved = Motion(kKnob, ButtonFlag(L));
  EXPECT_TRUE(moved.toForm);
  EXPECT_FALSE(moved.placeWindowAt);
  EXPECT_EQ(platform.cursor, Cursor::Hand);
}

TEST_F(GameFormTest, ThePointerToldAfterABoxSetsTheCursor) {
  game.PointerAt(kKnob);
  EXPECT_EQ(platform.cursor, Cursor::Hand);
  game.PointerAt(kWood);
  EXPECT_EQ(platform.cursor, Cursor::Arrow);
}

// The top prize's box leaves the reels in sight wherever the window stands on the screen; a
// question is the platform's to place.
struct BoxCase {
  const char* where;
  MousePoint corner;  // the window's on the screen
  PixelRect screen;
};

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(GameFormTest, TheTopPrizesBoxLeavesTheReelsInSightAndOnTheScreen) {
  constexpr int kBoxWidth = 252, kBoxHeight = 105;
  const PixelRect screen{0, 0, 1024, 768};
  const PixelRect reels{80, 94, 231, 159};  // at 96 dpi, in the window
  for (const BoxCase& c :
       {BoxCase{"in the middle", {375, 248}, screen},
        BoxCase{"at the screen's bottom", {375, 600}, screen},
        BoxCase{"half past the left edge", {-150, 100}, screen},
        BoxCase{"past the right edge", {900, 100}, screen},
        BoxCase{"on a screen's second half", {1200, 300}, {1024, 0, 2048, 768}}}) {
    SCOPED_TRACE(c.where);
    const auto corner = game.BoxCorner(mb::kOk, c.corner, kBoxWidth, kBoxHeight, c.screen);
    ASSERT_TRUE(corner);
    const PixelRect box{corner->x, corner->y, corner->x + kBoxWidth, corner->y + kBoxHeight};
    const PixelRect reelsOnScreen{c.corner.x + reels.left, c.corner.y + reels.top,
                                  c.corner.x + reels.right, c.corner.y + reels.bottom};
    EXPECT_FALSE(Overlap(box, reelsOnScreen)) << box.left << "," << box.top;
    EXPECT_TRUE(Inside(box, c.screen)) << box.left << "," << box.top;
  }
  EXPECT_EQ(game.BoxCorner(mb::kYesNoQuestion, kCorner, kBoxWidth, kBoxHeight, screen),
            std::nullopt);
}

TEST(BoxCornerClearOf, BelowWhereThereIsRoomElseAboveElseAsMuchAsTheScreenShows) {
  const PixelRect screen{0, 0, 800, 600};
  const PixelRect window{100, 100, 373, 372};
  struct Case {
    const char* where;
    PixelRect inSight;
    int width, height;
    MousePoint corner;
  };
  for (const Case& c : {Case{"below", {180, 194, 331, 259}, 252, 105, {110, 263}},
                        Case{"above", {180, 440, 331, 505}, 252, 105, {110, 331}},
                        Case{"too tall for either", {180, 250, 331, 350}, 252, 300, {110, 300}},
                        Case{"wider than the screen", {180, 194, 331, 259}, 900, 105, {0, 263}}}) {
    const MousePoint corner = BoxCornerClearOf(c.inSight, window, c.width, c.height, screen);
    EXPECT_EQ(corner.x, c.corner.x) << c.where;
    EXPECT_EQ(corner.y, c.corner.y) << c.where;
  }
}

// A release another program's grab took never reaches the window: the buttons held with the
// next press, or the next motion, show the press is over, and a click on the knob spins.
struct LostRelease {
  const char* name;
  MouseButton button;
  MousePoint at;
  bool motionBefore;  // the pointer moves to the knob before its click; without, it jumps there
};

void PrintTo(const LostRelease& c, std::ostream* out) {
  *out << c.name;
}

class AReleaseNeverHeard : public GameFormTest,
                           public ::testing::WithParamInterface<LostRelease> {};

TEST_P(AReleaseNeverHeard, EndsThePressAndTheKnobsClickSpins) {
  const LostRelease& c = GetParam();
  Press(c.button, c.at);  // its release goes elsewhere
  if (c.motionBefore) Motion(kKnob, 0);
  platform.randoms = {0.0f, 0.5f, 0.9f};
  ASSERT_TRUE(Press(L, kKnob)) << "the window's move took the press";
  Release(L, kKnob);
  EXPECT_FALSE(platform.changed.empty()) << "the knob's click spun no reel";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, AReleaseNeverHeard,
    ::testing::Values(LostRelease{"LeftOnNewGame", L, kNewGame, false},
                      LostRelease{"MiddleOnNewGame", MouseButton::Middle, kNewGame, false},
                      LostRelease{"MiddleOnNewGameThenMotion", MouseButton::Middle, kNewGame, true},
                      LostRelease{"RightOnTheWood", R, kWood, false},
                      LostRelease{"RightOnTheWoodThenMotion", R, kWood, true}),
    [](const ::testing::TestParamInfo<LostRelease>& param) { return param.param.name; });

}  // namespace
}  // namespace drel
