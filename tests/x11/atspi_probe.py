#!/usr/bin/python3
"""Reads and drives the game's accessible tree over AT-SPI, as a screen reader does.

Run on the session bus the game uses. Every command prints its findings one per line:
  enable                 turn assistive technology on for programs that start afterwards
  tree                   the game's window and its children: role|name|text|value|x,y,w,h|actions
  at X Y                 the child at a screen point: role|name
  act NAME               run the action of the window's child named NAME
  boxes                  the texts shown in the game's other windows (its message boxes)
  boxroles               the roles of every element in those windows, one per line
  watch NAME ACT         run ACT's action, then print NAME's text and value changes up to the
                         first text inserted: event|role|name|text|value|x,y,w,h|actions|data
  bad                    what requests naming no element get: request|answer
  sensitive              the window and each child: name|yes or name|no, whether it is sensitive
  serve NAME...          for every line read on standard input, print the texts of the window's
                         children of these names, joined by "|", at once; until the input ends
The exit status is 0 on success, 1 when the game, the element or the event is not found.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

TIMEOUT = 20.0  # seconds; CI machines may be slow
# The per-interface getters are deprecated in favour of names this version lacks.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def wait_for(find, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    sys.exit(f"not found: {what}")


def game():
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and app.get_name() == "Drel":
            return app
    return None


def is_main_window(window):
    # The questions' boxes bear the game's name too; only the game's window has the knob.
    names = (window.get_child_at_index(k).get_name() for k in range(window.get_child_count()))
    return window.get_name() == "Drel" and "Pull the arm" in names


def windows():
    app = game()
    if app is None:
        return []
    found = (app.get_child_at_index(k) for k in range(app.get_child_count()))
    return [window for window in found if window is not None]


def main_window():
    def find():
        return next((window for window in windows() if is_main_window(window)), None)
    return wait_for(find, "the game's window")


def child_named(name):
    window = main_window()
    for k in range(window.get_child_count()):
        child = window.get_child_at_index(k)
        if child.get_name() == name:
            return child
    sys.exit(f"no child named {name!r}")


def describe(element):
    text = value = ""
    if element.get_text_iface() is not None:
        text = element.get_text(0, -1)
    if element.get_value_iface() is not None:
        value = f"{element.get_current_value():g}"
    box = element.get_extents(Atspi.CoordType.SCREEN)
    actions = []
    if element.get_action_iface() is not None:
        actions = [element.get_action_name(k) for k in range(element.get_n_actions())]
    return "|".join([element.get_role_name(), element.get_name(), text, value,
                     f"{box.x},{box.y},{box.width},{box.height}", ",".join(actions)])


def tree():
    window = main_window()
    print(describe(window))
    for k in range(window.get_child_count()):
        print(describe(window.get_child_at_index(k)))


def at(x, y):
    found = main_window().get_accessible_at_point(x, y, Atspi.CoordType.SCREEN)
    print("none" if found is None else f"{found.get_role_name()}|{found.get_name()}")


def act(name):
    element = child_named(name)
    names = [element.get_action_name(k) for k in range(element.get_n_actions())]
    element.do_action(names.index("Press"))
    print("done")


def texts(element, depth=0):
    if depth > 8:
        return
    if element.get_role_name() in ("label", "static", "text") and element.get_name():
        yield element.get_name()
    for k in range(element.get_child_count()):
        child = element.get_child_at_index(k)
        if child is not None:
            yield from texts(child, depth + 1)


def in_boxes(collect):
    """What collect finds in each of the game's windows but its main one, once there is one."""
    def find():
        shown = []
        for window in windows():
            if not is_main_window(window):
                shown.extend(collect(window))
        return shown or None
    return wait_for(find, "a message box")


def boxes():
    for text in in_boxes(texts):
        print(text)


def roles(element, depth=0):
    if depth > 8:
        return
    yield element.get_role_name()
    for k in range(element.get_child_count()):
        child = element.get_child_at_index(k)
        if child is not None:
            yield from roles(child, depth + 1)


def boxroles():
    for role in in_boxes(roles):
        print(role)


def watch(name, action):
    element = child_named(name)
    seen = []
    loop = GLib.MainLoop()

    def heard(event):
        if event.source is not None and event.source.get_name() == name:
            data = event.any_data if isinstance(event.any_data, str) else ""
            seen.append(f"{event.type}|{describe(event.source)}|{data}")
            if event.type.startswith("object:text-changed:insert"):
                loop.quit()

    listener = Atspi.EventListener.new(heard)
    listener.register("object:property-change:accessible-value")
    listener.register("object:text-changed")
    GLib.idle_add(lambda: act(action) and False)
    GLib.timeout_add(int(TIMEOUT * 1000), loop.quit)
    loop.run()
    del element
    if not seen or not seen[-1].startswith("object:text-changed:insert"):
        sys.exit(f"no text change heard from {name!r}: {seen}")
    for line in seen:
        print(line)


def answer(request):
    try:
        found = request()
    except GLib.Error as error:
        return f"error {error.domain}"
    return "none" if found is None else f"{found.get_role_name()}|{found.get_name()}"


def bad():
    window = main_window()
    knob = child_named("Pull the arm")
    box = window.get_extents(Atspi.CoordType.SCREEN)
    requests = [
        ("child -1", lambda: window.get_child_at_index(-1)),
        ("child 9", lambda: window.get_child_at_index(9)),
        ("child 1000", lambda: window.get_child_at_index(1000)),
        ("child 0 of the knob", lambda: knob.get_child_at_index(0)),
        ("point left of the window",
         lambda: window.get_accessible_at_point(box.x - 5, box.y + 5, Atspi.CoordType.SCREEN)),
    ]
    for name, request in requests:
        print(f"{name}|{answer(request)}")


def sensitive():
    window = main_window()
    for element in [window] + [window.get_child_at_index(k) for k in range(window.get_child_count())]:
        taken = element.get_state_set().contains(Atspi.StateType.SENSITIVE)
        print(f"{element.get_name()}|{'yes' if taken else 'no'}")


def serve(*names):
    children = [child_named(name) for name in names]
    for _ in sys.stdin:
        print("|".join(child.get_text(0, -1) for child in children), flush=True)


def run(argv):
    commands = {"enable": enable, "tree": tree, "act": act, "boxes": boxes, "boxroles": boxroles,
                "watch": watch, "bad": bad, "sensitive": sensitive, "serve": serve, "at": lambda x, y: at(int(x), int(y))}
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    commands[argv[1]](*argv[2:])


if __name__ == "__main__":
    run(sys.argv)
