"""The keyboard at start: the grid, first in the window's tab order, holds the focus, so
the arrow keys move through the thumbnails without a click into the grid first; F5 starts
a capture wherever the keyboard is in the main window."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main  # noqa: E402
from capture_support import CaptureRig  # noqa: E402

# Sorted by sheet number: A-103 (none), J-101, A-101, A-102; three columns, two rows.
SHEETS = ["A-101.dxf", "A-102.dxf", "A-103.dxf", "J-101.dxf"]


class KeyboardFocusTest(unittest.TestCase):
    def test_arrow_down_moves_a_row_of_thumbnails_without_a_click_into_the_grid(self):
        with Session("keyboard_focus") as s:
            rig = CaptureRig(s, SHEETS, ["--active", "2"])  # the first cell
            rig.capture(expected_items=4)
            self.assertEqual(rig.combo()["cursel"], 0)
            s.drv1("key", "--hwnd", rig.hwnd, "DOWN")
            # The grid moves down one row (three drawings on): the list follows to item 3.
            # Had the drop-down list the focus, it would step one item; had nothing, none.
            s.poll(lambda: rig.combo()["cursel"] != 0, timeout=30, what="the key to move the selection")
            self.assertEqual(rig.combo()["cursel"], 3)

            # F5 in the grid captures.
            before = len(rig.events())
            s.drv1("key", "--hwnd", rig.hwnd, "116")  # VK_F5
            rig.wait_pass(before, 4)
            # The pass ends on the drawing active in the CAD program: A-103 again.
            self.assertEqual(rig.combo()["cursel"], 0)
            # A click on the drop-down list takes the keyboard there (Esc closes the list it
            # opens): Down there steps one item (in the grid it would go a row down, to item 3).
            # F5 captures from there as well.
            combo = [c for c in s.children(rig.hwnd) if c["class"].lower() == "combobox"][0]
            s.drv1("click", combo["hwnd"], 20, 10)
            s.drv1("key", "--hwnd", rig.hwnd, "ESCAPE", "DOWN")
            s.poll(lambda: rig.combo()["cursel"] != 0, timeout=30, what="Down in the drop-down list")
            self.assertEqual(rig.combo()["cursel"], 1)
            before = len(rig.events())
            s.drv1("key", "--hwnd", rig.hwnd, "116")
            rig.wait_pass(before, 4)


if __name__ == "__main__":
    main()
