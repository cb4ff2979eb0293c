#!/usr/bin/env python3
"""The core's speed in two figures, on u8bench's programs and on the firmware
key bench: host instructions per U8 instruction (callgrind, counted inside
kv::simu8::Machine::run only, so the machine's set-up is left out) and millions of U8
instructions per second (wall clock, noisy on a shared machine).

    scripts/bench-core.py [BUILD_DIR]      (default: build; needs valgrind)

Prints Markdown tables, as docs/performance.md shows them.
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

U8BENCH_COUNT = 2_000_000
RUN_ONLY = "--toggle-collect=kv::simu8::Machine::run*"


def callgrind(out_file, command):
    subprocess.run(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
         "--collect-atstart=no", RUN_ONLY] + command,
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def totals(path):
    text = pathlib.Path(path).read_text()
    return int(re.search(r"^totals: (\d+)", text, re.M).group(1))


def part_number(path):
    return int(re.search(r"^part: (\d+)", pathlib.Path(path).read_text(), re.M).group(1))


def u8bench(build, tmp):
    exe = str(build / "bin" / "u8bench")
    listed = subprocess.run([exe, "--benchmark_list_tests=true"], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.split()
    wall = subprocess.run([exe, "--benchmark_repetitions=5", "--benchmark_format=json",
                           "--benchmark_report_aggregates_only=true"],
                          check=True, stdout=subprocess.PIPE, text=True).stdout
    ips = {b["run_name"]: b["ips"] for b in json.loads(wall)["benchmarks"]
           if b.get("aggregate_name") == "median"}
    print("| program | host instr. / U8 instr. | M U8 instr. / s (median of 5) |")
    print("|---|---|---|")
    for name in listed:
        # Two counts, so that what a run costs once (tables, the first
        # decoding) drops out of the difference.
        counts = []
        for n in (U8BENCH_COUNT, 2 * U8BENCH_COUNT):
            out = tmp / f"u8bench.{name}.{n}"
            callgrind(out, [exe, "--run", name, str(n)])
            counts.append(totals(out))
        per = (counts[1] - counts[0]) / U8BENCH_COUNT
        print(f"| {name} | {per:.1f} | {ips[name] / 1e6:.0f} |")


def key_bench(build, tmp):
    exe = str(build / "bin" / "firmware_calc_key_bench")
    native = subprocess.run([exe], check=True, stdout=subprocess.PIPE, text=True).stdout
    out = tmp / "keys"
    # One profile per sequence, dumped as each Measure1 starts; the first holds
    # the warm-up before the first sequence.
    callgrind(out, ["--dump-before=*Measure1*", exe])
    rows = [line for line in native.splitlines()[1:] if line.strip()]
    parts = sorted(tmp.glob("keys*"), key=part_number)[1:]
    print("| sequence | U8 instr. | host instr. / U8 instr. | M U8 instr. / s |")
    print("|---|---|---|---|")
    all_host = all_u8 = 0
    for row, part in zip(rows, parts):
        # The name may hold spaces: the numbers are the last columns.
        fields = row.split()
        name = row[:36].strip()
        instructions, mips, everything = int(fields[-7]), fields[-4], int(fields[-1])
        host = totals(part)
        all_host += host
        all_u8 += everything
        print(f"| {name} | {instructions:,} | {host / everything:.1f} | {mips} |")
    print(f"| **all sequences** | {all_u8:,} (start-up included) | "
          f"{all_host / all_u8:.1f} | |")


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build")
    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        print("u8bench\n")
        u8bench(build, tmp)
        print("\nfirmware key bench\n")
        key_bench(build, tmp)


if __name__ == "__main__":
    main()
