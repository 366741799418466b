"""Prints, as JSON, which sheet an .xls workbook opens on: the active sheet and the first tab
shown (WINDOW1), and per sheet its name and whether its tab is selected (xlrd)."""
import json
import struct
import sys

import xlrd
from xlrd import compdoc

path = sys.argv[1]
book = xlrd.open_workbook(path, formatting_info=True, on_demand=True)
sheets = [{"name": book.sheet_by_index(i).name, "selected": bool(book.sheet_by_index(i).sheet_selected),
           "visible": bool(book.sheet_by_index(i).sheet_visible)} for i in range(book.nsheets)]
with open(path, "rb") as f:
    stream = compdoc.CompDoc(f.read(), logfile=open("/dev/null", "w")).get_named_stream("Workbook")
active = first_tab = None
pos = 0
while pos + 4 <= len(stream):
    code, length = struct.unpack("<HH", stream[pos:pos + 4])
    if code == 0x003D:
        active, first_tab = struct.unpack("<HH", stream[pos + 4 + 10:pos + 4 + 14])
        break
    pos += 4 + length
print(json.dumps({"active": sheets[active]["name"], "firstTab": first_tab, "sheets": sheets}))
