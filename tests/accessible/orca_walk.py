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

import atspi_session

if not shutil.which("orca"):
    print("skipped: needs orca")
    sys.exit(atspi_session.SKIP)
atspi_session.run_in_session()

# (what the user does, the keys or text, what Orca must say among the lines it speaks)
STEPS = [
    ("type a name", ["type:Anna Berg"], "Anna Berg"),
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
    ("Ctrl+Z undoes", ["key:ctrl+z"], "Anna Berg"),
    ("Tab to the totals line", ["key:Tab"], "Family: 1 person"),
    ("Alt+S generates and shows the preview", ["key:alt+s", "window:Preview"], "Gift sheet picture"),
    ("Alt+I zooms in", ["key:alt+i"], "%"),
    ("Alt+O zooms out", ["key:alt+o"], "%"),
    ("Alt+S asks where to save", ["key:alt+s"], "Save"),
    ("type a file name and save", ["type:walk.xls", "key:Return"], ""),
]


class SpeechLog:
    """The lines Orca's debug log says it spoke, read as they come."""

    def __init__(self, path):
        self.path = path
        self.position = 0

    def _new_lines(self):
        try:
            with open(self.path, errors="replace") as handle:
                handle.seek(self.position)
                text = handle.read()
                self.position = handle.tell()
        except FileNotFoundError:
            return []
        return [m.group(1).strip() for m in re.finditer(r"SPEECH OUTPUT: '([^']*)'", text)]

    def settle(self, quiet=2.0, longest=25.0):
        """What was spoken until Orca has been quiet for a while."""
        lines = []
        start = last = time.time()
        while time.time() - start < longest:
            new = self._new_lines()
            if new:
                lines += new
                last = time.time()
            elif time.time() - last >= quiet:
                break
            time.sleep(0.2)
        return [line for line in lines if line]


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
    log = SpeechLog(os.path.join(home.name, "orca.log"))
    orca = subprocess.Popen(["orca", "--replace", "--debug-file=" + log.path], env=session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report, missing = [], []
    try:
        session.application()
        session.focus_window("Quorvel")
        report.append(("start", log.settle(quiet=3.0)))
        for title, actions, expected in STEPS:
            run_step(session, actions)
            said = log.settle()
            report.append((title, said))
            print("== %s: %s" % (title, " | ".join(said)), flush=True)
            if expected not in " ".join(said):
                missing.append("%s: %r not said" % (title, expected))
            if session.process.poll() is not None:
                missing.append("the program ended")
                break
    finally:
        orca.terminate()
        orca.wait()
        session.close()
        home.cleanup()
    text = "\n\n".join("== %s\n%s" % (title, "\n".join(said)) for title, said in report) + "\n"
    if out:
        with open(out, "w") as handle:
            handle.write(text)
    else:
        print(text)
    return missing


if __name__ == "__main__":
    problems = main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
    for problem in problems:
        print("FAIL:", problem)
    print("ok" if not problems else "%d failures" % len(problems))
    sys.exit(1 if problems else 0)
