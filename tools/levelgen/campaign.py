#!/usr/bin/env python3
"""Writes the plans of levels 2 to 35 but 16 (levels/plans/levelNN.txt) from a library of level
pieces, seven tile lines high, set side by side in the order each level lists them. The plans
are then drawn into Tiled maps by levelgen.py. Levels 1 and 16 are drawn by hand in Tiled and
have no plan; only the levels listed here are written.

    tools/levelgen/campaign.py && tools/levelgen/levelgen.py levels/plans/*.txt
"""

from pathlib import Path


def on_floor(line, legend=None, floor=None):
    """A piece whose only content stands on its floor: four empty lines above `line`, then
    two lines of `floor` (plain floor all along when not given)."""
    width = len(line)
    ground = floor or '=' * width
    return ['.' * width] * 4 + [line, ground, ground], legend or {}


# Each piece: its seven lines (top first; line 5 is the main floor) and the legend of the
# letters it uses. Letters are unique across pieces, so legends merge without clashes.
PIECES = {
    'start': on_floor('.S..'),
    'flat': on_floor('....'),
    'coins': on_floor('.o.o..'),
    'keys': on_floor('.c..c.'),
    'chest': on_floor('..$..'),
    'bag': on_floor('.b..'),
    'pit': ([
        '....', '....', '....', '....', '....', '=_==', '====',
    ], {}),
    'step': ([
        '........', '........', '........', '...o....', '..====..', '========', '========',
    ], {}),
    'high': ([
        '.......', '.......', '.......', '.......', '...o...', '##+##..', '#####==',
    ], {}),
    'ledges': ([
        '..........', '..........', '....o.....', '...---....', '..........', '==========',
        '==========',
    ], {}),
    # The map's height: a hill climbed a line a step (a jump each) and left by a drop, with
    # the chest on a ledge a jump up from its top: off the road, which drops down instead.
    'hill': ([
        '.............', '.........$...', '.....oo..++..', '....####.....', '..##....##...',
        '#############', '#############',
    ], {}),
    'checkpoint': on_floor('..k.'),
    'end': on_floor('....E..'),
    # enemies (they stand on low floors only)
    'frog': on_floor('...F....', {'F': 'enemy_frog to=+3 param16=60'}),
    'goose': on_floor('...G....', {'G': 'enemy_goose to=+3 param16=70'}),
    'tuffle': on_floor('...T....', {'T': 'enemy_tuffle to=+3 param16=60'}),
    'police': on_floor('...P....', {'P': 'enemy_policeman to=+3 param16=50'}),
    'wyssa': on_floor('...W....', {'W': 'enemy_wyssa to=+2 param16=50'}),
    'pomfo': on_floor('.....O..', {'O': 'enemy_pomfo to=+0 param16=0 param8=60'}),
    'balance': on_floor('.....B...', {'B': 'enemy_balance to=+2 param16=40 param8=70'}),
    'korrel': on_floor('....K...', {'K': 'enemy_korrel to=+2 param16=50 param8=70'}),
    'dulvo': on_floor('....D...', {'D': 'enemy_dulvo to=+2 param16=50 param8=70'}),
    'plinna': on_floor('....L...', {'L': 'enemy_plinna to=+3 param16=60 param8=60'}),
    # platforms
    'ferry': on_floor('..A.......', {'A': 'platform_onoff to=+4 param16=320'}, floor='==~~~~~~=='),
    # Water one column narrower than the platform's reach each way: a jump off a platform
    # that comes and goes cannot wait for the last frame it is there.
    'cycling': on_floor(
        '...Y....', {'Y': 'platform_cycling to=+1 param16=120 param8=60'}, floor='==~~~==='),
    # A bridge of stones, one over each column of water, each giving way a second after the
    # hero steps on it: he crosses at a run (a jump off a carrying stone is not to be relied on).
    'fragile': on_floor(
        '...ZZZ...', {'Z': 'platform_fragile to=+0 param16=0 param8=60'}, floor='===~~~==='),
    # The wheel turns a line above the water, its lowest point a jump up from the bank.
    'ring': ([
        '........', '........', '........', '..R.....', '........', '==~~====', '==~~====',
    ], {'R': 'platform_ring to=+1,-1 param16=160'}),
    'track': on_floor(
        '..Q.......', {'Q': 'platform_track to=+5,-1 param16=400'}, floor='==~~~~~~=='),
    'conveyor': ([
        '........', '........', '........', '........', '........', '==>>>>==', '========',
    ], {'>': 'conveyor param16=80'}),
    # hazards
    'falling': ([
        '.........', '...X..X..', '.........', '.........', '.........', '=========',
        '=========',
    ], {'X': 'falling_block to=+0,+3 param8=100'}),
    # The hazard rests under its one-column pit and is thrown up out of it: on the floor line
    # beside the pit it made a second column the hero could stand in, a two-column gap.
    'lava': ([
        '......', '......', '......', '......', '......', '==_===', '==J===',
    ], {'J': 'jumping_hazard to=+0,-2 param8=60'}),
    'lava2': ([
        '......', '......', '......', '......', '......', '==_===', '==N===',
    ], {'N': 'jumping_hazard_2 to=+0,-2 param8=50'}),
    'stamp': ([
        '........', '....M...', '........', '........', '........', '========', '========',
    ], {'M': 'stamping_ball to=+0,+3 param8=60'}),
    'spikes': on_floor('...H....', {'H': 'spikes param8=50'}),
    'bamboo': on_floor('...U....', {'U': 'bamboo_wall param8=60'}),
    'spiked': ([
        '..........', '..........', '..........', '...V......', '..........', '==========',
        '==========',
    ], {'V': 'spiked_ball to=+3,-1 param16=300'}),
    # power-ups
    'shoes': ([
        '.........', '.........', '......o..', '.....|...', '..j..|...', '=========',
        '=========',
    ], {}),
    'star': on_floor('.*..'),
    'viking': on_floor('.v..'),
    'sport': on_floor('.p..'),
    'trendy': on_floor('.t..'),
    # boss arenas: the boss's path points on the floor line, the flag (shown once the boss is
    # beaten) at the far end. An enemy further than 1704 px from the hero stands still, so
    # Harrek's points stay that close to every spot of his arena: he must come back up.
    'harrek': on_floor('.1.$..X..1.h', {'X': 'boss_harrek to=+0'}),
    'mebbin': on_floor('...2.....$.......Y....2...', {'Y': 'boss_mebbin to=-8 param16=1'}),
    'brakk': on_floor('...3.....$....Z.....3...3.', {'Z': 'boss_brakk to=+0'}),
    'burger': on_floor('.h..'),
}

FOREST, CITY = 'forest', 'city'

# The campaign: what each level teaches, then its pieces left to right. Difficulty rises
# through each page of the level map (1-5, 6-15, 16-25, 26-35).
LEVELS = {
    2: ('platforms and speed', FOREST,
        'start flat chest ferry flat coins cycling flat frog checkpoint ferry flat end'),
    3: ('bonuses: shoes, trousers, star', FOREST,
        'start trendy flat chest shoes flat frog star goose flat coins checkpoint frog end'),
    4: ('falling and rising hazards, coins for lives', FOREST,
        'start coins falling flat bag chest lava flat coins checkpoint falling flat lava2 bag end'),
    5: ('throwers', FOREST,
        'start viking flat pomfo flat chest balance checkpoint flat korrel flat dulvo coins end'),
    6: ('a first mix', FOREST,
        'start frog flat pit hill goose checkpoint ferry frog coins end'),
    7: ('up and down', FOREST,
        'start step frog high chest pit ledges checkpoint tuffle flat keys end'),
    8: ('the goose line', FOREST,
        'start goose flat pit goose chest checkpoint cycling frog step goose bag end'),
    9: ('rocks from above', FOREST,
        'start falling frog chest falling flat checkpoint lava tuffle falling coins end'),
    10: ('Harrek', FOREST, 'start harrek end'),
    20: ('Mebbin', CITY, 'start flat mebbin end'),
    30: ('Brakk', CITY, 'start viking flat brakk end'),
    11: ('fragile stones', FOREST,
         'start flat fragile chest frog checkpoint fragile goose ferry coins end'),
    12: ('wheels', FOREST,
         'start ring flat chest tuffle checkpoint ring frog pit step coins end'),
    13: ('the guard', FOREST,
         'start wyssa flat chest pit frog checkpoint wyssa step goose flat burger end'),
    14: ('stamping ground', FOREST,
         'start stamp flat chest goose checkpoint stamp lava frog stamp coins end'),
    15: ('the long road home', FOREST,
         'start frog ferry chest tuffle pit checkpoint falling goose cycling wyssa keys end'),
    17: ('city belts', CITY,
         'start conveyor flat chest police checkpoint conveyor frog pit conveyor coins end'),
    18: ('spikes', CITY,
         'start spikes flat chest frog checkpoint spikes goose spikes pit coins end'),
    19: ('bamboo gates', CITY,
         'start bamboo flat chest police checkpoint bamboo korrel flat bamboo keys end'),
    21: ('the track', CITY,
         'start track flat chest plinna checkpoint track frog spiked flat coins end'),
    22: ('spiked wheels', CITY,
         'start spiked flat chest goose checkpoint spiked plinna lava spiked bag end'),
    23: ('sport day', CITY,
         'start sport flat chest balance checkpoint ring dulvo pit police coins end'),
    24: ('the watch', CITY,
         'start wyssa conveyor chest plinna checkpoint fragile korrel spikes wyssa keys end'),
    25: ('rush hour', CITY,
         'start police falling chest tuffle checkpoint track balance bamboo stamp coins end'),
    26: ('night shift', CITY,
         'start viking korrel flat chest dulvo checkpoint spikes plinna cycling police coins end'),
    27: ('the factory', CITY,
         'start conveyor stamp chest conveyor checkpoint spiked tuffle lava2 conveyor keys end'),
    28: ('broken bridges', CITY,
         'start fragile frog chest fragile checkpoint ring wyssa fragile goose bag end'),
    29: ('the gauntlet', CITY,
         'start balance spikes chest korrel checkpoint bamboo dulvo falling plinna coins end'),
    31: ('high wire', CITY,
         'start track ring chest tuffle checkpoint spiked cycling police fragile keys end'),
    32: ('crossfire', CITY,
         'start pomfo balance chest korrel checkpoint dulvo police star spikes plinna coins end'),
    33: ('the crusher', CITY,
         'start stamp falling chest stamp checkpoint lava stamp spiked falling stamp bag end'),
    34: ('every trick', CITY,
         'start trendy conveyor chest wyssa checkpoint ring bamboo balance track spikes keys end'),
    35: ('the last run', CITY,
         'start police spiked chest dulvo checkpoint fragile korrel stamp ring plinna tuffle '
         'falling coins end'),
}


def plan(number, title, tiles, pieces):
    lines = [''] * 7
    legend = {}
    for name in pieces.split():
        rows, keys = PIECES[name]
        for i in range(7):
            lines[i] += rows[i]
        legend.update(keys)
    out = [f'# Level {number}: {title}.', f'tiles {tiles}']
    out += [f'{key} = {value}' for key, value in sorted(legend.items())]
    out += ['map'] + lines
    return '\n'.join(out) + '\n'


if __name__ == '__main__':
    folder = Path(__file__).resolve().parents[2] / 'levels' / 'plans'
    folder.mkdir(parents=True, exist_ok=True)
    for number, (title, tiles, pieces) in LEVELS.items():
        path = folder / f'level{number:02d}.txt'
        path.write_text(plan(number, title, tiles, pieces))
        print(path)
