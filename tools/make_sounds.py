#!/usr/bin/env python3
"""Synthesises the game's sounds into content/resources/Audio as 16-bit mono WAV files.

No recorded samples are used: every sound is built from noise, filters, envelopes and pitched
tones, so the project ships no third-party media. The output is deterministic (fixed seeds).

    python3 tools/make_sounds.py            # writes content/resources/Audio/**.wav

Every clip is peak-normalised (to PEAK, about -1 dBFS, unless it says otherwise), and gets a
short raised-cosine fade at both ends so it never starts or stops with a click. Loops are
rendered with their tail wrapped onto their head instead, so they repeat seamlessly. The
relative loudness between sounds is set by the buckets' volumes in the data, not here.

How each sound is made:

Match, ball:
- Kick_Soft / Kick_Medium / Kick_Strong: the thud of boot on ball. A sine whose pitch falls
  quickly (about 190 -> 70 Hz, lower and longer for the strong kick) under an exponential decay
  of 60-140 ms, a leather slap of band-passed noise (1.2-3 kHz, 15-25 ms) and a 3 ms click of
  high-passed noise at the contact. Two variants each, slightly detuned.
- Kick_Chip: a scooped kick: a softer, higher thud (240 -> 110 Hz), a longer scuff of low-passed
  noise (grass) and a weak slap.
- Ball_Control: a touch: a short, soft thud (130 -> 80 Hz, 45 ms) with a little scuffed noise.
- Ball_Net: the ball in the net: a rustle of band-passed noise (2-6 kHz) whose level ripples as
  the mesh gives (amplitude modulated at 18 Hz, 0.7 s decay), over a soft low thump.
- Ball_OutByNet: the outside of the net: the same rustle, duller (low-passed at 2 kHz), shorter.
- Ball_Woodwork: ball on post: a metallic ring of inharmonic partials (about 480, 1290, 2090,
  2930 and 3870 Hz, each with its own decay up to 0.9 s) struck by a click and a thud.
- Keeper_Catch: gloves on the ball: a smack of band-passed noise (0.8-3 kHz, 30 ms) and a
  low thump, then a brief rustle of the grip.

Match, players:
- Slide_Tackle: a slide on grass: low-passed noise (under 1.6 kHz) with a 60 ms attack, a
  rough level (random modulation) held for 0.35 s and a 0.25 s release, plus a thud at the start.
- Player_Fall / Player_Stumble: a body on the ground: a low thud (90 -> 55 Hz, 120 ms) with a
  burst of grass rustle; the stumble is lighter and shorter.
- Throw_In: both hands slapping the ball (two slaps 25 ms apart) and a short whoosh of
  band-passed noise rising in pitch.

Match, referee:
- Whistle_Short / Whistle_Long / Whistle_Last: a pea whistle. A tone at about 2.9 kHz (its
  second harmonic at a fifth of the level) whose pitch and level trill at 28 Hz as the pea
  spins, with breath noise band-passed around the tone; 15 ms attack, 40 ms release. Short:
  0.32 s. Long: 1.2 s. Last: the final whistle, three blasts (short, short, long).

Match, crowd:
- Crowd_Ambience: a 12 s loop of a stadium murmur. Pink-ish noise band-passed to the voice
  range (250 Hz-2.5 kHz) with a slow random swell, and a few hundred "voices": short bursts of
  noise through a vowel-like formant pair (F1 300-800 Hz, F2 900-2400 Hz) at random times and
  levels. Its last half second is crossfaded onto its head, so the loop has no seam.
- Crowd_Swell: the crowd rising with an attack: the murmur's recipe, louder and brighter,
  under a 1.2 s rise, a 1 s hold and a 1.5 s fall.
- Crowd_Cheer: a goal roar: broad noise (200 Hz-4 kHz) and many loud formant voices with a
  fast 0.3 s rise, held and slowly falling over 4.5 s, with a few whistles of the fans.

Interface:
- UI_Hover: a soft blip: a 1.3 kHz sine with a 2 ms attack and 45 ms exponential decay.
- UI_Click: a crisp click: a 6 ms burst of high-passed noise on a 900 + 1800 Hz tone pair
  decaying in 60 ms.
- UI_Appear / UI_Disappear: a quick airy sweep of band-passed noise (rising 600 -> 3000 Hz, or
  falling) with a faint tone, 0.22 s.

Music:
- Menu_Music: an 8-bar loop at 112 beats a minute in C major (C, G, Am, F): a soft pad of
  additive sines (root, third, fifth, octave, slightly detuned, 80 ms attack), a bass (sine and
  its octave) on every beat, a kick (falling sine) on beats 1 and 3, a clap of band-passed
  noise on 2 and 4 and closed hats of high-passed noise on the off-beats, and a pentatonic
  plucked melody. Mixed, wrapped into a seamless loop, normalised to -3 dBFS.
- GamePlay_Music: the same recipe at 124 beats a minute, a whole tone higher (D major), quieter
  in the mix of the match; a seamless loop at -3 dBFS.
- Intro_Anthem_1 / Intro_Anthem_2: a stately brass-like fanfare for the walk-out: chords of
  sines with their first five harmonics (a bright, horn-like tone, 120 ms attack) over I-IV-V-I
  (C and G major), two bars each of 3 s, with a timpani roll of falling sines, 10 s.

Named effects:
- Goal_Chant: the crowd singing after a goal: the stadium crowd bed pulsed in a two-syllable
  chant rhythm ("o-le", 2.2 pulses a second) over a sustained roar, 5 s.
- Goal_Commentary: an excited commentator's call: a pitched voice (a sawtooth-like stack of
  harmonics rising 170 -> 260 Hz) through two vocal formants (700 and 1150 Hz), in syllables
  of 6 a second that end in a long held vowel, 2.6 s.
- Spin_Tick: the wheel's pointer on a peg: a 25 ms tick of high-passed noise and a 2.4 kHz ping.
- Intro_Walkout: the crowd rising as the teams walk out: a long swell of the crowd, 6 s.
"""

import array
import math
import os
import random
import struct
import sys

RATE = 22050
PEAK = 0.89  # about -1 dBFS
FADE = 0.004  # seconds of fade at each end of a one-shot
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources", "Audio")


# Buffers and helpers ---------------------------------------------------------------------------

def zeros(seconds):
    return [0.0] * int(round(seconds * RATE))


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def mix_into(dst, src, at=0.0, gain=1.0, wrap=False):
    start = int(round(at * RATE))
    n = len(dst)
    for i, s in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += s * gain


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for s in x:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, centre, q):
    """RBJ band-pass biquad (constant 0 dB peak gain)."""
    w = 2.0 * math.pi * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for s in x:
        y = b0 * s + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, s
        y2, y1 = y1, y
        out.append(y)
    return out


def sweep_bandpass(x, f0, f1, q):
    """A band-pass whose centre glides from f0 to f1 over the buffer."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    n = max(len(x) - 1, 1)
    for i, s in enumerate(x):
        f = f0 * (f1 / f0) ** (i / n)
        w = 2.0 * math.pi * f / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        y = (alpha * s - alpha * x2 + 2.0 * math.cos(w) * y1 - (1.0 - alpha) * y2) / a0
        x2, x1 = x1, s
        y2, y1 = y1, y
        out.append(y)
    return out


def decay_env(n, seconds, attack=0.002):
    """Exponential decay with time constant `seconds` after a linear attack."""
    a = max(int(attack * RATE), 1)
    return [(i / a) if i < a else math.exp(-(i - a) / (seconds * RATE)) for i in range(n)]


def adsr(n, attack, hold, release):
    a, h, r = int(attack * RATE), int(hold * RATE), int(release * RATE)
    env = []
    for i in range(n):
        if i < a:
            env.append(0.5 - 0.5 * math.cos(math.pi * i / max(a, 1)))
        elif i < a + h:
            env.append(1.0)
        elif i < a + h + r:
            env.append(0.5 + 0.5 * math.cos(math.pi * (i - a - h) / max(r, 1)))
        else:
            env.append(0.0)
    return env


def times(x, env):
    return [s * e for s, e in zip(x, env)]


def falling_sine(seconds, f0, f1, glide):
    """A sine whose frequency falls exponentially from f0 to f1 with time constant `glide`."""
    out, phase = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t / glide)
        phase += 2.0 * math.pi * f / RATE
        out.append(math.sin(phase))
    return out


def sine(seconds, f, phase=0.0):
    return [math.sin(phase + 2.0 * math.pi * f * i / RATE) for i in range(int(seconds * RATE))]


def slow_random(n, rate_hz, rng, depth):
    """A smooth random level around 1 (cosine-interpolated points `rate_hz` apart)."""
    step = max(int(RATE / rate_hz), 1)
    points = [1.0 + rng.uniform(-depth, depth) for _ in range(n // step + 3)]
    out = []
    for i in range(n):
        k, f = divmod(i, step)
        t = 0.5 - 0.5 * math.cos(math.pi * f / step)
        out.append(points[k] * (1.0 - t) + points[k + 1] * t)
    return out


def finish(x, peak=PEAK, loop=False):
    """Removes DC, fades the ends (one-shots) and normalises the peak."""
    mean = sum(x) / max(len(x), 1)
    x = [s - mean for s in x]
    if not loop:
        f = max(int(FADE * RATE), 1)
        for i in range(min(f, len(x))):
            g = 0.5 - 0.5 * math.cos(math.pi * i / f)
            x[i] *= g
            x[-1 - i] *= g
    top = max((abs(s) for s in x), default=0.0)
    if top > 0.0:
        x = [s * peak / top for s in x]
    return x


def write(name, x):
    path = os.path.join(OUT, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767.0)))) for s in x))
    if sys.byteorder != "little":
        pcm.byteswap()
    data = pcm.tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)
    print("%-28s %5.2f s" % (name, len(x) / RATE))


# Ball ------------------------------------------------------------------------------------------

def kick(rng, strength, detune=1.0):
    length = 0.18 + 0.12 * strength
    out = zeros(length)
    n = len(out)
    thud = falling_sine(length, (150 + 60 * strength) * detune, (80 - 15 * strength) * detune, 0.025)
    mix_into(out, times(thud, decay_env(n, 0.05 + 0.06 * strength)), gain=1.0)
    slap = bandpass(noise(n, rng), 1800 * detune, 1.2)
    mix_into(out, times(slap, decay_env(n, 0.012 + 0.008 * strength, 0.0005)), gain=2.0 + strength)
    click = highpass(noise(int(0.003 * RATE), rng), 3000)
    mix_into(out, times(click, decay_env(len(click), 0.001, 0.0002)), gain=0.4 + 0.4 * strength)
    return out


def chip(rng):
    out = zeros(0.35)
    n = len(out)
    mix_into(out, times(falling_sine(0.35, 240, 110, 0.03), decay_env(n, 0.05)), gain=0.7)
    scuff = lowpass(noise(n, rng), 1500)
    mix_into(out, times(scuff, adsr(n, 0.01, 0.06, 0.15)), gain=1.2)
    slap = bandpass(noise(n, rng), 1400, 1.0)
    mix_into(out, times(slap, decay_env(n, 0.01, 0.0005)), gain=1.2)
    return out


def control(rng):
    out = zeros(0.16)
    n = len(out)
    mix_into(out, times(falling_sine(0.16, 130, 80, 0.02), decay_env(n, 0.045)), gain=1.0)
    mix_into(out, times(lowpass(noise(n, rng), 900), decay_env(n, 0.03, 0.004)), gain=0.8)
    return out


def net(rng, dull=False):
    length = 0.55 if dull else 0.9
    out = zeros(length)
    n = len(out)
    rustle = noise(n, rng)
    rustle = lowpass(highpass(rustle, 500), 2000) if dull else bandpass(rustle, 3800, 0.6)
    ripple = [0.6 + 0.4 * math.sin(2.0 * math.pi * 18.0 * i / RATE) for i in range(n)]
    env = decay_env(n, 0.18 if dull else 0.28, 0.01)
    mix_into(out, times(times(rustle, ripple), env), gain=1.0)
    mix_into(out, times(falling_sine(length, 120, 60, 0.04), decay_env(n, 0.06)), gain=0.35)
    return out


def woodwork(rng):
    out = zeros(1.3)
    n = len(out)
    for f, tau, g in ((482, 0.9, 1.0), (1291, 0.55, 0.7), (2093, 0.35, 0.5), (2931, 0.22, 0.35), (3868, 0.15, 0.25)):
        mix_into(out, times(sine(1.3, f, rng.uniform(0, 6.28)), decay_env(n, tau, 0.0008)), gain=g)
    mix_into(out, times(highpass(noise(n, rng), 2500), decay_env(n, 0.004, 0.0003)), gain=1.5)
    mix_into(out, times(falling_sine(1.3, 160, 70, 0.02), decay_env(n, 0.05)), gain=0.8)
    return out


def catch(rng):
    out = zeros(0.3)
    n = len(out)
    mix_into(out, times(bandpass(noise(n, rng), 1600, 0.8), decay_env(n, 0.02, 0.0005)), gain=2.5)
    mix_into(out, times(falling_sine(0.3, 140, 70, 0.02), decay_env(n, 0.05)), gain=0.8)
    grip = bandpass(noise(n, rng), 2500, 1.5)
    mix_into(out, times(grip, adsr(n, 0.03, 0.04, 0.1)), at=0.0, gain=0.6)
    return out


# Players ---------------------------------------------------------------------------------------

def slide(rng):
    out = zeros(0.75)
    n = len(out)
    grass = lowpass(highpass(noise(n, rng), 150), 1600)
    rough = slow_random(n, 40, rng, 0.5)
    mix_into(out, times(times(grass, rough), adsr(n, 0.06, 0.35, 0.25)), gain=1.0)
    mix_into(out, times(falling_sine(0.75, 100, 55, 0.05), decay_env(n, 0.08)), gain=0.6)
    return out


def fall(rng, light=False):
    length = 0.35 if light else 0.5
    out = zeros(length)
    n = len(out)
    mix_into(out, times(falling_sine(length, 90, 55, 0.04), decay_env(n, 0.07 if light else 0.12)), gain=1.0)
    rustle = lowpass(highpass(noise(n, rng), 300), 2500)
    mix_into(out, times(rustle, adsr(n, 0.01, 0.05, 0.12 if light else 0.2)), at=0.01, gain=0.5 if light else 0.8)
    return out


def throw_in(rng):
    out = zeros(0.4)
    n = len(out)
    for at in (0.0, 0.025):
        slap = bandpass(noise(int(0.05 * RATE), rng), 1300, 1.0)
        mix_into(out, times(slap, decay_env(len(slap), 0.01, 0.0005)), at=at, gain=1.0)
    whoosh = sweep_bandpass(noise(int(0.3 * RATE), rng), 400, 1400, 1.5)
    mix_into(out, times(whoosh, adsr(len(whoosh), 0.08, 0.05, 0.15)), at=0.06, gain=1.2)
    return out


# Referee ---------------------------------------------------------------------------------------

def blast(rng, seconds):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    f0 = 2900.0
    for i in range(n):
        t = i / RATE
        trill = math.sin(2.0 * math.pi * 28.0 * t)
        f = f0 * (1.0 + 0.035 * trill)
        phase += 2.0 * math.pi * f / RATE
        level = 0.8 + 0.2 * trill
        out.append(level * (math.sin(phase) + 0.2 * math.sin(2.0 * phase)))
    breath = bandpass(noise(n, rng), f0, 4.0)
    out = [s + 0.6 * b for s, b in zip(out, breath)]
    return times(out, adsr(n, 0.015, max(seconds - 0.055, 0.0), 0.04))


def whistle(rng, kind):
    if kind == "short":
        return blast(rng, 0.32)
    if kind == "long":
        return blast(rng, 1.2)
    out = zeros(2.3)
    mix_into(out, blast(rng, 0.3), at=0.0)
    mix_into(out, blast(rng, 0.3), at=0.45)
    mix_into(out, blast(rng, 1.3), at=0.95)
    return out


# Crowd -----------------------------------------------------------------------------------------

def voice(rng, seconds, level):
    n = int(seconds * RATE)
    src = noise(n, rng)
    f1, f2 = rng.uniform(300, 800), rng.uniform(900, 2400)
    v = [a + 0.6 * b for a, b in zip(bandpass(src, f1, 6.0), bandpass(src, f2, 8.0))]
    return times(v, adsr(n, seconds * 0.3, seconds * 0.3, seconds * 0.4)), level


def crowd(rng, seconds, voices, brightness, wrap):
    out = zeros(seconds)
    n = len(out)
    bed = bandpass(lowpass(noise(n, rng), 2500 * brightness), 700 * brightness, 0.5)
    mix_into(out, times(bed, slow_random(n, 0.7, rng, 0.35)), gain=1.0)
    for _ in range(voices):
        v, level = voice(rng, rng.uniform(0.25, 0.9), rng.uniform(0.2, 1.0))
        mix_into(out, v, at=rng.uniform(0.0, seconds), gain=level * 2.0, wrap=wrap)
    return out


def seamless(x, overlap):
    """Folds the last `overlap` seconds onto the head with an equal-power crossfade, so the
    end runs straight into the start."""
    m = int(overlap * RATE)
    length = len(x) - m
    out = x[:length]
    for i in range(m):
        t = i / m
        out[i] = x[i] * math.sin(0.5 * math.pi * t) + x[length + i] * math.cos(0.5 * math.pi * t)
    return out


def ambience(rng):
    return seamless(crowd(rng, 12.5, 440, 1.0, False), 0.5)


def swell(rng):
    x = crowd(rng, 3.8, 260, 1.25, False)
    return times(x, adsr(len(x), 1.2, 1.0, 1.5))


def cheer(rng):
    x = crowd(rng, 4.8, 700, 1.6, False)
    roar = bandpass(lowpass(noise(len(x), rng), 4000), 900, 0.4)
    x = [a + 1.5 * b for a, b in zip(x, roar)]
    for _ in range(4):
        w = blast(rng, rng.uniform(0.3, 0.7))
        mix_into(x, w, at=rng.uniform(0.4, 3.5), gain=0.08)
    return times(x, adsr(len(x), 0.3, 1.5, 3.0))


# Interface -------------------------------------------------------------------------------------

def hover():
    n = int(0.09 * RATE)
    return times(sine(0.09, 1300), decay_env(n, 0.045, 0.002))


def click(rng):
    n = int(0.1 * RATE)
    tone = [a + 0.5 * b for a, b in zip(sine(0.1, 900), sine(0.1, 1800))]
    out = times(tone, decay_env(n, 0.02, 0.001))
    burst = highpass(noise(int(0.006 * RATE), rng), 2000)
    mix_into(out, times(burst, decay_env(len(burst), 0.002, 0.0002)), gain=0.8)
    return out


def sweep(rng, rising):
    n = int(0.22 * RATE)
    air = sweep_bandpass(noise(n, rng), 600 if rising else 3000, 3000 if rising else 600, 2.0)
    tone_f = 700 if rising else 1100
    tone = sine(0.22, tone_f)
    x = [a + 0.15 * b for a, b in zip(air, tone)]
    return times(x, adsr(n, 0.05, 0.06, 0.11))


# Music -----------------------------------------------------------------------------------------

def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def menu_music(rng, bpm=112.0, transpose=0):
    beat = 60.0 / bpm
    bars = 8
    length = bars * 4 * beat
    out = zeros(length)
    # C, G, Am, F (semitones from A4 of the chord roots an octave below middle C).
    roots = [r + transpose for r in (-21, -14, -24, -16)]
    chords = {r + transpose: c for r, c in ((-21, (0, 4, 7)), (-14, (0, 4, 7)), (-24, (0, 3, 7)), (-16, (0, 4, 7)))}
    for bar in range(bars):
        root = roots[bar % 4]
        start = bar * 4 * beat
        pad_len = 4 * beat
        n = int(pad_len * RATE)
        env = adsr(n, 0.08, pad_len - 0.38, 0.3)
        for step in chords[root] + (12,):
            f = note_hz(root + 12 + step)
            for detune in (0.997, 1.003):
                mix_into(out, times(sine(pad_len, f * detune, rng.uniform(0, 6.28)), env), at=start, gain=0.05)
        for b in range(4):
            t = start + b * beat
            bn = int(beat * RATE)
            f = note_hz(root)
            bass = [a + 0.3 * c for a, c in zip(sine(beat, f), sine(beat, 2 * f))]
            mix_into(out, times(bass, adsr(bn, 0.01, beat * 0.5, beat * 0.4)), at=t, gain=0.22)
            if b in (0, 2):
                k = falling_sine(0.25, 150, 50, 0.03)
                mix_into(out, times(k, decay_env(len(k), 0.06)), at=t, gain=0.5, wrap=True)
            else:
                clap = bandpass(noise(int(0.15 * RATE), rng), 1500, 1.2)
                mix_into(out, times(clap, decay_env(len(clap), 0.03, 0.001)), at=t, gain=0.6, wrap=True)
            hat = highpass(noise(int(0.05 * RATE), rng), 6000)
            mix_into(out, times(hat, decay_env(len(hat), 0.012, 0.0005)), at=t + beat / 2, gain=0.25, wrap=True)
    # A plucked pentatonic melody, two notes a bar, seeded so the loop is the same every build.
    scale = [3, 5, 7, 10, 12, 15, 17, 19]  # C major pentatonic from C5 (semitones from A4)
    for bar in range(bars):
        for half in range(2):
            if rng.random() < 0.8:
                f = note_hz(scale[rng.randrange(len(scale))] + transpose)
                t = (bar * 4 + half * 2 + rng.choice((0, 1))) * beat
                dur = beat * 1.5
                n = int(dur * RATE)
                tone = [a + 0.3 * c for a, c in zip(sine(dur, f), sine(dur, 2 * f))]
                mix_into(out, times(tone, decay_env(n, 0.25, 0.004)), at=t, gain=0.12, wrap=True)
    return out


def anthem(rng, key):
    length = 10.0
    out = zeros(length)
    bar = 3.0
    # I, IV, V, I of the key (semitones from A4 of the roots, an octave below middle C).
    for i, step in enumerate((0, 5, 7, 0)):
        root = -21 + key + step
        n = int(bar * RATE)
        env = adsr(n, 0.12, bar - 0.9, 0.7)
        for interval in (0, 4, 7, 12):
            f = note_hz(root + 12 + interval)
            tone = zeros(bar)
            for h in range(1, 6):
                mix_into(tone, sine(bar, f * h * rng.uniform(0.998, 1.002)), gain=0.5 / h)
            mix_into(out, times(tone, env), at=i * bar * 0.8, gain=0.08)
    for k in range(10):
        t = length - 3.0 + k * 0.12
        hit = falling_sine(0.5, 110, 70, 0.1)
        mix_into(out, times(hit, decay_env(len(hit), 0.18)), at=t, gain=0.3 + 0.05 * k)
    return out


def chant(rng):
    x = crowd(rng, 5.0, 500, 1.3, False)
    n = len(x)
    pulse = []
    for i in range(n):
        phase = (i / RATE * 2.2) % 1.0
        pulse.append(0.35 + 0.65 * math.sin(math.pi * min(1.0, phase / 0.45)) ** 2)
    roar = bandpass(lowpass(noise(n, rng), 3000), 800, 0.5)
    x = [a * p + 0.6 * b for a, p, b in zip(x, pulse, roar)]
    return times(x, adsr(n, 0.2, 3.3, 1.5))


def commentary(rng):
    seconds = 2.6
    n = int(seconds * RATE)
    phase = 0.0
    src = []
    for i in range(n):
        t = i / n
        f = 170 + 90 * min(1.0, t * 1.6)
        phase += 2 * math.pi * f / RATE
        src.append(sum(math.sin(h * phase) / h for h in range(1, 12)))
    v = [a + 0.7 * b for a, b in zip(bandpass(src, 700, 5.0), bandpass(src, 1150, 6.0))]
    breath = bandpass(noise(n, rng), 1500, 1.0)
    v = [a + 0.05 * b for a, b in zip(v, breath)]
    syllables = []
    for i in range(n):
        t = i / RATE
        if t < 1.4:
            syllables.append(0.25 + 0.75 * abs(math.sin(math.pi * t * 6.0)))
        else:
            syllables.append(1.0)
    return times(times(v, syllables), adsr(n, 0.03, seconds - 0.8, 0.7))


def spin_tick(rng):
    n = int(0.025 * RATE)
    tick = highpass(noise(n, rng), 3000)
    out = times(tick, decay_env(n, 0.004, 0.0003))
    ping = times(sine(0.025, 2400), decay_env(n, 0.008, 0.0005))
    mix_into(out, ping, gain=0.5)
    return out


def walkout(rng):
    x = crowd(rng, 6.0, 380, 1.2, False)
    return times(x, adsr(len(x), 2.5, 1.5, 2.0))


def main():
    rng = random.Random(19)
    clips = [
        ("Match/Kick_Soft_1", lambda: kick(rng, 0.0)),
        ("Match/Kick_Soft_2", lambda: kick(rng, 0.0, 1.06)),
        ("Match/Kick_Medium_1", lambda: kick(rng, 0.5)),
        ("Match/Kick_Medium_2", lambda: kick(rng, 0.5, 0.95)),
        ("Match/Kick_Strong_1", lambda: kick(rng, 1.0)),
        ("Match/Kick_Strong_2", lambda: kick(rng, 1.0, 0.93)),
        ("Match/Kick_Chip", lambda: chip(rng)),
        ("Match/Ball_Control_1", lambda: control(rng)),
        ("Match/Ball_Control_2", lambda: control(rng)),
        ("Match/Ball_Net", lambda: net(rng)),
        ("Match/Ball_OutByNet", lambda: net(rng, dull=True)),
        ("Match/Ball_Woodwork", lambda: woodwork(rng)),
        ("Match/Keeper_Catch", lambda: catch(rng)),
        ("Match/Slide_Tackle", lambda: slide(rng)),
        ("Match/Player_Fall", lambda: fall(rng)),
        ("Match/Player_Stumble", lambda: fall(rng, light=True)),
        ("Match/Throw_In", lambda: throw_in(rng)),
        ("Match/Whistle_Short", lambda: whistle(rng, "short")),
        ("Match/Whistle_Long", lambda: whistle(rng, "long")),
        ("Match/Whistle_Last", lambda: whistle(rng, "last")),
        ("Match/Crowd_Swell", lambda: swell(rng)),
        ("Match/Crowd_Cheer", lambda: cheer(rng)),
        ("UI/UI_Hover", hover),
        ("UI/UI_Click", lambda: click(rng)),
        ("UI/UI_Appear", lambda: sweep(rng, True)),
        ("UI/UI_Disappear", lambda: sweep(rng, False)),
    ]
    for name, make in clips:
        write(name, finish(make()))
    write("Match/Crowd_Ambience", finish(ambience(rng), peak=0.7, loop=True))
    write("Music/Menu_Music", finish(menu_music(rng), peak=0.7, loop=True))
    # The named sounds draw from their own generator, so the clips above stay as they were.
    named = random.Random(23)
    write("Music/GamePlay_Music", finish(menu_music(named, bpm=124.0, transpose=2), peak=0.7, loop=True))
    write("Music/Intro_Anthem_1", finish(anthem(named, 0)))
    write("Music/Intro_Anthem_2", finish(anthem(named, 7)))
    write("Match/Goal_Chant", finish(chant(named)))
    write("Match/Goal_Commentary", finish(commentary(named)))
    write("Match/Intro_Walkout", finish(walkout(named)))
    write("UI/Spin_Tick", finish(spin_tick(named)))


if __name__ == "__main__":
    main()
