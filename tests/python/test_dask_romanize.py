"""examples/dask_romanize.py on a LocalCluster with two worker processes gives, row for row, what
tsuzurion-cli convert --csv gives for the same file."""
import csv
import importlib.util
import io
import pathlib

import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "dask_romanize.py"

NAMES = ["井上陽子", "佐藤, 太郎", "大野", "", "妹尾", "本町", "陽菜", "丂", "高橋 一郎",
         '"河野"', "松浦", "東京都", "ひなた", "サトウ", "描線"]


@pytest.fixture(scope="module")
def job():
    spec = importlib.util.spec_from_file_location("dask_romanize", EXAMPLE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with distributed.Client(cluster) as connected:
        yield connected
    cluster.close()


def write_csv(path, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        csv.writer(f, lineterminator="\n").writerows(rows)


def read_parts(folder):
    rows = []
    for i, part in enumerate(sorted(pathlib.Path(folder).glob("part-*.csv"))):
        with open(part, encoding="utf-8", newline="") as f:
            got = list(csv.reader(f))
        rows.extend(got if i == 0 else got[1:])  # each part repeats the header
    return rows


@pytest.mark.parametrize("options,flags,status_column", [
    (dict(names=True, passport="omit"), ["--names", "--passport"], None),
    (dict(names=False, passport=None), [], "状態"),
    (dict(names=True, passport="oh"), ["--names", "--passport=oh", "--column", "名前"], None),
    (dict(names=False, passport=None, guess_unread=True), ["--guess-unread"], "状態"),
])
def test_the_job_equals_the_cli_row_for_row(tmp_path, cli, job, client, options, flags,
                                             status_column):
    rows = [["名前", "番号"]] + [[name, str(i)] for i in range(40) for name in NAMES[i % 3:]]
    source = tmp_path / "names.csv"
    write_csv(source, rows)
    extra = ["--status-column"] if status_column else []
    out, status = cli(["convert", "--csv", *flags, *extra], source.read_text(encoding="utf-8"))
    assert status in (0, 1)  # 1: the unread kanji of 丂
    expected = list(csv.reader(io.StringIO(out, newline="")))

    files = job.romanize(str(source), str(tmp_path / "out"), column="名前", options=options,
                         status_column=status_column, blocksize=2000)
    assert len(files) > 1, "the test means several partitions"
    assert read_parts(tmp_path / "out") == expected


def test_many_inputs_keep_their_order(tmp_path, cli, job, client):
    first, second = tmp_path / "a.csv", tmp_path / "b.csv"
    write_csv(first, [["名前"], ["佐藤"], ["大野"]])
    write_csv(second, [["名前"], ["井上"], ["妹尾"]])
    job.romanize([str(first), str(second)], str(tmp_path / "out"),
                 options=dict(names=True, passport="omit"))
    assert read_parts(tmp_path / "out") == [["名前", "よみ", "ローマ字"], ["佐藤", "さとう", "SATO"],
                                            ["大野", "おおの", "ONO"], ["井上", "いのうえ", "INOUE"],
                                            ["妹尾", "せのお", "SENOO"]]


def test_each_worker_process_made_one_converter_per_option_set(tmp_path, job, client):
    source = tmp_path / "names.csv"
    write_csv(source, [["名前"]] + [[name] for name in NAMES * 20])
    for _ in range(2):
        job.romanize(str(source), str(tmp_path / "out"), options=dict(names=False, passport="oh"),
                     blocksize=300)
    made = client.run(lambda: list(__import__("tsuzurion")._shared))
    key = (False, "oh", False, False, None, False)
    assert any(key in keys for keys in made.values())


@pytest.mark.parametrize("header,columns", [
    (["名前", "よみ"], {}),  # the file has its own reading column
    (["名前"], dict(reading_column="結果", romaji_column="結果")),
    (["名前"], dict(status_column="名前")),
])
def test_an_added_column_never_overwrites_another(tmp_path, job, header, columns):
    source = tmp_path / "names.csv"
    write_csv(source, [header, ["佐藤"] + ["さとう様"] * (len(header) - 1)])
    with pytest.raises(SystemExit, match="must be new"):
        job.romanize(str(source), str(tmp_path / "out"), column="名前", **columns)
    assert not (tmp_path / "out").exists()


@pytest.mark.parametrize("workers", ["0", "-2"])
def test_a_local_cluster_has_a_worker(job, workers):
    # Without one the job would wait for ever.
    with pytest.raises(SystemExit):
        job.parse_args(["names.csv", "--output", "out", "--workers", workers])
