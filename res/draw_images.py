#!/usr/bin/env python3
# Draws quorvane.ico and the nine status_*.bmp pictures beside this file (Python 3 standard library only).
# Re-run after a change: `python3 res/draw_images.py`; `python3 res/draw_images.py --check` verifies the committed files.

import math
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

# ---------------------------------------------------------------------------------------------
# Geometry. Coordinates are in pixels; pixel (x, y) covers [x, x+1) x [y, y+1), y grows down.
# Only +, *, / and sqrt are used so that every run on every machine yields the same bytes.


def length(x, y):
    return math.sqrt(x * x + y * y)


def unit(x, y):
    n = length(x, y)
    return x / n, y / n


def bezier(p0, p1, p2, p3, steps=48):
    points = []
    for i in range(steps + 1):
        t = i / steps
        s = 1.0 - t
        a, b, c, d = s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t
        points.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                       a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return points


def offset_polyline(points, distance):
    """The polyline moved sideways (to the left of its direction of travel, in screen terms)."""
    moved = []
    for i, (x, y) in enumerate(points):
        ax, ay = points[max(i - 1, 0)]
        bx, by = points[min(i + 1, len(points) - 1)]
        tx, ty = unit(bx - ax, by - ay)
        moved.append((x + ty * distance, y - tx * distance))
    return moved


def cumulative_lengths(points):
    total = [0.0]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        total.append(total[-1] + length(bx - ax, by - ay))
    return total


def sub_polyline(points, lengths, start, end):
    """The part of the polyline between arc lengths start and end."""
    def point_at(s):
        for i in range(1, len(points)):
            if lengths[i] >= s:
                span = lengths[i] - lengths[i - 1]
                f = 0.0 if span == 0 else (s - lengths[i - 1]) / span
                (ax, ay), (bx, by) = points[i - 1], points[i]
                return ax + (bx - ax) * f, ay + (by - ay) * f
        return points[-1]

    inner = [p for p, s in zip(points, lengths) if start < s < end]
    return [point_at(start)] + inner + [point_at(end)]


def smooth_min(a, b, k):
    """A minimum that rounds the crease where two shapes meet (k: width of the rounding)."""
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


def circles_distance(circles, x, y, k):
    d = None
    for cx, cy, r in circles:
        di = length(x - cx, y - cy) - r
        d = di if d is None else smooth_min(d, di, k)
    return d


def box_distance(x, y, centre, direction, half_length, half_width, radius):
    """Signed distance to a rounded rectangle whose long axis follows direction."""
    dx, dy = x - centre[0], y - centre[1]
    tx, ty = direction
    u = abs(dx * tx + dy * ty) - half_length + radius
    v = abs(-dx * ty + dy * tx) - half_width + radius
    outside = length(max(u, 0.0), max(v, 0.0))
    return outside + min(max(u, v), 0.0) - radius


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    vv = vx * vx + vy * vy
    t = 0.0 if vv == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / vv))
    return length(wx - vx * t, wy - vy * t)


# ---------------------------------------------------------------------------------------------
# Canvas: premultiplied RGBA floats, painted with signed distance fields (negative inside).
# A pixel's coverage is 0.5 - distance / softness, clamped, which anti-aliases every edge.


class Canvas:
    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        fill = [0.0, 0.0, 0.0, 0.0] if background is None else [*map(float, background), 1.0]
        self.pixels = [list(fill) for _ in range(width * height)]

    def region(self, distance_at, bbox, margin=2):
        """Field of a shape given by a distance function, evaluated over its bounding box."""
        x0, y0, x1, y1 = bbox
        field = {}
        for y in range(max(int(y0) - margin, 0), min(int(y1) + margin + 1, self.height)):
            for x in range(max(int(x0) - margin, 0), min(int(x1) + margin + 1, self.width)):
                field[y * self.width + x] = distance_at(x + 0.5, y + 0.5)
        return field

    def stroke(self, points, width, field=None):
        """Field of a polyline drawn with round ends; adds to field when one is given."""
        field = {} if field is None else field
        half = width / 2.0
        reach = half + 2
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            for y in range(max(int(min(ay, by) - reach), 0), min(int(max(ay, by) + reach) + 1, self.height)):
                for x in range(max(int(min(ax, bx) - reach), 0), min(int(max(ax, bx) + reach) + 1, self.width)):
                    d = segment_distance(x + 0.5, y + 0.5, ax, ay, bx, by) - half
                    index = y * self.width + x
                    if d < field.get(index, 1e9):
                        field[index] = d
        return field

    def paint(self, field, colour, softness=1.0, opacity=1.0, inset=0.0):
        """Paints colour (an RGB triple or a function of x, y) where the field is inside."""
        for index, d in field.items():
            coverage = 0.5 - (d + inset) / softness
            if coverage <= 0.0:
                continue
            alpha = min(coverage, 1.0) * opacity
            if callable(colour):
                r, g, b = colour(index % self.width + 0.5, index // self.width + 0.5)
            else:
                r, g, b = colour
            pixel = self.pixels[index]
            keep = 1.0 - alpha
            pixel[0] = r * alpha + pixel[0] * keep
            pixel[1] = g * alpha + pixel[1] * keep
            pixel[2] = b * alpha + pixel[2] * keep
            pixel[3] = alpha + pixel[3] * keep

    def rgb(self, x, y):
        r, g, b, a = self.pixels[y * self.width + x]
        if a <= 0.0:
            return 0, 0, 0
        return tuple(max(0, min(255, int(c / a + 0.5))) for c in (r, g, b))

    def alpha(self, x, y):
        return self.pixels[y * self.width + x][3]


def vertical_gradient(top_colour, bottom_colour, top, bottom):
    def colour(_x, y):
        f = max(0.0, min(1.0, (y - top) / (bottom - top)))
        return tuple(a + (b - a) * f for a, b in zip(top_colour, bottom_colour))
    return colour


# ---------------------------------------------------------------------------------------------
# The status pictures: 263 x 150, a cream cloud on light grey with blue cables leading into it.

WIDTH, HEIGHT = 263, 150

BACKGROUND = (214, 214, 214)
SHADOW = (172, 172, 176)
CLOUD_EDGE = (190, 172, 128)
CLOUD_TOP = (255, 253, 240)
CLOUD_BOTTOM = (248, 238, 206)
CABLE_EDGE = (22, 52, 128)
CABLE = (44, 104, 210)
CABLE_SHINE = (132, 180, 244)
PLUG_EDGE = (70, 78, 94)
PLUG_TOP = (222, 228, 236)
PLUG_BOTTOM = (160, 170, 186)
BOOT = (30, 72, 160)
PIN = (196, 164, 72)
PIN_EDGE = (120, 96, 40)
PATH = (150, 198, 244)
PATH_EDGE = (106, 160, 222)

# Three puffs on top, one at each side, four along the bottom, and three that fill the middle.
CLOUD = [(100, 62, 24), (135, 50, 30), (170, 60, 24),
         (76, 88, 20), (196, 88, 20),
         (95, 104, 18), (125, 108, 18), (155, 108, 18), (182, 104, 18),
         (136, 86, 36), (168, 88, 26), (104, 86, 22)]
CLOUD_CREASE = 6.0
CLOUD_BBOX = (54, 18, 218, 128)


def cloud_distance(x, y):
    return circles_distance(CLOUD, x, y, CLOUD_CREASE)


PLUG_BOOT = 4.0            # lengths along the plug, from the cable end forwards
PLUG_BODY = 15.0
PIN_LENGTH = 7.0

DASH, GAP = 11.0, 9.0      # the flow path's dashes; four frames move them on by a quarter period
FRAMES = 4


def along(point, direction, distance):
    return point[0] + direction[0] * distance, point[1] + direction[1] * distance


def plug_front(end, direction):
    return along(end, direction, PLUG_BOOT + PLUG_BODY)


def plug_end_at_cloud(aim_from, direction):
    """Where a plug's cable end goes so that its front touches the cloud and its pins are inside."""
    point = aim_from
    while cloud_distance(*point) > 0:
        point = along(point, direction, 0.25)
    return along(point, direction, -1.0 - PLUG_BOOT - PLUG_BODY)


# Where the plugs sit: the point where the cable meets the plug, and the way the plug faces.
IN_DIRECTION = unit(0.7, 0.72)
IN_END = plug_end_at_cloud((40.0, 30.0), IN_DIRECTION)
WAIT_B_SHIFT = -7.0        # the waiting plug backs off this far along its direction and returns
OUT_DIRECTION = unit(-0.95, -0.3)
OUT_END = plug_end_at_cloud((240.0, 130.0), OUT_DIRECTION)


def draw_cloud(canvas):
    shadow = canvas.region(lambda x, y: cloud_distance(x - 4, y - 5), CLOUD_BBOX, margin=10)
    canvas.paint(shadow, SHADOW, softness=6.0, opacity=0.8)
    cloud = canvas.region(cloud_distance, CLOUD_BBOX)
    canvas.paint(cloud, CLOUD_EDGE)
    canvas.paint(cloud, vertical_gradient(CLOUD_TOP, CLOUD_BOTTOM, 30, 125), inset=2.0)


def draw_cable(canvas, points):
    canvas.paint(canvas.stroke(points, 9.0), CABLE_EDGE)
    canvas.paint(canvas.stroke(points, 6.0), CABLE)
    canvas.paint(canvas.stroke(offset_polyline(points, 1.3)[1:-1], 1.6), CABLE_SHINE, opacity=0.8)


def draw_plug(canvas, end, direction):
    normal = (-direction[1], direction[0])
    boot = canvas.region(lambda x, y: box_distance(x, y, along(end, direction, PLUG_BOOT / 2), direction,
                                                   PLUG_BOOT / 2 + 1, 5.5, 1.5),
                         (end[0] - 9, end[1] - 9, end[0] + 9, end[1] + 9))
    canvas.paint(boot, BOOT)
    body_centre = along(end, direction, PLUG_BOOT + PLUG_BODY / 2)
    body = canvas.region(lambda x, y: box_distance(x, y, body_centre, direction, PLUG_BODY / 2, 7.5, 2.5),
                         (body_centre[0] - 12, body_centre[1] - 12, body_centre[0] + 12, body_centre[1] + 12))
    canvas.paint(body, PLUG_EDGE)
    canvas.paint(body, vertical_gradient(PLUG_TOP, PLUG_BOTTOM, body_centre[1] - 8, body_centre[1] + 8), inset=1.2)
    grip = canvas.stroke([along(along(body_centre, direction, -2.5), normal, -4.5),
                          along(along(body_centre, direction, -2.5), normal, 4.5)], 1.2)
    canvas.stroke([along(along(body_centre, direction, 1.5), normal, -4.5),
                   along(along(body_centre, direction, 1.5), normal, 4.5)], 1.2, grip)
    canvas.paint(grip, PLUG_EDGE, opacity=0.6)
    front = plug_front(end, direction)
    for side in (-3.2, 3.2):
        pin_centre = along(along(front, direction, PIN_LENGTH / 2), normal, side)
        pin = canvas.region(lambda x, y, c=pin_centre: box_distance(x, y, c, direction, PIN_LENGTH / 2, 1.4, 0.6),
                            (pin_centre[0] - 6, pin_centre[1] - 6, pin_centre[0] + 6, pin_centre[1] + 6))
        canvas.paint(pin, PIN_EDGE)
        canvas.paint(pin, PIN, inset=0.6)


def in_cable(end):
    start = (-6.0, 26.0)
    return bezier(start, (22.0, 14.0), along(end, IN_DIRECTION, -34.0), end)


def out_cable(end):
    return bezier(end, along(end, OUT_DIRECTION, -30.0), (250.0, 136.0), (270.0, 132.0))


def flow_path():
    """The path through the cloud, from the inbound plug's front to the outbound plug's front."""
    start = plug_front(IN_END, IN_DIRECTION)
    end = plug_front(OUT_END, OUT_DIRECTION)
    return bezier(start, along(start, IN_DIRECTION, 50.0), along(end, OUT_DIRECTION, 50.0), end, steps=96)


def draw_path(canvas, frame):
    """frame None draws the path solid; frames 0..3 draw it dashed, moved on a quarter period each."""
    points = flow_path()
    if frame is None:
        pieces = [points]
    else:
        lengths = cumulative_lengths(points)
        total = lengths[-1]
        period = DASH + GAP
        shift = period * frame / FRAMES
        pieces = []
        k = -1
        while k * period + shift < total:
            start, end = max(k * period + shift, 0.0), min(k * period + shift + DASH, total)
            if end > start:
                pieces.append(sub_polyline(points, lengths, start, end))
            k += 1
    edge, core = {}, {}
    for piece in pieces:
        canvas.stroke(piece, 6.0, edge)
        canvas.stroke(piece, 4.0, core)
    canvas.paint(edge, PATH_EDGE)
    canvas.paint(core, PATH)


def status_picture(in_plug=None, out_plug=False, path=None):
    """in_plug: None, "in" or "backed_off"; path: None, "solid" or a dash frame 0..3."""
    canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
    draw_cloud(canvas)
    if path is not None:
        draw_path(canvas, None if path == "solid" else path)
    if in_plug is not None:
        end = along(IN_END, IN_DIRECTION, WAIT_B_SHIFT if in_plug == "backed_off" else 0.0)
        draw_cable(canvas, in_cable(end))
        draw_plug(canvas, end, IN_DIRECTION)
    if out_plug:
        draw_cable(canvas, out_cable(OUT_END))
        draw_plug(canvas, OUT_END, OUT_DIRECTION)
    return canvas


def status_pictures():
    """File name and picture, in the order the main dialog loads them (index 0 to 8)."""
    return [
        ("status_idle.bmp", lambda: status_picture()),
        ("status_wait_a.bmp", lambda: status_picture(in_plug="in")),
        ("status_wait_b.bmp", lambda: status_picture(in_plug="backed_off")),
        ("status_linked.bmp", lambda: status_picture(in_plug="in", out_plug=True)),
        ("status_flow_1.bmp", lambda: status_picture(in_plug="in", out_plug=True, path=0)),
        ("status_flow_2.bmp", lambda: status_picture(in_plug="in", out_plug=True, path=1)),
        ("status_flow_3.bmp", lambda: status_picture(in_plug="in", out_plug=True, path=2)),
        ("status_flow_4.bmp", lambda: status_picture(in_plug="in", out_plug=True, path=3)),
        ("status_solid.bmp", lambda: status_picture(in_plug="in", out_plug=True, path="solid")),
    ]


def bmp_bytes(canvas):
    """A 24-bit bottom-up BMP file, rows padded to four bytes."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.width):
            r, g, b = canvas.rgb(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(stride - len(row))
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(rows), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(rows)


# ---------------------------------------------------------------------------------------------
# The icon: a cloud with a cable plugged into it from below, at 32 x 32.

ICON_SIZE = 32
ICON_PUFFS = [(9.0, 14.5, 5.0), (16.5, 10.0, 7.0), (24.5, 12.5, 5.5)]
ICON_CLOUD_EDGE = (90, 84, 76)
ICON_CLOUD_TOP = (255, 255, 250)
ICON_CLOUD_BOTTOM = (250, 238, 196)
ICON_CABLE = (36, 72, 224)
ICON_CABLE_EDGE = (0, 24, 110)
ICON_PLUG = (200, 200, 200)
ICON_PLUG_EDGE = (80, 80, 84)
ICON_PIN = (230, 190, 40)

# The standard 16-colour palette that every display shows as is.
VGA_PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
               (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
               (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def icon_cloud_distance(x, y):
    base = box_distance(x, y, (17.5, 16.5), (1.0, 0.0), 13.5, 4.5, 4.5)
    return smooth_min(circles_distance(ICON_PUFFS, x, y, 1.5), base, 1.5)


def icon_picture():
    canvas = Canvas(ICON_SIZE, ICON_SIZE)
    cloud = canvas.region(icon_cloud_distance, (0, 0, 31, 31))
    canvas.paint(cloud, ICON_CLOUD_EDGE)
    canvas.paint(cloud, vertical_gradient(ICON_CLOUD_TOP, ICON_CLOUD_BOTTOM, 4, 20), inset=1.3)
    up = (0.0, -1.0)
    cable = bezier((12.0, 26.0), (12.0, 30.0), (18.0, 29.0), (33.0, 29.0), steps=16)
    canvas.paint(canvas.stroke(cable, 4.6), ICON_CABLE_EDGE)
    canvas.paint(canvas.stroke(cable, 2.4), ICON_CABLE)
    body = canvas.region(lambda x, y: box_distance(x, y, (12.0, 23.5), up, 2.5, 4.0, 0.8), (4, 16, 19, 30))
    canvas.paint(body, ICON_PLUG_EDGE)
    canvas.paint(body, ICON_PLUG, inset=1.0)
    for pin_x in (10.5, 13.5):
        pin = canvas.region(lambda x, y, c=(pin_x, 19.0): box_distance(x, y, c, up, 2.0, 0.5, 0.0), (4, 12, 19, 24))
        canvas.paint(pin, ICON_PIN)
    return canvas


def nearest(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) * (a - b) for a, b in zip(colour, palette[i])))


def icon_image(canvas, bits):
    """One icon image: BITMAPINFOHEADER (height doubled for the mask), palette, colour rows, mask rows."""
    size = canvas.width
    opaque = [[canvas.alpha(x, y) >= 0.5 for x in range(size)] for y in range(size)]
    colours = [[canvas.rgb(x, y) if opaque[y][x] else (0, 0, 0) for x in range(size)] for y in range(size)]
    if bits == 4:
        palette = VGA_PALETTE
    elif bits == 8:
        # Black first (what transparent pixels hold), then the picture's most used colours;
        # any colour beyond 255 takes the nearest one of those.
        counts = {}
        for y in range(size):
            for x in range(size):
                if opaque[y][x]:
                    counts[colours[y][x]] = counts.get(colours[y][x], 0) + 1
        used = sorted((c for c in counts if c != (0, 0, 0)), key=lambda c: (-counts[c], c))
        palette = [(0, 0, 0)] + used[:255]
        palette += [(0, 0, 0)] * (256 - len(palette))
    else:
        palette = []

    colour_rows = bytearray()
    stride = (size * bits // 8 + 3) & ~3
    for y in range(size - 1, -1, -1):
        row = bytearray()
        if bits == 24:
            for x in range(size):
                r, g, b = colours[y][x]
                row += bytes((b, g, r))
        else:
            indices = [nearest(colours[y][x], palette) if opaque[y][x] else 0 for x in range(size)]
            if bits == 8:
                row += bytes(indices)
            else:
                row += bytes((indices[x] << 4) | indices[x + 1] for x in range(0, size, 2))
        colour_rows += row + bytes(stride - len(row))

    mask_rows = bytearray()
    mask_stride = (size // 8 + 3) & ~3
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if not opaque[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        mask_rows += row

    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 0, 0)
    palette_bytes = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + palette_bytes + bytes(colour_rows) + bytes(mask_rows)


def ico_bytes(canvas):
    """ICONDIR, three ICONDIRENTRYs, then the 4, 8 and 24 bits-per-pixel images."""
    depths = (4, 8, 24)
    images = [icon_image(canvas, bits) for bits in depths]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for bits, image in zip(depths, images):
        colour_count = 16 if bits == 4 else 0
        data += struct.pack("<BBBBHHII", canvas.width, canvas.height, colour_count, 0, 1, bits, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


# ---------------------------------------------------------------------------------------------


def outputs():
    yield "quorvane.ico", lambda: ico_bytes(icon_picture())
    for name, picture in status_pictures():
        yield name, lambda picture=picture: bmp_bytes(picture())


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print("usage: draw_images.py [--check]", file=sys.stderr)
        return 2
    stale = []
    for name, produce in outputs():
        data = produce()
        path = HERE / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
            print(f"wrote {path} ({len(data)} bytes)")
    if stale:
        print("differs from what draw_images.py draws: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
