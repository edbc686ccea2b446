"""The Python module against the CLI's cases: each row converted by the module and by
tsuzurion-cli convert --lines with the same options gives the same reading and romaji."""
import threading

import pytest

import tsuzurion

DATA = __import__("pathlib").Path(__file__).resolve().parent.parent / "lib" / "data"

# (options, CLI flags, text, reading, romaji, status)
PLAIN = dict(names=False, passport=None)
CASES = [
    (dict(), ["--names", "--passport"], "井上陽子", "いのうえ ようこ", "INOUE YOKO", "ok"),
    (PLAIN, [], "東京都に行きました", "とうきょうとにいきました", "TOUKYOUTONIIKIMASHITA", "ok"),
    (dict(names=False), ["--passport"], "東京都に行きました", "とうきょうとにいきました",
     "TOKYOTONIIKIMASHITA", "ok"),
    (dict(names=False), ["--passport"], "井上", "いのうえ", "INOUE", "ok"),
    (dict(names=False), ["--passport"], "佐藤", "さとう", "SATO", "ok"),
    # A name's final お is written even after an O.
    (dict(names=False), ["--passport"], "妹尾", "せのお", "SENOO", "ok"),
    (dict(names=False), ["--passport"], "松浦", "まつうら", "MATSUURA", "ok"),
    (dict(names=False, passport="oh"), ["--passport=oh"], "大野", "おおの", "OHNO", "ok"),
    (dict(names=False, passport="keep"), ["--passport=keep"], "大野", "おおの", "OONO", "ok"),
    (dict(names=True, passport=None), ["--names"], "陽菜", "ひな", "HINA", "check"),
    (dict(names=True, passport=None), ["--names"], "大翔", "ひろと", "HIROTO", "check"),
    (dict(names=True, passport=None), ["--names"], "本町", "ほんまち", "HOMMACHI", "check"),
    # No source lists it: read kanji by kanji.
    (dict(names=True, passport=None), ["--names"], "描線", None, None, "guessed"),
    (dict(PLAIN, long_vowel=True), ["--long-vowel"], "ラーメン", "らーめん", "RAAMEN", "ok"),
    (dict(PLAIN, n_apostrophe=True), ["--n-apostrophe"], "きんえん", "きんえん", "KIN'EN", "ok"),
    (PLAIN, [], "丂", "丂", "丂", "unread-kanji"),
    # The analyser leaves 描線 unread; guess_unread reads it from KANJIDIC, as --guess-unread.
    (PLAIN, [], "描線", "描線", "描線", "unread-kanji"),
    (dict(PLAIN, guess_unread=True), ["--guess-unread"], "描線", "びょうせん", "BYOUSEN",
     "guessed"),
    (PLAIN, [], "新聞", "しんぶん", "SHIMBUN", "ok"),
]


@pytest.mark.parametrize("options,flags,text,reading,romaji,status", CASES)
def test_convert_matches_the_cli(cli, options, flags, text, reading, romaji, status):
    result = tsuzurion.Converter(**options).convert(text)
    if reading is not None:
        assert (result.reading, result.romaji) == (reading, romaji)
    assert result.status == status
    out, _ = cli(["convert", "--lines", *flags], text + "\n")
    assert out == f"{text}\t{result.reading}\t{result.romaji}\n"
    # The status is the CLI's status column, "ok" being its empty field.
    out, _ = cli(["convert", "--csv", "--no-header", "--column", "1", "--status-column", *flags],
                 text + "\n")
    assert out.rstrip("\r\n").split(",")[-1] == ("" if status == "ok" else status)


def test_convert_many_keeps_the_order():
    converter = tsuzurion.Converter()
    names = ["佐藤", "大野", "井上陽子", ""] * 50
    results = converter.convert_many(names)
    assert [r.romaji for r in results] == [converter.convert(n).romaji for n in names]
    assert converter.convert_many([]) == []
    assert [r.romaji for r in converter.convert_many(iter(["大野"]))] == ["ONO"]
    with pytest.raises(TypeError, match="str"):
        converter.convert_many(["大野", 3])
    with pytest.raises(UnicodeEncodeError, match="position 1"):
        converter.convert_many(["大野", "大\udc00"])


def test_threads_share_one_converter():
    converter = tsuzurion.Converter()
    names = ["佐藤", "大野", "井上陽子", "妹尾", "本町"] * 40
    expected = [r.romaji for r in converter.convert_many(names)]
    seen = {}

    def work(i):
        seen[i] = [r.romaji for r in converter.convert_many(names)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(seen[i] == expected for i in range(4))


def test_threads_read_the_words_of_one_result():
    converter = tsuzurion.Converter(names=False, passport=None)
    texts = ["東京都に行きました", "井上陽子さん", "大野"] * 100
    results = converter.convert_many(texts)
    start = threading.Barrier(4)
    seen = {}

    def work(i):
        start.wait()
        seen[i] = ["".join(s.surface for s in r.segments) for r in results]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(seen[i] == texts for i in range(4))


def test_result_parts():
    result = tsuzurion.Converter(names=True, passport=None).convert("本町")
    assert result.alternatives[0] == "ほんちょう"
    plain = tsuzurion.Converter(names=False, passport=None).convert("東京都に行きました")
    assert "".join(s.surface for s in plain.segments) == "東京都に行きました"
    assert plain.segments[0].known and plain.segments[0].part_of_speech
    assert "INOUE YOKO" in repr(tsuzurion.Converter().convert("井上陽子"))


@pytest.mark.parametrize("kana,kwargs,romaji", [
    ("さとう", {}, "SATOU"),
    ("さとう", dict(passport="omit"), "SATO"),
    ("おおの", dict(passport="oh"), "OHNO"),
    ("らーめん", dict(long_vowel=True), "RAAMEN"),
    ("サトウ", dict(passport="omit"), "SATO"),
])
def test_romaji(kana, kwargs, romaji):
    assert tsuzurion.romaji(kana, **kwargs) == romaji


def test_options_are_kept():
    converter = tsuzurion.Converter(names=False, passport="oh", long_vowel=True)
    assert (converter.names, converter.passport, converter.long_vowel, converter.n_apostrophe,
            converter.dictionary, converter.guess_unread) == (False, "oh", True, False, None, False)
    assert tsuzurion.Converter(names=False, guess_unread=True).guess_unread
    # shared_converter keeps one converter per set of options, the guesses among them.
    guessing = tsuzurion.shared_converter(names=False, guess_unread=True)
    assert guessing.guess_unread and guessing is tsuzurion.shared_converter(names=False,
                                                                             guess_unread=True)
    assert not tsuzurion.shared_converter(names=False).guess_unread


def test_user_dictionary():
    exceptions = tsuzurion.Converter(names=False, dictionary=str(DATA / "passport.txt"))
    plain = tsuzurion.Converter(names=False)
    assert exceptions.convert("河野").romaji == "KOHNO"
    assert plain.convert("河野").romaji == "KONO"


@pytest.mark.parametrize("call,message", [
    (lambda: tsuzurion.Converter(dictionary="/no/such/user.txt"), "/no/such/user.txt"),
    (lambda: tsuzurion.Converter(dictionary=str(DATA)), "not a regular file"),
    (lambda: tsuzurion.Converter(names=False, dictionary=str(DATA / "growing.txt"))
     .convert("さかなやさん"), '"A"'),
    (lambda: tsuzurion.romaji("さ", dictionary=str(DATA / "growing.txt") + ".none"), "not found"),
    # The path up to the NUL is a dictionary that must not be read in its place.
    (lambda: tsuzurion.Converter(dictionary=str(DATA / "passport.txt") + "\0.txt"), "NUL"),
    (lambda: tsuzurion.romaji("さ", dictionary=str(DATA / "passport.txt") + "\0"), "NUL"),
])
def test_errors_carry_the_programs_message(call, message):
    with pytest.raises(tsuzurion.Error, match=message):
        call()


def test_bad_options_are_value_errors():
    with pytest.raises(ValueError, match="passport"):
        tsuzurion.Converter(passport="short")
    with pytest.raises(tsuzurion.Error, match="UTF-8"):
        tsuzurion.Converter().convert(b"\xff")
