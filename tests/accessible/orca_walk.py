"""A walk through the program with Orca listening: what a screen-reader user hears at each step,
taken from Orca's debug log (which records what would be spoken even without a speech server).
    /usr/bin/python3 tests/accessible/orca_walk.py build/quorvel [OUT.txt]
writes the spoken lines step by step (to OUT.txt, else to the terminal) and fails naming each step
that did not say what it must. Skipped (77) without Orca, the bus or the display server."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import atspi_check
import atspi_session

if not shutil.which("orca"):
    print("skipped: needs orca")
    sys.exit(atspi_session.SKIP)
atspi_session.run_in_session()

# Time for the program to answer a step and for Orca to speak.
STEP_SECONDS = 1.5
# (what the user does, the keys or text, what Orca must say among the lines it speaks)
STEPS = [
    ("type a name", ["type:Anna Berg"], "B"),
    ("Ctrl+Left in the name box", ["key:ctrl+Left"], "Berg"),
    ("End, Tab to Likes and type", ["key:End", "key:Tab", "type:books"], "Likes"),
    ("Tab to Present and type", ["key:Tab", "type:Atlas"], "Present"),
    ("Tab to Cost and type", ["key:Tab", "type:50"], "Cost"),
    ("Tab to Email and type", ["key:Tab", "type:anna@example.com"], "Email"),
    ("Enter saves", ["key:Return"], "Saved Anna Berg in Family"),
    ("Alt+T to the type", ["key:alt+t"], "Type"),
    ("Down changes the category", ["key:Down"], "Relatives"),
    ("Up changes it back", ["key:Up"], "Family"),
    ("Tab past the buttons to the list", ["key:Tab", "key:Tab", "key:Tab"], "Family list"),
    ("Down in the list", ["key:Down"], "anna@example.com"),
    ("Delete the row", ["key:Delete"], "Deleted Anna Berg"),
    ("Ctrl+Z undoes", ["key:ctrl+z"], "Undone: Deleted Anna Berg"),
    ("Tab to the totals line", ["key:Tab"], "Family: 1 person"),
    ("Alt+S generates and shows the preview", ["key:alt+s", "window:Preview"], "Gift sheet picture"),
    ("Alt+I zooms in", ["key:alt+i"], "%"),
    ("Alt+O zooms out", ["key:alt+o"], "%"),
    ("Alt+S asks where to save", ["key:alt+s"], "Save"),
    ("type a file name and save", ["type:walk.xls", "key:Return"], ""),
]


def spoken_lines(log):
    """(seconds since midnight, line) for each line Orca's debug log says it spoke. The log is
    written in blocks, so it is read once Orca has ended and split by its times."""
    with open(log, errors="replace") as handle:
        text = handle.read()
    pattern = r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '([^']*)'"
    return [(int(h) * 3600 + int(m) * 60 + float(s), line.strip())
            for h, m, s, line in re.findall(pattern, text, re.MULTILINE) if line.strip()]


def clock():
    now = time.localtime()
    return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec + time.time() % 1


def wait_for_orca(seconds=30):
    """Orca is on the bus and past its start, which takes seconds more (it looks for a braille display)."""
    import pyatspi
    deadline = time.time() + seconds
    while time.time() < deadline:
        if any(app is not None and app.name == "orca" for app in pyatspi.Registry.getDesktop(0)):
            time.sleep(6)
            return
        time.sleep(0.3)
    raise AssertionError("Orca never showed up on the accessibility bus")


def run_step(session, actions):
    for action in actions:
        kind, _, what = action.partition(":")
        if kind == "type":
            session.type(what)
        elif kind == "window":
            session.focus_window(what)
        else:
            session.keys(what)


def main(program, out):
    home = tempfile.TemporaryDirectory()
    os.chdir(home.name)  # where the file dialog opens
    # Orca keeps its settings in the home folder, away from the user's.
    session = atspi_session.Program(program, extra_env={"HOME": home.name})
    log = os.path.join(home.name, "orca.log")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file=" + log], env=session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = []
    try:
        session.application()
        wait_for_orca()
        started.append(("start", clock()))
        session.focus_window("Quorvel")
        time.sleep(STEP_SECONDS)
        for title, actions, expected in STEPS:
            started.append((title, clock()))
            run_step(session, actions)
            time.sleep(STEP_SECONDS)
            if session.process.poll() is not None:
                break
    finally:
        orca.terminate()
        orca.wait()
        session.close()
    spoken = spoken_lines(log)
    home.cleanup()
    report, missing = [], []
    expected_by_title = {title: expected for title, _, expected in STEPS}
    for i, (title, begin) in enumerate(started):
        end = started[i + 1][1] if i + 1 < len(started) else float("inf")
        said = [line for when, line in spoken if begin <= when < end]
        report.append("== %s\n%s" % (title, "\n".join(said)))
        if expected_by_title.get(title, "") not in " ".join(said):
            missing.append("%s: %r not said" % (title, expected_by_title[title]))
    if len(started) <= len(STEPS):
        missing.append("the program ended at %r" % started[-1][0])
    text = "\n\n".join(report) + "\n"
    if out:
        with open(out, "w") as handle:
            handle.write(text)
    else:
        print(text)
    return missing


if __name__ == "__main__":
    atspi_check.report(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None))
