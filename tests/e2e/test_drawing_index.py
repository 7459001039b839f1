"""The drawing index end to end, with two extra title-block tags ("IndexAttNames"): the
tooltip over a cell, the copied list, the list saved as CSV (read back byte for byte), the
grid saved as PNG (every drawing, no cell selected), saves that fail on a read-only file
and on a file held open elsewhere (the file stays as it was, a message says why), and
"並べ替え" re-sorting the grid and the drop-down."""
import os
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SharedSession, main, read_bmp, win_path  # noqa: E402
from capture_support import CELL_W, GRAY, PITCH_X, PITCH_Y, CaptureRig  # noqa: E402
import context_menu  # noqa: E402

SHEETS = ["A-101.dxf", "A-102.dxf", "A-103.dxf", "A-201.dxf", "S-101.dxf", "J-101.dxf"]
INI = "[Vornshot]\r\nIndexAttNames= ZTITLE , ZITEM9\r\n"
# The order of the standard sort (the filled numbers as text), of natural order and of
# discipline order (S before A, then natural order; no number last).
TEXT_ORDER = ["A-103.dwg", "J-101.dwg", "A-101.dwg", "A-102.dwg", "A-201.dwg", "S-101.dwg"]
NATURAL_ORDER = ["A-101.dwg", "A-102.dwg", "A-201.dwg", "S-101.dwg", "J-101.dwg", "A-103.dwg"]
DISCIPLINE_ORDER = ["S-101.dwg", "A-101.dwg", "A-102.dwg", "A-201.dwg", "J-101.dwg", "A-103.dwg"]
# Each drawing's fields: sheet number, ZTITLE, ZITEM9.
FIELDS = {
    "A-101.dwg": ("A-101", "SITE PLAN", "9"),
    "A-102.dwg": ("A-102", "GROUND FLOOR PLAN", "10"),
    "A-103.dwg": ("", "", ""),
    "A-201.dwg": ("A-201", "ELEVATIONS", "11"),
    "S-101.dwg": ("S-101", "STRUCTURAL FRAME", "2"),
    "J-101.dwg": ("意匠-1", "1階平面図", "12"),
}
BACKSPACE = "0x08"


def copied_text(order):
    return "".join("%s\t%s\t%s\t%s\r\n" % (FIELDS[n][0], n, FIELDS[n][1], FIELDS[n][2]) for n in order)


def csv_bytes(order):
    rows = ["シート番号,ファイル名,ZTITLE,ZITEM9,重複"]
    rows += ["%s,%s,%s,%s," % (FIELDS[n][0], n, FIELDS[n][1], FIELDS[n][2]) for n in order]
    return b"\xef\xbb\xbf" + "".join(r + "\r\n" for r in rows).encode("utf-8")


class DrawingIndexTest(SharedSession, unittest.TestCase):
    SESSION_NAME = "drawing_index"

    @classmethod
    def set_up_session(cls):
        cls.rig = CaptureRig(cls.s, SHEETS, ini=INI)
        cls.rig.capture(expected_items=len(SHEETS))
        cls.s.screenshot("after_capture")
        cls.thumbs = {name: cls.rig.thumbnail_in_cell(p % 3, p // 3, "thumb_%d" % p)
                      for p, name in enumerate(TEXT_ORDER)}

    def setUp(self):
        self.grid = self.rig.grid()

    def names_in_list(self):
        return [i["text"].split(":", 1)[1] for i in self.rig.combo()["items"]]

    def choose(self, caption):
        context_menu.choose(self.s, self.grid["hwnd"], caption)

    def save_as(self, caption, path):
        """Chooses a save entry and types path into the Save As dialog."""
        self.choose(caption)
        dialog = self.s.wait_window(cls="#32770", timeout_ms=30000)
        self.s.screenshot("save_dialog")
        self.s.drv1("key", "--hwnd", dialog["hwnd"], "END", *[BACKSPACE] * 40)
        self.s.drv1("type", "--hwnd", dialog["hwnd"], win_path(path))
        self.s.drv1("key", "--hwnd", dialog["hwnd"], "RETURN")
        return dialog

    def message_after_failed_save(self, dialog):
        """Confirms the overwrite prompt of the Save As dialog, then waits for the message box
        and closes it; returns its texts."""
        # The dialog stays on screen until the prompt shows, so the prompt is told by its owner.
        prompt = self.s.wait_window(cls="#32770", owner=dialog["hwnd"], timeout_ms=30000)
        self.s.drv1("key", "--hwnd", prompt["hwnd"], "RETURN")  # the prompt's default: replace
        box = self.s.wait_window(title="Sheetmosaic", cls="#32770", timeout_ms=30000)
        self.s.screenshot("save_failed")
        texts = [c["title"] for c in self.s.children(box["hwnd"])]
        self.s.drv1("close", box["hwnd"])
        self.s.drv1("wait-gone", box["hwnd"], "--timeout-ms", 20000)
        return texts

    def test_1_tooltip_shows_the_file_name_sheet_number_and_the_tags(self):
        # From outside the grid onto A-101's cell (position 2), so the tooltip sees an entry.
        self.s.drv1("move", self.grid["hwnd"], 5 * PITCH_X, 5)
        self.s.drv1("move", self.grid["hwnd"], 2 * PITCH_X + 120, 100)
        self.s.drv1("move", self.grid["hwnd"], 2 * PITCH_X + 121, 101)

        text = self.s.wait_for_tooltip("the tooltip over A-101")
        self.s.screenshot("tooltip")
        self.assertEqual(text, "A-101.dwg\r\nA-101\r\nZTITLE: SITE PLAN\r\nZITEM9: 9")

    def test_2_copied_list_has_a_column_per_tag(self):
        self.s.drv1("move", self.grid["hwnd"], 120, 94)
        self.choose("一覧をコピー")
        self.s.wait_for_clipboard(copied_text(TEXT_ORDER), "the list on the clipboard")

    def test_3_saved_csv_reads_back_byte_for_byte(self):
        path = os.path.join(self.s.artifacts, "list.csv")
        self.save_as("一覧を保存...", path)
        self.s.poll(lambda: os.path.exists(path), timeout=30, what="the CSV file")
        self.rig.wait_until_idle()
        with open(path, "rb") as f:
            self.assertEqual(f.read(), csv_bytes(TEXT_ORDER))

    def test_4_saved_png_shows_every_drawing_unselected(self):
        path = os.path.join(self.s.artifacts, "grid.png")
        self.save_as("画像で保存...", path)
        self.s.poll(lambda: os.path.exists(path), timeout=30, what="the PNG file")
        self.rig.wait_until_idle()
        bmp = os.path.join(self.s.artifacts, "grid_from_png.bmp")
        subprocess.run(["convert", path, "-type", "TrueColor", "BMP3:" + bmp], check=True, timeout=60)
        picture = read_bmp(bmp)
        self.assertEqual((len(picture[0]), len(picture)), (3 * PITCH_X, 2 * PITCH_Y))
        for p, name in enumerate(TEXT_ORDER):
            x, y = (p % 3) * PITCH_X, (p // 3) * PITCH_Y
            self.assertEqual(picture[y + 10][x + 200], GRAY, "the band of %s" % name)
            thumb = [row[x + 1:x + CELL_W - 1] for row in picture[y + 21:y + 21 + 166]]
            self.assertEqual(thumb, self.thumbs[name], name)

    def test_5_failed_saves_leave_the_file_and_say_why(self):
        path = os.path.join(self.s.artifacts, "kept.csv")
        old = b"old list\r\n"
        with open(path, "wb") as f:
            f.write(old)
        os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        try:
            texts = self.message_after_failed_save(self.save_as("一覧を保存...", path))
            self.assertTrue(any("に書き込めません" in t and "読み取り専用" in t for t in texts), texts)
        finally:
            os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), old)

        holder = subprocess.Popen(["wine", self.s.require("smdriver.exe"), "hold-file", win_path(path)],
                                  env=self.s.env.env, cwd=self.s.cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            self.assertIn(b'"held"', holder.stdout.readline())
            texts = self.message_after_failed_save(self.save_as("一覧を保存...", path))
            self.assertTrue(any("に書き込めません" in t and "他のプログラムで開かれている" in t for t in texts), texts)
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
            holder.stdout.close()
        with open(path, "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertFalse(os.path.exists(path + ".tmp"))

    def test_6_sort_submenu_resorts_the_grid_and_the_list(self):
        for caption, order in (("自然順", NATURAL_ORDER), ("分野順", DISCIPLINE_ORDER), ("標準", TEXT_ORDER)):
            self.choose(caption)
            self.s.poll(lambda: self.names_in_list() == order, timeout=30,
                        what="the list in the order of %s" % caption)
            self.rig.wait_until_idle()
            for p, name in enumerate(order):
                cell = self.s.wait_still(*self.rig.thumbnail_area(p % 3, p // 3), "%s_%d" % (caption, p))
                self.assertEqual(cell, self.thumbs[name], "%s: cell %d should show %s" % (caption, p, name))
        self.choose("自然順")
        self.s.poll(lambda: self.names_in_list() == NATURAL_ORDER, timeout=30, what="natural order again")
        texts = [i["text"] for i in self.rig.combo()["items"]]
        # Nothing is filled with blanks in this order.
        self.assertEqual(texts[0], "A-101:A-101.dwg")
        self.assertEqual(texts[-1], ":A-103.dwg")


if __name__ == "__main__":
    main()
