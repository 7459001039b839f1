#!/usr/bin/env python3
"""Fixed pauses against waiting for the CAD program (SyncFlag), side by side on the same
simulator timing (seeded, so both modes meet the same redraw, activation and export times).

Per mode and drawing set: the pass's wall time on the simulator's clock (first message of
the pass to the re-activation of the drawing active at its start); the simulator's own busy
time (its redraws, activations and exports, from its `busy` and `activation_busy` events);
thumbnails grabbed from a view still being redrawn (the pass's "ZOOM PRE" arrived while the
zoom's redraw was running: the grab right before it saw the old picture); sheet numbers
missing from the drop-down list.

Runs the real Sheetmosaic.exe and cadsim.exe under Wine on an Xvfb display of its own
(build them first: scripts/build). Not part of the test run.

    python3 bench/capture_synced.py [light] [heavy] [languages]     (default: light heavy)

"languages" runs the light set with SyncFlag against the Japanese simulator and against the
English one (`--text-window en`) and gives the ratio of their wall times.

One run on a shared two-core machine (load average about 4), seed 3:

    set    mode      N   wall ms   busy ms  wall/busy  stale  missing
    light  fixed    20     46106     13131       3.51      0        0
    light  sync     20     18167     13131       1.38      0        0
    light  sync/fixed wall time: 0.39
    heavy  fixed    10     26297     45581       0.58     10       10
    heavy  sync     10     49030     45581       1.08      0        0
    heavy  sync/fixed wall time: 1.86

With "languages", one run (load average about 8.6), seed 3:

    light  sync-ja   20     21864     13131       1.67      0        0
    light  sync-en   20     23570     13131       1.79      0        0
    light  en/ja wall time (SyncFlag): 1.08

"busy ms" counts the simulator's timed work only (not Wine's own painting and message
handling), so wall/busy above 1 is the messaging and the checks: the prompt reads, the two
grabs 30 ms apart, the WM_NULL round trip.
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from capture_support import CaptureRig  # noqa: E402
from own_desktop import HEAVY, LIGHT, own_desktop, pass_wall_ms  # noqa: E402


def measure(label, sheets, copies, timing, synced, cad_options=()):
    n = len(sheets) * copies
    with Session("capture_synced_%s_%s" % (label, "sync" if synced else "fixed")) as s:
        rig = CaptureRig(s, sheets, ["--copies", str(copies), "--active", "0", "--seed", "3", *timing, *cad_options],
                         ini="[Vornshot]\r\nSyncFlag=%d\r\n" % (1 if synced else 0))
        before = len(rig.events())
        rig.capture(expected_items=n, timeout=120 + n * 20)
        events = rig.events()[before:]
        wall = pass_wall_ms(events)
        last = [e for e in events if e.get("event") == "mdiactivate" and e.get("source") == "message"][-1]["t"]
        busy_ms = sum(e["ms"] for e in events if e.get("event") in ("busy", "activation_busy") and e["t"] <= last)
        stale, busy = 0, False
        for e in events:
            kind = e.get("event")
            if kind == "busy":
                busy = True
            elif kind == "idle":
                busy = False
            elif kind == "copydata" and e.get("text") == "\u0003ZOOM PRE\r" and busy:
                stale += 1
        texts = [i["text"] for i in rig.combo()["items"]]
        missing = sum(1 for t in texts if not t.split(":", 1)[0].strip())
        return n, wall, busy_ms, stale, missing


def main():
    root = tempfile.mkdtemp(prefix="sm-bench-")
    with own_desktop(root):
        print("%-6s %-6s %4s %9s %9s %10s %6s %8s" % ("set", "mode", "N", "wall ms", "busy ms", "wall/busy",
                                                     "stale", "missing"))
        chosen = sys.argv[1:] or ["light", "heavy"]
        if "languages" in chosen:
            _, sheets, copies, timing = LIGHT
            walls = {}
            for language in ("ja", "en"):
                n, wall, busy_ms, stale, missing = measure("light_" + language, sheets, copies, timing, True,
                                                           ["--text-window", language])
                walls[language] = wall
                print("%-6s %-6s %4d %9d %9d %10.2f %6d %8d" % ("light", "sync-" + language, n, wall, busy_ms,
                                                              wall / max(busy_ms, 1), stale, missing))
                sys.stdout.flush()
            print("light  en/ja wall time (SyncFlag): %.2f" % (walls["en"] / walls["ja"]))
        for label, sheets, copies, timing in (s for s in (LIGHT, HEAVY) if s[0] in chosen):
            walls = {}
            for synced in (False, True):
                n, wall, busy_ms, stale, missing = measure(label, sheets, copies, timing, synced)
                walls[synced] = wall
                print("%-6s %-6s %4d %9d %9d %10.2f %6d %8d" % (label, "sync" if synced else "fixed", n, wall, busy_ms,
                                                              wall / max(busy_ms, 1), stale, missing))
                sys.stdout.flush()
            print("%-6s sync/fixed wall time: %.2f" % (label, walls[True] / walls[False]))


if __name__ == "__main__":
    main()
