"""The simulated CAD program on its own, as the scripts that check the simulator itself drive
it: started with its log and its text window shown, text sent to it as a program sends it, its
log and its command line read back."""
import os

from harness import win_path

SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "cadsim", "samples")


class Simulator:
    def __init__(self, session, *options, samples=("A-101.dxf",)):
        self.s = session
        self.log = os.path.join(session.artifacts, "cadsim-%d.jsonl" % len(session.programs))
        session.start(session.require("cadsim.exe"), "--log", win_path(self.log), "--show-text-window", *options,
                      *[win_path(os.path.join(SAMPLES, name)) for name in samples])
        self.ready = session.poll(lambda: self.first("ready"), timeout=120, what="the simulator's ready event")
        self.frame = self.ready["frame"]

    def events(self, kind=None):
        return [e for e in self.s.read_json_lines(self.log) if kind is None or e.get("event") == kind]

    def first(self, kind):
        found = self.events(kind)
        return found[0] if found else None

    def wait_for(self, kind, after=0, count=1, timeout=60):
        """The events of a kind logged after the first `after` events, once there are `count`."""
        def found():
            later = [e for e in self.events()[after:] if e.get("event") == kind]
            return later if len(later) >= count else None
        return self.s.poll(found, timeout=timeout, what="%d %s event(s) in the simulator's log" % (count, kind))

    def next_event(self, kind, after=0, timeout=60):
        """The first event of a kind logged after the first `after` events."""
        return self.wait_for(kind, after=after, timeout=timeout)[0]

    def type(self, text):
        """Sends text as a program does; returns the number of events before it."""
        before = len(self.events())
        self.s.drv1("send-copydata", self.frame, 1, text, "--timeout-ms", 10000)
        return before

    def control(self, text):
        self.s.drv1("send-copydata", self.frame, 2, text, "--timeout-ms", 10000)

    def history(self):
        return self.s.drv1("window-text", self.ready["history"])["text"]

    def last_lines(self, n):
        return self.history().split("\r\n")[-n:]

    def prompt(self):
        return self.s.drv1("window-text", self.ready["prompt"])["text"]

    def wait_prompt(self, check, what):
        return self.s.poll(lambda: check(self.prompt()), what=what)
