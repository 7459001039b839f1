"""Sheetmosaic stays on top. Standing over the middle of the CAD view, where every picture
is taken, it must not end up in the thumbnails, and after the capture it stands exactly
where it stood. (Wine's screen copy leaves other windows of its desktop out anyway, so this
shows that keeping the window out of the way costs nothing: the window comes back to the
pixel and the pictures equal fresh grabs of the views.)"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main  # noqa: E402
from capture_support import CELL_W, CaptureRig  # noqa: E402

SHEETS = ["A-101.dxf", "A-102.dxf"]
COMMANDS_PER_DRAWING = 10


def overlaps(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and b["top"] < a["bottom"]


class OwnWindowOverTheViewTest(unittest.TestCase):
    def test_capture_with_the_window_over_the_grab_area(self):
        with Session("own_window_over_view") as s:
            rig = CaptureRig(s, SHEETS)
            view = s.drv1("window-info", rig.ready["view"])
            w, h = rig.ready["view_width"], rig.ready["view_height"]
            gx, gy = view["rect"]["left"] + (w - 240) // 2, view["rect"]["top"] + (h - 168) // 2
            area = {"left": gx, "top": gy, "right": gx + 240, "bottom": gy + 168}
            placed = s.drv1("set-pos", rig.hwnd, gx - 100, gy - 60)["rect"]
            self.assertTrue(overlaps(placed, area), (placed, area))

            rig.capture(expected_items=2)
            self.assertEqual(s.drv1("window-info", rig.hwnd)["rect"], placed)

            # Back to the top left, where its cells can be read off the screen.
            s.drv1("set-pos", rig.hwnd, 0, 0)
            events = [e for e in rig.events() if e.get("event") in ("copydata", "mdiactivate")]
            first = next(i for i, e in enumerate(events) if e["event"] == "copydata")
            events = events[first + 2:]  # after the screen-size query
            zooms = {}
            for k in range(len(SHEETS)):
                block = events[k * (COMMANDS_PER_DRAWING + 1):(k + 1) * (COMMANDS_PER_DRAWING + 1)]
                zooms[block[0]["name"]] = (block[5]["text"], block[6]["text"])
            opening = {"A-101.dwg": 0, "A-102.dwg": 1}
            cells = {}
            for p, item in enumerate(rig.combo()["items"]):
                name = item["text"].split(":", 1)[1]
                rig.control("activate %d" % opening[name])
                for text in zooms[name]:
                    self._send(s, text)

                # The view repaints after the zooms: grab it again until it equals the cell.
                def same_as_fresh_grab():
                    expected = rig.grab(gx + 1, gy + 1, CELL_W - 2, 166, "expected_" + name)
                    cell = cells[name] = rig.thumbnail_in_cell(p % 3, p // 3, "cell_%d" % p)
                    same = sum(1 for a, b in zip(sum(cell, []), sum(expected, [])) if a == b)
                    return same / (238 * 166) > 0.999

                s.poll(same_as_fresh_grab, timeout=60, what="cell %d to show %s as a fresh grab does" % (p, name))
                self._send(s, "\u0003ZOOM PRE\r")
            self.assertNotEqual(cells["A-101.dwg"], cells["A-102.dwg"])
            s.drv1("close", rig.hwnd)
            self.assertEqual(rig.app.wait(timeout=60), 0)

    def _send(self, s, text):
        probe = s.require("linkprobe.exe")
        escaped = text.replace("\\", "\\\\").replace("\r", "\\r").replace("\u0003", "\\003")
        subprocess.run(["wine", probe, "send", escaped], env=s.env.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, cwd=s.cwd)


if __name__ == "__main__":
    main()
