#!/usr/bin/env python3
"""Capturing only the drawings that changed ("変更分だけキャプチャ", ChangedOnlyFlag) against
capturing all of them, in both pacing modes, on the simulator timing of
bench/capture_synced.py (seeded).

Per drawing set and pacing mode, in one run of the simulator and of Sheetmosaic: a capture
with the setting off (the reference time), then with the setting on a first capture (it
fills the cache) and captures after (a) nothing changed, (b) one drawing edited, (c) that
drawing saved. Each wall time (the simulator's clock, first message of the pass to the
re-activation of the drawing active at its start) is given as a ratio to the capture with
the setting off. After each of (a) to (c) a Shift+"キャプチャ" (a full capture) follows and
every cell is compared with the one before it: "diff" counts the thumbnails and drop-down
texts that differ (0 expected).

The drawings are distinct files in a scratch folder (the samples copied), so that each has
a path of its own. Runs the real Sheetmosaic.exe and cadsim.exe under Wine on an Xvfb
display of its own (build them first: scripts/build). Not part of the test run.

    python3 bench/capture_changed_only.py [light] [heavy] [--fixed-only|--sync-only]

Figures of one run are in the developer's notes of the change; the goals: (b) at most 0.55
of the full capture's time with the fixed pauses and 0.35 with SyncFlag on the light set.
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Session  # noqa: E402
import context_menu  # noqa: E402
from capture_support import SAMPLES, CaptureRig  # noqa: E402
from own_desktop import HEAVY, LIGHT, own_desktop, pass_wall_ms  # noqa: E402

def timed_capture(rig, n, shift=False):
    before = len(rig.events())
    log = rig.capture(expected_items=n, timeout=180 + n * 30, shift=shift)
    zoomed = sum(1 for d in log.drawings if any("ZOOM" in t for t in d.texts()))
    return pass_wall_ms(rig.events()[before:]), zoomed


def cells(rig, n, tag):
    """Every cell's thumbnail (scrolled into view row by row is not needed: the window is
    made tall enough) and the drop-down texts."""
    thumbs = []
    for p in range(n):
        col, row = p % 3, p // 3
        if row >= 4:  # the grid shows four rows; the rest are compared through the list only
            break
        thumbs.append(rig.thumbnail_in_cell(col, row, "%s_%d" % (tag, p)))
    return thumbs, [i["text"] for i in rig.combo()["items"]]


def differences(a, b):
    return sum(1 for x, y in zip(a[0], b[0]) if x != y) + sum(1 for x, y in zip(a[1], b[1]) if x != y) + \
        abs(len(a[1]) - len(b[1]))


def toggle_changed_only(rig):
    """"変更分だけキャプチャ" in the grid's context menu."""
    context_menu.choose(rig.s, rig.grid()["hwnd"], "変更分だけキャプチャ")
    rig.wait_until_idle()


def measure(label, sheets, copies, timing, synced, folder):
    names = []
    for sheet in sheets:
        for k in range(1, copies + 1):
            name = "%s-%d.dxf" % (sheet[:-4], k)
            shutil.copy(os.path.join(SAMPLES, sheet), os.path.join(folder, name))
            names.append(name)
    n = len(names)
    mode = "sync" if synced else "fixed"
    with Session("capture_changed_only_%s_%s" % (label, mode)) as s:
        rig = CaptureRig(s, names, ["--active", "0", "--seed", "3", *timing],
                         ini="[Form]\r\nHeight=900\r\n[Vornshot]\r\nSyncFlag=%d\r\nChangedOnlyFlag=0\r\n"
                         % (1 if synced else 0), folder=folder)
        off, _ = timed_capture(rig, n)
        toggle_changed_only(rig)
        first, first_zoomed = timed_capture(rig, n)
        rows = [("setting off", off, n, None), ("first on", first, first_zoomed, None)]
        edited = names[n // 2][:-4] + ".dwg"
        for step, change in (("(a) nothing", None), ("(b) one edited", "edit " + edited),
                             ("(c) one saved", "save " + edited)):
            if change:
                kind = change.split()[0]
                count = len(rig.events(kind))
                rig.control(change)
                s.poll(lambda: len(rig.events(kind)) > count, timeout=30, what=change)
            wall, zoomed = timed_capture(rig, n)
            quick = cells(rig, n, "%s_%s" % (label, step[1]))
            timed_capture(rig, n, shift=True)
            full = cells(rig, n, "%s_%s_full" % (label, step[1]))
            rows.append((step, wall, zoomed, differences(quick, full)))
        return n, rows


def main():
    args = sys.argv[1:]
    modes = [False, True]
    if "--fixed-only" in args:
        modes = [False]
    if "--sync-only" in args:
        modes = [True]
    chosen = [a for a in args if not a.startswith("--")] or ["light", "heavy"]
    root = tempfile.mkdtemp(prefix="sm-bench-")
    with own_desktop(root):
        print("%-6s %-6s %4s %-16s %9s %7s %7s %5s" % ("set", "mode", "N", "capture", "wall ms", "ratio", "zoomed",
                                                      "diff"))
        for label, sheets, copies, timing in (s for s in (LIGHT, HEAVY) if s[0] in chosen):
            for synced in modes:
                folder = tempfile.mkdtemp(prefix="drawings ", dir=root)
                n, rows = measure(label, sheets, copies, timing, synced, folder)
                off = rows[0][1]
                for step, wall, zoomed, diff in rows:
                    print("%-6s %-6s %4d %-16s %9d %7.2f %7d %5s" % (label, "sync" if synced else "fixed", n, step, wall,
                                                                   wall / max(off, 1), zoomed,
                                                                   "-" if diff is None else diff))
                sys.stdout.flush()


if __name__ == "__main__":
    main()
