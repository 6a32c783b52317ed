#!/usr/bin/python3
"""Reads every cell of sheet 1 of a workbook with xlrd, for timing beside
bench_workbook's read_65535x14 (see README); prints the time and the process's peak
resident memory (VmHWM).

    /usr/bin/python3 bench/read_workbook.py FILE.xls
"""
import sys
import time

import xlrd

start = time.perf_counter()
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
rows = [[str(value) for value in sheet.row_values(r)] for r in range(sheet.nrows)]
elapsed = time.perf_counter() - start
with open("/proc/self/status") as status:
    peak = next(line.split()[1] for line in status if line.startswith("VmHWM:"))
print(f"{len(rows)} rows of {sheet.ncols} cells in {elapsed * 1000:.0f} ms, peak {peak} KB")
