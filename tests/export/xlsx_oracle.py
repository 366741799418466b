#!/usr/bin/python3
"""What openpyxl reads in an .xlsx file, as JSON; or a copy without the formulas' cached results.

  xlsx_oracle.py dump FILE.xlsx
  xlsx_oracle.py values FILE.xlsx        (the cells' cached values instead of their formulas)
  xlsx_oracle.py strip IN.xlsx OUT.xlsx   (readers must then calculate the formulas themselves)
"""
import json
import re
import sys
import zipfile

import openpyxl


def colour(c):
    return c.rgb if c is not None and c.type == "rgb" else None


def defined_names(book):
    names = book.defined_names
    found = names.definedName if hasattr(names, "definedName") else names.values()
    return {n.name: n.attr_text for n in found}


def dump(path, data_only=False):
    book = openpyxl.load_workbook(path, data_only=data_only)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {
                    "value": c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(),
                    "type": c.data_type,
                    "format": c.number_format,
                    "font": [c.font.name, bool(c.font.b), bool(c.font.i), c.font.sz, colour(c.font.color)],
                    "fill": [c.fill.fill_type, colour(c.fill.fgColor)],
                    "border": [c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style],
                    "align": [c.alignment.horizontal, c.alignment.vertical, bool(c.alignment.wrap_text)],
                }
        ps = ws.page_setup
        pm = ws.page_margins
        sheets.append({
            "name": ws.title,
            "state": ws.sheet_state,
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "hidden": sorted(k for k, v in ws.column_dimensions.items() if v.hidden),
            "heights": {str(k): v.ht for k, v in ws.row_dimensions.items() if v.ht is not None},
            "selection": ws.sheet_view.selection[0].sqref if ws.sheet_view.selection else None,
            "activeCell": ws.sheet_view.selection[0].activeCell if ws.sheet_view.selection else None,
            "printArea": ws.print_area,
            "orientation": ps.orientation,
            "paper": ps.paperSize,
            "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
            "fitToWidth": ps.fitToWidth if ps.fitToWidth is not None else 1,
            "fitToHeight": ps.fitToHeight if ps.fitToHeight is not None else 1,
            "margins": [pm.left, pm.right, pm.top, pm.bottom, pm.header, pm.footer],
        })
    print(json.dumps({"active": book.active.title, "sheets": sheets, "names": defined_names(book)}))


def strip(source, target):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename.startswith("xl/worksheets/sheet"):
                text = data.decode("utf-8")
                text = re.sub(r"(<f>[^<]*</f>)<v>[^<]*</v>", r"\1", text)
                data = text.encode("utf-8")
            zout.writestr(item, data)


if __name__ == "__main__":
    if sys.argv[1] in ("dump", "values"):
        dump(sys.argv[2], sys.argv[1] == "values")
    else:
        strip(sys.argv[2], sys.argv[3])
