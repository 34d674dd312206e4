#!/usr/bin/python3
"""Prints every cell of an .xlsx as openpyxl reads it, one line per cell:
<sheet>\t<R1C1 row>\t<column>\t<data type>\t<number format>\t<value as repr>.
The tests compare these lines with what the sink was asked to write."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            text = value if isinstance(value, str) else repr(value)
            print(f"{sheet.title}\t{cell.row}\t{cell.column}\t{cell.data_type}\t"
                  f"{cell.number_format}\t{text}")
