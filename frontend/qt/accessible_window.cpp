// The toolkit's accessibility interfaces for the game's window and its elements.
#include "frontend/qt/accessible_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>
#include <optional>

#include "frontend/qt/drel_window.h"
#include "window/front_end.h"

namespace drel::qt {
namespace {

QAccessible::Role ToRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Window:
      return QAccessible::Window;
    case AccessibleRole::Label:
      return QAccessible::StaticText;
    case AccessibleRole::ReadOnlyText:
      return QAccessible::EditableText;  // with the read-only state: a text a reader can review
    case AccessibleRole::PushButton:
      return QAccessible::Button;
    case AccessibleRole::Notification:
      return QAccessible::Notification;
  }
  return QAccessible::NoRole;
}

// One element of the window. It holds no state of its own: every answer is read from the form
// through the window, and once the window is gone the element is invalid and answers nothing.
class ElementInterface final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleTextInterface {
 public:
  ElementInterface(DrelWindow* window, std::size_t index) : window_(window), index_(index) {}

  std::optional<AccessibleElement> Element() const {
    DrelWindow* window = window_.data();
    if (window == nullptr) return std::nullopt;
    return window->Accessibility().Child(index_);
  }

  bool isValid() const override { return Element().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.isNull() ? nullptr : window_->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return window_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(window_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text which) const override {
    const auto element = Element();
    if (!element) return {};
    if (which == QAccessible::Name) return QString::fromStdString(element->name);
    if (which == QAccessible::Value) return QString::fromStdString(element->value);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto element = Element();
    const DrelWindow* window = window_.data();
    if (!element || window == nullptr) return {};
    const PixelRect& r = element->bounds;
    return {window->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height())};
  }
  QAccessible::Role role() const override {
    const auto element = Element();
    return element ? ToRole(element->role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const auto element = Element();
    const DrelWindow* window = window_.data();
    if (!element || window == nullptr) {
      state.invalid = true;
      return state;
    }
    state.readOnly = element->role == AccessibleRole::ReadOnlyText;
    state.invisible = !window->isVisible() || !element->shown;
    state.focusable = element->focusable;
    state.focused = element->focused && window->isActiveWindow();
    state.disabled = !element->available;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    const auto element = Element();
    if (!element) return nullptr;
    if (type == QAccessible::ActionInterface && !element->action.empty()) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    const bool text = element->role == AccessibleRole::ReadOnlyText;
    if (type == QAccessible::TextInterface && text) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return nullptr;
  }

  // The one action, run after the caller has its answer: a spin may open a modal box, and a
  // screen reader must not wait for the player to close it.
  // While a box is open there is none, so a reader's request to run it fails.
  QStringList actionNames() const override {
    const auto element = Element();
    if (!element || element->action.empty() || !window_->Accessibility().CanAct(index_)) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || actionNames().isEmpty()) return;
    QMetaObject::invokeMethod(
        window_.data(),
        [window = window_, index = index_] {
          if (DrelWindow* w = window.data()) w->Accessibility().DoAction(index);
        },
        Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // Read-only text without a caret or selection. The reels and the money are texts a reader
  // reads, not numbers a player could step up or down: they offer no value interface.
  QString Text() const { return text(QAccessible::Value); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString all = Text();
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    if (start < 0 || start > end) return {};
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return 0; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QPointer<DrelWindow> window_;
  std::size_t index_;
};

// The window: named by its title, its children the elements in reading order. The children are
// made on first request and live in the toolkit's cache as long as the window's interface.
class WindowInterface final : public QAccessibleWidget {
 public:
  explicit WindowInterface(DrelWindow* window)
      : QAccessibleWidget(window, QAccessible::Window), drel_(window) {}
  ~WindowInterface() override {
    for (QAccessible::Id id : childIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return static_cast<int>(AccessibleForm::kChildCount); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount() || !isValid()) return nullptr;
    QAccessible::Id& id = childIds_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new ElementInterface(drel_, static_cast<std::size_t>(index)));
    }
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t k = 0; k < childIds_.size(); ++k) {
      if (childIds_[k] != 0 && QAccessible::accessibleInterface(childIds_[k]) == child) {
        return static_cast<int>(k);
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!isValid()) return nullptr;
    const QPoint local = drel_->mapFromGlobal(QPoint(x, y));
    const auto index = drel_->Accessibility().ChildAt({local.x(), local.y()});
    return index ? child(static_cast<int>(*index)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!isValid()) return nullptr;
    const std::size_t index = drel_->Accessibility().FocusedChild();
    return index < AccessibleForm::kChildCount ? child(static_cast<int>(index)) : nullptr;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (isValid() && !drel_->Accessibility().Window().available) state.disabled = true;
    state.focused = false;  // the keyboard focus is on one of the children, never the window
    return state;
  }
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && isValid()) {
      return QString::fromStdString(drel_->Accessibility().Window().name);
    }
    return QAccessibleWidget::text(which);
  }

 private:
  DrelWindow* drel_;
  mutable std::array<QAccessible::Id, AccessibleForm::kChildCount> childIds_{};
};

// Marks a box that asks the player a question.
constexpr char kQuestion[] = "drelQuestion";

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<DrelWindow*>(object)) return new WindowInterface(window);
  // A screen reader reads a dialog's text with the control that has the focus in it. It reads
  // an alert's only when it takes the alert's activation, which it skips when a key event has
  // found the box active first, as the release of the keys that opened it can.
  auto* box = qobject_cast<QWidget*>(object);
  if (box != nullptr && box->property(kQuestion).toBool()) {
    return new QAccessibleWidget(box, QAccessible::Dialog);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(&MakeInterface);
}

void PresentAsQuestion(QWidget& box) {
  box.setProperty(kQuestion, true);
}

void AnnounceTextChanged(DrelWindow& window, std::size_t child, std::string_view previous) {
  if (!QAccessible::isActive()) return;  // no reader listens: nothing to build
  QAccessibleInterface* element =
      QAccessible::queryAccessibleInterface(&window)->child(static_cast<int>(child));
  if (element == nullptr) return;
  const QString now = element->text(QAccessible::Value);
  const QString before =
      QString::fromStdString(window.Accessibility().ValueShowing(child, previous));
  QAccessibleTextUpdateEvent text(element, 0, before, now);
  QAccessible::updateAccessibility(&text);
}

void AnnounceFocus(DrelWindow& window) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&window)->focusChild();
  if (focused == nullptr) return;
  QAccessibleEvent focus(focused, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
  QAccessible::State focusedState;
  focusedState.focused = true;
  QAccessibleStateChangeEvent state(focused, focusedState);
  QAccessible::updateAccessibility(&state);
}

void AnnounceActivation(DrelWindow& window) {
  if (!QAccessible::isActive()) return;
  // The toolkit tells of the activation itself only if its bridge was up by then, which at
  // start-up it may not yet be; a reader hears of the same window twice at most.
  QAccessible::State active;
  active.active = true;
  QAccessibleStateChangeEvent activated(&window, active);
  QAccessible::updateAccessibility(&activated);
  AnnounceFocus(window);
}

void AnnounceResult(DrelWindow& window) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* result = QAccessible::queryAccessibleInterface(&window)->child(
      static_cast<int>(AccessibleForm::kResultChild));
  if (result == nullptr) return;
  // A reader speaks a notification when it shows; its name is the result.
  QAccessibleEvent name(result, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent shown(result, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace drel::qt
