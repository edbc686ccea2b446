from typing import Iterable, Literal, Optional

__version__: str

PassportStyle = Optional[Literal["omit", "oh", "keep", "off"]]
StatusName = Literal["ok", "unread-kanji", "no-reading", "check", "guessed"]

class Error(Exception):
    """A failure of the converter, with the program's message."""

class Segment:
    """One word of the analysis of a text."""
    @property
    def surface(self) -> str: ...
    @property
    def reading(self) -> str: ...
    @property
    def part_of_speech(self) -> str: ...
    @property
    def known(self) -> bool: ...

class Result:
    """What one text converted to."""
    @property
    def reading(self) -> str: ...
    @property
    def romaji(self) -> str: ...
    @property
    def status(self) -> StatusName: ...
    @property
    def alternatives(self) -> list[str]: ...
    @property
    def segments(self) -> list[Segment]: ...

class Converter:
    """Converts Japanese text; one converter may be shared by many threads."""
    def __init__(
        self,
        names: bool = True,
        passport: PassportStyle = "omit",
        long_vowel: bool = False,
        n_apostrophe: bool = False,
        dictionary: Optional[str] = None,
        guess_unread: bool = False,
    ) -> None: ...
    def convert(self, text: str) -> Result: ...
    def convert_many(self, texts: Iterable[str]) -> list[Result]: ...
    @property
    def names(self) -> bool: ...
    @property
    def passport(self) -> Optional[Literal["omit", "oh", "keep"]]: ...
    @property
    def long_vowel(self) -> bool: ...
    @property
    def n_apostrophe(self) -> bool: ...
    @property
    def dictionary(self) -> Optional[str]: ...
    @property
    def guess_unread(self) -> bool: ...

def romaji(
    kana: str,
    passport: PassportStyle = None,
    long_vowel: bool = False,
    n_apostrophe: bool = False,
    dictionary: Optional[str] = None,
) -> str: ...

def shared_converter(
    names: bool = True,
    passport: PassportStyle = "omit",
    long_vowel: bool = False,
    n_apostrophe: bool = False,
    dictionary: Optional[str] = None,
    guess_unread: bool = False,
) -> Converter: ...
