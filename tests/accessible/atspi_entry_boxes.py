"""Every character, word, sentence and line lookup on an entry box answers over AT-SPI, at every
offset, and the text read back is the text typed."""
import sys

import atspi_check
import atspi_session

atspi_session.run_in_session()

import pyatspi  # noqa: E402

BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]
TYPED = "Anna Berg"


def check(session, failures):
    app = session.application()
    name_box = atspi_session.find(app, atspi_session.named("text", "Name"))
    assert name_box is not None, "no entry box called Name"
    session.type(TYPED)
    text = name_box.queryText()
    if text.getText(0, -1) != TYPED:
        failures.append("the box reads %r" % text.getText(0, -1))
    for boundary in BOUNDARIES:
        for offset in range(len(TYPED) + 1):
            for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                try:
                    piece, start, end = ask(offset, boundary)
                except Exception as error:  # a call that times out: the program spins
                    failures.append("%s(%d, %s) never answered: %s" % (ask.__name__, offset, boundary, error))
                    return
                if not (0 <= start <= end <= len(TYPED)) or TYPED[start:end] != piece:
                    failures.append("%s(%d, %s) gave %r at %d..%d" % (ask.__name__, offset, boundary, piece,
                                                                     start, end))
    piece, _, _ = text.getTextAtOffset(len(TYPED), pyatspi.TEXT_BOUNDARY_WORD_START)
    if piece != "Berg":
        failures.append("the word at the caret after typing is %r" % piece)


if __name__ == "__main__":
    atspi_check.report(atspi_check.failures_of(check, sys.argv[1]))
