"""A capture that waits for the CAD program ("SyncFlag=1") against a simulator with the
timing of a real one: every thumbnail is the finished picture of its drawing, every sheet
number is read, and no command reaches a busy prompt except the typed-ahead ones."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main  # noqa: E402
from capture_support import CELL_W, CaptureRig  # noqa: E402

OPENING = ["A-101.dxf", "A-102.dxf", "A-201.dxf", "S-101.dxf"]
TYPED_AHEAD = ("'FILEDIA 1\r",)


def is_typed_ahead(text):
    return text in TYPED_AHEAD or (text.startswith("\u0003ZOOM ") and text.endswith("X\r"))


class SyncedCaptureCase:
    """One simulator timing; the subclasses give it."""
    TIMING = ()
    SHEETS = OPENING

    @classmethod
    def setUpClass(cls):
        cls.s = Session(cls.NAME).__enter__()
        try:
            cls.rig = CaptureRig(cls.s, cls.SHEETS, ["--active", "0", "--seed", "3", *cls.TIMING],
                                 ini="[Vornshot]\r\nSyncFlag=1\r\n")
            cls.rig.capture(expected_items=len(cls.SHEETS), timeout=300)
            cls.s.screenshot("after_capture")
        except BaseException:
            cls.s.__exit__(*sys.exc_info())
            raise

    @classmethod
    def tearDownClass(cls):
        cls.s.__exit__(None, None, None)

    def test_1_every_sheet_number_is_read(self):
        texts = [i["text"] for i in self.rig.combo()["items"]]
        names = [os.path.splitext(n)[0] for n in self.SHEETS]
        self.assertEqual(texts, ["%s:%s.dwg" % (n, n) for n in sorted(names)])

    def test_2_no_command_meets_a_busy_prompt(self):
        busy = False
        late = []
        for e in self.rig.events():
            kind = e.get("event")
            if kind == "busy":
                busy = True
            elif kind == "idle":
                busy = False
            elif kind == "copydata" and e.get("dwData") == 1 and busy and not is_typed_ahead(e["text"]):
                late.append(e["text"])
        self.assertTrue(self.rig.events("busy"), "the simulator never took its time")
        self.assertEqual(late, [])

    def test_3_thumbnails_equal_fresh_grabs(self):
        sent = [e for e in self.rig.events() if e.get("event") in ("copydata", "mdiactivate")]
        zooms, current = {}, None
        for e in sent:
            if e["event"] == "mdiactivate":
                current = e["name"]
            elif current and e["text"].startswith("\u0003ZOOM ") and e["text"] != "\u0003ZOOM PRE\r":
                zooms.setdefault(current, []).append(e["text"])
        view = self.s.drv1("window-info", self.rig.ready["view"])
        vx, vy = view["rect"]["left"], view["rect"]["top"]
        w, h = self.rig.ready["view_width"], self.rig.ready["view_height"]
        gx, gy = vx + (w - 240) // 2, vy + (h - 168) // 2
        names = sorted(os.path.splitext(n)[0] + ".dwg" for n in self.SHEETS)
        cells = {name: self.rig.thumbnail_in_cell(p % 3, p // 3, "cell_%d" % p) for p, name in enumerate(names)}
        for name in names:
            count = len(self.rig.events("mdiactivate"))
            self.rig.control("activate %d" % [os.path.splitext(n)[0] + ".dwg" for n in self.SHEETS].index(name))
            self.s.poll(lambda: len(self.rig.events("mdiactivate")) > count, what="the activation of " + name)
            for text in zooms[name][:2]:
                self._send(text)
            expected = self._settled_grab(gx + 1, gy + 1, name)
            self._send("\u0003ZOOM PRE\r")
            self._wait_idle()
            same = sum(1 for a, b in zip(sum(cells[name], []), sum(expected, [])) if a == b)
            self.assertGreater(same / (238 * 166), 0.999, name)

    def _wait_idle(self):
        def idle():
            marks = [e["event"] for e in self.rig.events() if e.get("event") in ("busy", "idle")]
            return not marks or marks[-1] == "idle"
        self.s.poll(idle, timeout=60, what="the simulator's idle prompt")

    def _settled_grab(self, x, y, name):
        self._wait_idle()
        last = [None]

        def settled():
            picture = self.rig.grab(x, y, CELL_W - 2, 166, "expected_" + name)
            same = picture == last[0]
            last[0] = picture
            return same
        self.s.poll(settled, timeout=60, interval=0.1, what="two equal grabs of " + name)
        return last[0]

    def _send(self, text):
        import subprocess
        probe = self.s.require("linkprobe.exe")
        escaped = text.replace("\\", "\\\\").replace("\r", "\\r").replace("\u0003", "\\003")
        subprocess.run(["wine", probe, "send", escaped], env=self.s.env.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, cwd=self.s.cwd)
        time.sleep(0.05)  # the busy event is written while the command is handled; let the log catch up


class LightDrawings(SyncedCaptureCase, unittest.TestCase):
    NAME = "capture_synced_light"
    TIMING = ("--redraw", "50-200", "--activation", "50-150", "--export-time", "100-300")


class HeavyDrawings(SyncedCaptureCase, unittest.TestCase):
    NAME = "capture_synced_heavy"
    SHEETS = OPENING[:2]
    TIMING = ("--redraw", "400-1200", "--activation", "300-900", "--export-time", "1000-3000")


if __name__ == "__main__":
    main()
