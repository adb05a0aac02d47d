#!/usr/bin/python3
"""Writes a seeded account list for the load benchmarks.

    generate_lists.py OUT --rows N [--kind mobile|id|alnum] [--seed S]
                          [--cells numeric|shared] [--filler K] [--names] [--row-numbers]
                          [--sheets N] [--from TEXT]

The format follows OUT's extension: .txt (one account a line), .csv (header row, one column),
.xlsx and .xls (header row; the accounts as numeric cells or shared strings; with --names a
name column comes first, with --filler K that column and K numeric columns after the accounts,
as in a real export; .xls by python3-xlwt, at most 65,535 data rows). For .xlsx, --row-numbers
puts a column 序号 of 1, 2, 3 … first, which the column choice takes for the accounts, and
--sheets N writes the same worksheet N times, as sheets 名单1 … 名单N. The same seed gives the
same accounts in every format; --from takes them from a text file instead, one a line (a list
of bench/reconcile's, say).
Every 20th account repeats an earlier one, so de-duplication has work to do.
Only the standard library is used, except xlwt for .xls; the .xlsx is streamed into the zip.
"""

import argparse
import csv
import pathlib
import random
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
SML_CT = "application/vnd.openxmlformats-officedocument.spreadsheetml"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
HEADER = "账号"
NAMES = ["张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强"]
XLS_MAX_ROWS = 65535


def accounts(kind, rows, seed):
    rng = random.Random(seed)
    digits = "0123456789"
    alphanumeric = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"
    made = []
    for n in range(rows):
        if n % 20 == 19:
            made.append(made[rng.randrange(len(made))])
            continue
        if kind == "mobile":
            value = "1" + rng.choice("3456789") + "".join(rng.choices(digits, k=9))
        elif kind == "id":
            value = "".join(rng.choices(digits, k=17)) + rng.choice(digits + "X")
        else:
            value = "".join(rng.choices(alphanumeric, k=10))
        made.append(value)
    return made


def column_letters(index):
    letters = ""
    n = index + 1
    while n:
        n, r = divmod(n - 1, 26)
        letters = chr(65 + r) + letters
    return letters


def write_txt(path, values):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for value in values:
            out.write(value + "\n")


def write_csv(path, values):
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        writer.writerow([HEADER])
        for value in values:
            writer.writerow([value])


def write_xls(path, values, cells, filler, names, seed):
    import xlwt

    if len(values) > XLS_MAX_ROWS:
        sys.exit(f"a .xls sheet holds at most {XLS_MAX_ROWS} data rows")
    rng = random.Random(seed + 1)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("名单")
    account_column = 1 if names else 0
    if names:
        sheet.write(0, 0, "姓名")
    sheet.write(0, account_column, HEADER)
    for c in range(account_column + 1, account_column + 1 + filler):
        sheet.write(0, c, f"列{c + 1}")
    for r, value in enumerate(values, start=1):
        if names:
            sheet.write(r, 0, NAMES[r % len(NAMES)])
        # Strings go to the shared-string table; numbers become NUMBER or RK records.
        sheet.write(r, account_column, value if cells == "shared" else int(value))
        for c in range(account_column + 1, account_column + 1 + filler):
            sheet.write(r, c, rng.randrange(100000))
    book.save(str(path))


def write_xlsx(path, values, cells, filler, names, seed, row_numbers=False, sheets=1):
    rng = random.Random(seed + 1)
    shared = []  # shared string table: header, names, then (for shared cells) accounts
    index_of = {}

    def string_index(text):
        if text not in index_of:
            index_of[text] = len(shared)
            shared.append(text)
        return index_of[text]

    first = 1 if row_numbers else 0  # the row-number column, when there is one, is A
    account_column = first + (1 if names else 0)
    width = account_column + 1 + filler
    letters = [column_letters(c) for c in range(width)]
    header_index = string_index(HEADER)
    name_indexes = [string_index(n) for n in NAMES]
    name_header = string_index("姓名")
    number_header = string_index("序号") if row_numbers else None

    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, allowZip64=True) as z:
        for sheet in range(1, sheets + 1):
            with z.open(f"xl/worksheets/sheet{sheet}.xml", "w", force_zip64=True) as raw:
                def put(text):
                    raw.write(text.encode("utf-8"))

                put(f'{XML_DECL}<worksheet xmlns="{MAIN}" xmlns:r="{REL}">'
                    f'<dimension ref="A1:{letters[-1]}{len(values) + 1}"/><sheetData>')
                head = []
                if row_numbers:
                    head.append(f'<c r="A1" t="s"><v>{number_header}</v></c>')
                if names:
                    head.append(f'<c r="{letters[first]}1" t="s"><v>{name_header}</v></c>')
                head.append(f'<c r="{letters[account_column]}1" t="s"><v>{header_index}</v></c>')
                for c in range(account_column + 1, width):
                    head.append(f'<c r="{letters[c]}1" t="inlineStr"><is><t>列{c + 1}</t></is></c>')
                put(f'<row r="1" spans="1:{width}">{"".join(head)}</row>')
                batch = []
                for r, value in enumerate(values, start=2):
                    row = [f'<row r="{r}" spans="1:{width}">']
                    if row_numbers:
                        row.append(f'<c r="A{r}"><v>{r - 1}</v></c>')
                    if names:
                        row.append(f'<c r="{letters[first]}{r}" t="s">'
                                   f"<v>{name_indexes[r % len(NAMES)]}</v></c>")
                    if cells == "shared":
                        row.append(f'<c r="{letters[account_column]}{r}" t="s">'
                                   f"<v>{string_index(value)}</v></c>")
                    else:
                        row.append(f'<c r="{letters[account_column]}{r}"><v>{value}</v></c>')
                    for c in range(account_column + 1, width):
                        row.append(f'<c r="{letters[c]}{r}"><v>{rng.randrange(100000)}</v></c>')
                    row.append("</row>")
                    batch.append("".join(row))
                    if len(batch) == 4096:
                        put("".join(batch))
                        batch.clear()
                put("".join(batch))
                put("</sheetData></worksheet>")

        with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as raw:
            raw.write(f'{XML_DECL}<sst xmlns="{MAIN}" count="{len(shared)}" '
                      f'uniqueCount="{len(shared)}">'.encode())
            for start in range(0, len(shared), 4096):
                raw.write("".join(f"<si><t>{s}</t></si>" for s in shared[start:start + 4096])
                          .encode("utf-8"))
            raw.write(b"</sst>")

        z.writestr("[Content_Types].xml", (
            f'{XML_DECL}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/xl/workbook.xml" ContentType="{SML_CT}.sheet.main+xml"/>'
            + "".join(f'<Override PartName="/xl/worksheets/sheet{n}.xml" '
                      f'ContentType="{SML_CT}.worksheet+xml"/>' for n in range(1, sheets + 1))
            + f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SML_CT}.sharedStrings+xml"/>'
            "</Types>"))
        z.writestr("_rels/.rels", (
            f'{XML_DECL}<Relationships xmlns="{PKG_REL}"><Relationship Id="rId1" '
            f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>'))
        names = ["名单"] if sheets == 1 else [f"名单{n}" for n in range(1, sheets + 1)]
        z.writestr("xl/workbook.xml", (
            f'{XML_DECL}<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
            + "".join(f'<sheet name="{name}" sheetId="{n}" r:id="rId{n}"/>'
                      for n, name in enumerate(names, start=1))
            + "</sheets></workbook>"))
        z.writestr("xl/_rels/workbook.xml.rels", (
            f'{XML_DECL}<Relationships xmlns="{PKG_REL}">'
            + "".join(f'<Relationship Id="rId{n}" Type="{REL}/worksheet" '
                      f'Target="worksheets/sheet{n}.xml"/>' for n in range(1, sheets + 1))
            + f'<Relationship Id="rId{sheets + 1}" Type="{REL}/sharedStrings" '
            'Target="sharedStrings.xml"/>'
            "</Relationships>"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--rows", type=int, required=True)
    parser.add_argument("--kind", choices=["mobile", "id", "alnum"], default="mobile")
    parser.add_argument("--seed", type=int, default=20240305)
    parser.add_argument("--cells", choices=["numeric", "shared"], default="numeric")
    parser.add_argument("--filler", type=int, default=0)
    parser.add_argument("--row-numbers", action="store_true")
    parser.add_argument("--sheets", type=int, default=1)
    parser.add_argument("--names", action="store_true")
    parser.add_argument("--from", dest="source", type=pathlib.Path)
    args = parser.parse_args()

    if args.source:
        values = args.source.read_text(encoding="utf-8").splitlines()[:args.rows]
    else:
        values = accounts(args.kind, args.rows, args.seed)
    names = args.names or args.filler > 0
    suffix = args.out.suffix.lower()
    args.out.parent.mkdir(parents=True, exist_ok=True)
    temporary = args.out.with_name(args.out.name + ".part")
    if suffix == ".txt":
        write_txt(temporary, values)
    elif suffix == ".csv":
        write_csv(temporary, values)
    elif suffix in (".xls", ".xlsx"):
        if args.cells == "numeric" and args.kind != "mobile" and not args.source:
            sys.exit("numeric cells hold mobile numbers only: longer IDs lose digits in a number")
        if suffix == ".xls" and (args.row_numbers or args.sheets != 1):
            sys.exit("--row-numbers and --sheets are for .xlsx only")
        if suffix == ".xls":
            write_xls(temporary, values, args.cells, args.filler, names, args.seed)
        else:
            write_xlsx(temporary, values, args.cells, args.filler, names, args.seed,
                       args.row_numbers, args.sheets)
    else:
        sys.exit(f"unknown format {suffix}")
    temporary.replace(args.out)


if __name__ == "__main__":
    main()
