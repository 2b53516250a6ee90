// Random sequences of real presses, motions and releases over the knob, both buttons, the title,
// the wood and the screen outside, with and without a window manager, against each program:
// every few steps the buttons come up and a click on the knob must spin the reels. The steps
// never click anything themselves (no left release over the knob or a button's caption), so
// every spin is a check's, and each check's reels differ from the last one's. A seed names each
// sequence; a failure prints it with the steps since the last check.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/x11/game_fixture.h"

namespace drel::xtest {
namespace {

constexpr int kSteps = 150;
// A screen that the window's walk, drag after drag, never leaves in so many steps.
constexpr int kScreen = 3000;
constexpr int kButtons[] = {1, 2, 3};  // X's left, middle, right

struct Target {
  const char* name;
  std::pair<int, int> at;  // in the window's pixels
  bool clicks;             // a left release here after a press may click
};
const Target kTargets[] = {
    {"knob", kKnobAt, true},    {"New Game", kNewGameAt, true}, {"Exit", kExitAt, true},
    {"title", kTitleAt, false}, {"wood", kWoodAt, false},       {"outside", {-40, -30}, false},
};

// Reels that differ from spin to spin in every place and never make a pair: spin k shows
// k, k+3, k+6 (mod 9, from 1).
std::string Digits(int spins) {
  std::string digits;
  for (int k = 0; k < spins; ++k) {
    for (int reel : {0, 3, 6}) digits += static_cast<char>('1' + (k + reel) % 9);
  }
  return digits;
}

// The reels' pixels in a snapshot of the window at 96 dpi.
std::vector<unsigned long> Reels(const std::vector<unsigned long>& window, int width) {
  std::vector<unsigned long> reels;
  for (const std::size_t reel :
       {ControlNumber("lbl1"), ControlNumber("lbl2"), ControlNumber("lbl3")}) {
    const ControlDesign& c = kControls[reel - 1];
    const auto px = [](int twips) { return Game::TwipsToPixelsOf(twips, kDefaultTwipsPerPixel); };
    for (int y = px(c.top); y < px(c.top + c.height); ++y) {
      for (int x = px(c.left); x < px(c.left + c.width); ++x) {
        reels.push_back(window[static_cast<std::size_t>(y * width + x)]);
      }
    }
  }
  return reels;
}

struct Sequence {
  Launcher launcher;
  bool manager;
  std::uint32_t seed;
};

void PrintTo(const Sequence& s, std::ostream* out) {
  *out << s.launcher.name << (s.manager ? " under a manager" : " without one") << ", seed "
       << s.seed;
}

class RealInputSequence : public ::testing::TestWithParam<Sequence> {
 protected:
  RealInputSequence()
      : game_({.windowManager = GetParam().manager,
               .digits = Digits(kSteps + 1),
               .screen = std::pair{kScreen, kScreen}},
              GetParam().launcher),
        random_(GetParam().seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Held(int button) const { return (held_ & (1 << button)) != 0; }

  void MoveTo(const Target& target) {
    const auto [ox, oy] = game_.Origin();
    game_.session().MoveTo(ox + target.at.first, oy + target.at.second);
    at_ = &target;
    log_ << " move to " << target.name << ";";
  }
  void Press(int button) {
    game_.session().Press(button);
    held_ |= 1 << button;
    log_ << " " << button << " down;";
  }
  void Release(int button) {
    // Never a click: the left button comes up away from what it could click.
    if (button == 1 && at_->clicks) MoveTo(kTargets[3]);
    game_.session().Release(button);
    held_ &= ~(1 << button);
    log_ << " " << button << " up;";
  }

  void Step() {
    const int kind = Pick(3);
    if (kind == 0) {
      const int button = kButtons[Pick(3) == 0 ? 1 + Pick(2) : 0];
      if (Held(button)) return Release(button);
      // A press outside the window under a manager is the manager's: its menus take the pointer.
      const int targets = GetParam().manager ? 5 : 6;
      MoveTo(kTargets[Pick(targets)]);
      Press(button);
    } else if (kind == 1) {
      MoveTo(kTargets[Pick(6)]);
    } else {
      for (int button : kButtons) {
        if (Held(button)) return Release(button);
      }
    }
  }

  // Every button up, then a click on the knob: whether the reels changed.
  ::testing::AssertionResult KnobSpins() {
    for (int button : kButtons) {
      if (Held(button)) Release(button);
    }
    // The click lands on the knob once the game has taken every input before it and the window
    // is at rest: the arrow shows over the title, then the hand over the knob, aimed from where
    // the window is now; a window still moving (its own move's last placement, a manager's
    // move ending) is aimed at again where it went.
    MoveTo(kTargets[3]);
    if (!game_.session().WaitUntil([&] { return !IsHand(game_.session().CurrentCursor()); })) {
      return ::testing::AssertionFailure() << "the hand stayed over the title;" << log_.str();
    }
    std::pair<int, int> aimedFrom{-1, -1};
    const bool onTheKnob = game_.session().WaitUntil([&] {
      if (game_.Origin() != aimedFrom) {
        aimedFrom = game_.Origin();
        MoveTo(kTargets[0]);
        return false;
      }
      return IsHand(game_.session().CurrentCursor());
    });
    if (!onTheKnob) {
      return ::testing::AssertionFailure()
             << "the hand never showed over the knob; the steps since the last spin:" << log_.str();
    }
    const auto before = Reels(game_.Snapshot(), game_.Width());
    game_.session().Press(1);
    game_.session().Release(1);
    if (game_.session().WaitUntil(
            [&] { return Reels(game_.Snapshot(), game_.Width()) != before; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the knob's click spun nothing; the steps since the "
                                            "last spin:"
                                         << log_.str();
  }

  Game game_;
  std::mt19937 random_;
  int held_ = 0;
  const Target* at_ = &kTargets[3];
  std::ostringstream log_;
};

TEST_P(RealInputSequence, AfterAnyInputTheKnobSpinsOnceTheButtonsAreUp) {
  int steps = 0;
  while (steps < kSteps) {
    const int run = 1 + Pick(5);
    for (int k = 0; k < run; ++k, ++steps) Step();
    ASSERT_TRUE(KnobSpins()) << "seed " << GetParam().seed << ", step " << steps;
    log_.str("");
  }
}

std::vector<Sequence> Sequences() {
  std::vector<Sequence> sequences;
  for (const Launcher& launcher : FrontEnds()) {
    for (bool manager : {false, true}) sequences.push_back({launcher, manager, 1});
  }
  return sequences;
}

INSTANTIATE_TEST_SUITE_P(Programs, RealInputSequence, ::testing::ValuesIn(Sequences()),
                         [](const ::testing::TestParamInfo<Sequence>& param) {
                           return param.param.launcher.name +
                                  (param.param.manager ? "_UnderAManager" : "_WithoutOne");
                         });

}  // namespace
}  // namespace drel::xtest
