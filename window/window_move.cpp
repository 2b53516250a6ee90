// The window's move with the pointer: which mover has the press, and where the window goes.
#include "window/window_move.h"

namespace drel {

bool WindowMove::Press(MouseButton button, MousePoint screen, MousePoint windowOrigin) {
  // The own move takes every other button's input until its own release.
  if (mover_ == Mover::Own && button != button_) return false;
  mover_ = Mover::None;
  systemHasPointer_ = false;
  button_ = button;
  pressScreen_ = screen;
  windowStart_ = windowOrigin;
  return true;
}

WindowMove::Mover WindowMove::Begin(bool systemMoveOffered, bool leftButtonDown) {
  const bool system = button_ == MouseButton::Left && systemMoveOffered && leftButtonDown;
  mover_ = system ? Mover::System : Mover::Own;
  if (system) systemAsked_ = true;
  return mover_;
}

void WindowMove::ButtonsHeld(int heldButtons) {
  if (mover_ == Mover::Own && (heldButtons & ButtonFlag(button_)) == 0) mover_ = Mover::None;
}

WindowMove::Outcome WindowMove::Motion(MousePoint screen, int heldButtons) {
  if (mover_ != Mover::Own) return {};
  if ((heldButtons & ButtonFlag(button_)) == 0) {
    mover_ = Mover::None;  // the button came up unseen
    return {};
  }
  return {false, Follow(screen), false};
}

WindowMove::Outcome WindowMove::Release(MouseButton button, MousePoint screen) {
  if (mover_ == Mover::None) return {};
  if (button != button_) return {false, std::nullopt, false};
  const bool system = mover_ == Mover::System;
  mover_ = Mover::None;
  if (system && systemHasPointer_) return {false, std::nullopt, false};
  // A release the system's move let through came before it took the pointer.
  if (system) systemAsked_ = false;  // the front end cancels it
  return {false, Follow(screen), system};
}

void WindowMove::Cancel() {
  if (mover_ == Mover::Own) mover_ = Mover::None;
}

void WindowMove::SystemMoveEnded() {
  if (mover_ == Mover::System) mover_ = Mover::None;
  systemAsked_ = false;
}

bool WindowMove::PointerLeft(bool moveButtonHeld) {
  if (mover_ == Mover::System) systemHasPointer_ = true;
  const bool late = systemAsked_ && !moveButtonHeld;
  systemAsked_ = false;
  return late;
}

MousePoint WindowMove::Follow(MousePoint screen) const {
  return {windowStart_.x + screen.x - pressScreen_.x, windowStart_.y + screen.y - pressScreen_.y};
}

}  // namespace drel
