# Drives the real program under Wine like a user: a Wine prefix of its own, the program
# started with the stand-in winmm beside it, clicks and keys through xdotool, screenshots
# through ImageMagick's import, and the clipboard read back with xclip.
import os
import shutil
import subprocess
import time
from pathlib import Path

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
TITLE_EN = "Vexo Controller Donation"
LOGICAL_W, LOGICAL_H = 900, 660
# Clicks closer together than this could be taken as a double click.
CLICK_SPACING_S = 0.4
STARTUP_TIMEOUT_S = 60.0


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def windows_path(path):
    """The path as the Windows side sees it through Wine's Z: drive."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Setup:
    """Paths handed over by CMake, and the Wine prefix of the end-to-end tests."""

    def __init__(self, args):
        self.exe = Path(args.exe)
        self.stand_in = Path(args.stand_in)
        self.wine_winmm = Path(args.wine_winmm)
        self.mail_capture = Path(args.mail_capture)
        self.lock_holder = Path(args.lock_holder)
        self.work = Path(args.work)
        self.expected = Path(args.expected)
        self.screenshots = Path(args.screenshots)
        self.references = Path(args.references)
        self.objdump = args.objdump
        self.prefix = self.work / "wineprefix"
        # Set to 1 to rewrite the reference pictures from this run (then look at them).
        self.update_pictures = os.environ.get("VEXO_UPDATE_PICTURES") == "1"

    def wine_env(self, extra=None):
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": str(self.prefix),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winmm=n,b",
            # Wine turns the Unix arguments into the Windows command line with this.
            "LANG": "C.UTF-8",
        })
        # Unix variables leak into the Windows process: pin what the program reads.
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE", "XDG_CONFIG_HOME", "HOME", "VEXO_ZOOM",
                     "VEXO_LANGUAGE", "VEXO_SPENDE_OUT", "VEXO_PLUGINS_SETTINGS_DIR", "VEXO_GUI_TIMING",
                     "VEXO_GUI_DEBUGRECTS", "VEXO_GUI_SINGLERECT", "VEXO_GUI_NOLAYER", "VEXO_GUI_WORKAREA",
                     "VEXO_GUI_MONITORS", "VEXO_GUI_POINTER", "VEXO_FONT_HINT"):
            env.pop(name, None)
        # A value of None removes the variable.
        for name, value in (extra or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def wine(self, *args, timeout=120):
        return subprocess.run([WINE, *args], env=self.wine_env(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)

    def set_registry(self, text):
        reg = self.work / "settings.reg"
        reg.write_text("REGEDIT4\n\n" + text, encoding="ascii")
        self.wine("regedit", "/S", windows_path(reg))

    def prepare_prefix(self):
        """Creates the prefix once and starts its server inside this X session."""
        self.work.mkdir(parents=True, exist_ok=True)
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        if not (self.prefix / "system.reg").exists():
            self.wine("wineboot", "-i", timeout=600)
            subprocess.run([WINESERVER, "-w"], env=self.wine_env(), timeout=600, **quiet)
        # The server outlives this script: it must not hold the test runner's pipes open.
        subprocess.run([WINESERVER, "-p"], env=self.wine_env(), check=True, **quiet)
        # Wine's own processes inherit the first caller's pipes: start them detached.
        self.wine("cmd", "/c", "exit")
        handler = '\\"' + windows_path(self.mail_capture).replace("\\", "\\\\") + '\\" \\"%1\\"'
        # A crash must not wait on a dialog nobody sees; without a window manager a managed
        # window takes two seconds to close.
        self.set_registry(
            "[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n\"ShowCrashDialog\"=dword:00000000\n\n"
            "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n\"Managed\"=\"N\"\n\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:00000060\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Classes\\mailto\\shell\\open\\command]\n@=\"" + handler + "\"\n")

    def stop_prefix(self):
        subprocess.run([WINESERVER, "-k"], env=self.wine_env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Run:
    """One start of the program in a folder of its own, with its MIDI script and outputs."""

    def __init__(self, setup, name, inputs, language="en", scale=1):
        self.setup = setup
        self.dir = setup.work / "runs" / name
        shutil.rmtree(self.dir, ignore_errors=True)
        (self.dir / "out").mkdir(parents=True)
        (self.dir / "settings").mkdir()
        (self.dir / "shots").mkdir()
        self.exe = self.dir / setup.exe.name
        shutil.copy(setup.exe, self.exe)
        # Loaded instead of the system's winmm only with the override, from this folder.
        shutil.copy(setup.stand_in, self.dir / "winmm.dll")
        shutil.copy(setup.wine_winmm, self.dir / "wine_winmm.dll")
        self.script = self.dir / "midi_script.txt"
        self.script.write_text("".join(f"input {name}\n" for name in inputs), encoding="utf-8")
        self.log = self.dir / "midi_log.txt"
        self.mail = self.dir / "mail_link.txt"
        self.stderr = self.dir / "stderr.txt"
        self.language = language
        # The window's scale, for where the wizard's logical units land on the screen.
        self.scale = scale
        self.process = None
        self.window = None
        self.origin = (0, 0)
        self.last_click = 0.0
        self.delivered = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        return False

    def env(self, extra=None):
        values = {
            "VEXO_TEST_MIDI_SCRIPT": windows_path(self.script),
            "VEXO_TEST_MIDI_LOG": windows_path(self.log),
            "VEXO_TEST_MAIL_CAPTURE": windows_path(self.mail),
            "VEXO_LANGUAGE": self.language,
            "VEXO_SPENDE_OUT": windows_path(self.dir / "out"),
            "VEXO_PLUGINS_SETTINGS_DIR": windows_path(self.dir / "settings"),
        }
        values.update(extra or {})
        return self.setup.wine_env(values)

    def run(self, *args, extra_env=None, timeout=STARTUP_TIMEOUT_S):
        """Runs the program to its end; returns the exit code and standard error."""
        with open(self.stderr, "wb") as err:
            code = subprocess.run([WINE, str(self.exe), *args], cwd=self.dir, env=self.env(extra_env),
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                  timeout=timeout).returncode
        return code, self.stderr_text()

    def stderr_text(self):
        # Wine's sound driver complains about the missing sound card; that is not ours.
        # Read as bytes: line ends are part of what is checked.
        lines = self.stderr.read_bytes().decode("utf-8", errors="replace").splitlines(keepends=True)
        return "".join(line for line in lines if not line.startswith("ALSA lib"))

    def start(self, *args, title=TITLE_EN, extra_env=None):
        self.process = subprocess.Popen([WINE, str(self.exe), *args], cwd=self.dir, env=self.env(extra_env),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(self.stderr, "wb"))
        self.window = self.find_window(title)
        self.origin = self.client_origin()
        time.sleep(1.0)

    def find_window(self, title):
        deadline = time.monotonic() + STARTUP_TIMEOUT_S
        while time.monotonic() < deadline:
            check(self.process.poll() is None, f"the program ended early with {self.process.returncode}: "
                  + self.stderr_text())
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.2)
        raise TestFailure(f"no window titled {title!r} appeared")

    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def client_origin(self):
        # The X window holds the frame Wine draws itself: equal side and bottom borders, and
        # the caption above.
        x, y, width, height = self.geometry()
        border = (width - round(LOGICAL_W * self.scale)) // 2
        return x + border, y + height - border - round(LOGICAL_H * self.scale)

    def click(self, x, y):
        """A left click at a point in the wizard's logical units."""
        self.click_screen(self.origin[0] + round(x * self.scale), self.origin[1] + round(y * self.scale))

    def click_screen(self, x, y):
        """A left click at a point of the screen, never sooner than a double click allows."""
        wait = self.last_click + CLICK_SPACING_S - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        self.last_click = time.monotonic()
        time.sleep(0.2)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
        time.sleep(0.3)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)
        time.sleep(0.3)

    def log_lines(self):
        if not self.log.exists():
            return []
        return self.log.read_text(encoding="utf-8").splitlines()

    def wait_for_log(self, predicate, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate(self.log_lines()):
                return
            time.sleep(0.05)
        raise TestFailure(f"the stand-in MIDI driver never logged {what}: {self.log_lines()}")

    def send(self, *messages):
        """Appends messages to the script and waits until the stand-in has delivered them."""
        with open(self.script, "a", encoding="utf-8") as script:
            for message in messages:
                script.write(f"send {message}\n")
        self.delivered += len(messages)
        count = self.delivered
        self.wait_for_log(lambda lines: sum(line.startswith("data ") for line in lines) >= count,
                          f"{count} delivered messages")
        # Applied on the next pass of the loop, painted on the one after.
        time.sleep(0.3)

    def screenshot(self, name):
        """The wizard's client area as a PNG in the run's shots folder."""
        whole = self.dir / "shots" / f"{name}.screen.png"
        shot = self.dir / "shots" / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(whole)], check=True)
        width, height = round(LOGICAL_W * self.scale), round(LOGICAL_H * self.scale)
        subprocess.run(["convert", str(whole), "-crop", f"{width}x{height}+{self.origin[0]}+{self.origin[1]}",
                        "+repage", str(shot)],
                       check=True)
        whole.unlink()
        return shot

    def region_pixels(self, region):
        """The raw pixels of a rectangle given in logical units, to notice a change."""
        x, y, width, height = (round(value * self.scale) for value in region)
        geometry = f"{width}x{height}+{self.origin[0] + x}+{self.origin[1] + y}"
        return subprocess.run(["import", "-window", "root", "-crop", geometry, "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout

    def wait_for_change(self, region, before, what, timeout=15.0):
        """Waits until the window shows the effect of an action in that rectangle: the
        program answers input on its next pass, which a busy machine may delay."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.region_pixels(region) != before:
                return
            time.sleep(0.1)
        raise TestFailure(f"the window did not change after {what}")

    def crop(self, shot, name, x, y, width, height):
        part = shot.with_name(f"{name}.png")
        subprocess.run(["convert", str(shot), "-crop", f"{width}x{height}+{x}+{y}", "+repage", str(part)],
                       check=True)
        return part

    def close(self):
        """Closes the window with its close box, as a user does, and returns the exit code."""
        # Without a window manager Wine draws the caption itself, the close box at its right.
        x, y, width, _ = self.geometry()
        caption = self.origin[1] - y
        self.click_screen(x + width - caption // 2 - 3, y + caption // 2)
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end after its window was closed")

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def differing_pixels(actual, reference, diff):
    """Pixels whose colours differ by more than a few percent: text and layout, not noise."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "8%", str(actual), str(reference), str(diff)],
                            capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        raise TestFailure(f"cannot compare {actual} with {reference}: {result.stderr.strip()}")


def same_picture(setup, actual, reference, budget=0.005, retake=None, attempts=6):
    """Compares a screenshot with a checked-in picture, allowing `budget` of its pixels to
    differ (a blinking caret, a date). `retake` takes the screenshot again while the
    window may still be catching up."""
    if setup.update_pictures:
        reference.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(actual, reference)
        return
    check(reference.exists(), f"missing reference picture {reference} (see {actual})")
    diff = actual.with_name(actual.stem + ".diff.png")
    size = subprocess.run(["identify", "-format", "%w %h", str(reference)], capture_output=True,
                          text=True, check=True).stdout.split()
    allowed = int(int(size[0]) * int(size[1]) * budget)
    for attempt in range(attempts):
        count = differing_pixels(actual, reference, diff)
        if count <= allowed:
            diff.unlink(missing_ok=True)
            return
        if retake is None or attempt + 1 == attempts:
            break
        time.sleep(0.5)
        actual = retake()
    raise TestFailure(f"{actual.name} differs from {reference} in {count} pixels (at most {allowed}); "
                      f"see {diff}")
