#!/usr/bin/env python3
"""Builds one sound effect from its text recipe with sox.

A recipe is a list of lines; '#' starts a comment. The directives:

  layer <start> <sox effects...>   one voice: sox renders "-n <effects>" (the
                                   effects normally begin with "synth") and the
                                   voice starts <start> seconds into the effect
  level <dB>                       peak level of the finished effect (default -1)
  loop <seconds>                   the effect repeats: its end is cross-faded
                                   into its start over that time, so playing it
                                   again and again has no seam; the layers must
                                   last that much longer than the loop itself
  length <seconds>                 length of a looped effect

The effect is written as mono 16-bit PCM at 44.1 kHz, the format the game
positions in the world.
"""
import argparse
import array
import math
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SAMPLE_RATE = 44100
EDGE_FADE = 0.004  # seconds of fade at the end of one-shot effects against clicks


class Recipe:
    def __init__(self, path):
        self.layers = []
        self.level = -1.0
        self.crossfade = None
        self.length = None
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                words = shlex.split(line, comments=True)
                if not words:
                    continue
                try:
                    self.parse(words)
                except (ValueError, IndexError) as error:
                    raise SystemExit("%s:%d: %s" % (path, number, error))
        if not self.layers:
            raise SystemExit(path + ": no layer")
        if (self.crossfade is None) != (self.length is None):
            raise SystemExit(path + ": a looped effect needs both 'loop' and 'length'")

    def parse(self, words):
        kind = words[0]
        if kind == "layer":
            self.layers.append((float(words[1]), words[2:]))
        elif kind == "level":
            self.level = float(words[1])
        elif kind == "loop":
            self.crossfade = float(words[1])
        elif kind == "length":
            self.length = float(words[1])
        else:
            raise ValueError("unknown directive '%s'" % kind)


def sox(*args):
    # -R: repeatable noise, so a recipe always gives the same file.
    subprocess.run(("sox", "-V1", "-R") + args, check=True)


def read_floats(path):
    raw = subprocess.run(("sox", "-V1", path, "-t", "f32", "-c", "1", "-"), check=True,
                         stdout=subprocess.PIPE).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    return samples


def write_floats(samples, path):
    subprocess.run(("sox", "-V1", "-t", "f32", "-r", str(SAMPLE_RATE), "-c", "1", "-", path),
                   input=samples.tobytes(), check=True)


def make_loop(samples, length, crossfade):
    """Cross-fades the part after `length` into the start (equal power, for noise)."""
    n = round(length * SAMPLE_RATE)
    x = round(crossfade * SAMPLE_RATE)
    if x <= 0 or len(samples) < n + x:
        raise SystemExit("looped effect: the layers must last loop + length seconds")
    out = array.array("f", samples[:n])
    for i in range(x):
        t = (i + 0.5) / x * math.pi / 2
        out[i] = samples[i] * math.sin(t) + samples[n + i] * math.cos(t)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("recipe")
    parser.add_argument("output")
    args = parser.parse_args()
    recipe = Recipe(args.recipe)

    work = tempfile.mkdtemp(prefix="quarn-sfx-")
    try:
        voices = []
        for i, (start, effects) in enumerate(recipe.layers):
            voice = os.path.join(work, "voice%d.wav" % i)
            sox("-n", "-r", str(SAMPLE_RATE), "-c", "1", "-e", "floating-point", "-b", "32",
                voice, *effects, "pad", "%g" % start)
            voices.append(voice)
        mixed = os.path.join(work, "mixed.wav")
        if len(voices) == 1:
            shutil.copy(voices[0], mixed)
        else:
            # sox mixes in fixed point: each voice is scaled by 1/n so that the
            # sum cannot clip; the final gain restores the level.
            sox("-m", *voices, "-e", "floating-point", "-b", "32", mixed)
        if recipe.length is not None:
            looped = os.path.join(work, "looped.wav")
            write_floats(make_loop(read_floats(mixed), recipe.length, recipe.crossfade), looped)
            mixed = looped
            tail = []
        else:
            tail = ["fade", "t", "0", "-0", "%g" % EDGE_FADE]
        sox(mixed, "-r", str(SAMPLE_RATE), "-c", "1", "-b", "16", "-e", "signed-integer",
            args.output, *tail, "gain", "-n", "%g" % recipe.level)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
