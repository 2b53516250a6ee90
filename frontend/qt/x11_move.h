// The window manager's move, begun from the press's own position, and what the move needs to
// know of the pointer.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QWidget>
#include <functional>

namespace drel::qt {

// Whether a window manager runs that moves windows on request.
bool ManagerOffersMove();

// Asks the window manager to move the window with the pointer as if the press of xButton (1 left,
// 2 middle, 3 right) at pressGlobal had been made on a title bar, so the motion before the move
// began counts too. The manager ends the move at that button's release.
void StartManagerMove(QWidget& window, QPoint pressGlobal, int xButton);

// Ends a move asked for by StartManagerMove, if the manager has begun it; it then puts the window
// back where the move began.
void CancelManagerMove(QWidget& window);

// Whether the X server sees the pointer button xButton held at this moment, whatever input still
// waits in the queue.
bool PointerButtonHeld(int xButton);

// Calls back when the X server tells that the pointer left the window: the toolkit keeps that to
// itself while a button is down, and a manager's move takes the pointer with one down. Watches
// for as long as it lives.
class PointerLeaveWatch final : public QAbstractNativeEventFilter {
 public:
  PointerLeaveWatch(WId window, std::function<void()> left);
  ~PointerLeaveWatch() override;
  PointerLeaveWatch(const PointerLeaveWatch&) = delete;
  PointerLeaveWatch& operator=(const PointerLeaveWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  WId window_;
  std::function<void()> left_;
};

}  // namespace drel::qt
