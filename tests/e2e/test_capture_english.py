"""The capture against an English CAD program (the simulator with `--text-window en`): with
the fixed pauses and with "SyncFlag=1" every thumbnail is its drawing's picture and every
sheet number is read, and the CAD program gets the same conversation as a Japanese one."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import main, win_path  # noqa: E402
from capture_support import assert_fixed_pause_conversation, assert_null_after_each_command  # noqa: E402
from test_capture_synced import LIGHT_TIMING, CapturedSheetsCase, SyncedCaptureCase  # noqa: E402

ENGLISH = ("--text-window", "en")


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
            assert_fixed_pause_conversation(self, drawing, dxf_path)
        assert_null_after_each_command(self, log.sequence())


class EnglishSynced(EnglishCadProgram, SyncedCaptureCase, unittest.TestCase):
    SESSION_NAME = "capture_english_synced"
    CAD_OPTIONS = ENGLISH
    TIMING = LIGHT_TIMING


if __name__ == "__main__":
    main()
