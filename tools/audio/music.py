"""A tiny tracker: note lists in songs/*.txt, a few instruments, rendered to OGG Vorbis.

Song file lines:
  tempo BPM            beats are quarter notes
  loop 1|0             1: the end wraps into the start (a seamless loop); 0: a real ending
  inst NAME WAVE VOL [duty=D attack=S release=S vib=DEPTH arp=1 detune=C]
  pat NAME TOKENS      tokens NOTE:BEATS, chords A3+C4+E4:BEATS, rests -:BEATS; '|' is a bar line
  seq INST PAT PAT ... the instrument plays the patterns in order
Lines starting with # are comments. Drum instrument tokens are k (kick), s (snare), h (hat), o (open hat), - (rest).
"""
import os
import subprocess
import tempfile
import zlib

import numpy as np

from synth import RATE, osc, env, lowpass, highpass
from sounds import hz

HERE = os.path.dirname(os.path.abspath(__file__))
SONGS = os.path.join(HERE, 'songs')


def parse(path):
    song = {'tempo': 100, 'loop': 0, 'inst': {}, 'pat': {}, 'seq': []}
    with open(path) as f:
        for raw in f:
            line = raw.strip()
            if line.startswith('#'):
                continue
            if not line:
                continue
            parts = line.split()
            key = parts[0]
            if key == 'tempo':
                song['tempo'] = float(parts[1])
            elif key == 'loop':
                song['loop'] = int(parts[1])
            elif key == 'inst':
                opts = {'wave': parts[2], 'vol': float(parts[3])}
                for kv in parts[4:]:
                    k, v = kv.split('=')
                    opts[k] = float(v)
                song['inst'][parts[1]] = opts
            elif key == 'pat':
                song['pat'][parts[1]] = [t for t in parts[2:] if t != '|']
            elif key == 'seq':
                song['seq'].append((parts[1], parts[2:]))
    return song


def events(song, inst, pats):
    """(start beat, beats, pitches or drum letter) for an instrument's sequence."""
    out = []
    beat = 0.0
    for pname in pats:
        for tok in song['pat'][pname]:
            what, dur = tok.rsplit(':', 1)
            dur = float(eval(dur, {}, {})) if '/' in dur else float(dur)
            if what != '-':
                out.append((beat, dur, what))
            beat += dur
    return out, beat


def voice(opts, freq, n, rng):
    wave = opts['wave']
    duty = opts.get('duty', 0.5)
    f = np.full(n, freq)
    vib = opts.get('vib', 0.0)
    if vib:
        t = np.arange(n) / RATE
        # vibrato fades in so short notes stay steady
        f = f * (1 + vib * np.minimum(1, t / 0.25) * np.sin(2 * np.pi * 5.5 * t))
    x = osc(wave, f, duty, rng)
    det = opts.get('detune', 0.0)
    if det:
        x = 0.5 * x + 0.5 * osc(wave, f * 2 ** (det / 1200), duty, rng)
    if opts.get('soft'):
        x = lowpass(x, opts['soft'])
    return x


def drum(kind, rng):
    if kind == 'k':
        n = int(0.18 * RATE)
        t = np.arange(n) / RATE
        f = 40 + 110 * np.exp(-t * 30)
        return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t * 16)
    if kind == 's':
        n = int(0.16 * RATE)
        t = np.arange(n) / RATE
        x = highpass(rng.uniform(-1, 1, n), 900) * np.exp(-t * 22) * 0.8
        return x + 0.4 * np.sin(2 * np.pi * 190 * t) * np.exp(-t * 30)
    if kind in ('h', 'o'):
        n = int((0.05 if kind == 'h' else 0.18) * RATE)
        t = np.arange(n) / RATE
        return highpass(rng.uniform(-1, 1, n), 5000) * np.exp(-t * (60 if kind == 'h' else 14)) * 0.45
    raise KeyError(kind)


def render(song, seed):
    rng = np.random.RandomState(seed)
    spb = 60.0 / song['tempo']
    lengths = []
    parts = []
    for inst, pats in song['seq']:
        ev, beats = events(song, inst, pats)
        lengths.append(beats)
        parts.append((inst, ev))
    total_beats = max(lengths)
    assert all(abs(b - total_beats) < 1e-6 for b in lengths), (song, lengths)
    n_total = int(round(total_beats * spb * RATE))
    tail = int(3.0 * RATE)
    buf = np.zeros(n_total + tail)
    for inst, ev in parts:
        opts = song['inst'][inst]
        vol = opts['vol']
        for start, beats, what in ev:
            at = int(round(start * spb * RATE))
            if opts['wave'] == 'drum':
                for k in what.split('+'):
                    x = drum(k, rng) * vol
                    buf[at:at + len(x)] += x
                continue
            dur = beats * spb
            rel = opts.get('release', 0.08)
            n = int((dur + rel) * RATE)
            pitches = [hz(p) for p in what.split('+')]
            if opts.get('arp'):
                # a rolling arpeggio over the chord, sixteenth notes
                step = int(spb / 4 * RATE)
                k = 0
                for s in range(0, int(dur * RATE), step):
                    f = pitches[k % len(pitches)] * (2 if (k // len(pitches)) % 2 else 1)
                    m = step + int(0.02 * RATE)
                    x = voice(opts, f, m, rng) * env(m, opts.get('attack', 0.002), curve=2.0) * vol
                    buf[at + s:at + s + m] += x
                    k += 1
                continue
            for f in pitches:
                x = voice(opts, f, n, rng)
                e = env(n, opts.get('attack', 0.01), hold=max(0.0, dur - opts.get('attack', 0.01)),
                        decay=rel + 1e-3, curve=1.5)
                decay = opts.get('decay', 0.0)
                if decay:
                    e *= np.exp(-np.arange(n) / RATE * decay)
                buf[at:at + n] += x * e * vol / max(1, len(pitches) ** 0.5)
    if song['loop']:
        # what rings past the end sounds again at the start: the loop has no seam
        out = buf[:n_total].copy()
        out[:tail] += buf[n_total:]
    else:
        end = n_total + int(2.0 * RATE)
        out = buf[:end].copy()
        fo = int(1.5 * RATE)
        out[-fo:] *= np.linspace(1, 0, fo) ** 2
    peak = np.max(np.abs(out))
    out *= 0.75 / peak
    if not song['loop']:
        fi = int(0.01 * RATE)
        out[:fi] *= np.linspace(0, 1, fi)
    return out


def ogg_bytes(x, serial):
    """Vorbis through oggenc with a fixed stream serial: the same samples give the same file."""
    pcm = np.clip(np.round(x * 32767), -32767, 32767).astype('<i2').tobytes()
    with tempfile.TemporaryDirectory() as d:
        raw = os.path.join(d, 'in.raw')
        dst = os.path.join(d, 'out.ogg')
        with open(raw, 'wb') as f:
            f.write(pcm)
        subprocess.run(['oggenc', '-Q', '-r', '-B', '16', '-C', '1', '-R', str(RATE), '-q', '2',
                        '-s', str(serial), '-o', dst, raw], check=True)
        with open(dst, 'rb') as f:
            return f.read()


def ambient_birds(seconds=24.0):
    """Wind and birdsong; every slow change completes whole cycles, so the loop is seamless."""
    rng = np.random.RandomState(7)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    base = rng.uniform(-1, 1, n)
    gust = 0.55 + 0.25 * np.sin(2 * np.pi * 2 * t / seconds) + 0.2 * np.sin(2 * np.pi * 5 * t / seconds + 1)
    cut = 250 + 350 * gust
    wind = lowpass(base, cut)
    # make the filter state continuous across the loop point: blend the first second
    # with a second rendered past the end
    extra = lowpass(np.concatenate([base, base[:RATE]]), np.concatenate([cut, cut[:RATE]]))[n:]
    fade = np.linspace(0, 1, RATE)
    wind[:RATE] = wind[:RATE] * fade + extra * (1 - fade)
    wind *= gust
    wind /= np.max(np.abs(wind))
    out = wind * 0.35
    for i in range(14):
        at = rng.uniform(0, seconds)
        f0 = rng.uniform(2600, 4200)
        chirps = rng.randint(2, 6)
        for c in range(chirps):
            d = rng.uniform(0.05, 0.12)
            m = int(d * RATE)
            tt = np.arange(m) / RATE
            f = f0 * (1 + 0.25 * np.sin(np.pi * tt / d)) * (1 + 0.03 * np.sin(2 * np.pi * 60 * tt))
            x = np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.sin(np.pi * tt / d) ** 2 * 0.25
            s = int((at + c * d * 1.6) * RATE)
            idx = (s + np.arange(m)) % n
            out[idx] += x
    return out * (0.75 / np.max(np.abs(out)))


TRACKS = ['title', 'town', 'meadow', 'woods', 'shore', 'cave', 'heights']


def build(out):
    for name in TRACKS:
        song = parse(os.path.join(SONGS, name + '.txt'))
        x = render(song, zlib.crc32(name.encode()))
        out.audio('assets/music/%s.ogg' % name, ogg_bytes(x, 1000 + TRACKS.index(name)), 'ogg')
    out.audio('assets/music/ambient_birds.ogg', ogg_bytes(ambient_birds(), 1100), 'ogg')
