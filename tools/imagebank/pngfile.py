"""PNG files of RGBA pictures, written in any of several encodings of the same pixels.

A picture is given as its rows, top to bottom, each `4 * width` bytes of red, green, blue and
alpha. It is written either as truecolour with alpha (colour type 6) or, when it has at most 256
colours, with a palette (colour type 3, at the smallest bit depth that holds the palette, with
the alpha of its translucent entries in a tRNS chunk), whichever is smaller. The other encodings
vary the row filter and the deflate settings, so that a picture can be made a few bytes longer or
shorter without changing a pixel.
"""
from __future__ import annotations

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"

# The deflate variants tried when a picture must come out a few bytes longer or shorter: PNG row
# filter, deflate level and strategy, and whether the deflate stream is flushed after the first
# row (an empty stored block). The first is the normal one.
VARIANTS = [(filter_type, level, strategy, flush)
            for flush in (False, True)
            for filter_type in (0, 1, 2, 3, 4)
            for level in (9, 6, 1)
            for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_RLE, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY,
                             zlib.Z_FILTERED)]


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(left: int, above: int, corner: int) -> int:
    estimate = left + above - corner
    distances = (abs(estimate - left), abs(estimate - above), abs(estimate - corner))
    return (left, above, corner)[distances.index(min(distances))]


def filtered(row: bytes, previous: bytes, filter_type: int, pixel_bytes: int) -> bytes:
    """One row with its PNG filter applied (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth)."""
    if filter_type == 0:
        return b"\x00" + row
    out = bytearray([filter_type])
    for i, value in enumerate(row):
        left = row[i - pixel_bytes] if i >= pixel_bytes else 0
        above = previous[i]
        corner = previous[i - pixel_bytes] if i >= pixel_bytes else 0
        predictor = (left, above, (left + above) // 2, paeth(left, above, corner))[filter_type - 1]
        out.append((value - predictor) & 255)
    return bytes(out)


def deflated(lines: list, level: int, strategy: int, flush: bool) -> bytes:
    packer = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    if flush:
        data = packer.compress(lines[0]) + packer.flush(zlib.Z_SYNC_FLUSH)
        return data + packer.compress(b"".join(lines[1:])) + packer.flush()
    return packer.compress(b"".join(lines)) + packer.flush()


def filtered_lines(rows: list, filter_type: int, pixel_bytes: int) -> list:
    """The rows with their filter, computed once for every repeated row."""
    lines, cache = [], {}
    previous = bytes(len(rows[0]))
    for row in rows:
        key = (row, previous if filter_type >= 2 else None)
        if key not in cache:
            cache[key] = filtered(row, previous, filter_type, pixel_bytes)
        lines.append(cache[key])
        previous = row
    return lines


def truecolour_png(width: int, height: int, rows: list, variant: int = 0) -> bytes:
    filter_type, level, strategy, flush = VARIANTS[variant]
    data = deflated(filtered_lines(rows, filter_type, 4), level, strategy, flush)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


# Rows repeat, within a picture and across the drawings of one kind: the colours of a row and its
# packed indexes are worked out once per row.
_row_colours = {}
_packed_rows = {}


def row_colours(row: bytes) -> tuple:
    """The row's colours in order of first appearance."""
    found = _row_colours.get(row)
    if found is None:
        seen = {}
        for i in range(0, len(row), 4):
            seen.setdefault(row[i:i + 4], None)
        found = _row_colours[row] = tuple(seen)
    return found


def packed_row(row: bytes, index: dict, depth: int) -> bytes:
    key = (row, depth, tuple(index[colour] for colour in row_colours(row)))
    found = _packed_rows.get(key)
    if found is None:
        per_byte = 8 // depth
        indexes = [index[row[i:i + 4]] for i in range(0, len(row), 4)]
        out = bytearray()
        for start in range(0, len(indexes), per_byte):
            value = 0
            group = indexes[start:start + per_byte]
            for i in group:
                value = value << depth | i
            out.append(value << depth * (per_byte - len(group)))
        found = _packed_rows[key] = bytes(out)
    return found


class Palette:
    """The colours of a picture in palette order (translucent ones first, so that the tRNS chunk
    stays short) and its rows as packed palette indexes; not valid with more than 256 colours."""

    def __init__(self, width: int, rows: list):
        colours = {}
        for row in rows:
            for colour in row_colours(row):
                colours.setdefault(colour, len(colours))
        self.valid = len(colours) <= 256
        if not self.valid:
            return
        ordered = sorted(colours, key=lambda c: (c[3] == 255, colours[c]))
        index = {colour: i for i, colour in enumerate(ordered)}
        self.depth = next(d for d in (1, 2, 4, 8) if len(ordered) <= 1 << d)
        self.plte = b"".join(c[:3] for c in ordered)
        self.trns = bytes(c[3] for c in ordered if c[3] != 255)
        self.rows = [packed_row(row, index, self.depth) for row in rows]


def palette_png(width: int, height: int, palette: Palette, variant: int = 0) -> bytes:
    filter_type, level, strategy, flush = VARIANTS[variant]
    pixel_bytes = 1
    data = deflated(filtered_lines(palette.rows, filter_type, pixel_bytes), level, strategy, flush)
    header = struct.pack(">IIBBBBB", width, height, palette.depth, 3, 0, 0, 0)
    extra = chunk(b"tRNS", palette.trns) if palette.trns else b""
    return (SIGNATURE + chunk(b"IHDR", header) + chunk(b"PLTE", palette.plte) + extra
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


class EncodedPicture:
    """The PNG files of one picture: encoding 0 is the smaller of its truecolour and palette
    files; every encoding gives the same pixels."""

    def __init__(self, width: int, height: int, rows: list):
        self.width, self.height, self.rows = width, height, rows
        self._palette = None
        self._modes = None
        self._encoded = {}

    def palette(self) -> Palette:
        if self._palette is None:
            self._palette = Palette(self.width, self.rows)
        return self._palette

    def modes(self) -> list:
        if self._modes is None:
            modes = ["truecolour"]
            if self.palette().valid:
                modes.append("palette")
                modes.sort(key=lambda mode: len(self._file(mode, 0)))
            self._modes = modes
        return self._modes

    def count(self) -> int:
        return len(VARIANTS) * len(self.modes())

    def encode(self, encoding: int = 0) -> bytes:
        mode = self.modes()[encoding // len(VARIANTS)]
        return self._file(mode, encoding % len(VARIANTS))

    def _file(self, mode: str, variant: int) -> bytes:
        key = (mode, variant)
        if key not in self._encoded:
            if mode == "palette":
                self._encoded[key] = palette_png(self.width, self.height, self.palette(), variant)
            else:
                self._encoded[key] = truecolour_png(self.width, self.height, self.rows, variant)
        return self._encoded[key]
