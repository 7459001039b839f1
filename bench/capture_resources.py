#!/usr/bin/env python3
"""Resources over many capture passes: does a pass leave anything behind?

Presses "キャプチャ" PASSES times in a row over DRAWINGS drawings of the simulated CAD
program and, before the first pass and after every pass, reads from outside the program
what it holds:

- through smdriver (in the same Wine desktop): GetGuiResources (GDI and USER objects),
  GetProcessMemoryInfo (working set), GetProcessHandleCount, and the number of windows
  the process owns; where GetGuiResources answers nothing, the GDI objects are counted in
  the process's GDI handle table;
- through Linux: VmRSS and RssAnon of the Wine process whose command line names
  Sheetmosaic.exe (found by the prefix of this run, so other runs on the machine never
  count).

Wine's GetGuiResources is a stub that answers 0; smdriver prints such a figure as null and
this script says so (and which figure stands in) instead of printing a zero. The verdict compares the last pass with the
first one (the first pass allocates what every later pass reuses) and gives the memory's
trend over the later passes in KiB per pass.

    python3 bench/capture_resources.py [--passes 20] [--drawings 10]

Runs the real programs under Wine on an Xvfb display of its own (build first:
scripts/build); twenty passes over ten drawings take about seven minutes. Not part of the
test run.
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import DriverError, Session  # noqa: E402
from capture_support import CAPTURE_BUTTON, CaptureRig  # noqa: E402
from own_desktop import own_desktop  # noqa: E402

SAMPLES = ["A-101.dxf", "A-102.dxf", "A-201.dxf", "A-301.dxf", "S-101.dxf", "J-101.dxf", "A-103.dxf"]


def sheets_for(drawings):
    """Sample files and a --copies count that open exactly `drawings` drawings: the fewest
    copies of the first samples that make up the number."""
    for copies in range(1, drawings + 1):
        if drawings % copies == 0 and drawings // copies <= len(SAMPLES):
            return SAMPLES[:drawings // copies], copies
    raise ValueError("cannot open %d drawings from %d samples" % (drawings, len(SAMPLES)))


def linux_process(prefix):
    """The Linux pid of the Wine process running Sheetmosaic.exe in this run's prefix."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if b"sheetmosaic.exe" in cmdline.lower() and b"WINEPREFIX=" + prefix.encode() in environ:
            # Should more than one match (a loader that has not handed over yet), the
            # caller takes the one with the largest resident set: the program's.
            yield int(entry)


def linux_memory(pid):
    """VmRSS and RssAnon in KiB from /proc/<pid>/status."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon"):
                found[key] = int(value.split()[0])
    return found


class Probe:
    """One reading of the program's resources, from Windows and from Linux."""

    def __init__(self, session, win_pid):
        self.s = session
        self.win_pid = win_pid

    def read(self):
        row = dict(self.s.drv1("resources", self.win_pid))
        pids = list(linux_process(self.s.env.prefix))
        if not pids:
            raise RuntimeError("no Linux process runs Sheetmosaic.exe in " + self.s.env.prefix)
        by_rss = sorted(((linux_memory(p), p) for p in pids), key=lambda m: m[0].get("VmRSS", 0))
        memory, pid = by_rss[-1]
        row["linux_pid"] = pid
        row["vm_rss_kib"] = memory.get("VmRSS")
        row["rss_anon_kib"] = memory.get("RssAnon")
        return row


class Passes:
    """Runs capture passes one after the other; a pass has ended when the simulator has seen
    every drawing activated plus the re-activation of the one active before, and the
    program's window answers again."""

    def __init__(self, session, rig, drawings):
        self.s = session
        self.rig = rig
        self.drawings = drawings

    def activations(self):
        return [e for e in self.rig.events("mdiactivate") if e.get("source") == "message"]

    def run_one(self, timeout):
        before = len(self.activations())
        self.s.drv1("click", self.rig.hwnd, *CAPTURE_BUTTON)
        self.s.poll(lambda: len(self.activations()) >= before + self.drawings + 1, timeout=timeout,
                    what="the pass to activate every drawing and return to the first")

        def answers():
            try:
                return self.rig.combo()["count"] == self.drawings
            except DriverError:
                return False

        self.s.poll(answers, timeout=60, what="the program to list the drawings")


def fmt(value, width, kib=False):
    if value is None:
        return "%*s" % (width, "n/a")
    return "%*d" % (width, value // 1024 if kib else value)


def slope(values):
    """Least-squares slope per step of a series; 0 for fewer than two values."""
    n = len(values)
    if n < 2:
        return 0.0
    mean_x, mean_y = (n - 1) / 2, sum(values) / n
    num = sum((i - mean_x) * (v - mean_y) for i, v in enumerate(values))
    den = sum((i - mean_x) ** 2 for i in range(n))
    return num / den


def report(rows):
    print()
    first, last = rows[1], rows[-1]
    print("%-22s %12s %12s %10s" % ("figure", "first pass", "last pass", "growth"))
    figures = [("GDI objects", "gdi_objects", 1), ("USER objects", "user_objects", 1),
               ("windows", "windows", 1), ("handles", "handles", 1),
               ("working set KiB", "working_set", 1024), ("VmRSS KiB (Linux)", "vm_rss_kib", 1),
               ("RssAnon KiB (Linux)", "rss_anon_kib", 1)]
    for label, key, scale in figures:
        a, b = first.get(key), last.get(key)
        if a is None or b is None:
            print("%-22s %12s %12s %10s" % (label, "n/a", "n/a", "n/a"))
        else:
            print("%-22s %12d %12d %+10d" % (label, a // scale, b // scale, (b - a) // scale))
    if first.get("gdi_objects_from") == "handle table":
        print("GDI objects: GetGuiResources gave no answer (Wine's is a stub); counted in the process's "
              "GDI handle table instead.")
    if first.get("user_objects") is None:
        print("USER objects: GetGuiResources gave no answer; the windows the process owns stand in for them.")
    if first.get("working_set") is None:
        print("working set: GetProcessMemoryInfo gave no answer; Linux's VmRSS stands in for it.")
    later = [r["vm_rss_kib"] for r in rows[1:] if r.get("vm_rss_kib") is not None]
    print("VmRSS trend from the first pass on: %+.1f KiB per pass" % slope(later))
    if all(r.get("working_set") is not None for r in rows[1:]):
        print("working set trend from the first pass on: %+.1f KiB per pass"
              % slope([r["working_set"] / 1024 for r in rows[1:]]))
    grown = [label for label, key, _ in figures[:4]
             if first.get(key) is not None and last.get(key) is not None and last[key] > first[key]]
    print("objects: " + ("grew: " + ", ".join(grown) if grown else "no growth"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--passes", type=int, default=20)
    ap.add_argument("--drawings", type=int, default=10)
    args = ap.parse_args()
    if args.passes < 1:
        ap.error("--passes must be at least 1")
    sheets, copies = sheets_for(args.drawings)
    root = tempfile.mkdtemp(prefix="sm-resources-")
    with own_desktop(root, remove_root=True):
        with Session("capture_resources") as s:
            rig = CaptureRig(s, sheets, ["--copies", str(copies)] if copies > 1 else [])
            probe = Probe(s, rig.main["pid"])
            passes = Passes(s, rig, args.drawings)
            print("%-6s %6s %6s %6s %6s %8s %10s %10s %10s" % (
                "pass", "GDI", "USER", "windows", "handles", "Linux pid", "WS KiB", "VmRSS KiB", "anon KiB"))
            rows = []
            for n in range(args.passes + 1):
                if n:
                    passes.run_one(timeout=120 + args.drawings * 15)
                row = probe.read()
                rows.append(row)
                print("%-6s %6s %6s %6s %6s %8d %10s %10s %10s" % (
                    n if n else "start", fmt(row["gdi_objects"], 6), fmt(row["user_objects"], 6),
                    fmt(row["windows"], 6), fmt(row["handles"], 6), row["linux_pid"],
                    fmt(row["working_set"], 10, kib=True), fmt(row["vm_rss_kib"], 10), fmt(row["rss_anon_kib"], 10)))
                sys.stdout.flush()
            report(rows)


if __name__ == "__main__":
    main()
