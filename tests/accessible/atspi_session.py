"""Starts the program on a display of its own with the accessibility bus, for tests that look at it
from outside as a screen reader does. Run the test under dbus-run-session (run_in_session does)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def run_in_session():
    """Runs this script again inside a private session bus, once."""
    if os.environ.get("QUORVEL_ATSPI_SESSION") == "1":
        return
    launcher = "/usr/libexec/at-spi-bus-launcher"
    needs = [shutil.which("Xvfb"), shutil.which("xdotool"), shutil.which("dbus-run-session"),
             os.path.exists(launcher) or None]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        needs.append(None)
    if None in needs:
        print("skipped: needs Xvfb, xdotool, dbus-run-session, at-spi2-core and python3-pyatspi")
        sys.exit(SKIP)
    env = dict(os.environ, QUORVEL_ATSPI_SESSION="1")
    sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv, env=env))


class Program:
    """The program on a fresh display, with an empty settings folder unless one is given."""

    def __init__(self, program, args=("--no-splash",), config=None, extra_env=None):
        self.folder = tempfile.TemporaryDirectory()
        self.display = self._start_display()
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=config or self.folder.name,
                   XDG_RUNTIME_DIR=self.folder.name)
        env.update(extra_env or {})
        self.env = env
        self.command = [program, *args]
        self._wait_for_display()
        self.process = subprocess.Popen(self.command, env=env)

    def _start_display(self):
        read, write = os.pipe()
        # -noreset: a server that resets when its last client leaves turns away whoever connects meanwhile
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                      "tcp", "-noreset"], pass_fds=(write,))
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        return os.environ["DISPLAY"]

    def _wait_for_display(self, seconds=20):
        deadline = time.time() + seconds
        while subprocess.call(["xdotool", "getdisplaygeometry"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL) != 0:
            if self.xvfb.poll() is not None or time.time() > deadline:
                raise AssertionError("the display server %s never answered" % self.display)
            time.sleep(0.2)

    def _restart_if_gone(self, restarted):
        """A program that could not start (its display or bus not ready after all) gets one more go."""
        if self.process.poll() is None:
            return restarted
        if restarted:
            raise AssertionError("the program ended with %d before it showed a window" % self.process.returncode)
        print("the program ended with %d at start; starting it again" % self.process.returncode)
        self._wait_for_display()
        self.process = subprocess.Popen(self.command, env=self.env)
        return True

    def application(self, name="quorvel", seconds=30):
        import pyatspi
        deadline = time.time() + seconds
        restarted = False
        while time.time() < deadline:
            restarted = self._restart_if_gone(restarted)
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name.lower() == name and self._has_window(app):
                    return app
            time.sleep(0.3)
        raise AssertionError("the program never showed up on the accessibility bus")

    def focus_window(self, title, seconds=90):
        """Waits for the window, then gives it the keyboard as a window manager would; without one,
        Qt takes no window as active, so shortcuts and focus events stay away."""
        subprocess.check_call(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % title,
                               "windowfocus", "--sync"], env=self.env, timeout=seconds)
        time.sleep(0.5)

    @staticmethod
    def _has_window(app):
        return app.childCount > 0

    def keys(self, *keys):
        subprocess.check_call(["xdotool", "key", "--delay", "60", *keys], env=self.env)
        time.sleep(0.4)

    def type(self, text):
        subprocess.check_call(["xdotool", "type", "--delay", "40", text], env=self.env)
        time.sleep(0.4)

    def close(self):
        for process in (self.process, self.bus, self.xvfb):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.folder.cleanup()


class Events:
    """Collects the events of the given types (e.g. "object:state-changed:focused") as (type, detail1,
    role, name) while pump runs."""

    def __init__(self, *types):
        import pyatspi
        self.seen = []
        for kind in types:
            pyatspi.Registry.registerEventListener(self._take, kind)

    def _take(self, event):
        try:
            self.seen.append((event.type, event.detail1, event.source.getRoleName(), event.source.name))
        except Exception:  # the source is gone already
            pass

    @staticmethod
    def pump(seconds):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.05)

    def take(self, seconds=1.0):
        """The events since the last take, after waiting seconds for them."""
        self.pump(seconds)
        seen, self.seen = self.seen, []
        return seen


def find_all(root, predicate):
    """Every object under root (depth first) for which predicate holds."""
    found = []
    try:
        if predicate(root):
            found.append(root)
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is not None:
                found.extend(find_all(child, predicate))
    except Exception:  # objects vanish while the tree is walked
        pass
    return found


def find(root, predicate):
    """The first object under root (depth first) for which predicate holds, or None."""
    try:
        if predicate(root):
            return root
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is not None:
                found = find(child, predicate)
                if found is not None:
                    return found
    except Exception:  # objects vanish while the tree is walked
        return None
    return None


def named(role_name, name):
    return lambda node: node.getRoleName() == role_name and node.name == name
