#!/usr/bin/python3
"""Holds one build's list readers against another's on a folder of workbooks.

    compare_readers.py CLI_BEFORE CLI_AFTER FOLDER [--jobs N] [--timeout S]

Runs `CLI clean FILE` of both programs on every .xlsx and .xls file under FOLDER (such as the
reader corpus, ../shared/corpus) and compares exit code, stdout and stderr. Prints each file
that differs with what differs, then a count, and exits 1 when any file differs, a run timed
out or crashed. File names in stderr are the same for both runs: each program gets the same
path. Also prints the slowest run of each program and its peak memory.
"""

import argparse
import concurrent.futures
import pathlib
import subprocess
import sys
import time


def run(cli, path, timeout):
    started = time.monotonic()
    try:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", cli, "clean", str(path)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        return ("timeout", b"", b""), timeout, 0
    err_lines = done.stderr.rsplit(b"\n", 2)
    # /usr/bin/time adds its figure as the last line.
    peak_kib = int(err_lines[-2]) if len(err_lines) >= 2 and err_lines[-2].isdigit() else 0
    stderr = done.stderr[: done.stderr.rfind(b"\n", 0, len(done.stderr) - 1) + 1]
    if stderr.endswith(b"Command exited with non-zero status %d\n" % done.returncode):
        stderr = stderr[: stderr.rfind(b"Command exited")]
    if stderr.startswith(b"Command terminated by signal"):
        return (f"signal: {stderr.decode()}", done.stdout, b""), time.monotonic() - started, 0
    return (done.returncode, done.stdout, stderr), time.monotonic() - started, peak_kib


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def describe(label, before, after):
    if before == after:
        return None
    at = first_difference(before, after)
    return (f"  {label} differs at byte {at}: before {before[max(0, at - 40):at + 80]!r}\n"
            f"  {'':{len(label)}}               after  {after[max(0, at - 40):at + 80]!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()

    files = sorted(p for p in args.folder.rglob("*")
                   if p.is_file() and p.suffix.lower() in (".xlsx", ".xls", ".xlsm"))
    if not files:
        sys.exit(f"no workbooks under {args.folder}")

    def compare(path):
        return path, run(args.before, path, args.timeout), run(args.after, path, args.timeout)

    differing = 0
    failed = 0
    slowest = {"before": (0, None), "after": (0, None)}
    peak = {"before": (0, None), "after": (0, None)}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for path, (a, a_time, a_peak), (b, b_time, b_peak) in pool.map(compare, files):
            for side, seconds, kib in (("before", a_time, a_peak), ("after", b_time, b_peak)):
                if seconds > slowest[side][0]:
                    slowest[side] = (seconds, path)
                if kib > peak[side][0]:
                    peak[side] = (kib, path)
            if not isinstance(b[0], int):
                failed += 1
                print(f"{path.relative_to(args.folder)}: after: {b[0]}")
            if a == b:
                continue
            differing += 1
            print(f"{path.relative_to(args.folder)}:")
            if a[0] != b[0]:
                print(f"  exit code: before {a[0]}, after {b[0]}")
            for label, x, y in (("stdout", a[1], b[1]), ("stderr", a[2], b[2])):
                text = describe(label, x, y)
                if text:
                    print(text)
    print(f"{len(files)} files, {differing} differ, {failed} failed after")
    for side in ("before", "after"):
        seconds, path = slowest[side]
        kib, peak_path = peak[side]
        print(f"{side}: slowest {seconds:.2f} s ({path.relative_to(args.folder)}), "
              f"largest peak {kib / 1024:.0f} MB ({peak_path.relative_to(args.folder)})")
    sys.exit(1 if differing or failed else 0)


if __name__ == "__main__":
    main()
