#!/usr/bin/env python3
"""Cache write: the time WriteCacheFile takes after a re-capture of one drawing, and after
a pass that renewed every entry unchanged, with 500 entries of 240 x 168 thumbnails read
from a cache file as at the program's start (bench/cache_write_bench.cpp, built in the
native build, g++ optimised). Not part of the test run.

    python3 bench/cache_write.py [RUNS]      (default 30)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    build = os.path.join(os.environ.get("SM_BUILD_ROOT") or os.path.join(HERE, "..", "build"), "native")
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        sys.exit("cache_write: no native build in %s: run scripts/build native" % build)
    subprocess.run(["cmake", "--build", build, "--target", "cache_write_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    runs = sys.argv[1] if len(sys.argv) > 1 else "30"
    subprocess.run([os.path.join(build, "bench", "cache_write_bench"), runs], check=True)


if __name__ == "__main__":
    main()
