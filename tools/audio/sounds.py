"""Recipes for every sound event: short layered tones and noises, mixed by synth.py.

Events that pick at random (footsteps, gathering hits) get three takes, each from its own
seed with a slightly different pitch and filter, so repeats do not sound mechanical.
"""
import zlib

import numpy as np

from synth import (RATE, sweep, osc, noise, lowpass, highpass, bandpass, env, place, echo,
                   finish, wav_bytes)

NOTE = {n: i for i, n in enumerate(['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'])}


def hz(name):
    """'A4' -> 440."""
    n, o = name[:-1], int(name[-1])
    if len(n) == 2 and n[1] == 'b':
        n = {'Cb': 'B', 'Db': 'C#', 'Eb': 'D#', 'Fb': 'E', 'Gb': 'F#', 'Ab': 'G#', 'Bb': 'A#'}[n]
        o -= 1 if name[0] == 'C' else 0
    return 440.0 * 2 ** ((NOTE[n] + 12 * (o + 1) - 69) / 12)


class S:
    """One sound being built: layers placed at times, mixed at the end."""

    def __init__(self, seed, pitch=1.0):
        self.buf = np.zeros(1)
        self.rng = np.random.RandomState(seed)
        self.k = pitch

    def tone(self, wave, f0, f1=None, dur=0.1, at=0.0, vol=0.5, attack=0.003, curve=3.0,
             duty=0.5, vib=0.0, vib_rate=7.0, hold=0.0):
        f1 = f0 if f1 is None else f1
        f = sweep(f0 * self.k, f1 * self.k, dur)
        if vib:
            t = np.arange(len(f)) / RATE
            f = f * (1 + vib * np.sin(2 * np.pi * vib_rate * t))
        x = osc(wave, f, duty, self.rng) * env(len(f), attack, hold=hold, curve=curve) * vol
        self.buf = place(self.buf, x, at)
        return self

    def noise(self, dur=0.1, at=0.0, vol=0.5, lo=None, hi=None, attack=0.002, curve=3.0,
              hi_end=None, hold=0.0, am=0.0, am_rate=30.0):
        n = int(round(dur * RATE))
        x = noise(n, self.rng)
        if hi is not None:
            cut = hi * self.k if hi_end is None else sweep(hi * self.k, hi_end * self.k, dur)
            x = lowpass(x, cut)
        if lo is not None:
            x = highpass(x, lo * self.k)
        x = x * env(n, attack, hold=hold, curve=curve)
        if am:
            t = np.arange(n) / RATE
            x = x * (1 - am + am * (0.5 + 0.5 * np.sign(np.sin(2 * np.pi * am_rate * t))))
        m = np.max(np.abs(x)) or 1
        self.buf = place(self.buf, x / m * vol, at)
        return self

    def notes(self, names, step, wave='square', dur=None, vol=0.35, at=0.0, duty=0.5, curve=2.5):
        for i, nm in enumerate(names):
            if nm is None:
                continue
            f = hz(nm)
            self.tone(wave, f, f, dur or step * 1.6, at + i * step, vol, duty=duty, curve=curve)
        return self

    def bell(self, f, at=0.0, dur=0.35, vol=0.4):
        """Inharmonic partials: metal."""
        for ratio, a in ((1.0, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)):
            self.tone('sine', f * ratio, None, dur / (1 + ratio * 0.3), at, vol * a, attack=0.001,
                      curve=2.0)
        return self

    def done(self, peak=0.7, tail_echo=None):
        x = self.buf
        if tail_echo:
            x = echo(x, *tail_echo)
        return finish(x, peak)


def footstep(surface):
    def make(s):
        if surface == 'grass':
            s.noise(0.07, vol=0.6, lo=300, hi=2200, curve=3)
            s.noise(0.05, at=0.02, vol=0.3, lo=900, hi=4000)
        elif surface == 'dirt':
            s.noise(0.08, vol=0.7, hi=700, curve=3)
            s.tone('sine', 110, 70, 0.07, vol=0.5)
        elif surface == 'stone':
            s.noise(0.045, vol=0.6, lo=1200, hi=6000, curve=5)
            s.tone('triangle', 520, 380, 0.04, vol=0.35, curve=5)
        elif surface == 'wood':
            s.tone('triangle', 240, 170, 0.09, vol=0.6, curve=4)
            s.tone('sine', 480, 400, 0.05, vol=0.2)
            s.noise(0.03, vol=0.3, lo=800, hi=3000)
        return s.done(0.5)
    return make


def r_gather_hit_woodcutting(s):
    s.noise(0.05, vol=0.9, lo=400, hi=5000, curve=4)
    s.tone('square', 150, 90, 0.12, vol=0.35, duty=0.3, curve=3)
    s.tone('triangle', 320, 240, 0.1, at=0.005, vol=0.4)
    return s.done(0.7)


def r_gather_hit_mining(s):
    s.noise(0.02, vol=0.7, lo=2000, hi=8000, curve=5)
    s.bell(1650 * s.rng.uniform(0.97, 1.03), dur=0.3, vol=0.5)
    s.tone('square', 200, 120, 0.05, vol=0.2, curve=4)
    return s.done(0.65)


def r_gather_hit_fishing(s):
    s.tone('sine', 700, 220, 0.09, vol=0.6, curve=2)
    s.noise(0.18, at=0.02, vol=0.45, lo=300, hi=1800, curve=2.5)
    return s.done(0.6)


RECIPES = {
    'gather_done': lambda s: s.notes(['C6', 'E6', 'G6'], 0.06, 'square', vol=0.3, duty=0.25).done(0.6),
    'gather_done_mining': lambda s: s.bell(2100, dur=0.4).notes([None, 'E6', 'A6'], 0.07, 'triangle', vol=0.4).done(0.6),
    'gather_done_woodcutting': lambda s: s.noise(0.35, vol=0.5, hi=3000, hi_end=400, curve=1.5)
    .tone('sine', 90, 50, 0.25, at=0.3, vol=0.8).noise(0.12, at=0.3, vol=0.5, hi=600).done(0.7),
    'gather_done_fishing': lambda s: s.noise(0.25, vol=0.5, lo=400, hi=2500, curve=2)
    .notes([None, 'G5', 'C6', 'E6'], 0.06, 'triangle', vol=0.45).done(0.6),
    'pickup': lambda s: s.tone('square', 620, 1250, 0.07, vol=0.4, duty=0.25)
    .tone('square', 1250, 1250, 0.05, at=0.07, vol=0.25, duty=0.25).done(0.55),
    'rare_drop': lambda s: s.notes(['C6', 'E6', 'G6', 'C7', 'E7'], 0.07, 'triangle', vol=0.5)
    .notes(['G5', 'C6', 'E6', 'G6', 'C7'], 0.07, 'square', vol=0.12, duty=0.125).done(0.65, (0.12, 0.35, 3)),
    'level_up': lambda s: s.notes(['C5', 'E5', 'G5'], 0.09, 'square', vol=0.3, duty=0.25)
    .tone('square', hz('C6'), None, 0.6, at=0.27, vol=0.3, duty=0.25, vib=0.01, curve=1.5)
    .tone('triangle', hz('E5'), None, 0.6, at=0.27, vol=0.35, curve=1.5)
    .tone('triangle', hz('G4'), None, 0.6, at=0.27, vol=0.35, curve=1.5).done(0.7),
    'craft_done': lambda s: s.bell(1320, dur=0.35, vol=0.35).notes([None, 'G5', 'D6'], 0.08, 'triangle', vol=0.45).done(0.6),
    'craft_burn': lambda s: s.noise(0.45, vol=0.5, lo=2500, hi=9000, curve=1.2, am=0.4, am_rate=23)
    .tone('square', 220, 110, 0.35, at=0.05, vol=0.25, duty=0.5, curve=2).done(0.6),
    'door': lambda s: s.tone('saw', 140, 190, 0.28, vol=0.3, vib=0.08, vib_rate=18, curve=1.5)
    .noise(0.09, at=0.28, vol=0.6, hi=500).tone('sine', 80, 55, 0.12, at=0.28, vol=0.6).done(0.65),
    'talk': lambda s: s.tone('square', 520 * s.rng.uniform(0.9, 1.1), 600, 0.045, vol=0.35, duty=0.4, curve=2)
    .tone('square', 640, 560, 0.04, at=0.05, vol=0.3, duty=0.4, curve=2).done(0.45),
    'quest_accept': lambda s: s.notes(['G5', 'C6'], 0.08, 'square', vol=0.35, duty=0.25).done(0.6),
    'quest_done': lambda s: s.notes(['C5', 'E5', 'G5', 'C6'], 0.08, 'triangle', vol=0.5)
    .notes(['E5', 'G5', 'C6', 'E6'], 0.08, 'square', vol=0.15, duty=0.25).done(0.65, (0.1, 0.3, 2)),
    'monster_join': lambda s: s.tone('triangle', 500, 900, 0.1, vol=0.5, vib=0.05, vib_rate=30)
    .notes([None, 'A5', 'C#6', 'E6'], 0.07, 'square', vol=0.25, duty=0.25).done(0.6),
    'hit': lambda s: s.noise(0.07, vol=0.8, hi=3500, curve=4).tone('sine', 170, 60, 0.1, vol=0.8).done(0.75),
    'faint': lambda s: s.tone('square', 620, 90, 0.45, vol=0.4, duty=0.5, vib=0.03, vib_rate=10, curve=1.2).done(0.6),
    'trap_throw': lambda s: s.noise(0.25, vol=0.6, lo=600, hi=1500, hi_end=5000, curve=1.6)
    .tone('sine', 300, 700, 0.2, vol=0.15).done(0.55),
    'catch_ok': lambda s: s.notes(['E6', 'G6', 'C7'], 0.1, 'triangle', vol=0.5).bell(2600, at=0.3, dur=0.4, vol=0.2).done(0.65),
    'catch_fail': lambda s: s.notes(['E4', 'C4'], 0.12, 'square', vol=0.35, duty=0.5).done(0.55),
    'battle_win': lambda s: s.notes(['G4', 'C5', 'E5', 'G5', None, 'E5', 'G5'], 0.1, 'square', vol=0.3, duty=0.25)
    .tone('triangle', hz('C6'), None, 0.7, at=0.7, vol=0.4, curve=1.2)
    .tone('square', hz('G5'), None, 0.7, at=0.7, vol=0.15, duty=0.25, curve=1.2)
    .tone('triangle', hz('C4'), None, 0.7, at=0.7, vol=0.35, curve=1.2).done(0.7),
    'ui_move': lambda s: s.tone('square', 1400, 1400, 0.018, vol=0.3, duty=0.25, curve=2).done(0.35),
    'ui_select': lambda s: s.tone('square', 880, None, 0.04, vol=0.3, duty=0.25)
    .tone('square', 1320, None, 0.05, at=0.04, vol=0.3, duty=0.25).done(0.45),
    'ui_back': lambda s: s.tone('square', 700, None, 0.04, vol=0.3, duty=0.25)
    .tone('square', 470, None, 0.05, at=0.04, vol=0.3, duty=0.25).done(0.45),
    'menu_open': lambda s: s.noise(0.1, vol=0.3, lo=800, hi=2000, hi_end=6000, curve=1.5)
    .tone('triangle', 600, 1100, 0.09, vol=0.4).done(0.5),
    'menu_close': lambda s: s.noise(0.1, vol=0.3, lo=800, hi=6000, hi_end=2000, curve=1.5)
    .tone('triangle', 1000, 550, 0.09, vol=0.4).done(0.5),
    'book_open': lambda s: s.noise(0.18, vol=0.5, lo=1500, hi=7000, curve=1.4, am=0.5, am_rate=40)
    .tone('sine', 180, 140, 0.06, vol=0.3).done(0.5),
    'book_close': lambda s: s.noise(0.08, vol=0.4, lo=1500, hi=7000).noise(0.07, at=0.07, vol=0.6, hi=700)
    .tone('sine', 120, 70, 0.08, at=0.07, vol=0.5).done(0.55),
    'book_tab': lambda s: s.noise(0.05, vol=0.5, lo=2000, hi=8000, curve=3).done(0.4),
    'error': lambda s: s.tone('square', 150, None, 0.09, vol=0.4, duty=0.5, curve=0.5)
    .tone('square', 150, None, 0.12, at=0.12, vol=0.4, duty=0.5, curve=0.8).done(0.5),
    'plant': lambda s: s.noise(0.08, vol=0.6, hi=800).tone('sine', 400, 800, 0.06, at=0.07, vol=0.4).done(0.55),
    'water': lambda s: s.noise(0.55, vol=0.5, lo=500, hi=3500, attack=0.05, curve=1.2, am=0.35, am_rate=17)
    .tone('sine', 900, 600, 0.05, at=0.1, vol=0.12).tone('sine', 1100, 700, 0.05, at=0.3, vol=0.1).done(0.5),
    'harvest': lambda s: s.noise(0.1, vol=0.5, lo=300, hi=2500).tone('triangle', 500, 1000, 0.08, at=0.08, vol=0.5)
    .tone('square', 1000, None, 0.05, at=0.16, vol=0.2, duty=0.25).done(0.6),
    'weeds': lambda s: s.noise(0.2, vol=0.7, lo=600, hi=4500, curve=1.6, am=0.7, am_rate=45).done(0.55),
    'fill': lambda s: [s.tone('sine', 300 + 90 * i, 500 + 110 * i, 0.05, at=0.06 * i, vol=0.4) for i in range(6)][-1].done(0.55),
    'swing': lambda s: s.noise(0.16, vol=0.6, lo=500, hi=1200, hi_end=4000, attack=0.03, curve=2).done(0.45),
    'player_hurt': lambda s: s.tone('square', 420, 160, 0.16, vol=0.4, duty=0.5, curve=2)
    .noise(0.06, vol=0.5, hi=3000).done(0.65),
    'die': lambda s: s.notes(['G4', 'E4', 'C4', 'G3'], 0.16, 'square', vol=0.35, duty=0.5, curve=1.5)
    .tone('triangle', hz('C3'), None, 0.8, at=0.64, vol=0.5, curve=1.2, vib=0.02, vib_rate=5).done(0.65),
    'eat': lambda s: [s.noise(0.05, at=0.09 * i, vol=0.7, lo=500, hi=4000 - 700 * i, curve=4) for i in range(3)][-1].done(0.55),
    'spell_cast': lambda s: s.tone('triangle', 400, 1600, 0.35, vol=0.45, vib=0.04, vib_rate=14, curve=1.5)
    .tone('sine', 800, 3200, 0.3, at=0.03, vol=0.15).noise(0.3, vol=0.2, lo=3000, hi=9000, curve=2).done(0.6),
    'spell_boom': lambda s: s.noise(0.7, vol=0.9, hi=2500, hi_end=200, curve=2.2)
    .tone('sine', 120, 35, 0.5, vol=0.8, curve=1.5).done(0.8),
    'spell_heal': lambda s: s.notes(['C5', 'E5', 'G5', 'B5', 'D6'], 0.08, 'sine', vol=0.45, curve=1.5)
    .notes(['E5', 'G5', 'B5', 'D6', 'G6'], 0.08, 'triangle', vol=0.15, at=0.02).done(0.6, (0.14, 0.35, 3)),
    'kill': lambda s: s.noise(0.08, vol=0.8, hi=4000, curve=3).tone('sine', 200, 50, 0.15, vol=0.8)
    .tone('square', 900, 300, 0.18, at=0.08, vol=0.25, duty=0.25).done(0.75),
    'coins': lambda s: s.bell(2350, dur=0.22, vol=0.4).bell(2900, at=0.08, dur=0.3, vol=0.4).done(0.55),
}

EVENTS = [
    'footstep_grass', 'footstep_dirt', 'footstep_stone', 'footstep_wood', 'gather_hit_woodcutting',
    'gather_hit_mining', 'gather_hit_fishing', 'gather_done', 'gather_done_mining',
    'gather_done_woodcutting', 'gather_done_fishing', 'pickup', 'rare_drop', 'level_up', 'craft_done',
    'craft_burn', 'door', 'talk', 'quest_accept', 'quest_done', 'monster_join', 'hit', 'faint',
    'trap_throw', 'catch_ok', 'catch_fail', 'battle_win', 'ui_move', 'ui_select', 'ui_back',
    'menu_open', 'menu_close', 'book_open', 'book_close', 'book_tab', 'error', 'plant', 'water',
    'harvest', 'weeds', 'fill', 'swing', 'player_hurt', 'die', 'eat', 'spell_cast', 'spell_boom',
    'spell_heal', 'kill', 'coins',
]

for _surf in ('grass', 'dirt', 'stone', 'wood'):
    RECIPES['footstep_' + _surf] = footstep(_surf)
RECIPES['gather_hit_woodcutting'] = r_gather_hit_woodcutting
RECIPES['gather_hit_mining'] = r_gather_hit_mining
RECIPES['gather_hit_fishing'] = r_gather_hit_fishing

TAKES = {e: 3 for e in EVENTS if e.startswith('footstep_') or e.startswith('gather_hit_')}


def render(event, take=0):
    seed = zlib.crc32(('%s/%d' % (event, take)).encode())
    pitch = (1.0, 0.93, 1.07)[take]
    return RECIPES[event](S(seed, pitch))


def files_of(event):
    n = TAKES.get(event, 1)
    return [event + '.wav'] + ['%s_%d.wav' % (event, k + 1) for k in range(1, n)]


def build(out):
    assert len(EVENTS) == 50 and set(EVENTS) == set(RECIPES), set(EVENTS) ^ set(RECIPES)
    listing = {}
    for event in EVENTS:
        names = files_of(event)
        for take, name in enumerate(names):
            x = render(event, take)
            assert np.max(np.abs(x)) <= 0.81 and len(x) < RATE * 2.5, event
            out.audio('assets/audio/' + name, wav_bytes(x), 'wav')
        listing[event] = {'files': names}
    out.json('assets/audio/sounds_files.json', listing)
