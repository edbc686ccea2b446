#!/usr/bin/env python3
"""Rows per second of examples/dask_romanize.py on a LocalCluster of 1, 2, 4 and 8 worker
processes (one thread each), over a generated CSV of names (1,000,000 rows unless told; made in a
temporary folder, never kept). Each cluster's workers load their converter before the clock
starts, as a long job's workers have long since done; the figure is the job's rows over its wall
clock, reading and writing the CSV included.

Usage (from the top of the tree, after a default build):
  PYTHONPATH=build/default/python python3 bench/dask_bench.py [--rows 1000000] [--workers 1 2 4 8]
"""
import argparse
import csv
import importlib.util
import pathlib
import random
import shutil
import sys
import tempfile
import time

from dask.distributed import Client, LocalCluster

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from library_bench import make_names  # noqa: E402

OPTIONS = dict(names=True, passport="omit")


def load_job():
    spec = importlib.util.spec_from_file_location("dask_romanize",
                                                  HERE.parent / "examples" / "dask_romanize.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_input(path, rows):
    names = make_names(50_000, seed=7)
    rng = random.Random(3)
    with open(path, "w", encoding="utf-8", newline="") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["番号", "氏名"])
        for i in range(rows):
            out.writerow([i, rng.choice(names)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--workers", type=int, nargs="+", default=[1, 2, 4, 8])
    parser.add_argument("--blocksize", default="512KB")
    args = parser.parse_args()
    job = load_job()
    work = pathlib.Path(tempfile.mkdtemp(prefix="tsuzurion-dask-bench-"))
    try:
        source = work / "names.csv"
        write_input(source, args.rows)
        print(f"{args.rows} rows, {source.stat().st_size / 1e6:.1f} MB, blocksize {args.blocksize}")
        first = None
        for workers in args.workers:
            with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                              dashboard_address=None) as cluster, Client(cluster) as client:
                client.run(lambda: __import__("tsuzurion").shared_converter(**OPTIONS) and None)
                out = work / f"out-{workers}"
                start = time.perf_counter()
                files = job.romanize(str(source), str(out), column="氏名", options=OPTIONS,
                                     blocksize=args.blocksize)
                seconds = time.perf_counter() - start
                shutil.rmtree(out)
            rate = args.rows / seconds
            first = first or rate
            print(f"{workers} workers: {seconds:7.1f} s  {rate:9.0f} rows/s  "
                  f"{rate / first:5.2f} x one worker  ({len(files)} partitions)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
