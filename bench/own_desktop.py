"""What the benchmarks that run the real programs share: a desktop of their own (an Xvfb
display and a fresh Wine prefix, made as the end-to-end tests make theirs), the simulator
timings of a light and a heavy set of drawings, and the wall time of a pass."""
import contextlib
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Env  # noqa: E402

# (label, sample sheets, copies of each, the simulator's timing options)
LIGHT = ("light", ["A-101.dxf", "A-102.dxf", "A-201.dxf", "S-101.dxf"], 5,
         ["--redraw", "50-200", "--activation", "50-150", "--export-time", "100-300"])
HEAVY = ("heavy", ["A-101.dxf", "A-102.dxf"], 5,
         ["--redraw", "400-1200", "--activation", "300-900", "--export-time", "1000-3000"])


@contextlib.contextmanager
def own_desktop(root, remove_root=False):
    """The sessions inside run on a desktop made below `root` (their artifacts go there too,
    unless SM_E2E_ARTIFACTS says otherwise); it ends with the block, and `root` with it
    when `remove_root`."""
    state = os.path.join(root, "state.json")
    os.environ["SM_E2E_STATE"] = state
    os.environ.setdefault("SM_E2E_ARTIFACTS", os.path.join(root, "artifacts"))
    os.environ.setdefault("SM_WIN_BUILD_DIR", os.path.join(HERE, "..", "build", "win"))
    env = Env.create(state)
    try:
        yield env
    finally:
        env.destroy()
        if remove_root:
            shutil.rmtree(root, ignore_errors=True)


def pass_wall_ms(events):
    """A pass's wall time in the simulator's log from its first message (the drawing list's
    lookup or a command) to the last re-activation by a message."""
    first = next(e for e in events if e.get("event") in ("mdigetactive", "copydata"))
    activations = [e for e in events if e.get("event") == "mdiactivate" and e.get("source") == "message"]
    return activations[-1]["t"] - first["t"]


def pass_cad_handling_ms(events):
    """How much of a pass's wall time (pass_wall_ms) the sender spent waiting on the
    simulator's handling of its commands and activations ("handled"), which is the CAD
    program's time, not the sender's."""
    first = next(e for e in events if e.get("event") in ("mdigetactive", "copydata"))
    last = [e for e in events if e.get("event") == "mdiactivate" and e.get("source") == "message"][-1]
    return sum(e["us"] for e in events
               if e.get("event") == "handled" and first["t"] <= e["t"] <= last["t"]) / 1000.0
