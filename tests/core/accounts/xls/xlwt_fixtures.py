#!/usr/bin/python3
"""Writes the python3-xlwt fixtures. Run by make_fixtures.sh.

xlwt_numbers.xls  1904 date system; numbers as RK (integer and times-100 forms), MULRK and
                  NUMBER records; booleans and error values as BOOLERR; blank cells as BLANK
                  and MULBLANK; a rich-text string; a second sheet to be ignored.
xlwt_strings.xls  200 rows of distinct strings, so that the shared-string table runs on
                  through CONTINUE records and strings, 8-bit and 16-bit, are split across
                  them. The texts follow strings_row() in xls_reader_test.cpp.
xlwt_empty_first_sheet.xls  an empty first sheet before one with data.
xlwt_sheets.xls   a cover note on the first sheet (its one cell the header row); on the
                  second a row-number column left of the accounts; on the third numbers under
                  formats that pad them with zeros, and one of 18 digits.
"""

import datetime
import os

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def numbers_workbook():
    book = xlwt.Workbook(encoding="utf-8")
    book.dates_1904 = True
    sheet = book.add_sheet("号码")
    date = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    plain = xlwt.easyxf(num_format_str="0.00")
    bold = xlwt.Font()
    bold.bold = True
    rows = [
        ["账号", "金额", "日期", "其他"],
        [13800138000, 12345, datetime.datetime(2024, 1, 1), True],
        ["AB12CD34", 12.34, datetime.datetime(2024, 2, 29, 12, 30, 45), False],
        [13900139000, -7, 0.1, None],
        [1, 2, 3, 4],
        [123456789012345678, 0.5, 1e-7, 42],
    ]
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value is None:
                continue
            style = date if isinstance(value, datetime.datetime) else xlwt.Style.default_style
            sheet.write(r, c, value, style)
    sheet.row(3).set_cell_error(3, "#DIV/0!")
    sheet.row(6).set_cell_mulblanks(0, 2, plain)
    sheet.row(6).set_cell_error(3, 0x2A)
    sheet.write_rich_text(7, 0, [("AB", bold), "12CD99"])
    sheet.row(8).set_cell_blank(1, plain)
    other = book.add_sheet("其他")
    other.write(0, 0, "不读这一页")
    other.write(1, 0, "IGNORED1")
    book.save(os.path.join(HERE, "xlwt_numbers.xls"))


def strings_row(i):
    return ["KH%06d" % i, "客户名称" * (i % 9 + 1) + str(i), "note-%d-" % i + "x" * (i * 7 % 200)]


def strings_workbook():
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("名单")
    for c, title in enumerate(["账号", "名称", "备注"]):
        sheet.write(0, c, title)
    for i in range(1, 201):
        for c, value in enumerate(strings_row(i)):
            sheet.write(i, c, value)
    book.save(os.path.join(HERE, "xlwt_strings.xls"))


def empty_first_sheet_workbook():
    book = xlwt.Workbook(encoding="utf-8")
    book.add_sheet("空白")
    book.add_sheet("名单").write(0, 0, "账号")
    book.get_sheet(1).write(1, 0, "AB12CD34")
    book.save(os.path.join(HERE, "xlwt_empty_first_sheet.xls"))


def sheets_workbook():
    book = xlwt.Workbook(encoding="utf-8")
    book.add_sheet("说明").write(0, 0, "本工作簿的名单在第 2 张工作表")
    listed = book.add_sheet("名单")
    for c, title in enumerate(["序号", "姓名", "手机号"]):
        listed.write(0, c, title)
    for n, name in ((1, "张三"), (2, "李四"), (3, "王五")):
        for c, value in enumerate([n, name, 13800000000 + n]):
            listed.write(n, c, value)
    numbers = book.add_sheet("号码")
    numbers.write(0, 0, "账号")
    padded = xlwt.easyxf(num_format_str="0000000000")
    labelled = xlwt.easyxf(num_format_str='"ID"0000000000')
    numbers.write(1, 0, 5968828, padded)
    numbers.write(2, 0, 5968829, labelled)
    numbers.write(3, 0, 622848012345677952)
    book.save(os.path.join(HERE, "xlwt_sheets.xls"))


numbers_workbook()
strings_workbook()
empty_first_sheet_workbook()
sheets_workbook()
