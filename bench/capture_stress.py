#!/usr/bin/env python3
"""Capture under load: many drawings, and big drawings. Prints, per case, the pass time,
the overhead ratio against the prescribed pauses, how many drawings got a thumbnail
entry and how many a sheet number.

    python3 bench/capture_stress.py [--drawings 150] [--big-mb 4] [--big-count 10]

Runs the real programs under Wine on an Xvfb display of its own (build first:
scripts/build). Not part of the test run.
"""
import argparse
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Session  # noqa: E402
import capture_support  # noqa: E402
from capture_support import CaptureRig  # noqa: E402
from own_desktop import own_desktop  # noqa: E402

PER_DRAWING_MS = 600 + 100 + 100 + 500 + 300 + 500
PER_PASS_MS = 200


def big_sample(folder, megabytes):
    """A-102 with extra LINE entities before its title block until it has the size."""
    with open(os.path.join(capture_support.SAMPLES, "A-102.dxf"), "rb") as f:
        data = f.read()
    at = data.index(b"ENTITIES\r\n") + len(b"ENTITIES\r\n")
    lines = []
    size = len(data)
    k = 0
    while size < megabytes * 1024 * 1024:
        x = 10 + (k % 400)
        y = 10 + (k // 400) % 280
        chunk = ("  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%d.0\r\n 20\r\n%d.0\r\n 30\r\n0.0\r\n 11\r\n%d.5\r\n 21\r\n%d.5\r\n"
                 " 31\r\n0.0\r\n" % (x, y, x, y)).encode()
        lines.append(chunk)
        size += len(chunk)
        k += 1
    path = os.path.join(folder, "BIG.dxf")
    with open(path, "wb") as f:
        f.write(data[:at] + b"".join(lines) + data[at:])
    return path


def run_case(name, sheets, options, expected):
    with Session("stress_" + name) as s:
        rig = CaptureRig(s, sheets, options)
        before = len(rig.events())
        rig.capture(expected_items=expected, timeout=120 + expected * 15)
        events = rig.events()[before:]
        first = next(e for e in events if e.get("event") in ("mdigetactive", "copydata"))
        last = [e for e in events if e.get("event") == "mdiactivate" and e.get("source") == "message"][-1]
        wall = last["t"] - first["t"]
        items = rig.combo()["items"]
        with_number = sum(1 for i in items if i["text"].split(":")[0].strip())
        exports = [e for e in events if e.get("event") == "dxfout"]
        mb = max((e.get("bytes", 0) for e in exports), default=0) / 1e6
        return wall, PER_PASS_MS + expected * PER_DRAWING_MS, len(items), with_number, mb


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--drawings", type=int, default=150)
    ap.add_argument("--big-mb", type=float, default=4)
    ap.add_argument("--big-count", type=int, default=10)
    args = ap.parse_args()
    root = os.path.join(os.environ.get("SM_BUILD_ROOT") or os.path.join(HERE, "..", "build"), "bench",
                        "capture_stress")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    with own_desktop(root, remove_root=True):
        print("%-28s %9s %9s %7s %6s %9s %8s" % ("case", "wall ms", "pauses", "ratio", "items", "numbers", "DXF MB"))
        cases = [("%d drawings" % args.drawings, ["A-102.dxf"], ["--copies", str(args.drawings)], args.drawings)]
        big = big_sample(root, args.big_mb)
        cases.append(("%d x %.0f MB drawings" % (args.big_count, args.big_mb), [big],
                      ["--copies", str(args.big_count)], args.big_count))
        for name, sheets, options, n in cases:
            wall, pauses, items, numbers, mb = run_case(re.sub(r"\W+", "_", name), sheets, options, n)
            print("%-28s %9d %9d %7.3f %6d %9d %8.2f" % (name, wall, pauses, wall / pauses, items, numbers, mb))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
