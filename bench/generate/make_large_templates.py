"""Writes templates under 10 MB that ask for as much work as they can:
wide.xlt       18 columns of the greatest width and a cell in row 1,901 (a picture of a thousand megapixels)
hidden.xlt     a used range of 65,536 x 256 cells, every column hidden and every row of no height
cells.xlt      as many text and number cells as fit in about 9 MB (a picture too tall to draw)
largest.xlt    near the largest picture drawn: 20 columns half the greatest width, 100 rows of text
Usage: make_large_templates.py FOLDER"""
import os
import sys

import xlwt


def wide(sheet):
    for column in range(18):
        sheet.col(column).width = 65535
    sheet.write(0, 0, "top")
    sheet.write(1900, 17, "bottom")


def hidden(sheet):
    for column in range(256):
        sheet.col(column).hidden = True
    for row in range(65536):
        sheet.row(row).height_mismatch = True
        sheet.row(row).height = 0
    sheet.write(0, 0, "corner")
    sheet.write(65535, 255, "corner")


def cells(sheet):
    rows = 60000
    for row in range(rows):
        for column in range(10):
            if column % 2:
                sheet.write(row, column, row * 10 + column)
            else:
                sheet.write(row, column, "text %d" % (row % 500))


def largest(sheet):
    for column in range(20):
        sheet.col(column).width = 32767
    for row in range(100):
        for column in range(20):
            sheet.write(row, column, "Present number %d for person %d" % (column, row))


folder = sys.argv[1]
# Each template is one sheet "Xmas", as the program's own.
for fill in (wide, hidden, cells, largest):
    book = xlwt.Workbook()
    fill(book.add_sheet("Xmas"))
    name = fill.__name__ + ".xlt"
    path = os.path.join(folder, name)
    book.save(path)
    print("%-12s %6.2f MB" % (name, os.path.getsize(path) / 1e6))
