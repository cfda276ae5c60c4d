#!/usr/bin/env python3
"""Prints the length, level and spectrum of sound files, one line each.

Format and length come from soxi; peak and RMS level, clipped samples and the
rough frequency from sox's stat and stats; the spectrum as the RMS level of
three bands (below 250 Hz, 250 Hz to 2.5 kHz, above 2.5 kHz); the onset as the
RMS level of the first 20 milliseconds.
"""
import concurrent.futures
import os
import subprocess
import sys


def sox_report(path, *effects):
    result = subprocess.run(("sox", "-V1", path, "-n") + effects, check=True,
                            stderr=subprocess.PIPE, universal_newlines=True)
    return result.stderr


def field(report, name):
    for line in report.splitlines():
        if line.startswith(name):
            return line[len(name):].replace(":", " ").split()[0]
    return "?"


def soxi(path, option):
    return subprocess.run(("soxi", "-V1", option, path), check=True, stdout=subprocess.PIPE,
                          universal_newlines=True).stdout.strip()


def measure(path):
    stats = sox_report(path, "stats")
    rough = field(sox_report(path, "stat"), "Rough   frequency")
    bands = [field(sox_report(path, "sinc", band, "stats"), "RMS lev dB")
             for band in ("-250", "250-2500", "2500")]
    onset = field(sox_report(path, "trim", "0", "0.02", "stats"), "RMS lev dB")
    return ["/".join(path.split(os.sep)[-2:]),
            soxi(path, "-c"), soxi(path, "-r"), "%.2f" % float(soxi(path, "-D")),
            field(stats, "Pk lev dB"), field(stats, "RMS lev dB"), field(stats, "Pk count"),
            rough] + bands + [onset]


def main(paths):
    header = ["file", "ch", "rate", "length_s", "peak_dB", "rms_dB", "peak_count",
              "rough_Hz", "low_dB", "mid_dB", "high_dB", "onset_dB"]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        rows = list(pool.map(measure, paths))
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).rjust(width) if i else str(cell).ljust(width)
                        for i, (cell, width) in enumerate(zip(row, widths))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
