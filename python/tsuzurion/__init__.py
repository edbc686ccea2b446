"""Japanese text (kanji and kana) to its hiragana reading and upper-case Hepburn romaji.

    >>> import tsuzurion
    >>> tsuzurion.Converter(names=True, passport="omit").convert("井上陽子").romaji
    'INOUE YOKO'

A Converter is safe to share between threads; convert_many releases the GIL while it works.
"""
import threading

from ._tsuzurion import Converter, Error, Result, Segment, __version__, romaji

__all__ = ["Converter", "Error", "Result", "Segment", "romaji", "shared_converter", "__version__"]

_shared = {}
_shared_lock = threading.Lock()


def shared_converter(names=True, passport="omit", long_vowel=False, n_apostrophe=False,
                     dictionary=None, guess_unread=False):
    """The process's one Converter for these options, made on the first call.

    For code that a framework ships to worker processes (a Dask or Spark task, a multiprocessing
    pool): every task in a process reuses the same converter instead of loading the analyser
    again."""
    key = (names, passport, long_vowel, n_apostrophe, dictionary, guess_unread)
    with _shared_lock:
        converter = _shared.get(key)
        if converter is None:
            converter = Converter(names=names, passport=passport, long_vowel=long_vowel,
                                  n_apostrophe=n_apostrophe, dictionary=dictionary,
                                  guess_unread=guess_unread)
            _shared[key] = converter
        return converter
