"""Writes a small gift-list template: headings in rows 1 and 2, a closing line in row 25, and
the number format 0.000 on I3. With "--cover", a hidden cover sheet comes first and the gift
sheet, second, is the active one; with "--shown-cover" the cover is visible and holds one line in B1."""
import sys

import xlwt

book = xlwt.Workbook()
shown_cover = "--shown-cover" in sys.argv[2:]
with_cover = shown_cover or "--cover" in sys.argv[2:]
if with_cover:
    cover = book.add_sheet("Cover")
    if shown_cover:
        cover.write(0, 1, "Our family gift book")
    else:
        cover.write(0, 0, "cover")
        cover.sheet_visible = False
    cover.set_selected(False)
sheet = book.add_sheet("Gifts")
sheet.write(0, 0, "Christmas gift list")
for block, category in enumerate(["Family", "Relatives", "Friends", "Knowable people"]):
    for field, heading in enumerate(["Name", "Likes", "Present", "Cost", "E-mail"]):
        sheet.write(1, block * 5 + field, category if field == 0 else heading)
sheet.write(24, 0, "Merry Christmas")
# A cost cell that has a number format of its own already (Relatives, first row).
sheet.write(2, 8, "", xlwt.easyxf(num_format_str="0.000"))
sheet.set_selected(True)
sheet.sheet_visible = True
book.active_sheet = 1 if with_cover else 0
book.save(sys.argv[1])
