#!/usr/bin/python3
"""The program's windows as a screen reader finds them through the desktop's accessibility
interface (AT-SPI): the frame with a schedule list, the task form, then the frame in the
notification area with the tray menu open. Every window, control, tab and menu must have a name,
and every tab bar must say which of its tabs is selected.

    walk_accessibility.py PROBE

PROBE is the AccessibilityProbe program. Needs an X display. AGENDIX_A11Y_DUMP=1 prints every
node walked. Runs on a private session bus of its
own, with the accessibility bus launched on it, so no desktop's bus is read or changed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

PRIVATE = "AGENDIX_PRIVATE_SESSION_BUS"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Roles that are windows, controls, tabs or menus: each must carry a name.
NAMED_ROLES = {
    "frame", "dialog", "window", "alert",
    "push button", "toggle button", "check box", "radio button", "combo box", "spin button",
    "text", "entry", "password text", "slider",
    "page tab", "page tab list",
    "menu", "popup menu", "menu item", "check menu item", "radio menu item",
    "list", "table", "tree", "tree table",
}


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def bus_has_owner(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                          Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


class Probe:
    """The probe program, driven a command at a time."""

    def __init__(self, program, directory, env):
        self.process = subprocess.Popen([os.path.abspath(program), directory], cwd=directory, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.expect("started")

    def expect(self, word):
        line = self.process.stdout.readline().strip()
        if line != word:
            fail(f"the probe answered {line!r}, not {word!r}")

    def command(self, word):
        self.process.stdin.write(word + "\n")
        self.process.stdin.flush()
        self.expect("ready")

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def describe(node):
    return f"{node.getRoleName()} {node.name!r}"


def walk(pyatspi, node, path, problems):
    """Every named role under node has a name; every tab list has one selected tab. The pages
    not on show are walked too: their controls are read when the user turns to them."""
    role = node.getRoleName()
    states = node.getState()
    here = path + [describe(node)]
    if os.environ.get("AGENDIX_A11Y_DUMP"):
        print("  " * len(path) + describe(node) + " " + str(sorted(
            pyatspi.stateToString(s) for s in states.getStates())), file=sys.stderr)
    # A combo box's own drop-down list and entry are parts of it, read under its name.
    part_of_combo = bool(path) and path[-1].startswith("combo box ")
    if role in NAMED_ROLES and not part_of_combo and not node.name.strip():
        problems.append(" > ".join(here) + ": no name")
    children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    children = [c for c in children if c is not None]
    if role == "page tab list":
        tabs = [c for c in children if c.getRoleName() == "page tab"]
        selected = [c for c in tabs if c.getState().contains(pyatspi.STATE_SELECTED)]
        if len(tabs) > 0 and len(selected) != 1:
            problems.append(" > ".join(here) + f": {len(selected)} of {len(tabs)} tabs selected")
    for child in children:
        walk(pyatspi, child, here, problems)


def top_windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def check_windows(pyatspi, app):
    problems = []
    windows = top_windows(app)
    names = [w.name for w in windows]
    if not any(w.getRoleName() == "frame" and w.name.startswith("Agendix") for w in windows):
        problems.append(f"no frame among the windows {names}")
    if not any(w.getRoleName() == "dialog" and "Schedule" in w.name for w in windows):
        problems.append(f"no task form among the windows {names}")
    tables = []

    def find(node, role, found):
        if node.getRoleName() == role:
            found.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                find(child, role, found)

    for window in windows:
        if not window.getState().contains(pyatspi.STATE_SHOWING):
            continue
        find(window, "table", tables)
        find(window, "list", tables)
        walk(pyatspi, window, [], problems)
    if not tables:
        problems.append("no schedule list (table or list) found")
    return problems


def check_tray(pyatspi, app, focused):
    """The frame keeps its name in the tray; the tray menu makes itself known by focusing an
    item, the way a screen reader meets a popup menu, and every item is named."""
    problems = []
    frames = [w for w in top_windows(app) if w.getRoleName() == "frame"]
    if not frames:
        problems.append("no frame while it is in the tray")
    for frame in frames:
        if not frame.name.strip():
            problems.append("the frame in the tray has no name")
    items = [node for node in focused if node.getRoleName() == "menu item"]
    if not items:
        problems.append("the tray menu is not exposed: no menu item took the focus")
        return problems
    menu = items[-1].parent
    if menu is None or menu.getRoleName() not in ("menu", "popup menu"):
        problems.append(f"the focused item {describe(items[-1])} is in no menu")
        return problems
    walk(pyatspi, menu, [], problems)
    captions = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    if "Restore" not in [caption.replace("&", "") for caption in captions]:
        problems.append(f"the tray menu lacks Restore: {captions}")
    return problems


def pump(seconds):
    """Hands the accessibility events that came in meanwhile to their listeners."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def inside_private_bus(probe_program):
    import pyatspi  # after the bus exists: it connects when imported

    work = tempfile.mkdtemp(prefix="agendix-a11y-")
    trayer = probe = None
    try:
        data = os.path.join(work, "data")
        config = os.path.join(work, "config")
        os.makedirs(data)
        os.makedirs(os.path.join(config, "agendix"))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=config, QT_ACCESSIBILITY="1")
        if shutil.which("trayer"):
            trayer = subprocess.Popen(["trayer", "--edge", "top", "--align", "right",
                                       "--widthtype", "request", "--height", "32",
                                       "--SetDockType", "false"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        focused = []

        def on_focus(event):
            if event.detail1 == 1 and event.source is not None:
                focused.append(event.source)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        probe = Probe(probe_program, data, env)
        wait_until(lambda: application(pyatspi, probe.process.pid) is not None, 20,
                   "the program on the accessibility bus")
        problems = []
        probe.command("windows")
        problems += check_windows(pyatspi, application(pyatspi, probe.process.pid))
        if trayer is not None:
            pump(1)
            focused.clear()
            probe.command("tray")
            pump(2)
            ours = [node for node in focused if node.get_process_id() == probe.process.pid]
            problems += check_tray(pyatspi, application(pyatspi, probe.process.pid), ours)
        else:
            problems.append("trayer is not installed: the tray menu was not walked")
        for problem in problems:
            print(problem, file=sys.stderr)
        return 1 if problems else 0
    finally:
        if probe is not None:
            probe.close()
        if trayer is not None and trayer.poll() is None:
            trayer.terminate()
            trayer.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    if "DISPLAY" not in os.environ:
        fail("needs an X display")
    if os.environ.get(PRIVATE) != "1":
        env = dict(os.environ)
        env[PRIVATE] = "1"
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                sys.argv[1]], env=env)
    # The accessibility bus of this session, up before anyone asks for it.
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"])
    try:
        wait_until(lambda: bus_has_owner("org.a11y.Bus"), 20, "the accessibility bus")
        return inside_private_bus(sys.argv[1])
    finally:
        launcher.terminate()
        launcher.wait()


if __name__ == "__main__":
    sys.exit(main())
