// The Qt front end's one window: a frameless widget that paints the form, forwards the mouse
// and supplies the platform operations.
#pragma once

#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "frontend/qt/qt_canvas.h"
#include "frontend/qt/x11_move.h"
#include "window/front_end.h"

namespace drel::qt {

class DrelWindow final : public QWidget, private FormPlatform {
 public:
  explicit DrelWindow(RandomValues random);
  ~DrelWindow() override;

  // Start-up: load, shape, centre, show.
  void Start() { form_->Start(); }

  // What assistive technology reads and does here.
  AccessibleForm Accessibility();

  // The boxes' font where it is read only when the first box opens, as the toolkit's font for
  // them.
  void ReadBoxFontAtFirstBox(std::function<QFont()> read) { readBoxFont_ = std::move(read); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab move the form's own focus, among controls that are not widgets.
  bool focusNextPrevChild(bool) override { return false; }
  bool event(QEvent* event) override;
  // The mouse as the window receives it, before the toolkit routes it to widgets.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FormPlatform
  TwipsPerPixel ScreenTwipsPerPixel() const override;
  void SetWindowRegion(const MachineOutline& shapes) override;
  PixelRect ScreenRect() const override;
  void PlaceWindow(const PixelRect& onScreen) override;
  void ShowWindow() override;
  void RepaintNow() override { repaint(); }
  void TextChanged(Display display, std::string_view previous) override;
  void FocusMoved() override;
  void AnnounceResult(std::string_view text) override;
  KeyConvention Keys() const override { return KeyConvention::Linux; }
  void StartSystemMove() override;
  void SetCursor(Cursor cursor) override;
  int MessageBox(std::string_view text, int flags, std::string_view title) override;
  void EndProgram() override;

  void MousePress(const QMouseEvent& event);
  void MouseRelease(const QMouseEvent& event);
  void MouseMotion(const QMouseEvent& event);
  void Place(std::optional<MousePoint> corner);
  // Device pixels in logical ones, a part of one counting whole.
  int ToLogical(int devicePixels) const {
    return static_cast<int>((devicePixels + scale_ - 1) / scale_);
  }

  Pictures pictures_;
  TextFaces faces_;
  std::optional<QCursor> hand_;
  std::unique_ptr<GameForm> form_;
  std::optional<PointerLeaveWatch> leaveWatch_;  // on X11, once the window is shown
  QRegion outline_;
  bool transparentOutside_ = false;  // pixels outside the outline are cleared to transparent
  bool wayland_ = false;             // a Wayland client: the compositor places and moves it
  qreal scale_ = 1;  // device pixels to a logical one: the output's scale on Wayland, else 1
  bool desktopFacesAdded_ = false;  // the boxes' faces, looked up when the first one opens
  std::function<QFont()> readBoxFont_;
};

}  // namespace drel::qt
