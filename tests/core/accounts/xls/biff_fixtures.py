#!/usr/bin/python3
"""Writes the .xls fixtures that no program on this machine writes: records put together byte
by byte, and workbook streams taken out of their compound file. Run by make_fixtures.sh, after
the fixtures it takes streams from.

Excel 97 workbooks (BIFF8), one worksheet named 名单 with 账号 in A1 unless said otherwise:
formula_biff4_number.xls   1, 2 and a FORMULA record under Excel 4.0's number 0x0406 whose
                           cached result is 3, alone in its row.
unknown_cell_record.xls    an Excel 2.x INTEGER record (0x0002) for B3 among BIFF8 records.
sst_flags_only_continue.xls  a shared string whose characters run on through a CONTINUE record
                           that holds only the option byte, then one more record.
label_without_option_byte.xls  B3 an empty LABEL of 8 bytes, without its option byte.
format_length_mismatch.xls A2 in a number format whose FORMAT record is shorter than its text
                           says; A3 in the built-in date format 14.
sst_count_zero.xls, sst_count_small.xls, sst_leftover_bytes.xls  shared-string tables that
                           declare 0, 1 and 5 strings for their 3, the last with bytes after
                           the last string.
label_cut.xls              a LABEL whose text is cut off: must fail.
sst_cut_string.xls         a shared string cut off at the end of the table, used by A2: must fail.
blank_first_row.xls        row 1 only a BLANK record, 111 222 333 in A2:A4, an empty text in
                           A5, 444 in A6.
biff5_declared.xls         BIFF8 records under BOF records that declare BIFF5, with a shared
                           string the BIFF5 reading cannot find.

Excel 2.x to 4.0 documents, which are bare record streams; all hold the same cells in code page
936 (the BIFF4 ones in the 1904 date system):
excel2_sheet.xls, excel3_sheet.xls, excel4_sheet.xls  a worksheet of each version.
excel4_workbook.xls        an Excel 4.0 workbook: a macro sheet, then the worksheet.
excel2_later_labels.xls    the Excel 2.x worksheet with its texts in the LABEL records of Excel
                           3.0 on (0x0204), as some writers of Excel 2.x files put them.

bare_biff5.xls, bare_biff8.xls  the workbook streams of gnumeric_biff5.xls and libreoffice.xls
                           without their compound file.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
END_OF_CHAIN = 0xFFFFFFFE
FREE = 0xFFFFFFFF
SECTOR = 512
DATE_1900 = 45356  # 2024-03-05
DATE_1904 = DATE_1900 - 1462


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def read(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


EOF = record(0x000A)


def gbk(text):
    return text.encode("gbk")


# ---- BIFF8 ----

def bof8(substream, version=0x0600):
    return record(0x0809, struct.pack("<HHHHII", version, substream, 0x0DBB, 0x07CC, 0, 0))


def unicode_string(text, count_size=2):
    """A BIFF8 string: character count, option byte, 8-bit or 16-bit characters."""
    try:
        flags, raw = 0, text.encode("latin-1")
    except UnicodeEncodeError:
        flags, raw = 1, text.encode("utf-16-le")
    return struct.pack("<B" if count_size == 1 else "<H", len(text)) + bytes([flags]) + raw


def sst(strings, declared=None, after=b""):
    declared = len(strings) if declared is None else declared
    body = b"".join(unicode_string(s) for s in strings)
    return record(0x00FC, struct.pack("<II", declared, declared) + body + after)


def xf8(number_format):
    return record(0x00E0, struct.pack("<HH", 0, number_format) + bytes(16))


def labelsst(row, column, index):
    return record(0x00FD, struct.pack("<HHHI", row, column, 0, index))


def number(row, column, value, xf=0):
    return record(0x0203, struct.pack("<HHHd", row, column, xf, value))


def rk_integer(row, column, value, xf=0):
    return record(0x027E, struct.pack("<HHHI", row, column, xf, value << 2 | 2))


def formula(kind, row, column, result, xf=0):
    """result: the 8 bytes of the cached result. The tokens are those of =3."""
    return record(kind, struct.pack("<HHH", row, column, xf) + result +
                  struct.pack("<HIH", 0, 0, 3) + b"\x1e\x03\x00")


def workbook8(cells, shared=b"", formats=b"", xfs=(0,), version=0x0600, name="名单"):
    """A workbook stream: globals with the formats, XFs, the sheet and shared strings, then
    the worksheet of the given cell records."""
    head = bof8(0x0005, version) + formats + b"".join(xf8(f) for f in xfs)
    sheet_entry_size = len(record(0x0085, bytes(6) + unicode_string(name, 1)))
    offset = len(head) + sheet_entry_size + len(shared) + len(EOF)
    sheet_entry = record(0x0085, struct.pack("<IBB", offset, 0, 0) + unicode_string(name, 1))
    return head + sheet_entry + shared + EOF + bof8(0x0010, version) + b"".join(cells) + EOF


def directory_entry(name, kind, start=END_OF_CHAIN, size=0, child=FREE):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1) +
            struct.pack("<III", FREE, FREE, child) + bytes(36) + struct.pack("<III", start, size, 0))


def compound_file(stream, name="Workbook"):
    """A version 3 compound file laid out as writers lay it out: allocation table in sector 0,
    directory in sector 1, then the stream, padded to the 4,096 bytes below which it would
    belong in the mini stream."""
    stream = stream.ljust(4096, b"\0")
    sectors = (len(stream) + SECTOR - 1) // SECTOR
    assert 2 + sectors <= SECTOR // 4
    fat = [0xFFFFFFFD, END_OF_CHAIN] + [3 + i for i in range(sectors - 1)] + [END_OF_CHAIN]
    fat += [FREE] * (SECTOR // 4 - len(fat))
    directory = (directory_entry("Root Entry", 5, child=1) +
                 directory_entry(name, 2, start=2, size=len(stream)) +
                 directory_entry("", 0) + directory_entry("", 0))
    header = (b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(16) +
              struct.pack("<HHHHH", 0x003E, 3, 0xFFFE, 9, 6) + bytes(6) +
              struct.pack("<9I", 0, 1, 1, 0, 4096, END_OF_CHAIN, 0, END_OF_CHAIN, 0) +
              struct.pack("<I", 0) + struct.pack("<108I", *[FREE] * 108))
    return header + struct.pack("<128I", *fat) + directory + stream.ljust(sectors * SECTOR, b"\0")


def write_workbook8(name, cells, **globals_parts):
    write(name, compound_file(workbook8(cells, **globals_parts)))


def biff8_fixtures():
    header = labelsst(0, 0, 0)
    write_workbook8("formula_biff4_number.xls", [
        header, number(1, 0, 1), rk_integer(2, 0, 2),
        formula(0x0406, 3, 0, struct.pack("<d", 3)),
    ], shared=sst(["账号"]))

    integer2 = record(0x0002, struct.pack("<HH", 2, 1) + bytes(3) + struct.pack("<H", 7))
    write_workbook8("unknown_cell_record.xls", [header, number(1, 0, 13800138000), integer2],
                    shared=sst(["账号"]))

    # "AB12" in the SST record, the option byte alone, then the option byte again with "CD34"
    # and the next string.
    split = (record(0x00FC, struct.pack("<II", 3, 3) + unicode_string("账号") +
                    struct.pack("<HB", 8, 0) + b"AB12") +
             record(0x003C, b"\x00") +
             record(0x003C, b"\x00CD34" + unicode_string("KH000001")))
    write_workbook8("sst_flags_only_continue.xls",
                    [header, labelsst(1, 0, 1), labelsst(2, 0, 2)], shared=split)

    empty_label = record(0x0204, struct.pack("<HHHH", 2, 1, 0, 0))
    write_workbook8("label_without_option_byte.xls",
                    [header, number(1, 0, 111), number(2, 0, 333), empty_label],
                    shared=sst(["账号"]))

    # The record says 10 characters of yyyy-mm-dd and holds 5.
    cut_format = record(0x041E, struct.pack("<HHB", 164, 10, 0) + b"yyyy-")
    write_workbook8("format_length_mismatch.xls",
                    [header, number(1, 0, DATE_1900, xf=1), number(2, 0, DATE_1900, xf=2)],
                    shared=sst(["账号"]), formats=cut_format, xfs=(0, 164, 14))

    strings = ["账号", "AB12CD34", "KH000001"]
    cells = [header, labelsst(1, 0, 1), labelsst(2, 0, 2)]
    for name, declared, after in (("sst_count_zero.xls", 0, b""),
                                  ("sst_count_small.xls", 1, b""),
                                  ("sst_leftover_bytes.xls", 5, b"\x05\x00\x00ab")):
        write_workbook8(name, cells, shared=sst(strings, declared, after))

    write_workbook8("label_cut.xls", [
        header, record(0x0204, struct.pack("<HHHHB", 1, 0, 0, 8, 0) + b"KH00"),
    ], shared=sst(["账号"]))

    cut_table = record(0x00FC, struct.pack("<II", 2, 2) + unicode_string("账号") +
                       struct.pack("<HB", 8, 0) + b"KH00")
    write_workbook8("sst_cut_string.xls", [header, labelsst(1, 0, 1)], shared=cut_table)

    write_workbook8("blank_first_row.xls", [
        record(0x0201, struct.pack("<HHH", 0, 0, 0)),
        number(1, 0, 111), rk_integer(2, 0, 222), number(3, 0, 333),
        labelsst(4, 0, 0), number(5, 0, 444),
    ], shared=sst([""]))

    write_workbook8("biff5_declared.xls", [header], shared=sst(["账号"]), version=0x0500)


# ---- Excel 2.x to 4.0 ----

FORMATS = [b"General", b"0.00", b"yyyy-mm-dd"]  # cells: 0 plain, 1 "0.00", 2 a date
STRING_RESULT = bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])


class Biff2:
    """Cells with 3 bytes of attributes that name the number format; 8-bit text lengths."""
    bof = record(0x0009, struct.pack("<HH", 2, 0x0010))
    formula_kind = 0x0006

    @staticmethod
    def formats():
        return b"".join(record(0x001E, bytes([len(code)]) + code) for code in FORMATS)

    @staticmethod
    def cell(kind, row, column, value, style=0):
        return record(kind, struct.pack("<HH", row, column) + bytes([0, style, 0]) + value)

    def label(self, row, column, text):
        raw = gbk(text)
        return self.cell(0x0004, row, column, bytes([len(raw)]) + raw)

    def number(self, row, column, value, style=0):
        return self.cell(0x0003, row, column, struct.pack("<d", value), style)

    def integer(self, row, column, value):
        return self.cell(0x0002, row, column, struct.pack("<H", value))

    def boolerr(self, row, column, value, is_error):
        return self.cell(0x0005, row, column, bytes([value, is_error]))

    def formula(self, row, column, result):
        return self.cell(self.formula_kind, row, column, result + b"\x00\x03\x1e\x03\x00")

    @staticmethod
    def string(text):
        raw = gbk(text)
        return record(0x0007, bytes([len(raw)]) + raw)


class Biff3(Biff2):
    """Cells with an XF index; XFs name the number format; 16-bit text lengths, RK numbers."""
    bof = record(0x0209, struct.pack("<HHH", 0, 0x0010, 0))
    formula_kind = 0x0206
    xf_kind = 0x0243

    def formats(self):
        xfs = b"".join(record(self.xf_kind, bytes([0, f]) + bytes(10)) for f in range(3))
        return super().formats() + xfs

    @staticmethod
    def cell(kind, row, column, value, style=0):
        return record(kind, struct.pack("<HHH", row, column, style) + value)

    def label(self, row, column, text):
        raw = gbk(text)
        return self.cell(0x0204, row, column, struct.pack("<H", len(raw)) + raw)

    def number(self, row, column, value, style=0):
        return self.cell(0x0203, row, column, struct.pack("<d", value), style)

    def integer(self, row, column, value):
        return self.cell(0x027E, row, column, struct.pack("<I", value << 2 | 2))

    def boolerr(self, row, column, value, is_error):
        return self.cell(0x0205, row, column, bytes([value, is_error]))

    def formula(self, row, column, result):
        return self.cell(self.formula_kind, row, column, result + struct.pack("<HH", 0, 3) +
                         b"\x1e\x03\x00")

    @staticmethod
    def string(text):
        raw = gbk(text)
        return record(0x0207, struct.pack("<H", len(raw)) + raw)


class Biff2LaterLabels(Biff2):
    """Excel 2.x cells, but texts in LABEL records of the later layout."""
    def label(self, row, column, text):
        raw = gbk(text)
        return Biff3.cell(0x0204, row, column, struct.pack("<H", len(raw)) + raw)


class Biff4(Biff3):
    """FORMAT records with two unused bytes first; the 1904 date system."""
    bof = record(0x0409, struct.pack("<HHH", 0, 0x0010, 0))
    formula_kind = 0x0406
    xf_kind = 0x0443

    def formats(self):
        codes = b"".join(record(0x041E, b"\0\0" + bytes([len(code)]) + code) for code in FORMATS)
        xfs = b"".join(record(self.xf_kind, bytes([0, f]) + bytes(10)) for f in range(3))
        return record(0x0022, struct.pack("<H", 1)) + codes + xfs


def old_sheet(v, codepage=True):
    date = DATE_1904 if isinstance(v, Biff4) else DATE_1900
    records = [
        v.bof,
        record(0x0042, struct.pack("<H", 936)) if codepage else b"",
        v.formats(),
        v.label(0, 0, "账号"), v.label(0, 1, "日期"), v.label(0, 2, "其他"),
        v.number(1, 0, 13800138000), v.number(1, 1, date, style=2), v.boolerr(1, 2, 1, 0),
        v.formula(2, 0, STRING_RESULT), v.string("AB12CD34"),
        v.number(2, 1, 0.5, style=1), v.boolerr(2, 2, 0x2A, 1),
        v.integer(3, 0, 1001), v.formula(3, 2, struct.pack("<d", 12.5)),
        EOF,
    ]
    return b"".join(records)


def excel4_workbook():
    globals_ = (record(0x0409, struct.pack("<HHH", 0, 0x0100, 0)) +
                record(0x0042, struct.pack("<H", 936)) + EOF)
    macro = record(0x0409, struct.pack("<HHH", 0, 0x0040, 0)) + Biff4().label(0, 0, "不读") + EOF
    bundle = record(0x008F, struct.pack("<I", 0) + bytes([4]) + b"Doc1")
    return globals_ + bundle + macro + bundle + old_sheet(Biff4(), codepage=False)


# ---- streams out of their compound file ----

def stream_of(data, name):
    """The bytes of a stream in the root storage, from the allocation table or the mini
    stream."""
    size = 1 << struct.unpack_from("<H", data, 30)[0]
    count, first_directory, first_mini = (struct.unpack_from("<I", data, at)[0] for at in (44, 48, 60))
    assert count <= 109

    def sector(n):
        return data[(n + 1) * size:(n + 2) * size]

    fat = b"".join(sector(n) for n in struct.unpack_from("<%dI" % count, data, 76))

    def chain(start, table):
        while start != END_OF_CHAIN:
            yield start
            start = struct.unpack_from("<I", table, 4 * start)[0]

    directory = b"".join(sector(n) for n in chain(first_directory, fat))
    entries = {}
    for at in range(0, len(directory), 128):
        length = struct.unpack_from("<H", directory, at + 64)[0]
        start, stream_size = struct.unpack_from("<II", directory, at + 116)
        entries[directory[at:at + max(length - 2, 0)].decode("utf-16-le")] = (start, stream_size)
    start, stream_size = entries[name]
    if stream_size >= 4096:
        return b"".join(sector(n) for n in chain(start, fat))[:stream_size]
    container = b"".join(sector(n) for n in chain(entries["Root Entry"][0], fat))
    mini_fat = b"".join(sector(n) for n in chain(first_mini, fat))
    return b"".join(container[n * 64:(n + 1) * 64] for n in chain(start, mini_fat))[:stream_size]


def main():
    biff8_fixtures()
    write("excel2_sheet.xls", old_sheet(Biff2()))
    write("excel2_later_labels.xls", old_sheet(Biff2LaterLabels()))
    write("excel3_sheet.xls", old_sheet(Biff3()))
    write("excel4_sheet.xls", old_sheet(Biff4()))
    write("excel4_workbook.xls", excel4_workbook())
    write("bare_biff5.xls", stream_of(read("gnumeric_biff5.xls"), "Book"))
    write("bare_biff8.xls", stream_of(read("libreoffice.xls"), "Workbook"))


main()
