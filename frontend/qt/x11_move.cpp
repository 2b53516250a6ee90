// _NET_WM_MOVERESIZE sent by hand: the toolkit's own system move starts from the pointer's
// current position, which would leave the window behind by the drag distance.
#include "frontend/qt/x11_move.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace drel::qt {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool ManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count =
      xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int k = 0; k < count; ++k) {
    if (atoms[k] == feature) return true;
  }
  return false;
}

}  // namespace

bool StartManagerMove(QWidget& window, QPoint pressGlobal) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t moveResize = Atom(c, "_NET_WM_MOVERESIZE");
  if (!ManagerSupports(c, screen->root, moveResize)) return false;

  constexpr std::uint32_t kMove = 8;  // _NET_WM_MOVERESIZE_MOVE
  constexpr std::uint32_t kLeftButton = 1;
  constexpr std::uint32_t kFromApplication = 1;
  // The manager grabs the pointer itself; the toolkit's grab from the press must go first.
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = moveResize;
  message.data.data32[0] = static_cast<std::uint32_t>(pressGlobal.x());
  message.data.data32[1] = static_cast<std::uint32_t>(pressGlobal.y());
  message.data.data32[2] = kMove;
  message.data.data32[3] = kLeftButton;
  message.data.data32[4] = kFromApplication;
  xcb_send_event(c, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return true;
}

}  // namespace drel::qt
