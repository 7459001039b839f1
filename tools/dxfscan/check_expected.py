#!/usr/bin/env python3
"""Checks the dxfscan tool.

  check_expected.py DXFSCAN SAMPLES_DIR
      runs dxfscan over every row of SAMPLES_DIR/expected-scan.tsv and fails on
      any difference (exit 77, "skipped", when the folder is absent);
  check_expected.py --exit-codes DXFSCAN
      checks the exit status and messages for a bad group code, an unreadable
      file, a line longer than the reader's bound and bad arguments, on files
      written to a temporary folder.
"""
import os
import subprocess
import sys
import tempfile

SKIP = 77


def run(dxfscan, *args):
    return subprocess.run([dxfscan, *args], capture_output=True, timeout=60)


# The shared table was written when tags compared exactly; since tags compare without
# regard to letter case (as the CAD program's upper-case tags are meant), its rows that
# ask for a tag in another case find the attribute. (file, block, tag): value.
TAG_CASE_AMENDMENTS = {
    ("dxfparser-cw750-details-titleblocks.dxf", "11x17", "sheet"): "1 of 4",
}


def check_samples(dxfscan, samples):
    table = os.path.join(samples, "expected-scan.tsv")
    if not os.path.isfile(table):
        print(f"skipped: no {table}")
        return SKIP
    failures = 0
    rows = 0
    with open(table, encoding="utf-8", newline="\n") as f:
        next(f)
        for row in f:
            row = row.rstrip("\n")
            if not row:
                continue
            name, block, tag, value = (row.split("\t") + [""])[:4]
            value = TAG_CASE_AMENDMENTS.get((name, block, tag), value)
            rows += 1
            for option in ([], ["--read"]):
                got = run(dxfscan, *option, os.path.join(samples, name), block, tag)
                want = (value + "\n").encode() if value else b""
                if got.returncode != 0 or got.stdout != want:
                    failures += 1
                    print(f"MISMATCH {' '.join(option)} {row!r}: exit {got.returncode}, "
                          f"stdout {got.stdout!r}, stderr {got.stderr!r}")
    print(f"{rows} rows, {failures} mismatches")
    return 1 if failures or rows == 0 else 0


def check_exit_codes(dxfscan):
    failures = []

    def expect(label, result, code, stdout=b"", stderr_has=None):
        ok = result.returncode == code and result.stdout == stdout
        if stderr_has is not None:
            ok = ok and stderr_has in result.stderr
        if not ok:
            failures.append(f"{label}: exit {result.returncode}, stdout {result.stdout!r}, "
                            f"stderr {result.stderr!r}")

    pairs = ["0", "SECTION", "2", "ENTITIES", "0", "INSERT", "66", "1", "2", "TITLE",
             "0", "ATTRIB", "1", "\u56f3-1 ", "2", "ZSHEET", "0", "SEQEND", "0", "ENDSEC"]
    with tempfile.TemporaryDirectory() as tmp:
        good = os.path.join(tmp, "good.dxf")
        with open(good, "wb") as f:
            f.write(b"\xef\xbb\xbf" + "\r\n".join(pairs).encode() + b"\r\n")
        # A title exported on a Western code page; "\\M+" needs the system's code pages.
        escaped = os.path.join(tmp, "escaped.dxf")
        with open(escaped, "wb") as f:
            f.write("\r\n".join(pairs[:13] + ["\\U+610F\\U+5320-1"] + pairs[14:16] + [
                "0", "ATTRIB", "1", "\\U+5E73\\U+9762\\U+56F3 \\M+195BD", "2", "ZTITLE"] + pairs[16:]).encode()
                    + b"\r\n")
        bad = os.path.join(tmp, "bad.dxf")
        with open(bad, "wb") as f:
            f.write("\n".join(pairs[:4] + ["abc", "INSERT"]).encode() + b"\n")
        empty = os.path.join(tmp, "empty.dxf")
        open(empty, "wb").close()
        # A line of 5 MiB without end: the reader stops at its bound of 4 MiB.
        endless = os.path.join(tmp, "endless.dxf")
        with open(endless, "wb") as f:
            f.write("\r\n".join(pairs[:4]).encode() + b"\r\n999\r\n" + b"x" * (5 << 20))

        expect("match", run(dxfscan, good, "TITLE", "ZSHEET"), 0, "\u56f3-1 \n".encode())
        expect("tag in small letters", run(dxfscan, good, "TITLE", "zsheet"), 0, "\u56f3-1 \n".encode())
        expect("no match", run(dxfscan, good, "title", "ZSHEET"), 0)
        expect("escapes decoded", run(dxfscan, "--tags", "ztitle", escaped, "TITLE", "ZSHEET"), 0,
               "\u610f\u5320-1\nztitle: \u5e73\u9762\u56f3 \\M+195BD\n".encode())
        expect("utf-8 arguments", run(dxfscan, good, "TITLE", "\u56f3"), 0)
        expect("empty file", run(dxfscan, empty, "TITLE", "ZSHEET"), 0)
        expect("bad group code", run(dxfscan, bad, "TITLE", "ZSHEET"), 2,
               stderr_has=b'line 4: group code is not an integer: "abc"')
        expect("bad group code, read", run(dxfscan, "--read", bad, "TITLE", "ZSHEET"), 2,
               stderr_has=b"abc")
        expect("line over the bound", run(dxfscan, endless, "TITLE", "ZSHEET"), 3,
               stderr_has=b"a line longer than 4194304 bytes (from byte 30)")
        expect("missing file", run(dxfscan, os.path.join(tmp, "none.dxf"), "T", "Z"), 3,
               stderr_has=b"cannot read")
        expect("folder", run(dxfscan, tmp, "T", "Z"), 3, stderr_has=b"cannot read")
        expect("two arguments", run(dxfscan, good, "TITLE"), 1, stderr_has=b"usage:")
        expect("four arguments", run(dxfscan, good, "TITLE", "ZSHEET", "x"), 1,
               stderr_has=b"usage:")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--exit-codes":
        return check_exit_codes(argv[2])
    if len(argv) == 3:
        return check_samples(argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
