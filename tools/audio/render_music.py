#!/usr/bin/env python3
"""Renders one ABC score to an Ogg Vorbis track.

abc2midi turns the score into MIDI, FluidSynth plays it with the General MIDI
soundfont, sox trims and levels it and oggenc encodes it. A looped track is cut
at the end of its last bar and the ring-out after that point is mixed back onto
its start, so the track repeats without a gap or a click, the way the notes
would sound if the piece really went round again.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SAMPLE_RATE = 44100


def read_var_len(data, pos):
    value = 0
    while True:
        if pos >= len(data):
            raise ValueError("truncated variable-length number")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos


def scan_track(data, tempos, meters):
    """Returns the tick of the last note-off; collects tempo and meter events."""
    pos, tick, status, last_off = 0, 0, 0, 0
    while pos < len(data):
        delta, pos = read_var_len(data, pos)
        tick += delta
        byte = data[pos]
        if byte & 0x80:
            status = byte
            pos += 1
        if status == 0xFF:
            kind = data[pos]
            length, pos = read_var_len(data, pos + 1)
            body = data[pos:pos + length]
            pos += length
            if kind == 0x51 and length == 3:
                tempos.append((tick, (body[0] << 16) | (body[1] << 8) | body[2]))
            elif kind == 0x58 and length >= 2:
                meters.append((tick, body[0], 2 ** body[1]))
            elif kind == 0x2F:
                break
        elif status in (0xF0, 0xF7):
            length, pos = read_var_len(data, pos)
            pos += length
        else:
            kind = status & 0xF0
            size = 1 if kind in (0xC0, 0xD0) else 2
            args = data[pos:pos + size]
            pos += size
            if kind == 0x80 or (kind == 0x90 and len(args) == 2 and args[1] == 0):
                last_off = max(last_off, tick)
    return last_off


def loop_length_seconds(midi_path):
    """Length of the score in seconds, rounded up to a whole bar."""
    with open(midi_path, "rb") as f:
        data = f.read()
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file: " + midi_path)
    _, _, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise ValueError("SMPTE time division is not supported")
    pos, tempos, meters, last_off = 14, [], [], 0
    while pos + 8 <= len(data):
        size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        if data[pos:pos + 4] == b"MTrk":
            last_off = max(last_off, scan_track(data[pos + 8:pos + 8 + size], tempos, meters))
        pos += 8 + size
    numerator, denominator = (meters[0][1], meters[0][2]) if meters else (4, 4)
    bar = division * 4 * numerator // denominator
    end_tick = -(-last_off // bar) * bar
    tempos = sorted(tempos) or [(0, 500000)]
    if tempos[0][0] != 0:
        tempos.insert(0, (0, 500000))
    seconds = 0.0
    for i, (tick, tempo) in enumerate(tempos):
        if tick >= end_tick:
            break
        next_tick = min(tempos[i + 1][0] if i + 1 < len(tempos) else end_tick, end_tick)
        seconds += (next_tick - tick) * tempo / 1e6 / division
    return seconds


# Every track is brought to about the same loudness, as long as its peaks keep
# clear of full scale (Vorbis lets peaks grow a little).
TARGET_RMS_DB = -16.0
PEAK_LIMIT_DB = -2.0


def level_gain(path):
    """The gain in dB that brings a file to the common loudness."""
    report = subprocess.run(("sox", "-V1", path, "-n", "stats"), check=True,
                            stderr=subprocess.PIPE, universal_newlines=True).stderr
    values = {}
    for line in report.splitlines():
        for name in ("Pk lev dB", "RMS lev dB"):
            if line.startswith(name):
                values[name] = float(line[len(name):].split()[0])
    return min(TARGET_RMS_DB - values["RMS lev dB"], PEAK_LIMIT_DB - values["Pk lev dB"])


def run(*args):
    if args[0] == "sox":
        # -R: repeatable dither, so a score always gives the same file.
        args = ("sox", "-V1", "-R") + args[1:]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def score_to_midi(score, midi):
    """abc2midi reports faults of the score (bars of the wrong length and the
    like) on its output without failing: they are passed on as errors here."""
    result = subprocess.run(("abc2midi", score, "1", "-o", midi), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, universal_newlines=True)
    faults = [line for line in result.stdout.splitlines()
              if line.startswith(("Warning", "Error"))]
    if result.returncode != 0 or faults or not os.path.exists(midi):
        raise SystemExit("%s: abc2midi reports:\n%s" % (score, "\n".join(faults or [result.stdout])))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("score")
    parser.add_argument("output")
    parser.add_argument("--soundfont", required=True)
    parser.add_argument("--loop", action="store_true", help="make the track repeat seamlessly")
    parser.add_argument("--quality", default="4", help="oggenc quality")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quarn-music-")
    try:
        midi = os.path.join(work, "score.mid")
        raw = os.path.join(work, "raw.wav")
        mixed = os.path.join(work, "mixed.wav")
        score_to_midi(args.score, midi)
        run("fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(SAMPLE_RATE), "-O", "float",
            "-T", "wav", "-F", raw, args.soundfont, midi)
        if args.loop:
            samples = round(loop_length_seconds(midi) * SAMPLE_RATE)
            rendered = int(subprocess.run(("soxi", "-V1", "-s", raw), check=True, stdout=subprocess.PIPE,
                                          universal_newlines=True).stdout)
            if samples <= 0 or rendered < samples:
                raise SystemExit("%s: rendered %d samples, the loop needs %d" % (args.score, rendered, samples))
            body = os.path.join(work, "body.wav")
            tail = os.path.join(work, "tail.wav")
            run("sox", raw, "-e", "floating-point", body, "trim", "0", "%ds" % samples)
            run("sox", raw, "-e", "floating-point", tail, "trim", "%ds" % samples)
            run("sox", "-m", "-v", "1", body, "-v", "1", tail, "-e", "floating-point", mixed,
                "trim", "0", "%ds" % samples)
        else:
            # Drop the silent end of the ring-out and close it with a short fade.
            trimmed = os.path.join(work, "trimmed.wav")
            run("sox", raw, "-e", "floating-point", trimmed,
                "reverse", "silence", "1", "0.01", "-66d", "reverse")
            run("sox", trimmed, mixed, "fade", "t", "0", "-0", "0.08")
        final = os.path.join(work, "final.wav")
        run("sox", mixed, "-b", "16", "-r", str(SAMPLE_RATE), "-c", "2", final,
            "gain", "%.2f" % level_gain(mixed))
        # A fixed stream serial number keeps the file the same from build to build.
        run("oggenc", "-Q", "-s", "1", "-q", args.quality, "-o", args.output, final)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
