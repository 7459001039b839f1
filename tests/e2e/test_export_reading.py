"""Reading the drawing's export: a very large export still gives its sheet number without
Sheetmosaic holding the file in memory, and an old export that cannot be deleted is never
taken for the next drawing's."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main, win_path  # noqa: E402
from capture_support import CaptureRig  # noqa: E402

MIB = 1 << 20
PAD_MIB = 100


def sheet_numbers(rig):
    """The drop-down items as (sheet number, caption), the number without its padding."""
    pairs = []
    for item in rig.combo()["items"]:
        comment, _, caption = item["text"].rpartition(":")
        pairs.append((comment.strip(), caption))
    return sorted(pairs, key=lambda p: p[1])


def peak_working_set(s, program, windows_pid):
    """Windows' figure when Wine gives one, else the peak resident size of the Linux process
    (the `wine` process that Session.start started becomes the program's process)."""
    reported = s.drv1("memory", windows_pid)["peak_working_set"]
    if reported > 0:
        return reported, "GetProcessMemoryInfo"
    with open("/proc/%d/status" % program.popen.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024, "VmHWM"
    raise AssertionError("no peak working set for process %d" % program.popen.pid)


class ExportReadingTest(unittest.TestCase):
    def test_a_100_mb_export_gives_its_sheet_number_in_little_memory(self):
        with Session("export_large") as s:
            rig = CaptureRig(s, ["A-101.dxf"], ["--pad-export", str(PAD_MIB)])
            export = os.path.join(rig.app_dir, "Sheetmosaic.dxf")
            try:
                before, _ = peak_working_set(s, rig.app, rig.main["pid"])
                rig.capture(expected_items=1, timeout=300)
                written = rig.events("dxfout")
                self.assertEqual(len(written), 1, written)
                self.assertTrue(written[0]["ok"], written)
                self.assertGreater(os.path.getsize(export), PAD_MIB * MIB)

                self.assertEqual(sheet_numbers(rig), [("A-101", "A-101.dwg")])

                peak, source = peak_working_set(s, rig.app, rig.main["pid"])
                print("peak working set (%s): %.1f MiB before the capture, %.1f MiB after; export %.1f MiB"
                      % (source, before / MIB, peak / MIB, os.path.getsize(export) / MIB))
                # Holding the export would take its whole size; the reader's buffer is a
                # quarter of a MiB, and the thumbnail and the pass need a few MiB more.
                self.assertLess(peak - before, 16 * MIB)
                self.assertLess(peak, os.path.getsize(export) / 2)
            finally:
                if os.path.exists(export):
                    os.remove(export)

    def test_an_old_export_held_open_gives_no_drawing_its_sheet_number(self):
        with Session("export_stale") as s:
            rig = CaptureRig(s, ["A-101.dxf", "A-102.dxf"])
            export = os.path.join(rig.app_dir, "Sheetmosaic.dxf")
            # An export of another drawing, with a sheet number that no open drawing has.
            with open(os.path.join(os.path.dirname(__file__), "..", "..", "tools", "cadsim", "samples",
                                   "A-101.dxf"), "rb") as f:
                old = f.read().replace(b"\r\nA-101\r\n", b"\r\nOLD-9\r\n")
            self.assertIn(b"OLD-9", old)
            with open(export, "wb") as f:
                f.write(old)
            # As an unfinished export would: readable, but neither writable nor deletable.
            holder = subprocess.Popen(["wine", s.require("smdriver.exe"), "hold-file", win_path(export)],
                                      env=s.env.env, cwd=s.cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                self.assertIn(b'"held"', holder.stdout.readline())
                rig.capture(expected_items=2)
                # Both exports were asked for and could not replace the held file.
                written = rig.events("dxfout")
                self.assertEqual(len(written), 2, written)
                self.assertFalse(any(w["ok"] for w in written), written)

                self.assertEqual(sheet_numbers(rig), [("", "A-101.dwg"), ("", "A-102.dwg")])
                with open(export, "rb") as f:
                    self.assertEqual(f.read(), old)
            finally:
                holder.stdin.close()
                holder.wait(timeout=60)
                holder.stdout.close()


if __name__ == "__main__":
    main()
