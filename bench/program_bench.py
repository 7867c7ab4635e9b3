#!/usr/bin/env python3
# Figures of the real program under Wine: start-up to the first painted frame, the cost of
# the idle main loop, full and incremental frames at scale 1 and 2 (from VEXO_GUI_TIMING=2)
# and the peak memory. Run by hand after a build, on a screen where scale 2 fits:
#   xvfb-run -a -s "-screen 0 3840x2160x24" bench/program_bench.py [build/windows]
# It uses the end-to-end tests' Wine prefix and stand-in MIDI driver. Prints; asserts nothing.
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path
from types import SimpleNamespace

ROOT = Path(__file__).resolve().parent.parent
# The driver is imported from the source tree, which must stay free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tests" / "app" / "program"))
from program_driver import WINE, Run, Setup  # noqa: E402

STARTS = 3
IDLE_SECONDS = 10.0
LOOP_SLEEP_MS = 15.0
MESSAGES = 20
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
CONSENT_BOX = (30, 597)
START = (784, 596)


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


class TimedRun(Run):
    """A run whose standard error is read as it comes, each line with its arrival time."""

    def start_timed(self, *args):
        self.lines = []
        env = self.env({"VEXO_GUI_TIMING": "2"})
        self.started = time.monotonic()
        self.process = subprocess.Popen([WINE, str(self.exe), *args], cwd=self.dir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        threading.Thread(target=self.read_lines, daemon=True).start()
        self.window = self.find_window("Vexo Controller Donation")
        self.origin = self.client_origin()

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


def median(values):
    return statistics.median(values) if values else float("nan")


def bench_scale(setup, scale, idle):
    startup, first_paint, first_upload, first_px = [], [], [], []
    incremental = []
    animation = []
    peak = []
    for start in range(STARTS):
        with TimedRun(setup, f"bench_scale{scale}_{start}", ["Bench Keys"], scale=scale) as run:
            run.start_timed("--scale", str(scale))
            frames = run.wait_frames(1)
            at, paint, upload, px, _ = frames[0]
            startup.append(at * 1000)
            first_paint.append(paint)
            first_upload.append(upload)
            first_px.append(px)
            time.sleep(2.0)
            if idle and start == 0:
                idle_figures(setup, run)
            # The Capture step repaints on every message; the Device step only updates a text.
            run.click(*CONSENT_BOX)
            run.click(*START)
            time.sleep(1.0)
            for i in range(MESSAGES):
                before = len(run.frames())
                run.send(f"B0 01 {i + 1:02X}")
                # The progress bar animates on this step: the message's frame is the one
                # painted for another widget.
                after = run.wait_frames(before + 1)[before:]
                caused = [frame for frame in after if not frame[4].startswith("vexospende::ui::Progress")]
                incremental.extend(caused[:1])
            animation.extend(f for f in run.frames() if f[4].startswith("vexospende::ui::Progress"))
            peak.append(peak_resident_mib(run.process.pid))
            run.close()
            (run.dir / "stderr.txt").write_text(run.stderr_text() + "\n")
    print(f"scale {scale}:")
    print(f"  start-up to first painted frame   {median(startup):8.1f} ms (median of {STARTS} starts)")
    print(f"  full frame: paint {median(first_paint):.2f} ms, upload {median(first_upload):.2f} ms, "
          f"{median(first_px):.0f} px")
    print(f"  after one MIDI message: paint {median([f[1] for f in incremental]):.2f} ms, "
          f"upload {median([f[2] for f in incremental]):.2f} ms, {median([f[3] for f in incremental]):.0f} px "
          f"(median of {len(incremental)} frames; source {incremental[0][4] if incremental else '-'})")
    print(f"  animation frame of the progress bar: paint {median([f[1] for f in animation]):.2f} ms, "
          f"upload {median([f[2] for f in animation]):.2f} ms, {median([f[3] for f in animation]):.0f} px")
    print(f"  peak resident memory              {max(peak):8.1f} MiB (Wine included)")


def idle_figures(setup, run):
    server = wineserver_pid(setup.prefix)
    program_before = cpu_seconds(run.process.pid)
    server_before = cpu_seconds(server) if server else 0.0
    frames_before = len(run.frames())
    started = time.monotonic()
    time.sleep(IDLE_SECONDS)
    elapsed = time.monotonic() - started
    program_cpu = cpu_seconds(run.process.pid) - program_before
    server_cpu = (cpu_seconds(server) - server_before) if server else float("nan")
    passes = elapsed * 1000 / LOOP_SLEEP_MS
    print(f"idle, {elapsed:.1f} s on the Device step with one input open:")
    print(f"  program CPU {program_cpu * 1000:.0f} ms = {100 * program_cpu / elapsed:.2f} % of one core; "
          f"wineserver {server_cpu * 1000:.0f} ms")
    print(f"  per loop pass at most {program_cpu * 1e6 / passes:.0f} us ({passes:.0f} passes of >= 15 ms); "
          f"frames painted meanwhile: {len(run.frames()) - frames_before}")


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "windows").resolve()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("no X display: run under xvfb-run (see the head of this file)")
    program = build / "tests" / "app" / "program"
    setup = Setup(SimpleNamespace(
        exe=build / "app" / "vexo-controller-spende.exe",
        stand_in=build / "tests" / "app" / "stand_in_winmm" / "dll" / "winmm.dll",
        wine_winmm=cache_value(build, "VEXO_WINE_WINMM"),
        mail_capture=program / "mail_capture.exe",
        work=program,
        expected=program, screenshots=program, references=program, objdump=""))
    setup.prepare_prefix()
    try:
        bench_scale(setup, 1, idle=True)
        bench_scale(setup, 2, idle=False)
    finally:
        setup.stop_prefix()


if __name__ == "__main__":
    main()
