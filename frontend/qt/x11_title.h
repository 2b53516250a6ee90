// A window's title as the X server holds it.
#pragma once

#include <QWidget>

namespace drel::qt {

// Empties both of the window's title properties, which the toolkit fills with the application's
// name when its title is empty. The window must exist on the server.
void ClearWindowTitle(QWidget& window);

}  // namespace drel::qt
