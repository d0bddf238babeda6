"""Reads the PNG screenshots the browser takes (8-bit RGB or RGBA, not interlaced: what Chromium
writes) and says whether a picture shows anything."""
import struct
import zlib


def read_png(path):
    """(width, height, rows): rows of (r, g, b) tuples."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing are read here")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                best = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + best[2]) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def colour_count(path, step=4):
    """How many distinct colours (in steps of 16 per channel) a sample of the picture has."""
    _, _, rows = read_png(path)
    return len({(r >> 4, g >> 4, b >> 4) for row in rows[::step] for (r, g, b) in row[::step]})


def difference(path_a, path_b, step=4):
    """The share of sampled pixels that differ clearly between two pictures of one size."""
    _, _, rows_a = read_png(path_a)
    _, _, rows_b = read_png(path_b)
    samples = changed = 0
    for row_a, row_b in zip(rows_a[::step], rows_b[::step]):
        for a, b in zip(row_a[::step], row_b[::step]):
            samples += 1
            changed += sum(abs(x - y) for x, y in zip(a, b)) > 48
    return changed / max(samples, 1)
