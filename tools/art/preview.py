#!/usr/bin/env python3
"""Renders contact sheets of the texture sheets: each sheet enlarged on a
chequered ground, every cell the game cuts outlined and labelled with its
drawing key and step, so the art can be reviewed as a whole.

  preview.py --pictures data/pictures --sheets <stage>/Resources2 \
             --cells <cell lists> --out <folder>
writes <folder>/<Sheet>.png for every sheet of sheets.txt.
"""
import argparse
import base64
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402  (the composer's readers)

SCALE = {'NormalTiles': 2, 'SpecialTiles': 2, 'Floor': 3, 'Player': 4, 'Object': 3, 'Item': 5,
         'Scenery': 3, 'Menu': 2, 'Particles': 5, 'Background1': 2, 'Background2': 2,
         'Background3': 2, 'Victory': 1}
COLOURS = ['#ff2a6a', '#2a9aff', '#20c040', '#ff9a20', '#a040ff', '#00c8c8']


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def contact_sheet(name, sheet, png_path, scale):
    width, height = sheet['width'] * scale, sheet['height'] * scale
    margin = 24
    # Enlarged without smoothing, so single pixels stay visible.
    enlarged = subprocess.run(['convert', png_path, '-filter', 'point', '-resize', '%d%%' % (100 * scale), 'png:-'],
                              check=True, stdout=subprocess.PIPE).stdout
    data = base64.b64encode(enlarged).decode('ascii')
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d">' % (width + 2 * margin, height + 2 * margin),
             '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#d8d8d8"/><rect width="8" height="8" fill="#ffffff"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#ffffff"/></pattern></defs>',
             '<rect width="100%" height="100%" fill="#404850"/>',
             '<text x="%d" y="17" font-family="DejaVu Sans" font-size="14" fill="#ffffff">%s (%s, %dx%d, shown x%d)</text>'
             % (margin, escape(name), escape(sheet['file']), sheet['width'], sheet['height'], scale),
             '<rect x="%d" y="%d" width="%d" height="%d" fill="url(#check)"/>' % (margin, margin, width, height),
             '<image x="%d" y="%d" width="%d" height="%d" preserveAspectRatio="none" '
             'xlink:href="data:image/png;base64,%s"/>' % (margin, margin, width, height, data)]
    keys = []
    for cell in sheet['cells']:
        if cell['key'] not in keys:
            keys.append(cell['key'])
        colour = COLOURS[keys.index(cell['key']) % len(COLOURS)]
        left, top, w, h = cell['rect']
        x, y = margin + left * scale, margin + top * scale
        parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="%s" stroke-width="1" opacity="0.9"/>'
                     % (x + 0.5, y + 0.5, w * scale - 1, h * scale - 1, colour))
        label = '%s:%d' % (cell['key'].split('.', 1)[-1] if '.' in cell['key'] else cell['key'], cell['step'])
        size = max(7, min(11, h * scale / 3.0))
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="%g" fill="%s" stroke="#000000" '
                     'stroke-width="2.5" paint-order="stroke">%s</text>' % (x + 2, y + size, size, '#ffffff', escape(label)))
    parts.append('</svg>')
    return '\n'.join(parts)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--pictures', required=True)
    parser.add_argument('--sheets', required=True, help='folder holding Gfx/*.png')
    parser.add_argument('--cells', nargs='+', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args(argv)
    try:
        sheets = compose.read_sheets(os.path.join(args.pictures, 'sheets.txt'))
        compose.read_cells(args.cells, sheets)
        os.makedirs(args.out, exist_ok=True)
        for name, sheet in sheets.items():
            svg = contact_sheet(name, sheet, os.path.join(args.sheets, sheet['file']), SCALE.get(name, 2))
            svg_path = os.path.join(args.out, name + '.svg')
            with open(svg_path, 'w', encoding='utf-8') as f:
                f.write(svg)
            subprocess.run(['rsvg-convert', '-f', 'png', '-o', os.path.join(args.out, name + '.png'), svg_path],
                           check=True)
            os.remove(svg_path)
    except (compose.ArtError, OSError, subprocess.CalledProcessError) as e:
        print('preview: %s' % e, file=sys.stderr)
        return 1
    print('contact sheets in %s' % args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
