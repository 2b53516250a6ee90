// The window manager's move, begun from the press's own position.
#pragma once

#include <QPoint>
#include <QWidget>

namespace drel::qt {

// Asks the window manager to move the window with the pointer as if the press at pressGlobal had
// been made on a title bar, so the motion before the move began counts too. False where no
// manager offers the move (the caller then moves the window itself).
bool StartManagerMove(QWidget& window, QPoint pressGlobal);

}  // namespace drel::qt
