"""The frame of a check run from outside over AT-SPI: the program started afresh for it and closed
whatever happens, what the check finds wrong printed, and the exit code set from it."""
import sys

import atspi_session


def failures_of(check, program):
    """Starts the program, runs check(session, failures), in which the check appends what it finds
    wrong, and closes the program even when the check raises."""
    session = atspi_session.Program(program)
    failures = []
    try:
        check(session, failures)
    finally:
        session.close()
    return failures


def report(failures):
    """Prints the failures and ends the script: 0 when there are none, 1 otherwise."""
    for problem in failures:
        print("FAIL:", problem)
    print("ok" if not failures else "%d failures" % len(failures))
    sys.exit(1 if failures else 0)
