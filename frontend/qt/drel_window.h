// The Qt front end's one window: a frameless widget that paints ShapedForm, forwards the mouse
// and supplies the platform operations.
#pragma once

#include <QCursor>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/qt/qt_canvas.h"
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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // FormPlatform
  TwipsPerPixel ScreenTwipsPerPixel() const override;
  void SetWindowRegion(const MachineOutline& shapes) override;
  PixelRect ScreenRect() const override;
  void PlaceWindow(const PixelRect& onScreen) override;
  void ShowWindow() override;
  void RepaintNow() override { repaint(); }
  void TextChanged(Display display, std::string_view previous) override;
  void StartSystemMove() override;
  void SetCursor(Cursor cursor) override;
  int MessageBox(std::string_view text, int flags, std::string_view title) override;
  void EndProgram() override;

  void FollowDrag(QPoint globalPosition);
  // Something else took the mouse: a modal box, or the focus went elsewhere.
  void LoseMouse();

  Pictures pictures_;
  std::optional<QCursor> hand_;
  std::unique_ptr<ShapedForm> form_;
  // A press on the window's surface moves the window with the pointer from the first pixel of
  // motion until that button comes up; a click without motion moves nothing.
  enum class Drag {
    None,
    Manager,  // asked of the window manager, which may not have taken the pointer yet
    Own,      // followed here, for the buttons a manager's move may not end at, or without one
  };
  Drag drag_ = Drag::None;
  Qt::MouseButton pressButton_ = Qt::NoButton;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  QPoint dragPressGlobal_;
  QPoint dragWindowStart_;
  QRegion outline_;
  bool transparentOutside_ = false;  // pixels outside the outline are cleared to transparent
};

}  // namespace drel::qt
