// The main window's elements for assistive technology, from the layout and the form's captions.
#include "window/accessibility.h"

#include "window/form.h"
#include "window/keyboard.h"
#include "window/layout.h"

namespace drel {
namespace {

constexpr std::size_t ChildShowing(std::string_view control) {
  for (std::size_t k = 0; k < kAccessibleChildren.size(); ++k) {
    if (kAccessibleChildren[k].control == control) return k;
  }
  return kAccessibleChildren.size();
}

static_assert(
    [] {
      for (const AccessibleChildDesign& child : kAccessibleChildren) {
        if (FindControl(child.control) == 0) return false;
        if (!child.sign.empty() && FindControl(child.sign) == 0) return false;
      }
      return true;
    }(),
    "every accessible child and every sign is a control of the layout");

// The result lies over the reels it reads out.
AccessibleElement ResultElement(const ShapedForm& form) {
  AccessibleElement element{
      AccessibleRole::Notification, form.LastResult(), {}, {}, form.ReelsSpan()};
  element.shown = !form.LastResult().empty();
  return element;
}

}  // namespace

AccessibleElement AccessibleForm::Window() const {
  AccessibleElement window{AccessibleRole::Window,
                           std::string(kForm.caption),
                           {},
                           {},
                           {0, 0, form_.PixelWidth(), form_.PixelHeight()}};
  window.available = form_.TakesInput();
  return window;
}

std::optional<AccessibleElement> AccessibleForm::Child(std::size_t index) const {
  if (index == kResultChild) {
    AccessibleElement result = ResultElement(form_);
    result.available = form_.TakesInput();
    return result;
  }
  if (index >= kAccessibleChildren.size()) return std::nullopt;
  const AccessibleChildDesign& child = kAccessibleChildren[index];
  const std::size_t number = FindControl(child.control);
  AccessibleElement element{child.role, std::string(child.name), {}, {}, form_.ControlRect(number)};
  const std::string caption = form_.Caption(number);
  if (child.role == AccessibleRole::ReadOnlyText) {
    element.value = ValueShowing(index, caption);
  } else if (element.name.empty()) {
    element.name = caption;
  }
  if (child.role == AccessibleRole::PushButton) element.action = kPressAction;
  element.focusable = FocusableOf(number) != nullptr;
  element.focused = form_.Focused() == number;
  // Behind a box the window is out of reach, as the mouse finds it.
  element.available = form_.TakesInput();
  return element;
}

bool AccessibleForm::DoAction(std::size_t index) {
  if (!CanAct(index)) return false;
  return form_.Click(FindControl(kAccessibleChildren[index].control));
}

bool AccessibleForm::CanAct(std::size_t index) const {
  return index < kAccessibleChildren.size() &&
         kAccessibleChildren[index].role == AccessibleRole::PushButton && form_.TakesInput();
}

std::size_t AccessibleForm::FocusedChild() const {
  if (form_.Focused() == 0) return kChildCount;
  return ChildShowing(form_.FocusedControl());
}

bool AccessibleForm::Contains(MousePoint point) const {
  return form_.HitTest(point).has_value();
}

std::optional<std::size_t> AccessibleForm::ChildAt(MousePoint point) const {
  // Front-most first, as the mouse finds them: the knob lies over the arm's pictures.
  const auto hit = form_.HitTest(point);
  if (!hit || *hit == 0) return std::nullopt;
  const std::size_t child = ChildShowing(kControls[*hit - 1].name);
  if (child < kAccessibleChildren.size()) return child;
  // A control with no element of its own (the "$" sign, the pictures) may still lie inside one.
  for (std::size_t k = 0; k < kAccessibleChildren.size(); ++k) {
    if (Child(k)->bounds.Contains(point.x, point.y)) return k;
  }
  return std::nullopt;
}

std::size_t AccessibleForm::ChildOf(Display display) {
  return ChildShowing(ControlShowing(display));
}

std::string AccessibleForm::ValueShowing(std::size_t index, std::string_view caption) const {
  if (index >= kAccessibleChildren.size()) return {};
  const std::string_view sign = kAccessibleChildren[index].sign;
  if (sign.empty()) return std::string(caption);
  // The sign and the text are two labels with a gap between them, as the player sees them.
  return form_.Caption(FindControl(sign)) + " " + std::string(caption);
}

}  // namespace drel
