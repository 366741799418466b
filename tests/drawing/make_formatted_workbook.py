"""Writes a workbook full of formatting for the picture tests: fonts, fills, borders, merged
cells, number formats, wrapped and spilling text. Run with Debian's /usr/bin/python3 (xlwt).

usage: make_formatted_workbook.py OUT.xls
"""
import datetime
import sys

import xlwt


def with_attributes(record, attributes):
    """The xlwt record (font, alignment) with the attributes given by name."""
    for k, v in attributes.items():
        setattr(record, k, v)
    return record


def style(font=None, fill=None, borders=None, align=None, num=None):
    s = xlwt.XFStyle()
    if font:
        s.font = with_attributes(xlwt.Font(), font)
    if fill:
        p = xlwt.Pattern()
        p.pattern = fill.get('pattern', xlwt.Pattern.SOLID_PATTERN)
        p.pattern_fore_colour = fill['fore']
        p.pattern_back_colour = fill.get('back', 0x41)
        s.pattern = p
    if borders:
        b = xlwt.Borders()
        for side in ('left', 'right', 'top', 'bottom'):
            if side in borders:
                line, colour = borders[side]
                setattr(b, side, line)
                setattr(b, side + '_colour', colour)
        s.borders = b
    if align:
        s.alignment = with_attributes(xlwt.Alignment(), align)
    if num:
        s.num_format_str = num
    return s


def main(path):
    book = xlwt.Workbook()
    sheet = book.add_sheet('Xmas')
    widths = [14, 22, 10, 12, 16, 9, 9]
    for c, w in enumerate(widths):
        sheet.col(c).width = w * 256
    sheet.row(0).height_mismatch = True
    sheet.row(0).height = 30 * 20
    sheet.row(9).height_mismatch = True
    sheet.row(9).height = 45 * 20

    B = xlwt.Borders
    title = style(font={'name': 'Times New Roman', 'height': 16 * 20, 'bold': True, 'colour_index': 0x10},
                  fill={'fore': 0x2B}, align={'horz': xlwt.Alignment.HORZ_CENTER, 'vert': xlwt.Alignment.VERT_CENTER},
                  borders={s: (B.MEDIUM, 0x08) for s in ('left', 'right', 'top', 'bottom')})
    sheet.write_merge(0, 0, 0, 4, 'Christmas gifts', title)

    heading = style(font={'bold': True}, fill={'fore': 0x16},
                    borders={s: (B.THIN, 0x08) for s in ('left', 'right', 'top', 'bottom')})
    for c, text in enumerate(['Name', 'Likes', 'Cost', 'Share', 'Date']):
        sheet.write(1, c, text, heading)

    thin = {s: (B.THIN, 0x17) for s in ('left', 'right', 'top', 'bottom')}
    money0 = style(borders=thin, num='"$"#,##0')
    money2 = style(borders=thin, num='"$"#,##0.00')
    percent = style(borders=thin, num='0%')
    date = style(borders=thin, num='M/D/YYYY')
    plain = style(borders=thin)
    rows = [
        ('Mom', 'gardening, homemade crafts', 89, 0.1, datetime.date(2026, 12, 24)),
        ('Dad', 'fishing', 1250.5, 0.255, datetime.date(2026, 1, 5)),
        ('Aunt Mary', 'books', 0, 1, datetime.date(2000, 2, 29)),
    ]
    for i, (name, likes, cost, share, when) in enumerate(rows):
        r = 2 + i
        sheet.write(r, 0, name, plain)
        sheet.write(r, 1, likes, plain)
        sheet.write(r, 2, cost, money2 if i == 1 else money0)
        sheet.write(r, 3, share, percent)
        sheet.write(r, 4, when, date)

    general = style()
    sheet.write(5, 0, 1234567.891, general)
    sheet.write(5, 1, 0.5, general)
    sheet.write(5, 2, -42, general)
    sheet.write(5, 3, True, general)
    sheet.write(5, 4, 3.14159, style(num='0.00'))
    sheet.write(5, 5, -1234.5, style(num='#,##0.00;[Red]-#,##0.00'))
    sheet.write(5, 6, 0.000125, style(num='0.00E+00'))

    # Text that spills into empty neighbours, and text stopped by a neighbour with content.
    sheet.write(6, 0, 'A long remark that runs on into the empty cells beside it', general)
    sheet.write(7, 0, 'A long remark stopped by the next cell', general)
    sheet.write(7, 1, 'next', general)
    sheet.write(8, 3, 'Right-aligned text that spills left', style(align={'horz': xlwt.Alignment.HORZ_RIGHT}))

    wrap = style(align={'wrap': 1, 'vert': xlwt.Alignment.VERT_TOP}, borders=thin)
    sheet.write(9, 1, 'Wrapped text over several lines in a tall row', wrap)
    sheet.write(9, 0, 'Courier', style(font={'name': 'Courier New', 'italic': True, 'underline': 1}))
    sheet.write(9, 2, 'Red', style(font={'colour_index': 0x0A, 'bold': True}, fill={'fore': 0x0D},
                                       align={'horz': xlwt.Alignment.HORZ_CENTER}))

    sheet.write(9, 3, 'Turned', style(align={'rota': 90, 'horz': xlwt.Alignment.HORZ_CENTER}))
    sheet.write(9, 4, 'Down', style(align={'rota': 180}))  # 90 degrees clockwise

    styles = [B.THIN, B.MEDIUM, B.DASHED, B.DOTTED, B.THICK, B.DOUBLE, B.HAIR]
    for c, line in enumerate(styles):
        sheet.write(11, c, '', style(borders={'bottom': (line, 0x08)}))
    sheet.write(12, 0, 'Total', style(font={'bold': True}))
    sheet.write(12, 2, 1339.5, style(font={'bold': True}, num='"$"#,##0.00',
                                     borders={'top': (B.THIN, 0x08), 'bottom': (B.DOUBLE, 0x08)}))

    # Grid lines in a colour of their own, and none at all.
    coloured = book.add_sheet('Coloured grid')
    coloured.auto_colour_grid = False
    coloured.grid_colour = 0x0C  # blue
    coloured.write(1, 1, 'x')
    hidden = book.add_sheet('No grid')
    hidden.show_grid = False
    hidden.write(1, 1, 'x')
    book.save(path)


if __name__ == '__main__':
    main(sys.argv[1])
