"""Effect pictures: the sword slash strip, quest marks over people, the soft light glow."""
import numpy as np

from pix import canvas, rect, ellipse


def slash(p, size=32, frames=4):
    """A crescent sweeping across the frame: thin and faint, full, then breaking up."""
    strip = np.zeros((size, size * frames, 4), np.uint8)
    ys, xs = np.mgrid[0:size, 0:size] + 0.5
    c = size / 2
    r = np.hypot(xs - c, ys - c)
    ang = np.arctan2(ys - c, xs - c)
    white = p.r('white')
    for f in range(frames):
        img = np.zeros((size, size, 4), np.uint8)
        a0 = -2.4 + 0.1 * f
        a1 = a0 + [1.2, 2.6, 3.0, 3.0][f]
        inner = size * [0.34, 0.3, 0.3, 0.36][f]
        outer = size * 0.46
        band = (r >= inner) & (r <= outer) & (ang >= a0) & (ang <= a1)
        # thickest in the middle of the arc, tapering to points at both ends
        t = np.clip((ang - a0) / max(1e-3, a1 - a0), 0, 1)
        thick = np.sin(np.pi * t) * (outer - inner) * (1.0 if f < 3 else 0.6)
        band &= (outer - r) <= thick + 0.5
        edge = band & ((outer - r) < 1.5)
        img[band] = white[2]
        img[edge] = white[3]
        if f == 3:
            img[band & (((xs.astype(int) + ys.astype(int)) % 3) == 0)] = 0
        alpha = [170, 255, 235, 160][f]
        img[band, 3] = alpha
        strip[:, f * size:(f + 1) * size] = img
    return strip


def mark(p, kind):
    """'!' for a new quest, '?' for one ready to hand in: gold on a dark outline."""
    img = canvas()
    g = p.r('gold') if kind == 'quest_new' else p.r('yellow')
    if kind == 'quest_new':
        bar = rect(6, 1, 9, 9) & ~rect(6, 9, 6, 9) & ~rect(9, 9, 9, 9)
        dot = rect(6, 11, 9, 14)
        m = bar | dot
        img[m] = g[2]
        img[rect(6, 1, 7, 8) & m] = g[3]
        img[rect(6, 11, 7, 12)] = g[3]
        img[rect(9, 2, 9, 8) & m] = g[1]
    else:
        ring = (ellipse(8, 5, 4.5, 4) & ~ellipse(8, 5, 2, 1.6)) & ~rect(3, 5, 6, 9)
        stem = rect(7, 8, 9, 10)
        dot = rect(7, 12, 9, 14)
        m = ring | stem | dot
        img[m] = g[2]
        img[m & rect(0, 0, 7, 4)] = g[3]
        img[m & rect(11, 3, 15, 8)] = g[1]
    return p.finish(img, diag=True)


def light(size=160):
    """A white glow with a smooth falloff to fully clear at its rim."""
    ys, xs = np.mgrid[0:size, 0:size] + 0.5
    c = size / 2
    d = np.clip(np.hypot(xs - c, ys - c) / c, 0, 1)
    a = (1 - d * d) ** 2.2
    img = np.zeros((size, size, 4), np.uint8)
    img[..., 0:3] = 255
    img[..., 3] = np.round(a * 255).astype(np.uint8)
    return img


SPELLS = {'fire_bolt': 'fire', 'water_jet': 'water', 'vine_lash': 'green', 'spark': 'yellow',
          'heal': 'pink', 'frost': 'blue'}


def spell_icon(p, ramp):
    """A glowing orb with a tail, the spell's colour."""
    img = canvas()
    r = p.r(ramp)
    tail = np.zeros((16, 16), bool)
    for k in range(5):
        tail |= ellipse(5.5 - k * 0.9, 10.5 + k * 0.9, 2.6 - k * 0.45, 2.6 - k * 0.45)
    img[tail] = r[1]
    orb = ellipse(9, 7, 4.2, 4.2)
    p.sphere(img, orb, r, 8.5, 6.5, 4.2, 4.2)
    img[5, 7] = p.r('white')[3]
    img[5, 8] = p.r('white')[3]
    img[6, 7] = p.r('white')[3]
    return p.finish(img)


def spell_strip(p, ramp, frames=4):
    """A pulsing, turning orb for spell projectiles: frames side by side."""
    r = p.r(ramp)
    strip = np.zeros((16, 16 * frames, 4), np.uint8)
    for f in range(frames):
        img = canvas()
        rad = 4.0 + (0.6 if f % 2 else 0.0)
        glow = ellipse(8, 8, rad + 2, rad + 2)
        img[glow] = r[1]
        img[glow, 3] = 110
        core = ellipse(8, 8, rad, rad)
        p.sphere(img, core, r, 7.5, 7.5, rad, rad)
        a = f * np.pi / 2
        for k in range(3):
            ang = a + k * 2 * np.pi / 3
            x, y = int(round(8 + 6.5 * np.cos(ang))), int(round(8 + 6.5 * np.sin(ang)))
            if 0 <= x < 16 and 0 <= y < 16:
                img[y, x] = p.r('white')[3]
        img[6, 6] = p.r('white')[3]
        strip[:, f * 16:(f + 1) * 16] = img
    return strip
