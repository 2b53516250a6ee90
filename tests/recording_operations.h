// An in-memory RuleOperations that records every call in order, with scripted randoms and answers.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "frontend/null/recording_platform.h"
#include "game/operations.h"
#include "window/layout.h"

namespace drel::testing {

inline const char* DisplayName(Display d) {
  return ControlShowing(d).data();  // the layout's names are literals, so end in a null
}

class RecordingOperations : public RuleOperations {
 public:
  RecordingOperations() {
    texts_ = {{Display::lbl1, "0"},
              {Display::lbl2, "0"},
              {Display::lbl3, "0"},
              {Display::lblMoney, "100"}};
  }

  ScriptedRandom randoms;   // a draw past its end fails the test
  std::deque<int> answers;  // message box answers, in order; empty means 1 (OK)
  std::vector<std::string> calls;

  void Set(Display d, std::string text) { texts_[d] = std::move(text); }
  std::string Text(Display d) const { return texts_.at(d); }

  std::string ReadText(Display d) const override {
    reads_.push_back(DisplayName(d));
    return texts_.at(d);
  }
  void WriteText(Display d, std::string_view text) override {
    calls.push_back(std::string("write ") + DisplayName(d) + " " + std::string(text));
    texts_[d] = std::string(text);
  }
  float RandomValue() override {
    calls.push_back("random");
    return randoms.Next();
  }
  int MessageBox(std::string_view text, int flags, std::string_view title) override {
    return ScriptedMessageBox(calls, answers, text, flags, title);
  }
  void EndProgram() override { calls.push_back("end"); }
  void ShowMainWindow() override { calls.push_back("show"); }

  std::size_t ReadCount() const { return reads_.size(); }

 private:
  std::map<Display, std::string> texts_;
  mutable std::vector<std::string> reads_;
};

}  // namespace drel::testing
