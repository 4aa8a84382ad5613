"""Small pixel-art toolkit: RGBA canvases, masks, shading lit from the top left, outlines.

Everything works on numpy arrays of shape (h, w, 4), uint8. Masks are bool arrays (h, w).
"""
import numpy as np
from PIL import Image

LIGHT = np.array([-0.55, -0.65, 0.52])  # from the top left, towards the viewer
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def hexc(h):
    h = h.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)


def canvas(w=16, h=16):
    return np.zeros((h, w, 4), np.uint8)


def grid(w=16, h=16):
    ys, xs = np.mgrid[0:h, 0:w]
    return xs + 0.5, ys + 0.5


def ellipse(cx, cy, rx, ry, w=16, h=16):
    xs, ys = grid(w, h)
    return ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0


def rect(x0, y0, x1, y1, w=16, h=16):
    """Inclusive pixel rectangle."""
    m = np.zeros((h, w), bool)
    m[max(0, y0):max(0, y1 + 1), max(0, x0):max(0, x1 + 1)] = True
    return m


def poly(points, w=16, h=16):
    """Filled polygon (pixel centres inside), points in pixel coordinates."""
    from PIL import ImageDraw
    im = Image.new('L', (w, h), 0)
    ImageDraw.Draw(im).polygon([tuple(p) for p in points], fill=255)
    return np.array(im) > 0


def line_mask(x0, y0, x1, y1, w=16, h=16):
    m = np.zeros((h, w), bool)
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n):
        t = i / max(1, n - 1)
        x = int(round(x0 + (x1 - x0) * t))
        y = int(round(y0 + (y1 - y0) * t))
        if 0 <= x < w and 0 <= y < h:
            m[y, x] = True
    return m


def put(img, mask, color):
    img[mask] = color


def opaque(img):
    return img[:, :, 3] > 0


def shift(mask, dx, dy):
    h, w = mask.shape
    out = np.zeros_like(mask)
    ys0, ys1 = max(0, dy), min(h, h + dy)
    xs0, xs1 = max(0, dx), min(w, w + dx)
    out[ys0:ys1, xs0:xs1] = mask[ys0 - dy:ys1 - dy, xs0 - dx:xs1 - dx]
    return out


def edge_out(mask, diag=False):
    """Pixels outside the mask touching it."""
    n = shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)
    if diag:
        n |= shift(mask, 1, 1) | shift(mask, -1, 1) | shift(mask, 1, -1) | shift(mask, -1, -1)
    return n & ~mask


def edge_in(mask):
    """Pixels of the mask on its border."""
    inner = mask & shift(mask, 1, 0) & shift(mask, -1, 0) & shift(mask, 0, 1) & shift(mask, 0, -1)
    return mask & ~inner


def outline(img, color, diag=False, mask=None):
    """One-pixel outline around everything opaque (or around `mask`)."""
    m = opaque(img) if mask is None else mask
    e = edge_out(m, diag)
    img[e] = color
    return img


def sel_outline(img, ramps_dark, fallback, diag=False):
    """Outline whose colour follows the neighbouring fill: each pixel takes the darkest
    colour of the ramp it borders (looked up in ramps_dark: rgb tuple -> dark colour)."""
    m = opaque(img)
    e = edge_out(m, diag)
    src = img.copy()
    h, w = m.shape
    for y, x in zip(*np.nonzero(e)):
        best = None
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            xx, yy = x + dx, y + dy
            if 0 <= xx < w and 0 <= yy < h and m[yy, xx]:
                best = ramps_dark.get(tuple(int(v) for v in src[yy, xx, :3]))
                if best is not None:
                    break
        img[y, x] = best if best is not None else fallback
    return img


BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0


def quantize(values, ramp, mask, img, dither=0.0, ox=0, oy=0):
    """Map light values in 0..1 to ramp colours; `dither` blurs band edges with a Bayer
    pattern so muted packs get a hand-stippled look."""
    n = len(ramp)
    h, w = mask.shape
    for y, x in zip(*np.nonzero(mask)):
        v = values[y, x]
        if dither:
            v = v + (BAYER[(y + oy) % 4, (x + ox) % 4] - 0.5) * dither
        i = int(np.clip(np.floor(v * n), 0, n - 1))
        img[y, x] = ramp[i]


def sphere_light(mask, cx, cy, rx, ry, w=16, h=16, ambient=0.15):
    xs, ys = grid(w, h)
    nx = (xs - cx) / rx
    ny = (ys - cy) / ry
    nz = np.sqrt(np.clip(1 - nx * nx - ny * ny, 0, 1))
    v = -(nx * LIGHT[0] + ny * LIGHT[1]) * 0.8 + nz * LIGHT[2]
    v = ambient + (1 - ambient) * np.clip(v, 0, 1)
    return v


def cylinder_light(x0, x1, w=16, h=16):
    """Vertical cylinder between columns x0..x1 lit from the left."""
    xs, _ = grid(w, h)
    t = (xs - x0) / max(1, (x1 - x0 + 1))
    nx = np.clip(t * 2 - 1, -1, 1)
    nz = np.sqrt(np.clip(1 - nx * nx, 0, 1))
    return np.clip(-nx * LIGHT[0] + nz * LIGHT[2] * 0.8, 0, 1)


def rim_light(mask, base):
    """Flat face: base value, brighter on top/left borders, darker on bottom/right."""
    v = np.full(mask.shape, base, float)
    up = mask & ~shift(mask, 0, 1)
    left = mask & ~shift(mask, 1, 0)
    down = mask & ~shift(mask, 0, -1)
    right = mask & ~shift(mask, -1, 0)
    v[down | right] = base - 0.34
    v[up | left] = base + 0.34
    return np.clip(v, 0, 0.999)


def scale(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)


def to_image(a):
    return Image.fromarray(a, 'RGBA')


def paste(dst, src, x, y):
    """Alpha-over paste (binary alpha)."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    for yy in range(h):
        ty = y + yy
        if not 0 <= ty < H:
            continue
        for xx in range(w):
            tx = x + xx
            if 0 <= tx < W and src[yy, xx, 3] > 0:
                dst[ty, tx] = src[yy, xx]


def over(dst, src):
    m = src[:, :, 3] > 0
    dst[m] = src[m]
    return dst


def mirror(img):
    return img[:, ::-1].copy()


def recolor(img, mapping):
    out = img.copy()
    for src, dst in mapping.items():
        m = (img[:, :, 0] == src[0]) & (img[:, :, 1] == src[1]) & (img[:, :, 2] == src[2]) & (img[:, :, 3] > 0)
        out[m] = dst
    return out


def parse_grid(text, legend):
    """Text grid -> RGBA. '.' is transparent; other letters come from legend (letter -> rgba)."""
    rows = [r for r in text.strip('\n').split('\n')]
    h = len(rows)
    w = max(len(r) for r in rows)
    img = canvas(w, h)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch in ('.', ' '):
                continue
            img[y, x] = legend[ch]
    return img
