#!/usr/bin/env python3
"""Writes levels/levelNN.tmx from the ASCII plans in levels/plans/levelNN.txt.

A plan is a picture of the level, one text line per tile line (top line first), plus a legend
for the pieces that need parameters. The generator draws the tile layers (grass, earth, walls,
water, decoration) and writes one Tiled object per record, so the map opens in Tiled like any
other level and compiles with levelc. Run it again after editing a plan:

    tools/levelgen/levelgen.py levels/plans/level02.txt ...

Plan format:
    tiles forest|city|cave
    X = enemy_frog to=+3 param16=80        legend: a letter for a record with parameters
    map
    <the picture>

Picture characters (a piece stands on the line below it):
    =  low floor (earth below it down to the bottom)   -  floating low ledge
    #  high floor (earth below)                         +  floating high ledge
    _  pit on a floor line                              ~  deadly water
    >  conveyor running right   <  running left         |  wall (both halves)
    S  hero start   E  exit flag   k  checkpoint fries
    c  coin (record 29: all must be taken to open the exit)   $  chest   b  coin bag
    o  big coin   h  burger   j  superjump shoes   *  star   v  viking helmet
    p  sport outfit   t  trendy trousers   1 2 3  boss path points (48, 58, 68)
    .  or space: nothing
Legend keys: to=+dx[,+dy] (second cell relative to the piece), x2, y2, param16, param8.
"""

import sys
import zlib
from pathlib import Path

TILE = 160

SIMPLE = {
    'S': 'hero_start', 'E': 'exit_flag', 'k': 'checkpoint', 'c': 'coin', '$': 'chest',
    'b': 'coin_bag', 'o': 'big_coin', 'h': 'burger', 'j': 'superjump_shoes', '*': 'star',
    'v': 'viking_helmet', 'p': 'sport_outfit', 't': 'trendy_trousers', '1': 'boss_point',
    '2': 'boss_point_2', '3': 'boss_point_3',
}
DEFAULT_PARAM16 = {'chest': 50, 'coin_bag': 20, 'big_coin': 10}
GROUND = set('=#')
LEDGE = set('-+')
FLOORS = GROUND | LEDGE
TERRAIN = FLOORS | set('_~<>|')


def parse(path):
    legend, picture, tiles, in_map = {}, [], 'forest', False
    for raw in Path(path).read_text().splitlines():
        if in_map:
            picture.append(raw.rstrip('\n'))
            continue
        line = raw.split('#', 1)[0].strip() if not raw.startswith('#') else ''
        if not line:
            continue
        if line == 'map':
            in_map = True
        elif line.startswith('tiles '):
            tiles = line.split()[1]
        elif '=' in line.split()[1:2] or (len(line) > 2 and line[1:4] == ' = '):
            key, _, rest = line.partition('=')
            words = rest.split()
            legend[key.strip()] = (words[0], dict(w.split('=', 1) for w in words[1:]))
        else:
            raise SystemExit(f'{path}: cannot read "{raw}"')
    width = max(len(r) for r in picture)
    picture = [r.ljust(width, '.') for r in picture]
    return tiles, legend, picture


class Level:
    def __init__(self, path):
        self.path = Path(path)
        self.tiles, self.legend, self.pic = parse(path)
        self.h = len(self.pic)
        self.w = len(self.pic[0])
        self.objects = []
        self.ground = [[-1] * self.w for _ in range(self.h)]  # tile ids, -1 empty
        self.deco = [[-1] * self.w for _ in range(self.h)]

    def at(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.pic[y][x]
        return '.'

    def obj(self, kind, x, y, w=0, h=0, props=None, name=None):
        self.objects.append((kind, x, y, w, h, props or {}, name))

    # --- records ---------------------------------------------------------------------------
    def runs(self, chars, y):
        x = 0
        while x < self.w:
            if self.at(x, y) in chars:
                start = x
                while self.at(x, y) in chars:
                    x += 1
                yield start, x - 1
            else:
                x += 1

    def covered(self, x, y):
        """A floor cell under another floor of its column is earth inside the ground."""
        return any(self.at(x, yy) in GROUND | set('~_<>') for yy in range(y))

    def records(self):
        for y in range(self.h):
            for kind, chars in (('floor_low', '=-'), ('floor_high', '#+<>'), ('pit', '_'),
                                ('deadly_strip', '~')):
                x = 0
                while x < self.w:
                    if self.at(x, y) in chars and not (chars != '_' and self.covered(x, y)):
                        start = x
                        while (self.at(x, y) in chars and
                               not (chars != '_' and self.covered(x, y))):
                            x += 1
                        self.obj(kind, start, y, x - start, 1)
                    else:
                        x += 1
            for chars, name in (('>', 'conveyor_right'), ('<', 'conveyor_left')):
                for a, b in self.runs(chars, y):
                    speed = int(self.legend.get(chars, ('', {}))[1].get('param16', 60))
                    if chars == '<':
                        # x > x2 runs left: the first cell is the right end
                        self.obj('conveyor', b, y, 0, 0, {'x2': a, 'param16': speed}, name)
                    else:
                        self.obj('conveyor', a, y, b - a + 1, 1, {'param16': speed}, name)
        for x in range(self.w):
            y = 0
            while y < self.h:
                if self.at(x, y) == '|':
                    top = y
                    while self.at(x, y) == '|':
                        y += 1
                    self.obj('wall_left', x, top, 1, y - top)
                    self.obj('wall_right', x, top, 1, y - top)
                else:
                    y += 1
        for y in range(self.h):
            for x in range(self.w):
                c = self.at(x, y)
                if c in TERRAIN:
                    continue
                if c in SIMPLE:
                    kind = SIMPLE[c]
                    props = {}
                    if kind in DEFAULT_PARAM16:
                        props['param16'] = DEFAULT_PARAM16[kind]
                    self.obj(kind, x, y, props=props)
                elif c in self.legend:
                    kind, params = self.legend[c]
                    props = {}
                    for key, value in params.items():
                        if key == 'to':
                            parts = value.split(',')
                            props['x2'] = x + int(parts[0])
                            if len(parts) > 1:
                                props['y2'] = y + int(parts[1])
                        else:
                            props[key] = int(value)
                    self.obj(kind, x, y, props=props, name=c)
                elif c not in TERRAIN and c not in '. ':
                    raise SystemExit(f'{self.path}: unknown piece "{c}" at column {x}, line {y}')

    # --- tiles -----------------------------------------------------------------------------
    def draw(self):
        for x in range(self.w):
            solid = False  # inside the ground of this column
            for y in range(self.h):
                c = self.at(x, y)
                left, right = self.at(x - 1, y), self.at(x + 1, y)
                if solid:
                    if c in '_':
                        self.ground[y][x] = -1
                        continue
                    self.ground[y][x] = self.earth(x, y)
                    continue
                if c in GROUND or c in LEDGE:
                    base = 0 if c in '=-' else 4
                    self.ground[y][x] = base + self.end_index(x, y, FLOORS | set('<>'))
                    if c in GROUND:
                        solid = True
                    elif y + 1 < self.h and self.at(x, y + 1) in '. ':
                        self.ground[y + 1][x] = 12 + self.end_index(x, y, LEDGE)
                elif c == '_':
                    solid = True
                    self.ground[y][x] = -1
                elif c in '<>':
                    solid = True
                elif c == '~':
                    self.ground[y][x] = 36
                    for yy in range(y + 1, self.h):
                        self.ground[yy][x] = 37
                    break
                elif c == '|':
                    above = self.at(x, y - 1)
                    self.ground[y][x] = 34 if above == '|' else 35
                if c in '_':
                    # the game draws the hole; earth from the line below
                    pass
            # a pit's earth starts one line below its line
        for y in range(self.h):
            for x in range(self.w):
                if self.at(x, y) == '_':
                    for yy in range(y + 1, self.h):
                        self.ground[yy][x] = self.earth(x, yy)

    def earth(self, x, y):
        def filled(xx):
            if xx < 0 or xx >= self.w:
                return True  # the map's edge: no rounded end
            return any(self.at(xx, yy) in GROUND | set('_<>') for yy in range(0, y + 1))
        l, r = filled(x - 1), filled(x + 1)
        return 9 if l and r else (8 if r else (10 if l else 11))

    def end_index(self, x, y, chars):
        def has(xx):
            if xx < 0 or xx >= self.w:
                return True
            return self.at(xx, y) in chars
        l, r = has(x - 1), has(x + 1)
        return 1 if l and r else (0 if r else (2 if l else 3))

    def decorate(self, seed):
        occupied = set()
        for kind, x, y, *_ in self.objects:
            occupied.add((x, y))
        state = seed
        for y in range(1, self.h):
            for x in range(self.w):
                state = (state * 1103515245 + 12345) & 0x7fffffff
                roll = state % 100
                c, above = self.at(x, y), self.at(x, y - 1)
                if above not in '. ' or (x, y - 1) in occupied or self.covered(x, y):
                    continue
                if c == '=' and roll < 22:
                    self.deco[y][x] = 16 + state // 100 % 8
                elif c == '#' and roll < 18:
                    self.deco[y][x] = 24 + state // 100 % 4
        for y in range(0, max(1, self.h - 6)):
            for x in range(self.w):
                state = (state * 1103515245 + 12345) & 0x7fffffff
                if self.at(x, y) in '. ' and state % 100 < 4:
                    self.deco[y][x] = 39

    # --- output ----------------------------------------------------------------------------
    def tmx(self):
        number = self.path.stem[len('level'):]
        image = {'forest': 'tiles_forest.png', 'city': 'tiles_city.png',
                 'cave': 'tiles_cave.png'}[self.tiles]

        def layer_csv(layer, ground):
            return ',\n'.join(','.join(str(v + 1) for v in row) for row in layer)

        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" '
               f'renderorder="right-down" width="{self.w}" height="{self.h}" tilewidth="{TILE}" '
               f'tileheight="{TILE}" infinite="0" nextlayerid="4" '
               f'nextobjectid="{len(self.objects) + 1}">',
               f' <tileset firstgid="1" name="tiles" tilewidth="{TILE}" tileheight="{TILE}" '
               f'tilecount="40" columns="8">',
               f'  <image source="{image}" width="1280" height="800"/>',
               ' </tileset>',
               f' <layer id="1" name="ground" width="{self.w}" height="{self.h}">',
               '  <data encoding="csv">', layer_csv(self.ground, True), '</data>', ' </layer>',
               f' <layer id="2" name="decoration" width="{self.w}" height="{self.h}">',
               '  <data encoding="csv">', layer_csv(self.deco, False), '</data>', ' </layer>',
               ' <objectgroup id="3" name="records">']
        for i, (kind, x, y, w, h, props, name) in enumerate(self.objects, 1):
            attrs = f'id="{i}"'
            if name:
                attrs += f' name="{name}"'
            attrs += f' type="{kind}" x="{x * TILE}" y="{y * TILE}"'
            if w and h:
                attrs += f' width="{w * TILE}" height="{h * TILE}"'
            if props:
                out.append(f'  <object {attrs}>')
                out.append('   <properties>')
                for key, value in props.items():
                    out.append(f'    <property name="{key}" type="int" value="{value}"/>')
                out.append('   </properties>')
                out.append('  </object>')
            else:
                out.append(f'  <object {attrs}/>')
        out += [' </objectgroup>', '</map>', '']
        return '\n'.join(out)

def build(plan):
    level = Level(plan)
    level.records()
    level.draw()
    level.decorate(zlib.crc32(level.path.stem.encode()))
    target = level.path.parent.parent / (level.path.stem + '.tmx')
    target.write_text(level.tmx())
    return target


if __name__ == '__main__':
    for plan in sys.argv[1:]:
        print(build(plan))
