"""A walk through the program with Orca listening, for reading what a screen-reader user hears:
prints what Orca would speak (from its debug log) after each step. Not part of the suite:
    /usr/bin/python3 tests/accessible/orca_walk.py build/quorvel OUT.txt"""
import os
import re
import subprocess
import sys
import time

import atspi_session

atspi_session.run_in_session()

STEPS = [
    ("type a name", ["type:Anna Berg"]),
    ("Ctrl+Left in the name box", ["key:ctrl+Left"]),
    ("End, then Tab to Likes, Present and Cost", ["key:End", "key:Tab", "type:books", "key:Tab", "key:Tab",
                                                 "type:50"]),
    ("Enter saves", ["key:Return"]),
    ("Alt+T to the type, Down to Relatives", ["key:alt+t", "key:Down"]),
    ("Up back to Family", ["key:Up"]),
    ("Tab to the list past the buttons", ["key:Tab", "key:Tab", "key:Tab"]),
    ("Down in the list", ["key:Down"]),
    ("Delete the row", ["key:Delete"]),
    ("Ctrl+Z undoes", ["key:ctrl+z"]),
    ("Tab to the totals line", ["key:Tab"]),
    ("Alt+S generates", ["key:alt+s"]),
    ("Ctrl+plus zooms", ["key:ctrl+plus"]),
    ("Ctrl+minus zooms out", ["key:ctrl+minus"]),
    ("Save Results To Excel File", ["key:alt+s"]),
    ("type a file name and save", ["type:walk", "key:Return"]),
]


def spoken_since(log, position):
    with open(log, errors="replace") as handle:
        handle.seek(position)
        text = handle.read()
        end = handle.tell()
    lines = [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '([^']*)'", text)]
    return lines, end


def main(program, out):
    session = atspi_session.Program(program)
    log = os.path.join(session.folder.name, "orca.log")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file=" + log], env=session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report = []
    try:
        session.application()
        time.sleep(8)
        subprocess.call(["xdotool", "search", "--name", "Quorvel", "windowactivate", "--sync"], env=session.env)
        time.sleep(2)
        position = 0
        said, position = spoken_since(log, position)
        report.append("== start\n" + "\n".join(said))
        for title, actions in STEPS:
            for action in actions:
                kind, _, what = action.partition(":")
                if kind == "type":
                    session.type(what)
                else:
                    session.keys(what)
            time.sleep(2.5)
            said, position = spoken_since(log, position)
            report.append("== %s\n%s" % (title, "\n".join(said)))
            with open(out, "w") as handle:  # what was heard so far survives a walk cut short
                handle.write("\n\n".join(report) + "\n")
            if session.process.poll() is not None:
                report.append("(the program ended)")
                break
    finally:
        orca.terminate()
        orca.wait()
        session.close()
    with open(out, "w") as handle:
        handle.write("\n\n".join(report) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
