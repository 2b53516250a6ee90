// What a front end supplies to the main window: drawing on request, the window's shape, the
// system move, the cursor, showing, message boxes, ending, the screen's density, and the news of
// a changed text, a moved focus and a spin's result for assistive technology, and whose
// shortcuts the keys follow. The randomness comes in through the form's
// constructor, from whoever owns the source.
#pragma once

#include <functional>
#include <string_view>

#include "controls/canvas.h"
#include "game/operations.h"
#include "window/keyboard.h"
#include "window/outline.h"

namespace drel {

enum class Cursor { Arrow, Hand };

// Uniform values in [0, 1) for the reels: RandomSource::Next in the program, a script in tests.
using RandomValues = std::function<float()>;

struct TwipsPerPixel {
  float x = 15;
  float y = 15;
};

class FormPlatform {
 public:
  virtual ~FormPlatform() = default;

  virtual TwipsPerPixel ScreenTwipsPerPixel() const = 0;
  // Cuts the window to the outline built from these shapes (BuildMachineRegion on the platform's
  // regions); drawing and input outside it belong to what lies behind.
  virtual void SetWindowRegion(const MachineOutline& shapes) = 0;
  // The screen the window opens on, in screen pixels.
  virtual PixelRect ScreenRect() const = 0;
  // Puts the window, at this outer rectangle in screen pixels, on the screen.
  virtual void PlaceWindow(const PixelRect& onScreen) = 0;
  // Shows the window and activates it; also called while it is shown.
  virtual void ShowWindow() = 0;
  // Paint now: a new caption is on screen before the handler goes on.
  virtual void RepaintNow() = 0;
  // A reel's or the money's text, once previous, has been written and painted: tell assistive
  // technology.
  virtual void TextChanged(Display display, std::string_view previous) = 0;
  // The keyboard focus moved to another control (AccessibleForm::FocusedChild names it): tell
  // assistive technology. The first focus, at start, is the window's own when it activates.
  virtual void FocusMoved() = 0;
  // A spin is over, whatever started it: speak its result (AccessibleForm's result element
  // holds the same text) without the player moving a reader's cursor.
  virtual void AnnounceResult(std::string_view text) = 0;
  // Whose shortcuts the window answers.
  virtual KeyConvention Keys() const = 0;
  // Hands the current press to the system's move of the window.
  virtual void StartSystemMove() = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  virtual int MessageBox(std::string_view text, int flags, std::string_view title) = 0;
  virtual void EndProgram() = 0;
};

}  // namespace drel
