// Drel.exe's IAccessible in process, over a form on the null platform: what a reader reads,
// the errors bad requests get, and an object that outlives its window.
#include "frontend/win32/accessible_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/null/recording_platform.h"
#include "tests/recording_operations.h"
#include "tests/win32/automation_values.h"
#include "window/form.h"

namespace drel::win32 {
namespace {

using drel::testing::Child;
using drel::testing::Narrow;

// Calls the COM methods straight on the object, in the same thread, with a real form behind it and
// no window. The fixture owns one reference, the one the object is born with, so a test that gains
// another must release it itself.
class AccessibleObject : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<ShapedForm>(platform_, platform_.Draws());
    form_->Start();
    // Whatever starting the form recorded is dropped here, so a test that looks at calls sees only
    // what its own requests caused.
    platform_.calls.clear();
    // The function builds a new view of the form at each call and keeps no copy of its texts. It
    // dereferences form_ when called, so the object has to be disconnected before a test destroys
    // the form.
    object_ = new AccessibleWindow(nullptr, [this] { return AccessibleForm(*form_); });
  }
  void TearDown() override { object_->Release(); }

  // The caller owns the BSTR a getter returns, so the text is copied into a string before the BSTR
  // is freed. The id is streamed into a failure because the helper runs for many ids.
  std::string Name(LONG id) {
    BSTR name = nullptr;
    EXPECT_EQ(object_->get_accName(Child(id), &name), S_OK) << id;
    const std::string text = Narrow(name);
    SysFreeString(name);
    return text;
  }
  std::string Value(LONG id) {
    BSTR value = nullptr;
    EXPECT_EQ(object_->get_accValue(Child(id), &value), S_OK) << id;
    const std::string text = Narrow(value);
    SysFreeString(value);
    return text;
  }
  // A variant that holds no VT_I4 becomes -1, which is no role constant, so the caller's
  // comparison fails instead of reading the wrong union member.
  LONG Role(LONG id) {
    VARIANT role;
    EXPECT_EQ(object_->get_accRole(Child(id), &role), S_OK) << id;
    return role.vt == VT_I4 ? role.lVal : -1;
  }

  // Members are destroyed in reverse order, so the form goes before the platform it was built on.
  // Keep the platform declared first.
  RecordingPlatform platform_;
  std::unique_ptr<ShapedForm> form_;
  AccessibleWindow* object_ = nullptr;
};

TEST_F(AccessibleObject, NamesRolesAndValuesInReadingOrder) {
  LONG count = 0;
  ASSERT_EQ(object_->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 9) << "the eight elements and the result";
  struct Row {
    LONG id;
    const char* name;
    LONG role;
  };
  // Child ids follow the reading order from 1, with CHILDID_SELF (0) for the window itself. The
  // other tests use the same numbers: 2 to 4 are the reels, 5 the money, 6 to 8 the buttons, 9 the
  // result.
  const Row rows[] = {
      {CHILDID_SELF, "Drel", ROLE_SYSTEM_CLIENT},  {1, "DREL", ROLE_SYSTEM_STATICTEXT},
      {2, "Left reel", ROLE_SYSTEM_TEXT},          {3, "Middle reel", ROLE_SYSTEM_TEXT},
      {4, "Right reel", ROLE_SYSTEM_TEXT},         {5, "Money", ROLE_SYSTEM_TEXT},
      {6, "New Game", ROLE_SYSTEM_PUSHBUTTON},     {7, "Exit", ROLE_SYSTEM_PUSHBUTTON},
      {8, "Pull the arm", ROLE_SYSTEM_PUSHBUTTON},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Name(r.id), r.name);
    EXPECT_EQ(Role(r.id), r.role) << r.name;
  }
  EXPECT_EQ(Role(9), ROLE_SYSTEM_ALERT) << "the last spin's result";
  EXPECT_EQ(Value(2), "0");
  EXPECT_EQ(Value(5), "$ 100") << "the money as shown, after its sign";
  // The form is changed without telling the object. The next read must still give the new text, so
  // an object that remembered "$ 100" from the read above would fail.
  form_->SetText(Display::lblMoney, "120");
  EXPECT_EQ(Value(5), "$ 120") << "read afresh, never copied";
}

TEST_F(AccessibleObject, ChildrenAreSimpleElementsNavigatedInReadingOrder) {
  // Starts as a pointer that is not null and is never followed, so the null found afterwards can
  // only have been written by the call. S_FALSE with null tells a reader to go on asking the
  // parent with the child id.
  IDispatch* child = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(object_->get_accChild(Child(3), &child), S_FALSE);
  EXPECT_EQ(child, nullptr);
  VARIANT to;
  struct Step {
    LONG direction, from;
    HRESULT result;
    LONG to;
  };
  // S_FALSE means a proper request that leads nowhere, such as next from the last child 9 or first
  // child of the childless 4. E_INVALIDARG is for a request that makes no sense: direction 99, or
  // a start at id 10 when the ids end at 9.
  const Step steps[] = {
      {NAVDIR_FIRSTCHILD, CHILDID_SELF, S_OK, 1},
      {NAVDIR_LASTCHILD, CHILDID_SELF, S_OK, 9},
      {NAVDIR_NEXT, 1, S_OK, 2},
      {NAVDIR_NEXT, 8, S_OK, 9},
      {NAVDIR_NEXT, 9, S_FALSE, 0},
      {NAVDIR_PREVIOUS, 2, S_OK, 1},
      {NAVDIR_PREVIOUS, 1, S_FALSE, 0},
      {NAVDIR_FIRSTCHILD, 4, S_FALSE, 0},
      {NAVDIR_LEFT, 4, S_FALSE, 0},
      {99, 4, E_INVALIDARG, 0},
      {NAVDIR_NEXT, 10, E_INVALIDARG, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.direction) + " from " + std::to_string(s.from));
    EXPECT_EQ(object_->accNavigate(s.direction, Child(s.from), &to), s.result);
    // An empty variant counts as 0, the table's mark for nowhere. The variant is shared by all
    // steps, so a stale result shows: next from 8 leaves 9 in it, and next from 9 must clear that
    // or the comparison with 0 fails.
    EXPECT_EQ(to.vt == VT_I4 ? to.lVal : 0, s.to);
  }
}

TEST_F(AccessibleObject, BadRequestsGetErrorsNeverACrash) {
  BSTR text = nullptr;
  VARIANT out;
  LONG n = 0;
  VARIANT notAnId;
  VariantInit(&notAnId);
  notAnId.vt = VT_BSTR;
  notAnId.bstrVal = nullptr;
  // One below the window's id 0, one past the last child 9, and one far outside.
  for (LONG id : {-1L, 10L, 1000L}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(object_->get_accName(Child(id), &text), E_INVALIDARG);
    EXPECT_EQ(object_->get_accValue(Child(id), &text), E_INVALIDARG);
    EXPECT_EQ(object_->get_accRole(Child(id), &out), E_INVALIDARG);
    EXPECT_EQ(object_->get_accState(Child(id), &out), E_INVALIDARG);
    EXPECT_EQ(object_->accLocation(&n, &n, &n, &n, Child(id)), E_INVALIDARG);
    EXPECT_EQ(object_->accDoDefaultAction(Child(id)), E_INVALIDARG);
  }
  EXPECT_EQ(object_->get_accName(notAnId, &text), E_INVALIDARG) << "an id is a VT_I4";
  // Null out-pointers.
  EXPECT_EQ(object_->get_accName(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accValue(Child(2), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accRole(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accChildCount(nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accChild(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->accLocation(nullptr, &n, &n, &n, Child(1)), E_INVALIDARG);
  EXPECT_EQ(object_->accHitTest(0, 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->accNavigate(NAVDIR_NEXT, Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accDefaultAction(Child(8), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accState(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accDescription(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accHelp(Child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accKeyboardShortcut(Child(8), nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accHelpTopic(nullptr, Child(1), &n), E_INVALIDARG);
  EXPECT_EQ(object_->get_accFocus(nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accSelection(nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->get_accParent(nullptr), E_INVALIDARG);
  EXPECT_EQ(object_->GetTypeInfoCount(nullptr), E_INVALIDARG);
  // What an element does not have.
  EXPECT_EQ(object_->get_accValue(Child(8), &text), DISP_E_MEMBERNOTFOUND) << "the knob";
  // The id is valid here and only the property is lacking, so the code differs from the
  // E_INVALIDARG that a wrong id gets. A reader can thus tell an element without an action from no
  // element.
  EXPECT_EQ(object_->get_accDefaultAction(Child(2), &text), DISP_E_MEMBERNOTFOUND) << "a reel";
  EXPECT_EQ(object_->accDoDefaultAction(Child(5)), DISP_E_MEMBERNOTFOUND) << "the money";
  EXPECT_EQ(object_->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
  EXPECT_TRUE(platform_.calls.empty()) << "no bad request ran anything";
}

// What a getter leaves in its out-parameter when it fails: a reader may free or read it.
TEST_F(AccessibleObject, EveryGetterClearsItsOutParameterWhenItFails) {
  using TextGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
  using VariantGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT*);
  // Getters of one signature are held as member pointers, so one loop puts them all through the
  // same check. A new getter of this shape needs only a row here.
  const std::pair<const char*, TextGetter> texts[] = {
      {"name", &IAccessible::get_accName},
      {"value", &IAccessible::get_accValue},
      {"description", &IAccessible::get_accDescription},
      {"help", &IAccessible::get_accHelp},
      {"keyboard shortcut", &IAccessible::get_accKeyboardShortcut},
      {"default action", &IAccessible::get_accDefaultAction},
  };
  const std::pair<const char*, VariantGetter> variants[] = {
      {"role", &IAccessible::get_accRole},
      {"state", &IAccessible::get_accState},
  };
  // A made-up address that is only compared with null. It must never be freed or read, which is
  // why the loops below do not call SysFreeString.
  const auto stale = reinterpret_cast<BSTR>(static_cast<std::uintptr_t>(0x5A5A));
  // Id 10 lies past the result, the last child.
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [name, get] : texts) {
      BSTR text = stale;
      EXPECT_TRUE(FAILED((object_->*get)(Child(10), &text))) << name;
      EXPECT_EQ(text, nullptr) << name;
    }
    for (const auto& [name, get] : variants) {
      // Filled beforehand with a VT_I4 of 3, so VT_EMPTY afterwards proves that the getter cleared
      // it.
      VARIANT out = Child(3);
      EXPECT_TRUE(FAILED((object_->*get)(Child(10), &out))) << name;
      EXPECT_EQ(out.vt, VT_EMPTY) << name;
    }
    BSTR file = stale;
    LONG topic = 3;
    EXPECT_TRUE(FAILED(object_->get_accHelpTopic(&file, Child(10), &topic)));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(topic, 0);
    VARIANT end = Child(3);
    EXPECT_TRUE(FAILED(object_->accNavigate(NAVDIR_NEXT, Child(10), &end)));
    EXPECT_EQ(end.vt, VT_EMPTY);
    IDispatch* child = reinterpret_cast<IDispatch*>(stale);
    EXPECT_TRUE(FAILED(object_->get_accChild(Child(10), &child)));
    EXPECT_EQ(child, nullptr);
  };
  // This pass has to come before Disconnect, after which the object fails for another reason. The
  // check asks only for FAILED, not for a certain code, so it serves both passes.
  check("an id that names no element");
  object_->Disconnect();
  check("the window gone");
  // These two and the hit test take no child id, so a bad id cannot make them fail. They are tried
  // only once the object is disconnected.
  for (const auto& [name, get] : {std::pair{"focus", &IAccessible::get_accFocus},
                                  std::pair{"selection", &IAccessible::get_accSelection}}) {
    VARIANT out = Child(3);
    EXPECT_EQ((object_->*get)(&out), RPC_E_DISCONNECTED) << name;
    EXPECT_EQ(out.vt, VT_EMPTY) << name;
  }
  VARIANT hit = Child(3);
  EXPECT_EQ(object_->accHitTest(1, 1, &hit), RPC_E_DISCONNECTED);
  EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST_F(AccessibleObject, TheButtonsDefaultActionIsPress) {
  BSTR action = nullptr;
  for (LONG id : {6L, 7L, 8L}) {
    ASSERT_EQ(object_->get_accDefaultAction(Child(id), &action), S_OK) << id;
    EXPECT_EQ(Narrow(action), "Press");
    SysFreeString(action);
  }
}

TEST_F(AccessibleObject, TheControlsAreFocusableAndWhileABoxIsOpenAllAreUnavailable) {
  VARIANT state;
  for (LONG id = 1; id <= 9; ++id) {
    ASSERT_EQ(object_->get_accState(Child(id), &state), S_OK);
    // One comparison checks both directions: the bit must be set for the buttons 6 to 8 and clear
    // for the texts and the result.
    EXPECT_EQ((state.lVal & STATE_SYSTEM_FOCUSABLE) != 0, id >= 6 && id <= 8) << id;
  }
  ASSERT_EQ(object_->get_accState(Child(9), &state), S_OK);
  EXPECT_NE(state.lVal & STATE_SYSTEM_INVISIBLE, 0) << "no result before the first spin";
  const auto unavailable = [&] {
    std::vector<LONG> ids;
    for (LONG id = CHILDID_SELF; id <= 9; ++id) {
      object_->get_accState(Child(id), &state);
      if ((state.lVal & STATE_SYSTEM_UNAVAILABLE) != 0) ids.push_back(id);
    }
    return ids;
  };
  EXPECT_TRUE(unavailable().empty());
  std::vector<HRESULT> inBox;
  std::vector<LONG> unavailableInBox;
  // This runs while DoAction below is still waiting in its question, so it only gathers results.
  // They are compared after the call has returned.
  platform_.whileBoxOpen = [&] {
    for (LONG id : {6L, 7L, 8L}) inBox.push_back(object_->accDoDefaultAction(Child(id)));
    unavailableInBox = unavailable();
  };
  // The answer must be in place before DoAction asks, as the test does not get control back
  // between question and answer.
  platform_.answers = {mb::kIdNo};
  // The form counts its elements from 0, while child ids start at 1 because 0 is the window. New
  // Game is therefore 5 here and child 6 above.
  ASSERT_TRUE(AccessibleForm(*form_).DoAction(5));  // New Game's question
  EXPECT_EQ(inBox, (std::vector<HRESULT>{E_FAIL, E_FAIL, E_FAIL}));
  EXPECT_EQ(unavailableInBox, (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
      << "every element is out of reach behind the box";
  EXPECT_TRUE(unavailable().empty()) << "and back once it is answered";
}

TEST_F(AccessibleObject, AnObjectOutlivingItsWindowAnswersDisconnected) {
  // The count goes from 1 to 2 here, back to 1 at the Release that ends the test, and to 0 in
  // TearDown, so the object is still alive for every call between.
  object_->AddRef();  // a reader's reference
  object_->Disconnect();
  BSTR name = nullptr;
  LONG count = 0;
  VARIANT out;
  EXPECT_EQ(object_->get_accName(Child(CHILDID_SELF), &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(object_->get_accChildCount(&count), RPC_E_DISCONNECTED);
  EXPECT_EQ(object_->accDoDefaultAction(Child(8)), RPC_E_DISCONNECTED);
  EXPECT_EQ(object_->accHitTest(10, 10, &out), RPC_E_DISCONNECTED);
  form_.reset();  // nothing above may reach it
  // The object's function would now dereference an empty form_, so this answer also shows that a
  // disconnected object no longer calls it.
  EXPECT_EQ(object_->get_accValue(Child(5), &name), RPC_E_DISCONNECTED);
  object_->Release();
}

TEST_F(AccessibleObject, QueryInterfaceGivesOnlyItsOwnInterfaces) {
  void* out = nullptr;
  EXPECT_EQ(object_->QueryInterface(IID_IAccessible, &out), S_OK);
  EXPECT_EQ(out, static_cast<IAccessible*>(object_));
  // A successful QueryInterface adds a reference. Without this release the one in TearDown would
  // not be the last, and the object would leak.
  object_->Release();
  EXPECT_EQ(object_->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
  // The pointer still held the object from the first query, so null here shows that a refused
  // query clears it.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(object_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

}  // namespace
}  // namespace drel::win32
