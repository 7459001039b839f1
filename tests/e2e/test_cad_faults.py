"""Faults of the CAD program during a capture: hung from the first message, closed in the
middle of the pass, and a DXF export slower than the pause. Sheetmosaic never crashes or
hangs, keeps what it captured, and ends cleanly."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import DriverError, Session, main  # noqa: E402
from capture_support import CAPTURE_BUTTON, CaptureRig, pass_bound_s, progress_label  # noqa: E402

WHITE = (255, 255, 255)


class CadFaultsTest(unittest.TestCase):
    def finish(self, s, rig):
        s.drv1("close", rig.hwnd)
        self.assertEqual(rig.app.wait(timeout=60), 0)

    def test_hung_before_the_pass(self):
        with Session("fault_hung_first") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ["--hang-after", "0"])
            started = time.monotonic()
            s.drv1("click", rig.hwnd, *CAPTURE_BUTTON)
            s.poll(lambda: rig.first("hang"), timeout=60, what="the click to reach the CAD program")
            # The pass is over within one wait for the hung program and the query's pauses.
            rig.wait_until_idle(pass_bound_s(0, hung_waits=1))
            print("pass against a CAD program hung from the start: %.1f s" % (time.monotonic() - started))
            self.assertEqual(rig.combo()["count"], 0)  # no screen size: nothing captured
            self.assertEqual(progress_label(s, rig.hwnd), ("CAD プログラムが応答しません", True))
            self.finish(s, rig)

    def test_minimised_is_restored_before_the_pass(self):
        with Session("minimised_restored") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ["--minimized"])
            frame = rig.ready["frame"]
            self.assertTrue(s.drv1("window-info", frame)["iconic"])
            rig.capture(expected_items=2)
            self.assertFalse(s.drv1("window-info", frame)["iconic"])
            self.finish(s, rig)

    def test_hung_while_minimised(self):
        with Session("fault_hung_minimised") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ["--minimized", "--hang-after", "0"])
            frame = rig.ready["frame"]
            # The first message the simulator takes, one of its test channel, hangs it.
            with self.assertRaises(DriverError):
                s.drv1("send-copydata", frame, 2, "hang", "--timeout-ms", 1000)
            s.poll(lambda: rig.first("hang"), timeout=60, what="the simulator to hang")
            self.assertTrue(s.drv1("window-info", frame)["iconic"])
            self.assertEqual(s.drv1("foreground", rig.hwnd)["hwnd"], rig.hwnd)
            s.drv1("click", rig.hwnd, *CAPTURE_BUTTON)
            # The label saying so proves that the click arrived and that the restore gave up
            # on the hung program instead of waiting for it.
            s.poll(lambda: progress_label(s, rig.hwnd) == ("CAD プログラムが応答しません", True), timeout=180,
                   what="the pass to get past the restore and give up")
            # The pass gives up on the hung program after its bounded waits; then it answers again.
            rig.wait_until_idle(pass_bound_s(0, hung_waits=2))
            self.assertTrue(s.drv1("window-info", frame)["iconic"])
            self.assertEqual(s.drv1("foreground")["hwnd"], rig.hwnd)
            self.assertEqual(rig.combo()["count"], 0)  # no screen size: nothing captured
            self.finish(s, rig)

    def test_closed_in_the_middle_of_the_pass(self):
        with Session("fault_closed") as s:
            # The second drawing's zoom is the 14th command: the program closes right there.
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf", "A-201.dxf"], ["--exit-after", "14"])
            s.drv1("click", rig.hwnd, *CAPTURE_BUTTON)
            s.poll(lambda: rig.cad.popen.poll() is not None, timeout=120, what="the simulator to close")
            s.poll(lambda: rig.combo()["count"] == 3, timeout=120, what="the pass to end")
            rig.wait_until_idle()
            s.screenshot("after_closed_pass")
            # The drawing captured before the close keeps its picture (not a white cell).
            items = rig.combo()["items"]
            first = [i for i in items if i["text"].endswith("A-101.dwg")][0]
            col, row = first["data"] % 3, first["data"] // 3
            picture = s.wait_still(*rig.thumbnail_area(col, row), "first_cell")
            self.assertTrue(any(p != WHITE for line in picture for p in line))
            self.finish(s, rig)

    def test_slow_export_misses_only_the_attribute(self):
        with Session("fault_slow_dxf") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ["--dxf-delay", "1500"])
            rig.capture(expected_items=2)
            texts = sorted(i["text"] for i in rig.combo()["items"])
            # The file is written after the pause: the previous drawing's file is deleted
            # first, so neither value is read.
            self.assertEqual(texts, [":A-101.dwg", ":A-102.dwg"])
            zooms = [e for e in rig.events("copydata") if e["text"].startswith("\u0003ZOOM PRE")]
            self.assertEqual(len(zooms), 2)
            self.finish(s, rig)


if __name__ == "__main__":
    main()
