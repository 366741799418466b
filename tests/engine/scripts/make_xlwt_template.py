"""Writes a gift-sheet template with python3-xlwt: headings, a currency column, SUM totals in
row 25, column widths, a merged title and one wrapped cell.

Usage: /usr/bin/python3 make_xlwt_template.py OUT.xls
"""
import sys

import xlwt

book = xlwt.Workbook()
book.add_sheet("Notes").write(0, 0, "Read me")
sheet = book.add_sheet("Gifts")
bold = xlwt.easyxf("font: bold on; align: wrap on")
money = xlwt.easyxf('borders: bottom thin', num_format_str='"$"#,##0.00')
for block, title in enumerate(["Family", "Relatives", "Friends", "Knowable people"]):
    first = block * 5
    sheet.write_merge(0, 0, first, first + 4, title, bold)
    for i, heading in enumerate(["Name", "Likes", "Present", "Cost", "Email"]):
        sheet.write(1, first + i, heading)
        sheet.col(first + i).width = 3000 + 200 * i
    cost = xlwt.Utils.rowcol_to_cell(2, first + 3)[:-1]
    sheet.write(24, first + 3, xlwt.Formula("SUM(%s3:%s24)" % (cost, cost)), money)
    for row in range(2, 24):
        sheet.write(row, first + 3, None, money)
book.save(sys.argv[1])
