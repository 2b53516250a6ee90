// A screen reader's view of a running Drel.exe, through the system's accessibility functions:
// the client area's IAccessible, asked from another process as a reader asks it.
//   accessible_client tree      the window and its children: role|name|value|x,y,w,h|action
//   accessible_client act ID    the child's default action; prints the HRESULT
//   accessible_client at X Y    the child id at a screen point, or "none"
//   accessible_client bad       the HRESULTs of requests naming no element or no property
//   accessible_client states    each element's state bits, from the window (0) on, in hex
//   accessible_client boxicon   whether the game's open message box shows an icon: "icon" or
//                               "no icon" (status 1 when no box opens within 20 s)
//   accessible_client objects   for the window, client, caret and cursor object ids, what answers
//                               each: id|role|name|child count, or id|none
//   accessible_client watch ACT ID...
//                               runs child ACT's default action and prints each value change the
//                               game announces, as where|child|name|value read from the event's
//                               source, until every child ID has announced one (status 1 if not
//                               within 20 s)
//   accessible_client listen READY
//                               hooks the focus, show and alert events of the game, makes the file
//                               READY, then prints each event as event|where|child|name, the name
//                               read from the event's source, up to the first alert of the game's
//                               (status 1 if none within 20 s)
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/win32/automation_values.h"

namespace {

using drel::testing::Child;
using drel::testing::Narrow;

const char* RoleName(const VARIANT& role) {
  if (role.vt != VT_I4) return "?";
  switch (role.lVal) {
    case ROLE_SYSTEM_CLIENT:
      return "client";
    case ROLE_SYSTEM_STATICTEXT:
      return "static text";
    case ROLE_SYSTEM_TEXT:
      return "text";
    case ROLE_SYSTEM_PUSHBUTTON:
      return "push button";
    case ROLE_SYSTEM_ALERT:
      return "alert";
    default:
      return "other";
  }
}

HWND FindGame() {
  return FindWindowA("DrelShapedForm", "Drel");
}

IAccessible* GameWindow() {
  for (int tries = 0; tries < 400; ++tries) {  // up to 20 s
    if (HWND window = FindGame()) {
      IAccessible* object = nullptr;
      if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible,
                                               reinterpret_cast<void**>(&object)))) {
        return object;
      }
    }
    Sleep(50);
  }
  return nullptr;
}

std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* object,
                 LONG id) {
  BSTR text = nullptr;
  if ((object->*get)(Child(id), &text) != S_OK) return "";
  const std::string narrow = Narrow(text);
  SysFreeString(text);
  return narrow;
}

void Tree(IAccessible* object) {
  LONG count = 0;
  object->get_accChildCount(&count);
  for (LONG id = CHILDID_SELF; id <= count; ++id) {
    VARIANT role;
    object->get_accRole(Child(id), &role);
    LONG x = 0, y = 0, width = 0, height = 0;
    object->accLocation(&x, &y, &width, &height, Child(id));
    std::printf("%s|%s|%s|%ld,%ld,%ld,%ld|%s\n", RoleName(role),
                Text(&IAccessible::get_accName, object, id).c_str(),
                Text(&IAccessible::get_accValue, object, id).c_str(), x, y, width, height,
                Text(&IAccessible::get_accDefaultAction, object, id).c_str());
  }
}

void At(IAccessible* object, LONG x, LONG y) {
  VARIANT found;
  VariantInit(&found);
  const HRESULT result = object->accHitTest(x, y, &found);
  if (result == S_OK && found.vt == VT_I4) {
    std::printf("%ld\n", found.lVal);
  } else {
    std::printf("none\n");
  }
}

void States(IAccessible* object) {
  LONG count = 0;
  object->get_accChildCount(&count);
  for (LONG id = CHILDID_SELF; id <= count; ++id) {
    VARIANT state;
    VariantInit(&state);
    object->get_accState(Child(id), &state);
    std::printf("%08lx\n", state.vt == VT_I4 ? state.lVal : -1L);
  }
}

void Bad(IAccessible* object) {
  BSTR text = nullptr;
  VARIANT out;
  LONG n = 0;
  std::printf("name of 10=%08lx\n", object->get_accName(Child(10), &text));
  std::printf("name of -1=%08lx\n", object->get_accName(Child(-1), &text));
  std::printf("location of 10=%08lx\n", object->accLocation(&n, &n, &n, &n, Child(10)));
  std::printf("role of 100=%08lx\n", object->get_accRole(Child(100), &out));
  std::printf("action of 10=%08lx\n", object->accDoDefaultAction(Child(10)));
  std::printf("value of the knob=%08lx\n", object->get_accValue(Child(8), &text));
  std::printf("action of a reel=%08lx\n", object->accDoDefaultAction(Child(2)));
}

// What the window answers for each object id: the game's own object for the client area only,
// the system's for the rest.
void Objects(HWND window) {
  const std::pair<const char*, LONG> ids[] = {{"window", OBJID_WINDOW},
                                              {"client", OBJID_CLIENT},
                                              {"caret", OBJID_CARET},
                                              {"cursor", OBJID_CURSOR}};
  for (const auto& [name, id] : ids) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(id), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
      std::printf("%s|none\n", name);
      continue;
    }
    VARIANT role;
    VariantInit(&role);
    object->get_accRole(Child(CHILDID_SELF), &role);
    LONG count = 0;
    object->get_accChildCount(&count);
    std::printf("%s|%s|%s|%ld\n", name, RoleName(role),
                Text(&IAccessible::get_accName, object, CHILDID_SELF).c_str(), count);
    object->Release();
  }
}

// The game's open message box: a visible dialog window of the game's process.
struct BoxSearch {
  DWORD process;
  HWND box;
};

BOOL CALLBACK TakeGameBox(HWND window, LPARAM l) {
  auto* search = reinterpret_cast<BoxSearch*>(l);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (process != search->process || std::string(name) != "#32770" || !IsWindowVisible(window)) {
    return TRUE;
  }
  search->box = window;
  return FALSE;
}

HWND GameBox() {
  BoxSearch search{0, nullptr};
  GetWindowThreadProcessId(FindGame(), &search.process);
  for (int tries = 0; tries < 400 && search.box == nullptr; ++tries) {  // up to 20 s
    EnumWindows(&TakeGameBox, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) Sleep(50);
  }
  return search.box;
}

// Notes a visible icon control that holds an icon.
BOOL CALLBACK NoteIcon(HWND child, LPARAM l) {
  const auto style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
  if ((style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
      SendMessageA(child, STM_GETICON, 0, 0) != 0) {
    *reinterpret_cast<bool*>(l) = true;
  }
  return TRUE;
}

// Whether the open box shows an icon.
int BoxIcon() {
  const HWND box = GameBox();
  if (box == nullptr) {
    std::printf("no box\n");
    return 1;
  }
  bool icon = false;
  EnumChildWindows(box, &NoteIcon, reinterpret_cast<LPARAM>(&icon));
  std::printf("%s\n", icon ? "icon" : "no icon");
  return 0;
}

// The events heard so far, each read from its source when it arrived.
struct Heard {
  DWORD event;
  bool client;  // announced for the game window's client area
  LONG child;
  std::string name, value;
};
std::vector<Heard> heard;

// Reading the source asks the game across processes, and while the answer is awaited the next
// event's callback runs inside this one: each event takes its place in the order heard first.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
  const std::size_t place = heard.size();
  heard.push_back({event, false, child, "?", "?"});
  IAccessible* source = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), &source, &id))) {
    return;
  }
  const LONG asked = id.vt == VT_I4 ? id.lVal : CHILDID_SELF;
  heard[place] = {event, window == FindGame() && object == OBJID_CLIENT, child,
                  Text(&IAccessible::get_accName, source, asked),
                  Text(&IAccessible::get_accValue, source, asked)};
  source->Release();
}

// Out-of-context hooks on the game's process, as a screen reader sets them: each event is
// delivered to this thread while it takes its messages.
class EventHooks {
 public:
  explicit EventHooks(std::initializer_list<DWORD> events) {
    DWORD process = 0;
    GetWindowThreadProcessId(FindGame(), &process);
    for (DWORD event : events) {
      HWINEVENTHOOK hook =
          SetWinEventHook(event, event, nullptr, OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
      if (hook != nullptr) hooks_.push_back(hook);
    }
    all_ = hooks_.size() == events.size();
  }
  ~EventHooks() {
    for (HWINEVENTHOOK hook : hooks_) UnhookWinEvent(hook);
  }
  EventHooks(const EventHooks&) = delete;
  EventHooks& operator=(const EventHooks&) = delete;
  bool All() const { return all_; }

 private:
  std::vector<HWINEVENTHOOK> hooks_;
  bool all_ = false;
};

// Takes messages, and with them the hooks' events, handing each new event to print, until
// print says it was the last or 20 s have passed; whether print said so.
template <typename Print>
bool TakeEvents(Print print) {
  const DWORD start = GetTickCount();
  std::size_t printed = 0;
  while (GetTickCount() - start < 20000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    for (; printed < heard.size(); ++printed) {
      if (print(heard[printed])) return true;
    }
  }
  return false;
}

const char* Where(const Heard& h) {
  return h.client ? "client" : "elsewhere";
}

int Watch(IAccessible* object, LONG act, std::vector<LONG> awaited) {
  const EventHooks hooks{EVENT_OBJECT_VALUECHANGE};
  if (!hooks.All()) {
    std::printf("no hook\n");
    return 1;
  }
  if (FAILED(object->accDoDefaultAction(Child(act)))) return 1;
  if (awaited.empty()) return 0;
  const bool all = TakeEvents([&](const Heard& h) {
    std::printf("value change|%s|%ld|%s|%s\n", Where(h), h.child, h.name.c_str(), h.value.c_str());
    std::erase(awaited, h.child);
    return awaited.empty();
  });
  return all ? 0 : 1;
}

const char* EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_FOCUS:
      return "focus";
    case EVENT_OBJECT_SHOW:
      return "show";
    case EVENT_SYSTEM_ALERT:
      return "alert";
    default:
      return "other";
  }
}

// Hears what a reader speaks from: the focus moving, an element showing, an alert. Tells it is
// ready by making the file, then waits for the player's keys.
int Listen(const char* ready) {
  const EventHooks hooks{EVENT_OBJECT_FOCUS, EVENT_OBJECT_SHOW, EVENT_SYSTEM_ALERT};
  if (!hooks.All()) {
    std::printf("no hook\n");
    return 1;
  }
  const HANDLE file = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("cannot make %s\n", ready);
    return 1;
  }
  CloseHandle(file);
  const bool alerted = TakeEvents([](const Heard& h) {
    std::printf("%s|%s|%ld|%s\n", EventName(h.event), Where(h), h.child, h.name.c_str());
    return h.event == EVENT_SYSTEM_ALERT && h.client;
  });
  return alerted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  CoInitialize(nullptr);
  IAccessible* object = GameWindow();
  if (object == nullptr) {
    std::printf("no accessible window\n");
    return 1;
  }
  const std::string command = argv[1];
  int status = 0;
  if (command == "tree") {
    Tree(object);
  } else if (command == "act" && argc == 3) {
    std::printf("%08lx\n", object->accDoDefaultAction(Child(std::atol(argv[2]))));
  } else if (command == "at" && argc == 4) {
    At(object, std::atol(argv[2]), std::atol(argv[3]));
  } else if (command == "states") {
    States(object);
  } else if (command == "bad") {
    Bad(object);
  } else if (command == "boxicon") {
    status = BoxIcon();
  } else if (command == "objects") {
    Objects(FindGame());
  } else if (command == "watch" && argc >= 4) {
    std::vector<LONG> awaited;
    for (int k = 3; k < argc; ++k) awaited.push_back(std::atol(argv[k]));
    status = Watch(object, std::atol(argv[2]), awaited);
  } else if (command == "listen" && argc == 3) {
    status = Listen(argv[2]);
  } else {
    return 2;
  }
  std::fflush(stdout);
  object->Release();
  CoUninitialize();
  return status;
}
