// The few operations the slot machine's rules need from the window and the platform.
#pragma once

#include <string>
#include <string_view>

namespace drel {

// The four labels whose texts are the whole state of a game.
enum class Display { lbl1, lbl2, lbl3, lblMoney };

// Message box flags and answers keep the values of the Windows message box.
namespace mb {
inline constexpr int kOk = 0;              // MB_OK: one OK button, no icon
inline constexpr int kYesNoQuestion = 36;  // MB_YESNO | MB_ICONQUESTION, Yes the default
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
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
