"""A small PNG reader for the tests: walks the chunks and decodes 8-bit RGBA pictures."""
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
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG; only the first
    rows_wanted rows when given."""
    found, _ = chunks(data, start)
    header = dict(found)[b"IHDR"]
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError("not an 8-bit RGBA picture")
    raw = zlib.decompress(b"".join(p for k, p in found if k == b"IDAT"))
    stride = 4 * width
    rows, previous = [], bytes(stride)
    for y in range(height if rows_wanted is None else min(rows_wanted, height)):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        if kind == 0:
            rows.append(bytes(row))
            previous = rows[-1]
            continue
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            corner = previous[i - 4] if i >= 4 else 0
            predictor = (0, left, previous[i], (left + previous[i]) // 2, paeth(left, previous[i], corner))[kind]
            row[i] = (row[i] + predictor) & 255
        rows.append(bytes(row))
        previous = rows[-1]
    return width, height, rows
