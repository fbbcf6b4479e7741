#!/usr/bin/python3
"""Writes the on-screen keyboard's pinyin dictionary: one line per GB 2312 character,
"<character> <pinyin>", most common characters first.

Source: the Unihan database of Debian's unicode-data package. The characters are those with a
kGB0 entry; each takes its most frequent kHanyuPinlu reading, else its first kMandarin one,
without tone marks and with u-umlaut written "v" ("lv", "nv", "lve", "nve"). Lines are ordered
by the kHanyuPinlu total count, then kFrequency, then the kGB0 code.

Usage: make_font_library.py OUTPUT [UNIHAN_FOLDER]
"""
import bz2
import os
import re
import sys
import unicodedata

PACKAGE = "unicode-data"


def read_fields(folder, name, wanted):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        sys.exit(f"{path} is missing: install the Debian package {PACKAGE}")
    fields = {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, key, value = line.rstrip("\n").split("\t", 2)
            if key in wanted:
                fields.setdefault(key, {})[int(code[2:], 16)] = value
    return fields


def plain_pinyin(reading):
    # Decomposed, a toned u-umlaut (ǘ ǚ ǜ) is u, the diaeresis and its tone mark: the diaeresis
    # makes it a v before the tone marks go.
    letters = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    letters = "".join(c for c in letters if not unicodedata.combining(c))
    if not re.fullmatch(r"[a-z]{1,6}", letters):
        raise ValueError(f"unusable reading {reading!r}")
    return letters


def pinlu_readings(value):
    """kHanyuPinlu: 'de(75596) di(157)' -> [(count, reading), ...]."""
    return [(int(count), reading)
            for reading, count in re.findall(r"(\S+?)\((\d+)\)", value)]


def typed_readings(counts):
    """The readings that are typed as syllables: not the er-hua suffix "r" (儿 written after
    another syllable), which kHanyuPinlu counts as a reading of its own."""
    return [entry for entry in counts if entry[1] != "r"]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    output = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/unicode"
    gb = read_fields(folder, "Unihan_OtherMappings.txt.bz2", {"kGB0"})["kGB0"]
    readings = read_fields(folder, "Unihan_Readings.txt.bz2", {"kHanyuPinlu", "kMandarin"})
    frequency = read_fields(folder, "Unihan_DictionaryLikeData.txt.bz2",
                            {"kFrequency"}).get("kFrequency", {})
    pinlu = readings.get("kHanyuPinlu", {})
    mandarin = readings.get("kMandarin", {})

    entries = []
    for code, gb_code in gb.items():
        counts = pinlu_readings(pinlu.get(code, ""))
        typed = typed_readings(counts)
        if typed:
            reading = max(typed, key=lambda entry: entry[0])[1]
        elif code in mandarin:
            reading = mandarin[code].split()[0]
        else:
            sys.exit(f"U+{code:04X} has no reading")
        total = sum(count for count, _ in counts)
        rank = int(frequency.get(code, 6))
        entries.append((-total, rank, int(gb_code), chr(code), plain_pinyin(reading)))
    entries.sort()

    text = "".join(f"{character} {pinyin}\n" for *_, character, pinyin in entries)
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
