// _NET_WM_MOVERESIZE sent by hand: the toolkit's own system move starts from the pointer's
// current position, which would leave the window behind by the motion so far, and always names
// the left button.
#include "frontend/qt/x11_move.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <utility>

#include "frontend/qt/xcb_reply.h"

namespace drel::qt {
namespace {

// Talks to the X window manager over the connection Connection() returns, so that a drag begun in
// the program continues as the manager's own move. ManagerOffersMove looks for the move message in
// the list the root window publishes; StartManagerMove and CancelManagerMove both send that
// message through SendMoveResize. PointerButtonHeld asks the server for the button state, and
// PointerLeaveWatch picks leave events out of the toolkit's native event stream. Without a
// connection, the queries answer false and the senders do nothing.
xcb_window_t Root(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Reads at most 4096 atoms, as the request counts in 32-bit units. A root without the property
// gives a length of zero, hence false.
bool ManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 40 bytes make 10 atoms.
  const int count =
      xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int k = 0; k < count; ++k) {
    if (atoms[k] == feature) return true;
  }
  return false;
}

constexpr std::uint32_t kMove = 8;     // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t kCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint32_t kFromApplication = 1;

void SendMoveResize(QWidget& window, QPoint at, std::uint32_t action, std::uint32_t button) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  const xcb_window_t root = Root(c);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = Atom(c, "_NET_WM_MOVERESIZE");
  message.data.data32[0] = static_cast<std::uint32_t>(at.x());
  message.data.data32[1] = static_cast<std::uint32_t>(at.y());
  message.data.data32[2] = action;
  message.data.data32[3] = button;
  message.data.data32[4] = kFromApplication;
  // The message goes to the root with the substructure masks because the window manager is the
  // client that selects those events there; the window it concerns travels inside the message.
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // xcb queues requests until flushed; this also sends the ungrab queued by StartManagerMove,
  // ahead of the message.
  xcb_flush(c);
}

}  // namespace

bool ManagerOffersMove() {
  xcb_connection_t* c = Connection();
  return c != nullptr && ManagerSupports(c, Root(c), Atom(c, "_NET_WM_MOVERESIZE"));
}

void StartManagerMove(QWidget& window, QPoint pressGlobal, int xButton) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  // The manager grabs the pointer itself; the grab from the press must go first.
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  SendMoveResize(window, pressGlobal, kMove, static_cast<std::uint32_t>(xButton));
}

void CancelManagerMove(QWidget& window) {
  SendMoveResize(window, {}, kCancel, 0);
}

bool PointerButtonHeld(int xButton) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return false;
  const XcbReply<xcb_query_pointer_reply_t> reply(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr));
  // Shifts from button 1's bit: button 3 tests 0x100 << 2 = 0x400. The mask has bits for buttons 1
  // to 5 only.
  return reply && (reply->mask & (XCB_BUTTON_MASK_1 << (xButton - 1))) != 0;
}

// The application object must exist both here and at destruction, since the filter is registered
// with it.
PointerLeaveWatch::PointerLeaveWatch(WId window, std::function<void()> left)
    : window_(window), left_(std::move(left)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

PointerLeaveWatch::~PointerLeaveWatch() {
  QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool PointerLeaveWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client, so 0x88 counts as a leave (8) too.
  if ((event->response_type & ~0x80) != XCB_LEAVE_NOTIFY) return false;
  const auto* leave = static_cast<const xcb_leave_notify_event_t*>(message);
  if (leave->event == window_) left_();
  return false;  // the toolkit has it too
}

}  // namespace drel::qt
