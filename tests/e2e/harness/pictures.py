"""The game's own pictures, decoded from its files, and the scene they make: what colour a point
of the window should show for a layout that the replay harness reports."""
import os
import subprocess

# Sprites and the label in drawing order, bottom first.
DRAWING_ORDER = ["Pozadie", "ZivotEnemy", "Postava", "Platforma", "Kladivo", "Arrow", "StojateKladivo", "murik",
                 "ImageBullet", "Image", "ImgMince", "Label1", "IMGminca", "ImageEnemy", "map", "black"]
# Sprites whose bitmaps leave out the colour of their bottom-left pixel.
TRANSPARENT = {"ZivotEnemy", "Postava", "Kladivo", "murik", "ImageBullet", "Image", "ImgMince", "IMGminca",
               "ImageEnemy"}
# What moves on its own timer, so that a screenshot catches it at an unknown place.
MOVING = {"Kladivo", "ImageEnemy", "ZivotEnemy", "ImageBullet"}

CLIENT_W, CLIENT_H = 1201, 581
# JPEG decoders may round a colour differently by a step or two.
TOLERANCE = 6


class Picture:
    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h\n", path], check=True, capture_output=True, text=True)
        self.width, self.height = (int(v) for v in size.stdout.split()[:2])
        raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True)
        self.rgb = raw.stdout
        self.is_bitmap = path.lower().endswith(".bmp")
        self.key = self.at(0, self.height - 1)

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def opaque(self, x, y, transparent):
        return not (self.is_bitmap and transparent and self.at(x, y) == self.key)


class Pictures:
    """Every picture of the game's files folder, decoded once on first use."""

    def __init__(self, folder):
        self.folder = folder
        self._cache = {}

    def __getitem__(self, name):
        if name not in self._cache:
            self._cache[name] = Picture(os.path.join(self.folder, name))
        return self._cache[name]


def close(a, b, tol=TOLERANCE):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def shows_picture(frame, picture, share):
    """Whether a grab shows the picture at its top left: at least `share` of a grid of points spread
    over the whole window agree with it."""
    pts = [(x, y) for y in range(5, 580, 23) for x in range(5, 1200, 29)]
    good = sum(1 for x, y in pts if close(frame.at(x, y), picture.at(x, y)))
    return good / len(pts) >= share


class Frame:
    """A grab of the window's client area: raw RGB, CLIENT_W x CLIENT_H."""

    def __init__(self, rgb, width=CLIENT_W, height=CLIENT_H):
        self.rgb, self.width, self.height = rgb, width, height

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def region_differs(self, other, x0, y0, x1, y1, step=3):
        return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
                   if not close(self.at(x, y), other.at(x, y), 0))


class Scene:
    """The layout of one replay dump over the decoded pictures."""

    def __init__(self, dump, pictures):
        self.sprites = dump["sprites"]
        self.pictures = pictures
        self.state = dump["GameState"]

    def sprite(self, name):
        return self.sprites[name]

    def expected(self, x, y, skip=()):
        """The colour at client point (x, y) and the sprite that shows it; None where no picture
        covers the point (the window's own background shows there), or where a sprite named in
        `skip` would be the one to decide."""
        for name in reversed(DRAWING_ORDER):
            s = self.sprites.get(name)
            if not s or not s["Visible"] or not s["Picture"]:
                continue
            dx, dy = x - s["Left"], y - s["Top"]
            if not (0 <= dx < s["Width"] and 0 <= dy < s["Height"]):
                continue
            pic = self.pictures[s["Picture"]]
            if dx >= pic.width or dy >= pic.height or not pic.opaque(dx, dy, name in TRANSPARENT):
                continue
            if name in skip:
                return None
            return pic.at(dx, dy), name
        return None

    def compare(self, frame, step=7, skip=(), exclude=()):
        """Compares a grid of points with the frame. Returns (points compared, mismatches as
        (x, y, sprite, want, got) for the first few, number of mismatches)."""
        compared, bad, shown = 0, 0, []
        for y in range(step // 2, CLIENT_H, step):
            for x in range(step // 2, CLIENT_W, step):
                if any(x0 <= x < x1 and y0 <= y < y1 for (x0, y0, x1, y1) in exclude):
                    continue
                e = self.expected(x, y, skip)
                if e is None:
                    continue
                compared += 1
                got = frame.at(x, y)
                if not close(e[0], got):
                    bad += 1
                    if len(shown) < 5:
                        shown.append((x, y, e[1], e[0], got))
        return compared, shown, bad

    def moving_areas(self):
        """Rectangles where the hammer, the enemy with its bar, or the bullet may show by the time
        a grab is taken."""
        areas = []
        k = self.sprites["Kladivo"]
        areas.append((k["Left"] - 1, 0, k["Left"] + k["Width"] + 1, 520))
        e, bar = self.sprites["ImageEnemy"], self.sprites["ZivotEnemy"]
        base = self.state["EnemyBaseX"]
        lo = min(e["Left"], base, bar["Left"]) - 10
        hi = max(e["Left"], base) + e["Width"] + 125
        hi = max(hi, bar["Left"] + 137 + 125)
        areas.append((lo, min(e["Top"], bar["Top"]) - 2, hi, e["Top"] + e["Height"] + 2))
        b = self.sprites["ImageBullet"]
        if b["Visible"]:
            areas.append((0, b["Top"] - 2, CLIENT_W, b["Top"] + b["Height"] + 2))
        return areas


def label_area(dump):
    """Where the coin counter's text lies: right of the coin icon, up to the window's edge."""
    lab = dump["Label1"]
    return (lab["Left"] - 4, lab["Top"] - 4, CLIENT_W, lab["Top"] + 30)


def find_sprite_left(frame, pic, top, lefts, transparent=True, samples=240, hide=(), min_seen=0.4):
    """Among candidate Lefts, the one where the picture drawn at `top` matches the frame best,
    with the share of matching sample points. Inside the `hide` rectangles (x0, y0, x1, y1),
    where something drawn over the sprite may stand, a point counts only when it matches; a Left
    where fewer than `min_seen` of the points count cannot be told and is left out."""
    points = []
    step = max(1, (pic.width * pic.height) // (samples * 4))
    for i in range(0, pic.width * pic.height, step):
        x, y = i % pic.width, i // pic.width
        if pic.opaque(x, y, transparent) and 0 <= top + y < frame.height:
            points.append((x, y, pic.at(x, y)))
    best, best_share = None, -1.0
    for left in lefts:
        inside = [(x, y, c) for (x, y, c) in points if 0 <= left + x < frame.width]
        if not inside:
            continue
        if hide:
            counted = matched = 0
            for (x, y, c) in inside:
                px, py = left + x, top + y
                ok = close(frame.at(px, py), c)
                if not ok and any(x0 <= px < x1 and y0 <= py < y1 for (x0, y0, x1, y1) in hide):
                    continue
                counted += 1
                matched += ok
            if counted < min_seen * len(inside):
                continue
            share = matched / counted
        else:
            share = sum(1 for (x, y, c) in inside if close(frame.at(left + x, top + y), c)) / len(inside)
        if share > best_share:
            best, best_share = left, share
    return best, best_share


def hammer_top(frame, pic, left):
    """Which of its resting heights 0, 15, ... 360 the hammer shows at, and how well it matches."""
    best, best_share = None, -1.0
    for top in range(0, 361, 15):
        _, share = find_sprite_left(frame, pic, top, [left], samples=150)
        if share > best_share:
            best, best_share = top, share
    return best, best_share


def bar_width(frame, pic, lefts, top=315):
    """The health bar's shown width: at the Left where its first columns match best, the number
    of its columns (of 137) that match the bar's picture along two rows."""
    rows = [top + 8, top + 20]
    best_left, best_cols = None, 0
    for left in lefts:
        cols = 0
        for x in range(min(137, pic.width)):
            if not 0 <= left + x < frame.width:
                break
            if all(close(frame.at(left + x, y), pic.at(x, y - top)) for y in rows):
                cols += 1
            else:
                break
        if cols > best_cols:
            best_left, best_cols = left, cols
    return best_left, best_cols
