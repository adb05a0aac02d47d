#!/usr/bin/env bash
# Writes fixtures/libreoffice.xlsx with LibreOffice Calc (headless) from the CSV below, so that
# the tests read one workbook exactly as a real spreadsheet program writes it: shared strings,
# numbers typed as numbers (the 18-digit ID loses its last digits), dates in a date format.
# LibreOffice is only needed to remake the file, not to build or test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/libreoffice.csv" <<'CSV'
姓名,账号,开户日期,备注
张三,13800138000,2024-03-05,
李四,13900139000,2023-12-31,VIP
王五,13800138000,2022-01-01,重复
赵六,110101199003071234,2021-06-30,身份证号
钱七,AB12CD34,2020-02-29,字母
CSV
# Filter options: comma separator, double quote, UTF-8 (76), start at line 1.
HOME="$work" soffice --headless --infilter="CSV:44,34,76,1" --convert-to xlsx \
    --outdir "$work" "$work/libreoffice.csv" >/dev/null
cp "$work/libreoffice.xlsx" "$here/fixtures/libreoffice.xlsx"
