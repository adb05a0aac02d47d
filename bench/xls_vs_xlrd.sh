#!/usr/bin/env bash
# Loading a 65,535-row .xls list (shared strings and numbers) with quillmere-cli clean, against
# python3-xlrd reading the same file in the same run. Budget: at least 5 times faster than
# xlrd; the script fails when the budget is missed.
#   bench/xls_vs_xlrd.sh [build folder, default build/default]
# Needs /usr/bin/python3 with python3-xlwt and python3-xlrd, hyperfine and GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
cli=$build/cli/quillmere-cli
data=$root/bench/data
mkdir -p "$data"
file=$data/accounts_65535.xls

# Header and 65,534 data rows: names and accounts as shared strings, 11-digit phone numbers as
# NUMBER records, amounts as RK numbers. Seeded, so every run reads the same file.
/usr/bin/python3 - "$file" <<'PY'
import random, sys, xlwt
rng = random.Random(5)
surnames, given = "王李张刘陈杨赵黄周吴", "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平"
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("名单")
for c, title in enumerate(["姓名", "账号", "手机", "金额"]):
    sheet.write(0, c, title)
for r in range(1, 65535):
    sheet.write(r, 0, rng.choice(surnames) + rng.choice(given) + rng.choice(given))
    sheet.write(r, 1, "AB%02dCD%04d" % (rng.randrange(100), rng.randrange(10000)))
    sheet.write(r, 2, 13000000000 + rng.randrange(10**9))
    sheet.write(r, 3, rng.randrange(10**7) / 100)
book.save(sys.argv[1])
PY

xlrd_read=$data/xlrd_read.py
cat > "$xlrd_read" <<'PY'
import sys, time, xlrd
start = time.perf_counter()
book = xlrd.open_workbook(sys.argv[1])
accounts = book.sheet_by_index(0).col_values(1)
print("%.6f" % (time.perf_counter() - start))
PY

hyperfine -N --warmup 2 --runs 15 --export-json "$data/xls_vs_xlrd.json" \
    -n quillmere "$cli clean $file" -n xlrd "/usr/bin/python3 $xlrd_read $file" >&2

in_process=()
for _ in 1 2 3 4 5; do in_process+=("$(/usr/bin/python3 "$xlrd_read" "$file")"); done
ours_kb=$(/usr/bin/time -f %M "$cli" clean "$file" 2>&1 >/dev/null | tail -1)
xlrd_kb=$(/usr/bin/time -f %M /usr/bin/python3 "$xlrd_read" "$file" 2>&1 >/dev/null | tail -1)

/usr/bin/python3 - "$data/xls_vs_xlrd.json" "$ours_kb" "$xlrd_kb" "${in_process[@]}" <<'PY'
import json, statistics, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, xlrd = results["quillmere"]["median"], results["xlrd"]["median"]
xlrd_inside = statistics.median(float(t) for t in sys.argv[4:])
ratio = xlrd_inside / ours
print("xls, 65,535 rows: quillmere-cli clean %.1f ms (median, whole process), peak %.1f MB"
      % (ours * 1000, int(sys.argv[2]) / 1024))
print("  python3-xlrd: %.1f ms reading inside Python, %.1f ms with the interpreter's start,"
      " peak %.1f MB" % (xlrd_inside * 1000, xlrd * 1000, int(sys.argv[3]) / 1024))
print("  %.1f times faster than xlrd's reading alone (budget: at least 5)" % ratio)
sys.exit(0 if ratio >= 5 else 1)
PY
