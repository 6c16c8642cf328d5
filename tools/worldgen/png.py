"""Pictures drawn by the generator: an RGBA canvas with a few drawing operations and its PNG."""
from __future__ import annotations

import struct
import zlib

from imagebank.placeholder import SIGNATURE, chunk

CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width: int, height: int, fill: tuple = CLEAR):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(fill) * (width * height))

    def set(self, x: int, y: int, colour: tuple):
        """One pixel; points outside the canvas are dropped. A colour of three parts is opaque."""
        if 0 <= x < self.width and 0 <= y < self.height:
            offset = 4 * (y * self.width + x)
            self.pixels[offset:offset + 4] = bytes(colour if len(colour) == 4 else (*colour, 255))

    def rect(self, x: int, y: int, width: int, height: int, colour: tuple):
        for row in range(max(0, y), min(self.height, y + height)):
            for column in range(max(0, x), min(self.width, x + width)):
                self.set(column, row, colour)

    def ellipse(self, centre_x: float, centre_y: float, radius_x: float, radius_y: float, colour: tuple):
        for row in range(int(centre_y - radius_y), int(centre_y + radius_y) + 1):
            for column in range(int(centre_x - radius_x), int(centre_x + radius_x) + 1):
                dx = (column + 0.5 - centre_x) / radius_x
                dy = (row + 0.5 - centre_y) / radius_y
                if dx * dx + dy * dy <= 1.0:
                    self.set(column, row, colour)

    def rounded_rect(self, x: int, y: int, width: int, height: int, radius: int, colour: tuple):
        """A rectangle whose corners are cut round with the given radius."""
        for row in range(height):
            for column in range(width):
                corner_x = max(radius - column - 0.5, column + 0.5 - (width - radius), 0)
                corner_y = max(radius - row - 0.5, row + 0.5 - (height - radius), 0)
                if corner_x * corner_x + corner_y * corner_y <= radius * radius:
                    self.set(x + column, y + row, colour)

    def png(self) -> bytes:
        stride = 4 * self.width
        raw = b"".join(b"\x00" + bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def noise(x: int, y: int, seed: int = 0) -> float:
    """A repeatable value in [0, 1) for a pixel: the texture of the world's pictures."""
    value = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    value = ((value ^ (value >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((value ^ (value >> 16)) & 0xFFFF) / 65536.0


def shade(colour: tuple, factor: float) -> tuple:
    """The colour made darker (factor below 1) or lighter, kept off pure black, which some of the
    game's picture objects treat as transparent."""
    return tuple(max(1, min(255, int(part * factor))) for part in colour[:3]) + tuple(colour[3:])
