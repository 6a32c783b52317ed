#!/usr/bin/python3
"""Prints sheet 1 of a workbook as xlrd reads it, for the tests to compare.

First line: the number of sheets, rows and columns. Then one line per row, one token per
cell: TYPE:VALUE:FORMAT, VALUE and FORMAT in hexadecimal UTF-8 (FORMAT is the cell's number
format). Then one line "widths" with the width of each column that has one (col=width in
1/256 of a character).
"""
import sys

import xlrd


def hexed(text):
    return text.encode("utf-8").hex()


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    sheet = book.sheet_by_index(0)
    print(book.nsheets, sheet.nrows, sheet.ncols)
    for r in range(sheet.nrows):
        tokens = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            xf = book.xf_list[cell.xf_index] if cell.xf_index is not None else None
            fmt = book.format_map[xf.format_key].format_str if xf else ""
            tokens.append(f"{cell.ctype}:{hexed(str(cell.value))}:{hexed(fmt)}")
        print(" ".join(tokens))
    widths = [f"{c}={info.width}" for c, info in sorted(sheet.colinfo_map.items())]
    print("widths", " ".join(widths))


main()
