#!/usr/bin/env python3
"""Draws the pictures of the project and theme windows and packs the theme
archives. Run from the top of the source tree; needs python3-pil."""
import io, os, sys, zipfile
from PIL import Image, ImageDraw, ImageFont

ROOT = sys.argv[1] if len(sys.argv) > 1 else '.'
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
FONT_R = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'

def font(size, bold=True):
    return ImageFont.truetype(FONT if bold else FONT_R, size)

def hexrgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))

def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))

# name, background, primary, secondary, accent, text on primary, banner style, button shape, icon shape, line style
THEMES = [
    ('Ocean', '#FFFFFF', '#1565C0', '#64B5F6', '#FFC107', '#FFFFFF', 'gradient', 'round', 'circle', 'wave'),
    ('Forest', '#FFFFFF', '#2E7D32', '#A5D6A7', '#8D6E63', '#FFFFFF', 'stripes', 'square', 'leaf', 'solid'),
    ('Sunset', '#FFFFFF', '#E65100', '#FFB74D', '#6A1B9A', '#FFFFFF', 'gradient', 'pill', 'sun', 'fade'),
    ('Rose', '#FFFFFF', '#AD1457', '#F8BBD0', '#880E4F', '#FFFFFF', 'dots', 'round', 'heart', 'dotted'),
    ('Midnight', '#000000', '#1A237E', '#3949AB', '#FFD600', '#FFFFFF', 'stars', 'square', 'star', 'double'),
    ('Slate', '#FFFFFF', '#37474F', '#90A4AE', '#FF7043', '#FFFFFF', 'stripes', 'pill', 'square', 'solid'),
    ('Lemon', '#FFFFFF', '#F9A825', '#FFF59D', '#5D4037', '#3E2723', 'dots', 'round', 'diamond', 'dashed'),
    ('Lavender', '#FFFFFF', '#5E35B1', '#D1C4E9', '#00897B', '#FFFFFF', 'gradient', 'square', 'circle', 'fade'),
    ('Teal', '#FFFFFF', '#00695C', '#80CBC4', '#F4511E', '#FFFFFF', 'waves', 'pill', 'drop', 'wave'),
    ('Brick', '#FFFFFF', '#B71C1C', '#EF9A9A', '#424242', '#FFFFFF', 'bricks', 'square', 'square', 'double'),
    ('Sky', '#FFFFFF', '#0288D1', '#B3E5FC', '#FFFFFF', '#FFFFFF', 'clouds', 'round', 'sun', 'dotted'),
    ('Earth', '#FFFFFF', '#6D4C41', '#D7CCC8', '#558B2F', '#FFFFFF', 'stripes', 'round', 'leaf', 'solid'),
    ('Neon', '#000000', '#00E676', '#1DE9B6', '#FF4081', '#000000', 'grid', 'pill', 'diamond', 'dashed'),
    ('Mint', '#FFFFFF', '#00A86B', '#C8F7DC', '#2962FF', '#FFFFFF', 'dots', 'square', 'circle', 'fade'),
    ('Copper', '#FFFFFF', '#8D5524', '#E0AC69', '#263238', '#FFFFFF', 'gradient', 'pill', 'star', 'double'),
    ('Steel', '#FFFFFF', '#455A64', '#CFD8DC', '#D32F2F', '#FFFFFF', 'grid', 'round', 'drop', 'wave'),
]

def gif_bytes(img, transparent=None):
    buf = io.BytesIO()
    pal = img.convert('RGB').quantize(colors=64, method=Image.Quantize.MEDIANCUT)
    if transparent is not None:
        pal.save(buf, 'GIF', transparency=transparent)
    else:
        pal.save(buf, 'GIF')
    return buf.getvalue()

def banner(t):
    name, bg, p, s, a, tx, style = t[0], hexrgb(t[1]), hexrgb(t[2]), hexrgb(t[3]), hexrgb(t[4]), hexrgb(t[5]), t[6]
    w, h = 600, 90
    im = Image.new('RGB', (w, h), p)
    d = ImageDraw.Draw(im)
    if style == 'gradient':
        for x in range(w):
            d.line([(x, 0), (x, h)], fill=mix(p, s, x / w))
    elif style == 'stripes':
        for x in range(-h, w, 24):
            d.polygon([(x, h), (x + 12, h), (x + 12 + h, 0), (x + h, 0)], fill=mix(p, s, 0.35))
    elif style == 'dots':
        for y in range(8, h, 18):
            for x in range(8 + (y // 18 % 2) * 9, w, 18):
                d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=mix(p, s, 0.5))
    elif style == 'stars':
        import random
        r = random.Random(5)
        for _ in range(90):
            x, y = r.randrange(w), r.randrange(h)
            d.point((x, y), fill=(255, 255, 255))
        d.ellipse([w - 80, 10, w - 30, 60], fill=a)
        d.ellipse([w - 68, 4, w - 22, 50], fill=p)
    elif style == 'waves':
        import math
        for k in range(4):
            pts = [(x, h - 10 - k * 14 + 6 * math.sin((x + k * 30) / 40)) for x in range(0, w + 1, 4)]
            d.line(pts, fill=mix(p, s, 0.3 + 0.15 * k), width=5)
    elif style == 'bricks':
        for row, y in enumerate(range(0, h, 18)):
            off = 0 if row % 2 == 0 else 30
            for x in range(-60 + off, w, 60):
                d.rectangle([x + 2, y + 2, x + 58, y + 16], outline=mix(p, s, 0.4))
    elif style == 'clouds':
        for x, y, r0 in [(80, 60, 26), (110, 50, 30), (145, 62, 22), (420, 40, 24), (455, 30, 30), (490, 44, 22)]:
            d.ellipse([x - r0, y - r0, x + r0, y + r0], fill=mix(p, (255, 255, 255), 0.55))
    elif style == 'grid':
        for x in range(0, w, 20):
            d.line([(x, 0), (x, h)], fill=mix(p, bg, 0.6))
        for y in range(0, h, 20):
            d.line([(0, y), (w, y)], fill=mix(p, bg, 0.6))
    d.rectangle([0, h - 6, w, h], fill=a)
    f = font(34)
    d.text((24, 20), 'Your Site Name', font=f, fill=tx)
    f2 = font(13, False)
    d.text((26, 60), name + ' theme', font=f2, fill=tx)
    return im

def button(t):
    p, s, tx, shape = hexrgb(t[2]), hexrgb(t[3]), hexrgb(t[5]), t[7]
    bg = hexrgb(t[1])
    w, h = 120, 30
    im = Image.new('RGB', (w, h), bg)
    d = ImageDraw.Draw(im)
    if shape == 'round':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=8, fill=p, outline=s, width=2)
    elif shape == 'pill':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=15, fill=p)
        d.rounded_rectangle([3, 3, w - 4, h // 2], radius=10, fill=mix(p, (255, 255, 255), 0.25))
    else:
        d.rectangle([0, 0, w - 1, h - 1], fill=p, outline=s, width=3)
    f = font(14)
    tw = d.textlength('Link', font=f)
    d.text(((w - tw) / 2, 6), 'Link', font=f, fill=tx)
    return im

def icon(t):
    p, a, bg, shape = hexrgb(t[2]), hexrgb(t[4]), hexrgb(t[1]), t[8]
    n = 24
    im = Image.new('RGB', (n, n), bg)
    d = ImageDraw.Draw(im)
    import math
    if shape == 'circle':
        d.ellipse([2, 2, n - 3, n - 3], fill=p, outline=a, width=2)
    elif shape == 'square':
        d.rectangle([4, 4, n - 5, n - 5], fill=p, outline=a, width=2)
    elif shape == 'diamond':
        d.polygon([(n / 2, 1), (n - 2, n / 2), (n / 2, n - 2), (1, n / 2)], fill=p, outline=a)
    elif shape == 'star':
        pts = []
        for k in range(10):
            r = 11 if k % 2 == 0 else 5
            ang = math.pi / 2 + k * math.pi / 5
            pts.append((n / 2 + r * math.cos(ang), n / 2 - r * math.sin(ang)))
        d.polygon(pts, fill=a, outline=p)
    elif shape == 'sun':
        for k in range(8):
            ang = k * math.pi / 4
            d.line([(n / 2, n / 2), (n / 2 + 11 * math.cos(ang), n / 2 + 11 * math.sin(ang))], fill=a, width=2)
        d.ellipse([6, 6, n - 7, n - 7], fill=p)
    elif shape == 'heart':
        d.ellipse([2, 4, 12, 14], fill=p)
        d.ellipse([11, 4, 21, 14], fill=p)
        d.polygon([(2, 10), (21, 10), (11.5, 21)], fill=p)
    elif shape == 'leaf':
        d.ellipse([3, 6, n - 3, n - 6], fill=p)
        d.line([(4, n - 4), (n - 4, 4)], fill=a, width=2)
    elif shape == 'drop':
        d.ellipse([5, 8, n - 5, n - 2], fill=p)
        d.polygon([(n / 2, 1), (6, 13), (n - 6, 13)], fill=p)
    return im

def line(t):
    p, s, a, bg, style = hexrgb(t[2]), hexrgb(t[3]), hexrgb(t[4]), hexrgb(t[1]), t[9]
    w, h = 500, 8
    im = Image.new('RGB', (w, h), bg)
    d = ImageDraw.Draw(im)
    import math
    if style == 'solid':
        d.rectangle([0, 2, w, 5], fill=p)
    elif style == 'double':
        d.line([(0, 1), (w, 1)], fill=p, width=2)
        d.line([(0, 6), (w, 6)], fill=a, width=2)
    elif style == 'dotted':
        for x in range(2, w, 10):
            d.ellipse([x, 2, x + 4, 6], fill=p)
    elif style == 'dashed':
        for x in range(0, w, 20):
            d.rectangle([x, 2, x + 12, 5], fill=p)
    elif style == 'fade':
        for x in range(w):
            t0 = 1 - abs(x - w / 2) / (w / 2)
            d.line([(x, 2), (x, 5)], fill=mix(bg, p, t0))
    elif style == 'wave':
        pts = [(x, 4 + 2.5 * math.sin(x / 8)) for x in range(0, w + 1, 2)]
        d.line(pts, fill=p, width=2)
    return im

def preview(t, imgs):
    """The theme page as a browser shows it, scaled to fit the window."""
    bg, fg = hexrgb(t[1]), (255, 255, 255) if t[1] == '#000000' else (0, 0, 0)
    link = (0, 0, 238) if t[1] != '#000000' else (120, 170, 255)
    W, H = 760, 560
    im = Image.new('RGB', (W, H), bg)
    d = ImageDraw.Draw(im)
    b = imgs['banner']
    im.paste(b, ((W - b.width) // 2, 12))
    y0 = 12 + b.height + 16
    for k in range(3):
        im.paste(imgs['button'], (20, y0 + 10 + k * 40))
    x0 = 200
    d.text((x0, y0 + 6), 'Title', font=font(26), fill=fg)
    for k, sub in enumerate(['Subtitle', 'Subtitle']):
        y = y0 + 56 + k * 110
        im.paste(imgs['icon'], (x0, y))
        d.text((x0 + 32, y + 2), sub, font=font(16), fill=fg)
        for j in range(3):
            d.rectangle([x0, y + 34 + j * 16, x0 + 500 - j * 60, y + 42 + j * 16], fill=mix(bg, fg, 0.18))
    im.paste(imgs['line'], (x0, y0 + 290))
    f = font(13, False)
    txt = 'This site is made by Pagelorn 4 Professional Edition. Click here to get it FREE!'
    tw = d.textlength(txt, font=f)
    d.text(((W - tw) / 2, H - 40), txt, font=f, fill=link)
    d.line([((W - tw) / 2, H - 24), ((W + tw) / 2, H - 24)], fill=link)
    return im.resize((380, 280), Image.LANCZOS)

def layout_picture(k):
    """A page with its shared borders (grey) around the page's own text (white)."""
    W, H = 96, 72
    im = Image.new('RGB', (W, H), (255, 255, 255))
    d = ImageDraw.Draw(im)
    grey, dark = (176, 190, 197), (69, 90, 100)
    d.rectangle([0, 0, W - 1, H - 1], outline=dark)
    top = k in (1, 2, 3, 4)
    left = k in (2, 3, 4, 5)
    right = k in (3, 4, 5, 6)
    bottom = k in (4, 6, 7)
    if top: d.rectangle([3, 3, W - 4, 16], fill=grey)
    if bottom: d.rectangle([3, H - 17, W - 4, H - 4], fill=grey)
    yt, yb = (19 if top else 3), (H - 20 if bottom else H - 4)
    if left: d.rectangle([3, yt, 26, yb], fill=grey)
    if right: d.rectangle([W - 27, yt, W - 4, yb], fill=grey)
    xl, xr = (30 if left else 6), (W - 31 if right else W - 7)
    for y in range(yt + 4, yb - 2, 6):
        d.line([(xl, y), (xr - (y * 7) % 14, y)], fill=(120, 120, 120))
    return im

out_zip = os.path.join(ROOT, 'data', 'share', 'themes')
out_prev = os.path.join(ROOT, 'resources', 'pages', 'themes')
out_lay = os.path.join(ROOT, 'resources', 'pages', 'layouts')
for folder in (out_zip, out_prev, out_lay):
    os.makedirs(folder, exist_ok=True)
for n, t in enumerate(THEMES, 1):
    imgs = {'banner': banner(t), 'button': button(t), 'icon': icon(t), 'line': line(t)}
    path = os.path.join(out_zip, 'theme%02d.zip' % n)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name in ('banner', 'button', 'icon', 'line'):
            info = zipfile.ZipInfo(name + '.gif', date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, gif_bytes(imgs[name]))
    preview(t, imgs).save(os.path.join(out_prev, 'theme%02d.png' % n), optimize=True)
for k in range(1, 8):
    layout_picture(k).save(os.path.join(out_lay, 'layout%d.png' % k), optimize=True)
print('ok')
