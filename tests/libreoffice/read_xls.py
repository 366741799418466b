"""Prints what a reader finds in an .xls workbook as JSON: cells, merged areas, wrap flags,
number formats, the print area and the page setup records."""
import json
import struct
import sys

import xlrd
from xlrd import compdoc

path = sys.argv[1]
book = xlrd.open_workbook(path, formatting_info=True)
result = {"sheets": []}
for index, sheet in enumerate(book.sheets()):
    cells = {}
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            cell = sheet.cell(row, col)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            cells[xlrd.cellname(row, col)] = {
                "type": {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
                         xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error"}.get(cell.ctype, "other"),
                "value": cell.value,
                "format": book.format_map[xf.format_key].format_str,
                "wrap": bool(xf.alignment.text_wrapped),
            }
    wrap = {}
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            xf = book.xf_list[sheet.cell_xf_index(row, col)]
            wrap[xlrd.cellname(row, col)] = bool(xf.alignment.text_wrapped)
    result["sheets"].append({"name": sheet.name, "cells": cells, "wrap": wrap,
                             "merged": [list(m) for m in sheet.merged_cells],
                             "widths": {xlrd.colname(c): info.width for c, info in sheet.colinfo_map.items()}})
for name in book.name_obj_list:
    if name.name == "Print_Area" and name.result is not None:
        sheet_index, row_lo, row_hi, col_lo, col_hi = name.area2d()
        result.setdefault("print_area", {})[str(name.scope)] = [row_lo, row_hi, col_lo, col_hi]

# Page setup of each sheet from the raw records: margins (inches), SETUP, WSBOOL, header, footer.
with open(path, "rb") as f:
    data = f.read()
doc = compdoc.CompDoc(data, logfile=open("/dev/null", "w"))
stream = doc.get_named_stream("Workbook")
pos, bof_seen, pages = 0, 0, []
while pos + 4 <= len(stream):
    code, length = struct.unpack("<HH", stream[pos:pos + 4])
    body = stream[pos + 4:pos + 4 + length]
    pos += 4 + length
    if code == 0x0809:
        bof_seen += 1
        if bof_seen >= 2:
            pages.append({})
    if bof_seen < 2:
        continue
    page = pages[-1]
    if code in (0x26, 0x27, 0x28, 0x29):
        page[{0x26: "left", 0x27: "right", 0x28: "top", 0x29: "bottom"}[code]] = struct.unpack("<d", body)[0]
    elif code == 0xA1:
        paper, scale, start, fit_w, fit_h, flags, hres, vres, header, footer, copies = struct.unpack("<HHHHHHHHddH", body[:34])
        page.update(paper=paper, fit_width=fit_w, fit_height=fit_h,
                    landscape=not (flags & 0x2), no_settings=bool(flags & 0x4),
                    notes=bool(flags & 0x20), header=header, footer=footer)
    elif code == 0x81:
        page["fit_to_page"] = bool(struct.unpack("<H", body[:2])[0] & 0x100)
    elif code == 0x14:
        page["has_header"] = length > 0
    elif code == 0x15:
        page["has_footer"] = length > 0
result["pages"] = pages
result["page"] = pages[0] if pages else {}
print(json.dumps(result))
