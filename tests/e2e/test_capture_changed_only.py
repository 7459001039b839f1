"""A capture with "ChangedOnlyFlag=1": after a drafter edits one drawing only that one is
zoomed and exported again, a file replaced behind the CAD program's back is captured
again, Shift+"キャプチャ" captures all (and shows the same cells), a restarted
Sheetmosaic shows the cached thumbnails with amber title bands before any capture, and a
drawing whose export failed is exported again by the next capture. The drawings live in a
folder whose name holds blanks, brackets and Japanese characters."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SharedSession, main, win_path  # noqa: E402
from capture_support import BLUE, SAMPLES, CaptureRig, pass_bound_s  # noqa: E402

SHEETS = ["A-101.dxf", "A-102.dxf", "A-103.dxf", "J-101.dxf"]
AMBER = (176, 112, 0)
INI = "[Vornshot]\r\nChangedOnlyFlag=1\r\n"


def zoomed(log):
    """The drawings that the pass zoomed, by caption."""
    return sorted(d.name for d in log.drawings if any("ZOOM" in t for t in d.texts()))


class ChangedOnlyCaptureTest(SharedSession, unittest.TestCase):
    SESSION_NAME = "capture_changed_only"

    @classmethod
    def set_up_session(cls):
        cls.folder = os.path.join(cls.s.artifacts, "図面 (2024) a=b")
        os.makedirs(cls.folder)
        for name in SHEETS:
            shutil.copy(os.path.join(SAMPLES, name), cls.folder)
        cls.rig = CaptureRig(cls.s, SHEETS, ["--active", "1"], ini=INI, folder=cls.folder)
        cls.first_pass = cls.rig.capture(expected_items=4)

    def cells(self, tag):
        """Every cell's thumbnail and the drop-down texts."""
        thumbs = [self.rig.thumbnail_in_cell(p % 3, p // 3, "%s_%d" % (tag, p)) for p in range(4)]
        return thumbs, [i["text"] for i in self.rig.combo()["items"]]

    def test_1_first_capture_captures_every_drawing_and_writes_the_cache(self):
        self.assertEqual(zoomed(self.first_pass), ["A-101.dwg", "A-102.dwg", "A-103.dwg", "J-101.dwg"])
        for d in self.first_pass.drawings:
            self.assertEqual(d.texts()[0:6], ["'SETVAR DBMOD\r", "\u0003", "'SETVAR DWGPREFIX\r", "\u0003",
                                              "'SETVAR DWGNAME\r", "\u0003"], d.name)
        self.assertTrue(os.path.getsize(os.path.join(self.rig.app_dir, "Sheetmosaic.cache")) > 0)

    def test_2_after_an_edit_only_that_drawing_is_captured_and_the_cells_equal_a_full_capture(self):
        self.rig.control("edit A-102.dwg")
        self.s.poll(lambda: self.rig.events("edit"), timeout=30, what="the edit")
        log = self.rig.capture(expected_items=4)
        self.assertEqual(zoomed(log), ["A-102.dwg"])
        exported = [d.name for d in log.drawings if any(t.startswith("DXFOUT") for t in d.texts())]
        self.assertEqual(exported, ["A-102.dwg"])
        changed = self.cells("changed_only")
        self.assertIn("A-102-E1:A-102.dwg", changed[1])
        full = self.rig.capture(expected_items=4, shift=True)
        self.assertEqual(zoomed(full), ["A-101.dwg", "A-102.dwg", "A-103.dwg", "J-101.dwg"])
        self.assertEqual(self.cells("full"), changed)

    def test_3_a_saved_or_replaced_file_is_captured_again(self):
        self.rig.control("save A-102.dwg")
        self.s.poll(lambda: self.rig.events("save"), timeout=30, what="the save")
        self.assertTrue(self.rig.events("save")[-1]["ok"])
        self.rig.control("replace A-101.dwg")
        self.s.poll(lambda: self.rig.events("replace"), timeout=30, what="the replacement")
        self.assertTrue(self.rig.events("replace")[-1]["ok"])
        log = self.rig.capture(expected_items=4)
        self.assertEqual(zoomed(log), ["A-101.dwg", "A-102.dwg"])
        # Both renewed: the next capture zooms nothing.
        self.assertEqual(zoomed(self.rig.capture(expected_items=4)), [])

    def test_4_a_restarted_program_shows_the_cached_cells_before_any_capture(self):
        before = self.cells("before_restart")
        sent = len(self.rig.events("copydata"))
        self.s.drv1("close", self.rig.hwnd)
        self.assertEqual(self.rig.app.wait(timeout=60), 0)
        self.rig.app, self.rig.main = self.s.start_main(self.rig.exe)
        self.rig.hwnd = self.rig.main["hwnd"]
        self.s.poll(lambda: len(self.rig.combo()["items"]) == 4, timeout=60, what="the cached drawings")
        g = self.rig.grid()
        self.s.wait_still(g["client"]["left"], g["client"]["top"], 3 * 241, 2 * 189, "grid_after_start")
        self.s.screenshot("restarted")
        self.assertEqual(self.cells("after_restart"), before)
        self.assertEqual(len(self.rig.events("copydata")), sent, "the start sent something to the CAD program")
        bands = []
        for p in range(4):
            x, y = self.rig.cell_origin(p % 3, p // 3)
            bands.append(self.s.pixels([(x + 200, y + 10)])[0])
        current = self.rig.combo()["cursel"]
        self.assertEqual(bands, [BLUE if p == current else AMBER for p in range(4)])
        # The next capture checks them: the bands turn grey, nothing needed a zoom.
        self.rig.wait_until_idle()
        try:
            log = self.rig.capture(expected_items=4, timeout=pass_bound_s(4))
        except AssertionError:
            self.s.screenshot("capture_after_restart")
            raise
        self.assertEqual(zoomed(log), [])
        x, y = self.rig.cell_origin((current + 1) % 4 % 3, (current + 1) % 4 // 3)
        self.assertEqual(self.s.pixels([(x + 200, y + 10)])[0], (128, 128, 128))

    def test_5_shift_click_while_the_cad_program_has_the_keyboard_captures_everything(self):
        # A drafter holds Shift while the CAD program has the keyboard and clicks "キャプチャ":
        # the key goes to the CAD program's thread, the click to Sheetmosaic. Held on after
        # the click, or let go at once (then Shift is up before Sheetmosaic takes the click:
        # only the click's own message still says it was down).
        for shift_ms in (2000, 0):
            with self.subTest(shift_ms=shift_ms):
                self.s.drv1("foreground", self.rig.ready["frame"])
                self.s.poll(lambda: self.s.drv1("foreground")["hwnd"] == self.rig.ready["frame"], timeout=30,
                            what="the simulator in the foreground")
                log = self.rig.capture(expected_items=4, shift=True, shift_ms=shift_ms, foreground=False)
                self.assertEqual(zoomed(log), ["A-101.dwg", "A-102.dwg", "A-103.dwg", "J-101.dwg"])

    def sheet_number(self, caption):
        """The drop-down's sheet number of the drawing `caption`, without its padding."""
        for item in self.rig.combo()["items"]:
            comment, _, name = item["text"].rpartition(":")
            if name == caption:
                return comment.strip()
        raise AssertionError("%s is not listed" % caption)

    def test_6_a_drawing_whose_export_failed_is_exported_again_by_the_next_capture(self):
        # A-101's file is replaced, so the next capture exports it; the previous export is
        # held open as an unfinished export would hold it, so that export cannot replace it.
        self.rig.control("replace A-101.dwg")
        self.s.poll(lambda: self.rig.events("replace"), timeout=30, what="the replacement")
        self.assertTrue(self.rig.events("replace")[-1]["ok"])
        export = os.path.join(self.rig.app_dir, "Sheetmosaic.dxf")
        self.assertTrue(os.path.exists(export))
        holder = subprocess.Popen(["wine", self.s.require("smdriver.exe"), "hold-file", win_path(export)],
                                  env=self.s.env.env, cwd=self.s.cwd, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            self.assertIn(b'"held"', holder.stdout.readline())
            exports = len(self.rig.events("dxfout"))
            log = self.rig.capture(expected_items=4)
            self.assertEqual(zoomed(log), ["A-101.dwg"])
            written = self.rig.events("dxfout")[exports:]
            self.assertEqual([w["ok"] for w in written], [False], written)
            self.assertEqual(self.sheet_number("A-101.dwg"), "")
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
            holder.stdout.close()
        # Nothing changed in the drawing: the capture that failed is captured again all the
        # same, and this time it is a result that the capture after keeps.
        log = self.rig.capture(expected_items=4)
        self.assertEqual(zoomed(log), ["A-101.dwg"])
        self.assertEqual(self.sheet_number("A-101.dwg"), "A-101")
        self.assertEqual(zoomed(self.rig.capture(expected_items=4)), [])


if __name__ == "__main__":
    main()
