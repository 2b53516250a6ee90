// Pointer and key input sent through KWin's fake-input protocol, so that the compositor itself
// sees it (input sent to Xwayland with XTEST never leaves Xwayland):
//   fake_input COMMANDS ANSWERS
// reads gestures from COMMANDS, one a line, each of steps "move X Y", "down BUTTON",
// "up BUTTON", "key CODE" (BUTTON a Linux input code, 272 the left button; CODE a key's, 28
// Enter), each step seen by the compositor before the next is sent, and writes "ok" or what went
// wrong to ANSWERS once the line is done. It runs until COMMANDS ends: the pointer and keyboard
// it makes are the seat's only ones, and a client hears of them only while they last.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    fakeInput = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry{Global, GlobalRemoved};

bool Step(const std::string& what, int value, int second) {
  if (what == "move") {
    org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_int(value),
                                                    wl_fixed_from_int(second));
  } else if (what == "down" || what == "up") {
    org_kde_kwin_fake_input_button(
        fakeInput, static_cast<std::uint32_t>(value),
        what == "down" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  } else if (what == "key") {
    org_kde_kwin_fake_input_keyboard_key(fakeInput, static_cast<std::uint32_t>(value),
                                         WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(fakeInput, static_cast<std::uint32_t>(value),
                                         WL_KEYBOARD_KEY_STATE_RELEASED);
  } else {
    return false;
  }
  return true;
}

// Runs one line's steps; empty when they all went to the compositor, else what went wrong.
std::string RunLine(wl_display* display, const std::string& line) {
  std::istringstream steps(line);
  for (std::string what; steps >> what;) {
    int value = 0, second = 0;
    if (!(steps >> value) || (what == "move" && !(steps >> second))) return "numbers missing";
    if (!Step(what, value, second)) return "unknown step " + what;
    if (wl_display_roundtrip(display) < 0) return "the compositor went away";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fake_input COMMANDS ANSWERS\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "fake_input: no Wayland compositor answers\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (fakeInput == nullptr) {
    std::fprintf(stderr, "fake_input: the compositor offers no fake input\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fakeInput, "Drel's tests", "input for the game's tests");
  wl_display_roundtrip(display);
  std::ifstream commands(argv[1]);
  std::ofstream answers(argv[2]);
  for (std::string line; std::getline(commands, line);) {
    const std::string wrong = RunLine(display, line);
    answers << (wrong.empty() ? "ok" : wrong) << std::endl;
  }
  org_kde_kwin_fake_input_destroy(fakeInput);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
