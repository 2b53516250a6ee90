// The bevel buttons' design records.
#include "window/layout.h"

#include "controls/button.h"

namespace drel {
namespace {

// Twips (1440 an inch) in hundredths of a millimetre (2540 an inch), to the nearest.
constexpr int TwipsToHimetric(int twips) {
  return (twips * 2540 + 720) / 1440;
}

PropertyBag ButtonProperties(std::string_view caption) {
  // _extentx and _extenty: the button's own size.
  return PropertyBag{{"_extentx", TwipsToHimetric(Button::kWidth)},
                     {"_extenty", TwipsToHimetric(Button::kHeight)},
                     {"caption", std::string(caption)}};
}

}  // namespace

ButtonRecord Command1Record() {
  return {"Command1", kButtonClassId, ButtonProperties("New Game")};
}
ButtonRecord Command2Record() {
  return {"Command2", kButtonClassId, ButtonProperties("Exit")};
}

}  // namespace drel
