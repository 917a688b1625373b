#!/usr/bin/python3
"""The programs as a screen reader sees them, over a real AT-SPI bus.

Each run starts a desktop session of its own: an X server (Xvfb, on a display number it picks
itself), the openbox window manager, a D-Bus session bus, and on it the accessibility bus of
at-spi2-core. The program runs there on the xcb platform with Qt's AT-SPI bridge on, and this
client reads it through the AT-SPI library (pyatspi), as a screen reader does.

    atspi_session.py tree <bin> <Program>   its tree against the rows accessible_rows writes
    atspi_session.py caption <bin>          Varlume: a label's new caption reaches the client
    atspi_session.py value <bin>            Slidehue: a scroll bar's new value reaches the client
    atspi_session.py dump <bin> <Program>.. the trees as a screen reader reads them

The client stays a process of its own: under the sanitizers only the programs are instrumented.
"""

import importlib.util
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
PATIENCE = float(os.environ.get("FORMS_TEST_PATIENCE", "30"))


def read_line(fd):
    line = b""
    while True:
        c = os.read(fd, 1)
        if not c or c == b"\n":
            return line.decode()
        line += c


def spawn_telling(command, env):
    """Starts a server that writes one line on the descriptor it is given (its display or its
    address) once it takes connections; gives the process and that line."""
    reading, writing = os.pipe()
    process = subprocess.Popen([word.replace("{fd}", str(writing)) for word in command], pass_fds=(writing,),
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    os.close(writing)
    line = read_line(reading)
    os.close(reading)
    return process, line


def wait_for(condition, what):
    """Polls until condition() gives something true, and gives it; fails after the patience."""
    deadline = time.monotonic() + PATIENCE
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what)
        pump_events()
        time.sleep(0.05)


def pump_events():
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


# What the session runs, and the Debian package that brings it.
TOOLS = [("Xvfb", "xvfb"), ("openbox", "openbox"), ("dbus-daemon", "dbus"), ("xdotool", "xdotool")]


class Session:
    """Xvfb, openbox, a session bus and the accessibility bus; torn down in reverse."""

    def __enter__(self):
        missing = [package for tool, package in TOOLS if not shutil.which(tool)]
        # Only looked for: the library connects as it loads, which must wait for the buses.
        if importlib.util.find_spec("pyatspi") is None:
            missing.append("python3-pyatspi")
        if missing:
            raise SystemExit("The session needs " + ", ".join(missing) + ": ./test.sh installs them.")
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="atspi-session-")
        os.chmod(self.folder, 0o700)
        try:
            self.begin()
        except BaseException:
            # A session that cannot start leaves nothing running, skipped or not.
            self.__exit__()
            raise
        return self

    def begin(self):
        # A server that resets as its last client leaves drops one that is connecting meanwhile.
        xvfb, number = spawn_telling(["Xvfb", "-displayfd", "{fd}", "-noreset", "-nolisten", "tcp", "-screen",
                                      "0", "1024x768x24"], os.environ)
        self.processes.append(xvfb)
        if not number:
            raise AssertionError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.folder)
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        bus, address = spawn_telling(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                      "--print-address={fd}"], self.env)
        self.processes.append(bus)
        if not address:
            skip("the D-Bus session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        ready = os.path.join(self.folder, "manager-ready")
        self.processes.append(subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready],
                                               env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL, start_new_session=True))
        wait_for(lambda: os.path.exists(ready), "openbox to manage the screen")
        # The client library finds the buses from the environment as it loads. A program asks the
        # session bus, as on a desktop: Qt's bridge, given the address itself, never registers.
        os.environ.update(self.env, AT_SPI_BUS_ADDRESS=accessibility_bus(address))

    def start(self, program):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", FORMS_TRACE="")
        process = subprocess.Popen([program], env=env, start_new_session=True)
        self.processes.append(process)
        return process

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], env=self.env, check=True)

    def __exit__(self, *_):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
            process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def accessibility_bus(address):
    """The accessibility bus's address, which the session bus's org.a11y.Bus starts and gives."""
    from gi.repository import Gio, GLib
    try:
        connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        reply = connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                     GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                     int(PATIENCE * 1000), None)
    except GLib.Error as error:
        skip("the accessibility bus did not start: " + error.message)
    return reply.unpack()[0]


def skip(why):
    print("Skipped: " + why)
    sys.exit(SKIPPED)


def expected_rows(built, program):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    out = subprocess.run([os.path.join(built, "accessible_rows"), program], env=env, check=True,
                         stdout=subprocess.PIPE).stdout
    return json.loads(out)[0]["windows"]


# --- Reading the tree ---------------------------------------------------------------------------

def application_of(process):
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == process.pid:
            # Every read goes to the program, not to what the library heard before.
            app.set_cache_mask(pyatspi.Atspi.Cache.NONE)
            return app
    return None


def states_of(node):
    import pyatspi
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def shortcuts_of(node):
    found = set()
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return found
    for i in range(actions.nActions):
        for binding in actions.getKeyBinding(i).split(";"):
            if binding:
                found.add(binding.lower())
    return found


def window_named(app, name):
    for window in app:
        if window is not None and window.name == name and "showing" in states_of(window):
            return window
    return None


def follow(window, path):
    node = window
    for index in path:
        if node is None or index >= node.childCount:
            return None
        node = node.getChildAtIndex(index)
    return node


def differences(app, windows):
    """What the client reads that differs from the rows; empty when all match."""
    said = []
    names = {expected["name"] for expected in windows}
    for window in app:
        if window is not None and "showing" in states_of(window) and window.name not in names:
            said.append("%s %r shows, but no form of the program is it" % (window.getRoleName(), window.name))
    for expected in windows:
        window = window_named(app, expected["name"])
        if window is None:
            said.append("no window named %r" % expected["name"])
            continue
        for row in expected["rows"]:
            said += row_differences(window, row)
        said += unexplained(window, [], {tuple(row["path"]): row for row in expected["rows"]})
    return said


# Qt's own editors tell their parts (the lines, the list, the scroll bars) themselves.
COMPOSITE_ROLES = {"text", "combo box"}


def unexplained(node, path, rows):
    """What the screen reader finds showing that no row explains: only the client areas (named
    canvases) and the menu bar stand between the rows."""
    said = []
    for index, child in enumerate(node):
        if child is None or "showing" not in states_of(child):
            continue
        at = path + [index]
        row = rows.get(tuple(at))
        if row is None and not (child.getRoleName() == "canvas" and child.name) and child.getRoleName() != "menu bar":
            said.append("%s %r at %s: shows, but no control of the layout is it" % (child.getRoleName(), child.name, at))
        if row is None or not set(row["roles"]) & COMPOSITE_ROLES:
            said += unexplained(child, at, rows)
    return said


def row_differences(window, row):
    control = row["control"]
    node = follow(window, row["path"]) if row["path"] or row["roles"] == ["frame"] else None
    if node is None:
        return ["%s: not in the tree at %s" % (control, row["path"])]
    said = []

    def check(what, got, want):
        if got != want:
            said.append("%s: %s is %r, not %r" % (control, what, got, want))

    role = node.getRoleName()
    if role not in row["roles"]:
        said.append("%s: role is %r, not one of %r" % (control, role, row["roles"]))
    check("name", node.name, row["name"])
    # A disabled control's access key does nothing, and Qt's bridge leaves it out.
    if row["shortcut"] and row.get("enabled", True) and row["shortcut"] not in shortcuts_of(node):
        said.append("%s: shortcuts %r lack %r" % (control, sorted(shortcuts_of(node)), row["shortcut"]))
    if "focused" in row:
        states = states_of(node)
        check("focusable", "focusable" in states, row["focusable"])
        check("focused", "focused" in states, row["focused"])
        check("enabled", "enabled" in states and "sensitive" in states, row["enabled"])
        if "checked" in row:
            check("checked", "checked" in states, row["checked"])
        if "readOnly" in row:
            # Qt's bridge tells a text box the user cannot edit by leaving out its editable state.
            check("read-only", "read-only" in states or "editable" not in states, row["readOnly"])
    if "range" in row:
        try:
            value = node.queryValue()
            check("value, minimum and maximum",
                  [int(value.currentValue), int(value.minimumValue), int(value.maximumValue)], row["range"])
        except NotImplementedError:
            said.append("%s: tells no value" % control)
    return said


def described(node, depth=0):
    """The tree as a screen reader reads it: role, name, states, value and shortcuts a line each."""
    import pyatspi
    if node is None:
        return []
    told = "%s%s %r" % ("  " * depth, node.getRoleName(), node.name)
    states = sorted(states_of(node) & {"focusable", "focused", "checked", "read-only", "editable", "enabled", "showing"})
    told += " [" + " ".join(states) + "]"
    try:
        value = node.queryValue()
        told += " value %g of %g..%g" % (value.currentValue, value.minimumValue, value.maximumValue)
    except NotImplementedError:
        pass
    if shortcuts_of(node):
        told += " keys " + ",".join(sorted(shortcuts_of(node)))
    lines = [told]
    if node.getRole() != pyatspi.ROLE_MENU:  # a closed menu's items stay unread
        for child in node:
            lines += described(child, depth + 1)
    return lines


def started(session, built, program):
    process = session.start(os.path.join(built, program))
    app = wait_for(lambda: application_of(process), program + " on the accessibility bus")
    return process, app


def matching(app, windows):
    """Waits until the tree matches the rows (the window opens and takes the focus on its own
    time); gives what still differs when the patience runs out."""
    said = []

    def matched():
        nonlocal said
        said = differences(app, windows)
        return not said

    try:
        wait_for(matched, "the tree to match its layout")
    except AssertionError:
        pass
    return said


def tree(built, program):
    windows = expected_rows(built, program)
    with Session() as session:
        process, app = started(session, built, program)
        said = matching(app, windows)
        print("\n".join(described(app)))
        if said:
            print("The screen reader is told otherwise than the layout says:\n  " + "\n  ".join(said))
            return 1
    return 0


class Heard:
    """The events the client hears, kept in order."""

    def __init__(self, *kinds):
        import pyatspi
        self.events = []
        self.listener = lambda event: self.events.append((event.type, event.source, event.detail1))
        pyatspi.Registry.registerEventListener(self.listener, *kinds)

    def about(self, node, kinds):
        return [kind for kind, source, _ in self.events if source == node and any(kind.startswith(k) for k in kinds)]


def row_of(windows, control):
    for window in windows:
        for row in window["rows"]:
            if row["control"] == control:
                return window, row
    raise AssertionError("no row for " + control)


def announced(built, program, control, act, heard_kinds, reread):
    """Starts the program, acts as the user does, and checks that the client hears the change of
    the control and reads the new state; act and reread take the session and the row."""
    windows = expected_rows(built, program)
    form, row = row_of(windows, control)
    with Session() as session:
        process, app = started(session, built, program)
        said = matching(app, windows)
        if said:
            print("\n".join(said))
            return 1
        node = follow(window_named(app, form["name"]), row["path"])
        heard = Heard(*heard_kinds)
        act(session, windows)
        wait_for(lambda: heard.about(node, heard_kinds), "the change of %s to be announced" % control)
        got, want = reread(node, row)
        wait_for(lambda: got() == want, "%s to read %r (it reads %r)" % (control, want, got()))
        print("%s: heard %s; reads %r" % (control, heard.about(node, heard_kinds), got()))
    return 0


def caption(built):
    # Alt+P presses Public Variable, which shows the public variable set at load in the label.
    return announced(built, "Varlume", "lblResult",
                     lambda session, windows: session.key("alt+p"),
                     ["object:property-change:accessible-name"],
                     lambda node, row: (lambda: node.name, "gMyPublicVariable= 334"))


def value(built):
    # Tab takes the focus from Exit to the scroll bar; End moves it to its maximum.
    return announced(built, "Slidehue", "hsbSet",
                     lambda session, windows: session.key("Tab", "End"),
                     ["object:property-change:accessible-value", "object:value-changed"],
                     lambda node, row: (lambda: int(node.queryValue().currentValue), row["range"][2]))


def dump(built, programs):
    with Session() as session:
        for program in programs:
            process, app = started(session, built, program)
            wait_for(lambda: any(window is not None and "active" in states_of(window) for window in app),
                     program + "'s window to be active")
            print("\n".join(described(app)) + "\n")
            os.killpg(process.pid, signal.SIGTERM)
            process.wait()
    return 0


def main(argv):
    mode, built = argv[1], argv[2]
    if mode == "tree":
        return tree(built, argv[3])
    if mode == "caption":
        return caption(built)
    if mode == "value":
        return value(built)
    if mode == "dump":
        return dump(built, argv[3:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
