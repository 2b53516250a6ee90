// The null front end: no window at all. It records what the core asks of it, answers message
// boxes from a script and draws random values from a script (ScriptedRandom), so the whole game
// runs in tests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frontend/null/scripted_random.h"
#include "window/front_end.h"

namespace drel {

// Records a message box as one line of text and answers it from a script; an empty script
// answers OK.
inline int ScriptedMessageBox(std::vector<std::string>& calls, std::deque<int>& answers,
                              std::string_view text, int flags, std::string_view title) {
  calls.push_back("box '" + std::string(text) + "' " + std::to_string(flags) + " '" +
                  std::string(title) + "'");
  if (answers.empty()) return mb::kIdOk;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

class RecordingPlatform : public FormPlatform {
 public:
  TwipsPerPixel density{15, 15};
  ScriptedRandom randoms;
  std::deque<int> answers;
  std::vector<std::string> calls;
  std::vector<Display> changed;  // the displays whose text changed, in order
  Region shape;
  bool shown = false;
  bool ended = false;
  Cursor cursor = Cursor::Arrow;
  std::function<void()> whileBoxOpen;  // what the platform does while a box is open
  KeyConvention keys = KeyConvention::Linux;
  int focusMoves = 0;
  std::vector<std::string> announced;  // the spins' results, in order

  TwipsPerPixel ScreenTwipsPerPixel() const override { return density; }
  void SetWindowRegion(const MachineOutline& shapes) override {
    PortableRegionApi regions;
    shape = BuildMachineRegion(regions, shapes);
    calls.push_back(shown ? "shape (while shown)" : "shape");
  }
  PixelRect screen{0, 0, 1024, 768};
  PixelRect ScreenRect() const override { return screen; }
  void PlaceWindow(const PixelRect& r) override {
    calls.push_back("place " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  }
  void ShowWindow() override {
    shown = true;
    calls.push_back("show");
  }
  void RepaintNow() override { calls.push_back("repaint"); }
  void TextChanged(Display display, std::string_view) override { changed.push_back(display); }
  void FocusMoved() override { ++focusMoves; }
  void AnnounceResult(std::string_view text) override { announced.emplace_back(text); }
  KeyConvention Keys() const override { return keys; }
  void StartSystemMove() override { calls.push_back("move"); }
  void SetCursor(Cursor c) override { cursor = c; }
  int MessageBox(std::string_view text, int flags, std::string_view title) override {
    if (whileBoxOpen) whileBoxOpen();
    return ScriptedMessageBox(calls, answers, text, flags, title);
  }
  void EndProgram() override {
    ended = true;
    calls.push_back("end");
  }
  // The form's random values: this platform's script.
  RandomValues Draws() {
    return [this] { return randoms.Next(); };
  }
};

// A canvas that records drawing calls as text.
class RecordingCanvas : public Canvas {
 public:
  std::vector<std::string> calls;

  static std::string Str(const PixelRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  }
  static std::string Str(Rgb c) {
    return std::to_string(c.red) + "/" + std::to_string(c.green) + "/" + std::to_string(c.blue);
  }
  void FillRect(const PixelRect& r, Rgb c) override {
    calls.push_back("fill " + Str(r) + " " + Str(c));
  }
  void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                const TextFont& f, Rgb c, Alignment a) override {
    calls.push_back("text '" + std::string(text) + "' " + Str(box) + " clip " + Str(clip) + " " +
                    std::string(f.face) + " " + std::to_string(f.pixels) + "px " + Str(c) +
                    (a == Alignment::Center ? " centre" : " left"));
  }
  void DrawPicture(Picture p, const PixelRect& place, const PixelRect& clip) override {
    calls.push_back("picture " + std::string(DesignOf(p).name) + " " + Str(place) + " clip " +
                    Str(clip));
  }
};

}  // namespace drel
