"""What the command-run scripts share: a CaptureRig whose settings name a LISP file and a
command, the second tool button, the question box, waiting for a run to end, and reading
what was sent and what the list holds afterwards."""
import os

from harness import win_path
from capture_support import CaptureRig, pass_bound_s
import context_menu

COMMAND_BUTTON = (100, 12)  # client point of the second tool button
BOX_TITLE = "Sheetmosaic"
WS_DISABLED = 0x08000000


def ini_for(lisp, command, name="", extra=""):
    return "[Vorn]\r\nLispFileName=%s\r\nLispCommand=%s\r\nLispCmdName=%s\r\n%s" % (
        win_path(lisp), command, name, extra)


class CommandRunCase:
    """Mixed in before unittest.TestCase. `LISP` is the file each drawing loads; `SHEETS` the
    drawings the simulator opens."""
    LISP = ""
    SHEETS = ["A-101.dxf", "A-102.dxf", "A-103.dxf"]

    def start(self, s, command, name="", extra_ini=""):
        lisp = os.path.join(s.artifacts, "番号 振り.lsp")
        with open(lisp, "w", encoding="utf-8") as f:
            f.write(self.LISP)
        self.lisp = lisp
        rig = CaptureRig(s, self.SHEETS, cad_options=("--busy-blocks",), ini=ini_for(lisp, command, name, extra_ini))
        rig.capture(len(self.SHEETS))
        return rig

    def button(self, s, rig):
        button = s.child_at(rig.hwnd, 64, 2, 86, 22)
        self.assertIsNotNone(button, "no second tool button")
        return button

    def grid_order(self, rig):
        return [i["text"].split(":", 1)[1] for i in rig.combo()["items"]]

    def answer_box(self, s, expected_text, button="OK"):
        box = s.wait_window(title=BOX_TITLE, timeout_ms=60000)
        texts = [c["title"] for c in s.children(box["hwnd"])]
        self.assertIn(expected_text, texts)
        ok = next(c for c in s.children(box["hwnd"]) if c["class"].lower() == "button" and c["title"] == button)
        s.drv1("click", ok["hwnd"], 5, 5)
        s.drv1("wait-gone", box["hwnd"], "--timeout-ms", 20000)

    def run_all(self, s, rig, shown_name):
        """Presses the second tool button and confirms its question; returns the log's length
        before the click."""
        before = len(rig.events())
        s.drv1("click", rig.hwnd, *COMMAND_BUTTON)
        self.answer_box(s, "\"%s\" を %d 個の図面で実行しますか？" % (shown_name, len(self.SHEETS)))
        return before

    def wait_button_reads(self, s, rig, caption):
        button = self.button(s, rig)
        s.poll(lambda: s.drv1("window-text", button["hwnd"])["text"] == caption, timeout=60,
               what="the command button to read %r again" % caption)
        rig.wait_until_idle()

    def wait_run_over(self, s, rig, caption, ends, before, extra_s=0):
        """Until `ends` commands have ended after event `before`, and the button reads its caption."""
        s.poll(lambda: len(self.since(rig, before, "command_end")) >= ends,
               timeout=pass_bound_s(len(self.SHEETS)) + 60 + extra_s, what="%d commands to end" % ends)
        self.wait_button_reads(s, rig, caption)

    def since(self, rig, before, kind):
        return [e for e in rig.events()[before:] if e.get("event") == kind]

    def sent_texts(self, rig, before):
        return [e["text"] for e in rig.events()[before:] if e.get("event") == "copydata" and e.get("dwData") == 1]

    def copied_list(self, s, rig):
        before = s.drv1("clipboard")
        context_menu.choose(s, rig.grid()["hwnd"], "一覧をコピー")
        s.poll(lambda: s.drv1("clipboard") != before, timeout=30, what="the copied list")
        return s.drv1("clipboard")["text"]

    def listed_results(self, s, rig):
        """The last column of each line of the copied list, in list order."""
        return [line.split("\t")[-1] for line in self.copied_list(s, rig).split("\r\n") if line]
