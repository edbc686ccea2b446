#!/usr/bin/env python3
"""The Python module's speed against tsuzurion-cli, side by side in one run.

  1. convert_many on 100,000 names against `tsuzurion-cli convert --lines --jobs 1` (one core)
     on the same names, with the same options (names mode, passport spelling, ranked
     alternatives as the module gives them): the module's rate over the CLI's.
  2. The per-call overhead of convert on a short name: one convert() a call, against the same
     name converted inside one convert_many (the conversion itself).

Usage (from the top of the tree, after a default build):
  PYTHONPATH=build/default/python python3 bench/library_bench.py \\
      --cli build/default/cli/tsuzurion-cli [--names 100000] [--repeat 3]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

import tsuzurion

FAMILY = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田",
          "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水", "長谷川", "大野",
          "河野", "妹尾", "松浦", "高遠", "工藤", "近藤", "後藤", "遠藤", "太田", "小野"]
GIVEN = ["太郎", "花子", "一郎", "陽子", "健太", "美咲", "翔太", "さくら", "大輔", "由美", "拓也",
         "愛", "直樹", "恵子", "亮", "真由美", "ゆうこ", "勇気", "奈々", "修", "陽菜", "大翔",
         "優子", "洋平", "悠真", "結衣", "蓮", "葵", "湊", "凛"]


def make_names(count, seed=20):
    rng = random.Random(seed)
    names = []
    for _ in range(count):
        blank = " " if rng.random() < 0.2 else ""
        names.append(rng.choice(FAMILY) + blank + rng.choice(GIVEN))
    return names


def best_of(repeat, run):
    return min(run() for _ in range(repeat))


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def cli_seconds(cli, path, flags):
    def run():
        with open(path, "rb") as source:
            start = time.perf_counter()
            subprocess.run([cli, "convert", "--lines", "--jobs", "1", "--quiet", "--no-dictionary",
                            *flags], stdin=source, stdout=subprocess.DEVNULL, check=True)
            return time.perf_counter() - start
    return run


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--names", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--calls", type=int, default=20_000)
    args = parser.parse_args()

    names = make_names(args.names)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("\n".join(names) + "\n")
        path = f.name
    try:
        print(f"{len(names)} names; best of {args.repeat}; {os.cpu_count()} cores")
        for label, options, flags in [
            ("names, passport", dict(names=True, passport="omit"),
             ["--names", "--passport", "--alternatives"]),
            ("plain", dict(names=False, passport=None), []),
        ]:
            converter = tsuzurion.Converter(**options)
            converter.convert_many(names[:1000])  # the names dictionaries loaded, caches warm
            module = best_of(args.repeat, lambda: timed(lambda: converter.convert_many(names)))
            command = best_of(args.repeat, cli_seconds(args.cli, path, flags))
            print(f"{label:16} convert_many {len(names) / module:9.0f} names/s   "
                  f"CLI --jobs 1 {len(names) / command:9.0f} names/s   "
                  f"ratio {command / module:.2f}")

        converter = tsuzurion.Converter()
        name = "佐藤"
        batch = [name] * args.calls
        converter.convert_many(batch[:1000])
        inside = best_of(args.repeat, lambda: timed(lambda: converter.convert_many(batch)))
        alone = best_of(args.repeat,
                        lambda: timed(lambda: [converter.convert(name) for _ in batch]))
        per_call = alone / args.calls * 1e6
        per_name = inside / args.calls * 1e6
        print(f"convert('{name}') {per_call:.1f} µs a call; inside convert_many {per_name:.1f} "
              f"µs; overhead {per_call - per_name:.1f} µs a call")
    finally:
        os.unlink(path)


if __name__ == "__main__":
    sys.exit(main())
