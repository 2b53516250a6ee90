// The window's move with the pointer: every sequence of presses, motion, releases, lost releases
// and other buttons, and what the front end is told to do at each step.
#include "window/window_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drel {
namespace {

using Mover = WindowMove::Mover;
using Outcome = WindowMove::Outcome;
constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right, M = MouseButton::Middle;
// Bits of the held mask. They combine with |, so kR | kL tells a motion that both buttons are
// down, and kNone that every button is up.
constexpr int kNone = 0, kL = ButtonFlag(L), kR = ButtonFlag(R), kM = ButtonFlag(M);

// Every press is at this screen point, the window's top-left corner at that origin.
constexpr MousePoint kPress{600, 400}, kOrigin{500, 300};

// The window's corner for the pointer moved by (dx, dy) from the press.
constexpr MousePoint Moved(int dx, int dy) {
  // Moved and At take the same offsets: At(30, 10) is the pointer at 630,410 and Moved(30, 10) the
  // corner at 530,310. A followed window thus keeps the 100,100 between its corner and the pointer
  // that it had at the press.
  return {kOrigin.x + dx, kOrigin.y + dy};
}
constexpr MousePoint At(int dx, int dy) {
  return {kPress.x + dx, kPress.y + dy};
}

// Each value stands for one call on WindowMove, made by the switch in the test below.
enum class Act { Press, Begin, Motion, Release, Cancel, SystemMoveEnded, PointerLeft };
// One call and what it must come to. The fields an act doesn't use keep their defaults and go
// unread, so steps are best made with the helpers below, which set the ones that count.
struct Step {
  explicit Step(Act a) : act(a) {}
  Act act;
  MouseButton button = L;
  MousePoint screen = kPress;
  int held = kNone;                      // for motion
  bool offered = true, leftDown = true;  // for Begin
  // The cases expect false for a press of another button while the own move goes on. A second
  // press of the moving button, or a press during the system's move, still answers true.
  bool pressToForm = true;               // what Press answers
  std::optional<Mover> begun;            // what Begin answers
  Outcome outcome;                       // of motion and release
  // Left empty, the mover goes unchecked. To require that no move is on, a step has to name
  // Mover::None.
  std::optional<Mover> after;            // the mover after the step, when checked
};

// Sets no mover to check: what a press started shows in the answer of Begin or in the steps after
// it.
Step Press(MouseButton b, bool toForm = true) {
  Step s(Act::Press);
  s.button = b;
  s.pressToForm = toForm;
  return s;
}
// Mover::System is expected when the move is offered, the left button is still down and the press
// was the left one. Take one of these away and the answer is Mover::Own: Begin(true, false) after
// Press(L), Begin(false, true) after Press(L), or Begin(true, true) after Press(R).
Step Begin(bool offered, bool leftDown, Mover begun) {
  Step s(Act::Begin);
  s.offered = offered;
  s.leftDown = leftDown;
  s.begun = begun;
  return s;
}
// A motion or release and what it must come to.
Step Input(Act act, MouseButton b, MousePoint at, int held, Outcome outcome,
           std::optional<Mover> after) {
  Step s(act);
  s.button = b;
  s.screen = at;
  s.held = held;
  s.outcome = outcome;
  s.after = after;
  return s;
}
// The L fills a place only; the test passes a motion's point and held mask, not its button.
Step Motion(MousePoint at, int held, Outcome outcome, std::optional<Mover> after = {}) {
  return Input(Act::Motion, L, at, held, outcome, after);
}
// Likewise kNone here is not read, since a release is told by its button and point alone.
Step Release(MouseButton b, MousePoint at, Outcome outcome, std::optional<Mover> after = {}) {
  return Input(Act::Release, b, at, kNone, outcome, after);
}
// Gives no outcome, so the mover afterwards is the whole check. An own move must end in None,
// while the system's must stay System.
Step Cancel(Mover after) {
  Step s(Act::Cancel);
  s.after = after;
  return s;
}
// The reverse of Cancel: the system's move must end in None, and an own move must stay Own.
Step SystemMoveEnded(Mover after) {
  Step s(Act::SystemMoveEnded);
  s.after = after;
  return s;
}

// Leaves the mover as it was in each case, yet changes what follows in the system's move: the left
// release then comes to kSwallowed instead of PlaceAtAndCancelSystemMove. Before Begin, or during
// an own move, it must change nothing.
Step PointerLeft(Mover after) {
  Step s(Act::PointerLeft);
  s.after = after;
  return s;
}

// Rests on the defaults of Outcome, as does a Step whose outcome isn't set; changing them changes
// what these cases expect.
const Outcome kToForm{};
// The form doesn't get the input, and the front end has nothing else to do for it.
const Outcome kSwallowed{false, std::nullopt, false};
Outcome PlaceAt(MousePoint corner) {
  return {false, corner, false};
}
// For a left release that arrives while the system's move is on and the pointer hasn't left: the
// window is placed at the release point and the system's move is called off together.
Outcome PlaceAtAndCancelSystemMove(MousePoint corner) {
  return {false, corner, true};
}

struct Case {
  // Becomes part of the test's name, so it must be unique here and hold only letters and digits.
  const char* name;
  std::vector<Step> steps;
};
// GoogleTest finds this by argument lookup and prints the name; without it, it would dump the
// bytes of the Case.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Makes failures readable: PlaceAt(Moved(3, 2)) reads "not to the form, window at 503,302".
std::string Describe(const Outcome& o) {
  std::string text = o.toForm ? "to the form" : "not to the form";
  if (o.placeWindowAt) {
    text += ", window at " + std::to_string(o.placeWindowAt->x) + "," +
            std::to_string(o.placeWindowAt->y);
  }
  if (o.cancelSystemMove) text += ", system's move cancelled";
  return text;
}

class WindowMoveSequence : public ::testing::TestWithParam<Case> {};

// One WindowMove lives through all steps of a case, so each step starts from the state the last
// one left. The expectations don't stop the loop: after a first failure, later ones may merely
// follow from it.
TEST_P(WindowMoveSequence, TellsTheFrontEndWhatToDoAtEachStep) {
  WindowMove move;
  int number = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++number));
    switch (s.act) {
      case Act::Press:
        // The corner passed is kOrigin even for a later press in the same case, so its offsets
        // count from the same start and not from where an earlier move ended.
        EXPECT_EQ(move.Press(s.button, s.screen, kOrigin), s.pressToForm);
        break;
      case Act::Begin:
        EXPECT_EQ(move.Begin(s.offered, s.leftDown), s.begun);
        break;
      case Act::Motion: {
        const Outcome o = move.Motion(s.screen, s.held);
        EXPECT_EQ(o, s.outcome) << Describe(o) << " instead of " << Describe(s.outcome);
        break;
      }
      case Act::Release: {
        const Outcome o = move.Release(s.button, s.screen);
        EXPECT_EQ(o, s.outcome) << Describe(o) << " instead of " << Describe(s.outcome);
        break;
      }
      case Act::Cancel:
        move.Cancel();
        break;
      case Act::SystemMoveEnded:
        move.SystemMoveEnded();
        break;
      case Act::PointerLeft:
        move.PointerLeft();
        break;
    }
    // Looked at after the call, so it is the mover the step leaves behind.
    if (s.after) {
      EXPECT_EQ(move.mover(), *s.after);
    }
  }
}

// Read each case as one run of the mouse. In the right-button case the press is at 600,400, the
// motion to 643,427 must place the corner at 543,327, and the release at the same point must place
// it there once more and end the move. The last argument turns each case's name into its test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMoveSequence,
    ::testing::Values(
        Case{"LeftPressHandedToTheSystemsMove",
             {Press(L), Begin(true, true, Mover::System),
              Motion(At(30, 10), kL, kToForm, Mover::System),
              // Let through before the system took the pointer: the move ends there.
              Release(L, At(10, 5), PlaceAtAndCancelSystemMove(Moved(10, 5)), Mover::None),
              Motion(At(40, 40), kNone, kToForm)}},
        Case{"LeftPressWhoseButtonIsAlreadyUpIsFollowedHere",
             {Press(L), Begin(true, false, Mover::Own), Motion(At(3, 2), kL, PlaceAt(Moved(3, 2))),
              Motion(At(-7, 20), kL, PlaceAt(Moved(-7, 20))),
              Release(L, At(-8, 21), PlaceAt(Moved(-8, 21)), Mover::None),
              Motion(At(0, 0), kNone, kToForm)}},
        Case{"LeftPressWithoutASystemsMoveIsFollowedHere",
             {Press(L), Begin(false, true, Mover::Own), Motion(At(1, 0), kL, PlaceAt(Moved(1, 0))),
              Release(L, At(1, 0), PlaceAt(Moved(1, 0)), Mover::None)}},
        Case{"RightAndMiddlePressesAreFollowedHereEvenWhereTheSystemMoves",
             {Press(R), Begin(true, true, Mover::Own),
              Motion(At(43, 27), kR, PlaceAt(Moved(43, 27))),
              Release(R, At(43, 27), PlaceAt(Moved(43, 27)), Mover::None), Press(M),
              Begin(true, true, Mover::Own), Motion(At(-5, 9), kM, PlaceAt(Moved(-5, 9))),
              Release(M, At(-5, 9), PlaceAt(Moved(-5, 9)), Mover::None)}},
        Case{"AClickWithoutMotionLeavesTheWindowWhereItIs",
             {Press(R), Begin(true, true, Mover::Own),
              Release(R, kPress, PlaceAt(kOrigin), Mover::None)}},
        Case{"OtherButtonsDuringTheOwnMoveAreTheMoves",
             {Press(R), Begin(true, true, Mover::Own), Press(L, false),
              Motion(At(4, 4), kR | kL, PlaceAt(Moved(4, 4))),
              Release(L, At(5, 4), kSwallowed, Mover::Own), Press(M, false),
              Release(M, At(6, 4), kSwallowed, Mover::Own),
              Release(R, At(6, 4), PlaceAt(Moved(6, 4)), Mover::None)}},
        Case{"MotionWithTheMovingButtonUpEndsAMoveWhoseReleaseWasLost",
             {Press(M), Begin(true, true, Mover::Own), Motion(At(2, 2), kM, PlaceAt(Moved(2, 2))),
              // Another button held is not the moving one.
              Motion(At(9, 9), kL | kR, kToForm, Mover::None), Motion(At(12, 9), kNone, kToForm),
              Release(M, At(12, 9), kToForm)}},
        Case{"ASecondPressOfTheMovingButtonEndsAMoveWhoseReleaseWasLost",
             {Press(R), Begin(true, true, Mover::Own), Press(R), Motion(At(8, 8), kR, kToForm),
              Release(R, At(8, 8), kToForm, Mover::None)}},
        Case{"APressThatStartsNoMoveLeavesMotionAndReleaseToTheForm",
             {Press(L), Motion(At(30, 0), kL, kToForm, Mover::None), Release(L, At(30, 0), kToForm),
              Press(R), Release(R, kPress, kToForm)}},
        Case{"LosingTheMouseEndsTheOwnMove",
             {Press(R), Begin(true, true, Mover::Own), Motion(At(1, 1), kR, PlaceAt(Moved(1, 1))),
              Cancel(Mover::None), Motion(At(9, 9), kR, kToForm), Release(R, At(9, 9), kToForm),
              Press(L)}},
        Case{"LosingTheMouseLeavesTheSystemsMoveRunning",
             {Press(L), Begin(true, true, Mover::System), Cancel(Mover::System),
              Release(R, At(1, 1), kSwallowed, Mover::System),
              Release(L, At(2, 3), PlaceAtAndCancelSystemMove(Moved(2, 3)), Mover::None)}},
        Case{"TheEndOfTheSystemsMoveLeavesLaterInputToTheForm",
             {Press(L), Begin(true, true, Mover::System), SystemMoveEnded(Mover::None),
              Release(L, At(20, 0), kToForm), Motion(At(20, 0), kL, kToForm)}},
        Case{"APressDuringTheSystemsMoveStartsAfresh",
             {Press(L), Begin(true, true, Mover::System), Press(R), Motion(At(5, 5), kR, kToForm),
              Release(L, At(5, 5), kToForm, Mover::None), Begin(true, true, Mover::Own),
              Motion(At(6, 5), kR, PlaceAt(Moved(6, 5)))}},
        Case{"TheEndOfAnOwnMoveIsNoSystemsMoveToEnd",
             {Press(R), Begin(true, true, Mover::Own), SystemMoveEnded(Mover::Own)}},
        // The system took the pointer: the release told after it, wherever it says the pointer
        // is, neither places the window nor cancels the move that put it where it is.
        Case{"AReleaseToldAfterTheSystemTookThePointerEndsItsMoveAsItIs",
             {Press(L), Begin(true, true, Mover::System), PointerLeft(Mover::System),
              Release(R, At(3, 3), kSwallowed, Mover::System),
              Release(L, At(2, 1), kSwallowed, Mover::None), Motion(At(2, 1), kNone, kToForm)}},
        Case{"ThePointerLeavingBeforeTheSystemsMoveIsNotTheSystemTakingIt",
             {Press(L), PointerLeft(Mover::None), Begin(true, true, Mover::System),
              Release(L, At(4, 0), PlaceAtAndCancelSystemMove(Moved(4, 0)), Mover::None)}},
        Case{"ThePointerLeavingDuringTheOwnMoveChangesNothing",
             {Press(R), Begin(true, true, Mover::Own), PointerLeft(Mover::Own),
              Motion(At(7, 1), kR, PlaceAt(Moved(7, 1))),
              Release(R, At(7, 2), PlaceAt(Moved(7, 2)), Mover::None)}},
        Case{"TheNextPressForgetsThatTheSystemTookThePointer",
             {Press(L), Begin(true, true, Mover::System), PointerLeft(Mover::System), Press(L),
              Begin(true, true, Mover::System),
              Release(L, At(5, 6), PlaceAtAndCancelSystemMove(Moved(5, 6)), Mover::None)}}),
    [](const auto& test) { return std::string(test.param.name); });

// When the system's move takes the pointer, the front end tells whether the move's button is
// still held: a move the system begins after that button's release is to be ended, once, where
// a press of another button came between (the release that reached the window was no longer
// the move's); one that takes the pointer with the button held is not, nor one whose release
// reached the window as the move's, which ended it then.
TEST(WindowMoveTakesThePointer, LateOnlyAfterItsButtonsRelease) {
  struct Taking {
    const char* name;
    bool otherPressBetween, releasedFirst, endIt;
  };
  for (const Taking c :
       {Taking{"with the button held", false, false, false},
        Taking{"after its release, which ended it", false, true, false},
        Taking{"after another button's press and its release", true, true, true}}) {
    SCOPED_TRACE(c.name);
    WindowMove move;
    ASSERT_TRUE(move.Press(L, kPress, kOrigin));
    ASSERT_EQ(move.Begin(true, true), Mover::System);
    if (c.otherPressBetween) move.Press(R, At(1, 1), kOrigin);
    if (c.releasedFirst) move.Release(L, At(2, 2));
    if (c.otherPressBetween) move.Release(R, At(2, 2));
    EXPECT_EQ(move.PointerLeft(!c.releasedFirst), c.endIt);
    EXPECT_FALSE(move.PointerLeft(false)) << "a second time";
  }
}

}  // namespace
}  // namespace drel
