#!/usr/bin/python3
"""Prints sheet 1 of a workbook as xlrd reads it, for the tests to compare.

    read_with_xlrd.py [--texts] FILE.xls

First line: the number of sheets, rows and columns. Then one line per row, one token per
cell: TYPE:VALUE:FORMAT, VALUE and FORMAT in hexadecimal UTF-8 (FORMAT is the cell's number
format). Then one line "widths" with the width of each column that has one (col=width in
1/256 of a character).

VALUE is str() of xlrd's value; with --texts it is the text the programs show for it: a
whole number without ".0" (else 15 significant digits), a date "yyyy-mm-dd", a time
"hh:mm:ss", both "yyyy-mm-dd hh:mm:ss" (as the cell's format holds date and time codes), a
boolean "TRUE" or "FALSE", an error its text.
"""
import datetime
import re
import sys

import xlrd


def hexed(text):
    return text.encode("utf-8").hex()


def number_text(value):
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return "%.15G" % value


def format_codes(fmt):
    """The format's letters that are codes: without quoted text, escapes and brackets."""
    fmt = re.sub(r'"[^"]*"', "", fmt)
    fmt = re.sub(r"\\.", "", fmt)
    fmt = re.sub(r"\[(h+|m+|s+)\]", r"\1", fmt, flags=re.IGNORECASE)
    fmt = re.sub(r"\[[^\]]*\]", "", fmt)
    return fmt.lower()


def date_text(value, fmt, datemode):
    days = int(value)
    seconds = int(round((value - days) * 86400))
    if seconds == 86400:
        days, seconds = days + 1, 0
    if datemode == 0 and days < 61:  # before Excel's 29 February 1900 xlrd will not say
        date = datetime.date(1899, 12, 31) + datetime.timedelta(days=max(days, 1))
        date = (date.year, date.month, date.day) if days != 60 else (1900, 2, 29)
    elif days == 0:  # xlrd gives no date for day 0 of the 1904 system
        date = (1904, 1, 1)
    else:
        date = xlrd.xldate_as_tuple(days, datemode)[:3]
    time = (seconds // 3600, seconds // 60 % 60, seconds % 60)
    codes = format_codes(fmt or "")
    has_date = "y" in codes or "d" in codes or not codes  # a built-in date format xlrd has no text for
    has_time = "h" in codes or "s" in codes
    if has_date and has_time:
        return "%04d-%02d-%02d %02d:%02d:%02d" % (date + time)
    if has_date:
        return "%04d-%02d-%02d" % date
    return "%02d:%02d:%02d" % time


def cell_text(cell, fmt, datemode):
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return number_text(cell.value)
    if cell.ctype == xlrd.XL_CELL_DATE:
        return date_text(cell.value, fmt, datemode)
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "TRUE" if cell.value else "FALSE"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code[cell.value]
    return cell.value


def main():
    as_texts = sys.argv[1] == "--texts"
    book = xlrd.open_workbook(sys.argv[-1], formatting_info=True)
    sheet = book.sheet_by_index(0)
    print(book.nsheets, sheet.nrows, sheet.ncols)
    for r in range(sheet.nrows):
        tokens = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            xf = book.xf_list[cell.xf_index] if cell.xf_index is not None else None
            fmt = (book.format_map[xf.format_key].format_str if xf else "") or ""
            value = cell_text(cell, fmt, book.datemode) if as_texts else str(cell.value)
            tokens.append(f"{cell.ctype}:{hexed(value)}:{hexed(fmt)}")
        print(" ".join(tokens))
    widths = [f"{c}={info.width}" for c, info in sorted(sheet.colinfo_map.items())]
    print("widths", " ".join(widths))


main()
