/*
 * Forwards a front end's calls to one owned ShapedForm and sets a window-move tracker before it on
 * the mouse path. Presses, releases and motions reach the tracker first, and the form hears only
 * those it lets through. Keys, painting and sizes go straight to the form.
 */
#include "window/game_form.h"

#include <memory>
#include <utility>

#include "game/random_source.h"
#include "window/box_place.h"
#include "window/form.h"

namespace drel {

GameForm::GameForm(FormPlatform& platform, RandomValues random)
    : form_(std::make_unique<ShapedForm>(platform, std::move(random))) {}

// Defined where ShapedForm is a complete type, as unique_ptr needs to delete it.
GameForm::~GameForm() = default;

void GameForm::Start() {
  form_->Start();
}

int GameForm::PixelWidth() const {
  return form_->PixelWidth();
}

const Density& GameForm::LayoutDensity() const {
  return form_->LayoutDensity();
}

int GameForm::PixelHeight() const {
  return form_->PixelHeight();
}

void GameForm::Paint(Canvas& canvas) const {
  form_->Paint(canvas);
}

bool GameForm::MouseDown(MouseButton button, int shiftState, MousePoint point, MousePoint screen,
                         MousePoint windowOrigin, int heldButtons) {
  move_.ButtonsHeld(heldButtons);
  if (!move_.Press(button, screen, windowOrigin)) return false;
  // Must precede the press: if Command1 still holds a left press released elsewhere, a right press
  // would otherwise be routed to Command1.
  form_->ButtonsHeld(heldButtons);
  form_->MouseDown(button, shiftState, point);
  return true;
}

WindowMove::Outcome GameForm::MouseUp(MouseButton button, int shiftState, MousePoint point,
                                      MousePoint screen) {
  const WindowMove::Outcome outcome = move_.Release(button, screen);
  if (outcome.toForm) form_->MouseUp(button, shiftState, point);
  return outcome;
}

WindowMove::Outcome GameForm::MouseMove(MousePoint point, MousePoint screen, int heldButtons) {
  const WindowMove::Outcome outcome = move_.Motion(screen, heldButtons);
  if (outcome.toForm) {
    form_->ButtonsHeld(heldButtons);
    form_->MouseMove(point);
  }
  return outcome;
}

void GameForm::PointerAt(MousePoint point) {
  // Only the cursor follows; without held buttons to compare, no press in progress is ended.
  form_->MouseMove(point);
}

void GameForm::MouseCaptureLost() {
  move_.Cancel();
  form_->MouseCaptureLost();
}

bool GameForm::KeyDown(Key key, int shiftState, bool repeated) {
  return form_->KeyDown(key, shiftState, repeated);
}

std::optional<MousePoint> GameForm::BoxCorner(int flags, MousePoint windowCorner, int boxWidth,
                                              int boxHeight, const PixelRect& screen) const {
  // A yes/no box gets no corner from here; other boxes are kept off the reels where the screen has
  // room.
  if (mb::Decode(flags).yesNo) return std::nullopt;
  // Window pixels become screen pixels: with the window's corner at x 300, a left edge of 40
  // becomes 340.
  const auto onScreen = [&](const PixelRect& r) {
    return PixelRect{r.left + windowCorner.x, r.top + windowCorner.y, r.right + windowCorner.x,
                     r.bottom + windowCorner.y};
  };
  const PixelRect window{0, 0, PixelWidth(), PixelHeight()};
  return BoxCornerClearOf(onScreen(form_->ReelsSpan()), onScreen(window), boxWidth, boxHeight,
                          screen);
}

AccessibleForm GameForm::Accessibility() {
  return AccessibleForm(*form_);
}

RandomValues SeededRandomValues() {
  // Copies of this callable share one source, so they continue a single sequence.
  return [source = std::make_shared<RandomSource>()] { return source->Next(); };
}

}  // namespace drel
