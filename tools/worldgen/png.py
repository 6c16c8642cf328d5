"""Pictures drawn by the generator: the RGBA canvas of the image bank's pictures, its PNG file,
and the texture and shading of the world's loose pictures."""
from __future__ import annotations

from imagebank.canvas import CLEAR, Canvas as BankCanvas  # noqa: F401
from imagebank.pngfile import SIGNATURE, chunk  # noqa: F401
import struct
import zlib


class Canvas(BankCanvas):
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
