// The title properties written straight to the X server.
#include "frontend/qt/x11_title.h"

#include <xcb/xcb.h>

#include "frontend/qt/xcb_reply.h"

namespace drel::qt {

// Replaces both titles, the UTF-8 one and the older one, with values of zero length. The flush
// sends the requests now instead of leaving them in xcb's buffer. Without a connection nothing
// happens.
void ClearWindowTitle(QWidget& window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"),
                      8, 0, nullptr);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  xcb_flush(c);
}

}  // namespace drel::qt
