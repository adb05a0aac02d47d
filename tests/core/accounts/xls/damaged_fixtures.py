#!/usr/bin/python3
"""Makes the damaged fixtures by changing a few bytes of good ones. Run by make_fixtures.sh.

truncated.xls    libreoffice.xls cut to its first 9,000 bytes.
bad_fat.xls      libreoffice.xls whose allocation table sends the Workbook stream's chain from
                 its first sector to a sector far outside the file.
fat_cycle.xls    libreoffice.xls whose allocation table leads the Workbook stream's third sector
                 back to its first.
no_workbook.xls  libreoffice.xls with the Workbook stream renamed.
reordered.xls    xlwt_numbers.xls with the BOOLERR records of rows 2 and 7 swapped: cells out of
                 row order, as writers that store cells as they are given may leave them.
fragmented.xls   libreoffice.xls with the Workbook stream's second and third sectors swapped in
                 the file and its chain relinked to match: a sound file whose stream is not
                 stored in one piece, as after edits in place.
wide_column.xls  xlwt_numbers.xls with row 2's BOOLERR record moved to column 301, past the
                 format's 256 columns.
fat_count_too_large.xls  xlwt_numbers.xls whose header declares 200 allocation-table sectors in
                 a file of 11 sectors; the one it lists holds every chain.
fat_sector_missing.xls   xlwt_numbers.xls whose header lists its allocation-table sector as one
                 far past the file's end.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
END_OF_CHAIN = 0xFFFFFFFE


class Compound:
    """Just enough of a compound file to find a stream's sectors; small files only."""

    def __init__(self, data):
        self.data = bytearray(data)
        self.sector_size = 1 << struct.unpack_from("<H", data, 30)[0]
        fat_count = struct.unpack_from("<I", data, 44)[0]
        assert fat_count <= 109
        self.fat_sectors = struct.unpack_from("<%dI" % fat_count, data, 76)
        self.first_directory = struct.unpack_from("<I", data, 48)[0]

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def fat_entry(self, sector):
        per = self.sector_size // 4
        return self.offset(self.fat_sectors[sector // per]) + 4 * (sector % per)

    def chain(self, start):
        sectors = []
        while start != END_OF_CHAIN:
            sectors.append(start)
            start = struct.unpack_from("<I", self.data, self.fat_entry(start))[0]
        return sectors

    def entry(self, name):
        for sector in self.chain(self.first_directory):
            for i in range(self.sector_size // 128):
                at = self.offset(sector) + 128 * i
                length = struct.unpack_from("<H", self.data, at + 64)[0]
                if self.data[at:at + max(length - 2, 0)].decode("utf-16-le") == name:
                    return at
        raise SystemExit("no stream " + name)

    def stream_sectors(self, name):
        return self.chain(struct.unpack_from("<I", self.data, self.entry(name) + 116)[0])

    def set_next(self, sector, following):
        struct.pack_into("<I", self.data, self.fat_entry(sector), following)


def read(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def workbook_records(data, record_type):
    """The file's bytes to change, the file offsets of the Workbook stream's bytes, and the
    stream offset and size of the first record of the type in each row."""
    doc = Compound(data)
    sectors = doc.stream_sectors("Workbook")
    file_offset = [doc.offset(s) + i for s in sectors for i in range(doc.sector_size)]
    stream = bytes(doc.data[o] for o in file_offset)
    found = {}
    pos = 0
    while pos + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, pos)
        if kind == record_type:
            found.setdefault(struct.unpack_from("<H", stream, pos + 4)[0], (pos, length + 4))
        pos += 4 + length
    return doc.data, file_offset, stream, found


def swapped_records(data, record_type, first_row, second_row):
    data, file_offset, stream, found = workbook_records(data, record_type)
    (a, size), (b, other_size) = found[first_row], found[second_row]
    assert size == other_size
    for i in range(size):
        data[file_offset[a + i]] = stream[b + i]
        data[file_offset[b + i]] = stream[a + i]
    return bytes(data)


def moved_to_column(data, record_type, row, column):
    data, file_offset, _, found = workbook_records(data, record_type)
    at = found[row][0] + 6  # past the record header and the row number
    data[file_offset[at]] = column & 0xFF
    data[file_offset[at + 1]] = column >> 8
    return bytes(data)


def main():
    good = read("libreoffice.xls")
    write("truncated.xls", good[:9000])

    doc = Compound(good)
    doc.set_next(doc.stream_sectors("Workbook")[0], 0x00ABCDEF)
    write("bad_fat.xls", bytes(doc.data))

    doc = Compound(good)
    sectors = doc.stream_sectors("Workbook")
    doc.set_next(sectors[2], sectors[0])
    write("fat_cycle.xls", bytes(doc.data))

    doc = Compound(good)
    first, second, third, fourth = doc.stream_sectors("Workbook")[:4]
    a, b, size = doc.offset(second), doc.offset(third), doc.sector_size
    doc.data[a:a + size], doc.data[b:b + size] = doc.data[b:b + size], doc.data[a:a + size]
    doc.set_next(first, third)
    doc.set_next(third, second)
    doc.set_next(second, fourth)
    write("fragmented.xls", bytes(doc.data))

    doc = Compound(good)
    at = doc.entry("Workbook")
    doc.data[at:at + 16] = "Workbooq".encode("utf-16-le")
    write("no_workbook.xls", bytes(doc.data))

    write("reordered.xls", swapped_records(read("xlwt_numbers.xls"), 0x0205, 1, 6))
    write("wide_column.xls", moved_to_column(read("xlwt_numbers.xls"), 0x0205, 1, 300))

    for name, at, value in (("fat_count_too_large.xls", 44, 200),
                            ("fat_sector_missing.xls", 76, 4000)):
        data = bytearray(read("xlwt_numbers.xls"))
        struct.pack_into("<I", data, at, value)
        write(name, bytes(data))


main()
