#!/usr/bin/env python3
"""Tests of the sheet composer: the template language, the cell checks and the
placement of drawings (run by CTest)."""
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'art'))
import compose  # noqa: E402

NS = '{http://www.w3.org/2000/svg}'


def expand(text, **env):
    base = compose.helpers()
    base.update(env)
    return compose.expand(text, base, 'test')


class TemplateTest(unittest.TestCase):
    def test_expressions_loops_conditions_and_bindings(self):
        root = expand('<svg xmlns="http://www.w3.org/2000/svg" data-let="r = k * 2">'
                      '<circle data-for="i in range(3)" cx="${i * 10}" r="${r}"/>'
                      '<rect data-if="k &gt; 5" width="1"/>'
                      '<g data-if="k == 2" data-let="s = r + 1"><text>${s}</text></g></svg>', k=2)
        circles = root.findall(NS + 'circle')
        self.assertEqual([c.get('cx') for c in circles], ['0', '10', '20'])
        self.assertEqual({c.get('r') for c in circles}, {'4'})
        self.assertIsNone(root.find(NS + 'rect'))
        self.assertEqual(root.find(NS + 'g/' + NS + 'text').text, '5')
        self.assertFalse(any(a.startswith('data-') for el in root.iter() for a in el.attrib))

    def test_a_bad_expression_names_its_place(self):
        with self.assertRaises(compose.ArtError) as caught:
            expand('<svg xmlns="http://www.w3.org/2000/svg"><rect width="${nowhere}"/></svg>')
        self.assertIn('nowhere', str(caught.exception))

    def test_ids_become_unique_per_copy(self):
        root = expand('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">'
                      '<linearGradient id="g"/><rect fill="url(#g)"/><use xlink:href="#g"/></svg>')
        compose.uniquify_ids(root, 'c7_')
        self.assertEqual(root.find(NS + 'linearGradient').get('id'), 'c7_g')
        self.assertEqual(root.find(NS + 'rect').get('fill'), 'url(#c7_g)')
        self.assertEqual(root.find(NS + 'use').get('{http://www.w3.org/1999/xlink}href'), '#c7_g')

    def test_colour_helpers(self):
        env = compose.helpers()
        self.assertEqual(env['mix']('#000000', '#ffffff', 0.5), '#808080')
        self.assertEqual(env['shade']('#808080', -1.0), '#000000')
        self.assertEqual(env['shade']('#808080', 1.0), '#ffffff')


class CellTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.sheets = {'S': {'file': 'S.png', 'width': 40, 'height': 20, 'background': None, 'cells': []}}

    def tearDown(self):
        self.folder.cleanup()

    def cells(self, text):
        path = os.path.join(self.folder.name, 'cells.txt')
        with open(path, 'w') as f:
            f.write(text)
        compose.read_cells([path], self.sheets)
        return self.sheets['S']['cells']

    def test_cells_are_read_with_their_step(self):
        cells = self.cells('# comment\ncell S 0 0 10 10 a.1 0\ncell S 10 0 10 10 a.1 -3\n')
        self.assertEqual([c['rect'] for c in cells], [(0, 0, 10, 10), (10, 0, 10, 10)])
        self.assertEqual(cells[1]['step'], -3)

    def test_cells_outside_the_sheet_or_empty_are_refused(self):
        for line in ('cell S 35 0 10 10 a 0', 'cell S 0 15 10 10 a 0', 'cell S 0 0 0 10 a 0',
                     'cell S -1 0 5 5 a 0', 'cell T 0 0 5 5 a 0', 'cell S 0 0 5 a 0'):
            self.sheets['S']['cells'] = []
            with self.assertRaises(compose.ArtError, msg=line):
                self.cells(line + '\n')

    def test_partial_overlaps_are_left_to_the_earlier_cell(self):
        self.assertEqual(compose.partial_overlap((0, 0, 10, 10), (8, 8, 10, 10)), (8, 8, 2, 2))
        self.assertIsNone(compose.partial_overlap((0, 0, 10, 20), (0, 0, 10, 10)))  # one holds the other
        self.assertIsNone(compose.partial_overlap((0, 0, 10, 10), (10, 0, 10, 10)))  # touching only

    def test_a_key_without_drawing_is_refused(self):
        with self.assertRaises(compose.ArtError):
            compose.find_drawing([('a.*', 'a.svg', {})], 'b.1')
        self.assertEqual(compose.find_drawing([('a.[0-2]', 'a.svg', {'x': '1'})], 'a.2'), ('a.svg', {'x': '1'}))

    def test_placed_drawings_get_their_cell_and_step(self):
        with open(os.path.join(self.folder.name, 'd.svg'), 'w') as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">'
                    '<rect width="${k + 1}" height="${n}" fill="${colour}"/></svg>')
        self.cells('cell S 0 0 10 10 d.1 0\ncell S 10 0 10 10 d.1 1\n')
        composer = compose.Composer(self.folder.name, [('d.*', 'd.svg', {'colour': '#ff0000'})])
        sheet = ET.fromstring(composer.sheet_svg(self.sheets['S']))
        holders = sheet.findall(NS + 'svg')
        self.assertEqual([(h.get('x'), h.get('width')) for h in holders], [('0', '10'), ('10', '10')])
        self.assertEqual([h.find(NS + 'rect').get('width') for h in holders], ['1', '2'])
        self.assertEqual({h.find(NS + 'rect').get('height') for h in holders}, {'2'})


if __name__ == '__main__':
    unittest.main()
