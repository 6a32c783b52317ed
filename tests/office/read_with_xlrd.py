#!/usr/bin/python3
"""Prints sheet 1 of a workbook as xlrd reads it, for the tests to compare.

    read_with_xlrd.py [--texts] FILE.xls

First line: the number of sheets, rows and columns. Then one line per row, one token per
cell: TYPE:VALUE:FORMAT, VALUE and FORMAT in hexadecimal UTF-8 (FORMAT is the cell's number
format). Then one line "widths" with the width of each column that has one (col=width in
1/256 of a character).

VALUE is str() of xlrd's value; with --texts it is the text the programs show for it: a
whole number without ".0" (else 15 significant digits), a date "yyyy-mm-dd", a time
"hh:mm" or "hh:mm:ss", both "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss", elapsed time as
"[h]:mm" shows it (as the cell's format holds date, time and seconds codes), a boolean
"TRUE" or "FALSE", an error its text.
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
    """The format's codes in order, (letter, count, elapsed): without quoted text, escapes,
    padding, AM/PM and brackets other than elapsed time; aaa and aaaa (the name of the day)
    count as d."""
    fmt = re.sub(r'"[^"]*"', "", fmt)
    fmt = re.sub(r"[\\_*].", "", fmt)
    fmt = re.sub(r"am/pm|a/p", "", fmt, flags=re.IGNORECASE)
    codes = []
    for found in re.finditer(r"\[(h+|m+|s+)\]|\[[^\]]*\]|a{3,}|y+|m+|d+|h+|s+", fmt, flags=re.IGNORECASE):
        token = found.group(0).lower()
        if found.group(1):
            codes.append((token[1], len(token) - 2, True))
        elif token[0] == "a":
            codes.append(("d", 4, False))
        elif token[0] != "[":
            codes.append((token[0], len(token), False))
    return codes


def date_text(value, fmt, datemode):
    seconds_in_all = int(round(value * 86400))
    days, seconds = divmod(seconds_in_all, 86400)
    if datemode == 0 and days < 61:  # before Excel's 29 February 1900 xlrd will not say
        date = datetime.date(1899, 12, 31) + datetime.timedelta(days=max(days, 1))
        date = (date.year, date.month, date.day) if days != 60 else (1900, 2, 29)
    elif days == 0:  # xlrd gives no date for day 0 of the 1904 system
        date = (1904, 1, 1)
    else:
        date = xlrd.xldate_as_tuple(days, datemode)[:3]
    codes = format_codes(fmt or "")
    has_date = not codes  # a built-in date format xlrd has no text for
    has_time = shows_seconds = False
    elapsed = None
    for i, (letter, count, is_elapsed) in enumerate(codes):
        if is_elapsed and elapsed is None:
            elapsed = (letter, count)
        if letter in "yd":
            has_date = True
        elif letter == "h":
            has_time = True
        elif letter == "s":
            has_time = shows_seconds = True
        elif is_elapsed or (i > 0 and codes[i - 1][0] == "h") or (i + 1 < len(codes) and codes[i + 1][0] == "s"):
            has_time = True  # minutes
        else:
            has_date = True  # the month
    time = "%02d:%02d" % (seconds // 3600, seconds // 60 % 60)
    if shows_seconds:
        time += ":%02d" % (seconds % 60)
    if has_date and has_time:
        return "%04d-%02d-%02d " % date + time
    if has_date:
        return "%04d-%02d-%02d" % date
    if elapsed:
        unit, digits = elapsed
        tail = ":%02d" % (seconds_in_all % 60) if shows_seconds else ""
        if unit == "h":
            return "%0*d:%02d" % (digits, seconds_in_all // 3600, seconds_in_all // 60 % 60) + tail
        if unit == "m":
            return "%0*d" % (digits, seconds_in_all // 60) + tail
        return "%0*d" % (digits, seconds_in_all)
    return time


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
