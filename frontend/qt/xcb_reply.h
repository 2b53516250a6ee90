// The toolkit's xcb connection, and replies from xcb, which the caller frees with free().
#pragma once

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace drel::qt {

// Null unless the program runs on X with a connection: off X (the offscreen platform) the
// toolkit may offer the X interface without one.
inline xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

inline xcb_atom_t Atom(xcb_connection_t* c, std::string_view name, bool onlyIfExists = false) {
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c,
                            xcb_intern_atom(c, onlyIfExists ? 1 : 0,
                                            static_cast<std::uint16_t>(name.size()), name.data()),
                            nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace drel::qt
