"""The main window as a screen reader meets it over AT-SPI: a new Type choice comes as new selected
text, which Orca speaks; in a list, the row the keyboard chooses gets the focus, every column of a
row is on show to be read, and the focus leaves the list with the keyboard."""
import sys

import atspi_check
import atspi_session

atspi_session.run_in_session()

import pyatspi  # noqa: E402

# From the Email box: Type, Save, Delete, then the list.
TABS_TO_THE_LIST = 4
ANNA = ["Anna Berg", "books", "Atlas", "25", "anna@example.com"]


def focused_cells(events):
    return [name for kind, gained, role, name in events
            if kind == "object:state-changed:focused" and gained and role == "table cell"]


def inserted_texts(events):
    return [(role, name) for kind, _, role, name in events if kind == "object:text-changed:insert"]


def claims_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def check(session, failures):
    app = session.application()
    session.focus_window("Quorvel")
    events = atspi_session.Events("object:state-changed:focused", "object:text-changed:insert")
    session.keys("alt+t")
    events.take()
    session.keys("Down")
    type_box = atspi_session.find(app, atspi_session.named("combo box", "Type")).queryText()
    if ("combo box", "Type") not in inserted_texts(events.take()):
        failures.append("Down on Type told no new text")
    if type_box.getText(0, -1) != "Relatives" or type_box.getSelection(0)[:2] != (0, len("Relatives")):
        failures.append("Type holds %r, selected %r" % (type_box.getText(0, -1), type_box.getSelection(0)))
    session.keys("Up", "alt+n")  # Family, back to the Name box
    for field in ANNA:
        session.type(field)
        session.keys("Tab")
    session.keys("shift+Tab", "Return")  # saved in Family, the only row
    session.keys(*["Tab"] * TABS_TO_THE_LIST)
    events.take()
    session.keys("Down")
    cells = focused_cells(events.take())
    if cells != ["Anna Berg"]:
        failures.append("the first Down in the list gave the focus to cells %r, not to the row" % cells)

    table = atspi_session.find(app, atspi_session.named("tree", "Family list")).queryTable()
    row = [table.getAccessibleAt(0, column) for column in range(table.nColumns)]
    read = [cell.name for cell in row if cell is not None and cell.getState().contains(pyatspi.STATE_SHOWING)]
    if read != ["Anna Berg", "books", "Atlas", "25", "anna@example.com", "Idea"]:
        failures.append("a reader reads the row as %r" % read)

    session.keys("Tab")
    claiming = ["%s %r" % (node.getRoleName(), node.name) for node in atspi_session.find_all(app, claims_focus)]
    if len(claiming) != 1:
        failures.append("after Tab out of the list, these claim the focus: %s" % ", ".join(claiming))


if __name__ == "__main__":
    atspi_check.report(atspi_check.failures_of(check, sys.argv[1]))
