"""The CAD link's real Win32 side against the simulated CAD program: linkprobe.exe finds
its windows, queries variables and sends commands; the simulator's log shows exactly what
arrived, with one WM_NULL after every command, and a hung program never blocks for long."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, main, win_path  # noqa: E402
from capture_support import (HUNG_WAIT_MS, LOAD_FACTOR, PAUSE_INSIDE_QUERY_MS,  # noqa: E402
                             assert_null_after_each_command)

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "..", "tools", "cadsim", "samples")
SHEETS = ["A-101.dxf", "A-102.dxf", "A-201.dxf"]


class CadLinkTest(unittest.TestCase):
    def run_probe(self, session, *args, timeout=120):
        started = time.monotonic()
        code, lines = session.linkprobe(*args, timeout=timeout)
        return code, lines, time.monotonic() - started

    def start_cad(self, session, *options):
        log = os.path.join(session.artifacts, "cadsim-%d.jsonl" % len(session.programs))
        cadsim = session.require("cadsim.exe")
        files = [win_path(os.path.join(SAMPLES, s)) for s in SHEETS]
        program = session.start(cadsim, "--log", win_path(log), *options, *files)
        session.poll(lambda: any(e.get("event") == "ready" for e in session.read_json_lines(log)),
                     timeout=120, what="the simulator's ready event")
        ready = [e for e in session.read_json_lines(log) if e.get("event") == "ready"][0]
        return program, log, ready

    @staticmethod
    def events(session, log, kind):
        return [e for e in session.read_json_lines(log) if e.get("event") == kind]

    def wait_for_nulls(self, session, log, count):
        """The simulator has taken `count` WM_NULLs: everything sent before them arrived."""
        session.poll(lambda: len(self.events(session, log, "null")) >= count, timeout=30,
                     what="%d WM_NULLs in the simulator's log" % count)

    def test_finds_every_window_reads_variables_and_sends_commands(self):
        with Session("cad_link") as s:
            _, log, ready = self.start_cad(s)
            code, found, _ = self.run_probe(s, "find")
            self.assertEqual(code, 0, found)
            f = found[0]
            self.assertEqual(f["AcadWnd"], ready["frame"])
            self.assertEqual(f["MdiClientWnd"], ready["mdi_client"])
            self.assertEqual(f["AcadTextWnd"], ready["text_window"])
            self.assertEqual(f["CmdLineCtl"], ready["prompt"])
            self.assertEqual(f["HistoryCtl"], ready["history"])
            self.assertEqual(f["ViewWnd"], ready["view"])
            self.assertTrue(f["title"].startswith("AutoCAD 2015"), f["title"])

            code, values, _ = self.run_probe(s, "getvar", "LIMMIN", "LIMMAX", "SCREENSIZE")
            self.assertEqual(code, 0)
            got = {v["name"]: v["value"] for v in values}
            self.assertRegex(got["LIMMIN"], r"^-?\d+\.\d{4},-?\d+\.\d{4}$")
            self.assertRegex(got["LIMMAX"], r"^-?\d+\.\d{4},-?\d+\.\d{4}$")
            self.assertEqual(got["SCREENSIZE"], "%d.0000,%d.0000" % (ready["view_width"], ready["view_height"]))
            # The prompt answers take one pause, the read-only one two.
            ms = {v["name"]: v["ms"] for v in values}
            self.assertGreaterEqual(ms["LIMMIN"], 100)
            self.assertGreaterEqual(ms["SCREENSIZE"], 200)

            code, sent, _ = self.run_probe(s, "send", "\\003ZOOM ALL\\r")
            self.assertEqual((code, sent[0]["sent"]), (0, True))
            self.wait_for_nulls(s, log, 7)

            copies = self.events(s, log, "copydata")
            texts = [c["text"] for c in copies]
            self.assertEqual(texts, ["'SETVAR LIMMIN\r", "\u0003", "'SETVAR LIMMAX\r", "\u0003",
                                     "'SETVAR SCREENSIZE\r", "\u0003", "\u0003ZOOM ALL\r"])
            for c in copies:
                self.assertEqual(c["dwData"], 1)
                self.assertEqual(c["cbData"], 2 * (len(c["text"]) + 1))
            # One WM_NULL follows every command. Posted, it may be taken from the queue only
            # after a command sent right behind it (sent messages go first).
            seq = [e["event"] for e in s.read_json_lines(log) if e.get("event") in ("copydata", "null")]
            assert_null_after_each_command(self, seq)
            # The cancel follows the query after the 100 ms pause.
            self.assertGreaterEqual(copies[1]["t"] - copies[0]["t"], 95)
            self.assertTrue(self.events(s, log, "view"), "ZOOM ALL changed no view")

    def test_variants_of_the_frame_are_found(self):
        with Session("cad_link_variants") as s:
            _, _, ready = self.start_cad(s, "--frame-class", "afxmdi", "--title-prefix", "DWG TrueView ")
            code, found, _ = self.run_probe(s, "find")
            self.assertEqual(code, 0)
            self.assertEqual(found[0]["AcadWnd"], ready["frame"])
            self.assertEqual(found[0]["AcadTextWnd"], ready["text_window"])
            self.assertTrue(found[0]["title"].startswith("DWG TrueView "))

    def test_english_text_window_is_found_and_its_answers_read(self):
        with Session("cad_link_english") as s:
            _, log, ready = self.start_cad(s, "--text-window", "en", "--title-prefix", "DWG TrueView ")
            code, found, _ = self.run_probe(s, "find")
            self.assertEqual(found[0]["AcadTextWnd"], ready["text_window"])
            self.assertEqual(found[0]["CmdLineCtl"], ready["prompt"])
            self.assertEqual(s.drv1("window-text", ready["text_window"])["text"][:24], "DWG TrueView Text Window")
            self.assertEqual(s.drv1("window-text", ready["prompt"])["text"], "Command: ")
            code, values, _ = self.run_probe(s, "getvar", "SCREENSIZE", "LIMMIN")
            got = {v["name"]: v["value"] for v in values}
            self.assertEqual(got["SCREENSIZE"], "%d.0000,%d.0000" % (ready["view_width"], ready["view_height"]))
            self.assertRegex(got["LIMMIN"], r"^-?\d+\.\d{4},-?\d+\.\d{4}$")
            self.wait_for_nulls(s, log, 4)
            self.assertEqual([c["text"] for c in self.events(s, log, "copydata")],
                             ["'SETVAR SCREENSIZE\r", "\u0003", "'SETVAR LIMMIN\r", "\u0003"])
            # The history as the English program writes it.
            history = s.drv1("window-text", ready["history"])["text"].split("\r\n")
            self.assertIn("SCREENSIZE = %s (read only)" % got["SCREENSIZE"], history)
            self.assertIn("Enter new value for LIMMIN <%s>: *Cancel*" % got["LIMMIN"], history)

    def test_no_text_window_reads_nothing_but_still_cancels(self):
        with Session("cad_link_no_text_window") as s:
            _, log, _ = self.start_cad(s, "--text-window", "none")
            code, found, _ = self.run_probe(s, "find")
            self.assertEqual(found[0]["AcadTextWnd"], 0)
            self.assertEqual(found[0]["CmdLineCtl"], 0)
            code, values, _ = self.run_probe(s, "getvar", "SCREENSIZE")
            self.assertEqual(values[0]["value"], "")
            self.wait_for_nulls(s, log, 2)
            self.assertEqual([c["text"] for c in self.events(s, log, "copydata")], ["'SETVAR SCREENSIZE\r", "\u0003"])

    def test_hung_cad_program_costs_a_bounded_wait(self):
        with Session("cad_link_hung") as s:
            self.start_cad(s, "--hang-after", "1")
            code, values, elapsed = self.run_probe(s, "getvar", "LIMMIN", "LIMMAX", timeout=120)
            self.assertEqual(code, 0)
            self.assertEqual(len(values), 2)
            # The first query is answered; the cancel hangs: one full wait (5 s), then only
            # short probes for the rest.
            self.assertLess(values[1]["ms"], LOAD_FACTOR * 2 * PAUSE_INSIDE_QUERY_MS, values)
            self.assertLess(elapsed, LOAD_FACTOR * (HUNG_WAIT_MS + 4 * PAUSE_INSIDE_QUERY_MS) / 1000)


if __name__ == "__main__":
    main()
