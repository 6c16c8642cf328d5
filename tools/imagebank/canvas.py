"""An RGBA canvas with the few drawing operations that the generated pictures need."""
from __future__ import annotations

import math

CLEAR = (0, 0, 0, 0)


def opaque(colour: tuple) -> bytes:
    """A colour as four bytes; a colour of three parts is opaque."""
    return bytes(colour if len(colour) == 4 else (*colour, 255))


class Canvas:
    def __init__(self, width: int, height: int, fill: tuple = CLEAR):
        self.width = width
        self.height = height
        self.pixels = bytearray(opaque(fill) * (width * height))

    def set(self, x: int, y: int, colour: tuple):
        """One pixel; points outside the canvas are dropped."""
        if 0 <= x < self.width and 0 <= y < self.height:
            offset = 4 * (y * self.width + x)
            self.pixels[offset:offset + 4] = opaque(colour)

    def get(self, x: int, y: int) -> tuple:
        offset = 4 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 4])

    def rect(self, x: int, y: int, width: int, height: int, colour: tuple):
        value = opaque(colour)
        left, right = max(0, x), min(self.width, x + width)
        if right <= left:
            return
        for row in range(max(0, y), min(self.height, y + height)):
            start = 4 * (row * self.width + left)
            self.pixels[start:start + 4 * (right - left)] = value * (right - left)

    def frame(self, x: int, y: int, width: int, height: int, colour: tuple, thickness: int = 1):
        """The outline of a rectangle."""
        self.rect(x, y, width, thickness, colour)
        self.rect(x, y + height - thickness, width, thickness, colour)
        self.rect(x, y, thickness, height, colour)
        self.rect(x + width - thickness, y, thickness, height, colour)

    def ellipse(self, centre_x: float, centre_y: float, radius_x: float, radius_y: float, colour: tuple):
        if radius_x <= 0 or radius_y <= 0:
            return
        for row in range(int(centre_y - radius_y), int(centre_y + radius_y) + 1):
            for column in range(int(centre_x - radius_x), int(centre_x + radius_x) + 1):
                dx = (column + 0.5 - centre_x) / radius_x
                dy = (row + 0.5 - centre_y) / radius_y
                if dx * dx + dy * dy <= 1.0:
                    self.set(column, row, colour)

    def ring(self, centre_x: float, centre_y: float, radius: float, width: float, colour: tuple):
        for row in range(int(centre_y - radius) - 1, int(centre_y + radius) + 2):
            for column in range(int(centre_x - radius) - 1, int(centre_x + radius) + 2):
                distance = math.hypot(column + 0.5 - centre_x, row + 0.5 - centre_y)
                if radius - width <= distance <= radius:
                    self.set(column, row, colour)

    def rounded_rect(self, x: int, y: int, width: int, height: int, radius: int, colour: tuple):
        """A rectangle whose corners are cut round with the given radius."""
        for row in range(height):
            for column in range(width):
                corner_x = max(radius - column - 0.5, column + 0.5 - (width - radius), 0)
                corner_y = max(radius - row - 0.5, row + 0.5 - (height - radius), 0)
                if corner_x * corner_x + corner_y * corner_y <= radius * radius:
                    self.set(x + column, y + row, colour)

    def line(self, x0: float, y0: float, x1: float, y1: float, colour: tuple, thickness: int = 1):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) + 0.5))
        for step in range(steps + 1):
            x = x0 + (x1 - x0) * step / steps
            y = y0 + (y1 - y0) * step / steps
            self.rect(int(math.floor(x - (thickness - 1) / 2)), int(math.floor(y - (thickness - 1) / 2)),
                      thickness, thickness, colour)

    def polygon(self, points: list, colour: tuple):
        """A filled polygon: the pixels whose centres lie inside it."""
        top = max(0, int(math.floor(min(y for _, y in points))))
        bottom = min(self.height - 1, int(math.ceil(max(y for _, y in points))))
        for row in range(top, bottom + 1):
            centre = row + 0.5
            crossings = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= centre < by) or (by <= centre < ay):
                    crossings.append(ax + (centre - ay) * (bx - ax) / (by - ay))
            crossings.sort()
            for left, right in zip(crossings[::2], crossings[1::2]):
                first = int(math.ceil(left - 0.5))
                last = int(math.floor(right - 0.5))
                self.rect(first, row, last - first + 1, 1, colour)

    def rows(self) -> list:
        stride = 4 * self.width
        return [bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height)]
