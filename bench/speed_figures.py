#!/usr/bin/env python3
"""Runs the side-by-side benchmarks that carry a speed target and prints one table.

Each figure is ours beside its yardstick in the same process run (the benchmark alternates the
two, see platform/testing's side_by_side.h); the ratio is the yardstick's time over ours, so
above 1 we are the faster. Every benchmark runs --runs times (three by default), and the table
shows the median ratio, its spread over the runs and the one-minute load average before each
run, since a loaded machine moves every wall-clock figure.

    bench/speed_figures.py [--build build/default] [--runs 3] [--only NAME]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

# (figure, benchmark program, filter, counter, target, how the target reads).
# The counter is "ratio" (yardstick / ours, at least the target) or a time in ms (at most it).
FIGURES = [
    ("Process start: CreateProcess to WinMain vs posix_spawn", "bench_process",
     "BM_CreateProcessToWinMain/", "ratio", 0.5, "within 2x"),
    ("Tempo 50 % vs SoundTouch", "bench_media", "BM_TempoFilterBesideSoundTouch/50/",
     "ratio", 0.95, ">= 0.95"),
    ("Tempo 150 % vs SoundTouch", "bench_media", "BM_TempoFilterBesideSoundTouch/150/",
     "ratio", 0.95, ">= 0.95"),
    ("Tempo 200 % vs SoundTouch", "bench_media", "BM_TempoFilterBesideSoundTouch/200/",
     "ratio", 0.95, ">= 0.95"),
    ("Decode MP3 vs an FFmpeg library loop", "bench_media", "BM_DecodeBesideFfmpegLoop/0/",
     "ratio", None, "figure only"),
    ("Decode FLAC vs an FFmpeg library loop", "bench_media", "BM_DecodeBesideFfmpegLoop/1/",
     "ratio", None, "figure only"),
    ("Decode Ogg Vorbis vs an FFmpeg library loop", "bench_media", "BM_DecodeBesideFfmpegLoop/2/",
     "ratio", None, "figure only"),
    ("Decode AAC vs an FFmpeg library loop", "bench_media", "BM_DecodeBesideFfmpegLoop/3/",
     "ratio", None, "figure only"),
    ("Dictionary keys + sort vs ICU, English", "bench_dictionary_keys",
     "KeysAndSortBesideIcu/english", "ratio", 1.0, ">= 1.0"),
    ("Dictionary keys + sort vs ICU, Spanish", "bench_dictionary_keys",
     "KeysAndSortBesideIcu/spanish", "ratio", 1.0, ">= 1.0"),
    ("Block reads vs the LZMA SDK", "bench_dictionary", "BM_ReadEveryBlock", "ratio", 1.0,
     ">= 1.0"),
    ("One LZMA stream vs the LZMA SDK (overhead)", "bench_dictionary", "BM_DecodeOneStream",
     "ratio", None, "figure only"),
    ("Frame capture vs cjpeg", "bench_frame_capture", "BM_CaptureEncodeBesideCjpeg", "ratio",
     1 / 1.5, "within 1.5x"),
    ("Boot to menu after the USB-host wait, ms", "bench_boot", "BM_BootToMenu", "rest_ms", 300,
     "<= 300 ms"),
]


def run_benchmark(program, pattern):
    """Runs one benchmark program's matching benchmarks; returns {name: counters}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        try:
            subprocess.run([program, "--benchmark_filter=" + pattern,
                            "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"{program}: {error}", file=sys.stderr)  # its figures show as missing
            return {}
        with open(out.name) as f:
            text = f.read()
    report = json.loads(text) if text else {}
    return {b["name"]: b for b in report.get("benchmarks", [])}


def met(value, counter, target):
    if target is None:
        return ""
    ok = value >= target if counter == "ratio" else value <= target
    return "met" if ok else "NOT met"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/default", help="the build folder")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", help="only figures whose name holds this text")
    args = parser.parse_args()

    figures = [f for f in FIGURES if not args.only or args.only.lower() in f[0].lower()]
    # One run of a program serves every figure it holds.
    groups = {}
    for figure in figures:
        groups.setdefault(figure[1], []).append(figure)

    values = {f[0]: [] for f in figures}
    loads = []
    for run in range(args.runs):
        loads.append(os.getloadavg()[0])
        for program, members in groups.items():
            pattern = "|".join(f[2] for f in members)
            results = run_benchmark(os.path.join(args.build, "bench", program), pattern)
            for name, _, filt, counter, _, _ in members:
                found = [b for n, b in results.items() if filt in n]
                if found and counter in found[0]:
                    values[name].append(found[0][counter])
        print(f"run {run + 1} of {args.runs} done (load before it {loads[-1]:.2f})",
              file=sys.stderr, flush=True)

    print(f"{'Figure':58} {'median':>8} {'spread':>15}  target")
    for name, _, _, counter, target, reads in figures:
        got = values[name]
        if not got:
            print(f"{name:58} {'missing':>8}")
            continue
        median = statistics.median(got)
        spread = f"{min(got):.3f}-{max(got):.3f}" if counter == "ratio" else \
            f"{min(got):.0f}-{max(got):.0f}"
        shown = f"{median:.3f}" if counter == "ratio" else f"{median:.0f}"
        print(f"{name:58} {shown:>8} {spread:>15}  {reads} {met(median, counter, target)}")
    print("load average before each run: " + ", ".join(f"{l:.2f}" for l in loads))
    print(f"machine: {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
