#!/usr/bin/env bash
# Makes the .xls fixtures of these tests; they are committed, so run this only to change them.
# Needs LibreOffice (soffice) with python3-uno, gnumeric's ssconvert, localedef (glibc's
# locale sources) and python3-xlwt.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

/usr/bin/python3 libreoffice_fixtures.py "$scratch/for_gnumeric.xls"
ssconvert -T Gnumeric_Excel:excel_biff8 "$scratch/for_gnumeric.xls" gnumeric.xls
# gnumeric writes Excel 95 strings in the code page of the locale it runs in (here GBK, code
# page 936), but keeps that of a workbook it read from .xls: hence the way through .gnumeric.
mkdir "$scratch/locales"
localedef -i zh_CN -f GBK "$scratch/locales/zh_CN.GBK"
ssconvert "$scratch/for_gnumeric.xls" "$scratch/for_gnumeric.gnumeric"
LOCPATH="$scratch/locales" LC_ALL=zh_CN.GBK \
    ssconvert -T Gnumeric_Excel:excel_biff7 "$scratch/for_gnumeric.gnumeric" gnumeric_biff5.xls
/usr/bin/python3 xlwt_fixtures.py
/usr/bin/python3 damaged_fixtures.py
/usr/bin/python3 biff_fixtures.py
