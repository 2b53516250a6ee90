// The form as a front end holds it: every press, motion and release passes the window's move
// first, and the form sees only what is not the move's.
#include "window/game_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/null/recording_platform.h"
#include "tests/layout_points.h"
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
  bool Press(MouseButton b, MousePoint p) { return game.MouseDown(b, 0, p, OnScreen(p), kCorner); }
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
  EXPECT_FALSE(Press(L, kNewGame));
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

}  // namespace
}  // namespace drel
