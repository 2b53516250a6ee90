// Owning handles for the GDI objects, icons and cursors the Windows front end creates, and the
// region API on the real region functions.
#pragma once

#include "frontend/win32/windows_api.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "window/front_end.h"

namespace drel::win32 {

// A GDI object that is deleted when this goes away.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  Handle get() const { return handle_; }
  // Hands the object over to whoever takes it (SetWindowRgn takes a region for good).
  Handle release() { return std::exchange(handle_, nullptr); }

 private:
  void Reset() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
  }
  Handle handle_ = nullptr;
};

// An icon or a cursor loaded at a size of the program's choosing, which makes it the program's
// own: destroyed when this goes away.
struct IconDestroyer {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct CursorDestroyer {
  void operator()(HCURSOR cursor) const { DestroyCursor(cursor); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;
using OwnedCursor = std::unique_ptr<std::remove_pointer_t<HCURSOR>, CursorDestroyer>;

// BuildMachineRegion's API on gdi32: a shape going out of scope is its DeleteObject.
struct GdiRegionApi {
  using Handle = GdiObject<HRGN>;
  Handle CreateRectRgn(int l, int t, int r, int b) { return Handle(::CreateRectRgn(l, t, r, b)); }
  Handle CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Handle(::CreateRoundRectRgn(l, t, r, b, w, h));
  }
  Handle CreateEllipticRgn(int l, int t, int r, int b) {
    return Handle(::CreateEllipticRgn(l, t, r, b));
  }
  void CombineRgn(Handle& destination, const Handle& first, const Handle& second, int mode) {
    ::CombineRgn(destination.get(), first.get(), second.get(), mode);
  }
};

}  // namespace drel::win32
