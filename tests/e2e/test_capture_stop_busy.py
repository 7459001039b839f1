"""A stop against a CAD program that blocks while it works, as a real one does
(cadsim --busy-blocks): Esc during a redraw or an export, a click on the close box, or
Alt+F4 in Sheetmosaic, leaves the simulator as a complete pass would (FILEDIA 1, every
zoom taken back, the previous drawing active), never hands it the Esc, and Sheetmosaic
answers again. Where another program holds Esc as its hot key, Esc still stops the pass
(read from the key state). A cell that a stop left empty is filled by "再キャプチャ"."""
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import context_menu  # noqa: E402
from harness import Session, main  # noqa: E402
from capture_support import (CAPTURE_BUTTON, CAPTURE_CAPTION, STOP_CAPTION, CaptureRig,  # noqa: E402
                             capture_button, pass_bound_s)

SHEETS = ["A-101.dxf", "A-102.dxf", "A-201.dxf"]
REDRAW_MS = 1200
EXPORT_MS = 3000  # within the 5 s after which the system takes the simulator for hung
# Long enough that an Esc pressed once the block shows in the log lands inside it, also
# under load; still within the 5 s.
LONG_REDRAW_MS = 3000
VK_ESCAPE = 0x1B
WHITE = (255, 255, 255)
FACTOR_ZOOM = re.compile(r"^\u0003ZOOM \d+\.\d{3}X\r$")
# Per drawing: two redraws, the zoom back's, one export, beside the pauses.
BUSY_PER_DRAWING_S = (3 * REDRAW_MS + EXPORT_MS) / 1000


def pass_timeout(drawings):
    return pass_bound_s(drawings) + drawings * 10 * BUSY_PER_DRAWING_S


class BusyRig(CaptureRig):
    def __init__(self, session, extra=(), redraw_ms=REDRAW_MS):
        busy = ["--busy-blocks", "--redraw", str(redraw_ms), "--export-time", str(EXPORT_MS), "--active", "1"]
        super().__init__(session, SHEETS, busy + list(extra))
        self.button = capture_button(session, self.hwnd)
        self.previous = self.active_drawing()

    def caption(self):
        return self.s.drv1("window-text", self.button["hwnd"])["text"]

    def start_pass(self):
        self.before = len(self.events())
        self.s.drv1("click", self.hwnd, *CAPTURE_BUTTON)

    def pass_events(self):
        return self.events()[self.before:]

    def activations(self, events=None):
        return [e for e in (events if events is not None else self.pass_events())
                if e.get("event") == "mdiactivate" and e.get("source") == "message"]

    def wait_in_second_drawing(self, started_by):
        """Waits until the simulator, working on the pass's second drawing, has blocked its
        thread for the work that a command matching `started_by` began; returns the index
        (in the pass's events) of that block."""
        def blocked():
            events = self.pass_events()
            acts = [i for i, e in enumerate(events) if e.get("event") == "mdiactivate" and e.get("source") == "message"]
            if len(acts) < 2:
                return False
            starts = [i for i, e in enumerate(events) if i > acts[1] and e.get("event") == "copydata" and
                      started_by(e["text"])]
            blocks = [i for i, e in enumerate(events) if starts and i > starts[0] and e.get("event") == "blocked"]
            return blocks and blocks[0] + 1
        return self.s.poll(blocked, timeout=pass_timeout(2), interval=0.1, what="the second drawing's block") - 1

    def wait_for_the_end(self):
        self.s.poll(lambda: self.caption() == CAPTURE_CAPTION and self.combo()["count"] == len(SHEETS),
                    timeout=pass_timeout(1), interval=0.1, what="the stopped pass to end")

    def filedia(self):
        return self.s.linkprobe("getvar", "FILEDIA")[1][-1]["value"]


class BusyStopTest(unittest.TestCase):
    def assert_left_clean(self, rig, stopped_at, answering=True):
        """The simulator as a complete pass leaves it, no Esc in its log, Sheetmosaic answering."""
        events = rig.pass_events()
        acts = rig.activations(events)
        names = [a["name"] for a in acts]
        # Two drawings were worked on, then only the previous one was activated again.
        self.assertEqual(len(acts), 3, names)
        self.assertEqual(rig.activations(events[stopped_at:]), acts[2:])
        self.assertEqual(names[2], rig.previous)
        self.assertEqual(rig.active_drawing(), rig.previous)
        # Each drawing's view history as after a complete pass: two zooms in, one back,
        # ending on the view of the first zoom.
        for name in names[:2]:
            views = [(v["left"], v["bottom"], v["right"], v["top"]) for v in events
                     if v.get("event") == "view" and v.get("name") == name]
            self.assertEqual(len(views), 3, (name, views))
            self.assertEqual(views[2], views[0], name)
        texts = [e["text"] for e in events if e.get("event") == "copydata"]
        self.assertEqual(texts.count("\u0003ZOOM PRE\r"), len([t for t in texts if FACTOR_ZOOM.match(t)]))
        # The Esc never reached the simulator, neither as a key-down nor as a character (a
        # hot key's key-up still goes to the window with the keyboard).
        self.assertEqual([k for k in rig.events("key") if k.get("code") == VK_ESCAPE and
                          k.get("kind") in ("keydown", "char")], [])
        if answering:
            self.s.ping(rig.hwnd, 10000)
            self.assertEqual(rig.filedia(), "1")

    def assert_pressed_during_the_block(self, rig, blocked_at):
        """The Esc's key-up, which the simulator takes once it is idle again, was pressed while
        the block at that index of the pass's events lasted."""
        events = rig.pass_events()
        blocked = events[blocked_at]
        idle = next(e for e in events[blocked_at:] if e.get("event") == "idle")
        ups = [k for k in events if k.get("event") == "key" and k.get("code") == VK_ESCAPE and k.get("kind") == "keyup"]
        self.assertTrue(ups, "the Esc's key-up never reached the simulator")
        self.assertTrue(blocked["tick"] <= ups[0]["input_tick"] <= idle["tick"],
                        "Esc pressed at %d, the block lasted from %d to %d" %
                        (ups[0]["input_tick"], blocked["tick"], idle["tick"]))

    def esc_during(self, name, started_by, redraw_ms=REDRAW_MS):
        with Session(name) as s:
            self.s = s
            rig = BusyRig(s, redraw_ms=redraw_ms)
            rig.start_pass()
            stopped_at = rig.wait_in_second_drawing(started_by)
            asked = time.monotonic()
            s.drv1("key", "ESCAPE")
            s.poll(lambda: rig.caption() != STOP_CAPTION or rig.combo()["count"] == len(SHEETS), timeout=60,
                   interval=0.05, what="the stop to be taken")
            rig.wait_for_the_end()
            took = time.monotonic() - asked
            # A figure, not a bound: the simulator's redraw or export runs to its end first.
            print("%s: from Esc to the button reading %s again: %.2f s (redraws %d ms, exports %d ms)"
                  % (name, CAPTURE_CAPTION, took, redraw_ms, EXPORT_MS))
            s.screenshot("after_stop")
            self.assert_left_clean(rig, stopped_at)
            self.assert_pressed_during_the_block(rig, stopped_at)

    def test_esc_during_a_redraw(self):
        self.esc_during("busy_stop_redraw", lambda text: text.startswith("\u0003ZOOM ") and "PRE" not in text,
                        LONG_REDRAW_MS)

    def test_esc_during_an_export(self):
        self.esc_during("busy_stop_export", lambda text: text.startswith("DXFOUT"))

    def closed_during_a_pass(self, name, close, redraw_ms=REDRAW_MS):
        with Session(name) as s:
            self.s = s
            rig = BusyRig(s, redraw_ms=redraw_ms)
            rig.start_pass()
            stopped_at = rig.wait_in_second_drawing(lambda text: text.startswith("\u0003ZOOM ") and "PRE" not in text)
            close(s, rig)
            s.drv1("wait-gone", rig.hwnd, "--timeout-ms", int(pass_timeout(1) * 1000))
            self.assertEqual(rig.app.wait(), 0)
            self.assert_left_clean(rig, stopped_at, answering=False)
            self.assertEqual(rig.filedia(), "1")
            # The settings file was written as on every close.
            with open(os.path.join(rig.app_dir, "Sheetmosaic.ini"), "rb") as f:
                written = f.read()
            self.assertIn("SyncFlag", written.decode("utf-16" if written[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8"))

    def test_close_box_during_a_pass(self):
        self.closed_during_a_pass("busy_stop_close", lambda s, rig: s.click_close_box(rig.hwnd))

    def test_alt_f4_in_sheetmosaic_during_a_pass(self):
        # The drafter brings Sheetmosaic to the front while the simulator redraws, and
        # presses Alt+F4 there.
        self.closed_during_a_pass("busy_stop_alt_f4", lambda s, rig: s.drv1("key", "--hwnd", rig.hwnd, "--alt", "F4"),
                                  LONG_REDRAW_MS)


class HotKeyTakenTest(unittest.TestCase):
    def test_esc_held_by_another_program_still_stops_the_pass(self):
        with Session("busy_stop_hotkey_taken") as s:
            holder = subprocess.Popen(["wine", s.require("smdriver.exe"), "hold-hotkey", "ESCAPE"], env=s.env.env,
                                      cwd=s.cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                self.assertIn(b'"held_hotkey"', holder.stdout.readline())
                rig = BusyRig(s)
                rig.start_pass()
                stopped_at = rig.wait_in_second_drawing(lambda text: text.startswith("'SETVAR LIMMIN"))
                s.drv1("key", "ESCAPE")
                rig.wait_for_the_end()
                acts = rig.activations()
                self.assertEqual(len(acts), 3, [a["name"] for a in acts])
                self.assertEqual(rig.activations(rig.pass_events()[stopped_at:]), acts[2:])
                self.assertEqual(rig.active_drawing(), rig.previous)
                s.ping(rig.hwnd, 10000)
            finally:
                holder.stdin.close()
                holder.wait(timeout=60)
                holder.stdout.close()


class RecaptureAfterStopTest(unittest.TestCase):
    def test_recapture_fills_a_cell_left_empty_by_a_stop(self):
        with Session("busy_stop_recapture") as s:
            rig = BusyRig(s)
            rig.start_pass()
            rig.wait_in_second_drawing(lambda text: text.startswith("\u0003ZOOM ") and "PRE" not in text)
            s.drv1("key", "ESCAPE")
            rig.wait_for_the_end()
            items = [i["text"] for i in rig.combo()["items"]]
            never = [p for p, text in enumerate(items) if text.endswith(":A-201.dwg")][0]
            col, row = never % 3, never // 3
            x, y = rig.cell_origin(col, row)
            self.assertEqual(s.pixels([(x + 120, y + 94)])[0], WHITE)
            grid = rig.grid()
            active = rig.active_drawing()
            self.assertNotEqual(active, "A-201.dwg")
            before = len(rig.events())
            context_menu.choose(s, grid["hwnd"], "再キャプチャ", col * 241 + 120, row * 189 + 94)
            # The button reads "キャプチャ" before the re-capture starts too: its zoom back in
            # the simulator's log comes first.
            s.poll(lambda: "\u0003ZOOM PRE\r" in [e.get("text") for e in rig.events()[before:]],
                   timeout=pass_timeout(1), what="the re-capture's zoom back")
            rig.wait_for_the_end()
            picture = s.wait_still(*rig.thumbnail_area(col, row), "recaptured_cell")
            self.assertTrue(any(p != WHITE for line in picture for p in line), "the cell is still empty")
            s.screenshot("after_recapture")
            # Its sheet number stays as the stopped pass left it (none), the list unchanged.
            self.assertEqual([i["text"] for i in rig.combo()["items"]], items)
            # The re-capture activated A-201 for its grab, then the drawing active before it.
            activated = [e["name"] for e in rig.events()[before:] if e.get("event") == "mdiactivate"]
            self.assertEqual(activated, ["A-201.dwg", active])
            self.assertEqual(rig.active_drawing(), active)


if __name__ == "__main__":
    main()
