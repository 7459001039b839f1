"""The capture against an English CAD program (the simulator with `--text-window en`): with
the fixed pauses and with "SyncFlag=1" every thumbnail is its drawing's picture and every
sheet number is read, and the CAD program gets the same conversation as a Japanese one."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import main, win_path  # noqa: E402
from capture_support import (PAUSE_AFTER_ACTIVATION_MS, PAUSE_AFTER_ZOOM_BACK_MS,  # noqa: E402
                             PAUSE_AFTER_ZOOM_MS, assert_null_after_each_command)
from test_capture_synced import LIGHT_TIMING, CapturedSheetsCase, SyncedCaptureCase  # noqa: E402

ENGLISH = ("--text-window", "en")
TOLERANCE_MS = 5  # the simulator's clock and Sleep's granularity differ by a few ms


class EnglishCadProgram:
    def test_0_the_simulator_speaks_english(self):
        history = self.s.drv1("window-text", self.rig.ready["history"])["text"].split("\r\n")
        self.assertTrue(any(line.startswith("SCREENSIZE = ") and line.endswith(" (read only)") for line in history),
                        history[-20:])
        self.assertTrue(any(line.startswith("Enter new value for LIMMIN <") and line.endswith(">: *Cancel*")
                            for line in history), history[-20:])
        self.assertEqual(self.s.drv1("window-text", self.rig.ready["prompt"])["text"], "Command: ")


class EnglishFixedPauses(EnglishCadProgram, CapturedSheetsCase, unittest.TestCase):
    SESSION_NAME = "capture_english_fixed"
    CAD_OPTIONS = ENGLISH
    SYNCED = False

    def test_2_the_conversation_and_its_pauses_are_those_of_a_japanese_program(self):
        log = self.rig.last_pass
        dxf_path = win_path(os.path.join(self.rig.app_dir, "Sheetmosaic.dxf"))
        self.assertEqual([c["text"] for c in log.opening], ["'SETVAR SCREENSIZE\r", "\u0003"])
        self.assertEqual(len(log.drawings), len(self.SHEETS))
        for drawing in log.drawings:
            texts = drawing.texts()
            self.assertEqual(texts[0:4], ["'SETVAR LIMMIN\r", "\u0003", "'SETVAR LIMMAX\r", "\u0003"], drawing.name)
            self.assertRegex(texts[4], r"^\u0003ZOOM -?\d+\.\d+,-?\d+\.\d+\r-?\d+\.\d+,-?\d+\.\d+\r$")
            self.assertRegex(texts[5], r"^\u0003ZOOM \d+\.\d{3}X\r$")
            self.assertEqual(texts[6:], ["\u0003ZOOM PRE\r", "\u0003FILEDIA 0\r",
                                         "DXFOUT\r" + dxf_path + "\rV 2004 16\r", "'FILEDIA 1\r"], drawing.name)
            t = [drawing.activation["t"]] + [c["t"] for c in drawing.commands]
            self.assertGreaterEqual(t[1] - t[0], PAUSE_AFTER_ACTIVATION_MS - TOLERANCE_MS, "wait after the activation")
            self.assertGreaterEqual(t[7] - t[6], PAUSE_AFTER_ZOOM_MS - TOLERANCE_MS, "wait after the factor zoom")
            self.assertGreaterEqual(t[8] - t[7], PAUSE_AFTER_ZOOM_BACK_MS - TOLERANCE_MS, "wait after ZOOM PRE")
        assert_null_after_each_command(self, log.sequence())


class EnglishSynced(EnglishCadProgram, SyncedCaptureCase, unittest.TestCase):
    SESSION_NAME = "capture_english_synced"
    CAD_OPTIONS = ENGLISH
    TIMING = LIGHT_TIMING


if __name__ == "__main__":
    main()
