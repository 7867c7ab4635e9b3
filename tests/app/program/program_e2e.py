#!/usr/bin/env python3
# End-to-end tests of the real executable under Wine: the command line, and the whole job
# of a user who picks a MIDI input, names it, captures its controls and saves, mails or
# copies the report. Run by ctest inside Xvfb; one scenario per call:
#   program_e2e.py --exe ... --stand-in ... <scenario>
import argparse
import concurrent.futures
import contextlib
import re
import subprocess
import sys
import time
import traceback
import urllib.parse
import zlib
from pathlib import Path

from program_driver import LOGICAL_W, TITLE_EN, WINE, Run, Setup, TestFailure, check, same_picture, windows_path

INPUTS = ["Stand-in Keys", "Stand-in Pads \u00c4"]
DEVICE_NAME = "Test Keys 25"
FIRMWARE = "2.1.0"
STEM = "vexo-controller-spende-Test_Keys_25-"
MAIL_ADDRESS = "controllers@vexo-audio.com"
# What users download stays small.
RELEASE_LIMIT = 10 * 1000 * 1000

# What the stand-in plays in each group: knobs (one of them sends only the value 1, like an
# endless encoder, and a note that the Knobs group rejects), faders, pads (with a note-on of
# velocity 0, which is a note-off), buttons and the wheels.
GROUPS = [
    ["B0 01 10", "B0 01 50", "B0 02 40", "B0 03 01", "B0 03 01", "B0 03 01", "90 24 7F"],
    ["B1 07 00", "B1 07 7F"],
    ["99 24 64", "99 26 50", "99 24 00"],
    ["C0 05", "90 3C 7F"],
    ["E0 00 40", "E0 7F 7F", "D0 30"],
]

# Centres of the wizard's controls, in logical units.
NAME_FIELD = (665, 150)
FIRMWARE_FIELD = (665, 222)
CONSENT_BOX = (30, 597)
START = (784, 596)
NEXT = (784, 556)
SEND_BY_MAIL = (151, 546)
SAVE_FILE = (386, 546)
COPY_TEXT = (576, 546)
FOOTER = (16, 630, 868, 22)
# Where each step and each capture group shows its own title or first control.
HEADING = (16, 106, 868, 26)
# The Capture step's last-message line.
HINT = (16, 498, 868, 22)
DEVICE_AREA = (16, 106, 868, 184)

DATE = re.compile(r"\d{4}-\d{2}-\d{2}")


def expected_report(setup, suffix, date):
    text = (setup.expected / f"whole_job{suffix}").read_text(encoding="utf-8")
    return text.replace("@DATE@", date)


def wait_for(predicate, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise TestFailure(f"timed out waiting for {what}")


def compare_screen(setup, run, name, reference, budget=0.005):
    shot = run.screenshot(name)
    same_picture(setup, shot, reference, budget, retake=lambda: run.screenshot(name))


def fill_device_step(run, firmware=FIRMWARE):
    run.click(*NAME_FIELD)
    run.key("ctrl+a")
    run.type(DEVICE_NAME)
    run.click(*FIRMWARE_FIELD)
    run.type(firmware)
    run.click(*CONSENT_BOX)


def click_and_wait(run, point, what):
    before = run.region_pixels(HEADING)
    run.click(*point)
    run.wait_for_change(HEADING, before, what)


def capture_every_group(setup, run, pictures, groups=GROUPS):
    """From the filled Device step through the five groups to the Send step."""
    click_and_wait(run, START, "Start")
    for index, messages in enumerate(groups):
        # Each group's messages end with one that changes the last-message line.
        before = run.region_pixels(HINT)
        run.send(*messages)
        run.wait_for_change(HINT, before, f"the messages of group {index}")
        if index == 0 and pictures is not None:
            compare_screen(setup, run, "capture", pictures / "capture.png")
        # "Next step" four times, then "Finish" in the same place.
        click_and_wait(run, NEXT, f"leaving group {index}")


def reach_send_step(setup, run, pictures=None, firmware=FIRMWARE, groups=GROUPS):
    run.start()
    run.wait_for_log(lambda lines: "open Stand-in Keys" in lines, "the first input opened by itself")
    fill_device_step(run, firmware)
    if pictures is not None:
        compare_screen(setup, run, "device", pictures / "device.png")
    capture_every_group(setup, run, pictures, groups)
    if pictures is not None:
        compare_screen(setup, run, "send", pictures / "send.png")


def finish(run):
    code = run.close()
    check(code == 0, f"closing the window ended the program with {code}")


def saved_reports(run):
    out = run.dir / "out"
    files = wait_for(lambda: sorted(out.iterdir()) if len(list(out.iterdir())) == 2 else None,
                     "the two report files")
    names = [f.name for f in files]
    check(names[0].startswith(STEM) and names[0].endswith(".json"), f"unexpected report files {names}")
    date = names[0][len(STEM):-len(".json")]
    check(DATE.fullmatch(date) is not None, f"no date in the file name {names[0]}")
    check(names == [f"{STEM}{date}.json", f"{STEM}{date}.txt"], f"unexpected report files {names}")
    return files, date


def check_saved_reports(setup, run):
    # Files are written in full before the status line changes; give the writes a moment.
    time.sleep(0.5)
    files, date = saved_reports(run)
    for file, suffix in zip(files, (".json", ".txt")):
        expected = expected_report(setup, suffix, date).encode("utf-8")
        actual = file.read_bytes()
        check(actual == expected, f"{file.name} differs from the expected report:\n{actual.decode(errors='replace')}")


# --- scenarios -------------------------------------------------------------------------


def scenario_command_line(setup):
    run = Run(setup, "command_line", INPUTS)
    code, err = run.run("--run-ms", "300", "--verbose", "--device", "Stand-in Keys")
    check(code == 2, f"an unknown argument gave exit code {code}")
    check(err == "vexo-controller-spende: unknown argument --verbose\r\n", f"unexpected message {err!r}")
    # Nothing was created: the wizard would have listed the MIDI inputs at once.
    check(run.log_lines() == [], f"the program went on after the unknown argument: {run.log_lines()}")

    started = time.monotonic()
    code, err = run.run("--run-ms", "300")
    check(code == 0, f"--run-ms 300 gave exit code {code}: {err}")
    check(err == "", f"unexpected messages: {err!r}")
    check(time.monotonic() - started >= 0.3, "the program ended before its time limit")
    check("open Stand-in Keys" in run.log_lines(), "the first input was not opened by itself")

    # Any finite scale starts in the usual time: a start-up that lays out and paints at the
    # huge scale takes far longer than this generous timeout.
    code, err = run.run("--scale", "1e6", "--run-ms", "2000", timeout=20)
    check(code == 0, f"--scale 1e6 gave exit code {code}: {err}")

    code, err = run.run("--run-ms", "300", extra_env={"DISPLAY": None})
    check(code == 1, f"without a display the exit code was {code}")
    check(err == "vexo-controller-spende: no display\r\n", f"unexpected message {err!r}")

    # "--scale" as the last argument is the system scale: 1.5 at 144 dots per inch. The
    # window's width shows the scale it was opened with.
    def window_width(*args):
        with Run(setup, "command_line_scale", INPUTS) as scaled:
            scaled.start("--run-ms", "4000", *args)
            width = scaled.geometry()[2]
            code = scaled.process.wait(timeout=60)
            check(code == 0, f"{args} ended with {code}")
            return width

    try:
        setup.set_registry("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:00000090\n")
        system_width = window_width("--scale", "2", "--scale")
    finally:
        setup.set_registry("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:00000060\n")
    check(abs(system_width - LOGICAL_W * 1.5) <= 20, f"the system scale 1.5 gave a window {system_width} wide")
    given_width = window_width("--scale", "1.25")
    check(abs(given_width - LOGICAL_W * 1.25) <= 20, f"--scale 1.25 gave a window {given_width} wide")


def scenario_whole_job(setup):
    with Run(setup, "whole_job", INPUTS) as run:
        reach_send_step(setup, run, pictures=setup.screenshots)
        run.click(*SAVE_FILE)
        check_saved_reports(setup, run)
        finish(run)


def mail_link(body):
    subject = "Controller mapping donation: " + DEVICE_NAME
    return (f"mailto:{MAIL_ADDRESS}?subject={urllib.parse.quote(subject, safe='')}"
            f"&body={urllib.parse.quote(body, safe='')}")


def scenario_mail(setup):
    with Run(setup, "mail", INPUTS) as run:
        reach_send_step(setup, run)
        run.click(*SEND_BY_MAIL)
        link = wait_for(lambda: run.mail.exists() and run.mail.read_text(encoding="utf-8"), "the mail handler")
        date = re.search(r"Date%3A%20(\d{4}-\d{2}-\d{2})", link)
        check(date is not None, f"no date in the mail link {link}")
        expected = mail_link(expected_report(setup, ".txt", date.group(1)))
        check(link == expected, f"the mail handler received\n{link}\ninstead of\n{expected}")
        check(list((run.dir / "out").iterdir()) == [], "a short report was mailed, yet files were saved")
        finish(run)


# 64 knobs, faders, pads and buttons and 16 wheel controls: with this firmware the report's
# mail link is 1799 bytes, one short of the mail limit, and far beyond what Wine's shell takes.
LONG_GROUPS = [
    [f"B0 {n:02X} 40" for n in range(1, 65)],
    [f"B1 {n:02X} 40" for n in range(1, 65)],
    [f"99 {n:02X} 64" for n in range(64)],
    [f"92 {n:02X} 64" for n in range(64)],
    [f"B3 {n:02X} 40" for n in range(1, 17)],
]
LONG_FIRMWARE = "f" * 16


def scenario_mail_long(setup):
    with Run(setup, "mail_long", INPUTS) as run:
        reach_send_step(setup, run, firmware=LONG_FIRMWARE, groups=LONG_GROUPS)
        run.click(*SEND_BY_MAIL)
        link = wait_for(lambda: run.mail.exists() and run.mail.read_text(encoding="utf-8"), "the mail handler")
        check(run.process.poll() is None, f"the program ended with {run.process.returncode} when it mailed")
        files, _ = saved_reports(run)
        full = mail_link(files[1].read_text(encoding="utf-8"))
        check(len(full) == 1799, f"the report's own link is {len(full)} bytes, not 1799")
        short = ("Hello,\n\nthe controller data is too long for this mail text. Please attach the saved file: "
                 f"{files[0].name}\n\nDevice: {DEVICE_NAME}\n")
        check(link == mail_link(short), f"the mail handler received\n{link}\ninstead of the short mail")
        finish(run)


def scenario_copy(setup):
    with Run(setup, "copy", INPUTS) as run:
        reach_send_step(setup, run)
        run.click(*COPY_TEXT)

        def clipboard():
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
            return result.stdout.decode("utf-8") if result.returncode == 0 and result.stdout else None

        text = wait_for(clipboard, "text on the clipboard")
        date = re.search(r"^Date: (\d{4}-\d{2}-\d{2})$", text, re.MULTILINE)
        check(date is not None, f"no date in the copied text:\n{text}")
        expected = expected_report(setup, ".txt", date.group(1))
        check(text == expected, f"the clipboard holds\n{text!r}\ninstead of\n{expected!r}")
        finish(run)


def scenario_device_option(setup):
    with Run(setup, "device_listed", INPUTS) as listed:
        listed.start("--device", INPUTS[1])
        listed.wait_for_log(lambda lines: f"open {INPUTS[1]}" in lines, f"the input {INPUTS[1]} opened")
        opens = [line for line in listed.log_lines() if line.startswith(("open", "close"))]
        check(opens == ["open Stand-in Keys", "close Stand-in Keys", f"open {INPUTS[1]}"],
              f"unexpected opens and closes: {opens}")
        shot = listed.screenshot("device_listed")
        same_picture(setup, listed.crop(shot, "device_listed_area", *DEVICE_AREA),
                     setup.references / "program_device_listed.png")
        finish(listed)

    with Run(setup, "device_unlisted", INPUTS) as unlisted:
        unlisted.start("--device", "Nowhere")
        unlisted.wait_for_log(lambda lines: "close Stand-in Keys" in lines, "the first input closed again")
        # The list is polled every 2000 ms; an unchanged list must not open anything by itself.
        time.sleep(2.5)
        opens = [line for line in unlisted.log_lines() if line.startswith(("open", "close"))]
        check(opens == ["open Stand-in Keys", "close Stand-in Keys"], f"unexpected opens and closes: {opens}")
        shot = unlisted.screenshot("device_unlisted")
        same_picture(setup, unlisted.crop(shot, "device_unlisted_footer", *FOOTER),
                     setup.references / "program_device_unlisted_footer.png", budget=0.01)
        finish(unlisted)


def scenario_german(setup):
    title = "Vexo Controller-Spende"
    with Run(setup, "german", INPUTS, language="de") as run:
        run.start(title=title)
        run.wait_for_log(lambda lines: "open Stand-in Keys" in lines, "the first input opened by itself")
        compare_screen(setup, run, "device_de", setup.references / "program_device_de.png")
        fill_device_step(run)
        capture_every_group(setup, run, None)
        compare_screen(setup, run, "send_de", setup.references / "program_send_de.png")
        run.click(*SAVE_FILE)
        check_saved_reports(setup, run)
        finish(run)


def settings_document(entries):
    lines = "".join(f'  <VALUE name="{key}" val="{value}"/>\r\n' for key, value in entries)
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PROPERTIES>\r\n' + lines
            + "</PROPERTIES>\r\n").encode("ascii")


def start_prefs_child(setup, run, *args):
    """The preference tests' second process, finding the run's settings as the program does."""
    return subprocess.Popen([WINE, str(setup.lock_holder), *args], env=run.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def end_process(process):
    process.kill()
    process.wait()


def start_zoomed(run, percent):
    """Starts the program and zooms it with keys from 100 % to the percent (a step of 125,
    150, 175 or 200): the window grows by as many quarters of its width."""
    run.start()
    width = run.geometry()[2]
    # The keys go to the window with the focus; the zoom keys never reach the field.
    run.click(*NAME_FIELD)
    for keys in ("ctrl+minus", *["ctrl+equal"] * ((percent - 100) // 25)):
        run.key(keys)
    grown = LOGICAL_W * (percent - 100) // 100
    wait_for(lambda: abs(run.geometry()[2] - width - grown) <= 2,
             f"the window zoomed to {percent} % (it is {run.geometry()[2]} wide, was {width})")
    run.scale = percent / 100
    run.origin = run.client_origin()


@contextlib.contextmanager
def zoomed_while_held(setup, run):
    """Starts the program while another program holds the settings lock and zooms it to
    150 % with keys, which must not touch the file. Yields the settings file and the call
    that lets go of the lock; the lock is let go at the latest on leaving."""
    settings = run.dir / "settings" / "plugins.settings"
    held = run.dir / "settings" / "held"
    before = settings_document([("other.product", "1"), ("zoom", "auto")])
    settings.write_bytes(before)
    holder = start_prefs_child(setup, run, "hold-lock", windows_path(settings), windows_path(held))
    try:
        wait_for(held.exists, "the settings lock held by another program", timeout=60)
        start_zoomed(run, 150)
        check(settings.read_bytes() == before, "the settings file was written while the lock was held")
        # Wine frees the lock of a killed process once the process has gone.
        yield settings, lambda: end_process(holder)
    finally:
        end_process(holder)


def check_zoom_entry(settings, zoom):
    after = settings.read_bytes()
    check(after == settings_document([("other.product", "1"), ("zoom", zoom)]),
          f"the settings file should hold zoom {zoom}, not {after!r}")


def scenario_zoom_busy(setup):
    """A zoom step that found the settings lock held goes in as soon as the other program
    lets go, not when the window closes: a key that another copy of the program takes a
    moment after the release is what the file keeps, although this window, closed later,
    still shows its own step."""
    with Run(setup, "zoom_busy", INPUTS) as run:
        go = run.dir / "settings" / "go"
        # Started first: Wine needs a second or more to start a process, and its key must
        # follow the release within a fraction of a second.
        other = start_prefs_child(setup, run, "set-zoom-on", windows_path(go), "125")
        try:
            with zoomed_while_held(setup, run) as (settings, release):
                release()
                # Several passes of the program's loop, but far less than a close would wait.
                time.sleep(0.1)
                go.write_bytes(b"")
                code = other.wait(timeout=60)
                check(code == 0, f"the other copy of the program ended with {code}")
        finally:
            end_process(other)
        time.sleep(1.0)
        finish(run)
        check_zoom_entry(settings, "125")


def window_shown(run):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE_EN}$"],
                           capture_output=True, text=True).stdout.split()
    return run.window in found


def scenario_zoom_busy_close(setup):
    """A zoom step still waiting for the settings file when the window closes goes in once
    the other program lets go of the lock while the closing program waits for it."""
    with Run(setup, "zoom_busy_close", INPUTS) as run:
        with zoomed_while_held(setup, run) as (settings, release):
            # The close box's click and the wait for the end on a thread of their own: the
            # lock is let go in between.
            with concurrent.futures.ThreadPoolExecutor(max_workers=1) as pool:
                closing = pool.submit(finish, run)
                # The window goes right after the loop ends, before the program waits.
                wait_for(lambda: not window_shown(run), "the window to go", timeout=30)
                check(run.process.poll() is None, "the program ended without waiting for the settings file")
                release()
                closing.result()
        check_zoom_entry(settings, "150")


def scenario_zoom_reader(setup):
    """A zoom step refused while another program reads the settings file, sharing its
    deletion as scanners and the maker's products do, goes in soon after the reader
    leaves, without another key and while the window is open; a zoom that another copy of
    the program stores after that is the one the file keeps when the window closes."""
    with Run(setup, "zoom_reader", INPUTS) as run:
        folder = run.dir / "settings"
        settings = folder / "plugins.settings"
        before = settings_document([("other.product", "1"), ("zoom", "auto")])
        settings.write_bytes(before)
        # Started first: Wine needs a second or more to start a process.
        other = start_prefs_child(setup, run, "set-zoom-on", windows_path(folder / "go"), "150")
        reader = start_prefs_child(setup, run, "read-shared", windows_path(settings), windows_path(folder / "held"),
                                   windows_path(folder / "leave"))
        try:
            wait_for((folder / "held").exists, "the settings file opened by a reader", timeout=60)
            start_zoomed(run, 125)
            check(settings.read_bytes() == before, "the settings file was replaced while a reader had it open")
            (folder / "leave").write_bytes(b"")
            code = reader.wait(timeout=60)
            check(code == 0, f"the reader ended with {code}")
            # The pause between tries grows while the reader stays, up to half a minute; it
            # stayed a few seconds at most.
            wait_for(lambda: settings.read_bytes() == settings_document([("other.product", "1"), ("zoom", "125")]),
                     "the step in the settings file after the reader left", timeout=10)
            (folder / "go").write_bytes(b"")
            code = other.wait(timeout=60)
            check(code == 0, f"the other copy of the program ended with {code}")
        finally:
            end_process(reader)
            end_process(other)
        finish(run)
        check_zoom_entry(settings, "150")


# DLLs that every Windows installation has; a runtime of the compiler would be another.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msimg32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "winmm.dll",
}


def scenario_executable(setup):
    dump = subprocess.run([setup.objdump, "-p", str(setup.exe)], capture_output=True, text=True, check=True).stdout
    check("(Windows GUI)" in dump, "the program is not linked for the GUI subsystem")
    imports = sorted({name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)})
    check(imports and set(imports) <= SYSTEM_DLLS, f"the program needs DLLs besides the system's: {imports}")
    check_debug_link(setup)


def check_debug_link(setup):
    """Users get the program without debug sections; its debug link names the symbol file
    beside it, whose checksum it carries, as a debugger reading a crash needs."""
    check(setup.exe.stat().st_size < RELEASE_LIMIT, f"{setup.exe} has {setup.exe.stat().st_size} bytes")
    headers = subprocess.run([setup.objdump, "-h", str(setup.exe)], capture_output=True, text=True,
                             check=True).stdout
    sections = re.findall(r"^\s*\d+\s+(\S+)", headers, re.MULTILINE)
    check(not [name for name in sections if name.startswith(".debug")], f"debug sections left in: {sections}")
    dump = subprocess.run([setup.objdump, "-s", "-j", ".gnu_debuglink", str(setup.exe)], capture_output=True,
                          text=True, check=True).stdout
    # Each line of the dump: the address, up to four words of hex, two spaces, the text.
    link = bytes.fromhex("".join("".join(line.split("  ")[0].split()[1:]) for line in dump.splitlines()
                                 if re.match(r"^ [0-9a-f]+ ", line)))
    check(b"\0" in link, f"{setup.exe} has no debug link")
    name = link[:link.index(b"\0")].decode()
    symbols = setup.exe.with_name(name)
    check(symbols.exists(), f"the debug link names {name}, which is not beside {setup.exe}")
    check(int.from_bytes(link[-4:], "little") == zlib.crc32(symbols.read_bytes()),
          f"{symbols} is not the symbol file the debug link names")


SCENARIOS = {
    "executable": scenario_executable,
    "command_line": scenario_command_line,
    "whole_job": scenario_whole_job,
    "mail": scenario_mail,
    "mail_long": scenario_mail_long,
    "copy": scenario_copy,
    "device_option": scenario_device_option,
    "german": scenario_german,
    "zoom_busy": scenario_zoom_busy,
    "zoom_busy_close": scenario_zoom_busy_close,
    "zoom_reader": scenario_zoom_reader,
}


def main():
    parser = argparse.ArgumentParser()
    for name in ("exe", "stand-in", "wine-winmm", "mail-capture", "lock-holder", "work", "expected", "screenshots",
                 "references", "objdump"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("scenario", choices=["setup", "cleanup", *SCENARIOS])
    args = parser.parse_args()
    setup = Setup(args)
    try:
        if args.scenario == "setup":
            setup.prepare_prefix()
        elif args.scenario == "cleanup":
            setup.stop_prefix()
        else:
            SCENARIOS[args.scenario](setup)
    except TestFailure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
