"""The main window as a user first sees it: caption, always on top, layout, the empty
2 x 2 grid, its context menu, and a clean exit on WM_CLOSE."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import MAIN_TITLE, Session, SharedSession, main, win_path  # noqa: E402
import context_menu  # noqa: E402

WS_EX_TOPMOST = 0x8
WHITE = (255, 255, 255)
CELL_W, CELL_H = 240, 188  # the grid's cells at start: 240 x (168 + 20)
PITCH_X, PITCH_Y = CELL_W + 1, CELL_H + 1  # one-pixel grid lines after each cell


def inside_cell_points(col, row):
    """Points well inside a cell: clear of its edges, where a focus rectangle may sit."""
    x0, y0 = col * PITCH_X, row * PITCH_Y
    return [(x0 + CELL_W // 2, y0 + CELL_H // 2), (x0 + 10, y0 + 10), (x0 + CELL_W - 10, y0 + CELL_H - 10)]


class MainWindowTest(SharedSession, unittest.TestCase):
    """One program start serves the read-only checks; the context menu and the resize
    come last in the order unittest runs them (alphabetical)."""
    SESSION_NAME = "main_window"

    @classmethod
    def set_up_session(cls):
        cls.exe = cls.s.scratch_copy("Sheetmosaic.exe")
        cls.program, cls.main = cls.s.start_main(cls.exe)
        cls.s.screenshot("main_window")

    def grid(self):
        """DrawGrid1: the child that fills the client area below the 52-pixel panel."""
        info = self.s.drv1("window-info", self.main["hwnd"])
        grid = self.s.child_at(self.main["hwnd"], 0, 52, info["client_width"], info["client_height"] - 52)
        self.assertIsNotNone(grid, "no child window fills the client area below the panel")
        return grid

    def assert_two_by_two_white(self, label):
        """The empty grid: four white cells framed by grid lines, and no line where a
        third column or a third row would start."""
        grid = self.grid()
        gx, gy = grid["client"]["left"], grid["client"]["top"]
        gw = grid["client"]["right"] - gx
        gh = grid["client"]["bottom"] - gy
        # Read once the grid has painted what it shows now (after a resize, the new area).
        self.s.ping(self.main["hwnd"], 10000)
        self.s.wait_still(gx, gy, min(gw, 3 * PITCH_X), min(gh, 2 * PITCH_Y + 21), label + "_painted")
        cells = [p for c in range(2) for r in range(2) for p in inside_cell_points(c, r)]
        lines = [(CELL_W, 94), (CELL_W + PITCH_X, 94), (CELL_W, PITCH_Y + 94), (CELL_W + PITCH_X, PITCH_Y + 94),
                 (120, CELL_H), (120, CELL_H + PITCH_Y), (PITCH_X + 120, CELL_H), (PITCH_X + 120, CELL_H + PITCH_Y)]
        # Where a third column's line, or the first column's line next to a third row, would be.
        absent = []
        if gw > 3 * PITCH_X:
            absent.append((3 * PITCH_X - 1, 94))
        if gh > 2 * PITCH_Y + 20:
            absent.append((CELL_W, 2 * PITCH_Y + 20))
        colours = self.s.pixels([(gx + x, gy + y) for x, y in cells + lines + absent])
        shot = self.s.screenshot(label)
        cell_colours = colours[:len(cells)]
        line_colours = colours[len(cells):len(cells) + len(lines)]
        absent_colours = colours[len(cells) + len(lines):]
        for point, colour in zip(cells, cell_colours):
            self.assertEqual(colour, WHITE, "%s: cell pixel %r of the grid is not white (%s)" % (label, point, shot))
        line = line_colours[0]
        self.assertNotEqual(line, WHITE, "%s: no grid line at %r (%s)" % (label, lines[0], shot))
        for point, colour in zip(lines, line_colours):
            self.assertEqual(colour, line, "%s: grid line pixel %r differs (%s)" % (label, point, shot))
        for point, colour in zip(absent, absent_colours):
            self.assertNotEqual(colour, line, "%s: a grid line at %r: more than 2 x 2 cells (%s)"
                                % (label, point, shot))

    def test_a_caption_topmost_and_client_size(self):
        facts = self.s.drv1("acp")
        self.assertEqual(facts["dpi"], 96)
        self.assertEqual(self.main["title"], MAIN_TITLE)
        self.assertTrue(self.main["exstyle"] & WS_EX_TOPMOST, "the main window is not always on top")
        self.assertEqual((self.main["client_width"], self.main["client_height"]), (747, 507))

    def test_b_drop_down_list_starts_empty(self):
        combos = [c for c in self.s.children(self.main["hwnd"]) if c["class"].lower() == "combobox"]
        self.assertEqual(len(combos), 1, "expected one ComboBox child: %r" % combos)
        combo = combos[0]
        items = self.s.drv1("combo-items", combo["hwnd"])
        self.assertEqual((items["count"], items["cursel"]), (0, -1))
        panel_left = self.main["client"]["left"]
        self.assertEqual((combo["rect"]["left"] - panel_left, combo["rect"]["right"] - combo["rect"]["left"]),
                         (4, 737))

    def test_c_grid_shows_two_by_two_white_cells(self):
        self.assert_two_by_two_white("grid_at_start")

    def test_d_context_menu_entries(self):
        grid = self.grid()
        self.s.drv1("rclick", grid["hwnd"], 120, 100)
        save = os.path.join(self.s.artifacts, "context_menu")
        # N2 carries its design caption in a fresh folder, grayed as the rerun below it: no
        # command is set. With no drawing in the grid, the lists and the picture are grayed.
        result = self.s.drv1("menu-match", "--save", win_path(save), *context_menu.match_captions(drawings=False))
        self.assertTrue(result["match"], "the context menu differs from the expected entries; compare %s-actual.bmp "
                        "with %s-expected.bmp: %r" % (save, save, result))

    def test_e_resizing_before_a_capture_keeps_two_by_two(self):
        hwnd = self.main["hwnd"]
        self.s.drv1("resize", hwnd, 1200, 900)
        grown = self.s.poll(lambda: self.s.drv1("window-info", hwnd)["client_width"] > 1000 and
                                  self.s.drv1("window-info", hwnd), timeout=10, what="the resize")
        self.assertGreater(grown["client_height"], 800)
        self.assert_two_by_two_white("grid_after_resize")

    def test_f_the_window_does_not_shrink_past_its_tool_buttons(self):
        hwnd = self.main["hwnd"]
        self.s.drv1("resize", hwnd, 60, 60)
        small = self.s.poll(lambda: self.s.drv1("window-info", hwnd)["client_width"] < 700 and
                                  self.s.drv1("window-info", hwnd), timeout=10, what="the resize")
        # The third button ("設定") ends 202 pixels from the left; 4 more keep a margin.
        self.assertEqual(small["client_width"], 206)
        self.assertGreater(small["client_height"], 52)
        button = self.s.child_at(hwnd, 156, -1, 46, 22)
        self.assertIsNotNone(button)
        self.assertLessEqual(button["rect"]["right"], small["client"]["right"])


class CloseTest(unittest.TestCase):
    """WM_CLOSE, as the window's close box sends it, on a fresh start."""

    @classmethod
    def setUpClass(cls):
        with Session("main_window_close") as session:
            cls.exe = session.scratch_copy("Sheetmosaic.exe")
            cls.cwd = session.cwd
            program, main_window = session.start_main(cls.exe)
            session.drv1("close", main_window["hwnd"])
            cls.exit_code = program.wait(timeout=30)
            cls.titles_after = [w["title"] for w in session.drv("list-windows", "--all")]

    def test_wm_close_ends_the_program_with_exit_code_0(self):
        self.assertEqual(self.exit_code, 0)
        self.assertNotIn(MAIN_TITLE, self.titles_after)

    def test_settings_are_written_beside_the_executable(self):
        self.assertTrue(os.path.exists(os.path.join(os.path.dirname(self.exe), "Sheetmosaic.ini")),
                        "no Sheetmosaic.ini beside the executable")
        self.assertEqual(os.listdir(self.cwd), [], "files written into the working folder")


if __name__ == "__main__":
    main()
