#!/usr/bin/python3
"""Peak memory of `quillmere-cli clean` on list files built to make a reader hold much more than
the file: blank records, CSV commas, text that NFKC multiplies, workbooks that decompress far.

    memory_worst_cases.py CLI DIR [NAME...]

Writes the files into DIR when missing (some are hundreds of megabytes: use /tmp, never the
repository), then runs CLI clean on each under /usr/bin/time and prints the file size, the peak
resident memory, the budget 3 x size + 100 MB, the peak as a multiple of the size, and the last
line the command printed on stderr (the counts, or why it refused the file). NAME picks files.
"""

import io
import pathlib
import subprocess
import sys
import zipfile

MiB = 1 << 20
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
FDFA = "\ufdfa"  # one code point that NFKC turns into 18


def repeated(path, unit, total, head=b"", tail=b""):
    block = unit * (MiB // len(unit))
    with open(path, "wb") as out:
        out.write(head)
        written = 0
        while written + len(block) <= total:
            out.write(block)
            written += len(block)
        out.write(unit * ((total - written) // len(unit)))
        out.write(tail)


def workbook(path, rows, strings=None):
    """rows: an iterable of row XML; strings: an iterable of shared string texts."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, allowZip64=True) as z:
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as raw:
            out = io.BufferedWriter(raw, 1 << 20)
            out.write(f'{XML_DECL}<worksheet xmlns="{MAIN}"><sheetData>'.encode())
            for row in rows:
                out.write(row.encode())
            out.write(b"</sheetData></worksheet>")
            out.flush()
        rels = [f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>']
        if strings is not None:
            rels.append(f'<Relationship Id="rId2" Type="{REL}/sharedStrings" '
                        'Target="sharedStrings.xml"/>')
            with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as raw:
                out = io.BufferedWriter(raw, 1 << 20)
                out.write(f'{XML_DECL}<sst xmlns="{MAIN}">'.encode())
                for text in strings:
                    out.write(f"<si><t>{text}</t></si>".encode())
                out.write(b"</sst>")
                out.flush()
        z.writestr("_rels/.rels", f'{XML_DECL}<Relationships xmlns="{PKG_REL}"><Relationship '
                   f'Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'{XML_DECL}<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                   '<sheet name="名单" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   f'{XML_DECL}<Relationships xmlns="{PKG_REL}">{"".join(rels)}</Relationships>')


def shared_column(count):
    yield '<row><c t="inlineStr"><is><t>账号</t></is></c></row>'
    for i in range(count):
        yield f'<row><c t="s"><v>{i}</v></c></row>'


def inline_column(texts):
    yield '<row><c t="inlineStr"><is><t>账号</t></is></c></row>'
    for text in texts:
        yield f'<row><c t="inlineStr"><is><t>{text}</t></is></c></row>'


def distinct_short_lines(path, count, width=5):
    # Every line a different account of `width` characters: 5 is the smallest a distinct account
    # can be among ten million.
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    with open(path, "w", encoding="ascii", newline="\n") as out:
        batch = []
        for n in range(count):
            word = ""
            for _ in range(width):
                n, r = divmod(n, 36)
                word += digits[r]
            batch.append(word)
            if len(batch) == 65536:
                out.write("\n".join(batch) + "\n")
                batch.clear()
        out.write("\n".join(batch) + "\n" if batch else "")


def many_entries(path, count):
    """A small workbook whose central directory also lists `count` empty entries, all pointing
    at one stored local entry: 53 bytes of file an entry, 151 MiB for three million."""
    import struct
    import zlib as _zlib
    workbook(path, ('<row><c t="inlineStr"><is><t>账号</t></is></c></row>',
                    "<row><c><v>13800138000</v></c></row>"))
    with zipfile.ZipFile(path) as z:
        parts = [(info, z.read(info)) for info in z.infolist()]
    out = bytearray()
    directory = bytearray()
    def local(name, data, method, crc, compressed):
        offset = len(out)
        out.extend(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0x21, crc,
                               len(compressed), len(data), len(name), 0) + name + compressed)
        return offset
    def central(name, size, compressed, method, crc, offset):
        directory.extend(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0,
                                     0x21, crc, compressed, size, len(name), 0, 0, 0, 0, 0,
                                     offset) + name)
    for info, data in parts:
        compressor = _zlib.compressobj(6, _zlib.DEFLATED, -15)
        packed = compressor.compress(data) + compressor.flush()
        crc = _zlib.crc32(data)
        name = info.filename.encode()
        central(name, len(data), len(packed), 8, crc, local(name, data, 8, crc, packed))
    empty = local(b"z/empty", b"", 0, 0, b"")
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    for n in range(count):
        word = ""
        for _ in range(5):
            n, r = divmod(n, 36)
            word += digits[r]
        central(("z/" + word).encode(), 0, 0, 0, 0, empty)
    entries = len(parts) + count
    offset = len(out)
    out.extend(directory)
    # ZIP64: more than 65,535 entries.
    zip64_end = len(out)
    out.extend(struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries, entries,
                           len(directory), offset))
    out.extend(struct.pack("<IIQI", 0x07064B50, 0, zip64_end, 1))
    out.extend(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF,
                           0xFFFFFFFF, 0))
    path.write_bytes(bytes(out))


def all_bombs(path):
    """Every part of a workbook filled with white space up to the bound on its size, each
    declaring its true size: about 8 GB of markup in 8 MB."""
    def padded(head, tail, size):
        block = b" " * MiB
        def pieces():
            yield head.encode()
            left = size - len(head.encode()) - len(tail.encode())
            while left > 0:
                yield block[:min(left, MiB)]
                left -= MiB
            yield tail.encode()
        return pieces
    small = 16 * MiB - 1
    parts = [
        ("[Content_Types].xml", padded('<Types xmlns="http://schemas.openxmlformats.org/'
                                       'package/2006/content-types">', "</Types>", small)),
        ("_rels/.rels", padded(f'<Relationships xmlns="{PKG_REL}"><Relationship Id="rId1" '
                               f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/>',
                               "</Relationships>", small)),
        ("xl/workbook.xml", padded(f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet '
                                   'name="名单" sheetId="1" r:id="rId1"/></sheets>',
                                   "</workbook>", small)),
        ("xl/_rels/workbook.xml.rels", padded(
            f'<Relationships xmlns="{PKG_REL}"><Relationship Id="rId1" Type="{REL}/worksheet" '
            'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
            f'Type="{REL}/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" '
            f'Type="{REL}/styles" Target="styles.xml"/>', "</Relationships>", small)),
        ("xl/styles.xml", padded(f'<styleSheet xmlns="{MAIN}">', "</styleSheet>", 64 * MiB - 1)),
        ("xl/sharedStrings.xml", padded(f'<sst xmlns="{MAIN}">', "</sst>", 4 * 1024 * MiB - 1)),
        ("xl/worksheets/sheet1.xml", padded(f'<worksheet xmlns="{MAIN}"><sheetData>',
                                            "</sheetData></worksheet>", 4 * 1024 * MiB - 1)),
    ]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9,
                         allowZip64=True) as z:
        for name, pieces in parts:
            with z.open(name, "w", force_zip64=True) as raw:
                for piece in pieces():
                    raw.write(piece)


def wide_sample(path):
    # 16,384 columns of 100-character cells in the header and the 100 rows the column choice
    # holds whole.
    cell = '<c t="inlineStr"><is><t>' + "A" * 100 + "</t></is></c>"
    workbook(path, ("<row>" + cell * 16384 + "</row>" for _ in range(101)))


CASES = {
    # the cases of the issue
    "lf_200MiB.txt": lambda p: repeated(p, b"\n", 200 * MiB),
    "comma_rows_200MiB.csv": lambda p: repeated(p, b",\n", 200 * MiB),
    "comma_row_200MiB.csv": lambda p: repeated(p, b",", 200 * MiB, "账号\n".encode(), b"\n"),
    "fdfa_3000_shared.xlsx": lambda p: workbook(
        p, shared_column(3000), (f"{i}" + FDFA * 32755 for i in range(3000))),
    "fdfa_line_150MB.txt": lambda p: repeated(p, FDFA.encode(), 150 * 10**6),
    # more of the same kind
    "cr_200MiB.txt": lambda p: repeated(p, b"\r", 200 * MiB),
    "comma_header_200MiB.csv": lambda p: repeated(p, b",", 200 * MiB, tail=b"\n"),
    "quotes_row_200MiB.csv": lambda p: repeated(p, b'"""",', 200 * MiB, "账号\n".encode(), b"\n"),
    "comma_lines_200MiB.txt": lambda p: repeated(p, b",\n", 200 * MiB),
    "fdfa_lines_200MiB.txt": lambda p: repeated(p, (FDFA * 1000 + "\n").encode(), 200 * MiB),
    "fdfa_distinct_lines.txt": lambda p: p.write_text(
        "".join(f"{i}{FDFA * 58000}\n" for i in range(150)), encoding="utf-8"),
    "fdfa_sample.csv": lambda p: p.write_text(
        "账号\n" + "".join(f"{i}{FDFA * 349000}\n" for i in range(100)), encoding="utf-8"),
    "distinct_5char_10M.txt": lambda p: distinct_short_lines(p, 10_000_000),
    # short distinct accounts past what three times their file holds: refused, within it
    "distinct_6char_57M.txt": lambda p: distinct_short_lines(p, 57_000_000, 6),
    # one account on every line, millions of times: no room may be taken per line
    "repeated_line_960MB.txt": lambda p: repeated(p, b"AB12CD34\n", 960 * 10**6),
    "repeated_row_200MB.csv": lambda p: repeated(p, b"AB12CD34\n", 200 * 10**6, "账号\n".encode()),
    "empty_strings_16M.xlsx": lambda p: workbook(p, shared_column(1), ("" for _ in range(1 << 24))),
    "fdfa_3000_inline.xlsx": lambda p: workbook(
        p, inline_column(f"{i}" + FDFA * 32755 for i in range(3000))),
    "long_1M_inline.xlsx": lambda p: workbook(
        p, inline_column(f"{i}" + "A" * 200 for i in range(1_048_575))),
    "wide_sample.xlsx": wide_sample,
    # the zip itself: a central directory of millions of entries, every part a deflate bomb
    "entries_3M.xlsx": lambda p: many_entries(p, 3_000_000),
    "all_bombs.xlsx": all_bombs,
}


def measure(cli, path):
    run = subprocess.run(["/usr/bin/time", "-f", "%M", cli, "clean", str(path)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = [line for line in run.stderr.decode("utf-8", "replace").strip().splitlines()
             if not line.startswith("Command exited")]
    peak_kib = int(lines[-1])
    said = lines[-2] if len(lines) > 1 else ""
    return peak_kib, said


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    cli, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    names = sys.argv[3:] or list(CASES)
    folder.mkdir(parents=True, exist_ok=True)
    print(f"{'file':26} {'size MB':>9} {'peak MB':>9} {'budget MB':>9} {'peak/size':>9}  stderr")
    for name in names:
        path = folder / name
        if not path.exists():
            part = path.with_name(name + ".part")
            CASES[name](part)
            part.replace(path)
        size = path.stat().st_size
        peak_kib, said = measure(cli, path)
        peak = peak_kib * 1024
        budget = 3 * size + 100 * 10**6
        flag = "" if peak <= budget else "  OVER BUDGET"
        print(f"{name:26} {size / 1e6:9.1f} {peak / 1e6:9.1f} {budget / 1e6:9.1f} "
              f"{peak / size:9.1f}  {said[:110]}{flag}", flush=True)


if __name__ == "__main__":
    main()
