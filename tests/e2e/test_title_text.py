"""Title-block text from a drawing of another firm, end to end: a title with characters that
code page 932 cannot hold reaches the export as "\\U+XXXX" escapes and shows decoded in the
tooltip and the saved CSV; tags named in small letters in "IndexAttNames" find the upper-case
attributes; a value that a spreadsheet would run as a formula reaches the CSV with its
leading apostrophe."""
import csv
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SharedSession, main, win_path  # noqa: E402
from capture_support import PITCH_X, SAMPLES, CaptureRig  # noqa: E402
import context_menu  # noqa: E402

# "𠮷" lies beyond U+FFFF (two escapes), "野" is in code page 932, Hangul is not.
TITLE = "\U00020BB7野 평면도"
FORMULA = "=SUM(1,2)"
INI = "[Vornshot]\r\nIndexAttNames=ztitle,zitem9\r\n"
BACKSPACE = "0x08"


def sample_with(values):
    """A-101's sample with the values of the named attributes of its title block replaced
    (each attribute's value stands on the line after the last "  1" before its tag)."""
    with open(os.path.join(SAMPLES, "A-101.dxf"), encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    for tag, value in values.items():
        at = max(i for i, line in enumerate(lines) if line == tag)
        code = max(i for i in range(at) if lines[i] == "  1")
        lines[code + 1] = value
    return "\r\n".join(lines).encode("utf-8")


class TitleTextTest(SharedSession, unittest.TestCase):
    SESSION_NAME = "title_text"

    @classmethod
    def set_up_session(cls):
        folder = os.path.join(cls.s.artifacts, "drawings")
        os.makedirs(folder)
        with open(os.path.join(folder, "K-101.dxf"), "wb") as f:
            f.write(sample_with({"ZTITLE": TITLE, "ZITEM9": FORMULA}))
        cls.rig = CaptureRig(cls.s, ["K-101.dxf"], ini=INI, folder=folder)
        cls.rig.capture(expected_items=1)
        cls.s.screenshot("after_capture")

    def test_1_the_export_holds_the_title_as_escapes(self):
        # The capture's own export, left beside the program: the proof that the escapes
        # were there to decode.
        with open(os.path.join(self.rig.app_dir, "Sheetmosaic.dxf"), "rb") as f:
            exported = f.read()
        self.assertIn(b"\\U+D842\\U+DFB7\x96\xec \\U+D3C9\\U+BA74\\U+B3C4\r\n", exported)
        self.assertIn(b"\r\n=SUM(1,2)\r\n", exported)

    def test_2_tooltip_shows_the_title_decoded(self):
        grid = self.rig.grid()
        # From outside the grid onto the cell, so the tooltip sees an entry.
        self.s.drv1("move", grid["hwnd"], 2 * PITCH_X, 5)
        self.s.drv1("move", grid["hwnd"], 120, 100)
        self.s.drv1("move", grid["hwnd"], 121, 101)

        text = self.s.wait_for_tooltip("the tooltip over K-101")
        self.s.screenshot("tooltip")
        self.assertEqual(text, "K-101.dwg\r\nA-101\r\nztitle: %s\r\nzitem9: %s" % (TITLE, FORMULA))

    def test_3_csv_has_the_title_decoded_and_the_formula_guarded(self):
        path = os.path.join(self.s.artifacts, "list.csv")
        grid = self.rig.grid()
        context_menu.choose(self.s, grid["hwnd"], "一覧を保存...")
        dialog = self.s.wait_window(cls="#32770", timeout_ms=30000)
        self.s.drv1("key", "--hwnd", dialog["hwnd"], "END", *[BACKSPACE] * 40)
        self.s.drv1("type", "--hwnd", dialog["hwnd"], win_path(path))
        self.s.drv1("key", "--hwnd", dialog["hwnd"], "RETURN")
        self.s.poll(lambda: os.path.exists(path), timeout=30, what="the CSV file")
        self.rig.wait_until_idle()
        with open(path, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline="")))
        header, row = rows[0], rows[1]
        self.assertEqual(len(rows), 2, rows)
        self.assertEqual(row[header.index("ファイル名")], "K-101.dwg")
        self.assertEqual(row[header.index("ztitle")], TITLE)
        self.assertEqual(row[header.index("zitem9")], "'" + FORMULA)
        # Written in quotes for its comma, the apostrophe inside them.
        self.assertIn(b",\"'=SUM(1,2)\",", data)


if __name__ == "__main__":
    main()
