// Drel.exe under Wine and Xvfb, as a user would run it: its X window's shape, a spin, the two
// questions answered with Enter, and the drag.
#include <gtest/gtest.h>

#include "tests/region_printer.h"
#include "tests/x11/first_frame.h"
#include "tests/x11/game_fixture.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

class WineGame : public Game {
 public:
  explicit WineGame(const std::string& digits = "")
      : Game({"wine", DREL_WINDOWS_SCRIPTED, digits},
             {"WINEPREFIX=" DREL_WINEPREFIX, "WINEDEBUG=-all"}, 96, false) {}
};

TEST(WineWindow, ShapeIsTheOutline) {
  WineGame game;
  EXPECT_EQ(game.session().Shape(game.window()), MachineRegion(15, 15));
}

TEST(WineWindow, FirstFrameIsThePictureRecorded) {
  WineGame game;
  ExpectFirstFrameAsRecorded(game, "wine-96dpi");
}

TEST(WineWindow, ThreeOfAKindOpensTheTopPrizeBox) {
  WineGame game("777");
  const auto before = game.Snapshot();
  game.ClickAt(250, 42);
  game.AnswerWithEnter();
  EXPECT_NE(game.Snapshot(), before) << "the reels and money changed";
}

TEST(WineWindow, NewGameAnsweredWithEnterShowsTheStartPictureAgain) {
  WineGame game("123");
  const auto start = game.Snapshot();
  game.ClickAt(250, 42);
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != start; })) << "no spin";
  game.ClickAt(120, 212);
  game.AnswerWithEnter();
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() == start; }));
}

TEST(WineWindow, ExitAnsweredWithEnterEndsTheProcess) {
  WineGame game;
  game.ClickAt(190, 214);
  game.AnswerWithEnter();
  EXPECT_TRUE(game.process().WaitForExit(30s).has_value());
}

TEST(WineWindow, DraggingTheWoodMovesTheWindow) {
  WineGame game;
  const auto start = game.Origin();
  game.session().Drag(start.first + 70, start.second + 130, start.first + 70 + 43,
                      start.second + 130 + 27);
  EXPECT_TRUE(game.session().WaitUntil([&] {
    return game.Origin() == std::pair{start.first + 43, start.second + 27};
  })) << "now at "
      << game.Origin().first << "," << game.Origin().second;
}

}  // namespace
}  // namespace drel::xtest
