"""The capture when things are not as they should be: no attribute wanted, no CAD
program, an answer that cannot be used, and a CAD program that stops responding.
Sheetmosaic never hangs and always ends cleanly."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main, win_path  # noqa: E402
from capture_support import (CAPTURE_BUTTON, HUNG_WAIT_MS, LOAD_FACTOR, SAMPLES, CaptureRig,  # noqa: E402
                             pass_bound_s, progress_label, wait_until_idle)


class CaptureFaultsTest(unittest.TestCase):
    def close_cleanly(self, s, rig_or_app, hwnd):
        s.drv1("close", hwnd)
        app = rig_or_app.app if hasattr(rig_or_app, "app") else rig_or_app
        self.assertEqual(app.wait(timeout=60), 0)

    def test_attribute_reading_switched_off(self):
        with Session("capture_no_attribute") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ini="[Vornshot]\r\nCmtGetFlag=0\r\n")
            rig.capture(expected_items=2)
            self.assertEqual(sorted(i["text"] for i in rig.combo()["items"]), [":A-101.dwg", ":A-102.dwg"])
            self.assertFalse(any("DXFOUT" in e["text"] for e in rig.events("copydata")))
            self.close_cleanly(s, rig, rig.hwnd)

    def test_no_cad_program_running(self):
        with Session("capture_no_cad") as s:
            exe = s.scratch_copy("Sheetmosaic.exe")
            app, main_window = s.start_main(exe)
            s.drv1("click", main_window["hwnd"], *CAPTURE_BUTTON)
            wait_until_idle(s, main_window["hwnd"])  # the click was handled
            combo = [c for c in s.children(main_window["hwnd"]) if c["class"].lower() == "combobox"][0]
            self.assertEqual(s.drv1("combo-items", combo["hwnd"])["count"], 0)
            self.assertFalse(os.path.exists(os.path.join(os.path.dirname(exe), "Sheetmosaic.dxf")))
            # Said where the progress shows, until the next capture.
            self.assertEqual(progress_label(s, main_window["hwnd"]), ("CAD プログラムが見つかりませんでした", True))
            s.start(s.require("cadsim.exe"), "--pos", "770,0", "--screen", "510,1000",
                    win_path(os.path.join(SAMPLES, "A-101.dxf")))
            s.wait_window(prefix="AutoCAD")
            s.drv1("click", main_window["hwnd"], *CAPTURE_BUTTON)
            s.poll(lambda: s.drv1("combo-items", combo["hwnd"])["count"] == 1, timeout=pass_bound_s(1),
                   what="the capture once the CAD program runs")
            wait_until_idle(s, main_window["hwnd"])
            self.assertFalse(progress_label(s, main_window["hwnd"])[1])
            self.close_cleanly(s, app, main_window["hwnd"])

    def test_unusable_screen_size_ends_the_pass_before_any_zoom(self):
        with Session("capture_unusable") as s:
            # Without a text window the read-only SCREENSIZE cannot be read back.
            rig = CaptureRig(s, ["A-101.dxf"], ["--text-window", "none"])
            s.drv1("click", rig.hwnd, *CAPTURE_BUTTON)
            s.poll(lambda: len(rig.events("copydata")) >= 2, timeout=30, what="the screen-size query")
            rig.wait_until_idle()  # the pass is over
            self.assertEqual([e["text"] for e in rig.events("copydata")], ["'SETVAR SCREENSIZE\r", "\u0003"])
            self.assertEqual(rig.combo()["count"], 0)
            # Why it cannot be read, and Sheetmosaic in front again, as after a capture.
            self.assertEqual(progress_label(s, rig.hwnd),
                             ("CAD プログラムのテキスト ウィンドウが見つかりませんでした", True))
            self.assertEqual(s.drv1("foreground")["hwnd"], rig.hwnd)
            self.close_cleanly(s, rig, rig.hwnd)

    def test_hung_cad_program_ends_the_pass_and_sheetmosaic_stays_responsive(self):
        with Session("capture_hung") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"], ["--hang-after", "5"])
            s.drv1("click", rig.hwnd, *CAPTURE_BUTTON)
            s.poll(lambda: rig.first("hang"), timeout=60, what="the CAD program to hang")
            # While its message to the CAD program waits, Sheetmosaic still answers messages.
            s.ping(rig.hwnd, LOAD_FACTOR * HUNG_WAIT_MS)
            # The pass ends: one full wait for the hung program, short probes after it.
            rig.wait_until_idle(pass_bound_s(2, hung_waits=1))
            s.screenshot("after_hung_pass")
            self.close_cleanly(s, rig, rig.hwnd)


if __name__ == "__main__":
    main()
