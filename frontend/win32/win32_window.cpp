// Adapting the form to a Win32 window.
#include "frontend/win32/win32_window.h"

#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/win32/on_demand.h"
#include "frontend/win32/resources.h"
#include "window/front_end.h"

namespace drel::win32 {
namespace {

constexpr char kClassName[] = "DrelShapedForm";

int ShiftState(WPARAM w) {
  return ((w & MK_SHIFT) != 0 ? shift::kShift : 0) | ((w & MK_CONTROL) != 0 ? shift::kCtrl : 0) |
         (GetKeyState(VK_MENU) < 0 ? shift::kAlt : 0);
}

// The buttons held, from a mouse message's wParam.
int HeldButtons(WPARAM w) {
  return ((w & MK_LBUTTON) != 0 ? ButtonFlag(MouseButton::Left) : 0) |
         ((w & MK_RBUTTON) != 0 ? ButtonFlag(MouseButton::Right) : 0) |
         ((w & MK_MBUTTON) != 0 ? ButtonFlag(MouseButton::Middle) : 0);
}

MousePoint MessageScreenPosition() {
  const DWORD at = GetMessagePos();
  return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

// The keys the window answers, by virtual-key code.
constexpr std::pair<WPARAM, Key> kKeys[] = {
    {VK_TAB, Key::Tab},     {VK_SPACE, Key::Space}, {VK_RETURN, Key::Enter}, {VK_LEFT, Key::Left},
    {VK_RIGHT, Key::Right}, {VK_UP, Key::Up},       {VK_DOWN, Key::Down},    {VK_F2, Key::F2},
    {'N', Key::N},          {'Q', Key::Q},
};

Key ToKey(WPARAM virtualKey) {
  for (const auto& [native, ours] : kKeys) {
    if (native == virtualKey) return ours;
  }
  return Key::Other;
}

int KeyShiftState() {
  return (GetKeyState(VK_SHIFT) < 0 ? shift::kShift : 0) |
         (GetKeyState(VK_CONTROL) < 0 ? shift::kCtrl : 0) |
         (GetKeyState(VK_MENU) < 0 ? shift::kAlt : 0);
}

MousePoint PointOf(LPARAM l) {
  return {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

// Wine's box, unlike the Windows one, takes Escape and the close command as an answer to a
// yes/no question. While a question is open its dialog's procedure is wrapped to refuse both.
constexpr char kBoxProcedure[] = "DrelBoxProcedure";

LRESULT CALLBACK QuestionProcedure(HWND box, UINT message, WPARAM w, LPARAM l) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropA(box, kBoxProcedure));
  if (message == WM_COMMAND && LOWORD(w) == IDCANCEL) return 0;
  if (message == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) return 0;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(box, kBoxProcedure);
  }
  return CallWindowProcA(original, box, message, w, l);
}

// The system's message box is a dialog of the system's dialog class.
bool IsSystemDialog(HWND window) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  return std::string_view(className) == "#32770";
}

LRESULT CALLBACK WrapQuestionOnCreation(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    const auto box = reinterpret_cast<HWND>(w);
    if (IsSystemDialog(box) && GetPropA(box, kBoxProcedure) == nullptr) {
      SetPropA(box, kBoxProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrA(box, GWLP_WNDPROC)));
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&QuestionProcedure));
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// A box answers only keys pressed while it is open: the key that opened it may still be held,
// and neither its repeats nor its release are the player's answer. The system's box runs its
// own message loop, so its keys are read where every message is taken from the queue; a hook
// has no word of its own, hence the keys are kept for the one thread that shows boxes.
thread_local std::bitset<256> keysPressedInBox;

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

LRESULT CALLBACK KeepHeldKeysFromTheBox(int code, WPARAM w, LPARAM l) {
  auto* message = reinterpret_cast<MSG*>(l);
  if (code == HC_ACTION && IsKeyMessage(message->message)) {
    const std::size_t key = message->wParam & 0xFF;
    const bool down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    const bool wasUp = (message->lParam & (1 << 30)) == 0;  // not a repeat
    if (down && wasUp && w == PM_REMOVE) keysPressedInBox.set(key);
    if (!keysPressedInBox.test(key) && !(down && wasUp)) message->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// Where the top prize's box goes: set for the one box the hook places, on the one thread that
// shows boxes, as a hook has no word of its own.
thread_local std::function<std::optional<POINT>(SIZE)> placeTheBox;

LRESULT CALLBACK PlaceOnActivation(int code, WPARAM w, LPARAM l) {
  // Activated as it is first shown, the box is sized and not yet drawn.
  const auto box = reinterpret_cast<HWND>(w);
  if (code == HCBT_ACTIVATE && placeTheBox && IsSystemDialog(box)) {
    RECT r{};
    GetWindowRect(box, &r);
    if (const auto corner =
            std::exchange(placeTheBox, nullptr)({r.right - r.left, r.bottom - r.top})) {
      SetWindowPos(box, nullptr, corner->x, corner->y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// A hook of this thread's for as long as one box is shown.
class ThreadHook {
 public:
  ThreadHook(int type, HOOKPROC procedure)
      : hook_(SetWindowsHookExA(type, procedure, nullptr, GetCurrentThreadId())) {}
  ThreadHook(const ThreadHook&) = delete;
  ThreadHook& operator=(const ThreadHook&) = delete;
  ~ThreadHook() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }

 private:
  HHOOK hook_;
};

// The window's icon is drawn 32 x 32, and shown so at every density: loaded by its id alone, a
// dpi-aware program would get it stretched to the system's size (48 px at 144 dpi). The hand is
// drawn at each size it is shown at, and loaded at its own.
constexpr int kArtworkSize = 32;

HANDLE LoadAtOwnSize(HINSTANCE instance, int id, UINT type) {
  return LoadImageA(instance, MAKEINTRESOURCEA(id), type, kArtworkSize, kArtworkSize, 0);
}

int ScreenDpi(int axis) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

Win32Window::Win32Window(HINSTANCE instance, RandomValues random)
    : instance_(instance),
      pictures_(instance),
      icon_(static_cast<HICON>(LoadAtOwnSize(instance, kIconId, IMAGE_ICON))),
      arrow_(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512))),  // IDC_ARROW
      cursor_(arrow_) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon_.get();
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = nullptr;  // chosen per control on WM_SETCURSOR
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);
  // No frame and no title bar; of the title-bar buttons only minimize is left on. The window is
  // created hidden and shown once its outline is in place.
  const std::string caption(kForm.caption);
  window_ = CreateWindowExA(WS_EX_APPWINDOW, kClassName, caption.c_str(), WS_POPUP | WS_MINIMIZEBOX,
                            0, 0, 0, 0, nullptr, nullptr, instance, this);
  form_ = std::make_unique<GameForm>(static_cast<FormPlatform&>(*this), std::move(random));
  SetWindowPos(window_, nullptr, 0, 0, form_->PixelWidth(), form_->PixelHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Above 96 dpi the drawing of the density's icon size is the window's large icon, its own
  // 32-pixel image the small one.
  if (const std::size_t k = HandAtDensity(form_->LayoutDensity()); kHandSizes[k] != 32) {
    largeIcon_.reset(static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kWindowIconId),
                                                   IMAGE_ICON, kHandSizes[k], kHandSizes[k], 0)));
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_.get()));
  }
}

Win32Window::~Win32Window() {
  ReleaseAccessibleObject();
  if (window_ != nullptr) DestroyWindow(window_);
  // The class names this window's icon, which goes with it.
  UnregisterClassA(kClassName, instance_);
}

LRESULT Win32Window::AccessibleObject(WPARAM w, LPARAM l) {
  if (static_cast<LONG>(l) != OBJID_CLIENT) return DefWindowProcA(window_, WM_GETOBJECT, w, l);
  if (accessible_ == nullptr) {
    accessible_ = new AccessibleWindow(window_, [this] { return form_->Accessibility(); });
  }
  // The object is handed over through COM, set up only now that a reader asks.
  if (!on_demand::InitializeCom()) return 0;
  return on_demand::ResultFromObject(IID_IAccessible, w, accessible_);
}

void Win32Window::ReleaseAccessibleObject() {
  if (accessible_ == nullptr) return;
  // A reader may still hold the object; it answers nothing once the window is gone.
  accessible_->Disconnect();
  accessible_->Release();
  accessible_ = nullptr;
}

int Win32Window::Run() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->form_ == nullptr) return DefWindowProcA(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT Win32Window::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // The user's colours changed: the lines and labels drawn in system colours follow.
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      MouseDown(MouseButton::Left, w, l);
      return 0;
    case WM_RBUTTONDOWN:
      MouseDown(MouseButton::Right, w, l);
      return 0;
    case WM_MBUTTONDOWN:
      MouseDown(MouseButton::Middle, w, l);
      return 0;
    case WM_LBUTTONUP:
      MouseUp(MouseButton::Left, w, l);
      return 0;
    case WM_RBUTTONUP:
      MouseUp(MouseButton::Right, w, l);
      return 0;
    case WM_MBUTTONUP:
      MouseUp(MouseButton::Middle, w, l);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(w, l);
      return 0;
    case WM_CAPTURECHANGED:
      // A box, the system's move or another window took the mouse: no press goes on.
      if (reinterpret_cast<HWND>(l) == window_) return 0;
      form_->MouseCaptureLost();
      return 0;
    case WM_ACTIVATE:
      // Another program's window came to the front: the press ends with the capture, which Wine
      // leaves with a window in the background (the release would still reach the press).
      if (LOWORD(w) == WA_INACTIVE && GetCapture() == window_) ReleaseCapture();
      break;
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (KeyDown(w, l)) return 0;
      break;
    case WM_SETFOCUS:
      // The control that held the focus has it again; a reader hears which.
      FocusMoved();
      return 0;
    case WM_GETOBJECT:
      return AccessibleObject(w, l);
    case kRunAccessibleAction:
      form_->Accessibility().DoAction(static_cast<std::size_t>(w));
      return 0;
    case WM_DESTROY:
      ReleaseAccessibleObject();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // The handle is gone, whoever closed the window: nothing may destroy it again.
      DefWindowProcA(window_, message, w, l);
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, w, l);
}

void Win32Window::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  // Painted off screen first, so a new caption never flickers through the wood.
  const int width = form_->PixelWidth();
  const int height = form_->PixelHeight();
  const HDC buffer = CreateCompatibleDC(dc);
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
  const HGDIOBJ old = SelectObject(buffer, bitmap.get());
  GdiCanvas canvas(buffer, pictures_);
  form_->Paint(canvas);
  BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
  SelectObject(buffer, old);
  DeleteDC(buffer);
  EndPaint(window_, &paint);
}

void Win32Window::MouseDown(MouseButton button, WPARAM w, LPARAM l) {
  RECT frame;
  GetWindowRect(window_, &frame);
  // Like a label, the window keeps the mouse until the release, wherever the pointer goes: held
  // before the form sees the press, which may hand the mouse to the system's move.
  if (GetCapture() != window_) SetCapture(window_);
  form_->MouseDown(button, ShiftState(w), PointOf(l), MessageScreenPosition(),
                   {frame.left, frame.top}, HeldButtons(w));
}

void Win32Window::MouseUp(MouseButton button, WPARAM w, LPARAM l) {
  const WindowMove::Outcome outcome =
      form_->MouseUp(button, ShiftState(w), PointOf(l), MessageScreenPosition());
  // A release the system's move let through is seen under Wine with a window manager, whose move
  // that is: begun after the button came up, it still puts the window where the pointer let go,
  // and a placement of our own meanwhile leaves it following the pointer with no button held.
  if (!outcome.cancelSystemMove) Place(outcome.placeWindowAt);
  if (!outcome.toForm) {
    if (form_->Move().mover() == WindowMove::Mover::None) ReleaseCapture();
    return;
  }
  // After the form's release: the capture's end is also the notice that ends every press.
  if ((w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
}

void Win32Window::MouseMove(WPARAM w, LPARAM l) {
  Place(form_->MouseMove(PointOf(l), MessageScreenPosition(), HeldButtons(w)).placeWindowAt);
}

bool Win32Window::KeyDown(WPARAM w, LPARAM l) {
  const bool repeated = (l & (1 << 30)) != 0;  // the key was already down
  return form_->KeyDown(ToKey(w), KeyShiftState(), repeated);
}

void Win32Window::NotifyChild(DWORD event, std::size_t child) {
  // Child ids count from 1 in the reading order.
  NotifyWinEvent(event, window_, OBJID_CLIENT, static_cast<LONG>(child) + 1);
}

void Win32Window::FocusMoved() {
  const std::size_t child = form_->Accessibility().FocusedChild();
  if (child < AccessibleForm::kChildCount) NotifyChild(EVENT_OBJECT_FOCUS, child);
}

void Win32Window::AnnounceResult(std::string_view) {
  // The result element shows, and as an alert it is spoken; a reader asks for its name.
  NotifyChild(EVENT_OBJECT_SHOW, AccessibleForm::kResultChild);
  NotifyChild(EVENT_SYSTEM_ALERT, AccessibleForm::kResultChild);
}

void Win32Window::Place(std::optional<MousePoint> corner) {
  if (!corner) return;
  SetWindowPos(window_, nullptr, corner->x, corner->y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TwipsPerPixel Win32Window::ScreenTwipsPerPixel() const {
  const AxisDensity x = DensityFromDpi(ScreenDpi(LOGPIXELSX), "LOGPIXELSX");
  const AxisDensity y = DensityFromDpi(ScreenDpi(LOGPIXELSY), "LOGPIXELSY");
  ReportDensityNotices(x, y);
  return {x.twipsPerPixel, y.twipsPerPixel};
}

void Win32Window::SetWindowRegion(const MachineOutline& shapes) {
  GdiRegionApi regions;
  auto outline = BuildMachineRegion(regions, shapes);
  // The window owns the outline from here on.
  SetWindowRgn(window_, outline.release(), TRUE);
}

PixelRect Win32Window::ScreenRect() const {
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Window::PlaceWindow(const PixelRect& r) {
  SetWindowPos(window_, nullptr, r.left, r.top, r.Width(), r.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::ShowWindow() {
  ::ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
}

void Win32Window::RepaintNow() {
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void Win32Window::TextChanged(Display display, std::string_view) {
  // A reader asks for the new value itself.
  NotifyChild(EVENT_OBJECT_VALUECHANGE, AccessibleForm::ChildOf(display));
}

void Win32Window::StartSystemMove() {
  // The system always offers its move.
  WindowMove& move = form_->Move();
  // The button's state as the input read so far leaves it: a quick click's release may wait
  // unread (under Wine in the X server's queue, read only as messages are looked for), and a
  // system's move begun after it would follow the pointer with no button held, under a window
  // manager until the next click. Looking for the release reads it into the queue.
  MSG release;
  const bool released =
      PeekMessageA(&release, window_, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != 0;
  const bool leftDown = !released && GetAsyncKeyState(VK_LBUTTON) < 0;
  if (move.Begin(true, leftDown) != WindowMove::Mover::System) return;
  // It runs inside SendMessage and returns when the button is released.
  ReleaseCapture();
  SendMessageA(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  move.SystemMoveEnded();
}

void Win32Window::SetCursor(Cursor cursor) {
  if (cursor == Cursor::Hand && !hand_) {
    // The hand drawn for the layout's density, at its own size, when first shown.
    const std::size_t k = HandAtDensity(form_->LayoutDensity());
    hand_.reset(static_cast<HCURSOR>(
        LoadImageA(instance_, MAKEINTRESOURCEA(kFirstHandCursorId + static_cast<int>(k)),
                   IMAGE_CURSOR, kHandSizes[k], kHandSizes[k], 0)));
  }
  cursor_ = cursor == Cursor::Hand ? hand_.get() : arrow_;
  ::SetCursor(cursor_);
}

int Win32Window::MessageBox(std::string_view text, int flags, std::string_view title) {
  const std::string t(text), c(title);
  ReleaseCapture();  // the box takes the mouse
  std::optional<ThreadHook> onlyYesOrNo;
  if (mb::Decode(flags).yesNo) onlyYesOrNo.emplace(WH_CBT, &WrapQuestionOnCreation);
  keysPressedInBox.reset();
  const ThreadHook onlyKeysPressedInTheBox(WH_GETMESSAGE, &KeepHeldKeysFromTheBox);
  placeTheBox = [this, flags](SIZE box) -> std::optional<POINT> {
    RECT window{}, screen{};
    GetWindowRect(window_, &window);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    const auto corner = form_->BoxCorner(flags, {window.left, window.top}, box.cx, box.cy,
                                         {screen.left, screen.top, screen.right, screen.bottom});
    if (!corner) return std::nullopt;
    return POINT{corner->x, corner->y};
  };
  const ThreadHook placed(WH_CBT, &PlaceOnActivation);
  const int answer = ::MessageBoxA(window_, t.c_str(), c.c_str(), static_cast<UINT>(flags));
  placeTheBox = nullptr;
  return answer;
}

void Win32Window::EndProgram() {
  ExitProcess(0);
}

int RunDrel(HINSTANCE instance, RandomValues random) {
  on_demand::KeepLibrariesToTheSystemFolder();
  SetProcessDPIAware();  // lay out at the system's real dots per inch
  Win32Window window(instance, std::move(random));
  window.Start();
  return Win32Window::Run();
}

}  // namespace drel::win32
