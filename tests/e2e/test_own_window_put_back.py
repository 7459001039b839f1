"""Sheetmosaic stays on top, and a capture leaves it where it stood. Standing over the
middle of the CAD view, where every picture is taken, the window is put back to the pixel
after the pass, and every cell equals a fresh grab of its drawing's view. (Wine's screen
copy leaves the other windows of its desktop out of a grab anyway, so whether the window
would have shown in a picture is decided, and tested, in the native capture tests.)"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main  # noqa: E402
from capture_support import CELL_W, ZOOM_BACK, CaptureRig  # noqa: E402

SHEETS = ["A-101.dxf", "A-102.dxf"]


def overlaps(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and b["top"] < a["bottom"]


class OwnWindowPutBackTest(unittest.TestCase):
    def test_window_over_the_view_is_put_back_exactly_and_cells_equal_fresh_grabs(self):
        with Session("own_window_put_back") as s:
            rig = CaptureRig(s, SHEETS)
            view = s.drv1("window-info", rig.ready["view"])
            w, h = rig.ready["view_width"], rig.ready["view_height"]
            gx, gy = view["rect"]["left"] + (w - 240) // 2, view["rect"]["top"] + (h - 168) // 2
            area = {"left": gx, "top": gy, "right": gx + 240, "bottom": gy + 168}
            placed = s.drv1("set-pos", rig.hwnd, gx - 100, gy - 60)["rect"]
            self.assertTrue(overlaps(placed, area), (placed, area))

            log = rig.capture(expected_items=2)
            self.assertEqual(s.drv1("window-info", rig.hwnd)["rect"], placed)

            # Back to the top left, where its cells can be read off the screen.
            s.drv1("set-pos", rig.hwnd, 0, 0)
            zooms = {d.name: d.zooms() for d in log.drawings}
            self.assertEqual(sorted(zooms), ["A-101.dwg", "A-102.dwg"])
            opening = {"A-101.dwg": 0, "A-102.dwg": 1}
            cells = {}
            for p, item in enumerate(rig.combo()["items"]):
                name = item["text"].split(":", 1)[1]
                rig.control("activate %d" % opening[name])
                self.assertEqual(len(zooms[name]), 2, zooms[name])
                for text in zooms[name]:
                    rig.send(text)

                # The view repaints after the zooms: grab it again until it equals the cell.
                def same_as_fresh_grab():
                    expected = rig.grab(gx + 1, gy + 1, CELL_W - 2, 166, "expected_" + name)
                    cell = cells[name] = rig.thumbnail_in_cell(p % 3, p // 3, "cell_%d" % p)
                    same = sum(1 for a, b in zip(sum(cell, []), sum(expected, [])) if a == b)
                    return same / (238 * 166) > 0.999

                s.poll(same_as_fresh_grab, timeout=60, what="cell %d to show %s as a fresh grab does" % (p, name))
                rig.send(ZOOM_BACK)
            self.assertNotEqual(cells["A-101.dwg"], cells["A-102.dwg"])
            s.drv1("close", rig.hwnd)
            self.assertEqual(rig.app.wait(timeout=60), 0)


if __name__ == "__main__":
    main()
