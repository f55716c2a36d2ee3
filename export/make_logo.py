#!/usr/bin/env python3
"""Draws the logo that every exported PDF embeds and writes its raw pixels.

The picture is the word "RUDI" in heavy dark capitals with "QUOTE" in smaller capitals beside
it, on white: 360 x 90 pixels, 8-bit RGB, rows from the top, 97,200 bytes. The letters are
simple geometry (bars, rings, rounded corners), sampled 4 x 4 per pixel for smooth edges, so
the output is the same on every machine.

Usage: python3 export/make_logo.py export/logo.rgb
"""

import math
import sys

WIDTH, HEIGHT = 360, 90
INK = (23, 28, 36)
SECOND_INK = (64, 72, 84)
SAMPLES = 4


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_rect(x0, y0, x1, y1, left_radius, right_radius):
    corners = [(x0 + left_radius, y0 + left_radius, left_radius, -1, -1),
               (x0 + left_radius, y1 - left_radius, left_radius, -1, 1),
               (x1 - right_radius, y0 + right_radius, right_radius, 1, -1),
               (x1 - right_radius, y1 - right_radius, right_radius, 1, 1)]

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        for cx, cy, r, sx, sy in corners:
            in_corner = (x - cx) * sx > 0 and (y - cy) * sy > 0
            if r > 0 and in_corner and math.hypot(x - cx, y - cy) > r:
                return False
        return True
    return inside


def outline(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def ring(cx, cy, rx, ry, stroke):
    def inside(x, y):
        outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
        inner = ((x - cx) / (rx - stroke)) ** 2 + ((y - cy) / (ry - stroke)) ** 2 <= 1.0
        return outer and not inner
    return inside


def bar(x0, y0, x1, y1, thickness):
    """A straight stroke from (x0, y0) to (x1, y1) with square ends."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length

    def inside(x, y):
        along = (x - x0) * ux + (y - y0) * uy
        across = -(x - x0) * uy + (y - y0) * ux
        return 0 <= along <= length and abs(across) <= thickness / 2
    return inside


def clip(shape, y_min, y_max):
    return lambda x, y: y_min <= y <= y_max and shape(x, y)


def letter_r(x, top, bottom, width, stroke):
    mid = top + (bottom - top) * 0.55
    bowl_radius = (mid - top) / 2
    bowl = outline(rounded_rect(x, top, x + width, mid, 0, bowl_radius),
                   rounded_rect(x + stroke, top + stroke, x + width - stroke, mid - stroke,
                                0, bowl_radius - stroke))
    leg = clip(bar(x + width * 0.42, mid - stroke / 2, x + width, bottom + stroke, stroke * 1.1),
               mid - stroke, bottom)
    return [rect(x, top, x + stroke, bottom), bowl, leg]


def letter_u(x, top, bottom, width, stroke):
    radius = width / 2
    cy = bottom - radius
    bowl = clip(ring(x + radius, cy, radius, radius, stroke), cy, bottom)
    return [rect(x, top, x + stroke, cy), rect(x + width - stroke, top, x + width, cy), bowl]


def letter_d(x, top, bottom, width, stroke):
    radius = min(width, (bottom - top) / 2) * 0.9
    return [outline(rounded_rect(x, top, x + width, bottom, 0, radius),
                    rounded_rect(x + stroke, top + stroke, x + width - stroke, bottom - stroke,
                                 0, radius - stroke))]


def letter_i(x, top, bottom, width, stroke):
    return [rect(x, top, x + stroke, bottom)]


def letter_q(x, top, bottom, width, stroke):
    cx, cy = x + width / 2, (top + bottom) / 2
    tail = bar(cx + width * 0.1, cy + (bottom - top) * 0.15, x + width + stroke * 0.3,
               bottom + stroke * 0.3, stroke)
    return [ring(cx, cy, width / 2, (bottom - top) / 2, stroke), tail]


def letter_o(x, top, bottom, width, stroke):
    return [ring(x + width / 2, (top + bottom) / 2, width / 2, (bottom - top) / 2, stroke)]


def letter_t(x, top, bottom, width, stroke):
    cx = x + width / 2
    return [rect(x, top, x + width, top + stroke), rect(cx - stroke / 2, top, cx + stroke / 2, bottom)]


def letter_e(x, top, bottom, width, stroke):
    mid = (top + bottom) / 2
    return [rect(x, top, x + stroke, bottom), rect(x, top, x + width, top + stroke),
            rect(x, mid - stroke / 2, x + width * 0.85, mid + stroke / 2),
            rect(x, bottom - stroke, x + width, bottom)]


def word(letters, x, top, bottom, stroke, gap):
    shapes = []
    for draw, width in letters:
        shapes += draw(x, top, bottom, width, stroke)
        x += width + gap
    return shapes, x - gap


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_logo.py OUTPUT.rgb")
    big, end = word([(letter_r, 48), (letter_u, 46), (letter_d, 48), (letter_i, 14)],
                    8, 14, 76, 14, 11)
    small, _ = word([(letter_q, 28), (letter_u, 22), (letter_o, 28), (letter_t, 22),
                     (letter_e, 19)], end + 14, 50, 76, 6, 6)
    layers = ((big, INK), (small, SECOND_INK))

    pixels = bytearray()
    for row in range(HEIGHT):
        for column in range(WIDTH):
            coverage = [0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = column + (sx + 0.5) / SAMPLES
                    py = row + (sy + 0.5) / SAMPLES
                    for index, (shapes, _) in enumerate(layers):
                        if any(shape(px, py) for shape in shapes):
                            coverage[index] += 1
                            break
            colour = [255.0, 255.0, 255.0]
            for (shapes, ink), hits in zip(layers, coverage):
                share = hits / (SAMPLES * SAMPLES)
                colour = [c * (1 - share) + i * share for c, i in zip(colour, ink)]
            pixels += bytes(round(c) for c in colour)
    assert len(pixels) == WIDTH * HEIGHT * 3
    with open(sys.argv[1], "wb") as out:
        out.write(pixels)


if __name__ == "__main__":
    main()
