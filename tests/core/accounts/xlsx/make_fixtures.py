#!/usr/bin/python3
"""Writes the hand-made .xlsx fixtures of the workbook reader tests into fixtures/.

Each one holds an odd case that spreadsheet programs rarely write but that real files do hold
(or a broken or hostile file). Run from anywhere: /usr/bin/python3 make_fixtures.py
The output is byte-for-byte reproducible (fixed timestamps, fixed order).
"""

import pathlib
import struct
import warnings
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "fixtures"

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
SML_CT = "application/vnd.openxmlformats-officedocument.spreadsheetml"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
STAMP = (2024, 1, 1, 0, 0, 0)


def write_zip(name, parts, compression=zipfile.ZIP_DEFLATED):
    """parts: list of (entry name, text or bytes), written in this order."""
    path = OUT / name
    with zipfile.ZipFile(path, "w") as z:
        for entry, content in parts:
            info = zipfile.ZipInfo(entry, STAMP)
            info.compress_type = compression
            data = content.encode("utf-8") if isinstance(content, str) else content
            z.writestr(info, data)
    return path


def rels(*items):
    body = "".join(
        f'<Relationship Id="{i}" Type="{t}" Target="{target}"{extra}/>'
        for i, t, target, extra in items
    )
    return f'{XML_DECL}<Relationships xmlns="{PKG_REL}">{body}</Relationships>'


def rel(i, kind, target, extra=""):
    return (i, f"{REL}/{kind}", target, extra)


def content_types(overrides=()):
    body = "".join(f'<Override PartName="{p}" ContentType="{t}"/>' for p, t in overrides)
    return (
        f'{XML_DECL}<Types xmlns="{CT}">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        f"{body}</Types>"
    )


def workbook(sheets, workbook_pr=""):
    body = "".join(
        f'<sheet name="{name}" sheetId="{n + 1}" r:id="{rid}"/>' for n, (name, rid) in enumerate(sheets)
    )
    return f'{XML_DECL}<workbook xmlns="{MAIN}" xmlns:r="{REL}">{workbook_pr}<sheets>{body}</sheets></workbook>'


def worksheet(rows):
    return f'{XML_DECL}<worksheet xmlns="{MAIN}" xmlns:r="{REL}"><sheetData>{rows}</sheetData></worksheet>'


def sst(items):
    body = "".join(f"<si>{i}</si>" for i in items)
    return f'{XML_DECL}<sst xmlns="{MAIN}" count="{len(items)}" uniqueCount="{len(items)}">{body}</sst>'


def t(text):
    return f"<t>{text}</t>"


def styles(num_fmts, cell_formats):
    fmts = "".join(f'<numFmt numFmtId="{i}" formatCode="{code}"/>' for i, code in num_fmts)
    xfs = "".join(f'<xf numFmtId="{i}" fontId="0" fillId="0" borderId="0" xfId="0"/>' for i in cell_formats)
    return (
        f'{XML_DECL}<styleSheet xmlns="{MAIN}"><numFmts count="{len(num_fmts)}">{fmts}</numFmts>'
        '<cellStyleXfs count="1"><xf numFmtId="22" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
        f'<cellXfs count="{len(cell_formats)}">{xfs}</cellXfs></styleSheet>'
    )


def standard_parts(rows, strings=None, style_sheet=None, workbook_pr=""):
    """The parts of a workbook laid out the way Excel lays it out, with one worksheet."""
    workbook_rels = [rel("rId1", "worksheet", "worksheets/sheet1.xml")]
    parts = [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", workbook([("名单", "rId1")], workbook_pr)),
        ("xl/worksheets/sheet1.xml", worksheet(rows)),
    ]
    if strings is not None:
        workbook_rels.append(rel("rId2", "sharedStrings", "sharedStrings.xml"))
        parts.append(("xl/sharedStrings.xml", sst(strings)))
    if style_sheet is not None:
        workbook_rels.append(rel("rId3", "styles", "styles.xml"))
        parts.append(("xl/styles.xml", style_sheet))
    parts.append(("xl/_rels/workbook.xml.rels", rels(*workbook_rels)))
    return parts


def standard(name, rows, strings=None, style_sheet=None, workbook_pr="",
             compression=zipfile.ZIP_DEFLATED):
    return write_zip(name, standard_parts(rows, strings, style_sheet, workbook_pr), compression)


def inline(text):
    return f'<c t="inlineStr"><is><t>{text}</t></is></c>'


def column_of(values):
    """Rows of one column A: a header, then one cell per row (raw <c> markup)."""
    return "".join(f"<row>{cell}</row>" for cell in values)


def prefixed():
    # Some writers put every element in a prefixed namespace: x:worksheet, x:c, x:v.
    sheet = (
        f'{XML_DECL}<x:worksheet xmlns:x="{MAIN}"><x:sheetData>'
        '<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c></x:row>'
        '<x:row r="2"><x:c r="A2" t="s"><x:v>1</x:v></x:c></x:row>'
        '<x:row r="3"><x:c r="A3"><x:v>13800138000</x:v></x:c></x:row>'
        '<x:row r="4"><x:c r="A4" t="inlineStr"><x:is><x:t>X1</x:t></x:is></x:c></x:row>'
        "</x:sheetData></x:worksheet>"
    )
    strings = (
        f'{XML_DECL}<x:sst xmlns:x="{MAIN}"><x:si><x:t>账号</x:t></x:si>'
        "<x:si><x:r><x:t>AB12</x:t></x:r><x:r><x:t>CD34</x:t></x:r></x:si></x:sst>"
    )
    book = (
        f'{XML_DECL}<x:workbook xmlns:x="{MAIN}" xmlns:rel="{REL}"><x:sheets>'
        '<x:sheet name="Sheet1" sheetId="1" rel:id="rId1"/></x:sheets></x:workbook>'
    )
    write_zip("prefixed.xlsx", [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", book),
        ("xl/_rels/workbook.xml.rels", rels(rel("rId1", "worksheet", "worksheets/sheet1.xml"),
                                            rel("rId2", "sharedStrings", "sharedStrings.xml"))),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/sharedStrings.xml", strings),
    ])


def strings():
    shared = [
        # rich text runs are joined; the phonetic guide is not part of the text
        '<r><rPr><b/></rPr><t>AB</t></r><r><t>12</t></r><rPh sb="0" eb="2"><t>エービー</t></rPh>'
        '<phoneticPr fontId="1"/>',
        # _x0041_ is "A"; _x005F_ is an escaped underscore, so _x0044_ after it stays as written
        t("_x0041_BC_x005F_x0044_"),
    ]
    rows = column_of([
        inline("账号"),
        '<c t="s"><v>0</v></c>',
        '<c t="s"><v>1</v></c>',
        '<c t="inlineStr"><is><r><t>CD</t></r><r><t xml:space="preserve">34</t></r>'
        '<rPh sb="0" eb="1"><t>シー</t></rPh></is></c>',
        inline("_xD83D__xDE00_Z"),  # a surrogate pair: U+1F600
        inline("L1_x000D_"),  # a carriage return, removed by the cleaning
    ])
    standard("strings.xlsx", rows, shared)


def sparse():
    rows = (
        # row 1 is absent, so the header row is empty; entirely empty rows (row 2) are not rows,
        # so the heading in B3 is data
        '<row r="2"><c r="A2" s="0"/><c r="B2" t="s"><v>0</v></c></row>'
        '<row r="3"><c r="B3" t="inlineStr"><is><t>账号</t></is></c></row>'
        # no r: row 4, cells A4 and B4
        '<row><c t="inlineStr"><is><t>甲</t></is></c><c><v>123456789012345678</v></c></row>'
        '<row r="7"><c r="B7" t="inlineStr"><is><t>K2</t></is></c><c r="D7"><v>5</v></c>'
        '<c r="F7" s="0"/></row>'
        '<row r="8"><c r="A8" t="inlineStr"><is><t>乙</t></is></c></row>'
        '<row r="9"><c r="B9"><v></v></c></row>'
        '<row r="10"><c r="B10" t="s"><v>0</v></c></row>'
        '<row r="11"><c r="B11" t="inlineStr"><is><t>K3</t></is></c>'
        '<c t="inlineStr"><is><t>丙</t></is></c></row>'
    )
    standard("sparse.xlsx", rows, [""])


DATE_STYLES = styles(
    [(164, "yyyy/mm/dd"), (165, "0.00"), (166, "[h]:mm"), (167, '&quot;Date&quot;\\ 0')],
    # cell formats 0..6: General, built-in date 14, custom date, custom number, built-in time 20,
    # elapsed hours, quoted letters only
    [0, 14, 164, 165, 20, 166, 167],
)


def dates():
    rows = column_of([
        inline("日期"),
        '<c s="1"><v>45356</v></c>',
        '<c s="2"><v>45291.5</v></c>',
        '<c s="3"><v>45356</v></c>',
        '<c s="5"><v>1.5</v></c>',
        '<c s="6"><v>7</v></c>',
        '<c t="d"><v>2024-03-05T14:30:15.6Z</v></c>',
        '<c s="99"><v>3</v></c>',
        '<c s="0"><v>60</v></c>',
    ])
    standard("dates.xlsx", rows, style_sheet=DATE_STYLES)


def dates1904():
    rows = column_of([inline("日期"), '<c s="1"><v>0</v></c>', '<c s="1"><v>45356</v></c>'])
    standard("dates1904.xlsx", rows, style_sheet=DATE_STYLES, workbook_pr='<workbookPr date1904="1"/>')


def values():
    rows = column_of([
        inline("值"),
        '<c t="b"><v>1</v></c>',
        '<c t="b"><v>0</v></c>',
        '<c t="e"><v>#N/A</v></c>',
        '<c t="str"><f>"AB"&amp;"-1"</f><v>AB-1</v></c>',
        '<c><v>1E+20</v></c>',
        '<c t="n"><v>13800138000</v></c>',
        '<c><v>0.1</v></c>',
        '<c><v>1.5E-7</v></c>',
        '<c><v>123456789012345678</v></c>',
        '<c><v>-0</v></c>',
        '<c><v>2.50</v></c>',
    ])
    standard("values.xlsx", rows)


def sheet_order():
    # The workbook sits in an unusual folder; its first sheet is a chart sheet, then comes the
    # worksheet "名单" whose part is sheet2, then "Other" in sheet1. Zip names differ in case and
    # one uses a backslash.
    book = workbook([("Chart", "rId1"), ("名单", "rId3"), ("Other", "rId2")])
    book_rels = rels(
        rel("rId9", "hyperlink", "https://example.com/sheet.xml", ' TargetMode="External"'),
        rel("rId1", "chartsheet", "charts/chart1.xml"),
        rel("rId2", "worksheet", "/book/sheets/sheet1.xml"),
        rel("rId3", "worksheet", "./sheets/../sheets/sheet2.xml"),
        rel("rId4", "sharedStrings", "../book/strings.xml"),
    )
    first = worksheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                      '<row r="2"><c r="A2" t="s"><v>3</v></c></row>')
    second = worksheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                       '<row r="2"><c r="A2" t="s"><v>1</v></c></row>'
                       '<row r="3"><c r="A3" t="s"><v>2</v></c></row>')
    write_zip("sheet_order.xlsx", [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "/book/main.xml"))),
        ("book/main.xml", book),
        ("book/_rels/main.xml.rels", book_rels),
        ("book/charts/chart1.xml", f'{XML_DECL}<chartsheet xmlns="{MAIN}"/>'),
        ("book/sheets/sheet1.xml", first),
        ("Book/Sheets/Sheet2.XML", second),
        ("book\\strings.xml", sst([t("账号"), t("S2A"), t("S2B"), t("OTHER")])),
    ])


def sheets(name, sheet_rows, strings=None, style_sheet=None):
    """A workbook of several worksheets: sheet_rows is a list of (sheet name, rows markup)."""
    listed = [(sheet, f"rId{n + 1}") for n, (sheet, _) in enumerate(sheet_rows)]
    workbook_rels = [rel(f"rId{n + 1}", "worksheet", f"worksheets/sheet{n + 1}.xml")
                     for n in range(len(sheet_rows))]
    parts = [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", workbook(listed)),
    ]
    parts += [(f"xl/worksheets/sheet{n + 1}.xml", worksheet(rows))
              for n, (_, rows) in enumerate(sheet_rows)]
    if strings is not None:
        workbook_rels.append(rel("rId90", "sharedStrings", "sharedStrings.xml"))
        parts.append(("xl/sharedStrings.xml", sst(strings)))
    if style_sheet is not None:
        workbook_rels.append(rel("rId91", "styles", "styles.xml"))
        parts.append(("xl/styles.xml", style_sheet))
    parts.append(("xl/_rels/workbook.xml.rels", rels(*workbook_rels)))
    return write_zip(name, parts)


def row_numbered():
    """序号, 姓名, 手机号: a row-number column left of the accounts."""
    return "".join(
        f'<row r="{r}">{cells}</row>'
        for r, cells in enumerate(
            [inline("序号") + inline("姓名") + inline("手机号")]
            + [f"<c><v>{n}</v></c>" + inline(name) + f"<c><v>1380000000{n}</v></c>"
               for n, name in ((1, "张三"), (2, "李四"), (3, "王五"))],
            start=1)
    )


def cover_sheet():
    # A cover note on the first sheet (its one cell is the header row), the list on the second.
    sheets("cover_sheet.xlsx", [("说明", column_of([inline("本工作簿的名单在第 2 张工作表")])),
                                ("名单", row_numbered())])


def empty_first():
    # The first sheet holds no cell at all.
    sheets("empty_first.xlsx", [("空白", ""), ("名单", row_numbered())])


def number_formats():
    # Numbers under formats that pad them with zeros, and numbers longer than 15 digits.
    style_sheet = styles(
        [(164, "0000000000"), (165, "&quot;ID&quot;0000000000"), (166, "0.00"),
         (167, "00000000000000000000"), (168, "0000;[Red]-0000")],
        [0, 164, 165, 166, 167, 168],
    )
    rows = column_of([
        inline("账号"),
        '<c s="1"><v>5968828</v></c>',
        '<c s="2"><v>5968829</v></c>',
        '<c s="3"><v>5968830</v></c>',
        '<c><v>622848012345677952</v></c>',
        '<c s="4"><v>622848012345677952</v></c>',
        '<c s="5"><v>-12</v></c>',
        '<c s="1"><v>12.5</v></c>',
        '<c s="1"><v>12345678901</v></c>',
    ])
    standard("number_formats.xlsx", rows, style_sheet=style_sheet)


def content_types_fallback():
    # No relationship names the shared strings or the styles: only [Content_Types].xml does.
    rows = column_of([
        '<c t="s"><v>0</v></c>',
        '<c t="s"><v>1</v></c>',
        '<c s="1"><v>45356</v></c>',
    ])
    write_zip("content_types.xlsx", [
        ("[Content_Types].xml", content_types([
            ("/xl/strings.xml", f"{SML_CT}.sharedStrings+xml"),
            ("/xl/look.xml", f"{SML_CT}.styles+xml"),
        ])),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", workbook([("名单", "rId1")])),
        ("xl/_rels/workbook.xml.rels", rels(rel("rId1", "worksheet", "worksheets/sheet1.xml"))),
        ("xl/worksheets/sheet1.xml", worksheet(rows)),
        ("xl/strings.xml", sst([t("账号"), t("CT1")])),
        ("xl/look.xml", DATE_STYLES),
    ])


def column_choice():
    shared = [t("姓名"), t("账号"), t("张三"), t("李四"), t("王五")]
    rows = "".join(
        f'<row r="{r}"><c r="A{r}" t="s"><v>{name}</v></c>{account}</row>'
        for r, name, account in [
            (1, 0, '<c r="B1" t="s"><v>1</v></c>'),
            (2, 2, '<c r="B2"><v>13800138000</v></c>'),
            (3, 3, '<c r="B3"><v>13900139000</v></c>'),
            (4, 4, '<c r="B4"><v>13800138000</v></c>'),
        ]
    )
    standard("column_choice.xlsx", rows, shared)


def long_sheet():
    # More rows than the column choice looks at, so that the rest is read in the mode that
    # keeps only the chosen column.
    shared = [t("姓名"), t("账号"), t("备注"), t("张三"), t("AB140")]
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c></row>']
    for r in range(2, 152):
        account = f'<c r="B{r}"><v>{13800000000 + r}</v></c>'
        if r == 120:
            account = f'<c r="C{r}" t="s"><v>2</v></c>'
        elif r == 121:
            rows.append(f'<row r="{r}"><c r="B{r}" s="0"/></row>')
            continue
        elif r == 130:
            account = f'<c r="B{r}"><v>110101199003071234</v></c>'
        elif r == 140:
            account = f'<c r="B{r}" t="s"><v>4</v></c>'
        elif r == 145:
            account = f'<c r="B{r}"><v>13800000002</v></c>'
        rows.append(f'<row r="{r}"><c r="A{r}" t="s"><v>3</v></c>{account}</row>')
    standard("long_sheet.xlsx", "".join(rows), shared)


def header_only():
    standard("header_only.xlsx", column_of([inline("账号"), '<c s="0"/>']))


def empty_sheet():
    standard("empty_sheet.xlsx", '<row r="1"><c r="A1" s="0"/></row>')


def doctype():
    sheet = (
        f'{XML_DECL}<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">]>'
        f'<worksheet xmlns="{MAIN}"><sheetData><row><c t="inlineStr"><is><t>&b;</t></is></c></row>'
        "</sheetData></worksheet>"
    )
    write_zip("doctype.xlsx", [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", workbook([("名单", "rId1")])),
        ("xl/_rels/workbook.xml.rels", rels(rel("rId1", "worksheet", "worksheets/sheet1.xml"))),
        ("xl/worksheets/sheet1.xml", sheet),
    ])


def patch_declared_size(path, entry, size):
    """Makes the zip headers of `entry` declare `size` uncompressed bytes, whatever it holds."""
    data = bytearray(path.read_bytes())
    name = entry.encode()
    # signature, then the offsets of the name length, the name and the uncompressed size
    for signature, length_at, name_at, size_at in ((b"PK\x03\x04", 26, 30, 22),
                                                   (b"PK\x01\x02", 28, 46, 24)):
        header = data.find(signature)
        while header != -1:
            length = struct.unpack_from("<H", data, header + length_at)[0]
            if data[header + name_at:header + name_at + length] == name:
                struct.pack_into("<I", data, header + size_at, size)
            header = data.find(signature, header + 4)
    path.write_bytes(bytes(data))


def zip_bomb():
    # The workbook part expands to 20 MB of spaces from about 20 KB, and its headers claim
    # 200 bytes: only counting what comes out of the decompressor stops it.
    book = workbook([("名单", "rId1")]).replace("<sheets>", "<sheets>" + " " * (20 << 20))
    parts = [(n, book if n == "xl/workbook.xml" else c)
             for n, c in standard_parts(column_of([inline("账号")]))]
    path = write_zip("zip_bomb.xlsx", parts)
    patch_declared_size(path, "xl/workbook.xml", 200)


def sheet_bomb():
    # A sheet whose headers declare 1,000 bytes and that goes on with 16 MB of spaces after its
    # two rows, about 16 KB in the file: reading stops once it passes its declared size.
    rows = column_of([inline("账号"), inline("A1")]) + " " * (16 << 20)
    path = standard("sheet_bomb.xlsx", rows)
    patch_declared_size(path, "xl/worksheets/sheet1.xml", 1000)


def truncated():
    path = standard("truncated.xlsx", column_of([inline("账号"), inline("A1")]))
    data = path.read_bytes()
    path.write_bytes(data[: len(data) // 2])


def corrupt():
    # Stored (not compressed) so that one digit can be changed in place: the XML stays
    # well-formed and only the checksum tells.
    path = standard("corrupt.xlsx", column_of([inline("账号"), "<c><v>13800138000</v></c>"]),
                    compression=zipfile.ZIP_STORED)
    data = path.read_bytes()
    at = data.index(b"13800138000")
    path.write_bytes(data[:at] + b"2" + data[at + 1:])


def bad_index():
    rows = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
            '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>1</v></c></row>'
            '<row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3" t="s"><v>7</v></c></row>')
    standard("bad_index.xlsx", rows, [t("账号"), t("X1")])


def malformed():
    standard("malformed.xlsx", '<row r="1"><c r="A1"><v>1</v></row>')


def missing_sheet():
    write_zip("missing_sheet.xlsx", [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", workbook([("名单", "rId1")])),
        ("xl/_rels/workbook.xml.rels", rels(rel("rId1", "worksheet", "worksheets/sheet9.xml"))),
        ("xl/worksheets/sheet1.xml", worksheet("")),
    ])


def row_limit():
    standard("row_limit.xlsx", '<row r="1048577"><c r="A1048577"><v>1</v></c></row>')


def bad_number():
    standard("bad_number.xlsx", column_of([inline("账号"), "<c><v>12abc</v></c>"]))


def cell_order():
    standard("cell_order.xlsx", '<row r="1"><c r="C1"><v>1</v></c><c r="B1"><v>2</v></c></row>')


def blank_first_row():
    # Row 1 is the header even when it holds nothing: 111 in A2 is an account. Row 5 holds
    # only an empty text and is no row at all.
    rows = ('<row r="1"><c r="A1" s="0"/></row>'
            '<row r="2"><c r="A2"><v>111</v></c></row>'
            '<row r="3"><c r="A3"><v>222</v></c></row>'
            '<row r="4"><c r="A4"><v>333</v></c></row>'
            '<row r="5"><c r="A5" t="inlineStr"><is><t></t></is></c></row>'
            '<row r="6"><c r="A6"><v>444</v></c></row>')
    standard("blank_first_row.xlsx", rows)


def iso_dates():
    # Strict-format date cells (t="d"): times alone, long fractions of a second and durations
    # read like numbers under a date format; each one is beside the number it equals.
    rows = column_of([
        inline("日期"),
        '<c t="d"><v>12:00:00</v></c>',
        '<c s="1"><v>0.5</v></c>',
        '<c t="d"><v>02:39:59.99904000000037125</v></c>',
        '<c t="d"><v>PT0H11M0.000S</v></c>',
        '<c s="1"><v>7.6388888888888886E-3</v></c>',
        '<c t="d"><v>2024-03-05T07:08:05.9990000000001+08:00</v></c>',
        '<c s="1"><v>45356.297291655094</v></c>',
        '<c t="d"><v> 1850-06-01T23:59:59.6 </v></c>',
        '<c s="1"><v>2958465.9999999</v></c>',  # within the last second there is
    ])
    standard("iso_dates.xlsx", rows, style_sheet=DATE_STYLES)


def spaced_values():
    # XML Schema allows white space around numbers, indexes and booleans.
    rows = column_of([
        inline("值"),
        "<c><v> 5 </v></c>",
        '<c t="s"><v>\n0\t</v></c>',
        '<c t="b"><v> 1</v></c>',
    ])
    standard("spaced_values.xlsx", rows, [t("S1")])


def duplicate_parts():
    # Two entries for one part: the same name, a name in other case, a name with backslashes.
    for name, twin in (("duplicate_exact.xlsx", "xl/worksheets/sheet1.xml"),
                       ("duplicate_case.xlsx", "XL/Worksheets/Sheet1.xml"),
                       ("duplicate_backslash.xlsx", "xl\\worksheets\\sheet1.xml")):
        parts = standard_parts(column_of([inline("账号"), inline("A1")]))
        parts.append((twin, worksheet(column_of([inline("账号"), inline("B2")]))))
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # zipfile warns of the duplicate name
            write_zip(name, parts)


def declared_size():
    # The workbook part is small but its headers claim 20 MB: refused before inflating.
    path = standard("declared_size.xlsx", column_of([inline("账号"), inline("A1")]))
    patch_declared_size(path, "xl/workbook.xml", 20 << 20)


FDFA = "\ufdfa"  # NFKC makes 18 code points of it


def strings_bomb():
    # 520 shared strings of 32,758 characters, 51 MB of text in a file of 58 KB.
    shared = [t(f"{n}{FDFA * 32755}") for n in range(520)]
    standard("strings_bomb.xlsx", column_of([inline("账号"), '<c t="s"><v>0</v></c>']), shared)


def nfkc_bomb():
    # 55 cells that each clean to a megabyte, after 100 short rows that choose the column.
    cells = [inline("账号")] + [f"<c><v>{n}</v></c>" for n in range(100)]
    cells += [inline(f"{n}{FDFA * 32755}") for n in range(55)]
    standard("nfkc_bomb.xlsx", column_of(cells))


def inflation_bomb():
    # Every part within its own bound and its declared size, 320 MB of spaces in the sheet in
    # a file of about 320 KB: past what the whole package may decompress to for its size.
    rows = column_of([inline("账号"), inline("A1")]) + " " * (320 << 20)
    standard("inflation_bomb.xlsx", rows)


def many_entries():
    # Nothing but the ZIP64 end records of a central directory that lists 300,000 entries:
    # refused before libzip takes room for them.
    entries = 300_000
    zip64_end = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries, entries, 0, 0)
    locator = struct.pack("<IIQI", 0x07064B50, 0, 0, 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    (OUT / "many_entries.xlsx").write_bytes(zip64_end + locator + end)


def main():
    OUT.mkdir(exist_ok=True)
    for make in (prefixed, strings, sparse, dates, dates1904, values, sheet_order,
                 content_types_fallback, column_choice, long_sheet, header_only, empty_sheet, doctype,
                 zip_bomb, sheet_bomb, truncated, corrupt, bad_index, malformed, missing_sheet, row_limit,
                 bad_number, cell_order, blank_first_row, iso_dates, spaced_values, duplicate_parts,
                 declared_size, strings_bomb, nfkc_bomb, cover_sheet, empty_first, number_formats,
                 inflation_bomb, many_entries):
        make()


if __name__ == "__main__":
    main()
