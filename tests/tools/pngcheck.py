"""A small PNG reader for the tests: walks the chunks and decodes 8-bit RGBA pictures and palette
pictures (1 to 8 bits, with their tRNS alpha) into RGBA rows."""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data: bytes, start: int = 0):
    """(type, payload) of each chunk of the PNG at `start`, up to IEND; then the end offset."""
    if data[start:start + 8] != SIGNATURE:
        raise ValueError("no PNG signature at %d" % start)
    position = start + 8
    found = []
    while True:
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        payload = data[position + 8:position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        if crc != zlib.crc32(kind + payload):
            raise ValueError("bad CRC in %s at %d" % (kind, position))
        found.append((kind, payload))
        position += 12 + length
        if kind == b"IEND":
            return found, position


def paeth(left, above, corner):
    estimate = left + above - corner
    distances = (abs(estimate - left), abs(estimate - above), abs(estimate - corner))
    return (left, above, corner)[distances.index(min(distances))]


def decode(data: bytes, start: int = 0, rows_wanted: int = None):
    """(width, height, rows of RGBA bytes) of a non-interlaced 8-bit RGBA or palette PNG; only the
    first rows_wanted rows when given."""
    found, _ = chunks(data, start)
    parts = dict(found)
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", parts[b"IHDR"])
    if interlace != 0 or (depth, colour_type) != (8, 6) and colour_type != 3:
        raise ValueError("not an 8-bit RGBA or a palette picture")
    raw = zlib.decompress(b"".join(p for k, p in found if k == b"IDAT"))
    pixel_bytes = 4 if colour_type == 6 else 1
    stride = (width * depth * (4 if colour_type == 6 else 1) + 7) // 8
    lines, previous = [], bytes(stride)
    for y in range(height if rows_wanted is None else min(rows_wanted, height)):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - pixel_bytes] if i >= pixel_bytes else 0
            corner = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            predictor = (0, left, previous[i], (left + previous[i]) // 2, paeth(left, previous[i], corner))[kind]
            row[i] = (row[i] + predictor) & 255
        lines.append(bytes(row))
        previous = lines[-1]
    if colour_type == 6:
        return width, height, lines
    palette = parts[b"PLTE"]
    alpha = parts.get(b"tRNS", b"")
    colours = [palette[3 * i:3 * i + 3] + bytes([alpha[i] if i < len(alpha) else 255])
               for i in range(len(palette) // 3)]
    rows = []
    for line in lines:
        bits = int.from_bytes(line, "big") if line else 0
        total = 8 * len(line)
        indexes = [(bits >> (total - depth * (x + 1))) & ((1 << depth) - 1) for x in range(width)]
        rows.append(b"".join(colours[i] for i in indexes))
    return width, height, rows
