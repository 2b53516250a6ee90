// The Qt window's accessible interfaces in process, on the toolkit's offscreen platform: bad
// requests, elements outliving the window and the queued actions. (The offscreen platform has
// no accessibility bridge, so the change events are tested through AT-SPI.)
#include "frontend/qt/accessible_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <string>
#include <vector>

#include "frontend/qt/drel_window.h"
#include "window/accessibility.h"

namespace drel::qt {
namespace {

constexpr int kLeftReel = 1, kMoney = 4, kKnob = 7;

class AccessibleWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallAccessibility(); }
  void SetUp() override {
    digits_ = {1, 1, 2};
    window_ = std::make_unique<DrelWindow>([this] {
      ++draws_;
      const int digit = digits_.empty() ? 3 : digits_.front();
      if (!digits_.empty()) digits_.erase(digits_.begin());
      return (static_cast<float>(digit) - 0.5f) / 9.0f;
    });
    window_->Start();
    tree_ = QAccessible::queryAccessibleInterface(window_.get());
    ASSERT_NE(tree_, nullptr);
  }
  // Runs what the event loop has queued, as the running program would.
  static void Settle() { QCoreApplication::processEvents(); }

  std::vector<int> digits_;
  int draws_ = 0;  // random values the game has drawn
  std::unique_ptr<DrelWindow> window_;
  QAccessibleInterface* tree_ = nullptr;
};

TEST_F(AccessibleWindow, UnknownChildrenAndPointsGiveNoInterface) {
  EXPECT_EQ(tree_->childCount(), 9) << "the eight elements and the result";
  for (int index : {-1, 9, 1000}) EXPECT_EQ(tree_->child(index), nullptr) << index;
  EXPECT_EQ(tree_->indexOfChild(nullptr), -1);
  EXPECT_EQ(tree_->indexOfChild(tree_), -1) << "the window is not its own child";
  QAccessibleInterface* knob = tree_->child(kKnob);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(tree_->indexOfChild(knob), kKnob);
  EXPECT_EQ(knob->parent(), tree_);
  EXPECT_EQ(knob->child(0), nullptr) << "the elements have no children";
  const QPoint wood = window_->mapToGlobal(QPoint(70, 130));
  EXPECT_EQ(tree_->childAt(wood.x(), wood.y()), nullptr);
  const QPoint onKnob = knob->rect().center();
  EXPECT_EQ(tree_->childAt(onKnob.x(), onKnob.y()), knob);
}

TEST_F(AccessibleWindow, AnElementReadsTheGameAsItIsNowNotAsItWas) {
  QAccessibleInterface* money = tree_->child(kMoney);
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->text(QAccessible::Value), "$ 100");
  window_->Accessibility().DoAction(kKnob);
  EXPECT_EQ(money->text(QAccessible::Value), "$ 110");
  QAccessibleTextInterface* text = money->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, -1), "$ 110");
  EXPECT_EQ(text->characterCount(), 5);
  EXPECT_EQ(text->text(2, 5), "110");
  EXPECT_EQ(text->text(5, 2), "") << "a reversed range is empty";
  EXPECT_TRUE(money->state().readOnly);
}

// A reel or the money is a text to read, not a number to step: a reader offers no way to
// raise or lower it.
TEST_F(AccessibleWindow, NoElementOffersAValueToChange) {
  for (int k = 0; k < tree_->childCount(); ++k) {
    SCOPED_TRACE(k);
    QAccessibleInterface* element = tree_->child(k);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->valueInterface(), nullptr);
    EXPECT_NE(element->role(), QAccessible::Slider);
    EXPECT_NE(element->role(), QAccessible::SpinBox);
  }
}

TEST_F(AccessibleWindow, AnElementOfAClosedWindowIsGoneNotDangling) {
  const QAccessible::Id knob = QAccessible::uniqueId(tree_->child(kKnob));
  const QAccessible::Id window = QAccessible::uniqueId(tree_);
  window_.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(knob), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(window), nullptr);
}

TEST_F(AccessibleWindow, AnActionRunsAfterTheCallerHasItsAnswer) {
  QAccessibleActionInterface* knob = tree_->child(kKnob)->actionInterface();
  QAccessibleInterface* reel = tree_->child(kLeftReel);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(reel->actionInterface(), nullptr) << "a reel has nothing to do";
  knob->doAction("no such action");
  knob->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(reel->text(QAccessible::Value), "0") << "not yet: the caller is still waiting";
  Settle();
  EXPECT_EQ(reel->text(QAccessible::Value), "1") << "one spin, the unknown action ignored";
  EXPECT_EQ(tree_->child(kMoney)->text(QAccessible::Value), "$ 110");
}

TEST_F(AccessibleWindow, AQueuedActionOfAClosedWindowDoesNothing) {
  QAccessibleActionInterface* knob = tree_->child(kKnob)->actionInterface();
  ASSERT_NE(knob, nullptr);
  knob->doAction(QAccessibleActionInterface::pressAction());
  window_.reset();
  Settle();  // must not touch the window that is gone
  EXPECT_EQ(draws_, 0) << "no spin ran";
}

// The names of an element and of everything inside it.
void CollectNames(QAccessibleInterface* element, QStringList& names, int depth = 0) {
  if (element == nullptr || depth > 8) return;
  names << element->text(QAccessible::Name);
  for (int k = 0; k < element->childCount(); ++k) CollectNames(element->child(k), names, depth + 1);
}

// A reader reads a dialog's text with its focused button, an alert's only at its activation.
TEST(QuestionBox, IsADialogHoldingItsTextAndButtonsWhileAnyOtherBoxStaysAnAlert) {
  InstallAccessibility();
  QMessageBox question;
  PresentAsQuestion(question);
  question.setText("Are you sure?");
  question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  QMessageBox prize;
  prize.setText("DRELPOT!");
  prize.setStandardButtons(QMessageBox::Ok);
  QAccessibleInterface* asked = QAccessible::queryAccessibleInterface(&question);
  QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&prize);
  ASSERT_TRUE(asked != nullptr && told != nullptr);
  EXPECT_EQ(asked->role(), QAccessible::Dialog);
  EXPECT_EQ(told->role(), QAccessible::AlertMessage) << "the toolkit's own";
  QStringList names;
  CollectNames(asked, names);
  EXPECT_TRUE(names.contains("Are you sure?")) << names.join("|").toStdString();
  EXPECT_TRUE(names.contains("Yes") && names.contains("No")) << names.join("|").toStdString();
}

}  // namespace
}  // namespace drel::qt
