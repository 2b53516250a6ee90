// The Windows front end's one window: a popup without frame or title bar that paints the form
// with GDI, forwards the mouse and supplies the platform operations from user32 and gdi32.
#pragma once

#include "frontend/win32/windows_api.h"

#include <memory>
#include <optional>

#include "frontend/win32/accessible_window.h"
#include "frontend/win32/gdi_canvas.h"
#include "window/front_end.h"

namespace drel::win32 {

class Win32Window final : private FormPlatform {
 public:
  Win32Window(HINSTANCE instance, RandomValues random);
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;
  ~Win32Window() override;

  void Start() { form_->Start(); }
  // The message loop, until the window goes away.
  static int Run();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Paint();
  void MouseDown(MouseButton button, WPARAM w, LPARAM l);
  void MouseUp(MouseButton button, WPARAM w, LPARAM l);
  LRESULT AccessibleObject(WPARAM w, LPARAM l);
  void ReleaseAccessibleObject();
  void MouseMove(WPARAM w, LPARAM l);
  void Place(std::optional<MousePoint> corner);
  bool KeyDown(WPARAM w, LPARAM l);
  void NotifyChild(DWORD event, std::size_t child);

  // FormPlatform
  TwipsPerPixel ScreenTwipsPerPixel() const override;
  void SetWindowRegion(const MachineOutline& shapes) override;
  PixelRect ScreenRect() const override;
  void PlaceWindow(const PixelRect& onScreen) override;
  void ShowWindow() override;
  void RepaintNow() override;
  void TextChanged(Display display, std::string_view previous) override;
  void FocusMoved() override;
  void AnnounceResult(std::string_view text) override;
  KeyConvention Keys() const override { return KeyConvention::Windows; }
  void StartSystemMove() override;
  void SetCursor(Cursor cursor) override;
  int MessageBox(std::string_view text, int flags, std::string_view title) override;
  void EndProgram() override;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  Pictures pictures_;
  OwnedIcon icon_;
  OwnedIcon largeIcon_;  // above 96 dpi, the drawing of the density's size
  OwnedCursor hand_;
  HCURSOR arrow_;
  HCURSOR cursor_;
  std::unique_ptr<GameForm> form_;
  AccessibleWindow* accessible_ = nullptr;  // made on the first request, one reference ours
};

int RunDrel(HINSTANCE instance, RandomValues random);

}  // namespace drel::win32
