"""The capture pass end to end: Sheetmosaic drives the simulated CAD program through
every drawing, in the documented order and pauses, shows each drawing's own picture in
its cell, sorts by the sheet numbers read from the exported DXF (Japanese ones from code
page 932 included), re-captures one drawing from the context menu and activates a
drawing by double-click; the menu key opens the context menu for the selected cell, whose
re-capture leaves the CAD program's active drawing as it was."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SharedSession, main, win_path  # noqa: E402
import context_menu  # noqa: E402
from capture_support import (BLUE, GRAY, CELL_W, PAUSE_AFTER_EXPORT_MS, TOLERANCE_MS, ZOOM_BACK,  # noqa: E402
                             CaptureRig, assert_fixed_pause_conversation, assert_null_after_each_command,
                             pass_bound_s)

SHEETS = ["A-101.dxf", "A-102.dxf", "A-103.dxf", "J-101.dxf"]


class CaptureTest(SharedSession, unittest.TestCase):
    SESSION_NAME = "capture"

    @classmethod
    def set_up_session(cls):
        cls.rig = CaptureRig(cls.s, SHEETS, ["--extra-title", "Drawing1.dwg", "--extra-title", "plan.dxf",
                                             "--active", "1"])
        cls.first_pass = cls.rig.capture(expected_items=4)
        cls.s.screenshot("after_capture")

    def test_1_pass_talks_to_the_cad_program_in_order_with_the_pauses(self):
        log = self.first_pass
        dxf_path = win_path(os.path.join(self.rig.app_dir, "Sheetmosaic.dxf"))
        self.assertEqual([c["text"] for c in log.opening], ["'SETVAR SCREENSIZE\r", "\u0003"])
        # Every sheet once (the two windows that are not drawings never), then the
        # drawing that was active at the start again.
        self.assertEqual(sorted(d.name for d in log.drawings), ["A-101.dwg", "A-102.dwg", "A-103.dwg", "J-101.dwg"])
        self.assertIsNotNone(log.reactivation)
        self.assertEqual(log.reactivation["name"], "A-102.dwg")
        next_activations = [d.activation for d in log.drawings[1:]] + [log.reactivation]
        for drawing, next_activation in zip(log.drawings, next_activations):
            t = assert_fixed_pause_conversation(self, drawing, dxf_path)
            self.assertGreaterEqual(next_activation["t"] - t[10], PAUSE_AFTER_EXPORT_MS - TOLERANCE_MS,
                                    "wait after the export")
        # One WM_NULL after every command.
        assert_null_after_each_command(self, log.sequence())
        self.assertTrue(all(d["ok"] for d in self.rig.events("dxfout")))

    def test_2_drop_down_is_sorted_by_sheet_number(self):
        combo = self.rig.combo()
        texts = [i["text"] for i in combo["items"]]
        # The comments are right-aligned to 5 units: the sheet without a title block
        # sorts first, the Japanese number (read from Shift-JIS) next.
        self.assertEqual(texts, ["     :A-103.dwg", " 意匠-1:J-101.dwg", "A-101:A-101.dwg", "A-102:A-102.dwg"])
        self.assertEqual([i["data"] for i in combo["items"]], [0, 1, 2, 3])
        self.assertEqual(combo["cursel"], 3)  # A-102 was active at the start

    def test_3_cells_show_their_own_drawings_and_the_current_band_is_blue(self):
        # Reproduce each grab: activate the drawing, replay the two zooms the pass sent,
        # and copy the same screen area; it must equal the cell's thumbnail.
        zooms = {d.name: d.zooms() for d in self.first_pass.drawings}
        view = self.s.drv1("window-info", self.rig.ready["view"])
        vx, vy = view["rect"]["left"], view["rect"]["top"]
        w, h = self.rig.ready["view_width"], self.rig.ready["view_height"]
        gx, gy = vx + (w - 240) // 2, vy + (h - 168) // 2
        order = ["A-103.dwg", "J-101.dwg", "A-101.dwg", "A-102.dwg"]
        opening = {"A-101.dwg": 0, "A-102.dwg": 1, "A-103.dwg": 2, "J-101.dwg": 3}
        cells = {}
        for p, name in enumerate(order):
            col, row = p % 3, p // 3
            cells[name] = self.rig.thumbnail_in_cell(col, row, "cell_%d" % p)
        for name in order:
            self.rig.control("activate %d" % opening[name])
            self.s.poll(lambda: self.rig.active_drawing() == name, timeout=30, what="%s to be active" % name)
            views = len(self.rig.events("view"))
            self.assertEqual(len(zooms[name]), 2, zooms[name])
            for text in zooms[name]:
                self.rig.send(text)
            self.s.poll(lambda: len(self.rig.events("view")) >= views + 2, timeout=30, what="the two zooms of " + name)
            # The view paints once the simulator is back in its message loop after the zoom:
            # its picture once it has come to rest.
            self.s.ping(self.rig.ready["frame"], 30000)
            expected = self.s.wait_still(gx + 1, gy + 1, CELL_W - 2, 166, "expected_" + name)
            self.rig.send(ZOOM_BACK)
            same = sum(1 for a, b in zip(sum(cells[name], []), sum(expected, [])) if a == b)
            self.assertGreater(same / (238 * 166), 0.999, name)
        # The four pictures differ from each other.
        pictures = [tuple(map(tuple, cells[n])) for n in order]
        self.assertEqual(len(set(pictures)), 4)
        # Bands: the current cell (A-102, position 3: column 0, row 1) blue, the others gray.
        colours = []
        for p in range(4):
            x, y = self.rig.cell_origin(p % 3, p // 3)
            colours.append(self.s.pixels([(x + 200, y + 10)])[0])
        self.assertEqual(colours, [GRAY, GRAY, GRAY, BLUE])

    def open_context_menu(self, grid, x, y):
        """Right-clicks the grid and waits for its context menu to show; returns the menu."""
        return context_menu.open_menu(self.s, grid["hwnd"], x, y)

    def choose_recapture_entry(self, menu):
        """"再キャプチャ"; waits for the menu to close."""
        context_menu.choose(self.s, None, "再キャプチャ", menu=menu)

    def test_4_recapture_changes_only_that_cell(self):
        before = [self.rig.thumbnail_in_cell(p % 3, p // 3, "before_%d" % p) for p in range(4)]
        self.rig.control("recolor A-101.dwg")
        count = len(self.rig.events("copydata"))
        grid = self.rig.grid()
        # On an empty cell (column 2, row 1) the entry captures nothing. The re-capture of
        # A-101 right after it is handled after it, so its commands are the only ones.
        self.choose_recapture_entry(self.open_context_menu(grid, 2 * 241 + 120, 189 + 94))
        # A-101 is at position 2: column 2, row 0.
        self.choose_recapture_entry(self.open_context_menu(grid, 2 * 241 + 120, 94))
        self.s.poll(lambda: any(e["text"] == "\u0003ZOOM PRE\r" for e in self.rig.events("copydata")[count:]),
                    timeout=pass_bound_s(1), what="the re-capture")
        self.rig.wait_until_idle()
        after = [self.s.wait_still(*self.rig.thumbnail_area(p % 3, p // 3), "after_%d" % p) for p in range(4)]
        self.assertNotEqual(before[2], after[2])
        for p in (0, 1, 3):
            self.assertEqual(before[p], after[p], p)
        sent = [e["text"] for e in self.rig.events("copydata")[count:]]
        self.assertEqual(sent[0], "'SETVAR SCREENSIZE\r")
        self.assertEqual(sent.count("'SETVAR SCREENSIZE\r"), 1, "the empty cell started a re-capture: %r" % sent)
        self.assertEqual(sent.count("\u0003ZOOM PRE\r"), 1, sent)
        self.assertNotIn("\u0003FILEDIA 0\r", sent)  # no attribute is read
        self.assertEqual(self.rig.combo()["cursel"], 2)

    def test_5_double_click_activates_that_drawing(self):
        grid = self.rig.grid()
        count = len(self.rig.events("mdiactivate"))
        self.s.drv1("dblclick", grid["hwnd"], 241 + 120, 94)  # position 1: J-101
        self.s.poll(lambda: len(self.rig.events("mdiactivate")) > count, timeout=30, what="the activation")
        last = self.rig.events("mdiactivate")[-1]
        self.assertEqual((last["name"], last["source"]), ("J-101.dwg", "message"))
        self.assertEqual(self.rig.combo()["cursel"], 1)

    def pointer_off_the_grid(self, grid):
        self.s.drv1("move", grid["hwnd"], 5 * 241, 5)
        self.s.wait_no_tooltip("no tooltip once the pointer is off the grid")

    def cells_without_tooltip(self, name):
        """The thumbnails of the first four cells once painting is over, taken while no
        tooltip shows: a tooltip that has just gone may leave its picture until the grid
        repaints under it, and one whose delay ran out as the pointer left may come."""
        def taken():
            self.s.wait_no_tooltip("no tooltip over the cells")
            cells = [self.s.wait_still(*self.rig.thumbnail_area(p % 3, p // 3), "%s_%d" % (name, p)) for p in range(4)]
            tips = [w for w in self.s.drv("list-windows") if w["class"].lower() == "tooltips_class32"]
            return not tips and cells

        return self.s.poll(taken, timeout=60, what="the cells without a tooltip")

    def test_6_menu_key_recaptures_the_selected_cell_and_keeps_the_active_drawing(self):
        # After test 5, J-101 is the CAD program's active drawing.
        self.s.poll(lambda: self.rig.active_drawing() == "J-101.dwg", timeout=30, what="J-101 to be active")
        grid = self.rig.grid()
        # The pointer left over a cell by the tests before shows that cell's tooltip, which
        # a picture of the cells would hold: it goes off the grid first.
        self.pointer_off_the_grid(grid)
        before = self.cells_without_tooltip("menu_key_before")
        self.rig.control("recolor A-103.dwg")
        # A-103 (position 0) selected by a click; the pointer then rests over A-101
        # (position 2), where a menu that went by the pointer would act.
        self.s.drv1("click", grid["hwnd"], 120, 94)
        self.s.poll(lambda: self.rig.combo()["cursel"] == 0, timeout=30, what="the click to select A-103")
        self.s.drv1("move", grid["hwnd"], 2 * 241 + 120, 94)
        copies, activations = len(self.rig.events("copydata")), len(self.rig.events("mdiactivate"))
        self.s.drv1("key", "--hwnd", self.rig.hwnd, "93")  # VK_APPS, the menu key
        menu = self.s.drv1("menu-items", "--timeout-ms", context_menu.MENU_WAIT_MS)
        self.choose_recapture_entry(menu)
        self.s.poll(lambda: any(e["text"] == "\u0003ZOOM PRE\r" for e in self.rig.events("copydata")[copies:]),
                    timeout=pass_bound_s(1), what="the re-capture")
        # The drawing active before is activated again once the zoom back is done.
        self.s.poll(lambda: len(self.rig.events("mdiactivate")) >= activations + 2, timeout=pass_bound_s(1),
                    what="the re-activation of J-101")
        self.rig.wait_until_idle()
        names = [e["name"] for e in self.rig.events("mdiactivate")[activations:]]
        self.assertEqual(names, ["A-103.dwg", "J-101.dwg"])
        self.assertEqual(self.rig.active_drawing(), "J-101.dwg")
        self.s.poll(lambda: self.s.drv1("foreground")["hwnd"] == self.rig.hwnd, timeout=30,
                    what="Sheetmosaic in front after the re-capture")
        self.pointer_off_the_grid(grid)  # put back over the selected cell by the re-capture
        after = self.cells_without_tooltip("menu_key_after")
        self.assertNotEqual(before[0], after[0])
        for p in (1, 2, 3):
            self.assertEqual(before[p], after[p], p)
        self.assertEqual(self.rig.combo()["cursel"], 0)


if __name__ == "__main__":
    main()
