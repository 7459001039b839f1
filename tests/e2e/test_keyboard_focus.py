"""The keyboard at start: the grid, first in the window's tab order, holds the focus, so
the arrow keys move through the thumbnails without a click into the grid first."""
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


if __name__ == "__main__":
    main()
