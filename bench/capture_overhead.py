#!/usr/bin/env python3
"""Capture overhead: the wall time of one capture pass over N drawings divided by the sum
of the fixed pauses that the pass prescribes for them.

The pauses: the SCREENSIZE query once (100 ms + 100 ms, since its answer comes from the
history), then per drawing 600 ms after the activation, 100 ms for each of the two limit
queries, 500 ms after the factor zoom, 300 ms after ZOOM PRE and 500 ms after the DXF
export: 2100 ms. The pass is timed on the simulated CAD program's clock, from the first
message of the pass to the re-activation of the drawing that was active at its start.

Each command and activation is sent and waited for: its handling in the CAD program
(logged by the simulator) is part of the wall time, though not this program's. The last
columns give that time and the ratio without it: this program's own share of the overhead.

Runs the real Sheetmosaic.exe and cadsim.exe under Wine on an Xvfb display of its own
(build them first: scripts/build). Not part of the test run.

    python3 bench/capture_overhead.py [N ...]     (default: 1 20 100)
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from capture_support import CaptureRig  # noqa: E402
from own_desktop import own_desktop, pass_cad_handling_ms, pass_wall_ms  # noqa: E402

PER_DRAWING_MS = 600 + 100 + 100 + 500 + 300 + 500
PER_PASS_MS = 200


def measure(n):
    with Session("capture_overhead_%d" % n) as s:
        rig = CaptureRig(s, ["A-102.dxf"], ["--copies", str(n)] if n > 1 else [])
        before = len(rig.events())
        rig.capture(expected_items=n, timeout=60 + n * 10)
        events = rig.events()[before:]
        prescribed = PER_PASS_MS + n * PER_DRAWING_MS
        return pass_wall_ms(events), pass_cad_handling_ms(events), prescribed


def main():
    sizes = [int(a) for a in sys.argv[1:]] or [1, 20, 100]
    root = os.path.join(os.environ.get("SM_BUILD_ROOT") or os.path.join(HERE, "..", "build"), "bench",
                        "capture_overhead")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    with own_desktop(root):
        print("%6s %12s %14s %10s %12s %16s" % ("N", "wall ms", "prescribed ms", "ratio", "CAD ms",
                                                  "ratio without"))
        for n in sizes:
            wall, cad, prescribed = measure(n)
            print("%6d %12d %14d %10.4f %12.0f %16.4f" % (n, wall, prescribed, wall / prescribed, cad,
                                                         (wall - cad) / prescribed))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
