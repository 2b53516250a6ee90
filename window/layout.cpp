// The bevel buttons' design records.
#include "window/layout.h"

#include "controls/button.h"

namespace drel {
namespace {

PropertyBag ButtonProperties(std::string_view caption) {
  // _extentx and _extenty: 1095 x 495 twips in hundredths of a millimetre.
  return PropertyBag{{"_extentx", 1931}, {"_extenty", 873}, {"caption", std::string(caption)}};
}

}  // namespace

ButtonRecord Command1Record() {
  return {"Command1", kButtonClassId, ButtonProperties("New Game")};
}
ButtonRecord Command2Record() {
  return {"Command2", kButtonClassId, ButtonProperties("Exit")};
}

}  // namespace drel
