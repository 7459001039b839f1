"""Shared by the capture tests: starting the simulated CAD program beside Sheetmosaic,
pressing "キャプチャ", and reading the grid's cells off the screen."""
import json
import os
import struct
import subprocess
import tempfile
import time

from harness import MAIN_TITLE, DriverError, win_path

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "..", "tools", "cadsim", "samples")
CELL_W, CELL_H = 240, 188
PITCH_X, PITCH_Y = CELL_W + 1, CELL_H + 1
CAPTURE_BUTTON = (32, 13)  # SpeedButton1 at 4,2 (57 x 22) in the panel
BLUE, GRAY = (0, 0, 255), (128, 128, 128)


def assert_null_after_each_command(test, seq):
    """As many WM_NULLs as commands, the k-th never before the k-th command: a posted
    WM_NULL may be taken from the queue only after a command sent right behind it."""
    test.assertEqual(seq.count("null"), seq.count("copydata"), seq)
    commands = nulls = 0
    for kind in seq:
        commands += kind == "copydata"
        nulls += kind == "null"
        test.assertLessEqual(nulls, commands, seq)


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


class CaptureRig:
    """cadsim to the right of the screen, Sheetmosaic at the top left, so that the
    screen area that a capture copies never shows Sheetmosaic itself."""

    def __init__(self, session, sheets, cad_options=(), ini=None):
        self.s = session
        self.log = os.path.join(session.artifacts, "cadsim-%d.jsonl" % len(session.programs))
        files = [win_path(os.path.join(SAMPLES, name)) for name in sheets]
        self.cad = session.start(session.require("cadsim.exe"), "--log", win_path(self.log), "--pos", "770,0",
                                 "--screen", "510,1000", *cad_options, *files)
        self.ready = session.poll(lambda: self.first("ready"), timeout=120, what="the simulator's ready event")
        self.exe = session.scratch_copy("Sheetmosaic.exe")
        self.app_dir = os.path.dirname(self.exe)
        text = "[Form]\r\nLeft=0\r\nTop=0\r\n" + (ini or "")
        with open(os.path.join(self.app_dir, "Sheetmosaic.ini"), "w", encoding="utf-8") as f:
            f.write(text)
        self.app = session.start(self.exe)
        self.main = session.wait_window(title=MAIN_TITLE)
        self.hwnd = self.main["hwnd"]

    # -- the simulator's log ------------------------------------------------------------
    def events(self, kind=None):
        all_events = self.s.read_json_lines(self.log)
        return [e for e in all_events if kind is None or e.get("event") == kind]

    def first(self, kind):
        found = self.events(kind)
        return found[0] if found else None

    def control(self, text):
        """The simulator's test channel (dwData 2)."""
        self.s.drv1("send-copydata", self.ready["frame"], 2, text)

    # -- Sheetmosaic -----------------------------------------------------------------
    def combo(self):
        combo = None
        for child in self.s.children(self.hwnd):
            if child["class"].lower() == "combobox":
                combo = child
        assert combo is not None, "no combo box"
        return self.s.drv1("combo-items", combo["hwnd"])

    def grid(self):
        info = self.s.drv1("window-info", self.hwnd)
        grid = self.s.child_at(self.hwnd, 0, 52, info["client_width"], info["client_height"] - 52)
        assert grid is not None, "no grid"
        return grid

    def capture(self, expected_items, timeout=180):
        before = len(self.events("copydata"))
        self.s.drv1("click", self.hwnd, *CAPTURE_BUTTON)

        def done():
            if len(self.events("copydata")) <= before:
                return False
            try:
                return self.combo()["count"] == expected_items
            except DriverError:  # the window answers no message while the pass runs
                return False

        self.s.poll(done, timeout=timeout, what="the capture to fill the drop-down list")
        # The list is filled at the end of the pass; the grid paints right after.
        time.sleep(1.0)

    def cell_origin(self, col, row):
        g = self.grid()
        return g["client"]["left"] + col * PITCH_X, g["client"]["top"] + row * PITCH_Y

    def grab(self, x, y, w, h, name):
        path = os.path.join(self.s.artifacts, name + ".bmp")
        self.s.drv1("grab", x, y, w, h, win_path(path))
        return read_bmp(path)

    def thumbnail_in_cell(self, col, row, name):
        """The thumbnail's visible part: below the band, inside the grey frame."""
        x, y = self.cell_origin(col, row)
        return self.grab(x + 1, y + 21, CELL_W - 2, 168 - 2, name)
