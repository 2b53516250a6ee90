// Random sequences of presses, motions and releases over the knob, the buttons, the title, the
// wood and the screen outside, played through GameForm as a front end plays them, with and
// without a system's move: every few steps the buttons come up and a click on the knob must
// spin. The platform behaves as the X front end sees a window manager behave: its move takes
// the pointer with the left press and every input until that button's release, which reaches
// the window late or never; a box takes the buttons held while it is open. A seed names each
// sequence; a failure prints it with the steps that led there, and DREL_INPUT_SEED replays one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/null/recording_platform.h"
#include "game/rules.h"
#include "tests/layout_points.h"
#include "window/game_form.h"
#include "window/layout.h"

namespace drel {
namespace {

constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

struct Target {
  const char* name;
  MousePoint at;  // in the window's pixels
};
const Target kTargets[] = {
    {"knob", testing::CentreOf(ControlNumber("lblArm"))},
    {"New Game", testing::CentreOf(ControlNumber("Command1"))},
    {"Exit", testing::CentreOf(ControlNumber("Command2"))},
    {"title", testing::CentreOf(ControlNumber("Label1"))},
    {"wood", {70, 130}},
    {"outside", {-40, -30}},
};
const MousePoint kKnob = kTargets[0].at;

const char* NameOf(MouseButton b) {
  return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

// The front end and the system around the form: the pointer, the buttons held, where the
// window is, and the system's move while it has the pointer.
class Desk : public RecordingPlatform {
 public:
  Desk(std::uint32_t seed, bool manager) : random_(seed), manager_(manager) {
    game_.emplace(*this, [this] { return uniform_(random_); });
    game_->Start();
  }

  // One random step, written to the log.
  void Step() {
    const int kind = Pick(10);
    const Target& target = kTargets[Pick(static_cast<int>(std::size(kTargets)))];
    if (kind < 3) {
      const MouseButton b = kButtons[Pick(3) == 0 ? 1 + Pick(2) : 0];
      if (Held(b)) return Release(b);
      MoveTo(target);
      Press(b);
    } else if (kind < 7) {
      MoveTo(target);
    } else if (kind < 9) {
      for (MouseButton b : kButtons) {
        if (Held(b)) return Release(b);
      }
    } else if (Pick(2) == 0) {
      // The pointer jumps without motion reaching the window (warped, or across another window).
      log_.push_back("jump to " + std::string(target.name));
      pointer_ = Screen(target.at);
    } else {
      // Another client's grab takes a release: the window never hears it.
      for (MouseButton b : kButtons) {
        if (!Held(b)) continue;
        held_ &= ~ButtonFlag(b);
        log_.push_back(std::string(NameOf(b)) + " up, unheard");
        if (b == MouseButton::Left) systemMove_.reset();  // the manager hears it all the same
        return;
      }
    }
  }

  // Every button comes up, then a click on the knob: false when it spun nothing.
  bool KnobSpins() {
    for (MouseButton b : kButtons) {
      if (Held(b)) Release(b);
    }
    const std::size_t spins = announced.size();
    MoveTo(kTargets[0]);
    Press(MouseButton::Left);
    Release(MouseButton::Left);
    return announced.size() > spins;
  }

  // The last steps, up to the failed click.
  std::string Log() const {
    std::ostringstream out;
    const std::size_t last = std::min<std::size_t>(log_.size(), 60);
    for (std::size_t k = log_.size() - last; k < log_.size(); ++k) out << "  " << log_[k] << "\n";
    return out.str();
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // The boxes: a question is answered No, or New Game's Yes now and then; a button held while a
  // box is open may come up over the box, and the window never hears of it.
  int MessageBox(std::string_view text, int, std::string_view) override {
    log_.push_back("  box '" + std::string(text) + "'");
    for (MouseButton b : kButtons) {
      if (Held(b) && Pick(2) == 0) {
        held_ &= ~ButtonFlag(b);
        log_.push_back("  " + std::string(NameOf(b)) + " up over the box");
      }
    }
    if (text == kNewGameQuestion && Pick(4) == 0) return mb::kIdYes;
    return text == kTopPrizeText ? mb::kIdOk : mb::kIdNo;
  }
  void StartSystemMove() override {
    const bool leftHeld = Held(MouseButton::Left);
    const WindowMove::Mover mover = game_->Move().Begin(manager_, leftHeld);
    if (mover != WindowMove::Mover::System) return;
    // The manager grabs the pointer: the window hears it leave.
    systemMove_ = SystemMove{pointer_, corner_};
    log_.push_back("  the manager's move begins");
    game_->Move().PointerLeft();
  }
  void EndProgram() override { ADD_FAILURE() << "Exit was answered No, and the game ended"; }

 private:
  struct SystemMove {
    MousePoint pressPointer, pressCorner;
  };

  bool Held(MouseButton b) const { return (held_ & ButtonFlag(b)) != 0; }
  MousePoint Screen(MousePoint inWindow) const {
    return {corner_.x + inWindow.x, corner_.y + inWindow.y};
  }
  MousePoint InWindow() const { return {pointer_.x - corner_.x, pointer_.y - corner_.y}; }
  void Place(const std::optional<MousePoint>& corner) {
    if (corner) corner_ = *corner;
  }

  // The server tells of motion only when the pointer moves.
  void MoveTo(const Target& target) {
    const MousePoint to = Screen(target.at);
    if (to == pointer_) return;
    log_.push_back("move to " + std::string(target.name));
    pointer_ = to;
    if (systemMove_) {
      // The manager moves the window with the pointer; the window hears nothing.
      corner_ = {systemMove_->pressCorner.x + pointer_.x - systemMove_->pressPointer.x,
                 systemMove_->pressCorner.y + pointer_.y - systemMove_->pressPointer.y};
      return;
    }
    Place(game_->MouseMove(InWindow(), pointer_, held_).placeWindowAt);
  }

  void Press(MouseButton b) {
    log_.push_back(std::string(NameOf(b)) + " down");
    held_ |= ButtonFlag(b);
    if (systemMove_) return;  // the manager has the pointer
    game_->MouseDown(b, 0, InWindow(), pointer_, corner_, held_);
  }

  void Release(MouseButton b) {
    log_.push_back(std::string(NameOf(b)) + " up");
    held_ &= ~ButtonFlag(b);
    if (systemMove_) {
      if (b != MouseButton::Left) return;  // the manager's, while its move lasts
      systemMove_.reset();
      // An X server on a compositor tells the release as the pointer comes back; others never.
      if (Pick(2) == 0) return;
      log_.push_back("  the release told late");
    }
    const WindowMove::Outcome outcome = game_->MouseUp(b, 0, InWindow(), pointer_);
    if (!outcome.cancelSystemMove) Place(outcome.placeWindowAt);
  }

  std::mt19937 random_;
  std::uniform_real_distribution<float> uniform_{0.0f, 1.0f};
  bool manager_;
  std::optional<GameForm> game_;
  MousePoint pointer_{0, 0};
  MousePoint corner_{400, 300};
  int held_ = 0;
  std::optional<SystemMove> systemMove_;
  std::vector<std::string> log_;
};

struct Sequence {
  std::uint32_t seed;
  bool manager;
};

void PrintTo(const Sequence& s, std::ostream* out) {
  *out << "seed " << s.seed << (s.manager ? " with a manager" : " without one");
}

class InputSequence : public ::testing::TestWithParam<Sequence> {};

// Ten thousand steps a sequence; the knob is tried after every one to five of them.
TEST_P(InputSequence, AfterAnyInputTheKnobSpinsOnceTheButtonsAreUp) {
  Sequence sequence = GetParam();
  if (const char* seed = std::getenv("DREL_INPUT_SEED")) {
    sequence.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  }
  Desk desk(sequence.seed, sequence.manager);
  int steps = 0;
  while (steps < 10000) {
    const int run = 1 + desk.Pick(5);
    for (int k = 0; k < run; ++k, ++steps) desk.Step();
    ASSERT_TRUE(desk.KnobSpins()) << "seed " << sequence.seed << ", after step " << steps
                                  << " the knob did not spin; the steps:\n"
                                  << desk.Log();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InputSequence,
                         ::testing::Values(Sequence{1, false}, Sequence{2, false},
                                           Sequence{3, false}, Sequence{1, true}, Sequence{2, true},
                                           Sequence{3, true}),
                         [](const ::testing::TestParamInfo<Sequence>& param) {
                           return "Seed" + std::to_string(param.param.seed) +
                                  (param.param.manager ? "WithAManager" : "WithoutOne");
                         });

}  // namespace
}  // namespace drel
