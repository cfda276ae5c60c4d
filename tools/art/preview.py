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


# Small mock levels, one per area, laid out like the level screen draws them:
# background enlarged four times, then sceneries, tiles, floors and actors.
# Legend: tile types by letter; the floor type and the scenery come per area.
SCENES = {
    'forest': {'background': 'Background1', 'floor': 0, 'rows': [
        '....................',
        '....................',
        '..............ABBC..',
        '........ssss........',
        '....................',
        '.....G......H.......',
        'aabbbbbbbb..ccd~~~ee',
        'ffffffffff..fff~~~ff'],
        'legend': {'a': 100, 'b': 100, 'c': 100, 'd': 100, 'e': 100, 'f': 101, '~': 198, 'A': 104, 'B': 104, 'C': 104,
                   's': 170, 'G': 1, 'H': 21},
        'slopes': {(6, 9): 142},
        'sceneries': [(0, 30, 160), (1, 80, 165), (2, 200, 198), (7, 120, 207), (13, 300, 204), (32, 560, 100),
                      (15, 450, 120)],
        'actors': [('Player', (120, 0, 24, 32), 250, 184), ('Object', (152, 90, 21, 35), 330, 181),
                   ('Object', (194, 90, 32, 35), 560, 37), ('Object', (152, 0, 48, 18), 420, 60)]},
    'volcano': {'background': 'Background2', 'floor': 3, 'rows': [
        '....................',
        '....................',
        '.............JJJ....',
        '....................',
        '..........K.........',
        '....................',
        'iijjjjj~~~~jjjjjjjjj',
        'kkCCkkk~~~~kkkkCCkkk'],
        'legend': {'i': 109, 'j': 109, 'k': 112, 'C': 113, '~': 212, 'J': 117, 'K': 14},
        'slopes': {},
        'sceneries': [(19, 40, 190), (29, 100, 202), (33, 480, 192), (28, 620, 198), (34, 530, 60), (26, 140, 200)],
        'actors': [('Player', (0, 0, 24, 32), 300, 184), ('Object', (28, 0, 31, 44), 470, 178),
                   ('Object', (121, 0, 31, 44), 660, 178), ('Object', (90, 0, 31, 44), 560, 178),
                   ('Object', (248, 0, 48, 18), 520, 40)]},
    'lab': {'background': 'Background3', 'floor': 4, 'rows': [
        '....................',
        '....................',
        '..........LLLL......',
        '....................',
        '....M...............',
        '......N.............',
        'ppqqqqqqqq~~~qqqqqqq',
        'rrrrrrrrrr~~~rrrrrrr'],
        'legend': {'p': 118, 'q': 118, 'r': 123, '~': 198, 'L': 121, 'M': 11, 'N': 8},
        'slopes': {},
        'sceneries': [(27, 60, 189), (31, 200, 160), (23, 600, 198), (42, 300, 200), (38, 540, 197), (36, 700, 170)],
        'actors': [('Player', (48, 32, 24, 32), 220, 140), ('Object', (0, 13, 26, 63), 400, 184),
                   ('Object', (244, 90, 23, 35), 520, 198), ('Object', (66, 220, 40, 21), 640, 50)]},
}


# Of each liquid's two types the first tops a pool and the second fills it
# below, as the level compiler settles them.
LIQUID_BODIES = {198: 226, 212: 240}


def crop(sheet_png, rect, x, y):
    left, top, w, h = rect
    return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%d %d %d %d">'
            '<use xlink:href="#%s"/></svg>' % (round(x), round(y), w, h, left, top, w, h, sheet_png))


def scene(name, layout, sheets, folder):
    data = {}
    for sheet in ('NormalTiles', 'SpecialTiles', 'Floor', 'Player', 'Object', 'Scenery', layout['background']):
        with open(os.path.join(folder, sheets[sheet]['file']), 'rb') as f:
            data[sheet] = base64.b64encode(f.read()).decode('ascii')
    rows = layout['rows']
    width, height = 36 * len(rows[0]), 36 * len(rows)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
             % (width, height), '<defs>']
    for sheet, b64 in data.items():
        s = sheets[sheet]
        parts.append('<image id="%s" width="%d" height="%d" xlink:href="data:image/png;base64,%s"/>'
                     % (sheet, s['width'], s['height'], b64))
    parts.append('</defs>')
    parts.append('<g transform="scale(4)"><use xlink:href="#%s"/></g>' % layout['background'])
    scenery = dict((c['key'], c['rect']) for c in sheets['Scenery']['cells'] if c['step'] == 0)
    for kind, x, y in layout['sceneries']:
        r = scenery['scenery.%d' % kind]
        parts.append(crop('Scenery', r, x - r[2] / 2.0, y - r[3] / 2.0))
    tiles = {}
    for sheet in ('NormalTiles', 'SpecialTiles'):
        for c in sheets[sheet]['cells']:
            if c['step'] == 0:
                tiles[int(c['key'].split('.')[1])] = (sheet, c['rect'])
    floors = []
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            t = layout['slopes'].get((j, i), layout['legend'].get(ch))
            if t is None:
                continue
            above = rows[j - 1][i] if j > 0 else '.'
            if t in LIQUID_BODIES and layout['legend'].get(above) == t:
                t = LIQUID_BODIES[t]
            sheet, r = tiles[t]
            parts.append(crop(sheet, r, 36 * i, 36 * j))
            if t >= 100 and above == '.' and t not in (198, 212, 226, 240):
                left = i > 0 and row[i - 1] not in '.~'
                right = i + 1 < len(row) and row[i + 1] not in '.~'
                orientation = 1 if left and right else (0 if right else (2 if left else 3))
                floors.append((orientation, i, j))
    for orientation, i, j in floors:
        parts.append(crop('Floor', (42 * orientation, 42 * layout['floor'], 42, 42), 36 * i - 3, 36 * j - 3))
    for sheet, r, x, y in layout['actors']:
        parts.append(crop(sheet, r, x - r[2] / 2.0, y - r[3] / 2.0))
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
        for name, layout in SCENES.items():
            svg_path = os.path.join(args.out, 'Scene-%s.svg' % name)
            with open(svg_path, 'w', encoding='utf-8') as f:
                f.write(scene(name, layout, sheets, args.sheets))
            subprocess.run(['rsvg-convert', '-f', 'png', '-o', os.path.join(args.out, 'Scene-%s.png' % name), svg_path],
                           check=True)
            os.remove(svg_path)
    except (compose.ArtError, OSError, subprocess.CalledProcessError) as e:
        print('preview: %s' % e, file=sys.stderr)
        return 1
    except (KeyError, IndexError) as e:
        print('preview: the mock scenes name a missing cell: %s' % e, file=sys.stderr)
        return 1
    print('contact sheets in %s' % args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
