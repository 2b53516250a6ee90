// The window's IAccessible: every answer read afresh from the form, every error an HRESULT.
#include "frontend/win32/accessible_window.h"

#include <string>
#include <string_view>

#include "frontend/win32/on_demand.h"

namespace drel::win32 {
namespace {

// Answers accessibility requests about one window by resolving the caller's child id to an element
// of a freshly read AccessibleForm and turning its fields into COM values. Element does the lookup
// and NoElement chooses the error when it finds nothing, so most answers run alike: check the out
// pointers, clear them, look up, convert. The form callback doubles as the connected state:
// Disconnect empties it, and the answers that need the window test it first. Default actions are
// only posted to the window, and the object lives until its last reference is released.
constexpr LONG kChildCount = static_cast<LONG>(AccessibleForm::kChildCount);

// The index in the reading order of a child id, if the variant names a child.
std::optional<std::size_t> ChildIndex(const VARIANT& child) {
  // Ids count from 1 and indexes from 0, so id 1 is index 0. The window's own id, 0, is refused
  // here; callers that accept it ask IsSelf.
  if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > kChildCount) return std::nullopt;
  return static_cast<std::size_t>(child.lVal - 1);
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void SetChild(VARIANT* out, LONG id) {
  out->vt = VT_I4;
  out->lVal = id;
}

HRESULT ToBstr(std::string_view text, BSTR* out) {
  // This first conversion only measures, and the second fills the string. With the byte count
  // given, no terminator is counted: "Play" measures 4. Empty text measures 0 and still goes
  // through the allocation, so success never comes with a null string.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  *out = on_demand::AllocString(nullptr, static_cast<UINT>(length));
  if (*out == nullptr) return E_OUTOFMEMORY;
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), *out, length);
  return S_OK;
}

LONG ToRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Window:
      return ROLE_SYSTEM_CLIENT;  // this object is the window's client area
    case AccessibleRole::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::ReadOnlyText:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Notification:
      return ROLE_SYSTEM_ALERT;  // spoken on EVENT_SYSTEM_ALERT
  }
  // Reached only by a value outside the listed roles.
  return ROLE_SYSTEM_CLIENT;
}

}  // namespace

AccessibleWindow::AccessibleWindow(HWND window, std::function<AccessibleForm()> accessibility)
    : window_(window), accessibility_(std::move(accessibility)) {}

// Clients may hold references longer than the window lives, so the object is emptied here rather
// than deleted. This gives up no reference; that still takes a Release.
void AccessibleWindow::Disconnect() {
  accessibility_ = nullptr;
  window_ = nullptr;
}

// Each lookup builds the form anew, and the element is returned as a value, so it outlives that
// temporary form. Two lookups in one request may therefore see different states.
std::optional<AccessibleElement> AccessibleWindow::Element(const VARIANT& child) const {
  if (!accessibility_) return std::nullopt;
  if (IsSelf(child)) return accessibility_().Window();
  const auto index = ChildIndex(child);
  if (!index) return std::nullopt;
  return accessibility_().Child(*index);
}

// Meant for after Element has found nothing: with the callback still set, the id must have been
// the cause.
HRESULT AccessibleWindow::NoElement() const {
  return accessibility_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
}

HRESULT AccessibleWindow::NoText(const VARIANT& child, BSTR* out) const {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  return Element(child) ? S_FALSE : NoElement();
}

// One pointer serves all three ids, since IAccessible derives from IDispatch and that from
// IUnknown. The reference added belongs to the caller.
HRESULT AccessibleWindow::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
      IsEqualIID(id, IID_IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleWindow::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG AccessibleWindow::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Reports no type information, in keeping with the refusals of the other three IDispatch methods.
HRESULT AccessibleWindow::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
HRESULT AccessibleWindow::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT AccessibleWindow::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT AccessibleWindow::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
  return E_NOTIMPL;
}

HRESULT AccessibleWindow::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_INVALIDARG;
  *parent = nullptr;
  // Must come before window_ is used, which is null once disconnected.
  if (!accessibility_) return RPC_E_DISCONNECTED;
  // The client area's parent is the window's own object, as the system makes it.
  return on_demand::ObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                     reinterpret_cast<void**>(parent));
}

HRESULT AccessibleWindow::get_accChildCount(LONG* count) {
  if (count == nullptr) return E_INVALIDARG;
  if (!accessibility_) return RPC_E_DISCONNECTED;
  *count = kChildCount;
  return S_OK;
}

HRESULT AccessibleWindow::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (!accessibility_) return RPC_E_DISCONNECTED;
  if (IsSelf(child)) {
    *object = static_cast<IDispatch*>(this);
    // The caller receives a counted reference, even to the object it is already talking to.
    AddRef();
    return S_OK;
  }
  // The children are simple elements: the caller asks this object about them by id.
  return ChildIndex(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleWindow::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr) return E_INVALIDARG;
  *name = nullptr;
  const auto element = Element(child);
  if (!element) return NoElement();
  return ToBstr(element->name, name);
}

HRESULT AccessibleWindow::get_accValue(VARIANT child, BSTR* value) {
  if (value == nullptr) return E_INVALIDARG;
  *value = nullptr;
  const auto element = Element(child);
  if (!element) return NoElement();
  // An element that exists but is no text field has no value, which is a different answer from an
  // unknown id.
  if (element->role != AccessibleRole::ReadOnlyText) return DISP_E_MEMBERNOTFOUND;
  return ToBstr(element->value, value);
}

HRESULT AccessibleWindow::get_accDescription(VARIANT child, BSTR* description) {
  return NoText(child, description);
}

HRESULT AccessibleWindow::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_INVALIDARG;
  // Emptied before the lookup, so a failure leaves no stale content in the caller's variant.
  on_demand::InitVariant(role);
  const auto element = Element(child);
  if (!element) return NoElement();
  SetChild(role, ToRole(element->role));
  return S_OK;
}

HRESULT AccessibleWindow::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_INVALIDARG;
  on_demand::InitVariant(state);
  const auto element = Element(child);
  if (!element) return NoElement();
  // The condition is the whole "and": the bit stays clear only when both the window and the
  // element are visible. A shown, available text field with the focus ends as read-only 0x40,
  // focusable 0x100000 and focused 0x4, together 0x100044.
  LONG bits = IsWindowVisible(window_) && element->shown ? 0 : STATE_SYSTEM_INVISIBLE;
  if (element->role == AccessibleRole::ReadOnlyText || element->role == AccessibleRole::Label) {
    bits |= STATE_SYSTEM_READONLY;
  }
  if (element->focusable) bits |= STATE_SYSTEM_FOCUSABLE;
  // The form's focused element counts only while this window has the keyboard focus.
  if (element->focused && GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
  if (!element->available) bits |= STATE_SYSTEM_UNAVAILABLE;
  SetChild(state, bits);
  return S_OK;
}

HRESULT AccessibleWindow::get_accHelp(VARIANT child, BSTR* help) {
  return NoText(child, help);
}

HRESULT AccessibleWindow::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
  if (file == nullptr || topic == nullptr) return E_INVALIDARG;
  *file = nullptr;
  *topic = 0;
  if (!Element(child)) return NoElement();
  return S_FALSE;
}

HRESULT AccessibleWindow::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  // Space and Enter press the focused control; the window's shortcut keys are its own.
  return NoText(child, shortcut);
}

HRESULT AccessibleWindow::get_accFocus(VARIANT* child) {
  if (child == nullptr) return E_INVALIDARG;
  on_demand::InitVariant(child);
  if (!accessibility_) return RPC_E_DISCONNECTED;
  // The window's focus is on one of its controls.
  const std::size_t focused = accessibility_().FocusedChild();
  // An index at or past the child count means that no child has the focus, and the variant then
  // stays empty. Index 2 is answered as id 3.
  if (GetFocus() == window_ && focused < AccessibleForm::kChildCount) {
    SetChild(child, static_cast<LONG>(focused) + 1);
  }
  return child->vt == VT_EMPTY ? S_FALSE : S_OK;
}

HRESULT AccessibleWindow::get_accSelection(VARIANT* children) {
  if (children == nullptr) return E_INVALIDARG;
  on_demand::InitVariant(children);
  return accessibility_ ? S_FALSE : RPC_E_DISCONNECTED;  // nothing is selectable
}

HRESULT AccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) return E_INVALIDARG;
  *action = nullptr;
  const auto element = Element(child);
  if (!element) return NoElement();
  if (element->action.empty()) return DISP_E_MEMBERNOTFOUND;
  return ToBstr(element->action, action);
}

// Neither focus nor selection can be set from here: a known element gets "member not found",
// whatever the flags.
HRESULT AccessibleWindow::accSelect(LONG, VARIANT child) {
  if (!Element(child)) return NoElement();
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleWindow::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                      VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_INVALIDARG;
  }
  *left = *top = *width = *height = 0;
  const auto element = Element(child);
  if (!element) return NoElement();
  // Bounds are in client coordinates, so only the corner is converted and the size stays. With the
  // client area at (100, 50) on the screen, a corner at (10, 20) becomes (110, 70).
  POINT origin{element->bounds.left, element->bounds.top};
  ClientToScreen(window_, &origin);
  *left = origin.x;
  *top = origin.y;
  *width = element->bounds.Width();
  *height = element->bounds.Height();
  return S_OK;
}

HRESULT AccessibleWindow::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) return E_INVALIDARG;
  on_demand::InitVariant(end);
  if (!Element(start)) return NoElement();
  const auto index = ChildIndex(start);
  // Holds an id, not an index. 0 can stand for "nothing" because no direction leads to the window
  // itself.
  LONG to = 0;  // no element there
  switch (direction) {
    // Element has accepted the start, so a missing index means the window itself. The children
    // have none of their own.
    case NAVDIR_FIRSTCHILD:
      to = index ? 0 : 1;
      break;
    case NAVDIR_LASTCHILD:
      to = index ? 0 : kChildCount;
      break;
    case NAVDIR_NEXT:
      // The next id is the index plus 2: from index 0 (id 1) to id 2. From the last child this
      // passes the count and gives 0.
      to =
          index && static_cast<LONG>(*index) + 2 <= kChildCount ? static_cast<LONG>(*index) + 2 : 0;
      break;
    case NAVDIR_PREVIOUS:
      // The index itself is the id before: from id 4, index 3, to id 3.
      to = index && *index > 0 ? static_cast<LONG>(*index) : 0;
      break;
    case NAVDIR_UP:
    case NAVDIR_DOWN:
    case NAVDIR_LEFT:
    case NAVDIR_RIGHT:
      break;  // no spatial order is kept
    default:
      return E_INVALIDARG;
  }
  if (to == 0) return S_FALSE;
  SetChild(end, to);
  return S_OK;
}

HRESULT AccessibleWindow::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (child == nullptr) return E_INVALIDARG;
  on_demand::InitVariant(child);
  if (!accessibility_) return RPC_E_DISCONNECTED;
  POINT point{x, y};
  ScreenToClient(window_, &point);
  // One form answers both tests below, so the outline and the children belong to the same moment.
  const AccessibleForm form = accessibility_();
  // Outside the outline the point belongs to what lies behind the window.
  if (!form.Contains({point.x, point.y})) return S_FALSE;
  const auto index = form.ChildAt({point.x, point.y});
  // Inside the outline but on no child, the point is the window's own.
  SetChild(child, index ? static_cast<LONG>(*index) + 1 : CHILDID_SELF);
  return S_OK;
}

HRESULT AccessibleWindow::accDoDefaultAction(VARIANT child) {
  const auto element = Element(child);
  if (!element) return NoElement();
  if (element->action.empty()) return DISP_E_MEMBERNOTFOUND;
  // A box is open, or a button holds the mouse: the click would not run either.
  if (!accessibility_().CanAct(static_cast<std::size_t>(child.lVal - 1))) return E_FAIL;
  // S_OK tells that the request was handed to PostMessageA, not that the action has run. Id 3
  // travels as index 2.
  PostMessageA(window_, kRunAccessibleAction, static_cast<WPARAM>(child.lVal - 1), 0);
  return S_OK;
}

HRESULT AccessibleWindow::put_accName(VARIANT, BSTR) {
  return E_NOTIMPL;
}
HRESULT AccessibleWindow::put_accValue(VARIANT, BSTR) {
  return E_NOTIMPL;
}

}  // namespace drel::win32
