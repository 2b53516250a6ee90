// The few operations the slot machine's rules need from the window and the platform.
#pragma once

#include <string>
#include <string_view>

namespace drel {

// The four labels whose texts are the whole state of a game.
enum class Display { lbl1, lbl2, lbl3, lblMoney };

// Message box flags and answers keep the values of the Windows message box, so one front end
// hands them to the system as they are and another builds its box from Decode.
namespace mb {
inline constexpr int kOk = 0;               // MB_OK: one OK button
inline constexpr int kYesNo = 4;            // MB_YESNO: Yes and No, Yes the default
inline constexpr int kIconQuestion = 0x20;  // MB_ICONQUESTION
inline constexpr int kYesNoQuestion = kYesNo | kIconQuestion;
inline constexpr int kButtonsMask = 0x0F;
inline constexpr int kIconMask = 0xF0;

// The answers: the button that closed the box; Cancel for a box closed another way.
inline constexpr int kIdOk = 1;      // IDOK
inline constexpr int kIdCancel = 2;  // IDCANCEL
inline constexpr int kIdYes = 6;     // IDYES
inline constexpr int kIdNo = 7;      // IDNO

// What a box with these flags shows. The program asks only with Yes and No or with OK alone;
// any other set of buttons shows OK alone.
struct Style {
  bool yesNo = false;
  bool question = false;
  friend bool operator==(const Style&, const Style&) = default;
};
constexpr Style Decode(int flags) {
  return {(flags & kButtonsMask) == kYesNo, (flags & kIconMask) == kIconQuestion};
}
}  // namespace mb

class RuleOperations {
 public:
  virtual ~RuleOperations() = default;

  virtual std::string ReadText(Display display) const = 0;
  // The display holds and shows the new text at once.
  virtual void WriteText(Display display, std::string_view text) = 0;
  // Uniform in [0, 1); successive values of one sequence the rules never seed.
  virtual float RandomValue() = 0;
  // Modal; returns the number of the button that closed the box.
  virtual int MessageBox(std::string_view text, int flags, std::string_view title) = 0;
  // Ends the process at once: a real front end never returns from it.
  virtual void EndProgram() = 0;
  virtual void ShowMainWindow() = 0;
};

}  // namespace drel
