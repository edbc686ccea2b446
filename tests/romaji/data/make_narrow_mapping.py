#!/usr/bin/env python3
"""Writes narrow_mapping.txt: every BMP code unit the half-width folding changes, with its result.

Derived from the Unicode <wide> and <narrow> compatibility decompositions of Python's unicodedata,
plus voiced katakana split into base and sound mark and the spacing sound marks ゛ ゜.
Run by hand when the mapping is reviewed; the build does not use it.
"""
import os
import unicodedata

narrow_of = {}
for cp in range(0x10000):
    d = unicodedata.decomposition(chr(cp))
    if d.startswith('<narrow>'):
        narrow_of[int(d.split()[1], 16)] = [cp]
    elif d.startswith('<wide>'):
        narrow_of[cp] = [int(d.split()[1], 16)]

for cp in range(0x30A0, 0x3100):
    parts = unicodedata.decomposition(chr(cp)).split()
    if cp in narrow_of or len(parts) != 2 or parts[0].startswith('<'):
        continue
    base, mark = int(parts[0], 16), int(parts[1], 16)
    if base in narrow_of and mark in narrow_of:
        narrow_of[cp] = narrow_of[base] + narrow_of[mark]

narrow_of[0x309B] = [0xFF9E]
narrow_of[0x309C] = [0xFF9F]

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'narrow_mapping.txt')
with open(path, 'w', encoding='utf-8') as out:
    out.write('# code unit, then its half-width form (Unicode %s); every other unit stays\n'
              % unicodedata.unidata_version)
    for cp in sorted(narrow_of):
        out.write(' '.join('%04X' % u for u in [cp] + narrow_of[cp]) + '\n')
