// Adapting the form to a Qt widget, on X11 or as a Wayland client.
#include "frontend/qt/drel_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSet>
#include <QWindow>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "frontend/qt/accessible_window.h"
#include "frontend/qt/game_fonts.h"
#include "frontend/qt/wayland.h"
#include "frontend/qt/x11_move.h"
#include "frontend/qt/x11_screen.h"
#include "frontend/qt/x11_title.h"
#include "window/front_end.h"

namespace drel::qt {
namespace {

// An icon or cursor file from the resources, with the cursor's hot spot.
std::optional<IconImage> ReadIconResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return ReadIconFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                static_cast<std::size_t>(bytes.size())));
}

QPixmap ToPixmap(const IconImage& image) {
  const QImage pixels(image.rgba.data(), image.width, image.height, image.width * 4,
                      QImage::Format_RGBA8888);
  return QPixmap::fromImage(pixels.copy());
}

// The hand drawn for the layout's density; on Wayland its pixels are the output's, so the
// toolkit's logical hot spot is the file's over the scale.
QCursor LoadHandCursor(const Density& density, qreal scale) {
  const QString path = ":/assets/" + FromView(HandFileName(HandAtDensity(density)));
  const auto image = ReadIconResource(path);
  if (!image) return QCursor(Qt::PointingHandCursor);
  QPixmap pixmap = ToPixmap(*image);
  pixmap.setDevicePixelRatio(scale);
  // The toolkit ignores a cursor file's hot spot, so it is read from the file and passed on.
  return QCursor(pixmap, static_cast<int>(image->hotX / scale),
                 static_cast<int>(image->hotY / scale));
}

constexpr std::pair<Qt::MouseButton, MouseButton> kButtons[] = {
    {Qt::LeftButton, MouseButton::Left},
    {Qt::RightButton, MouseButton::Right},
    {Qt::MiddleButton, MouseButton::Middle},
};

// The side buttons and any others are no button of the game's: a label never hears of them.
std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  for (const auto& [qt, own] : kButtons) {
    if (qt == button) return own;
  }
  return std::nullopt;
}

int HeldButtons(Qt::MouseButtons buttons) {
  int held = 0;
  for (const auto& [qt, own] : kButtons) {
    if (buttons.testFlag(qt)) held |= ButtonFlag(own);
  }
  return held;
}

int ToShift(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? shift::kShift : 0) |
         (modifiers.testFlag(Qt::ControlModifier) ? shift::kCtrl : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? shift::kAlt : 0);
}

// The keys the window answers; Shift+Tab comes as a key of its own.
constexpr std::pair<int, Key> kKeys[] = {
    {Qt::Key_Tab, Key::Tab},      {Qt::Key_Backtab, Key::Tab}, {Qt::Key_Space, Key::Space},
    {Qt::Key_Return, Key::Enter}, {Qt::Key_Enter, Key::Enter}, {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right},  {Qt::Key_Up, Key::Up},       {Qt::Key_Down, Key::Down},
    {Qt::Key_F2, Key::F2},        {Qt::Key_N, Key::N},         {Qt::Key_Q, Key::Q},
};

Key ToKey(int key) {
  for (const auto& [native, ours] : kKeys) {
    if (native == key) return ours;
  }
  return Key::Other;
}

int KeyShift(const QKeyEvent* event) {
  const int state = ToShift(event->modifiers());
  return event->key() == Qt::Key_Backtab ? state | shift::kShift : state;
}

MousePoint ToMousePoint(QPoint p) {
  return {p.x(), p.y()};
}

// A point in the window in device pixels, from the toolkit's logical ones.
MousePoint ToPoint(const QMouseEvent& event, qreal scale) {
  return ToMousePoint((event.position() * scale).toPoint());
}

MousePoint ToScreen(const QMouseEvent& event) {
  return ToMousePoint(event.globalPosition().toPoint());
}

// The window's icon is the program's own 32 x 32 16-colour image, as on Windows.
QIcon SlotMachineIcon() {
  const auto image = ReadIconResource(":/assets/drel.ico");
  return image ? QIcon(ToPixmap(*image)) : QIcon();
}

// The box in the manner of the Windows one: a yes/no question is answered by its buttons only,
// neither Escape nor the window manager's close answers it; an empty title stays empty.
//
// A box answers only keys pressed while it is open: the key that opened it may still be held,
// and neither its repeats nor its release are the player's answer.
class GameBox final : public QMessageBox {
 public:
  GameBox(QWidget* parent, bool answeredByButtonsOnly)
      : QMessageBox(parent), buttonsOnly_(answeredByButtonsOnly) {
    if (buttonsOnly_) {
      setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    // The keys go to the box's buttons and its window before the box itself hears them.
    QApplication::instance()->installEventFilter(this);
  }

  // Where the box goes, for its size; nothing leaves it where the toolkit puts it.
  using Placement = std::function<std::optional<QPoint>(QSize)>;
  void PlaceBy(Placement place) { place_ = std::move(place); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
      return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const KeyMoment moment{key->key(), key->timestamp()};
    // An X server repeats a held key as its release and a press at the same moment, one after
    // the other, which the toolkit takes for a new press when the two arrive apart, as they do
    // on a loaded machine.
    const bool pressAfterItsRelease = type != QEvent::KeyRelease && moment == lastRelease_;
    if (!pressAfterItsRelease) lastRelease_ = {};
    if (pressedHere_.contains(moment.key)) return false;
    // Held from before the box: not for it.
    if (type == QEvent::KeyRelease) {
      lastRelease_ = moment;
      return true;
    }
    if (key->isAutoRepeat() || pressAfterItsRelease || !IsPartOfBox(watched)) return true;
    pressedHere_.insert(moment.key);
    return false;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (buttonsOnly_ && event->matches(QKeySequence::Cancel)) return;
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (buttonsOnly_) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // The toolkit gives a window without a title the application's name.
    if (windowTitle().isEmpty()) ClearWindowTitle(*this);
    // Sized now, and not yet on the screen: the toolkit has just centred it on the window.
    if (place_) {
      if (const std::optional<QPoint> corner = place_(size())) move(*corner);
    }
  }

 private:
  bool IsPartOfBox(QObject* object) const {
    if (object == windowHandle()) return true;
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && (widget == this || isAncestorOf(widget));
  }

  bool buttonsOnly_;
  Placement place_;
  struct KeyMoment {
    int key = 0;
    quint64 time = 0;
    friend bool operator==(const KeyMoment&, const KeyMoment&) = default;
  };
  QSet<int> pressedHere_;
  KeyMoment lastRelease_;  // of a key held from before, when it was the last key event
};

}  // namespace

DrelWindow::DrelWindow(RandomValues random)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), pictures_(Pictures::Load()) {
  setWindowTitle(FromView(kForm.caption));
  // Read by our own icon reader, far cheaper than the toolkit's image plugins, so the window
  // manager has the icon when the window first maps.
  QApplication::setWindowIcon(SlotMachineIcon());
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Compositors that draw Xwayland's windows ignore the X shape; they do honour transparent
  // pixels. Without a compositor the shape alone cuts the window, on the screen's own visual.
  // A Wayland compositor composes every window with its alpha.
  wayland_ = OnWayland();
  transparentOutside_ = wayland_ || TransparencyShows();
  if (wayland_ && screen() != nullptr) scale_ = screen()->devicePixelRatio();
  if (transparentOutside_) setAttribute(Qt::WA_TranslucentBackground);
  form_ = std::make_unique<GameForm>(static_cast<FormPlatform&>(*this), std::move(random));
  // Above 96 dpi the desktop drawing of the density's icon size joins the 32-pixel image.
  if (const std::size_t k = HandAtDensity(form_->LayoutDensity()); kHandSizes[k] != 32) {
    QIcon icon = SlotMachineIcon();
    icon.addPixmap(QPixmap(":/assets/" + FromView(WindowIconFileName(k)), "PNG"));
    QApplication::setWindowIcon(icon);
  }
  setFixedSize(ToLogical(form_->PixelWidth()), ToLogical(form_->PixelHeight()));
}

DrelWindow::~DrelWindow() {
  // The accessible tree reads the form: it goes first, while the form is still there.
  if (QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tree));
  }
}

AccessibleForm DrelWindow::Accessibility() {
  return form_->Accessibility();
}

TwipsPerPixel DrelWindow::ScreenTwipsPerPixel() const {
  // Xft.dpi is read as written: the toolkit takes a value it cannot parse for 96 dpi unheard.
  AxisDensity x, y;
  if (wayland_) {
    // The toolkit's logical pixel is 96 dpi; the output's scale gives the device's.
    x = y = DensityFromDpi(96.0 * scale_, "the output's scale");
  } else if (const auto setting = XftDpiSetting()) {
    x = y = DensityFromSetting(*setting, "Xft.dpi");
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    x = DensityFromDpi(screen->logicalDotsPerInchX(), "the horizontal logical dpi");
    y = DensityFromDpi(screen->logicalDotsPerInchY(), "the vertical logical dpi");
  }
  ReportDensityNotices(x, y);
  return {x.twipsPerPixel, y.twipsPerPixel};
}

void DrelWindow::SetWindowRegion(const MachineOutline& shapes) {
  PortableRegionApi regions;
  const Region outline = BuildMachineRegion(regions, shapes);
  std::vector<QRect> rects;
  for (const Rect& r : outline.Rects()) {
    rects.emplace_back(r.left, r.top, r.right - r.left,
                       r.bottom - r.top);  // right, bottom exclusive
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  outline_ = region;
  // The mask is in logical pixels: at a scale above 1 each device pixel the outline covers
  // keeps the logical pixel it lies in. On Wayland it is the surface's input region.
  QRegion logical;
  for (const QRect& r : rects) {
    logical +=
        QRect(QPoint(static_cast<int>(r.left() / scale_), static_cast<int>(r.top() / scale_)),
              QPoint(ToLogical(r.right() + 1) - 1, ToLogical(r.bottom() + 1) - 1));
  }
  setMask(logical);
}

PixelRect DrelWindow::ScreenRect() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, width(), height());
  const auto device = [this](int logical) { return static_cast<int>(logical * scale_); };
  return {device(area.left()), device(area.top()), device(area.left() + area.width()),
          device(area.top() + area.height())};
}

void DrelWindow::PlaceWindow(const PixelRect& onScreen) {
  // A Wayland compositor places its windows itself.
  move(static_cast<int>(onScreen.left / scale_), static_cast<int>(onScreen.top / scale_));
}

void DrelWindow::ShowWindow() {
  show();
  // The toolkit's widgets hear of a release only after a press made with no other button down;
  // the window itself hears of every one, and so must the form.
  windowHandle()->installEventFilter(this);
  if (!wayland_) {
    leaveWatch_.emplace(winId(), [this] {
      if (form_->Move().PointerLeft(PointerButtonHeld(1))) CancelManagerMove(*this);
    });
  }
  raise();
  activateWindow();
}

void DrelWindow::TextChanged(Display display, std::string_view previous) {
  AnnounceTextChanged(*this, AccessibleForm::ChildOf(display), previous);
}

void DrelWindow::FocusMoved() {
  qt::AnnounceFocus(*this);
}

void DrelWindow::AnnounceResult(std::string_view) {
  qt::AnnounceResult(*this);
}

void DrelWindow::StartSystemMove() {
  // The manager's move begins at the press, so it sees all the motion. A Wayland compositor
  // always moves its windows, for the press in progress (xdg_toplevel.move with its serial).
  const bool offered = wayland_ || ManagerOffersMove();
  WindowMove& move = form_->Move();
  if (move.Begin(offered, wayland_ || PointerButtonHeld(1)) != WindowMove::Mover::System) return;
  if (wayland_) {
    windowHandle()->startSystemMove();
    return;
  }
  const MousePoint press = move.PressPoint();
  StartManagerMove(*this, {press.x, press.y}, 1);
}

void DrelWindow::SetCursor(Cursor cursor) {
  if (cursor == Cursor::Hand) {
    // Made when first shown: start-up never waits for it.
    if (!hand_) hand_ = LoadHandCursor(form_->LayoutDensity(), scale_);
    setCursor(*hand_);
  } else {
    setCursor(Qt::ArrowCursor);
  }
}

int DrelWindow::MessageBox(std::string_view text, int flags, std::string_view title) {
  const mb::Style style = mb::Decode(flags);
  const bool yesNo = style.yesNo;
  if (!desktopFacesAdded_) {
    if (readBoxFont_) QApplication::setFont(readBoxFont_());
    // The window's texts need only its own faces; a box shows the desktop's.
    AddDesktopFaces({QApplication::font("QMessageBoxLabel"), QApplication::font("QPushButton")});
    desktopFacesAdded_ = true;
  }
  GameBox box(this, yesNo);
  // A Wayland client cannot place a window: the compositor puts the box where it likes.
  if (!wayland_) {
    box.PlaceBy([this, flags](QSize size) -> std::optional<QPoint> {
      const QRect screen = this->screen()->availableGeometry();
      const auto corner =
          form_->BoxCorner(flags, ToMousePoint(pos()), size.width(), size.height(),
                           {screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1});
      if (!corner) return std::nullopt;
      return QPoint(corner->x, corner->y);
    });
  }
  if (yesNo) PresentAsQuestion(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(FromView(title));
  box.setText(FromView(text));
  box.setIcon(style.question ? QMessageBox::Question : QMessageBox::NoIcon);
  if (yesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);  // Enter answers Yes
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  box.exec();
  // The window heard of no motion while the box was open, nor hears of any as it closes: where
  // the pointer is now decides the cursor.
  form_->PointerAt(ToMousePoint(mapFromGlobal(QCursor::pos())));
  const auto* clicked = box.clickedButton();
  if (clicked == box.button(QMessageBox::Yes)) return mb::kIdYes;
  if (clicked == box.button(QMessageBox::No)) return mb::kIdNo;
  if (clicked == box.button(QMessageBox::Ok)) return mb::kIdOk;
  return mb::kIdCancel;  // closed another way
}

// Ends at once, from inside whichever handler asked: nothing after the call runs, as the player
// expects of Exit. Skipping the exit handlers skips the leak check too, so the sanitizer build
// runs it first; a leak found ends the program with the check's own status.
void DrelWindow::EndProgram() {
#ifdef __SANITIZE_ADDRESS__
  __lsan_do_leak_check();
#endif
  std::_Exit(0);
}

void DrelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The form paints in device pixels.
  painter.scale(1 / scale_, 1 / scale_);
  QtCanvas canvas(painter, pictures_, faces_);
  form_->Paint(canvas);
  if (transparentOutside_) {
    const QRect device(0, 0, form_->PixelWidth(), form_->PixelHeight());
    painter.setClipRegion(QRegion(device).subtracted(outline_));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(device, Qt::transparent);
  }
}

bool DrelWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != windowHandle()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      MousePress(static_cast<const QMouseEvent&>(*event));
      return true;
    case QEvent::MouseButtonRelease:
      MouseRelease(static_cast<const QMouseEvent&>(*event));
      return true;
    case QEvent::MouseMove:
      MouseMotion(static_cast<const QMouseEvent&>(*event));
      return true;
    case QEvent::MouseButtonDblClick:
      return true;  // its press came just before, as a press of its own
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void DrelWindow::MousePress(const QMouseEvent& event) {
  const auto button = ToMouseButton(event.button());
  if (!button) return;
  form_->MouseDown(*button, ToShift(event.modifiers()), ToPoint(event, scale_), ToScreen(event),
                   ToMousePoint(pos()), HeldButtons(event.buttons()));
}

void DrelWindow::MouseRelease(const QMouseEvent& event) {
  const auto button = ToMouseButton(event.button());
  if (!button) return;
  const WindowMove::Outcome outcome =
      form_->MouseUp(*button, ToShift(event.modifiers()), ToPoint(event, scale_), ToScreen(event));
  // Under the manager's move no release reaches the window, or one told late, after the
  // manager took the pointer, that asks nothing here. This one came before the manager took the
  // pointer, and its move, should it begin late, must not outlive the button.
  if (outcome.cancelSystemMove) CancelManagerMove(*this);
  Place(outcome.placeWindowAt);
}

void DrelWindow::MouseMotion(const QMouseEvent& event) {
  Place(form_->MouseMove(ToPoint(event, scale_), ToScreen(event), HeldButtons(event.buttons()))
            .placeWindowAt);
}

void DrelWindow::Place(std::optional<MousePoint> corner) {
  // Only on X11: a Wayland client's window goes where the compositor puts it.
  if (corner && !wayland_) {
    PlaceWindow({corner->x, corner->y, corner->x + width(), corner->y + height()});
  }
}

void DrelWindow::keyPressEvent(QKeyEvent* event) {
  if (!form_->KeyDown(ToKey(event->key()), KeyShift(event), event->isAutoRepeat())) {
    QWidget::keyPressEvent(event);  // not the window's: the toolkit passes it on
  }
}

bool DrelWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate) {
    form_->MouseCaptureLost();
  }
  // The window takes no focus of its own: its keys are the form's, which keeps the focus among
  // its controls. When the window activates, that control has the focus again, and a reader
  // hears which once the toolkit has told it of the window.
  if (event->type() == QEvent::WindowActivate) {
    QMetaObject::invokeMethod(
        this, [this] { qt::AnnounceActivation(*this); }, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

}  // namespace drel::qt
