#!/usr/bin/env python3
"""Composes the game's texture sheets from SVG drawings.

Every sheet is one SVG document into which each drawing is placed at the cells
the game cuts (the cell list); rsvg-convert then renders it to PNG in one go.

Drawings are SVG templates:
  * ${expr} in attributes and text is replaced by the value of a Python
    expression over the step `k`, the number of steps `n`, the cell size `w`
    and `h`, the drawing's parameters and the helpers below;
  * an element with data-if="expr" is kept only when the expression is true;
  * data-let="name = expr; ..." then binds names for the element and its children;
  * data-for="name in expr" repeats an element for every value;
  * ids are made unique per placed copy, so drawings can share names.

Cell list lines (blank lines and '#' comments are skipped):
  cell <Sheet> <left> <top> <width> <height> <key> <step>
A key names a drawing through the drawing table (key pattern, file,
parameters); the steps of one key on one sheet are counted to give `n`.
"""
import argparse
import fnmatch
import math
import os
import re
import shlex
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG_NS = 'http://www.w3.org/2000/svg'
XLINK_NS = 'http://www.w3.org/1999/xlink'
ET.register_namespace('', SVG_NS)
ET.register_namespace('xlink', XLINK_NS)


class ArtError(Exception):
    pass


def read_table(path):
    """Lines of whitespace-separated fields, with shell-like quoting."""
    rows = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            # '#' starts a comment at the start of a field, so colours like #aabbcc stay
            fields = []
            for field in shlex.split(line):
                if field.startswith('#'):
                    break
                fields.append(field)
            if fields:
                rows.append((number, fields))
    return rows


def read_sheets(path):
    sheets = {}
    for number, fields in read_table(path):
        if len(fields) < 4:
            raise ArtError('%s:%d: expected <Sheet> <file> <width> <height> [background]' % (path, number))
        name, file, width, height = fields[:4]
        sheets[name] = {'file': file, 'width': int(width), 'height': int(height),
                        'background': fields[4] if len(fields) > 4 else None, 'cells': []}
    return sheets


def read_drawings(path):
    drawings = []
    for number, fields in read_table(path):
        if len(fields) < 2:
            raise ArtError('%s:%d: expected <key pattern> <file> [name=value ...]' % (path, number))
        params = {}
        for item in fields[2:]:
            if '=' not in item:
                raise ArtError('%s:%d: parameter without "=": %s' % (path, number, item))
            name, value = item.split('=', 1)
            params[name] = value
        drawings.append((fields[0], fields[1], params))
    return drawings


def read_cells(paths, sheets):
    for path in paths:
        for number, fields in read_table(path):
            if fields[0] != 'cell' or len(fields) != 8:
                raise ArtError('%s:%d: expected cell <Sheet> <left> <top> <width> <height> <key> <step>'
                               % (path, number))
            sheet = fields[1]
            if sheet not in sheets:
                raise ArtError('%s:%d: unknown sheet %s' % (path, number, sheet))
            left, top, width, height, step = (int(v) for v in fields[2:6] + [fields[7]])
            s = sheets[sheet]
            if width <= 0 or height <= 0 or left < 0 or top < 0 \
                    or left + width > s['width'] or top + height > s['height']:
                raise ArtError('%s:%d: cell (%d, %d, %d, %d) outside %s (%dx%d)'
                               % (path, number, left, top, width, height, sheet, s['width'], s['height']))
            s['cells'].append({'rect': (left, top, width, height), 'key': fields[6], 'step': step})


def find_drawing(drawings, key):
    for pattern, file, params in drawings:
        if fnmatch.fnmatchcase(key, pattern):
            return file, params
    raise ArtError('no drawing for key %s' % key)


def _number(value):
    try:
        return int(value)
    except ValueError:
        try:
            return float(value)
        except ValueError:
            return value


def helpers():
    env = {name: getattr(math, name) for name in
           ('sin', 'cos', 'tan', 'pi', 'sqrt', 'floor', 'ceil', 'atan2', 'radians', 'degrees', 'hypot')}
    env.update(abs=abs, min=min, max=max, sum=sum, zip=zip, enumerate=enumerate, round=round, int=int, float=float, str=str, len=len, range=range)

    def lerp(a, b, t):
        return a + (b - a) * t

    def mix(c1, c2, t):
        """Blends two #rrggbb colours."""
        a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
        b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
        return '#%02x%02x%02x' % tuple(int(round(lerp(x, y, t))) for x, y in zip(a, b))

    def shade(c, t):
        """Lightens (t > 0) towards white or darkens (t < 0) towards black."""
        return mix(c, '#ffffff', t) if t >= 0 else mix(c, '#000000', -t)

    def pick(seq, i):
        return seq[int(i) % len(seq)]

    def rnd(seed, i=0):
        """A repeatable pseudo-random number in [0, 1) for decorating."""
        x = math.sin(seed * 12.9898 + i * 78.233) * 43758.5453
        return x - math.floor(x)

    def fmt(x):
        return ('%.3f' % x).rstrip('0').rstrip('.')

    env.update(lerp=lerp, mix=mix, shade=shade, pick=pick, rnd=rnd, fmt=fmt)
    return env


EXPR = re.compile(r'\$\{(.*?)\}')


def substitute(text, env, where):
    def value(match):
        try:
            result = eval(match.group(1), dict(env, __builtins__={}))
        except Exception as e:  # the expression is ours: report it with its place
            raise ArtError('%s: cannot evaluate ${%s}: %s' % (where, match.group(1), e))
        if isinstance(result, float):
            return ('%.3f' % result).rstrip('0').rstrip('.')
        return str(result)
    return EXPR.sub(value, text)


def expand(text, env, where):
    """Evaluates ${...}, repeats data-for elements and drops data-if false elements."""
    root = ET.fromstring(text)
    bindings = root.attrib.pop('data-let', None)
    if bindings:
        env = _bind(bindings, env, where)
    _expand_children(root, env, where)
    for attr in list(root.attrib):
        root.set(attr, substitute(root.get(attr), env, where))
    return root


def _expand_children(parent, env, where):
    children = list(parent)
    for child in children:
        parent.remove(child)
    index = 0
    for child in children:
        for copy, local in _instances(child, env, where):
            condition = copy.attrib.pop('data-if', None)
            if condition is not None and not _evaluate(condition, local, where):
                continue
            bindings = copy.attrib.pop('data-let', None)
            if bindings:
                local = _bind(bindings, local, where)
            for attr in list(copy.attrib):
                copy.set(attr, substitute(copy.get(attr), local, where))
            if copy.text:
                copy.text = substitute(copy.text, local, where)
            if copy.tail:
                copy.tail = substitute(copy.tail, local, where)
            _expand_children(copy, local, where)
            parent.insert(index, copy)
            index += 1


def _bind(bindings, env, where):
    local = dict(env)
    for binding in bindings.split(';'):
        name, _, expr = binding.partition('=')
        if name.strip():
            local[name.strip()] = _evaluate(expr, local, where)
    return local


def _evaluate(expr, env, where):
    try:
        return eval(expr, dict(env, __builtins__={}))
    except Exception as e:
        raise ArtError('%s: cannot evaluate "%s": %s' % (where, expr, e))


def _instances(element, env, where):
    """data-for="i in expr" repeats an element for each value."""
    loop = element.get('data-for')
    if loop is None:
        yield element, env
        return
    name, _, expr = loop.partition(' in ')
    try:
        values = list(eval(expr, dict(env, __builtins__={})))
    except Exception as e:
        raise ArtError('%s: cannot evaluate data-for "%s": %s' % (where, loop, e))
    for v in values:
        copy = _deep_copy(element)
        del copy.attrib['data-for']
        local = dict(env)
        local[name.strip()] = v
        yield copy, local


def _deep_copy(element):
    return ET.fromstring(ET.tostring(element))


def uniquify_ids(root, prefix):
    ids = {}
    for el in root.iter():
        if 'id' in el.attrib:
            ids[el.get('id')] = prefix + el.get('id')
            el.set('id', ids[el.get('id')])
    if not ids:
        return
    ref = re.compile(r'url\(#([^)]+)\)')
    for el in root.iter():
        for attr, value in list(el.attrib.items()):
            if attr in ('href', '{%s}href' % XLINK_NS) and value.startswith('#') and value[1:] in ids:
                el.set(attr, '#' + ids[value[1:]])
            elif 'url(#' in value:
                el.set(attr, ref.sub(lambda m: 'url(#%s)' % ids.get(m.group(1), m.group(1)), value))


class Composer:
    def __init__(self, pictures, drawings):
        self.pictures = pictures
        self.drawings = drawings
        self.sources = {}
        self.base_env = helpers()
        self.used_files = set()

    def source(self, file):
        if file not in self.sources:
            path = os.path.join(self.pictures, file)
            try:
                with open(path, encoding='utf-8') as f:
                    self.sources[file] = f.read()
            except OSError as e:
                raise ArtError('cannot read drawing %s: %s' % (path, e))
            self.used_files.add(path)
        return self.sources[file]

    def placed(self, cell, steps, serial, holes=()):
        file, params = find_drawing(self.drawings, cell['key'])
        left, top, width, height = cell['rect']
        env = dict(self.base_env)
        env.update({name: _number(v) for name, v in params.items()})
        env.update(k=abs(cell['step']), n=steps, w=width, h=height, left=left, top=top, key=cell['key'],
                   id=_number(cell['key'].rsplit('.', 1)[-1]))
        root = expand(self.source(file), env, '%s (%s step %d)' % (file, cell['key'], cell['step']))
        uniquify_ids(root, 'c%d_' % serial)
        view = root.get('viewBox') or '0 0 %s %s' % (root.get('width', width), root.get('height', height))
        holder = ET.Element('{%s}svg' % SVG_NS, {
            'x': str(left), 'y': str(top), 'width': str(width), 'height': str(height),
            'viewBox': view, 'preserveAspectRatio': root.get('preserveAspectRatio', 'none'),
            'overflow': 'hidden'})
        target = holder
        if holes:
            # Cells that only touch an earlier cell's corner leave it to that cell.
            clip_id = 'hole%d' % serial
            clip = ET.SubElement(holder, '{%s}clipPath' % SVG_NS, {'id': clip_id, 'clipPathUnits': 'userSpaceOnUse'})
            vx, vy, vw, vh = (float(v) for v in view.replace(',', ' ').split())
            sx, sy = vw / width, vh / height
            d = 'M%g %g h%g v%g h%g Z' % (vx, vy, vw, vh, -vw)
            for hx, hy, hw, hh in holes:
                d += ' M%g %g h%g v%g h%g Z' % (vx + (hx - left) * sx, vy + (hy - top) * sy, hw * sx, hh * sy, -hw * sx)
            ET.SubElement(clip, '{%s}path' % SVG_NS, {'d': d, 'clip-rule': 'evenodd'})
            target = ET.SubElement(holder, '{%s}g' % SVG_NS, {'clip-path': 'url(#%s)' % clip_id})
        for child in list(root):
            target.append(child)
        return holder

    def sheet_svg(self, sheet):
        doc = ET.Element('{%s}svg' % SVG_NS, {
            'width': str(sheet['width']), 'height': str(sheet['height']),
            'viewBox': '0 0 %d %d' % (sheet['width'], sheet['height'])})
        if sheet['background']:
            ET.SubElement(doc, '{%s}rect' % SVG_NS, {'width': '100%', 'height': '100%',
                                                    'fill': sheet['background']})
        steps = {}
        for cell in sheet['cells']:
            steps[cell['key']] = steps.get(cell['key'], 0) + 1
        for serial, cell in enumerate(sheet['cells']):
            holes = [overlap for earlier in sheet['cells'][:serial]
                     for overlap in [partial_overlap(earlier['rect'], cell['rect'])] if overlap]
            doc.append(self.placed(cell, steps[cell['key']], serial, holes))
        return ET.tostring(doc, encoding='unicode')


def partial_overlap(a, b):
    """The intersection of two cells when neither holds the other, else None."""
    def inside(p, q):
        return q[0] <= p[0] and q[1] <= p[1] and p[0] + p[2] <= q[0] + q[2] and p[1] + p[3] <= q[1] + q[3]
    if inside(a, b) or inside(b, a):
        return None
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    if left >= right or top >= bottom:
        return None
    return (left, top, right - left, bottom - top)


def render(svg_text, svg_path, png_path):
    with open(svg_path, 'w', encoding='utf-8') as f:
        f.write(svg_text)
    subprocess.run(['rsvg-convert', '-f', 'png', '-o', png_path, svg_path], check=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--pictures', required=True, help='folder of sheets.txt, drawings.txt and the drawings')
    parser.add_argument('--cells', nargs='+', required=True, help='cell lists')
    parser.add_argument('--out', required=True, help='folder for the PNG sheets')
    parser.add_argument('--svg', help='folder for the composed SVG sheets (default: next to the PNGs)')
    parser.add_argument('--only', nargs='*', help='compose only these sheets')
    parser.add_argument('--depfile', help='write the drawings read, for the build')
    args = parser.parse_args(argv)
    try:
        sheets = read_sheets(os.path.join(args.pictures, 'sheets.txt'))
        drawings = read_drawings(os.path.join(args.pictures, 'drawings.txt'))
        read_cells(args.cells, sheets)
        composer = Composer(args.pictures, drawings)
        svg_dir = args.svg or os.path.join(args.out, '.svg')
        for name, sheet in sheets.items():
            if args.only and name not in args.only:
                continue
            if not sheet['cells']:
                raise ArtError('sheet %s has no cells' % name)
            png = os.path.join(args.out, sheet['file'])
            os.makedirs(os.path.dirname(png), exist_ok=True)
            os.makedirs(svg_dir, exist_ok=True)
            render(composer.sheet_svg(sheet), os.path.join(svg_dir, name + '.svg'), png)
    except (ArtError, OSError, ET.ParseError, subprocess.CalledProcessError) as e:
        print('compose: %s' % e, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
