#!/usr/bin/python3
"""Whole-process benchmark of dxfscan against other DXF readers answering the same question.

Generates 2004-format DXF files (CR LF line ends, loadable by ezdxf) of the sizes asked
for, whose ENTITIES section ends with the title block, an INSERT of TITLE carrying ZSHEET.
The files hold traps for a careless reader: many references of another block carrying the
same tag before it, the title block's attribute definition in BLOCKS, and a nested copy of
the title block (with another value) inside a block definition.

Then it times, as whole processes, each reader printing the value of ZSHEET of the first
TITLE reference in model space:
  dxfscan          the capture's own read path: dxfscan calls ScanTitleBlockFile, the
                   function the capture calls, which opens the file through the platform's
                   reader and scans it through one reused buffer as it is read
  dxfscan --read   the same scan, reading the file into a buffer of its size first
  ezdxf readfile   python3-ezdxf's full loader
  ezdxf tagger     python3-ezdxf's low-level tag reader (ascii_tags_loader)
  dxflib           a small C++ program over libdxflib (Debian's libdxflib-dev)
  dxf-parser       the npm package, with ATTRIB and SEQEND handlers registered
and two floors that only count line ends with memchr: streaming the file through a
64 KiB buffer, and reading it whole into memory first.

Every reader must print the expected value. The table shows the median and the fastest
wall time of several runs, the peak resident memory, and the ratio to the streaming floor.

usage: bench/dxfscan_bench.py [--sizes 1,20,100] [--runs 5] [--dxfscan PATH]
                              [--only NAME,...] [--keep DIR]
Needs python3-ezdxf, libdxflib-dev, g++, node and npm (dxf-parser is installed with npm
into the work folder build/bench/dxfscan). Build dxfscan first (cmake --build BUILD --target dxfscan).
"""
import argparse
import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

EXPECTED = "A-101"
BLOCK = "TITLE"
TAG = "ZSHEET"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# --- Generated files --------------------------------------------------------------------

def template_document():
    """A small drawing whose model space holds one 'unit' of filler entities followed by
    the end part (a nested frame reference and the title block)."""
    import ezdxf

    doc = ezdxf.new("R2004")
    doc.layers.add("WALLS", color=1)
    doc.layers.add("TEXT", color=3)

    title = doc.blocks.new(BLOCK)
    title.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    title.add_line((250, 0), (250, 40))
    title.add_attdef("ZTITLE", (260, 25), dxfattribs={"height": 5, "prompt": "Title"})
    title.add_attdef("ZDATE", (260, 15), dxfattribs={"height": 3})
    title.add_attdef(TAG, (380, 5), dxfattribs={"height": 5, "prompt": "Sheet number"})

    detail = doc.blocks.new("DETAIL")
    detail.add_circle((0, 0), 8)
    detail.add_attdef(TAG, (-3, -2), dxfattribs={"height": 2.5})
    detail.add_attdef("DETNO", (-3, 2), dxfattribs={"height": 2.5})

    frame = doc.blocks.new("FRAME")
    frame.add_lwpolyline([(-10, -10), (430, -10), (430, 307), (-10, 307)], close=True)
    nested = frame.add_blockref(BLOCK, (0, 0))
    nested.add_attrib(TAG, "NESTED-9", (380, 5))

    msp = doc.modelspace()
    # The unit of filler that is repeated to reach the file size.
    msp.add_line((0, 0), (1200.5, 0), dxfattribs={"layer": "WALLS"})
    msp.add_line((1200.5, 0), (1200.5, 800.25), dxfattribs={"layer": "WALLS"})
    msp.add_lwpolyline([(10, 10), (110, 10), (110, 60), (60, 85), (10, 60)], close=True,
                       dxfattribs={"layer": "WALLS"})
    msp.add_circle((55.5, 35.25), 12.75)
    msp.add_arc((300, 200), 50, 15, 165)
    msp.add_text("ROOM 101", dxfattribs={"layer": "TEXT", "height": 2.5,
                                          "insert": (40, 40)})
    msp.add_mtext("Concrete wall\\Pthickness 200", dxfattribs={"layer": "TEXT",
                                                                "char_height": 2.5,
                                                                "insert": (500, 120)})
    ref = msp.add_blockref("DETAIL", (700, 300))
    ref.add_attrib(TAG, "D-1", (697, 298))
    ref.add_attrib("DETNO", "3", (697, 302))
    # The end part: a reference of the frame (whose nested title block says NESTED-9),
    # then the title block itself.
    msp.add_blockref("FRAME", (0, 0))
    top = msp.add_blockref(BLOCK, (0, 0))
    top.add_attrib("ZTITLE", "GROUND FLOOR PLAN", (260, 25))
    top.add_attrib("ZDATE", "2024-05-17", (260, 15))
    top.add_attrib(TAG, EXPECTED, (380, 5))
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue().split("\n")


def generate(path, target_bytes):
    lines = template_document()
    if lines and lines[-1] == "":
        lines.pop()
    pairs = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    start = next(i for i in range(len(pairs) - 1)
                 if pairs[i] == ("  0", "SECTION") and pairs[i + 1][1] == "ENTITIES") + 2
    end = next(i for i in range(start, len(pairs)) if pairs[i] == ("  0", "ENDSEC"))
    entities = pairs[start:end]
    # The end part starts at the reference of FRAME.
    cut = next(i for i in range(len(entities))
               if entities[i] == ("  0", "INSERT") and ("  2", "FRAME") in entities[i:i + 12])
    unit, tail = entities[:cut], entities[cut:]

    handseed_at = next(i for i in range(len(pairs)) if pairs[i] == ("  9", "$HANDSEED")) + 1
    next_handle = int(pairs[handseed_at][1], 16)

    # The unit becomes a format string: new handles, owners that point inside the unit,
    # shifted coordinates and a numbered detail value for every copy.
    unit_handles = [v for c, v in unit if c == "  5"]
    slot = {h: k for k, h in enumerate(unit_handles)}
    parts, coords = [], []
    for code, value in unit:
        if code == "  5" or (code == "330" and value in slot):
            value = "{h[%d]}" % slot[value]
        elif code in (" 10", " 11") and "." in value:
            coords.append(float(value))
            value = "{x[%d]}" % (len(coords) - 1)
        elif code == "  1" and value == "D-1":
            value = "D-{n}"
        else:
            value = value.replace("{", "{{").replace("}", "}}")
        parts.append(code + "\r\n" + value + "\r\n")
    unit_format = "".join(parts)

    head = "".join(c + "\r\n" + v + "\r\n" for c, v in pairs[:start])
    foot = "".join(c + "\r\n" + v + "\r\n" for c, v in tail + pairs[end:])
    # Copies until the target size; one copy measured with typical handles and numbers.
    sample = unit_format.format(h=["%X" % (next_handle + 99999)] * len(unit_handles),
                                x=[repr(v + 150000.0) for v in coords], n=99999)
    copies = max(1, (target_bytes - len(head) - len(foot)) // len(sample))

    # Every copy takes new handles above the template's, so the seed moves up.
    old_seed = pairs[handseed_at][1]
    new_seed = "%X" % (next_handle + copies * len(unit_handles))
    head = head.replace("$HANDSEED\r\n  5\r\n%s\r\n" % old_seed,
                        "$HANDSEED\r\n  5\r\n%s\r\n" % new_seed)
    assert new_seed in head

    with open(path, "w", encoding="ascii", newline="") as out:
        out.write(head)
        for n in range(copies):
            handles = ["%X" % (next_handle + k) for k in range(len(unit_handles))]
            next_handle += len(unit_handles)
            dx = (n % 200) * 1500.0
            out.write(unit_format.format(h=handles, x=[repr(v + dx) for v in coords], n=n + 2))
        out.write(foot)


def check_loads(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return len(auditor.errors), len(auditor.fixes)


# --- Peers ---------------------------------------------------------------------------

EZDXF_FULL = r"""
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "INSERT" and e.dxf.name == sys.argv[2]:
        for a in e.attribs:
            if a.dxf.tag == sys.argv[3]:
                print(a.dxf.text)
                sys.exit(0)
"""

EZDXF_TAGGER = r"""
import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
path, block, tag = sys.argv[1:4]
with open(path, "rt", encoding="cp1252", errors="surrogateescape") as f:
    section = None
    expect_section_name = False
    entity = None          # type of the entity being read
    insert_name = None     # name of the reference whose attributes follow
    att = {}
    def finish():
        global insert_name
        if entity == "ATTRIB" and insert_name == block and att.get(2) == tag:
            print(att.get(1, ""))
            sys.exit(0)
        if entity == "SEQEND":
            insert_name = None
    for t in ascii_tags_loader(f):
        code, value = t.code, t.value
        if code == 0:
            if section == "ENTITIES":
                finish()
            if value == "SECTION":
                expect_section_name = True
            elif value == "ENDSEC":
                section = None
            entity = value
            att = {}
            if value == "INSERT":
                insert_name = ""
            continue
        if expect_section_name and code == 2:
            section = value
            expect_section_name = False
            continue
        if section != "ENTITIES":
            continue
        if entity == "INSERT" and code == 2:
            insert_name = value
        elif entity == "ATTRIB" and code in (1, 2) and code not in att:
            att[code] = value
"""

DXFLIB_PEER = r"""
#include <cstdio>
#include <string>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

// Remembers the reference whose attributes follow, outside block definitions.
struct Finder : DL_CreationAdapter {
  std::string block, tag, insertName, found;
  int blockDepth = 0;
  bool done = false;
  void addBlock(const DL_BlockData&) override { ++blockDepth; }
  void endBlock() override { --blockDepth; }
  void addInsert(const DL_InsertData& d) override { insertName = blockDepth ? "" : d.name; }
  void addAttribute(const DL_AttributeData& d) override {
    if (!done && blockDepth == 0 && insertName == block && d.tag == tag) {
      found = d.text;
      done = true;
    }
  }
  void endSequence() override { insertName.clear(); }
};

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  Finder f;
  f.block = argv[2];
  f.tag = argv[3];
  DL_Dxf dxf;
  if (!dxf.in(argv[1], &f)) return 3;
  if (f.done) std::printf("%s\n", f.found.c_str());
  return 0;
}
"""

DXF_PARSER_PEER = r"""
const fs = require("fs");
const DxfParser = require("dxf-parser");
const [path, block, tag] = process.argv.slice(2);

// dxf-parser has no handlers for these two; they follow the shape of its own handlers.
class Attrib {
  constructor() { this.ForEntityName = "ATTRIB"; }
  parseEntity(scanner, curr) {
    const entity = { type: curr.value };
    curr = scanner.next();
    while (!scanner.isEOF() && curr.code !== 0) {
      if (curr.code === 1 && entity.text === undefined) entity.text = String(curr.value);
      if (curr.code === 2 && entity.tag === undefined) entity.tag = String(curr.value);
      curr = scanner.next();
    }
    return entity;
  }
}
class Seqend {
  constructor() { this.ForEntityName = "SEQEND"; }
  parseEntity(scanner, curr) {
    const entity = { type: curr.value };
    curr = scanner.next();
    while (!scanner.isEOF() && curr.code !== 0) curr = scanner.next();
    return entity;
  }
}

const parser = new DxfParser();
parser.registerEntityHandler(Attrib);
parser.registerEntityHandler(Seqend);
const dxf = parser.parseSync(fs.readFileSync(path, "latin1"));
let owner = null;
for (const e of dxf.entities) {
  if (e.type === "INSERT") owner = e.name;
  else if (e.type === "SEQEND") owner = null;
  else if (e.type === "ATTRIB" && owner === block && e.tag === tag) {
    console.log(e.text);
    process.exit(0);
  } else if (e.type !== "ATTRIB") owner = null;
}
"""

FLOOR_STREAM = r"""
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
  static char buffer[65536];
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 3;
  long lines = 0;
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    const char* p = buffer;
    const char* end = buffer + got;
    while ((p = memchr(p, '\n', end - p)) != NULL) { ++lines; ++p; }
  }
  printf("%ld\n", lines);
  return 0;
}
"""

FLOOR_WHOLE = r"""
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 3;
  char* data = malloc(st.st_size + 1);
  size_t size = 0;
  ssize_t got;
  while (size < (size_t)st.st_size && (got = read(fd, data + size, st.st_size - size)) > 0)
    size += got;
  long lines = 0;
  const char* p = data;
  const char* end = data + size;
  while ((p = memchr(p, '\n', end - p)) != NULL) { ++lines; ++p; }
  printf("%ld\n", lines);
  return 0;
}
"""


# Runs one program and reports its wall time and peak memory. A small static launcher
# rather than Python: a child forked from a big process inherits that process's resident
# size, which the kernel counts as the child's peak until it calls exec.
LAUNCHER = r"""
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  FILE* report = fopen(argv[1], "w");
  fprintf(report, "%.6f %ld %d %.6f\n", (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9,
          usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
  fclose(report);
  return 0;
}
"""


def compile_peers(work, want):
    """Builds the compiled peers; returns {name: argv prefix} for the runnable ones."""
    commands = {}

    def build(name, source, suffix, compiler, extra):
        src = os.path.join(work, name + suffix)
        exe = os.path.join(work, name)
        with open(src, "w") as f:
            f.write(source)
        result = subprocess.run([compiler, "-O2", src, "-o", exe, *extra], capture_output=True,
                                text=True)
        if result.returncode != 0:
            print(f"cannot build {name}: {result.stderr.strip()[:500]}")
            return None
        return [exe]

    launcher = build("launcher", LAUNCHER, ".c", "gcc", ["-static"])
    if launcher is None:
        launcher = build("launcher", LAUNCHER, ".c", "gcc", [])
    commands["launcher"] = launcher
    if "floor-stream" in want:
        commands["floor-stream"] = build("floor_stream", FLOOR_STREAM, ".c", "gcc", [])
    if "floor-whole" in want:
        commands["floor-whole"] = build("floor_whole", FLOOR_WHOLE, ".c", "gcc", [])
    if "dxflib" in want:
        commands["dxflib"] = build("dxflib_peer", DXFLIB_PEER, ".cpp", "g++", ["-ldxflib"])
    python = "/usr/bin/python3"
    for name, source in (("ezdxf-readfile", EZDXF_FULL), ("ezdxf-tagger", EZDXF_TAGGER)):
        if name in want:
            path = os.path.join(work, name.replace("-", "_") + ".py")
            with open(path, "w") as f:
                f.write(source)
            commands[name] = [python, path]
    if "dxf-parser" in want:
        node_dir = os.path.join(work, "node")
        os.makedirs(node_dir, exist_ok=True)
        result = subprocess.run(["npm", "install", "--prefix", node_dir, "--no-audit", "--no-fund",
                                 "--silent", "dxf-parser@1"], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"cannot install dxf-parser: {result.stderr.strip()[:500]}")
        else:
            path = os.path.join(node_dir, "peer.js")
            with open(path, "w") as f:
                f.write(DXF_PARSER_PEER)
            commands["dxf-parser"] = ["node", "--max-old-space-size=8192", path]
    return {k: v for k, v in commands.items() if v}


# --- Measuring -------------------------------------------------------------------------

def run_once(launcher, argv):
    """Runs a process; returns (seconds, peak RSS in KiB, exit status, stdout, CPU seconds)."""
    with tempfile.NamedTemporaryFile() as report, tempfile.TemporaryFile() as out, \
            open(os.devnull, "wb") as null:
        subprocess.run(launcher + [report.name] + argv, stdout=out, stderr=null, check=True)
        seconds, rss, status, cpu = open(report.name).read().split()
        out.seek(0)
        return (float(seconds), int(rss), int(status), out.read().decode("utf-8", "replace"),
                float(cpu))


def measure(launcher, argv, runs):
    first = run_once(launcher, argv)  # also warms the page cache and the program's own files
    samples = [first]
    # Slow readers get fewer runs; their first run counts.
    count = runs if first[0] < 5 else min(runs, 3)
    if first[0] < 5:
        samples = []
    while len(samples) < count:
        samples.append(run_once(launcher, argv))
    times = [s[0] for s in samples]
    return {
        "median": statistics.median(times),
        "cpu": statistics.median(s[4] for s in samples),
        "min": min(times),
        "rss": max(s[1] for s in samples),
        "status": samples[-1][2],
        "stdout": samples[-1][3],
        "runs": len(samples),
    }


ORDER = ["dxfscan", "dxfscan-read", "ezdxf-readfile", "ezdxf-tagger", "dxflib", "dxf-parser",
         "floor-stream", "floor-whole"]
FLOORS = ("floor-stream", "floor-whole")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="1,20,100", help="file sizes in MB, comma-separated")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--dxfscan", default=None, help="path of the dxfscan executable")
    parser.add_argument("--only", default=",".join(ORDER), help="readers to run")
    parser.add_argument("--keep", default=None, help="folder for the generated files (kept)")
    args = parser.parse_args()

    dxfscan = args.dxfscan
    if dxfscan is None:
        for build in sorted(os.listdir(ROOT)):
            candidate = os.path.join(ROOT, build, "native", "tools", "dxfscan", "dxfscan")
            if build.startswith("build") and os.access(candidate, os.X_OK):
                dxfscan = candidate
                break
    want = [n for n in args.only.split(",") if n]
    if any(n.startswith("dxfscan") for n in want) and not dxfscan:
        raise SystemExit("dxfscan not found: build it or pass --dxfscan")

    # Below the build root, never beside the sources or in /tmp.
    work = os.path.join(os.environ.get("SM_BUILD_ROOT") or os.path.join(ROOT, "build"), "bench", "dxfscan")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data_dir = args.keep or work
    os.makedirs(data_dir, exist_ok=True)
    try:
        commands = compile_peers(work, want)
        launcher = commands.pop("launcher")
        if "dxfscan" in want:
            commands["dxfscan"] = [dxfscan]
        if "dxfscan-read" in want:
            commands["dxfscan-read"] = [dxfscan, "--read"]
        print(f"dxfscan: {dxfscan}")
        rows = []
        for size in [float(s) for s in args.sizes.split(",")]:
            path = os.path.join(data_dir, f"bench-{size:g}MB.dxf")
            if not os.path.exists(path):
                t0 = time.perf_counter()
                generate(path, int(size * 1024 * 1024))
                print(f"generated {path} ({os.path.getsize(path) / 2**20:.1f} MiB) "
                      f"in {time.perf_counter() - t0:.1f} s")
                if size <= 1:
                    errors, fixes = check_loads(path)
                    print(f"  ezdxf audit: {errors} errors, {fixes} fixes")
            file_size = os.path.getsize(path)
            results = {}
            for name in ORDER:
                if name not in commands:
                    continue
                argv = commands[name] + [path]
                if name not in FLOORS:
                    argv += [BLOCK, TAG]
                r = measure(launcher, argv, args.runs)
                if name in FLOORS:
                    r["ok"] = r["status"] == 0
                else:
                    r["ok"] = r["status"] == 0 and r["stdout"].strip("\r\n") == EXPECTED
                results[name] = r
                print(f"  {size:g} MB {name}: {r['median']:.3f} s"
                      + ("" if r["ok"] else f"  WRONG: exit {r['status']}, {r['stdout'][:80]!r}"),
                      flush=True)
            rows.append((size, file_size, results))
        report(rows)
        bad = [(s, n) for s, _, res in rows for n, r in res.items() if not r["ok"]]
        return 1 if bad else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(rows):
    print()
    print(f"{'size':>6} {'reader':<15} {'median s':>9} {'min s':>8} {'cpu s':>8} {'runs':>4} "
          f"{'peak RSS MB':>11} {'RSS/file':>8} {'/stream':>8}  value")
    for size, file_size, results in rows:
        stream = results.get("floor-stream", {}).get("median")
        for name in ORDER:
            if name not in results:
                continue
            r = results[name]
            ratio = f"{r['median'] / stream:8.2f}" if stream else f"{'-':>8}"
            value = ("(floor)" if name in FLOORS else "ok") if r["ok"] else "WRONG"
            print(f"{size:>4g}MB {name:<15} {r['median']:9.3f} {r['min']:8.3f} {r['cpu']:8.3f} "
                  f"{r['runs']:4d} "
                  f"{r['rss'] / 1024:11.1f} {r['rss'] * 1024 / file_size:8.2f} {ratio}  {value}")
        scan = results.get("dxfscan")
        if not scan:
            continue
        # Wall time is what the goals name; CPU time tells the same story on a busy machine.
        for key, label in (("median", "wall"), ("cpu", "cpu")):
            peers = [r[key] for n, r in results.items()
                     if n not in FLOORS and not n.startswith("dxfscan") and r["ok"]]
            floor = results.get("floor-stream", {}).get(key)
            notes = []
            if peers:
                notes.append(f"fastest peer / dxfscan = {min(peers) / scan[key]:.1f}x (goal >= 15)")
            if floor:
                notes.append(f"dxfscan / stream floor = {scan[key] / floor:.2f} (goal <= 2)")
            print(f"{'':>7}{label}: " + "; ".join(notes))
        print(f"{'':>7}capture read path (dxfscan) peak RSS = {scan['rss'] / 1024:.1f} MB, "
              f"/ file = {scan['rss'] * 1024 / file_size:.3f} (goal <= 1.2; streaming: independent of the size)")


if __name__ == "__main__":
    sys.exit(main())
