"""A small synthesiser: oscillators with pitch sweeps, noise, filters and envelopes.

Every function returns float arrays at RATE samples a second; `wav_bytes` turns them into a
16-bit mono WAV with no clipping and short fades at both ends.
"""
import io
import struct

import numpy as np

RATE = 22050


def t_axis(dur, rate=RATE):
    return np.arange(int(round(dur * rate))) / rate


def sweep(f0, f1, dur, curve='exp', rate=RATE):
    n = int(round(dur * rate))
    if n == 0:
        return np.zeros(0)
    x = np.linspace(0, 1, n, endpoint=False)
    if curve == 'exp' and f0 > 0 and f1 > 0:
        return f0 * (f1 / f0) ** x
    return f0 + (f1 - f0) * x


def phase_of(freq, rate=RATE):
    return np.cumsum(freq) / rate


def osc(wave, freq, duty=0.5, rng=None, rate=RATE):
    """freq: array of Hz per sample."""
    ph = phase_of(freq, rate)
    frac = ph % 1.0
    if wave == 'sine':
        return np.sin(2 * np.pi * ph)
    if wave == 'square':
        return np.where(frac < duty, 1.0, -1.0)
    if wave == 'triangle':
        return 4 * np.abs(frac - 0.5) - 1
    if wave == 'saw':
        return 2 * frac - 1
    if wave == 'noise':
        # sample-and-hold noise whose rate follows freq: pitched noise for crunches
        r = rng if rng is not None else np.random.RandomState(1)
        steps = np.floor(ph * 2).astype(int)
        vals = r.uniform(-1, 1, steps[-1] + 2 if len(steps) else 1)
        return vals[steps]
    raise KeyError(wave)


def noise(n, rng):
    return rng.uniform(-1, 1, n)


def lowpass(x, cutoff, rate=RATE):
    """One-pole low pass; cutoff may be an array (a sweep)."""
    cut = np.broadcast_to(np.asarray(cutoff, float), x.shape)
    a = 1 - np.exp(-2 * np.pi * cut / rate)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def highpass(x, cutoff, rate=RATE):
    return x - lowpass(x, cutoff, rate)


def bandpass(x, lo, hi, rate=RATE):
    return lowpass(highpass(x, lo, rate), hi, rate)


def env(n, attack=0.005, decay=None, hold=0.0, release=0.0, curve=4.0, rate=RATE):
    """Attack, hold, then exponential-ish decay to silence at the end."""
    t = np.arange(n) / rate
    dur = n / rate
    e = np.ones(n)
    a = max(attack, 1.0 / rate)
    e = np.minimum(e, t / a)
    start = a + hold
    if decay is None:
        decay = max(1e-3, dur - start)
    k = np.clip((t - start) / decay, 0, 1)
    e = e * np.where(t > start, (1 - k) ** curve, 1.0)
    return e


def place(buf, x, at, rate=RATE):
    i = int(round(at * rate))
    need = i + len(x)
    if need > len(buf):
        buf = np.concatenate([buf, np.zeros(need - len(buf))])
    buf[i:i + len(x)] += x
    return buf


def echo(x, delay, fb=0.35, taps=3, rate=RATE):
    d = int(delay * rate)
    out = np.concatenate([x, np.zeros(d * taps)])
    for k in range(1, taps + 1):
        out[d * k:d * k + len(x)] += x * fb ** k
    return out


def finish(x, peak=0.7, fade_in=0.002, fade_out=0.012, rate=RATE):
    x = np.asarray(x, float).copy()
    if len(x) == 0:
        return x
    x -= np.mean(x) * 0  # keep DC as drawn; the fades take it to zero at both ends
    fi = min(len(x), max(1, int(fade_in * rate)))
    fo = min(len(x), max(1, int(fade_out * rate)))
    x[:fi] *= np.linspace(0, 1, fi)
    x[-fo:] *= np.linspace(1, 0, fo)
    m = np.max(np.abs(x))
    if m > 0:
        x *= peak / m
    return x


def wav_bytes(x, rate=RATE):
    pcm = np.clip(np.round(x * 32767), -32767, 32767).astype('<i2').tobytes()
    buf = io.BytesIO()
    buf.write(b'RIFF')
    buf.write(struct.pack('<I', 36 + len(pcm)))
    buf.write(b'WAVEfmt ')
    buf.write(struct.pack('<IHHIIHH', 16, 1, 1, rate, rate * 2, 2, 16))
    buf.write(b'data')
    buf.write(struct.pack('<I', len(pcm)))
    buf.write(pcm)
    return buf.getvalue()
