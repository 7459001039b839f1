"""End-to-end harness: the real Windows programs under Wine on an Xvfb display.

One ctest run shares a few desktops, each an Xvfb display with a fresh Wine prefix of its
own (the "e2e_setup" test creates them and records each in a state file, "e2e_cleanup"
removes them). Each test script opens a Session on a desktop that no other script holds
at the time (a lock file beside its state file), so that as many scripts run at once as
there are desktops: it copies the programs into a scratch folder of its own, starts them
from another folder, drives them with smdriver.exe (a Win32 console program run in the
same desktop) and ends every Windows process it leaves.

Command line (used by CMake and scripts/run):
  harness.py setup [--display D] [--prefix P] [--desktops N]
                       create the display (or use display D) and the prefix (or make and keep
                       prefix P, once), check them, write the state file; with N desktops
                       (SM_E2E_DESKTOPS, 1 by default) N-1 more, each with its own display
                       and prefix
  harness.py env       print the shell exports that run Wine on the recorded display and prefix
  harness.py cleanup   end everything recorded in the state file
Environment: SM_E2E_STATE (the first desktop's state file; the display's log and a fresh
prefix go to the folder "wine-desktop" beside it, those of desktop i to "wine-desktop-i"
beside its state file "<state>-i.json"), SM_E2E_DESKTOPS (how many desktops setup makes),
SM_WIN_BUILD_DIR (the Windows executables), SM_E2E_ARTIFACTS (where screenshots and scratch
folders go).
"""
import argparse
import fcntl
import json
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SKIP_RETURN_CODE = 77
MAIN_TITLE = "Sheetmosaic 2015/04/28"
FIRST_START_TIMEOUT_MS = 120000  # the first window of a fresh prefix sets up its fonts
# Click positions in the tests are the form's design positions, which hold at 96 DPI only.
EXPECTED_DPI = 96
SCREEN_SIZE = (1280, 1024)

HERE = os.path.dirname(os.path.abspath(__file__))


def _win_dir():
    return os.environ.get("SM_WIN_BUILD_DIR") or os.path.join(HERE, "..", "..", "build", "win")


def _artifacts_root():
    return os.environ.get("SM_E2E_ARTIFACTS") or os.path.join(HERE, "..", "..", "build", "native", "tests", "e2e",
                                                              "artifacts")


def win_path(path):
    """A Linux path as Windows programs under Wine see it (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(display, prefix):
    env = dict(os.environ)
    env.update({
        "DISPLAY": display,
        "WINEPREFIX": prefix,
        "WINEARCH": "win64",
        "WINEDEBUG": "-all",
        # The users run a Japanese Windows: code page 932 and Japanese fonts.
        "LANG": "ja_JP.UTF-8",
        "LC_ALL": "ja_JP.UTF-8",
        # No Mono or Gecko installer dialogs in a fresh prefix.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
    })
    return env


def _quiet(cmd, env, timeout, cwd=None):
    """Runs a command with its output in no pipe: a wineserver or desktop process that
    it spawns would otherwise hold the pipe (and ctest) open long after it ended."""
    return subprocess.run(cmd, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=timeout).returncode


class Env:
    """The display and prefix shared by one ctest run."""

    def __init__(self, state):
        self.state = state
        self.display = state["display"]
        self.prefix = state["wineprefix"]
        self.root = state["root"]
        self.env = wine_env(self.display, self.prefix)

    @staticmethod
    def start_xvfb(root):
        """Xvfb picks a free display itself (-displayfd), so parallel runs never collide."""
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(root, "xvfb.log"), "wb")
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            proc.kill()
            raise RuntimeError("Xvfb did not start; see " + log.name)
        return proc.pid, ":" + number.decode().strip()

    @classmethod
    def create(cls, state_file, display=None, prefix=None, folder="wine-desktop"):
        """A display (Xvfb of its own unless `display` is given) and a Wine prefix (a fresh
        one in `folder` beside the state file unless `prefix` names one to make once and keep)."""
        started = time.monotonic()
        root = os.path.join(os.path.dirname(os.path.abspath(state_file)), folder)
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        xvfb_pid = None
        if display is None:
            xvfb_pid, display = cls.start_xvfb(root)
        state = {"display": display, "xvfb_pid": xvfb_pid,
                 "wineprefix": os.path.abspath(prefix) if prefix else os.path.join(root, "prefix"), "root": root}
        with open(state_file, "w") as f:
            json.dump(state, f)
        env = cls(state)
        if not os.path.exists(os.path.join(env.prefix, "system.reg")):
            env.make_prefix()
        facts = Session.run_driver(env, ["acp"])[0]
        env.stop_wine()
        if facts.get("acp") != 932:
            raise RuntimeError("Wine does not run with code page 932 (got %r); is the ja_JP.UTF-8 locale "
                               "generated?" % facts)
        if (facts.get("screen_width"), facts.get("screen_height")) != SCREEN_SIZE:
            raise RuntimeError("the virtual desktop is not %dx%d: %r" % (SCREEN_SIZE + (facts,)))
        if facts.get("dpi") != EXPECTED_DPI:
            raise RuntimeError("the test display runs at %r DPI, the click positions assume %d: %r"
                               % (facts.get("dpi"), EXPECTED_DPI, facts))
        print("e2e environment: DISPLAY=%s WINEPREFIX=%s (%.1f s) %s" %
              (display, env.prefix, time.monotonic() - started, json.dumps(facts, ensure_ascii=False)))
        return env

    def make_prefix(self):
        e = self.env
        _quiet(["wineserver", "-p"], e, 60)
        if _quiet(["wineboot", "-i"], e, 300) != 0:
            raise RuntimeError("wineboot failed")
        # A virtual desktop gives frames, a fixed screen size and ordinary z-order; the
        # values are read by the next wineserver, hence the restart.
        reg = os.path.join(self.root, "desktop.reg")
        with open(reg, "w") as f:
            f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n\"Desktop\"=\"Default\"\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n\"Default\"=\"%dx%d\"\n"
                    % SCREEN_SIZE)
        _quiet(["wine", "regedit", reg], e, 120)
        self.stop_wine()

    @classmethod
    def load(cls, state_file):
        with open(state_file) as f:
            return cls(json.load(f))

    def ensure_server(self):
        _quiet(["wineserver", "-p"], self.env, 60)

    def stop_wine(self):
        """Ends every Windows process of the prefix and waits for the server to go."""
        _quiet(["wineserver", "-k"], self.env, 60)
        _quiet(["wineserver", "-w"], self.env, 60)

    def destroy(self):
        try:
            self.stop_wine()
        finally:
            if self.state["xvfb_pid"]:
                try:
                    os.kill(self.state["xvfb_pid"], signal.SIGTERM)
                except ProcessLookupError:
                    pass
            shutil.rmtree(self.root, ignore_errors=True)

    def exports(self):
        """Shell lines that point Wine at this display and prefix."""
        keys = ["DISPLAY", "WINEPREFIX", "WINEARCH", "WINEDEBUG", "LANG", "LC_ALL", "WINEDLLOVERRIDES"]
        return "".join("export %s=%s\n" % (k, shlex.quote(self.env[k])) for k in keys)


def desktop_state_files(first):
    """The state files of every desktop, the first one's named `first`."""
    stem, ext = os.path.splitext(first)
    count = int(os.environ.get("SM_E2E_DESKTOPS") or 1)
    return [first] + ["%s-%d%s" % (stem, i, ext) for i in range(1, max(count, 1))]


_held = {}


def held_desktop():
    """The state file of the desktop that this process holds, or None without an e2e
    environment. The first call waits until some desktop is free and holds it to the end of
    the process (the lock goes with the process), so every session of a script shares it."""
    if "state" in _held:
        return _held["state"]
    first = os.environ.get("SM_E2E_STATE")
    if not first or not os.path.exists(first):
        return None
    candidates = [f for f in desktop_state_files(first) if os.path.exists(f)]
    while True:
        for state_file in candidates:
            lock = open(state_file + ".lock", "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                continue
            _held.update(state=state_file, lock=lock)
            return state_file
        time.sleep(0.5)


class Program:
    """A Windows program started by a session; `wait()` gives its Windows exit code."""

    def __init__(self, popen, path, log):
        self.popen = popen
        self.path = path
        self.log = log.name  # the program's stdout and stderr
        self._log = log

    def wait(self, timeout=30):
        code = self.popen.wait(timeout=timeout)
        self._log.close()
        return code

    def running(self):
        return self.popen.poll() is None

    def kill(self):
        if self.running():
            self.popen.kill()
        self.wait()


class DriverError(AssertionError):
    pass


class Session:
    """One test's use of the shared environment. Use as a context manager."""

    def __init__(self, name):
        self.name = name
        self.win_dir = os.path.abspath(_win_dir())
        self.artifacts = os.path.join(os.path.abspath(_artifacts_root()), name)
        self.programs = []
        self.env = None
        self.log_lines = []

    # -- life cycle ------------------------------------------------------------------

    def __enter__(self):
        self.require("smdriver.exe")
        state_file = held_desktop()
        if state_file is None:
            raise unittest.SkipTest("no e2e environment: run this case through ctest (ctest -R NAME), "
                                    "whose e2e_setup makes one")
        self.env = Env.load(state_file)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        # Programs start from here, never from their own folder, so that code relying on
        # the working directory instead of the executable's path shows up.
        self.cwd = os.path.join(self.artifacts, "cwd")
        os.makedirs(self.cwd)
        self.env.ensure_server()
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None and exc_type is not unittest.SkipTest:
            try:
                self.screenshot("failure")
            except Exception:
                pass
        for program in self.programs:
            program.kill()
        self.env.stop_wine()
        return False

    # -- programs --------------------------------------------------------------------

    def exe(self, name):
        return os.path.join(self.win_dir, name)

    def require(self, name):
        """The path of a Windows program; one that is not built fails the test."""
        if not os.path.exists(self.exe(name)):
            raise AssertionError("%s is not built in %s (scripts/build makes it)" % (name, self.win_dir))
        return self.exe(name)

    def scratch_copy(self, name, folder="app"):
        """Copies a program into a folder of its own: its INI and DXF files live beside it."""
        src = self.require(name)
        dest_dir = os.path.join(self.artifacts, folder)
        os.makedirs(dest_dir, exist_ok=True)
        dest = os.path.join(dest_dir, name)
        shutil.copy2(src, dest)
        return dest

    def start(self, path, *args, cwd=None):
        log = open(os.path.join(self.artifacts, os.path.basename(path) + ".%d.log" % len(self.programs)), "wb")
        popen = subprocess.Popen(["wine", path] + list(args), env=self.env.env, cwd=cwd or self.cwd,
                                 stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        program = Program(popen, path, log)
        self.programs.append(program)
        return program

    # -- the driver ------------------------------------------------------------------

    @staticmethod
    def run_driver(env, args, timeout=120):
        """Runs smdriver.exe; its output goes through a file (see _quiet). smdriver explains
        every failure of its own on stderr, each line starting "smdriver:"; a failure with
        nothing of it said came from Wine starting or ending the process (seen once in many
        runs: silent, or the Linux loader's "Inconsistency detected by ld.so" at exit with
        exit code 127). When smdriver had printed its result, it ran to its end and the
        result stands (an input command is never given twice); otherwise it is tried once
        more."""
        exe = os.path.join(os.path.abspath(_win_dir()), "smdriver.exe")
        for attempt in (1, 2):
            with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                code = subprocess.run(["wine", exe] + [str(a) for a in args], env=env.env,
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                      timeout=timeout).returncode
                out.seek(0)
                err.seek(0)
                text, errors = out.read().decode("utf-8"), err.read().decode("utf-8", "replace")
            if code == 0 or "smdriver:" in errors or attempt == 2:
                break
            if text.strip():
                print("smdriver %s: exit code %d after its result, which stands" % (args[0], code),
                      file=sys.stderr)
                code = 0
                break
            print("smdriver %s: silent failure (%d), tried once more" % (args[0], code), file=sys.stderr)
            time.sleep(0.5)
        if code != 0:
            raise DriverError("smdriver %s failed (%d): %s" % (" ".join(map(str, args)), code, errors.strip()))
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def drv(self, *args, timeout=120):
        """All result lines of one smdriver command."""
        return self.run_driver(self.env, args, timeout)

    def drv1(self, *args, timeout=120):
        """The single result line of one smdriver command."""
        lines = self.drv(*args, timeout=timeout)
        if len(lines) != 1:
            raise DriverError("expected one line from smdriver %s, got %r" % (args, lines))
        return lines[0]

    def wait_window(self, title=None, prefix=None, cls=None, owner=None, timeout_ms=FIRST_START_TIMEOUT_MS):
        args = ["wait-window", "--timeout-ms", timeout_ms]
        if owner is not None:
            args += ["--owner", owner]
        if title is not None:
            args += ["--title", title]
        if prefix is not None:
            args += ["--title-prefix", prefix]
        if cls is not None:
            args += ["--class", cls]
        return self.drv1(*args, timeout=timeout_ms / 1000 + 60)

    def start_main(self, path, *args, title=MAIN_TITLE, timeout_ms=FIRST_START_TIMEOUT_MS):
        """Starts a program and waits for its window with that title; returns (program, window).
        A start that ends before any window appeared is tried once more and said on stderr:
        Wine now and then fails to bring a process up at all. A program that stays up
        without its window fails the wait with the desktop's windows and the program's log."""
        for attempt in (1, 2):
            program = self.start(path, *args)
            deadline = time.monotonic() + timeout_ms / 1000
            while True:
                try:
                    return program, self.wait_window(title=title, timeout_ms=10000)
                except DriverError:
                    if not program.running() or time.monotonic() >= deadline:
                        break
            if program.running() or attempt == 2:
                raise DriverError("no window %r of %s within %d ms: %s" %
                                  (title, os.path.basename(path), timeout_ms, self.describe(program)))
            print("%s ended before its window appeared, started once more: %s" %
                  (os.path.basename(path), self.describe(program)), file=sys.stderr)

    def describe(self, program):
        """A program's state, the tail of its output and the desktop's windows, for a failure."""
        state = "running" if program.running() else "ended with exit code %s" % program.popen.returncode
        with open(program.log, "rb") as f:
            tail = f.read()[-2000:].decode("utf-8", "replace").strip()
        try:
            windows = ["%r (%s)" % (w.get("title"), w.get("class")) for w in self.drv("list-windows", "--all")]
        except (DriverError, subprocess.TimeoutExpired) as e:
            windows = ["(not listed: %s)" % e]
        return "%s; its output: %s; windows: %s" % (state, tail or "(none)", ", ".join(windows) or "(none)")

    def children(self, hwnd):
        return self.drv("children", hwnd)

    def child_at(self, parent, left, top, width, height):
        """The descendant whose client area lies at that place of the parent's client area."""
        info = self.drv1("window-info", parent)
        ox, oy = info["client"]["left"], info["client"]["top"]
        for child in self.children(parent):
            r = child["rect"]
            if (r["left"] - ox, r["top"] - oy, r["right"] - r["left"], r["bottom"] - r["top"]) == \
                    (left, top, width, height):
                return child
        return None

    def pixels(self, points):
        """Colours (r, g, b) of screen points, all from one picture of the screen."""
        flat = [str(v) for p in points for v in p]
        return [(p["r"], p["g"], p["b"]) for p in self.drv1("pixels", *flat)["pixels"]]

    def wait_for_clipboard(self, expected, what, timeout=30):
        """Waits until the clipboard's text is `expected`; returns what smdriver read of it
        (`unicode`, `text`). A wait that fails says what the clipboard held last."""
        last = {}

        def holds():
            last.update(self.drv1("clipboard"))
            return last["text"] == expected

        try:
            self.poll(holds, timeout=timeout, what=what)
        except AssertionError as e:
            raise AssertionError("%s; it holds %r" % (e, last)) from None
        return last

    def wait_for_tooltip(self, what, timeout=30):
        """The text of the first tooltip window that shows one (comctl32 tooltips answer
        WM_GETTEXT from another process), once there is one."""
        def shown():
            for w in self.drv("list-windows"):
                if w["class"].lower() == "tooltips_class32":
                    text = self.drv1("window-text", w["hwnd"])["text"]
                    if text:
                        return text
            return None
        return self.poll(shown, timeout=timeout, what=what)

    def wait_no_tooltip(self, what, timeout=30):
        """Waits until no tooltip window is visible (one left over a cell would be in a
        picture of the screen)."""
        self.poll(lambda: not any(w["class"].lower() == "tooltips_class32" for w in self.drv("list-windows")),
                  timeout=timeout, what=what)

    def click_close_box(self, hwnd):
        """Clicks the close box of a top-level window, as a user does: the click takes its
        turn behind the input before it (a posted WM_CLOSE would overtake that)."""
        info = self.drv1("window-info", hwnd)
        frame = info["client"]["left"] - info["rect"]["left"]
        caption_top = info["rect"]["top"] + frame
        caption_height = info["client"]["top"] - caption_top
        self.drv1("click-at", info["client"]["right"] - caption_height // 2 - 2, caption_top + caption_height // 2)

    def ping(self, hwnd, timeout_ms):
        """Waits until the window's thread answers a WM_NULL (it is back in its message loop,
        or waits in a SendMessage of its own); fails after timeout_ms. Returns the wait in ms."""
        return self.drv1("ping", hwnd, "--timeout-ms", int(timeout_ms), timeout=timeout_ms / 1000 + 60)["ms"]

    def grab(self, x, y, w, h, name):
        """A screen area as rows of (r, g, b), kept as artifacts/<session>/<name>.bmp."""
        path = os.path.join(self.artifacts, name + ".bmp")
        self.drv1("grab", x, y, w, h, win_path(path))
        return read_bmp(path)

    def wait_still(self, x, y, w, h, name, timeout=60):
        """The screen area once two grabs in a row are equal (painting is over); returns it."""
        previous = [self.grab(x, y, w, h, name)]

        def same_twice():
            current = self.grab(x, y, w, h, name)
            same, previous[0] = current == previous[0], current
            return same and current

        return self.poll(same_twice, timeout=timeout, interval=0.2, what="%s to stop changing" % name)

    def linkprobe(self, *args, timeout=120):
        """Runs linkprobe.exe (the CAD link's Win32 side on its own) with these arguments;
        returns its exit code and its result lines."""
        with tempfile.TemporaryFile() as out:
            code = subprocess.run(["wine", self.require("linkprobe.exe")] + [str(a) for a in args], env=self.env.env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL, timeout=timeout,
                                  cwd=self.cwd).returncode
            out.seek(0)
            lines = [json.loads(line) for line in out.read().decode("utf-8").splitlines() if line.strip()]
        return code, lines

    def send_to_cad(self, text, timeout=60):
        """Sends `text` to the simulated CAD program as a command, the way Sheetmosaic does
        (linkprobe send: WM_COPYDATA with a WM_NULL posted behind it); returns linkprobe's
        exit code. `CaptureRig.send` also waits until the simulator has taken it."""
        escaped = text.replace("\\", "\\\\").replace("\r", "\\r").replace("\u0003", "\\003")
        return self.linkprobe("send", escaped, timeout=timeout)[0]

    def screenshot(self, name):
        path = os.path.join(self.artifacts, name + ".png")
        _quiet(["import", "-window", "root", path], self.env.env, 60)
        return path

    # -- helpers -----------------------------------------------------------------------

    @staticmethod
    def poll(check, timeout=60, interval=0.25, what="condition"):
        """Calls check() until it returns something true; returns that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() >= deadline:
                raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(interval)

    @staticmethod
    def read_json_lines(path):
        """The simulator's log: one JSON object per line (a torn last line is ignored)."""
        if not os.path.exists(path):
            return []
        events = []
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line:
                    continue
                try:
                    events.append(json.loads(line))
                except ValueError:
                    pass
        return events


class SharedSession:
    """Mixed in before unittest.TestCase by a class whose tests share one Session (named by
    SESSION_NAME, kept as `cls.s`): `set_up_session()` starts what they share; when it
    fails, the session ends as a failing test's would (screenshot, every program ended)."""
    SESSION_NAME = None

    @classmethod
    def set_up_session(cls):
        pass

    @classmethod
    def setUpClass(cls):
        cls.s = Session(cls.SESSION_NAME).__enter__()
        try:
            cls.set_up_session()
        except BaseException:
            cls.s.__exit__(*sys.exc_info())
            raise

    @classmethod
    def tearDownClass(cls):
        cls.s.__exit__(None, None, None)


def read_bmp(path):
    """Pixels of an uncompressed 24-bit BMP as rows of (r, g, b), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    assert bpp == 24, bpp
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = (abs(height) - 1 - y) if height > 0 else y
        base = offset + src * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x]) for x in range(width)])
    return rows


def main():
    """Runs the calling script's unittest cases; exit code 77 when all of them were skipped."""
    program = unittest.main(module="__main__", exit=False, verbosity=2)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    # A skipped setUpClass counts as a skip without counting as a test run.
    if result.skipped and result.testsRun <= len(result.skipped):
        sys.exit(SKIP_RETURN_CODE)
    sys.exit(0)


def _cli(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("command", choices=["setup", "env", "cleanup"])
    parser.add_argument("--display", help="use this X display instead of an Xvfb of its own")
    parser.add_argument("--prefix", help="a Wine prefix to make once and keep")
    parser.add_argument("--desktops", type=int, help="how many desktops setup makes (SM_E2E_DESKTOPS)")
    args = parser.parse_args(argv[1:])
    state_file = os.environ.get("SM_E2E_STATE")
    if not state_file:
        parser.error("SM_E2E_STATE names no state file")
    if args.desktops:
        os.environ["SM_E2E_DESKTOPS"] = str(args.desktops)
    if args.command == "setup":
        smdriver = os.path.join(_win_dir(), "smdriver.exe")
        if not os.path.exists(smdriver):
            print("FAIL: %s is not built (scripts/build makes it)" % smdriver)
            return 1
        remove_desktops(state_file)  # a run that was cut short
        create_desktops(state_file, display=args.display, prefix=args.prefix)
        return 0
    if args.command == "env":
        sys.stdout.write(Env.load(state_file).exports())
        return 0
    remove_desktops(state_file)
    return 0


def create_desktops(first, display=None, prefix=None):
    """The first desktop as asked; the others each with a display and a fresh prefix of
    their own, all made at once (most of the time goes into Wine's first start)."""
    files = desktop_state_files(first)
    errors = []

    def make(i):
        try:
            if i == 0:
                Env.create(files[0], display=display, prefix=prefix)
            else:
                Env.create(files[i], folder="wine-desktop-%d" % i)
        except Exception as e:  # reported below, after every desktop is done
            errors.append("desktop %d: %s" % (i, e))

    threads = [threading.Thread(target=make, args=(i,)) for i in range(len(files))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        raise RuntimeError("; ".join(errors))


def remove_desktops(first):
    """Ends everything that the state files of the desktops record, and the files."""
    stem, ext = os.path.splitext(first)
    folder = os.path.dirname(os.path.abspath(first))
    names = [os.path.basename(first)] + [n for n in os.listdir(folder) if n.startswith(os.path.basename(stem) + "-")
                                         and n.endswith(ext)] if os.path.isdir(folder) else []
    for name in names:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            Env.load(path).destroy()
            os.remove(path)
        if os.path.exists(path + ".lock"):
            os.remove(path + ".lock")


if __name__ == "__main__":
    sys.exit(_cli(sys.argv))
