"""The glyphs of the bitmap font: frame k of the letter's animation 12 is the k-th character of
the text job's character set, drawn from the demo world's font (DejaVu Sans Mono, rasterised
here with PIL), white with soft edges, on the glyph's baseline 15 pixels below its top.

The game lays letters out by their advances (action point minus hot spot), which the tables fix;
each glyph is drawn inside its advance, squeezed where the font's letter is wider and widened a
little where the advance leaves room, so that a line of letters reads as proportional text.
Frame 0, the glyph of a character outside the set, is a hollow box.
"""
from __future__ import annotations

from pathlib import Path

from . import TEXT, Frame, looks_for
from ..standin import Look

FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")     # package fonts-dejavu-core
FONT_PIXELS = 15
BASELINE = 15          # the glyphs' hot spot row
HEIGHT = 20            # room for the descenders below the baseline
INK = (255, 255, 255)
WIDEN = 1.3            # at most this much wider than the font draws it

_font = None


def font():
    global _font
    if _font is None:
        from PIL import ImageFont
        _font = ImageFont.truetype(str(FONT), FONT_PIXELS)
    return _font


def character_set(catalogue) -> bytes:
    """The characters of font 0, from the text job's default settings line."""
    settings = catalogue.by_name["TextGenerator_134"].strings[1]
    return settings[settings.index(b"Character Set=") + len(b"Character Set="):].split(b" ")[0]


def glyph_mask(character: str, width: int) -> list:
    """Rows of alpha (0 to 255) of the character, its ink fitted into `width` columns."""
    from PIL import Image
    ascent, _ = font().getmetrics()
    top = font().getbbox(character)[1]
    ink = _mask_image(character)
    target = max(1, min(width, round(ink.width * WIDEN)) if ink.width <= width else width)
    if target != ink.width:
        # A squeezed letter keeps the strength of its strokes.
        strongest = max(ink.getdata())
        ink = ink.resize((target, ink.height), Image.BILINEAR)
        gain = strongest / max(1, max(ink.getdata()))
        ink = ink.point(lambda alpha: min(255, int(alpha * gain)))
    rows = [[0] * width for _ in range(HEIGHT)]
    start = (width - target) // 2
    for y in range(ink.height):
        row = BASELINE - ascent + top + y
        if 0 <= row < HEIGHT:
            for x in range(ink.width):
                rows[row][start + x] = ink.getpixel((x, y))
    return rows


def _mask_image(character: str):
    """The character's ink as a PIL picture of its bounding box."""
    from PIL import Image
    mask = font().getmask(character, mode="L")
    picture = Image.new("L", mask.size)
    picture.putdata(list(mask))
    return picture


def quantised(alpha: int) -> int:
    """Three levels of ink keep the glyph's palette, and so its file, small."""
    return 0 if alpha < 48 else 128 if alpha < 144 else 255


def draw_glyph(canvas, character: str, left: int, width: int):
    for y, row in enumerate(glyph_mask(character, width)):
        for x, alpha in enumerate(row):
            level = quantised(alpha)
            if level:
                canvas.set(left + x, y, (*INK, level))


def draw_fallback(canvas, left: int, width: int):
    canvas.frame(left + 1, 5, max(2, width - 2), 10, (*INK, 255))


@looks_for("TextBlitter_135")
def glyph(frame: Frame) -> list:
    if frame.animation != 12:
        return []
    hot_x, _ = frame.hot
    advance = frame.action[0] - hot_x
    left = max(0, hot_x)                      # the advance's first column in the picture
    width = max(1, hot_x + advance - left - 1)  # one column left free between letters
    picture_width = max(1, left + width + 1)
    if frame.index == 0:
        return [Look(("glyph fallback", left, width), picture_width, HEIGHT,
                     lambda canvas: draw_fallback(canvas, left, width), TEXT)]
    characters = character_set(frame.catalogue)
    character = bytes([characters[frame.index - 1]]).decode("latin-1")
    return [Look(("glyph", character, left, width), picture_width, HEIGHT,
                 lambda canvas: draw_glyph(canvas, character, left, width), TEXT)]
