"""Japanese text (kanji and kana) to its hiragana reading and upper-case Hepburn romaji.

    >>> import tsuzurion
    >>> tsuzurion.Converter(names=True, passport="omit").convert("井上陽子").romaji
    'INOUEYOKO'

A Converter is safe to share between threads; convert_many releases the GIL while it works.
"""
from ._tsuzurion import Converter, Error, Result, Segment, __version__, romaji

__all__ = ["Converter", "Error", "Result", "Segment", "romaji", "__version__"]
