#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Draw every picture of the Lectern sample book "Основы информатики".

Usage:  python3 tools/draw_images.py [output-folder]

Needs Python 3 with Pillow (Debian: apt-get install -y python3-pil) and the
DejaVu fonts (apt-get install -y fonts-dejavu-core).  The output goes to
images/ beside this folder unless another folder is given.  The output is
deterministic: no clock, no unseeded randomness.

The pictures are numbered IMG0 ... IMG<k> in the order in which the pages of
the book first refer to them (page 0 to page 49).  The list IMAGES below keeps
that order, so the number of a picture is its index in the list.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
_fonts = {}


def font(size, bold=False, mono=False, serif=False, italic=False):
    if mono:
        name = "DejaVuSansMono-Bold.ttf" if bold else "DejaVuSansMono.ttf"
    elif serif:
        name = "DejaVuSerif-Bold.ttf" if bold else ("DejaVuSerif-Italic.ttf" if italic else "DejaVuSerif.ttf")
    else:
        name = "DejaVuSans-Bold.ttf" if bold else ("DejaVuSans-Oblique.ttf" if italic else "DejaVuSans.ttf")
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    return _fonts[key]


# A small palette shared by the diagrams.
INK = (34, 40, 49)
BLUE = (52, 101, 164)
LBLUE = (214, 230, 247)
GREEN = (78, 154, 6)
LGREEN = (223, 240, 208)
RED = (204, 0, 0)
LRED = (250, 220, 220)
ORANGE = (230, 126, 34)
LORANGE = (253, 235, 208)
VIOLET = (117, 80, 123)
LVIOLET = (232, 222, 236)
GREY = (136, 138, 133)
LGREY = (238, 238, 236)
YELLOW = (252, 233, 79)
WHITE = (255, 255, 255)


def canvas(w, h, bg=WHITE):
    img = Image.new("RGB", (w, h), bg)
    return img, ImageDraw.Draw(img)


def tsize(d, s, f):
    b = d.textbbox((0, 0), s, font=f)
    return b[2] - b[0], b[3] - b[1]


def text_c(d, xy, s, f, fill=INK):
    """Text centred on the point xy (several lines allowed)."""
    d.multiline_text(xy, s, font=f, fill=fill, anchor="mm", align="center", spacing=3)


def text_l(d, xy, s, f, fill=INK):
    d.text(xy, s, font=f, fill=fill, anchor="lm")


def box(d, x0, y0, x1, y1, label="", fill=LBLUE, outline=BLUE, f=None, radius=8, width=2, color=INK):
    if radius:
        d.rounded_rectangle((x0, y0, x1, y1), radius=radius, fill=fill, outline=outline, width=width)
    else:
        d.rectangle((x0, y0, x1, y1), fill=fill, outline=outline, width=width)
    if label:
        text_c(d, ((x0 + x1) / 2, (y0 + y1) / 2), label, f or font(15), color)


def arrow(d, p0, p1, fill=INK, width=2, head=10):
    x0, y0 = p0
    x1, y1 = p1
    ang = math.atan2(y1 - y0, x1 - x0)
    bx = x1 - head * math.cos(ang)
    by = y1 - head * math.sin(ang)
    d.line((x0, y0, bx, by), fill=fill, width=width)
    left = (bx + head * 0.5 * math.sin(ang), by - head * 0.5 * math.cos(ang))
    right = (bx - head * 0.5 * math.sin(ang), by + head * 0.5 * math.cos(ang))
    d.polygon([(x1, y1), left, right], fill=fill)


def polyarrow(d, pts, fill=INK, width=2, head=10):
    for a, b in zip(pts[:-2], pts[1:-1]):
        d.line((a[0], a[1], b[0], b[1]), fill=fill, width=width)
    arrow(d, pts[-2], pts[-1], fill, width, head)


def title(d, w, s, y=18, size=17):
    text_c(d, (w / 2, y), s, font(size, bold=True))


def lerp(c0, c1, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def vgradient(w, h, c0, c1):
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line((0, y, w, y), fill=lerp(c0, c1, y / max(1, h - 1)))
    return img


# ---------------------------------------------------------------- pictures

def cover():
    w, h = 400, 540
    rnd = random.Random(1)
    img = vgradient(w, h, (16, 38, 86), (18, 118, 134)).convert("RGBA")
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    f = font(13, mono=True)
    for y in range(6, h, 18):
        for x in range(4, w, 13):
            if rnd.random() < 0.55:
                d.text((x, y), rnd.choice("01"), font=f, fill=(180, 230, 255, rnd.randint(25, 70)))
    for _ in range(14):
        x, y = rnd.randrange(0, w, 20), rnd.randrange(0, h, 20)
        pts = [(x, y)]
        for _ in range(rnd.randint(3, 6)):
            if rnd.random() < 0.5:
                x += rnd.choice((-1, 1)) * rnd.randrange(20, 100, 20)
            else:
                y += rnd.choice((-1, 1)) * rnd.randrange(20, 100, 20)
            pts.append((x, y))
        d.line(pts, fill=(120, 220, 230, 150), width=2)
        for px, py in (pts[0], pts[-1]):
            d.ellipse((px - 4, py - 4, px + 4, py + 4), fill=(250, 220, 120, 220))
    layer = layer.filter(ImageFilter.GaussianBlur(0.6))
    img = Image.alpha_composite(img, layer)
    panel = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(panel)
    d.rounded_rectangle((30, 170, w - 30, 360), radius=18, fill=(255, 255, 255, 215))
    img = Image.alpha_composite(img, panel).convert("RGB")
    d = ImageDraw.Draw(img)
    text_c(d, (w / 2, 235), "Основы\nинформатики", font(38, bold=True), (16, 38, 86))
    text_c(d, (w / 2, 320), "учебное пособие", font(18, serif=True, italic=True), (60, 70, 90))
    text_c(d, (w / 2, 480), "0 1 0 1   1 0 1 1   0 1 1 0", font(16, mono=True), (230, 240, 250))
    return img


def bullet():
    img = Image.new("P", (12, 12), 0)
    img.putpalette([255, 255, 255, 52, 101, 164, 114, 159, 207, 255, 255, 255] + [0] * (256 * 3 - 12))
    d = ImageDraw.Draw(img)
    d.ellipse((1, 1, 10, 10), fill=1)
    d.ellipse((3, 3, 6, 6), fill=2)
    img.info["transparency"] = 0
    return img


def small_icon(draw_fn):
    big = Image.new("RGB", (128, 128), WHITE)
    draw_fn(ImageDraw.Draw(big))
    small = big.resize((32, 32), Image.LANCZOS)
    return small.quantize(colors=32, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def info_icon():
    def draw(d):
        d.ellipse((6, 6, 122, 122), fill=BLUE)
        d.ellipse((54, 26, 74, 46), fill=WHITE)
        d.rounded_rectangle((55, 56, 73, 104), radius=6, fill=WHITE)
    return small_icon(draw)


def lock_icon():
    def draw(d):
        d.arc((30, 8, 98, 80), start=180, end=360, fill=GREY, width=14)
        d.line((37, 44, 37, 62), fill=GREY, width=14)
        d.line((91, 44, 91, 62), fill=GREY, width=14)
        d.rounded_rectangle((18, 56, 110, 122), radius=10, fill=(237, 170, 40), outline=(160, 100, 10), width=4)
        d.ellipse((54, 72, 74, 92), fill=INK)
        d.polygon([(58, 88), (70, 88), (74, 110), (54, 110)], fill=INK)
    return small_icon(draw)


def comm_scheme():
    w, h = 660, 210
    img, d = canvas(w, h)
    title(d, w, "Схема передачи информации")
    labels = ["Источник", "Кодер\n(передатчик)", "Канал\nсвязи", "Декодер\n(приёмник)", "Получатель"]
    fills = [(LGREEN, GREEN), (LBLUE, BLUE), (LORANGE, ORANGE), (LBLUE, BLUE), (LGREEN, GREEN)]
    bw, gap, y0, y1 = 104, 30, 80, 150
    x = 16
    centers = []
    for lab, (fl, ol) in zip(labels, fills):
        box(d, x, y0, x + bw, y1, lab, fl, ol, font(14))
        centers.append(x)
        x += bw + gap
    for i in range(4):
        arrow(d, (centers[i] + bw + 2, 115), (centers[i + 1] - 2, 115), width=3)
    cx = centers[2] + bw / 2
    box(d, cx - 40, 40, cx + 40, 62, "Шум", LRED, RED, font(13), radius=4)
    arrow(d, (cx, 62), (cx, y0 - 2), RED, 2, 9)
    text_c(d, (w / 2, 185), "сообщение → сигнал → сигнал с помехами → сообщение", font(13, italic=True), GREY)
    return img


def bits_bytes():
    w, h = 580, 210
    img, d = canvas(w, h)
    bits = "01000001"
    cw, x0, y0 = 56, 66, 60
    for i, b in enumerate(bits):
        fill = LBLUE if b == "1" else LGREY
        box(d, x0 + i * cw, y0, x0 + (i + 1) * cw, y0 + 56, b, fill, BLUE, font(26, mono=True, bold=True), radius=0)
    text_c(d, (x0 + cw * 7.5, 32), "1 бит", font(14, bold=True), RED)
    arrow(d, (x0 + cw * 7.5, 42), (x0 + cw * 7.5, y0 - 2), RED)
    d.line((x0, 130, x0, 140, x0 + 8 * cw, 140, x0 + 8 * cw, 130), fill=INK, width=2)
    d.line((x0 + 4 * cw, 140, x0 + 4 * cw, 150), fill=INK, width=2)
    text_c(d, (x0 + 4 * cw, 166), "1 байт = 8 бит", font(16, bold=True))
    text_c(d, (w / 2, 195), "01000001₂ = 65₁₀ — код латинской буквы «A»", font(14), BLUE)
    return img


def guess_tree():
    w, h = 660, 330
    img, d = canvas(w, h)
    title(d, w, "Угадываем число от 1 до 8 за три вопроса")
    f = font(13)
    levels = [[(w / 2, 70, "≤ 4?")],
              [(w / 4, 150, "≤ 2?"), (3 * w / 4, 150, "≤ 6?")]]
    row3 = []
    for i, q in enumerate(["≤ 1?", "≤ 3?", "≤ 5?", "≤ 7?"]):
        row3.append((w / 8 + i * w / 4, 225, q))
    levels.append(row3)
    leaves = [(w / 16 + i * w / 8, 300, str(i + 1)) for i in range(8)]
    for lvl, nxt in ((levels[0], levels[1]), (levels[1], levels[2]), (levels[2], leaves)):
        for i, (x, y, _) in enumerate(lvl):
            for j, lab in ((2 * i, "да"), (2 * i + 1, "нет")):
                nx, ny, _ = nxt[j]
                d.line((x, y + 14, nx, ny - 14), fill=GREY, width=2)
                text_c(d, ((x + nx) / 2 + (-14 if j % 2 == 0 else 14), (y + ny) / 2), lab, font(11), GREY)
    for lvl in levels:
        for x, y, q in lvl:
            box(d, x - 34, y - 14, x + 34, y + 14, q, LBLUE, BLUE, f, radius=12)
    for x, y, q in leaves:
        box(d, x - 16, y - 14, x + 16, y + 14, q, LGREEN, GREEN, font(14, bold=True), radius=14)
    return img


def bar_chart_jpeg(w, h, heading, labels, values, unit, color0, color1, note):
    img = vgradient(w, h, (250, 250, 252), (226, 232, 242))
    d = ImageDraw.Draw(img)
    title(d, w, heading)
    left, right, top, bottom = 60, w - 20, 50, h - 60
    vmax = max(values) * 1.15
    for k in range(0, 6):
        v = vmax * k / 5
        y = bottom - (bottom - top) * k / 5
        d.line((left, y, right, y), fill=(200, 205, 215), width=1)
        d.text((left - 8, y), ("%.0f" % v), font=font(11), fill=GREY, anchor="rm")
    n = len(values)
    slot = (right - left) / n
    for i, (lab, v) in enumerate(zip(labels, values)):
        x0 = left + i * slot + slot * 0.18
        x1 = left + (i + 1) * slot - slot * 0.18
        y0 = bottom - (bottom - top) * v / vmax
        for yy in range(int(y0), bottom):
            t = (yy - y0) / max(1, bottom - y0)
            d.line((x0, yy, x1, yy), fill=lerp(color0, color1, t))
        d.text(((x0 + x1) / 2, y0 - 4), ("%.2f" % v).replace(".", ","), font=font(11), fill=INK, anchor="mb")
        d.text(((x0 + x1) / 2, bottom + 6), lab, font=font(15, bold=True), fill=INK, anchor="mt")
    d.line((left, bottom, right, bottom), fill=INK, width=2)
    d.line((left, top - 10, left, bottom), fill=INK, width=2)
    d.text((left - 50, top - 28), unit, font=font(11), fill=GREY)
    text_c(d, (w / 2, h - 18), note, font(12, italic=True), GREY)
    return img.filter(ImageFilter.SMOOTH)


def letter_freq():
    labels = list("оеаинтсрвл")
    values = [10.97, 8.45, 8.01, 7.35, 6.70, 6.26, 5.47, 4.73, 4.54, 4.40]
    return bar_chart_jpeg(640, 360, "Частота десяти самых частых букв русского текста",
                          labels, values, "частота, %", (70, 130, 200), (20, 60, 120),
                          "по данным частотного анализа больших корпусов текстов")


def char_code():
    w, h = 660, 190
    img, d = canvas(w, h)
    title(d, w, "Буква «Ж» в кодировке Windows-1251")
    box(d, 20, 60, 120, 150, "Ж", LGREEN, GREEN, font(54, serif=True, bold=True))
    box(d, 180, 75, 330, 135, "198₁₀ = C6₁₆", LORANGE, ORANGE, font(17, bold=True))
    bits = "11000110"
    x0 = 390
    for i, b in enumerate(bits):
        box(d, x0 + i * 32, 85, x0 + (i + 1) * 32, 125, b, LBLUE if b == "1" else LGREY, BLUE,
            font(18, mono=True, bold=True), radius=0)
    arrow(d, (122, 105), (178, 105), width=3)
    arrow(d, (332, 105), (388, 105), width=3)
    text_c(d, (150, 160), "символ", font(12), GREY)
    text_c(d, (255, 160), "номер в таблице", font(12), GREY)
    text_c(d, (518, 160), "один байт в памяти", font(12), GREY)
    return img


BE_GLYPH = ["11111110", "11000000", "11000000", "11000000", "11111100",
            "11000110", "11000110", "11000110", "11111100", "00000000"]


def raster_grid():
    w, h = 460, 330
    img, d = canvas(w, h)
    title(d, w, "Растровое изображение буквы «Б»")
    c, x0, y0 = 26, 24, 44
    for r, row in enumerate(BE_GLYPH):
        for k, b in enumerate(row):
            d.rectangle((x0 + k * c, y0 + r * c, x0 + (k + 1) * c, y0 + (r + 1) * c),
                        fill=INK if b == "1" else WHITE, outline=(190, 190, 190))
    f = font(14, mono=True)
    for r, row in enumerate(BE_GLYPH):
        d.text((x0 + 8 * c + 30, y0 + r * c + c / 2), row, font=f, fill=BLUE if "1" in row else GREY, anchor="lm")
    text_c(d, (x0 + 4 * c, y0 + 10 * c + 22), "8 × 10 пикселей", font(13), GREY)
    text_c(d, (x0 + 8 * c + 30 + 40, y0 + 10 * c + 22), "1 бит на пиксель", font(13), GREY)
    return img


def color_depth():
    w, h = 660, 320
    img = Image.new("RGB", (w, h), (245, 245, 245))
    d = ImageDraw.Draw(img)
    title(d, w, "Глубина цвета: чем больше бит, тем плавнее переход")
    c0, c1 = (20, 40, 110), (250, 170, 40)
    rows = [(1, "1 бит: 2 цвета"), (2, "2 бита: 4 цвета"), (4, "4 бита: 16 цветов"), (8, "8 бит: 256 цветов")]
    gx0, gx1 = 190, w - 20
    for i, (bits, lab) in enumerate(rows):
        y0 = 46 + i * 66
        levels = 2 ** bits
        for x in range(gx0, gx1):
            t = (x - gx0) / (gx1 - gx0 - 1)
            q = min(levels - 1, int(t * levels)) / (levels - 1)
            d.line((x, y0, x, y0 + 52), fill=lerp(c0, c1, q))
        d.text((20, y0 + 26), lab, font=font(15), fill=INK, anchor="lm")
    return img


def rgb_mix():
    w, h = 440, 400
    size = (w, h)
    masks = []
    for cx, cy in ((220, 150), (160, 255), (280, 255)):
        m = Image.new("L", size, 0)
        ImageDraw.Draw(m).ellipse((cx - 100, cy - 100, cx + 100, cy + 100), fill=255)
        masks.append(m)
    img = Image.merge("RGB", masks)
    d = ImageDraw.Draw(img)
    text_c(d, (w / 2, 22), "Аддитивная модель RGB", font(17, bold=True), WHITE)
    f = font(15, bold=True)
    text_c(d, (220, 100), "R", f, WHITE)
    text_c(d, (110, 290), "G", f, INK)
    text_c(d, (330, 290), "B", f, WHITE)
    text_c(d, (168, 196), "жёлтый", font(12), INK)
    text_c(d, (272, 196), "пурпурный", font(11), INK)
    text_c(d, (220, 290), "голубой", font(12), INK)
    text_c(d, (220, 225), "белый", font(12), INK)
    return img


def abacus():
    w, h = 580, 330
    img, d = canvas(w, h)
    title(d, w, "Русские счёты: на спицах отложено число 1985")
    wood, dark = (150, 95, 45), (90, 50, 20)
    fx0, fy0, fx1, fy1 = 40, 45, 470, 315
    d.rectangle((fx0, fy0, fx1, fy1), outline=dark, width=10)
    digits = [("1000", 1), ("100", 9), ("10", 8), ("1", 5)]
    top = fy0 + 30
    for i, (lab, dig) in enumerate(digits):
        y = top + i * 62
        d.line((fx0 + 5, y, fx1 - 5, y), fill=GREY, width=3)
        for k in range(10):
            if k < dig:
                x = fx0 + 24 + k * 30
            else:
                x = fx1 - 24 - (9 - k) * 30
            col = dark if k in (4, 5) else wood
            d.ellipse((x - 14, y - 17, x + 14, y + 17), fill=col, outline=(60, 30, 10))
        d.text((fx1 + 20, y), "%s → %d" % (lab, dig), font=font(15), fill=INK, anchor="lm")
    return img


def binary_weights():
    w, h = 660, 220
    img, d = canvas(w, h)
    title(d, w, "Вес разряда двоичного числа зависит от позиции")
    bits = "10110101"
    cw, x0 = 70, 50
    for i, b in enumerate(bits):
        x = x0 + i * cw
        box(d, x, 50, x + cw - 6, 100, b, LBLUE if b == "1" else LGREY, BLUE, font(26, mono=True, bold=True), radius=4)
        p = 7 - i
        text_c(d, (x + (cw - 6) / 2, 118), "2%s" % "⁰¹²³⁴⁵⁶⁷"[p], font(14), GREY)
        text_c(d, (x + (cw - 6) / 2, 142), str(2 ** p), font(15, bold=True), RED if b == "1" else GREY)
    text_c(d, (w / 2, 185), "10110101₂ = 128 + 32 + 16 + 4 + 1 = 181₁₀", font(17, bold=True))
    return img


def division_chain():
    w, h = 580, 330
    img, d = canvas(w, h)
    title(d, w, "Перевод числа 25 в двоичную систему делением на 2")
    f = font(18, mono=True)
    n, k = 25, 0
    dx, dy = 92, 46
    while n >= 2:
        x, y = 30 + k * dx, 60 + k * dy
        q, r = n // 2, n % 2
        d.text((x, y), str(n), font=f, fill=INK)
        d.line((x + 46, y - 2, x + 46, y + 26), fill=INK, width=2)
        d.line((x + 46, y + 26, x + 92, y + 26), fill=INK, width=2)
        d.text((x + 56, y), "2", font=f, fill=INK)
        d.text((x - 12, y + 24), "−", font=f, fill=GREY)
        d.text((x, y + 24), str(q * 2), font=f, fill=GREY)
        d.line((x, y + 48, x + 30, y + 48), fill=GREY, width=1)
        d.text((x + 6, y + 52), str(r), font=font(18, mono=True, bold=True), fill=RED)
        n, k = q, k + 1
    x, y = 30 + k * dx, 60 + k * dy
    d.text((x, y), str(n), font=font(18, mono=True, bold=True), fill=RED)
    text_c(d, (w - 120, 80), "последнее частное\nи остатки читаем\nснизу вверх:", font(14), INK)
    text_c(d, (w - 120, 140), "1 1 0 0 1", font(20, mono=True, bold=True), RED)
    text_c(d, (w - 120, 180), "25₁₀ = 11001₂", font(20, bold=True), BLUE)
    return img


def fraction_mult():
    w, h = 580, 260
    img, d = canvas(w, h)
    title(d, w, "Перевод дроби 0,375 в двоичную систему", size=16)
    rows = [("0,375 × 2", "0,75", "0"), ("0,75 × 2", "1,5", "1"), ("0,5 × 2", "1,0", "1")]
    f = font(17, mono=True)
    heads = ["действие", "результат", "целая часть"]
    xs = [40, 220, 380]
    for x, s in zip(xs, heads):
        d.text((x, 50), s, font=font(13, bold=True), fill=GREY)
    for i, (a, b, c) in enumerate(rows):
        y = 84 + i * 40
        d.text((xs[0], y), a, font=f, fill=INK)
        d.text((xs[1], y), b, font=f, fill=INK)
        box(d, xs[2] + 30, y - 4, xs[2] + 64, y + 28, c, LRED, RED, font(18, mono=True, bold=True), radius=4)
    arrow(d, (xs[2] + 100, 84), (xs[2] + 100, 200), RED, 2, 12)
    text_c(d, (w / 2 - 60, 226), "читаем сверху вниз:  0,375₁₀ = 0,011₂", font(17, bold=True), BLUE)
    return img


def triads_tetrads():
    w, h = 680, 270
    img, d = canvas(w, h)
    title(d, w, "Группы по три и по четыре двоичных разряда")
    bits = "1011010110"
    f = font(20, mono=True, bold=True)
    cw = 34

    def row(y, groups, results, col, lcol):
        x = 60
        for g, r in zip(groups, results):
            gw = len(g) * cw
            box(d, x, y, x + gw, y + 40, " ".join(g), lcol, col, f, radius=6)
            text_c(d, (x + gw / 2, y + 62), r, font(20, bold=True), col)
            x += gw + 16
        return x

    x = row(52, ["1", "011", "010", "110"], ["1", "3", "2", "6"], BLUE, LBLUE)
    text_l(d, (x + 10, 72), "= 1326₈", font(18, bold=True), BLUE)
    x = row(150, ["10", "1101", "0110"], ["2", "D", "6"], GREEN, LGREEN)
    text_l(d, (x + 10, 170), "= 2D6₁₆", font(18, bold=True), GREEN)
    text_c(d, (w / 2, 250), "%s₂ = 726₁₀" % bits, font(15), GREY)
    return img


def column_add():
    w, h = 480, 250
    img, d = canvas(w, h)
    title(d, w, "Сложение в столбик: 11 + 6 = 17")
    f = font(26, mono=True, bold=True)
    cw, xr = 34, 330
    a, b, s = "1011", "0110", "10001"

    def put(y, digits, col=INK, fnt=f):
        for i, ch in enumerate(reversed(digits)):
            d.text((xr - (i + 1) * cw, y), ch, font=fnt, fill=col)

    put(46, "111  ", RED, font(15, mono=True))
    put(70, a)
    put(110, b)
    d.text((xr - 6 * cw, 90), "+", font=f, fill=INK)
    d.line((xr - 5.2 * cw, 150, xr + 6, 150), fill=INK, width=2)
    put(160, s, BLUE)
    d.text((xr + 24, 70), "= 11", font=font(18), fill=GREY)
    d.text((xr + 24, 110), "= 6", font=font(18), fill=GREY)
    d.text((xr + 24, 160), "= 17", font=font(18, bold=True), fill=BLUE)
    text_c(d, (w / 2, 222), "красным показаны переносы: 1 + 1 = 10₂", font(13, italic=True), RED)
    return img


def twos_wheel():
    w, h = 460, 500
    img, d = canvas(w, h)
    cx, cy, r1, r2 = 230, 240, 190, 110
    title(d, w, "Четырёхбитные числа в дополнительном коде", y=16, size=15)
    for k in range(16):
        a0 = -90 + k * 22.5 - 11.25
        fill = LGREEN if k < 8 else LRED
        d.pieslice((cx - r1, cy - r1, cx + r1, cy + r1), a0, a0 + 22.5, fill=fill, outline=WHITE, width=2)
    d.ellipse((cx - r2 + 40, cy - r2 + 40, cx + r2 - 40, cy + r2 - 40), fill=WHITE)
    for k in range(16):
        ang = math.radians(-90 + k * 22.5)
        code = format(k, "04b")
        val = k if k < 8 else k - 16
        text_c(d, (cx + 158 * math.cos(ang), cy + 158 * math.sin(ang)), code, font(13, mono=True))
        text_c(d, (cx + 102 * math.cos(ang), cy + 102 * math.sin(ang)), str(val), font(15, bold=True),
               GREEN if val >= 0 else RED)
    text_c(d, (cx, cy - 12), "+1 →", font(14, bold=True), GREY)
    text_c(d, (cx, cy + 12), "по часовой", font(11), GREY)
    ang = math.radians(-90 + 7.5 * 22.5)
    px, py = cx + r1 * math.cos(ang), cy + r1 * math.sin(ang)
    d.line((px, py, px + 22 * math.cos(ang), py + 22 * math.sin(ang)), fill=RED, width=4)
    text_c(d, (px, py + 46), "переполнение: 7 + 1 = −8", font(12, bold=True), RED)
    return img


def venn_panel(w, h, cx, cy, region, label):
    """Return an RGB panel with two circles A and B; region(a, b) tells what to shade."""
    ra = Image.new("L", (w, h), 0)
    rb = Image.new("L", (w, h), 0)
    r = 58
    ImageDraw.Draw(ra).ellipse((cx - 36 - r, cy - r, cx - 36 + r, cy + r), fill=255)
    ImageDraw.Draw(rb).ellipse((cx + 36 - r, cy - r, cx + 36 + r, cy + r), fill=255)
    pa, pb = ra.load(), rb.load()
    img = Image.new("RGB", (w, h), WHITE)
    px = img.load()
    for y in range(cy - 90, cy + 90):
        for x in range(cx - 120, cx + 120):
            if region(pa[x, y] > 127, pb[x, y] > 127):
                px[x, y] = (150, 190, 235)
    d = ImageDraw.Draw(img)
    d.rectangle((cx - 120, cy - 90, cx + 120, cy + 90), outline=INK, width=2)
    d.ellipse((cx - 36 - r, cy - r, cx - 36 + r, cy + r), outline=INK, width=2)
    d.ellipse((cx + 36 - r, cy - r, cx + 36 + r, cy + r), outline=INK, width=2)
    text_c(d, (cx - 70, cy - 70), "A", font(15, bold=True))
    text_c(d, (cx + 70, cy - 70), "B", font(15, bold=True))
    text_c(d, (cx, cy + 108), label, font(17, bold=True), BLUE)
    return img


def venn_row(w, h, panels, between=None):
    img = Image.new("RGB", (w, h), WHITE)
    pw = w // len(panels)
    for i, (region, label) in enumerate(panels):
        p = venn_panel(pw, h, pw // 2, 110, region, label)
        img.paste(p, (i * pw, 0))
    if between:
        d = ImageDraw.Draw(img)
        for i, s in enumerate(between):
            text_c(d, ((i + 1) * pw, 110), s, font(26, bold=True))
    return img


def venn_ops():
    return venn_row(750, 250, [(lambda a, b: a and b, "A ∧ B  (И)"),
                               (lambda a, b: a or b, "A ∨ B  (ИЛИ)"),
                               (lambda a, b: not a, "¬A  (НЕ)")])


def venn_demorgan():
    return venn_row(540, 250, [(lambda a, b: not (a or b), "¬(A ∨ B)"),
                               (lambda a, b: (not a) and (not b), "¬A ∧ ¬B")], ["="])


def gate(d, x, y, sym, inputs=2, invert=False, label=""):
    """A gate drawn as in ГОСТ 2.743: a rectangle with a symbol; x, y = top-left."""
    gw, gh = 60, 80
    d.rectangle((x, y, x + gw, y + gh), fill=WHITE, outline=INK, width=2)
    text_c(d, (x + gw / 2, y + 18), sym, font(18, bold=True))
    ins = []
    for k in range(inputs):
        iy = y + gh * (k + 1) / (inputs + 1)
        d.line((x - 30, iy, x, iy), fill=INK, width=2)
        ins.append((x - 30, iy))
    oy = y + gh / 2
    ox = x + gw
    if invert:
        d.ellipse((ox, oy - 6, ox + 12, oy + 6), fill=WHITE, outline=INK, width=2)
        ox += 12
    d.line((ox, oy, x + gw + 40, oy), fill=INK, width=2)
    if label:
        text_c(d, (x + gw / 2, y + gh + 20), label, font(14))
    return ins, (x + gw + 40, oy)


def gates():
    w, h = 700, 330
    img, d = canvas(w, h)
    title(d, w, "Условные обозначения логических элементов (ГОСТ 2.743)")
    items = [("&", 2, False, "И"), ("1", 2, False, "ИЛИ"), ("1", 1, True, "НЕ"),
             ("&", 2, True, "И-НЕ"), ("1", 2, True, "ИЛИ-НЕ"), ("=1", 2, False, "Исключающее ИЛИ")]
    for i, (sym, n, inv, lab) in enumerate(items):
        x = 80 + (i % 3) * 220
        y = 50 + (i // 3) * 135
        gate(d, x, y, sym, n, inv, lab)
    return img


def half_adder():
    w, h = 620, 290
    img, d = canvas(w, h)
    title(d, w, "Полусумматор: S = A ⊕ B,  C = A ∧ B")
    ins1, out1 = gate(d, 260, 50, "=1")
    ins2, out2 = gate(d, 260, 170, "&")
    xa, xb = 90, 140
    ya, yb = ins1[0][1], ins1[1][1]
    d.text((40, ya), "A", font=font(18, bold=True), fill=BLUE, anchor="lm")
    d.text((40, yb + 30), "B", font=font(18, bold=True), fill=BLUE, anchor="lm")
    d.line((60, ya, ins1[0][0], ya), fill=INK, width=2)
    d.line((xa, ya, xa, ins2[0][1], ins2[0][0], ins2[0][1]), fill=INK, width=2)
    d.line((60, yb + 30, xb, yb + 30, xb, yb, ins1[1][0], yb), fill=INK, width=2)
    d.line((xb, yb + 30, xb, ins2[1][1], ins2[1][0], ins2[1][1]), fill=INK, width=2)
    for x, y in ((xa, ya), (xb, yb + 30)):
        d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=INK)
    d.text((out1[0] + 8, out1[1]), "S (сумма)", font=font(16, bold=True), fill=GREEN, anchor="lm")
    d.text((out2[0] + 8, out2[1]), "C (перенос)", font=font(16, bold=True), fill=RED, anchor="lm")
    return img


ROBOT_PATH = [(0, 7), (0, 5), (3, 5), (3, 2), (6, 2), (6, 0)]


def robot_grid():
    w, h = 420, 440
    img, d = canvas(w, h)
    title(d, w, "Исполнитель «Робот» на клетчатом поле")
    c, x0, y0 = 46, 26, 46
    for i in range(9):
        d.line((x0 + i * c, y0, x0 + i * c, y0 + 8 * c), fill=(200, 200, 200))
        d.line((x0, y0 + i * c, x0 + 8 * c, y0 + i * c), fill=(200, 200, 200))
    d.rectangle((x0, y0, x0 + 8 * c, y0 + 8 * c), outline=INK, width=3)
    walls = [((1, 8), (1, 6)), ((4, 3), (4, 6)), ((4, 6), (8, 6)), ((1, 1), (3, 1)), ((5, 0), (5, 2))]
    for (a, b), (e, f) in walls:
        d.line((x0 + a * c, y0 + b * c, x0 + e * c, y0 + f * c), fill=RED, width=6)
    pts = [(x0 + cx * c + c / 2, y0 + cy * c + c / 2) for cx, cy in ROBOT_PATH]
    polyarrow(d, pts, BLUE, 4, 16)
    sx, sy = pts[0]
    d.ellipse((sx - 15, sy - 15, sx + 15, sy + 15), fill=GREEN)
    text_c(d, (sx, sy), "Р", font(15, bold=True), WHITE)
    fx, fy = pts[-1]
    d.rectangle((fx - 16, fy - 16, fx + 16, fy + 16), outline=ORANGE, width=4)
    text_c(d, (w / 2, 424), "Р — робот, красные линии — стены, квадрат — цель", font(12), GREY)
    return img


def fc_terminal(d, cx, cy, s, w=120, h=36):
    box(d, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, s, LGREEN, GREEN, font(13), radius=h // 2)


def fc_process(d, cx, cy, s, w=120, h=40):
    box(d, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, s, LBLUE, BLUE, font(13), radius=0)


def fc_decision(d, cx, cy, s, w=130, h=60):
    d.polygon([(cx, cy - h / 2), (cx + w / 2, cy), (cx, cy + h / 2), (cx - w / 2, cy)], fill=LORANGE, outline=ORANGE)
    text_c(d, (cx, cy), s, font(13))


def fc_io(d, cx, cy, s, w=130, h=40):
    k = 14
    d.polygon([(cx - w / 2 + k, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2 - k, cy + h / 2),
               (cx - w / 2, cy + h / 2)], fill=LVIOLET, outline=VIOLET)
    text_c(d, (cx, cy), s, font(13))


def flow_symbols():
    w, h = 700, 210
    img, d = canvas(w, h)
    title(d, w, "Основные символы блок-схем (ГОСТ 19.701)")
    fc_terminal(d, 90, 90, "Начало")
    fc_process(d, 260, 90, "x := x + 1")
    fc_decision(d, 430, 90, "x > 0 ?")
    fc_io(d, 600, 90, "Ввод x")
    for x, s in ((90, "начало, конец"), (260, "действие"), (430, "проверка условия"), (600, "ввод, вывод")):
        text_c(d, (x, 150), s, font(13), GREY)
    return img


def flow_constructs():
    w, h = 780, 420
    img, d = canvas(w, h)
    title(d, w, "Базовые алгоритмические конструкции")
    f = font(15, bold=True)
    # следование
    cx = 120
    text_c(d, (cx, 50), "Следование", f, BLUE)
    fc_process(d, cx, 110, "действие 1")
    fc_process(d, cx, 200, "действие 2")
    fc_process(d, cx, 290, "действие 3")
    arrow(d, (cx, 70), (cx, 90))
    arrow(d, (cx, 130), (cx, 180))
    arrow(d, (cx, 220), (cx, 270))
    arrow(d, (cx, 310), (cx, 360))
    # ветвление
    cx = 390
    text_c(d, (cx, 50), "Ветвление", f, BLUE)
    arrow(d, (cx, 70), (cx, 100))
    fc_decision(d, cx, 130, "условие")
    d.text((cx - 75, 118), "да", font=font(12), fill=GREEN, anchor="rm")
    d.text((cx + 75, 118), "нет", font=font(12), fill=RED, anchor="lm")
    polyarrow(d, [(cx - 65, 130), (cx - 80, 130), (cx - 80, 200)])
    polyarrow(d, [(cx + 65, 130), (cx + 80, 130), (cx + 80, 200)])
    fc_process(d, cx - 80, 220, "серия 1", w=100)
    fc_process(d, cx + 80, 220, "серия 2", w=100)
    d.line((cx - 80, 240, cx - 80, 280, cx + 80, 280, cx + 80, 240), fill=INK, width=2)
    arrow(d, (cx, 280), (cx, 360))
    # цикл
    cx = 650
    text_c(d, (cx, 50), "Цикл с предусловием", f, BLUE)
    arrow(d, (cx, 70), (cx, 100))
    fc_decision(d, cx, 130, "условие")
    d.text((cx + 8, 172), "да", font=font(12), fill=GREEN, anchor="lm")
    arrow(d, (cx, 160), (cx, 200))
    fc_process(d, cx, 220, "тело цикла", w=110)
    d.line((cx, 240, cx, 265, cx - 85, 265, cx - 85, 85, cx, 85), fill=INK, width=2)
    d.text((cx + 70, 118), "нет", font=font(12), fill=RED, anchor="lm")
    polyarrow(d, [(cx + 65, 130), (cx + 100, 130), (cx + 100, 330), (cx, 330), (cx, 360)])
    return img


def array_row(d, x, y, values, hl=(), cw=48, f=None, fill=LBLUE, hfill=LORANGE, outline=BLUE):
    for i, v in enumerate(values):
        box(d, x + i * cw, y, x + (i + 1) * cw, y + 40, str(v), hfill if i in hl else fill, outline,
            f or font(17, bold=True), radius=0)


def bubble_sort():
    w, h = 640, 310
    img, d = canvas(w, h)
    title(d, w, "Сортировка пузырьком массива [5, 1, 4, 2, 8]")
    arr = [5, 1, 4, 2, 8]
    rows = [("исходный", list(arr), ())]
    n = len(arr)
    for p in range(n - 1):
        swapped = False
        for i in range(n - 1 - p):
            if arr[i] > arr[i + 1]:
                arr[i], arr[i + 1] = arr[i + 1], arr[i]
                swapped = True
        rows.append(("проход %d" % (p + 1), list(arr), (n - 1 - p,)))
        if not swapped:
            break
    for r, (lab, vals, hl) in enumerate(rows):
        y = 50 + r * 62
        d.text((30, y + 20), lab, font=font(14), fill=GREY, anchor="lm")
        array_row(d, 170, y, vals, hl, cw=56)
    text_c(d, (w - 100, 130), "оранжевым —\nэлемент, «всплывший»\nна своё место", font(12), ORANGE)
    text_c(d, (w - 100, 240), "в третьем проходе\nобменов нет —\nмассив упорядочен", font(12), GREEN)
    return img


BS_ARRAY = [2, 5, 8, 12, 16, 23, 38, 56, 72, 91]


def binary_search():
    w, h = 780, 290
    img, d = canvas(w, h)
    title(d, w, "Двоичный поиск числа 23 в упорядоченном массиве")
    lo, hi, target, step = 0, len(BS_ARRAY) - 1, 23, 0
    cw, x0 = 52, 120
    for i in range(len(BS_ARRAY)):
        text_c(d, (x0 + i * cw + cw / 2, 46), str(i), font(11), GREY)
    while lo <= hi:
        mid = (lo + hi) // 2
        y = 60 + step * 70
        for i, v in enumerate(BS_ARRAY):
            inside = lo <= i <= hi
            fill = LORANGE if i == mid else (LBLUE if inside else LGREY)
            box(d, x0 + i * cw, y, x0 + (i + 1) * cw, y + 40, str(v), fill, BLUE if inside else GREY,
                font(16, bold=True), radius=0, color=INK if inside else GREY)
        d.text((20, y + 20), "шаг %d" % (step + 1), font=font(14), fill=GREY, anchor="lm")
        v = BS_ARRAY[mid]
        if v == target:
            verdict = "нашли!"
        elif v < target:
            verdict = "%d < 23 → вправо" % v
        else:
            verdict = "%d > 23 → влево" % v
        d.text((x0 + 10 * cw + 10, y + 20), verdict, font=font(12), fill=INK, anchor="lm")
        if v == target:
            break
        if v < target:
            lo = mid + 1
        else:
            hi = mid - 1
        step += 1
    return img


def growth():
    w, h = 640, 420
    img = vgradient(w, h, (252, 252, 255), (232, 238, 248))
    d = ImageDraw.Draw(img)
    title(d, w, "Рост числа операций в зависимости от размера входа n")
    left, right, top, bottom = 60, w - 150, 50, h - 50
    nmax, ymax = 20.0, 100.0
    for k in range(0, 6):
        y = bottom - (bottom - top) * k / 5
        d.line((left, y, right, y), fill=(205, 210, 222))
        d.text((left - 6, y), str(int(ymax * k / 5)), font=font(11), fill=GREY, anchor="rm")
    for k in range(0, 5):
        x = left + (right - left) * k / 4
        d.line((x, top, x, bottom), fill=(205, 210, 222))
        d.text((x, bottom + 6), str(int(nmax * k / 4)), font=font(11), fill=GREY, anchor="mt")
    curves = [("log₂ n", lambda n: math.log2(n), GREEN), ("n", lambda n: n, BLUE),
              ("n·log₂ n", lambda n: n * math.log2(n), ORANGE), ("n²", lambda n: n * n, RED)]
    for i, (lab, fn, col) in enumerate(curves):
        pts = []
        steps = 400
        for s in range(steps + 1):
            n = 1 + (nmax - 1) * s / steps
            v = fn(n)
            if v > ymax:
                break
            pts.append((left + (right - left) * n / nmax, bottom - (bottom - top) * v / ymax))
        d.line(pts, fill=col, width=4, joint="curve")
        ly = top + 20 + i * 34
        d.line((right + 16, ly, right + 46, ly), fill=col, width=4)
        d.text((right + 54, ly), lab, font=font(15, bold=True), fill=col, anchor="lm")
    d.line((left, bottom, right, bottom), fill=INK, width=2)
    d.line((left, top, left, bottom), fill=INK, width=2)
    d.text(((left + right) / 2, h - 22), "n — количество элементов", font=font(12), fill=GREY, anchor="mm")
    return img.filter(ImageFilter.SMOOTH)


def linked_list():
    w, h = 760, 250
    img, d = canvas(w, h)
    title(d, w, "Массив и односвязный список")
    vals = [12, 7, 33, 5, 18]
    d.text((20, 70), "массив", font=font(14, bold=True), fill=BLUE, anchor="lm")
    array_row(d, 120, 50, vals, cw=60)
    for i in range(5):
        text_c(d, (150 + i * 60, 102), "[%d]" % i, font(12), GREY)
    d.text((20, 180), "список", font=font(14, bold=True), fill=GREEN, anchor="lm")
    x = 120
    for i, v in enumerate(vals):
        box(d, x, 160, x + 56, 200, str(v), LGREEN, GREEN, font(16, bold=True), radius=0)
        box(d, x + 56, 160, x + 80, 200, "", LGREY, GREEN, radius=0)
        if i < 4:
            d.ellipse((x + 64, 176, x + 72, 184), fill=INK)
            arrow(d, (x + 68, 180), (x + 112, 180))
        else:
            d.line((x + 58, 198, x + 78, 162), fill=RED, width=2)
            d.text((x + 90, 180), "конец (null)", font=font(12), fill=RED, anchor="lm")
        x += 112
    text_c(d, (150, 222), "голова", font(12), GREY)
    return img


def stack_queue():
    w, h = 660, 310
    img, d = canvas(w, h)
    title(d, w, "Стек (LIFO) и очередь (FIFO)")
    # stack
    sx = 70
    d.line((sx, 80, sx, 270, sx + 110, 270, sx + 110, 80), fill=INK, width=3)
    for i, v in enumerate(["A", "B", "C", "D"]):
        y = 270 - (i + 1) * 44
        box(d, sx + 6, y + 3, sx + 104, y + 41, v, LORANGE if v == "D" else LBLUE, BLUE, font(17, bold=True), radius=4)
    arrow(d, (sx + 150, 50), (sx + 80, 80), GREEN, 3)
    text_c(d, (sx + 190, 42), "push (положить)", font(13), GREEN)
    arrow(d, (sx + 30, 80), (sx - 30, 50), RED, 3)
    text_c(d, (sx - 20, 38), "pop (взять)", font(13), RED)
    text_c(d, (sx + 55, 292), "вершина стека — D", font(12), GREY)
    # queue
    qx = 330
    d.line((qx, 150, qx + 250, 150), fill=INK, width=3)
    d.line((qx, 200, qx + 250, 200), fill=INK, width=3)
    for i, v in enumerate(["A", "B", "C", "D"]):
        x = qx + 10 + i * 60
        box(d, x, 155, x + 50, 195, v, LORANGE if v == "A" else LGREEN, GREEN, font(17, bold=True), radius=4)
    arrow(d, (qx + 300, 175), (qx + 256, 175), GREEN, 3)
    text_c(d, (qx + 290, 230), "в конец\n(enqueue)", font(12), GREEN)
    arrow(d, (qx - 4, 175), (qx - 48, 175), RED, 3)
    text_c(d, (qx - 30, 230), "из начала\n(dequeue)", font(12), RED)
    return img


def bin_tree():
    w, h = 620, 330
    img, d = canvas(w, h)
    title(d, w, "Двоичное дерево поиска")
    nodes = {50: (310, 70), 30: (170, 160), 70: (450, 160), 20: (95, 250), 40: (245, 250),
             60: (375, 250), 80: (525, 250)}
    edges = [(50, 30), (50, 70), (30, 20), (30, 40), (70, 60), (70, 80)]
    for a, b in edges:
        d.line((*nodes[a], *nodes[b]), fill=GREY, width=3)
    for k, (x, y) in nodes.items():
        fill = LORANGE if k == 50 else (LGREEN if k in (20, 40, 60, 80) else LBLUE)
        d.ellipse((x - 26, y - 26, x + 26, y + 26), fill=fill, outline=BLUE, width=2)
        text_c(d, (x, y), str(k), font(17, bold=True))
    text_c(d, (310, 30 + 2), "", font(12))
    text_c(d, (385, 60), "корень", font(12), ORANGE)
    text_c(d, (w / 2, 300), "слева от узла — меньшие ключи, справа — большие; зелёные узлы — листья",
           font(12), GREY)
    return img


GRAPH_V = {"А": (70, 170), "Б": (210, 70), "В": (210, 270), "Г": (370, 170), "Д": (450, 290), "Е": (510, 90)}
GRAPH_E = [("А", "Б", 4), ("А", "В", 2), ("Б", "В", 1), ("Б", "Г", 5), ("В", "Г", 8),
           ("В", "Д", 10), ("Г", "Д", 2), ("Г", "Е", 6), ("Д", "Е", 3)]


def graph():
    w, h = 580, 340
    img, d = canvas(w, h)
    title(d, w, "Взвешенный неориентированный граф")
    short = {("А", "В"), ("В", "Б"), ("Б", "Г"), ("Г", "Д"), ("Д", "Е")}
    for a, b, wt in GRAPH_E:
        on = (a, b) in short or (b, a) in short
        d.line((*GRAPH_V[a], *GRAPH_V[b]), fill=ORANGE if on else GREY, width=5 if on else 2)
        mx = (GRAPH_V[a][0] + GRAPH_V[b][0]) / 2
        my = (GRAPH_V[a][1] + GRAPH_V[b][1]) / 2
        d.ellipse((mx - 12, my - 12, mx + 12, my + 12), fill=WHITE, outline=GREY)
        text_c(d, (mx, my), str(wt), font(13, bold=True))
    for k, (x, y) in GRAPH_V.items():
        d.ellipse((x - 22, y - 22, x + 22, y + 22), fill=LBLUE, outline=BLUE, width=2)
        text_c(d, (x, y), k, font(17, bold=True))
    text_c(d, (w / 2, 322), "оранжевым выделен кратчайший путь из А в Е (длина 13)", font(12), ORANGE)
    return img


def board():
    w, h = 640, 400
    rnd = random.Random(7)
    img = Image.new("RGB", (w, h), (24, 92, 52))
    px = img.load()
    for y in range(h):
        for x in range(w):
            n = rnd.randint(-9, 9)
            r, g, b = px[x, y]
            px[x, y] = (r + n, g + n + int(8 * math.sin(x / 37.0)), b + n)
    d = ImageDraw.Draw(img)
    gold = (201, 168, 76)
    for _ in range(70):
        x, y = rnd.randrange(10, w - 10, 8), rnd.randrange(10, h - 10, 8)
        pts = [(x, y)]
        for _ in range(rnd.randint(2, 4)):
            if rnd.random() < 0.5:
                x = min(w - 5, max(5, x + rnd.choice((-1, 1)) * rnd.randrange(16, 120, 8)))
            else:
                y = min(h - 5, max(5, y + rnd.choice((-1, 1)) * rnd.randrange(16, 120, 8)))
            pts.append((x, y))
        d.line(pts, fill=(60, 150, 90), width=2)
        d.ellipse((pts[-1][0] - 3, pts[-1][1] - 3, pts[-1][0] + 3, pts[-1][1] + 3), fill=gold)
    # процессорный разъём и процессор
    d.rectangle((240, 110, 400, 270), fill=(210, 210, 200), outline=(120, 120, 110), width=3)
    d.rectangle((262, 132, 378, 248), fill=(170, 175, 180), outline=(90, 90, 95), width=2)
    text_c(d, (320, 190), "CPU", font(26, bold=True), (70, 70, 80))
    # слоты памяти
    for i in range(4):
        x = 450 + i * 26
        d.rectangle((x, 40, x + 14, 360), fill=(30, 30, 34), outline=(10, 10, 10))
        d.rectangle((x + 3, 44, x + 11, 356), fill=(60, 60, 70))
    # микросхемы
    for (x, y, cw, ch) in ((60, 60, 90, 60), (70, 290, 120, 70), (260, 310, 70, 50), (40, 170, 60, 80)):
        d.rectangle((x, y, x + cw, y + ch), fill=(28, 28, 30), outline=(60, 60, 64), width=2)
        for k in range(x + 6, x + cw - 4, 9):
            d.line((k, y - 5, k, y), fill=gold, width=3)
            d.line((k, y + ch, k, y + ch + 5), fill=gold, width=3)
    for i in range(12):
        x, y = 200 + (i % 6) * 12, 70 + (i // 6) * 16
        d.ellipse((x, y, x + 9, y + 9), fill=(40, 40, 120), outline=(200, 200, 210))
    img = img.filter(ImageFilter.GaussianBlur(0.8))
    light = vgradient(w, h, (255, 255, 255), (0, 0, 0))
    return Image.blend(img, light, 0.12)


def von_neumann():
    w, h = 660, 350
    img, d = canvas(w, h)
    title(d, w, "Структура ЭВМ по фон Нейману")
    d.rounded_rectangle((200, 50, 460, 190), radius=12, outline=BLUE, width=3, fill=(245, 249, 255))
    text_c(d, (330, 66), "Процессор", font(15, bold=True), BLUE)
    box(d, 215, 85, 325, 175, "Устройство\nуправления", LBLUE, BLUE, font(13))
    box(d, 335, 85, 445, 175, "АЛУ\n(арифметико-\nлогическое\nустройство)", LORANGE, ORANGE, font(12))
    box(d, 240, 250, 420, 320, "Память\n(программы и данные)", LGREEN, GREEN, font(14))
    box(d, 20, 90, 140, 150, "Устройства\nввода", LVIOLET, VIOLET, font(13))
    box(d, 520, 90, 640, 150, "Устройства\nвывода", LVIOLET, VIOLET, font(13))
    arrow(d, (140, 120), (198, 120), width=3)
    arrow(d, (462, 120), (518, 120), width=3)
    arrow(d, (300, 192), (300, 248), width=3)
    arrow(d, (360, 248), (360, 192), width=3)
    text_c(d, (230, 220), "команды,\nданные", font(11), GREY)
    text_c(d, (420, 220), "результаты", font(11), GREY)
    return img


def instr_cycle():
    w, h = 480, 430
    img, d = canvas(w, h)
    title(d, w, "Цикл выполнения команды")
    cx, cy, r = 240, 230, 130
    steps = ["1. Выборка\nкоманды", "2. Декодирование", "3. Выполнение", "4. Запись\nрезультата"]
    cols = [(LBLUE, BLUE), (LORANGE, ORANGE), (LGREEN, GREEN), (LVIOLET, VIOLET)]
    pos = []
    for i in range(4):
        a = math.radians(-90 + 90 * i)
        pos.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    for i in range(4):
        a0 = -90 + 90 * i + 22
        d.arc((cx - r, cy - r, cx + r, cy + r), a0, a0 + 46, fill=GREY, width=4)
        a1 = math.radians(a0 + 46)
        tip = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        back = math.radians(a0 + 38)
        arrow(d, (cx + r * math.cos(back), cy + r * math.sin(back)), tip, GREY, 4, 14)
    for (x, y), s, (fl, ol) in zip(pos, steps, cols):
        box(d, x - 78, y - 26, x + 78, y + 26, s, fl, ol, font(13))
    text_c(d, (cx, cy), "счётчик\nкоманд\n+1", font(14, bold=True), GREY)
    return img


def memory_layout():
    w, h = 680, 390
    img, d = canvas(w, h)
    title(d, w, "Память процесса и порядок байтов")
    x0, x1 = 110, 290
    regions = [("Стек ↓", 50, 110, LORANGE, ORANGE), ("свободно", 110, 190, WHITE, GREY),
               ("Куча ↑", 190, 240, LGREEN, GREEN), ("Данные", 240, 290, LVIOLET, VIOLET),
               ("Код программы", 290, 350, LBLUE, BLUE)]
    for lab, y0, y1, fl, ol in regions:
        d.rectangle((x0, y0, x1, y1), fill=fl, outline=ol, width=2)
        text_c(d, ((x0 + x1) / 2, (y0 + y1) / 2), lab, font(14, bold=lab != "свободно"))
    d.text((x0 - 8, 54), "старшие\nадреса", font=font(11), fill=GREY, anchor="ra")
    d.text((x0 - 8, 318), "младшие\nадреса", font=font(11), fill=GREY, anchor="ra")
    text_c(d, ((x0 + x1) / 2, 372), "адресное пространство", font(12), GREY)
    # байты числа 0x12345678 в порядке little-endian
    text_c(d, (510, 60), "Число 12345678₁₆ в памяти\n(порядок little-endian)", font(13, bold=True))
    for i, b in enumerate(["78", "56", "34", "12"]):
        y = 100 + i * 52
        d.text((400, y + 22), "0x%04X" % (0x1000 + i), font=font(13, mono=True), fill=GREY, anchor="lm")
        box(d, 480, y, 600, y + 44, b, LORANGE if i == 0 else LBLUE, BLUE, font(18, mono=True, bold=True), radius=0)
    text_c(d, (540, 330), "младший байт —\nпо младшему адресу", font(12), ORANGE)
    return img


def mem_pyramid():
    w, h = 620, 390
    img, d = canvas(w, h)
    title(d, w, "Иерархия памяти")
    levels = [("Регистры", (240, 200, 200)), ("Кэш L1", (245, 215, 190)), ("Кэш L2, L3", (250, 232, 180)),
              ("Оперативная память", (220, 236, 200)), ("SSD", (200, 228, 236)), ("Жёсткий диск, облако", (210, 210, 236))]
    top, bottom, cx = 50, 350, 250
    n = len(levels)
    for i, (lab, col) in enumerate(levels):
        y0 = top + (bottom - top) * i / n
        y1 = top + (bottom - top) * (i + 1) / n
        hw0 = 20 + 200 * i / n
        hw1 = 20 + 200 * (i + 1) / n
        d.polygon([(cx - hw0, y0), (cx + hw0, y0), (cx + hw1, y1), (cx - hw1, y1)], fill=col, outline=INK)
        text_c(d, (cx, (y0 + y1) / 2), lab, font(13, bold=True))
    arrow(d, (520, 340), (520, 60), RED, 3, 14)
    text_c(d, (560, 200), "быстрее,\nдороже,\nменьше", font(12), RED)
    arrow(d, (470, 60), (470, 340), BLUE, 3, 14)
    text_c(d, (430, 200), "больше,\nдешевле,\nмедленнее", font(12), BLUE)
    return img


def access_time():
    w, h = 660, 380
    img = vgradient(w, h, (250, 250, 250), (228, 234, 244))
    d = ImageDraw.Draw(img)
    title(d, w, "Типичное время доступа (логарифмическая шкала)")
    items = [("регистр", 0.3), ("кэш L1", 1), ("кэш L2", 4), ("кэш L3", 15), ("ОЗУ", 80),
             ("SSD", 1e5), ("жёсткий диск", 1e7)]
    labels = ["0,3 нс", "1 нс", "4 нс", "15 нс", "80 нс", "100 мкс", "10 мс"]
    left, right, top = 130, w - 30, 50
    lmin, lmax = -1, 8
    for e in range(lmin, lmax + 1):
        x = left + (right - left) * (e - lmin) / (lmax - lmin)
        d.line((x, top, x, h - 40), fill=(205, 210, 222))
        d.text((x, h - 34), "10%s" % "⁻⁰¹²³⁴⁵⁶⁷⁸"[e + 1] if e >= 0 else "10⁻¹", font=font(11), fill=GREY, anchor="mt")
    for i, ((lab, v), vl) in enumerate(zip(items, labels)):
        y = top + 8 + i * 40
        xe = left + (right - left) * (math.log10(v) - lmin) / (lmax - lmin)
        for x in range(left, int(xe)):
            t = (x - left) / max(1, right - left)
            d.line((x, y, x, y + 26), fill=lerp((90, 170, 90), (200, 60, 40), t))
        d.text((left - 8, y + 13), lab, font=font(13), fill=INK, anchor="rm")
        d.text((xe + 6, y + 13), vl, font=font(12, bold=True), fill=INK, anchor="lm")
    d.text(((left + right) / 2, h - 14), "наносекунды (нс)", font=font(11), fill=GREY, anchor="mm")
    return img.filter(ImageFilter.SMOOTH)


def keyboard():
    w, h = 740, 240
    img, d = canvas(w, h, (236, 238, 240))
    title(d, w, "Русская раскладка ЙЦУКЕН (основные ряды)")
    rows = [("ЙЦУКЕНГШЩЗХЪ", "QWERTYUIOP[]", 20), ("ФЫВАПРОЛДЖЭ", "ASDFGHJKL;'", 42), ("ЯЧСМИТЬБЮ", "ZXCVBNM,.", 66)]
    k = 54
    for r, (ru, en, off) in enumerate(rows):
        y = 46 + r * (k + 8)
        for i, (a, b) in enumerate(zip(ru, en)):
            x = off + i * (k + 6)
            d.rounded_rectangle((x + 2, y + 3, x + k + 2, y + k + 3), radius=7, fill=(170, 172, 176))
            d.rounded_rectangle((x, y, x + k, y + k), radius=7, fill=WHITE, outline=(150, 150, 156))
            d.text((x + 8, y + 6), b, font=font(11), fill=GREY)
            text_c(d, (x + k / 2 + 5, y + k / 2 + 5), a, font(20, bold=True), BLUE)
    return img


def sampling():
    w, h = 680, 330
    img, d = canvas(w, h)
    title(d, w, "Дискретизация и квантование звукового сигнала")
    left, right, mid, amp = 60, w - 30, 170, 110

    def sig(t):
        return 0.7 * math.sin(2 * math.pi * t * 1.5) + 0.3 * math.sin(2 * math.pi * t * 4.0)

    levels = 8
    for k in range(levels + 1):
        y = mid - amp + 2 * amp * k / levels
        d.line((left, y, right, y), fill=(225, 225, 225))
    pts = [(left + (right - left) * s / 600, mid - amp * sig(s / 600)) for s in range(601)]
    d.line(pts, fill=BLUE, width=3)
    n = 24
    prev = None
    for s in range(n + 1):
        t = s / n
        x = left + (right - left) * t
        q = round((sig(t) + 1) / 2 * levels) / levels * 2 - 1
        y = mid - amp * q
        if prev:
            d.line((prev[0], prev[1], x, prev[1], x, y), fill=ORANGE, width=2)
        d.line((x, mid, x, mid - amp * sig(t)), fill=(190, 190, 190))
        d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=RED)
        prev = (x, y)
    d.line((left, mid, right, mid), fill=INK, width=1)
    d.line((left, mid - amp - 10, left, mid + amp + 10), fill=INK, width=2)
    text_c(d, (w / 2, 305), "синяя линия — исходный сигнал, красные точки — отсчёты, оранжевая ступенька — цифровой сигнал",
           font(11), GREY)
    d.text((left + 4, mid - amp - 14), "амплитуда", font=font(11), fill=GREY, anchor="lb")
    d.text((right, mid + 6), "время", font=font(11), fill=GREY, anchor="ra")
    return img


def waveform():
    w, h = 640, 220
    rnd = random.Random(3)
    img = vgradient(w, h, (20, 24, 40), (36, 48, 80))
    d = ImageDraw.Draw(img)
    mid = h / 2 + 8
    for x in range(20, w - 20):
        t = (x - 20) / (w - 40)
        env = max(0.0, math.sin(math.pi * t * 3.0)) ** 0.7 * (0.6 + 0.4 * math.sin(t * 17.0))
        a = env * (0.6 + 0.4 * rnd.random()) * 80
        col = lerp((80, 200, 255), (255, 120, 200), t)
        d.line((x, mid - a, x, mid + a), fill=col)
    d.line((20, mid, w - 20, mid), fill=(120, 130, 160))
    text_c(d, (w / 2, 16), "Звуковая волна фразы (осциллограмма)", font(14, bold=True), (230, 236, 250))
    return img.filter(ImageFilter.SMOOTH)


def sw_layers():
    w, h = 580, 330
    img, d = canvas(w, h)
    title(d, w, "Уровни программного обеспечения")
    layers = [("Пользователь", LGREY, GREY), ("Прикладные программы", LGREEN, GREEN),
              ("Системные программы и утилиты", LORANGE, ORANGE), ("Операционная система", LBLUE, BLUE),
              ("Аппаратное обеспечение", LVIOLET, VIOLET)]
    for i, (lab, fl, ol) in enumerate(layers):
        y0 = 46 + i * 54
        inset = 30 + i * 0
        box(d, inset, y0, w - inset, y0 + 44, lab, fl, ol, font(15, bold=True), radius=6)
    return img


def rings():
    w, h = 460, 460
    img, d = canvas(w, h)
    title(d, w, "Кольца защиты процессора x86")
    cx, cy = 230, 245
    data = [(190, LGREEN, "кольцо 3: приложения"), (145, LORANGE, "кольца 1–2"), (100, LBLUE, ""), (55, LRED, "")]
    for r, col, _ in data:
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col, outline=INK, width=2)
    text_c(d, (cx, cy), "0\nядро", font(14, bold=True), RED)
    text_c(d, (cx, cy - 78), "1", font(14, bold=True))
    text_c(d, (cx, cy - 122), "2", font(14, bold=True))
    text_c(d, (cx, cy - 167), "3", font(14, bold=True))
    text_c(d, (cx, cy + 167), "пользовательский режим", font(12), GREEN)
    text_c(d, (cx, cy + 78), "драйверы (редко)", font(11), GREY)
    return img


def proc_states():
    w, h = 680, 310
    img, d = canvas(w, h)
    title(d, w, "Состояния процесса")
    pos = {"Новый": (80, 120), "Готов": (250, 120), "Выполняется": (450, 120), "Завершён": (610, 120),
           "Ожидание": (350, 250)}
    cols = {"Новый": (LGREY, GREY), "Готов": (LBLUE, BLUE), "Выполняется": (LGREEN, GREEN),
            "Завершён": (LGREY, GREY), "Ожидание": (LORANGE, ORANGE)}
    for k, (x, y) in pos.items():
        fl, ol = cols[k]
        box(d, x - 62, y - 22, x + 62, y + 22, k, fl, ol, font(14, bold=True), radius=20)
    arrow(d, (142, 120), (188, 120))
    arrow(d, (312, 110), (388, 110))
    text_c(d, (350, 92), "выбран планировщиком", font(11), GREY)
    arrow(d, (388, 134), (312, 134))
    text_c(d, (350, 152), "истёк квант", font(11), GREY)
    arrow(d, (512, 120), (548, 120))
    arrow(d, (450, 142), (400, 228))
    text_c(d, (500, 200), "ждёт ввода-вывода", font(11), GREY)
    arrow(d, (300, 228), (250, 142))
    text_c(d, (200, 200), "событие произошло", font(11), GREY)
    return img


DIR_TREE = [(0, "/", "корень"), (1, "home", ""), (2, "anna", "домашний каталог"), (3, "Документы", ""),
            (4, "доклад.odt", "файл"), (3, "Изображения", ""), (4, "кот.jpg", "файл"), (1, "etc", "настройки"),
            (2, "hostname", "файл"), (1, "usr", ""), (2, "bin", "программы")]


def dir_tree():
    w, h = 560, 400
    img, d = canvas(w, h)
    title(d, w, "Иерархическая файловая система")
    step, y0, dy = 44, 50, 30
    last = {}
    for i, (lvl, name, note) in enumerate(DIR_TREE):
        y = y0 + i * dy
        x = 30 + lvl * step
        if lvl > 0:
            px, py = last[lvl - 1]
            d.line((px + 10, py + 10, px + 10, y, x - 2, y), fill=GREY, width=2)
        is_file = "." in name or note == "файл"
        if is_file:
            d.rectangle((x, y - 10, x + 16, y + 10), fill=WHITE, outline=BLUE, width=2)
        else:
            d.rectangle((x, y - 8, x + 20, y + 10), fill=(250, 210, 110), outline=(180, 130, 20))
            d.rectangle((x, y - 11, x + 9, y - 7), fill=(250, 210, 110), outline=(180, 130, 20))
        d.text((x + 28, y), name, font=font(14, bold=not is_file), fill=INK, anchor="lm")
        if note and note != "файл":
            d.text((x + 36 + tsize(d, name, font(14, bold=True))[0], y), "— " + note, font=font(12), fill=GREY,
                   anchor="lm")
        last[lvl] = (x, y)
    text_c(d, (w / 2, h - 16), "полный путь к файлу: /home/anna/Документы/доклад.odt", font(13), BLUE)
    return img


def compile_interp():
    w, h = 700, 290
    img, d = canvas(w, h)
    title(d, w, "Компиляция и интерпретация")
    f = font(13)
    y = 90
    box(d, 20, y - 28, 150, y + 28, "Исходный\nтекст", LGREY, GREY, f)
    box(d, 200, y - 28, 330, y + 28, "Компилятор", LBLUE, BLUE, font(14, bold=True))
    box(d, 380, y - 28, 510, y + 28, "Машинный код\n(файл)", LORANGE, ORANGE, f)
    box(d, 560, y - 28, 680, y + 28, "Процессор\nвыполняет", LGREEN, GREEN, f)
    for a, b in ((150, 200), (330, 380), (510, 560)):
        arrow(d, (a + 2, y), (b - 2, y), width=3)
    text_c(d, (420, y + 46), "перевод один раз, до запуска", font(11, italic=True), GREY)
    y = 210
    box(d, 20, y - 28, 150, y + 28, "Исходный\nтекст", LGREY, GREY, f)
    box(d, 200, y - 28, 430, y + 28, "Интерпретатор:\nчитает и сразу выполняет", LVIOLET, VIOLET, f)
    box(d, 480, y - 28, 620, y + 28, "Результат", LGREEN, GREEN, f)
    arrow(d, (152, y), (198, y), width=3)
    arrow(d, (432, y), (478, y), width=3)
    text_c(d, (315, y + 46), "перевод при каждом запуске, команда за командой", font(11, italic=True), GREY)
    return img


def topologies():
    w, h = 780, 270
    img, d = canvas(w, h)
    title(d, w, "Топологии сетей")
    pw = w / 4

    def node(x, y, col=BLUE):
        d.rectangle((x - 12, y - 9, x + 12, y + 9), fill=LBLUE, outline=col, width=2)

    # шина
    cx = pw / 2
    d.line((cx - 80, 140, cx + 80, 140), fill=INK, width=4)
    for i in range(4):
        x = cx - 66 + i * 44
        y = 95 if i % 2 == 0 else 185
        d.line((x, 140, x, y), fill=INK, width=2)
        node(x, y)
    # звезда
    cx = pw * 1.5
    for k in range(6):
        a = math.radians(k * 60)
        x, y = cx + 70 * math.cos(a), 140 + 70 * math.sin(a)
        d.line((cx, 140, x, y), fill=INK, width=2)
        node(x, y)
    d.ellipse((cx - 16, 124, cx + 16, 156), fill=LORANGE, outline=ORANGE, width=2)
    # кольцо
    cx = pw * 2.5
    pts = [(cx + 70 * math.cos(math.radians(k * 60 - 90)), 140 + 70 * math.sin(math.radians(k * 60 - 90)))
           for k in range(6)]
    d.line(pts + [pts[0]], fill=INK, width=2)
    for x, y in pts:
        node(x, y)
    # ячеистая
    cx = pw * 3.5
    pts = [(cx + 70 * math.cos(math.radians(k * 72 - 90)), 140 + 70 * math.sin(math.radians(k * 72 - 90)))
           for k in range(5)]
    for i in range(5):
        for j in range(i + 1, 5):
            if (i, j) not in ((0, 2), (1, 4)):
                d.line((*pts[i], *pts[j]), fill=INK, width=2)
    for x, y in pts:
        node(x, y)
    for i, s in enumerate(["Шина", "Звезда", "Кольцо", "Ячеистая"]):
        text_c(d, (pw * (i + 0.5), 245), s, font(15, bold=True), BLUE)
    return img


def osi_layers():
    w, h = 660, 410
    img, d = canvas(w, h)
    title(d, w, "Модель OSI и стек TCP/IP")
    osi = ["7. Прикладной", "6. Представления", "5. Сеансовый", "4. Транспортный", "3. Сетевой",
           "2. Канальный", "1. Физический"]
    y0, rh = 50, 48
    for i, s in enumerate(osi):
        box(d, 30, y0 + i * rh, 280, y0 + (i + 1) * rh - 4, s, LBLUE, BLUE, font(14), radius=4)
    tcp = [("Прикладной\nHTTP, DNS, SMTP", 0, 3, LGREEN, GREEN), ("Транспортный\nTCP, UDP", 3, 4, LORANGE, ORANGE),
           ("Межсетевой\nIP", 4, 5, LVIOLET, VIOLET), ("Сетевого доступа\nEthernet, Wi-Fi", 5, 7, LGREY, GREY)]
    for s, a, b, fl, ol in tcp:
        box(d, 380, y0 + a * rh, 630, y0 + b * rh - 4, s, fl, ol, font(14), radius=4)
        d.line((282, y0 + a * rh + 2, 378, y0 + a * rh + 2), fill=(200, 200, 200))
    text_c(d, (155, 398), "OSI (7 уровней)", font(13, bold=True), BLUE)
    text_c(d, (505, 398), "TCP/IP (4 уровня)", font(13, bold=True), GREEN)
    return img


def ipv4():
    w, h = 720, 250
    img, d = canvas(w, h)
    title(d, w, "Адрес 192.168.1.10 с маской /24")
    octets = [192, 168, 1, 10]
    x = 30
    f = font(14, mono=True, bold=True)
    for i, o in enumerate(octets):
        bits = format(o, "08b")
        fl, ol = (LBLUE, BLUE) if i < 3 else (LGREEN, GREEN)
        box(d, x, 60, x + 160, 100, bits, fl, ol, f, radius=4)
        text_c(d, (x + 80, 124), str(o), font(18, bold=True), ol)
        x += 168
    d.line((30, 150, 30, 160, 30 + 168 * 3 - 8, 160, 30 + 168 * 3 - 8, 150), fill=BLUE, width=2)
    text_c(d, (30 + (168 * 3 - 8) / 2, 180), "номер сети: 24 бита → 192.168.1.0", font(14), BLUE)
    d.line((30 + 168 * 3, 150, 30 + 168 * 3, 160, 30 + 168 * 4 - 8, 160, 30 + 168 * 4 - 8, 150), fill=GREEN, width=2)
    text_c(d, (30 + 168 * 3 + 80, 180), "номер узла: 8 бит", font(14), GREEN)
    text_c(d, (w / 2, 225), "маска 255.255.255.0 = 24 единицы и 8 нулей", font(13), GREY)
    return img


def http_exchange():
    w, h = 660, 350
    img, d = canvas(w, h)
    title(d, w, "Запрос веб-страницы")
    xc, xs, xd = 110, 550, 330
    for x, s, (fl, ol) in ((xc, "Браузер", (LBLUE, BLUE)), (xd, "DNS-сервер", (LGREY, GREY)),
                           (xs, "Веб-сервер", (LGREEN, GREEN))):
        box(d, x - 70, 42, x + 70, 78, s, fl, ol, font(14, bold=True))
        d.line((x, 80, x, 330), fill=(190, 190, 190), width=2)
    msgs = [(xc, xd, "какой IP-адрес у example.org?", BLUE), (xd, xc, "IP-адрес сервера", GREY),
            (xc, xs, "TCP: установка соединения", BLUE), (xc, xs, "GET /index.html HTTP/1.1", BLUE),
            (xs, xc, "HTTP/1.1 200 OK + HTML", GREEN)]
    for i, (a, b, s, col) in enumerate(msgs):
        y = 110 + i * 46
        arrow(d, (a, y), (b, y), col, 2, 10)
        text_c(d, ((a + b) / 2, y - 12), s, font(12, mono=True), col)
    return img


def crypto():
    w, h = 720, 330
    img, d = canvas(w, h)
    title(d, w, "Симметричное и асимметричное шифрование")
    f = font(13)

    def chain(y, k1, k2, c1, c2):
        box(d, 20, y - 24, 140, y + 24, "Открытый\nтекст", LGREY, GREY, f)
        box(d, 190, y - 24, 320, y + 24, "Шифрование", LBLUE, BLUE, f)
        box(d, 370, y - 24, 480, y + 24, "Шифртекст", LRED, RED, f)
        box(d, 530, y - 24, 690, y + 24, "Расшифрование", LBLUE, BLUE, f)
        for a, b in ((140, 190), (320, 370), (480, 530)):
            arrow(d, (a + 2, y), (b - 2, y), width=2)
        box(d, 195, y + 38, 315, y + 66, k1, c1[0], c1[1], font(12, bold=True), radius=12)
        box(d, 550, y + 38, 670, y + 66, k2, c2[0], c2[1], font(12, bold=True), radius=12)
        arrow(d, (255, y + 38), (255, y + 26), INK, 2, 8)
        arrow(d, (610, y + 38), (610, y + 26), INK, 2, 8)

    text_l(d, (20, 50), "Симметричное: один общий секретный ключ", font(14, bold=True), BLUE)
    chain(100, "ключ K", "тот же ключ K", (LORANGE, ORANGE), (LORANGE, ORANGE))
    text_l(d, (20, 205), "Асимметричное: пара ключей получателя", font(14, bold=True), BLUE)
    chain(255, "открытый ключ", "закрытый ключ", (LGREEN, GREEN), (LRED, RED))
    return img


# name, extension, function -- in the order of first use in pages 0..49
IMAGES = [
    ("cover", "jpg", cover),
    ("bullet", "gif", bullet),
    ("comm_scheme", "png", comm_scheme),
    ("info_icon", "gif", info_icon),
    ("bits_bytes", "png", bits_bytes),
    ("guess_tree", "png", guess_tree),
    ("letter_freq", "jpg", letter_freq),
    ("char_code", "png", char_code),
    ("raster_grid", "png", raster_grid),
    ("color_depth", "jpg", color_depth),
    ("rgb_mix", "png", rgb_mix),
    ("abacus", "png", abacus),
    ("binary_weights", "png", binary_weights),
    ("division_chain", "png", division_chain),
    ("fraction_mult", "png", fraction_mult),
    ("triads_tetrads", "png", triads_tetrads),
    ("column_add", "png", column_add),
    ("twos_wheel", "png", twos_wheel),
    ("venn_ops", "png", venn_ops),
    ("venn_demorgan", "png", venn_demorgan),
    ("gates", "png", gates),
    ("half_adder", "png", half_adder),
    ("robot_grid", "png", robot_grid),
    ("flow_symbols", "png", flow_symbols),
    ("flow_constructs", "png", flow_constructs),
    ("binary_search", "png", binary_search),
    ("bubble_sort", "png", bubble_sort),
    ("growth", "jpg", growth),
    ("linked_list", "png", linked_list),
    ("stack_queue", "png", stack_queue),
    ("graph", "png", graph),
    ("bin_tree", "png", bin_tree),
    ("board", "jpg", board),
    ("von_neumann", "png", von_neumann),
    ("instr_cycle", "png", instr_cycle),
    ("memory_layout", "png", memory_layout),
    ("mem_pyramid", "png", mem_pyramid),
    ("access_time", "jpg", access_time),
    ("keyboard", "png", keyboard),
    ("sampling", "png", sampling),
    ("waveform", "jpg", waveform),
    ("sw_layers", "png", sw_layers),
    ("rings", "png", rings),
    ("proc_states", "png", proc_states),
    ("dir_tree", "png", dir_tree),
    ("compile_interp", "png", compile_interp),
    ("topologies", "png", topologies),
    ("osi_layers", "png", osi_layers),
    ("ipv4", "png", ipv4),
    ("http_exchange", "png", http_exchange),
    ("crypto", "png", crypto),
    ("lock_icon", "gif", lock_icon),
]


def save(img, path, ext):
    if ext == "png":
        if img.mode != "P":
            img = img.convert("RGB").quantize(colors=96, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        img.save(path, "PNG", optimize=True)
    elif ext == "jpg":
        img.convert("RGB").save(path, "JPEG", quality=82, optimize=True)
    elif ext == "gif":
        img.save(path, "GIF", optimize=False)
    else:
        raise ValueError(ext)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "images")
    os.makedirs(out, exist_ok=True)
    wanted = {"IMG%d.%s" % (i, ext) for i, (_, ext, _) in enumerate(IMAGES)}
    for name in os.listdir(out):
        if name.startswith("IMG") and name not in wanted:
            os.remove(os.path.join(out, name))
    for i, (name, ext, fn) in enumerate(IMAGES):
        path = os.path.join(out, "IMG%d.%s" % (i, ext))
        save(fn(), path, ext)
        print("%-24s %-16s %7d bytes" % (os.path.basename(path), name, os.path.getsize(path)))


if __name__ == "__main__":
    main(sys.argv)
