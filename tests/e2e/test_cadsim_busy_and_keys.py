"""The simulated CAD program is no kinder than a real one: with --busy-blocks its
user-interface thread pumps no messages while it redraws (a send waits, WM_NULL goes
unanswered, after 5 s the system takes it for hung; a send still waiting is handled once it
is idle, one that timed out is lost), and it takes keys as typed text, Esc cancelling the
command in progress, every key message in its log."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cadsim_alone  # noqa: E402
from harness import DriverError, Session, main  # noqa: E402

VK_ESCAPE = 0x1B
ZOOM_PROMPT_END = "<リアルタイム>: "


class Simulator(cadsim_alone.Simulator):
    def background_send(self, text, timeout_ms):
        """A command sent by another program that waits for its answer (send-copydata)."""
        return subprocess.Popen(["wine", self.s.exe("smdriver.exe"), "send-copydata", str(self.frame), "1", text,
                                 "--timeout-ms", str(timeout_ms)], env=self.s.env.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)


class BusyBlocksTest(unittest.TestCase):
    def test_a_redraw_stops_the_message_loop_until_it_is_done(self):
        redraw_ms = 15000  # long enough to see the 5 s hang mark under load
        with Session("cadsim_busy_blocks") as s:
            cad = Simulator(s, "--busy-blocks", "--redraw", str(redraw_ms))
            s.ping(cad.frame, 10000)  # answers while idle
            before = len(cad.events())
            # The command's own send comes back at once: the sender is not held by the redraw.
            s.drv1("send-copydata", cad.frame, 1, "\003ZOOM 2X ", "--timeout-ms", 5000)
            blocked = cad.wait_for("blocked", after=before)[0]
            self.assertGreater(blocked["ms"], 0)
            waiting = cad.background_send("ACADVER ", 60000)  # no redraw of its own
            with self.assertRaises(DriverError):
                s.drv1("ping", cad.frame, "--timeout-ms", 1000)
            with self.assertRaises(DriverError):  # given up by its sender: lost
                s.drv1("send-copydata", cad.frame, 1, "LOST ", "--timeout-ms", 500)
            seen_hung = s.poll(lambda: s.drv1("hung", cad.frame)["hung"], timeout=redraw_ms / 1000 + 30,
                               interval=0.5, what="the system to take the simulator for hung")
            self.assertTrue(seen_hung)
            idle = cad.wait_for("idle", after=before, timeout=redraw_ms / 1000 + 60)[0]
            self.assertGreaterEqual(idle["t"] - blocked["t"], redraw_ms - 50)
            out, err = waiting.communicate(timeout=120)
            self.assertEqual(waiting.returncode, 0, err.decode("utf-8", "replace"))
            s.ping(cad.frame, 10000)
            self.assertFalse(s.drv1("hung", cad.frame)["hung"])

            texts = [(e["t"], e["text"]) for e in cad.events("copydata")]
            self.assertNotIn("LOST ", [text for _, text in texts])
            # Nothing was taken while blocked; the waiting command ran once the redraw was done.
            during = [text for t, text in texts if blocked["t"] < t < idle["t"]]
            self.assertEqual(during, [])
            late = [t for t, text in texts if text == "ACADVER "]
            self.assertEqual(len(late), 1)
            self.assertGreaterEqual(late[0], idle["t"])
            self.assertNotIn("LOST", cad.history())
            self.assertIn("コマンド: ACADVER\r\nACADVER = ", cad.history())


class KeysTest(unittest.TestCase):
    def test_typed_keys_reach_the_command_line_and_esc_cancels(self):
        with Session("cadsim_keys") as s:
            cad = Simulator(s)
            s.drv1("type", "--hwnd", cad.frame, "ZOOM")
            s.drv1("key", "RETURN")
            s.poll(lambda: s.drv1("window-text", cad.ready["prompt"])["text"].endswith(ZOOM_PROMPT_END),
                   what="the zoom prompt")
            s.drv1("key", "ESCAPE")
            s.drv1("type", "ZOOM 2X ")  # typed after the Esc: still handled
            cad.wait_for("view")
            history = cad.history()
            self.assertIn(ZOOM_PROMPT_END + "*キャンセル*", history)
            self.assertIn("コマンド: ZOOM\r\n", history)

            keys = cad.events("key")
            esc = [(k["kind"], k["window"]) for k in keys if k["code"] == VK_ESCAPE]
            kinds = [kind for kind, _ in esc]
            self.assertEqual(kinds, ["keydown", "char", "keyup"])
            self.assertTrue(all(window != "other" for _, window in esc), esc)
            typed = "".join(k["text"] for k in keys if k["kind"] == "char" and k["code"] != VK_ESCAPE)
            self.assertEqual(typed, "ZOOM\rZOOM 2X ")
            self.assertTrue(all("repeat" in k and "hwnd" in k for k in keys))

    def test_keys_typed_while_blocked_are_handled_afterwards_in_order(self):
        with Session("cadsim_keys_blocked") as s:
            # Long enough for two smdriver starts inside the block, also under load.
            redraw_ms = 8000
            cad = Simulator(s, "--busy-blocks", "--redraw", str(redraw_ms))
            self.assertEqual(s.drv1("foreground", cad.frame)["hwnd"], cad.frame)
            before = len(cad.events())
            s.drv1("send-copydata", cad.frame, 1, "\003ZOOM 2X ", "--timeout-ms", 5000)
            blocked = cad.wait_for("blocked", after=before)[0]
            s.drv1("key", "ESCAPE")
            s.drv1("type", "ZOOM PRE ")
            # Both the redraw of the zoom and that of the zoom back, with idle between them.
            idles = cad.wait_for("idle", after=before, count=2, timeout=120)
            events = cad.events()[before:]
            keys = [e for e in events if e.get("event") == "key"]
            self.assertTrue(keys)
            self.assertTrue(all(k["t"] >= idles[0]["t"] for k in keys), "a key was taken while blocked")
            # A key-down's character is made when it is taken, so only downs and ups tell
            # when a key was pressed.
            pressed = [k["input_tick"] for k in keys if k["kind"] in ("keydown", "keyup")]
            self.assertTrue(all(blocked["tick"] <= t <= idles[0]["tick"] for t in pressed),
                            "keys pressed at %r, the block lasted from %d to %d" %
                            (pressed, blocked["tick"], idles[0]["tick"]))
            self.assertGreaterEqual(idles[0]["t"] - blocked["t"], redraw_ms - 50)
            views = [e for e in events if e.get("event") == "view"]
            self.assertEqual(len(views), 2)
            self.assertGreater(views[1]["right"] - views[1]["left"], views[0]["right"] - views[0]["left"])  # zoomed back
            lines = cad.history().split("\r\n")
            self.assertTrue(lines[-4].endswith(ZOOM_PROMPT_END + "2X"), lines[-4:])
            self.assertEqual(lines[-3:-1], ["コマンド: *キャンセル*", "コマンド: ZOOM"])
            self.assertTrue(lines[-1].endswith(ZOOM_PROMPT_END + "PRE"), lines[-4:])


if __name__ == "__main__":
    main()
