#!/usr/bin/env python3
"""Romanizes one column of large CSV files on a Dask cluster, the way
`tsuzurion-cli convert --csv` does on one machine: each row gets a reading and a romaji column
(and, with --status-column, a status column), and the result is written as one CSV file per
partition (part-00000.csv, part-00001.csv, ... in input order).

Each worker process makes one converter, on its first partition, and reuses it for every row
and partition after that (tsuzurion.shared_converter).

    # on this machine, 8 worker processes:
    python3 dask_romanize.py names-*.csv --column 名前 --output out --workers 8
    # on a running cluster (every node needs the python3-tsuzurion package):
    python3 dask_romanize.py 'hdfs:///register/*.csv' --output hdfs:///romaji \\
        --scheduler tcp://scheduler:8786
"""
import argparse
import sys

import dask.dataframe as dd
from dask.distributed import Client, LocalCluster

OPTION_NAMES = (
    "names", "passport", "long_vowel", "n_apostrophe", "dictionary", "guess_unread")


def romanize_partition(frame, column, options, reading_column, romaji_column, status_column):
    """The partition with the reading and romaji of `column` appended (run on a worker)."""
    import tsuzurion

    converter = tsuzurion.shared_converter(**options)
    results = converter.convert_many(frame[column].tolist())
    frame = frame.copy()
    frame[reading_column] = [r.reading for r in results]
    frame[romaji_column] = [r.romaji for r in results]
    if status_column:
        # As the CLI writes it: an empty cell for a row without remarks.
        frame[status_column] = ["" if r.status == "ok" else r.status for r in results]
    return frame


def romanize(inputs, output, column=None, options=None, reading_column="よみ",
             romaji_column="ローマ字", status_column=None, blocksize="16MB"):
    """Builds and runs the job on the current Dask client; returns the files written."""
    options = dict(options or {})
    # Every cell is text: no type guessing, no NaN for an empty cell.
    frame = dd.read_csv(inputs, dtype=str, keep_default_na=False, na_filter=False,
                        blocksize=blocksize, encoding="utf-8")
    column = column or frame.columns[0]
    if column not in frame.columns:
        raise SystemExit(f"no column {column!r} in {inputs}: {list(frame.columns)}")
    # A frame holds one column of a name: an added column named as an input column (or as
    # another added one) would overwrite it, where the CLI writes both.
    added = [reading_column, romaji_column] + ([status_column] if status_column else [])
    taken = [name for name in added if name in frame.columns]
    if taken or len(set(added)) < len(added):
        raise SystemExit(f"the added columns {added} must be new and differ from each other; "
                         f"the input has {list(frame.columns)} (--reading-column, "
                         f"--romaji-column and --status-column name them)")
    meta = frame._meta.assign(**{reading_column: "", romaji_column: ""})
    if status_column:
        meta = meta.assign(**{status_column: ""})
    converted = frame.map_partitions(romanize_partition, column, options, reading_column,
                                     romaji_column, status_column, meta=meta)
    return converted.to_csv(f"{output}/part-*.csv", index=False, encoding="utf-8",
                            name_function=lambda i: f"{i:05d}")


def positive_count(text):
    """A number of workers: a cluster without any would wait for one for ever."""
    count = int(text)
    if count < 1:
        raise argparse.ArgumentTypeError(f"needs at least 1, not {count}")
    return count


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("inputs", nargs="+", help="CSV files or glob patterns, UTF-8, a header")
    parser.add_argument("--output", required=True, help="folder for part-NNNNN.csv")
    parser.add_argument("--column", help="the column to convert (default: the first)")
    parser.add_argument("--reading-column", default="よみ")
    parser.add_argument("--romaji-column", default="ローマ字")
    parser.add_argument("--status-column", nargs="?", const="状態", default=None)
    parser.add_argument("--plain", action="store_true",
                        help="ordinary text, not names (default: each cell is a name)")
    parser.add_argument("--passport", default="omit", choices=["omit", "oh", "keep", "off"])
    parser.add_argument("--long-vowel", action="store_true")
    parser.add_argument("--n-apostrophe", action="store_true")
    parser.add_argument("--dictionary", help="a user dictionary, at this path on every worker")
    parser.add_argument("--guess-unread", action="store_true",
                        help="a kanji the analyser leaves unread: a reading guessed from KANJIDIC "
                             "(always on for names)")
    parser.add_argument("--blocksize", default="16MB",
                        help="bytes of input per partition; none: one partition per file (for "
                             "cells holding line breaks)")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="address of a running scheduler (tcp://host:8786)")
    where.add_argument("--workers", type=positive_count, default=4,
                       help="worker processes of a cluster on this machine (default 4)")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    options = dict(names=not args.plain, passport=None if args.passport == "off" else args.passport,
                   long_vowel=args.long_vowel, n_apostrophe=args.n_apostrophe,
                   dictionary=args.dictionary, guess_unread=args.guess_unread)
    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        # One thread a process: the conversion holds no GIL, but a process a core scales best.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True)
        client = Client(cluster)
    try:
        blocksize = None if args.blocksize.lower() == "none" else args.blocksize
        files = romanize(args.inputs, args.output, args.column, options, args.reading_column,
                         args.romaji_column, args.status_column, blocksize)
        print(f"wrote {len(files)} partitions to {args.output}", file=sys.stderr)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


if __name__ == "__main__":
    main()
