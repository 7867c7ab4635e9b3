#!/usr/bin/env python3
# Figures of the release program under Wine, each beside the same figure of a minimal Win32
# window program (bench/minimal_window.cpp) measured in the same run, as a ratio: start-up
# to the first frame shown on screen, cold and warm full frames, the idle main loop's CPU
# and the peak memory; then the program's own frames after a MIDI message and of the
# progress animation. Frame times come from VEXO_GUI_TIMING=2. Run by hand after a build, on
# a screen where scale 2 fits:
#   xvfb-run -a -s "-screen 0 3840x2160x24" bench/program_bench.py [build/windows]
# It uses the end-to-end tests' Wine prefix and stand-in MIDI driver. Prints; asserts nothing.
# --quick goes the same way once, at scale 1 only and with a short idle period: the tests run
# it beside the end-to-end scenarios, so that a bench that can no longer set itself up or
# drive the program fails there, while its figures stay printed only.
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path
from types import SimpleNamespace
from typing import NamedTuple

ROOT = Path(__file__).resolve().parent.parent
# The driver is imported from the source tree, which must stay free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tests" / "app" / "program"))
from program_driver import LOGICAL_H, LOGICAL_W, TITLE_EN, WINE, Run, Setup  # noqa: E402


class Plan(NamedTuple):
    starts: int
    scales: tuple
    idle_seconds: float
    messages: int


FULL = Plan(starts=5, scales=(1, 2), idle_seconds=10.0, messages=20)
# Scale 1 only: the tests' screen is too small for scale 2.
QUICK = Plan(starts=1, scales=(1,), idle_seconds=2.0, messages=3)
WARM_REPAINTS = 3
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MINIMAL_TITLE = "Minimal Window"
CONSENT_BOX = (30, 597)
START = (784, 596)
BACK = (91, 556)
# Screen grabs while waiting for the first frame: every 2 ms, every 8th pixel of every 8th
# row; a grab shows the frame when at most 1 % of those samples differ from the settled window.
GRAB_PAUSE_S = 0.002
SAMPLE_STEP = 8
SAMPLE_BUDGET = 0.01
SETTLE_S = 1.5


def cache_value(build, name):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    raise SystemExit(f"{name} is not in {build}/CMakeCache.txt: configure and build first")


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime and stime


def peak_resident_mib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return float("nan")


def wineserver_pid(prefix):
    """The server of this prefix works in a directory named after the prefix's device and inode."""
    info = prefix.stat()
    suffix = f"server-{info.st_dev:x}-{info.st_ino:x}"
    for proc in Path("/proc").iterdir():
        try:
            if proc.name.isdigit() and "wineserver" in (proc / "comm").read_text() \
                    and os.readlink(proc / "cwd").endswith(suffix):
                return int(proc.name)
        except OSError:
            continue
    return None


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Screen:
    """What the X server shows: the top-level window with a title, and samples of its client
    area. Xlib through ctypes, fast enough to poll every few milliseconds."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                ctypes.POINTER(XWindowAttributes)]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window may vanish between two requests; the default handler would end this script.
        self.ignore_errors = ERROR_HANDLER(lambda display, event: 0)
        self.x.XSetErrorHandler(self.ignore_errors)
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def window_rect(self, title):
        """(x, y, width, height) of the viewable top-level window with that title, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            if not self.x.XFetchName(self.display, children[i], ctypes.byref(name)) or not name.value:
                continue
            matches = name.value == title.encode()
            self.x.XFree(name)
            attributes = XWindowAttributes()
            if matches and self.x.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes)) \
                    and attributes.map_state == self.IS_VIEWABLE:
                found = (attributes.x, attributes.y, attributes.width, attributes.height)
                break
        if children:
            self.x.XFree(children)
        return found

    def samples(self, x, y, width, height):
        """Every SAMPLE_STEP-th pixel of every SAMPLE_STEP-th row of a rectangle of the screen."""
        image = self.x.XGetImage(self.display, self.root, x, y, width, height, 0xffffffff, self.Z_PIXMAP)
        if not image:
            return None
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        stride = image.contents.bytes_per_line
        self.x.XDestroyImage(image)
        step = 4 * SAMPLE_STEP
        rows = [data[row * stride:row * stride + width * 4] for row in range(0, height, SAMPLE_STEP)]
        return b"".join(line[channel::step] for line in rows for channel in range(3))


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if abs(p - q) > 8)


def client_rect(outer, scale):
    """The client area inside the frame Wine draws itself: equal side and bottom borders, and
    the caption above (as the end-to-end tests' driver computes it)."""
    x, y, width, height = outer
    w, h = round(LOGICAL_W * scale), round(LOGICAL_H * scale)
    border = (width - w) // 2
    return x + border, y + height - border - h, w, h


def time_to_screen(screen, title, scale, started, process):
    """Seconds from `started` until the client area first shows its settled picture, and the
    client rectangle. Grabs are stamped when their reply arrived."""
    deadline = time.monotonic() + 60.0
    outer = None
    while outer is None:
        if process.poll() is not None:
            return None
        if time.monotonic() > deadline:
            raise SystemExit(f"no window titled {title!r} appeared")
        outer = screen.window_rect(title)
        if outer is None:
            time.sleep(GRAB_PAUSE_S)
    rect = client_rect(outer, scale)
    grabs = []
    settle = time.monotonic() + SETTLE_S
    while time.monotonic() < settle:
        samples = screen.samples(*rect)
        grabs.append((time.monotonic() - started, samples))
        time.sleep(GRAB_PAUSE_S)
    final = screen.samples(*rect)
    allowed = len(final) * SAMPLE_BUDGET
    for at, samples in grabs:
        if samples is not None and differing(samples, final) <= allowed:
            return at, rect
    return float("nan"), rect


class TimedRun(Run):
    """A run whose standard error is read as it comes, each line with its arrival time."""

    def start_timed(self, screen, title, *args):
        # Now and then Wine fails to start a process at all: it ends at once without output.
        for _ in range(3):
            self.lines = []
            env = self.env({"VEXO_GUI_TIMING": "2"})
            self.started = time.monotonic()
            self.process = subprocess.Popen([WINE, str(self.exe), *args], cwd=self.dir, env=env,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.PIPE)
            threading.Thread(target=self.read_lines, daemon=True).start()
            shown = time_to_screen(screen, title, self.scale, self.started, self.process)
            if shown is not None:
                self.on_screen, rect = shown
                self.origin = rect[:2]
                return
        raise SystemExit(f"{self.exe.name} ended three times before its window appeared: {self.stderr_text()}")

    def read_lines(self):
        for raw in self.process.stderr:
            self.lines.append((time.monotonic() - self.started, raw.decode(errors="replace").strip()))

    def frames(self):
        """(arrival seconds, paint ms, upload ms, pixels, source) of every frame so far. The
        source line, when there is one, comes just before its frame's line."""
        result = []
        source = ""
        for at, line in list(self.lines):
            if line.startswith("VEXO_GUI_SRC frame: "):
                source = line[len("VEXO_GUI_SRC frame: "):]
            elif line.startswith("VEXO_GUI_FRAME"):
                words = line.split()
                result.append((at, float(words[2]), float(words[4]), float(words[6]), source))
                source = ""
        return result

    def wait_frames(self, count, timeout=20.0):
        deadline = time.monotonic() + timeout
        while len(self.frames()) < count and time.monotonic() < deadline:
            time.sleep(0.02)
        return self.frames()

    def stderr_text(self):
        return "\n".join(line for _, line in self.lines)

    def finish(self):
        self.peak = peak_resident_mib(self.process.pid)
        self.kill()
        (self.dir / "stderr.txt").write_text(self.stderr_text() + "\n")


def idle_figures(setup, run, figures, seconds):
    """CPU of the process and of the Wine server while nothing happens, and the frames
    painted meanwhile."""
    server = wineserver_pid(setup.prefix)
    program_before = cpu_seconds(run.process.pid)
    server_before = cpu_seconds(server) if server else 0.0
    frames_before = len(run.frames())
    started = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - started
    figures.setdefault("idle", []).append(100 * (cpu_seconds(run.process.pid) - program_before) / elapsed)
    figures.setdefault("idle server", []).append(
        100 * (cpu_seconds(server) - server_before) / elapsed if server else float("nan"))
    figures.setdefault("idle frames", []).append(len(run.frames()) - frames_before)


def record_start(run, full, figures):
    """The first frame, painted into a new frame image before the window is shown, and every
    whole-window upload until then: the first frame's, and those of the exposes that follow."""
    frames = run.wait_frames(1)
    at, paint, _, _, _ = frames[0]
    figures.setdefault("on screen", []).append(run.on_screen * 1000)
    figures.setdefault("painted", []).append(at * 1000)
    figures.setdefault("cold paint", []).append(paint)
    uploads = [frame[2] for frame in frames if frame[3] >= full]
    figures.setdefault("start uploads", []).append(len(uploads))
    figures.setdefault("start upload ms", []).append(sum(uploads))


def full_frames_after(run, before, full):
    """The frames after the first `before` that uploaded the whole window."""
    return [frame for frame in run.frames()[before:] if frame[3] >= full]


def bench_program(setup, screen, plan, scale, start, figures, idle):
    full = round(LOGICAL_W * scale) * round(LOGICAL_H * scale)
    with TimedRun(setup, f"bench_scale{scale}_{start}", ["Bench Keys"], scale=scale) as run:
        run.start_timed(screen, TITLE_EN, "--scale", str(scale))
        record_start(run, full, figures)
        time.sleep(1.0)
        if idle:
            idle_figures(setup, run, figures, plan.idle_seconds)
        # Back from the Capture step repaints the whole Device step into a frame image that
        # has been painted before: a warm full frame.
        run.click(*CONSENT_BOX)
        for _ in range(WARM_REPAINTS):
            run.click(*START)
            time.sleep(0.5)
            before = len(run.frames())
            run.click(*BACK)
            time.sleep(0.5)
            warm = full_frames_after(run, before, full)[:1]
            figures.setdefault("warm paint", []).extend(f[1] for f in warm)
            figures.setdefault("warm upload", []).extend(f[2] for f in warm)
        # The Capture step repaints on every message; the Device step only updates a text.
        run.click(*START)
        time.sleep(1.0)
        for i in range(plan.messages):
            before = len(run.frames())
            run.send(f"B0 01 {i + 1:02X}")
            # The progress bar animates on this step: the message's frame is the one
            # painted for another widget.
            after = run.wait_frames(before + 1)[before:]
            caused = [frame for frame in after if not frame[4].startswith("vexospende::ui::Progress")]
            figures.setdefault("message", []).extend(caused[:1])
        figures.setdefault("animation", []).extend(
            f for f in run.frames() if f[4].startswith("vexospende::ui::Progress"))
        run.finish()
        figures.setdefault("peak", []).append(run.peak)


def bench_minimal(setup, screen, plan, scale, start, figures, idle):
    full = round(LOGICAL_W * scale) * round(LOGICAL_H * scale)
    with TimedRun(setup, f"bench_minimal_scale{scale}_{start}", [], scale=scale) as run:
        run.start_timed(screen, MINIMAL_TITLE, "--scale", str(scale))
        record_start(run, full, figures)
        time.sleep(1.0)
        if idle:
            idle_figures(setup, run, figures, plan.idle_seconds)
        # Each click repaints the whole frame.
        for _ in range(WARM_REPAINTS):
            before = len(run.frames())
            run.click(LOGICAL_W / 2, LOGICAL_H / 2)
            warm = [f for f in run.wait_frames(before + 1)[before:] if f[1] > 0][:1]
            figures.setdefault("warm paint", []).extend(f[1] for f in warm)
            figures.setdefault("warm upload", []).extend(f[2] for f in warm)
        run.finish()
        figures.setdefault("peak", []).append(run.peak)


def median(values):
    return statistics.median(values) if values else float("nan")


def row(label, unit, program, minimal, digits=1):
    p, m = median(program), median(minimal)
    ratio = f"{p / m:7.1f}x" if m else "      -"
    print(f"  {label:<44} {p:9.{digits}f} {unit:<3} {m:9.{digits}f} {unit:<3} {ratio}")


def report(plan, scale, program, minimal, idle):
    print(f"scale {scale} ({plan.starts} starts, medians; program, minimal window, ratio):")
    row("start-up to first frame shown on screen", "ms", program["on screen"], minimal["on screen"])
    row("start-up to first frame painted (hidden)", "ms", program["painted"], minimal["painted"])
    row("cold full frame: paint", "ms", program["cold paint"], minimal["cold paint"], 2)
    row("whole-window uploads at start-up: count", "", program["start uploads"], minimal["start uploads"], 0)
    row("whole-window uploads at start-up: time", "ms", program["start upload ms"], minimal["start upload ms"],
        2)
    row("warm full frame: paint", "ms", program["warm paint"], minimal["warm paint"], 2)
    row("warm full frame: upload", "ms", program["warm upload"], minimal["warm upload"], 2)
    if idle:
        row(f"idle CPU over {plan.idle_seconds:.0f} s (program: input open)", "%", program["idle"],
            minimal["idle"], 2)
        row("idle CPU of the Wine server", "%", program["idle server"], minimal["idle server"], 2)
        row("frames painted while idle", "", program["idle frames"], minimal["idle frames"], 0)
    row("peak resident memory (Wine included)", "MiB", program["peak"], minimal["peak"])
    message, animation = program["message"], program["animation"]
    print(f"  program only (median of {len(message)} and {len(animation)} frames):")
    print(f"    after one MIDI message: paint {median([f[1] for f in message]):.2f} ms, "
          f"upload {median([f[2] for f in message]):.2f} ms, {median([f[3] for f in message]):.0f} px "
          f"(source {message[0][4] if message else '-'})")
    print(f"    animation frame of the progress bar: paint {median([f[1] for f in animation]):.2f} ms, "
          f"upload {median([f[2] for f in animation]):.2f} ms, {median([f[3] for f in animation]):.0f} px")


def bench_setups(build):
    """The program's Setup and the minimal window's, both with the end-to-end tests' Wine
    prefix and stand-in MIDI driver, from a build folder. The driver's Setup wants every path
    the tests pass it, also those only some scenarios use."""
    program = build / "tests" / "app" / "program"
    paths = dict(
        stand_in=build / "tests" / "app" / "stand_in_winmm" / "dll" / "winmm.dll",
        wine_winmm=cache_value(build, "VEXO_WINE_WINMM"),
        mail_capture=program / "mail_capture.exe",
        lock_holder=build / "tests" / "prefs" / "prefs_child.exe",
        work=program,
        expected=program, screenshots=program, references=program, objdump="")
    setups = (Setup(SimpleNamespace(exe=build / "release" / "vexo-controller-spende.exe", **paths)),
              Setup(SimpleNamespace(exe=build / "bench" / "minimal_window.exe", **paths)))
    # Said up front rather than as a failed copy in the middle of the first start.
    for path in (setups[0].exe, setups[1].exe, setups[0].stand_in, setups[0].wine_winmm):
        if not path.is_file():
            raise SystemExit(f"{path} is missing: build {build} first")
    return setups


def main():
    parser = argparse.ArgumentParser(description="Figures of the program under Wine beside a minimal window's.")
    parser.add_argument("build", nargs="?", type=Path, default=ROOT / "build" / "windows")
    parser.add_argument("--quick", action="store_true", help="one start at scale 1 with a short idle period")
    args = parser.parse_args()
    plan = QUICK if args.quick else FULL
    build = args.build.resolve()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("no X display: run under xvfb-run (see the head of this file)")
    setup, minimal = bench_setups(build)
    screen = Screen()
    # Under the tests the prefix and its running server belong to their fixture, and the
    # scenarios after this one go on using that server: a run that finds it running neither
    # prepares the prefix again (a second persistent server is refused) nor stops it.
    shared = setup.prefix.exists() and wineserver_pid(setup.prefix) is not None
    if not shared:
        setup.prepare_prefix()
    try:
        for scale in plan.scales:
            figures = ({}, {})
            # Alternated, so that a slower moment of the machine falls on both.
            for start in range(plan.starts):
                idle = scale == 1 and start == 0
                bench_program(setup, screen, plan, scale, start, figures[0], idle)
                bench_minimal(minimal, screen, plan, scale, start, figures[1], idle)
            report(plan, scale, *figures, idle=scale == 1)
    finally:
        if not shared:
            setup.stop_prefix()


if __name__ == "__main__":
    main()
