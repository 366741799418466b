"""Prints what real readers see in .xls files, as JSON: xlrd's cells, formats, merged areas and
names, and a walk over the BIFF records for the page setup and the stream's own offsets.

Usage: /usr/bin/python3 dump_xls.py FILE...
"""
import json
import struct
import sys

import xlrd
from xlrd import compdoc


def col_name(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def walk(stream):
    pos = 0
    out = []
    while pos + 4 <= len(stream):
        rid, size = struct.unpack_from("<HH", stream, pos)
        out.append((pos, rid, stream[pos + 4:pos + 4 + size]))
        pos += 4 + size
    return out


CELL_IDS = {0x00FD, 0x0204, 0x0203, 0x027E, 0x00BD, 0x0201, 0x00BE, 0x0006, 0x0205}


def structure(stream):
    """Page setup of each worksheet and the problems a strict reader would find."""
    problems = []
    recs = walk(stream)
    by_pos = {p: (rid, body) for p, rid, body in recs}
    sheets = []
    boundsheets = [struct.unpack_from("<I", b)[0] for p, rid, b in recs if rid == 0x0085]
    for off in boundsheets:
        if off not in by_pos or by_pos[off][0] != 0x0809:
            problems.append("BOUNDSHEET offset %d is not a BOF" % off)
    # shared strings index
    for i, (p, rid, b) in enumerate(recs):
        if rid == 0x00FF:
            n = (len(b) - 2) // 8
            for k in range(n):
                ib, cb = struct.unpack_from("<IH", b, 2 + 8 * k)
                rec_start = ib - cb
                if rec_start not in by_pos or by_pos[rec_start][0] not in (0x00FC, 0x003C):
                    problems.append("EXTSST bucket %d points outside SST" % k)
    xfs = [bytes(b) for p, rid, b in recs if rid == 0x00E0]
    cell_xfs = [x for x in xfs if not (struct.unpack_from("<H", x, 4)[0] & 4)]
    for off in boundsheets:
        if off not in by_pos:
            continue
        start = [i for i, r in enumerate(recs) if r[0] == off][0]
        if struct.unpack_from("<H", recs[start][2], 2)[0] != 0x10:
            continue
        page = {"fit": False}
        depth = 0
        seen_dims = False
        for p, rid, b in recs[start:]:
            if rid == 0x0809:
                depth += 1
            elif rid == 0x000A:
                depth -= 1
                if depth == 0:
                    break
            if depth != 1:
                continue
            if rid == 0x0200:
                seen_dims = True
            if rid in CELL_IDS and not seen_dims:
                problems.append("a cell record comes before DIMENSIONS")
            if rid in (0x26, 0x27, 0x28, 0x29):
                page[{0x26: "left", 0x27: "right", 0x28: "top", 0x29: "bottom"}[rid]] = struct.unpack_from("<d", b)[0]
            elif rid == 0x00A1:
                paper, scale, start_page, fw, fh, flags = struct.unpack_from("<6H", b)
                hdr, ftr = struct.unpack_from("<dd", b, 16)
                page.update(paper=paper, scale=scale, fit_width=fw, fit_height=fh,
                            landscape=not (flags & 2), no_printer_data=bool(flags & 4),
                            print_notes=bool(flags & 0x20), header=hdr, footer=ftr)
            elif rid == 0x001D:
                page["active_cell"] = list(struct.unpack_from("<HH", b, 1))
            elif rid == 0x0081:
                page["fit"] = bool(struct.unpack_from("<H", b)[0] & 0x100)
            elif rid == 0x020B:
                for k in range((len(b) - 16) // 4):
                    db = struct.unpack_from("<I", b, 16 + 4 * k)[0]
                    if db not in by_pos or by_pos[db][0] != 0x00D7:
                        problems.append("INDEX points at no DBCELL")
            elif rid == 0x00D7:
                back = struct.unpack_from("<I", b)[0]
                if p - back not in by_pos or by_pos[p - back][0] != 0x0208:
                    problems.append("DBCELL points at no ROW")
        sheets.append(page)
    return sheets, problems, len(cell_xfs) - len(set(cell_xfs))


def dump(path):
    quiet = open("/dev/null", "w")
    book = xlrd.open_workbook(path, formatting_info=True, logfile=quiet)
    data = open(path, "rb").read()
    cd = compdoc.CompDoc(data, logfile=quiet)
    stream = cd.get_named_stream("Workbook")
    pages, problems, duplicates = structure(stream)
    out = {"sheets": [], "names": [], "problems": problems, "duplicate_cell_formats": duplicates,
           "cell_formats": len(book.xf_list)}
    for name in book.name_obj_list:
        entry = {"name": name.name, "builtin": bool(name.builtin), "scope": name.scope}
        try:
            sh, rlo, rhi, clo, chi = name.area2d(clipped=False)
            entry["area"] = [rlo, rhi - 1, clo, chi - 1]
        except Exception:
            pass
        out["names"].append(entry)
    types = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
             xlrd.XL_CELL_DATE: "number", xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error",
             xlrd.XL_CELL_BLANK: "blank"}
    worksheet = 0
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                cells["%s%d" % (col_name(c), r + 1)] = {
                    "type": types[cell.ctype], "value": cell.value,
                    "format": book.format_map[xf.format_key].format_str,
                    "wrap": bool(xf.alignment.text_wrapped), "xf": cell.xf_index}
        entry = {"name": sheet.name, "nrows": sheet.nrows, "cells": cells, "selected": bool(sheet.sheet_selected),
                 "merged": [list(m) for m in sheet.merged_cells]}
        if worksheet < len(pages):
            entry["page"] = pages[worksheet]
        worksheet += 1
        out["sheets"].append(entry)
    return out


if __name__ == "__main__":
    result = {}
    for path in sys.argv[1:]:
        try:
            result[path] = dump(path)
        except Exception as e:  # the test reports what the reader said
            result[path] = {"error": "%s: %s" % (type(e).__name__, e)}
    json.dump(result, sys.stdout)
