// A random source that plays a script, for tests and for the scripted builds of both programs.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace drel {

// The random value that draws a given reel digit 1..9: the middle of its ninth of [0, 1).
constexpr float RandomFor(int digit) {
  return (static_cast<float>(digit) - 0.5f) / 9.0f;
}

class ScriptedRandom {
 public:
  // What a draw past the end of the script does.
  enum class WhenDone {
    Fail,             // throws: a test that scripted too few values is wrong
    CycleOneTwoThree  // draws the digits 1, 2, 3, 1, 2, ... so play goes on
  };

  ScriptedRandom(std::initializer_list<float> values = {}, WhenDone whenDone = WhenDone::Fail)
      : values_(values), whenDone_(whenDone) {}

  // The reels of each spin in turn, e.g. "444123"; characters other than 1..9 are skipped.
  static ScriptedRandom FromDigits(std::string_view digits, WhenDone whenDone) {
    ScriptedRandom script({}, whenDone);
    for (char c : digits) {
      if (c >= '1' && c <= '9') script.values_.push_back(RandomFor(c - '0'));
    }
    return script;
  }

  float Next() {
    ++drawn_;
    if (!values_.empty()) {
      const float value = values_.front();
      values_.pop_front();
      return value;
    }
    if (whenDone_ == WhenDone::Fail) {
      throw std::logic_error("a random value was drawn after the script's last one");
    }
    return RandomFor(1 + cycled_++ % 3);
  }

  bool Done() const { return values_.empty(); }
  // How many values were drawn so far.
  int Drawn() const { return drawn_; }

 private:
  std::deque<float> values_;
  WhenDone whenDone_;
  int cycled_ = 0;
  int drawn_ = 0;
};

}  // namespace drel
