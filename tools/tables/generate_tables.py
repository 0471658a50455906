#!/usr/bin/env python3
"""Writes the game's static tables (assets/CSV/*.csv) and the 60 enemy schedules
(assets/CSV/Stage/Phase{c}/Stage{NN}.csv) from the numbers below.

The committed CSV files are what the game reads; the build never runs this script. Run it after
changing a number here, then run `merge-brigade validate-data`:

    python3 tools/tables/generate_tables.py            # rewrite the tables
    python3 tools/tables/generate_tables.py --check    # fail when a committed table differs
    python3 tools/tables/generate_tables.py --summary  # per-stage enemy count, level and HP
    python3 tools/tables/generate_tables.py --out DIR  # write DIR/CSV/... instead, to try them
                                                       # with `--assets DIR`

Everything is deterministic: the same script always writes the same bytes.
"""

import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tables_text  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CSV_DIR = os.path.join(ROOT, "assets", "CSV")

# --- enumerations used by the tables (values as the game defines them) -----------------------

NORMAL, NONE_BT, MOVE_DECREASE, CONTINUOUS, MINE, SATELLITE = 0, 1, 2, 3, 4, 5
REPEAT_ATTACK, DISTANCE, AIR_ADD, WIND, RIGIDSHOT, BUFF_ATTACK, ATTACKSPEED = 6, 7, 8, 9, 10, 11, 12
TT_NONE, TT_GROUND, TT_AIR = 0, 1, 2  # TANKTYPE: ground only or ground and air
NEAREST, FARTHEST, CUR_LOW_HP, CUR_HIGH_HP, BASE_LOW_HP, BASE_HIGH_HP = 0, 1, 2, 3, 4, 5
PB_FLY, PB_NONE = 1, 99  # E_PRIORITY_TARGET
ONE_TARGET, KEEP_SEARCHING, SEARCH_NONE = 0, 1, 99  # SERCHING_TARGET
SALE_GEM, SALE_GOLD, SALE_PIECE, SALE_RANDOM_PIECE = 0, 1, 2, 3
TAB_DAILY, TAB_GOLD, TAB_GEM = 1, 2, 3

TANK_NAMES = ["cannon", "bow", "wood", "multi", "shield", "bolt", "rocket", "ice", "mine",
              "dual", "poison", "satellite", "laser", "wind"]
STARTER_KINDS = [0, 1, 2, 3, 4, 5]


def interval_to_speed(seconds):
    """The speed value whose attack interval (10.5 - 10 tanh(x / 2500)) is `seconds`."""
    return int(round(2500 * math.atanh((10.5 - seconds) / 10) / 10) * 10)


# --- tank kinds -------------------------------------------------------------------------------
# Skill figures are the values the game uses (the table stores ten times them). Fraction kinds
# (DISTANCE, AIR_ADD, RIGIDSHOT, BUFF_ATTACK) give percent; seconds kinds give seconds.
# `skill` is the number n of the "TankbaseData_skill_n" text that describes the attack.

def tank(name, attack, bullet, tanktype, target_a, target_b, searching, interval, level_speed,
         base_attack, attack_level, attack_merge, attack_power, base_range, splash, skill,
         skill_first=0.0, skill_level=0.0, skill_merge=0.0, skill_power=0.0, continuous=-1,
         during=0.0, fire="none", hit="-"):
    return dict(name=name, attack_name=attack, bullet=bullet, tanktype=tanktype,
                target_a=target_a, target_b=target_b, searching=searching,
                speed=interval_to_speed(interval), increase_speed=level_speed,
                base_attack=base_attack, attack_level=attack_level, attack_merge=attack_merge,
                attack_power=attack_power, base_range=base_range, splash=splash, skill=skill,
                skill_first=skill_first, skill_level=skill_level, skill_merge=skill_merge,
                skill_power=skill_power, continuous=continuous, during=during, fire=fire,
                hit=hit)


# Splash sizes of the two splash shooters: wide splash decided battles on its own.
WOOD_SPLASH = 60
ROCKET_SPLASH = 30

TANKS = [
    # 0 cannon: the all-rounder.
    tank("Cannon Tank", "NORMAL", NORMAL, TT_AIR, NEAREST, PB_NONE, KEEP_SEARCHING, 1.2, 30,
         42, 8, 100, 20, 420, 0, 8, fire="cannon", hit="hit_small"),
    # 1 bow: each further shot at one target adds a flat bonus (class BowTank).
    tank("Bow Tank", "REPEAT_ATTACK", REPEAT_ATTACK, TT_AIR, NEAREST, PB_NONE, ONE_TARGET, 1.0, 30,
         30, 5, 100, 20, 420, 0, 1, skill_first=4.0, skill_level=1.0, skill_merge=2.0,
         skill_power=1.0, fire="bow", hit="hit_arrow"),
    # 2 wood: slow ground-only splash.
    tank("Wood Tank", "NORMAL", NORMAL, TT_GROUND, NEAREST, PB_NONE, KEEP_SEARCHING, 2.0, 40,
         33, 7, 100, 20, 320, WOOD_SPLASH, 8, fire="catapult", hit="hit_heavy"),
    # 3 multi: bursts of triple fire rate every 10 s.
    tank("Multi Tank", "ATTACKSPEED", ATTACKSPEED, TT_AIR, CUR_LOW_HP, PB_NONE, KEEP_SEARCHING,
         0.8, 30, 15, 3, 100, 20, 320, 0, 4, skill_first=3.0, skill_level=0.2, skill_merge=0.5,
         skill_power=0.5, fire="gatling", hit="hit_small"),
    # 4 shield: never fires, raises the attack of its neighbours.
    tank("Shield Tank", "BUFF_ATTACK", BUFF_ATTACK, TT_NONE, NEAREST, PB_NONE, SEARCH_NONE, 2.9, 0,
         0, 0, 0, 0, 200, 0, 2, skill_first=32.0, skill_level=1.0, skill_merge=5.0,
         skill_power=3.0),
    # 5 bolt: a chance to stun for 1 s.
    tank("Bolt Tank", "RIGIDSHOT", RIGIDSHOT, TT_AIR, BASE_HIGH_HP, PB_NONE, KEEP_SEARCHING, 1.3,
         30, 34, 6, 100, 20, 420, 0, 3, skill_first=20.0, skill_level=1.0, skill_merge=4.0,
         skill_power=3.0, during=1.0, fire="zap", hit="hit_zap"),
    # 6 rocket: anti-air with splash.
    tank("Rocket Tank", "AIR_ADD", AIR_ADD, TT_AIR, NEAREST, PB_FLY, KEEP_SEARCHING, 1.6, 40,
         23, 4, 100, 20, 420, ROCKET_SPLASH, 6, skill_first=40.0, skill_level=3.0, skill_merge=10.0,
         skill_power=5.0, fire="rocket", hit="hit_explosion"),
    # 7 ice: slows by 30 % for a time.
    tank("Ice Tank", "MOVE_DECREASE", MOVE_DECREASE, TT_AIR, NEAREST, PB_NONE, KEEP_SEARCHING, 1.2,
         30, 30, 7, 100, 20, 380, 0, 7, skill_first=30.0, skill_level=0.1, skill_merge=0.3,
         skill_power=0.2, during=3.0, fire="ice", hit="hit_ice"),
    # 8 mine: mines on the road, ground enemies only (class MineTank).
    tank("Mine Tank", "MINE", MINE, TT_GROUND, NEAREST, PB_NONE, SEARCH_NONE, 2.5, 40,
         36, 7, 100, 20, 300, 90, 8, fire="mine_drop", hit="hit_explosion"),
    # 9 dual: fast twin guns, flying and wounded enemies first.
    tank("Dual Tank", "NORMAL", NORMAL, TT_AIR, CUR_LOW_HP, PB_FLY, KEEP_SEARCHING, 0.7, 30,
         26, 6, 100, 20, 420, 0, 8, fire="dual", hit="hit_small"),
    # 10 poison: hits repeat once a second for 3 s.
    tank("Poison Tank", "CONTINUOUS", CONTINUOUS, TT_AIR, CUR_HIGH_HP, PB_NONE, KEEP_SEARCHING,
         1.5, 30, 15, 4, 100, 20, 360, 0, 5, skill_first=3.0, continuous=1, during=3.0,
         fire="poison", hit="hit_poison"),
    # 11 satellite: damage grows with distance; must lock on so the distance is measured.
    tank("Satellite Tank", "DISTANCE", DISTANCE, TT_AIR, FARTHEST, PB_NONE, ONE_TARGET, 2.2, 40,
         36, 7, 100, 20, 550, 0, 10, skill_first=150.0, skill_level=5.0, skill_merge=10.0,
         skill_power=5.0, fire="railgun", hit="hit_heavy"),
    # 12 laser: a beam with a mover that sweeps back along the road (class LaserTank).
    tank("Laser Tank", "SATELLITE", SATELLITE, TT_AIR, NEAREST, PB_NONE, KEEP_SEARCHING, 3.0, 40,
         20, 4, 100, 20, 390, 0, 12, skill_level=0.1, skill_merge=0.3, skill_power=0.2,
         during=1.5, fire="laser", hit="hit_laser"),
    # 13 wind: shots plus a tornado every 5 s (class WindTank).
    tank("Wind Tank", "WIND", WIND, TT_AIR, NEAREST, PB_NONE, KEEP_SEARCHING, 1.4, 30,
         27, 5, 100, 20, 380, 0, 13, skill_first=5.0, skill_level=0.1, skill_merge=0.5,
         skill_power=0.3, during=2.0, fire="wind", hit="hit_wind"),
]

# Tank kinds granted the first time a stage reaches three stars, by stage index.
# Chapter 3 unlocks the wind tank.
TANK_UNLOCKS = {4: 6, 9: 7, 14: 8, 19: 9, 24: 10, 29: 11, 39: 12, 49: 13}
# Stages from an unlock on whose clear reward is a large share of pieces of the new kind, so that
# it arrives at a level worth decking. Few of them: a player who farms a stage for pieces farms
# the one before the stage that stops him, and a long run of new-kind stages would pay pieces of
# a kind he may not deck just where he needs them most.
UNLOCK_PIECE_STAGES = 2

# --- monsters ---------------------------------------------------------------------------------
# (index, Name, Hp, HP_Increase, BaseSpeed, flying, chapter, role). Each chapter has its own
# sprite atlas, so a monster appears only in the stages of its chapter. Roles decide when a
# monster joins a chapter and where in a schedule it tends to come: basic, fast, flyer, heavy.

MONSTERS = [
    (1, "Slime", 70, 12, 0.8, False, 1, "basic"),
    (2, "Goblin", 50, 10, 1.3, False, 1, "fast"),
    (3, "Bat", 55, 11, 1.1, True, 1, "flyer"),
    (4, "Orc", 150, 30, 0.7, False, 1, "heavy"),
    (5, "Scorpion", 140, 20, 1.0, False, 2, "basic"),
    (6, "Lizard", 110, 15, 1.4, False, 2, "fast"),
    (7, "Vulture", 120, 17, 1.2, True, 2, "flyer"),
    (8, "Mummy", 330, 45, 0.7, False, 2, "heavy"),
    (9, "Skeleton", 270, 30, 1.0, False, 3, "basic"),
    (10, "Hound", 200, 22, 1.5, False, 3, "fast"),
    (11, "Imp", 220, 25, 1.4, True, 3, "flyer"),
    (12, "Golem", 420, 55, 0.6, False, 3, "heavy"),
    (13, "Dragon", 480, 60, 0.8, True, 3, "heavy"),
]
ROLE_WEIGHT = {"basic": 4, "fast": 3, "flyer": 2, "heavy": 1}
ROLE_LATENESS = {"basic": 0.0, "fast": 0.1, "flyer": 0.35, "heavy": 0.7}
# Stage within the chapter (0..19) from which a role appears; the first stage of a chapter
# shows its two lightest monsters only.
ROLE_FROM = {"basic": 0, "fast": 0, "flyer": 2, "heavy": 5}
# The chapter 3 dragon comes later than the golem.
MONSTER_FROM = {13: 8}

CHAPTER_NAMES = {0: "Headquarters", 1: "Green Meadow", 2: "Sand Canyon", 3: "Lava Fortress",
                 4: "Uncharted Skies"}
STAGES_PER_CHAPTER = 20
CHAPTERS = 3
# Total enemy HP a stage schedules: geometric from the first stage of a chapter to the one before
# its last; the last stage of a chapter is a wall, WALL_HP times the stage before it, that takes
# upgrades to pass. Each chapter starts above where the last one's stages before the wall
# ended, since a player arrives with the upgrades the wall asked for.
CHAPTER_HP = {1: (3000, 27000), 2: (32500, 38000), 3: (55000, 59500)}
WALL_HP = {1: 1.1, 2: 1.12, 3: 1.12}
# How far below the stage before it a stage's HP may fall where its level steps down.
HP_DIP = 0.05
# The second of each chapter's last wave; the last waves are the largest. The later chapters end
# theirs earlier so that a strong deck can still clear the road before the three-star line.
LAST_WAVE_SECOND = {1: 55, 2: 44, 3: 44}
LATE_WAVE_WEIGHT = 1.5


# Enemies of a chapter's first stage, and how many more each stage after it brings. Upgrades
# come slowly after the first chapter, so the later chapters grow little within themselves.
CHAPTER_ENEMIES = {1: 20, 2: 50, 3: 80}
ENEMY_GROWTH = {1: 1.0, 2: 0.5, 3: 0.5}


def enemy_count(stage):
    chapter, in_chapter = stage // STAGES_PER_CHAPTER + 1, stage % STAGES_PER_CHAPTER
    return CHAPTER_ENEMIES[chapter] + int(ENEMY_GROWTH[chapter] * in_chapter)


def wave_seconds(chapter):
    if chapter == 1:
        return list(range(3, LAST_WAVE_SECOND[1] + 1, 3))
    if chapter == 2:
        return list(range(2, LAST_WAVE_SECOND[2] + 1, 2))
    return list(range(1, LAST_WAVE_SECOND[3] + 1, 2))


# --- player level, tank upgrades, gifts, shop ------------------------------------------------

MAX_USER_LEVEL = 30
# (pieces, gold) to reach levels 2..10.
TANK_PIECE = [(3, 9000), (6, 22000), (10, 45000), (15, 90000), (22, 150000), (30, 240000),
              (40, 360000), (55, 540000), (70, 810000)]

# Random tank-piece draws: index -> 14 weights in kind order.
RANDOM_PIECE = {
    1: [10] * 14,                             # any kind
    2: [20] * 6 + [5] * 8,                    # mostly the starter kinds
    3: [0] * 6 + [10] * 8,                    # the kinds won in stages
}

# Reward-piece ranges: four sizes for each tank kind; index = size * 14 + kind + 1.
PIECE_SIZES = [(1, 3), (2, 5), (3, 7), (6, 12)]


def reward_piece_index(size, kind):
    return size * 14 + kind + 1


# Login gift per day of the cycle: (gems, fuel, gold, pieces, random-piece row).
DAILY_GIFTS = [
    (0, 10, 10000, 0, 1),
    (50, 0, 0, 5, 2),
    (0, 15, 20000, 0, 1),
    (80, 0, 0, 8, 1),
    (0, 20, 30000, 0, 1),
    (100, 0, 0, 10, 2),
    (200, 0, 50000, 20, 3),
]

# Store: (position, saleType, valueMin, valueMax, unitPrice, random-piece row, tab).
# Daily gold and gem amounts are drawn in steps of 10000 and 10, upper end excluded, so the
# ranges end one below the next step.
STORE = [
    (1, SALE_GOLD, 10000, 39999, 0, 1, TAB_DAILY),        # free gold
    (1, SALE_GEM, 10, 39, 0, 1, TAB_DAILY),               # free gems
    (1, SALE_RANDOM_PIECE, 1, 3, 0, 1, TAB_DAILY),        # free mystery pieces
    (2, SALE_PIECE, 3, 6, 800, 2, TAB_DAILY),
    (2, SALE_RANDOM_PIECE, 4, 8, 600, 1, TAB_DAILY),
    (3, SALE_PIECE, 5, 10, 1000, 1, TAB_DAILY),
    (3, SALE_GEM, 20, 59, 800, 1, TAB_DAILY),
    (4, SALE_PIECE, 3, 6, 1500, 3, TAB_DAILY),
    (4, SALE_RANDOM_PIECE, 5, 10, 1200, 3, TAB_DAILY),
    (5, SALE_GEM, 30, 69, 700, 1, TAB_DAILY),
    (5, SALE_PIECE, 6, 12, 900, 2, TAB_DAILY),
    (6, SALE_RANDOM_PIECE, 10, 20, 900, 1, TAB_DAILY),
    (6, SALE_PIECE, 8, 12, 1400, 3, TAB_DAILY),
    (0, SALE_GOLD, 50000, 50000, 50, 1, TAB_GOLD),        # gold packs cost gems
    (0, SALE_GOLD, 180000, 180000, 150, 1, TAB_GOLD),
    (0, SALE_GOLD, 550000, 550000, 400, 1, TAB_GOLD),
    (0, SALE_GEM, 100, 100, 0, 1, TAB_GEM),               # gems for a watched advert
]


# --- CSV writing ------------------------------------------------------------------------------

INT_RE = re.compile(r"^\s*[+-]?\d+\s*$")
FLOAT_RE = re.compile(r"^\s*[+-]?(\d[\d,]*\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$")


def cell_kind(text):
    """The kind the game's CSV reader gives a cell: int, float or str."""
    text = text.strip('"')
    if INT_RE.match(text) and -2**31 <= int(text) < 2**31:
        return "int"
    if FLOAT_RE.match(text) or text.strip().lower() in ("nan", "infinity", "-infinity", "+infinity"):
        return "float"
    return "str"


def fmt(value, kind):
    """One cell of the given kind; raises when the text would read as another kind."""
    if kind == "int":
        assert isinstance(value, int), value
        text = str(value)
    elif kind == "float":
        text = "%.1f" % value
        assert float(text) == round(value, 1), value
    else:
        text = str(value)
        assert '"' not in text and "\n" not in text and "\r" not in text, text
        if "," in text or text != text.strip():
            text = '"' + text + '"'
    if cell_kind(text) != kind:
        raise ValueError("cell %r would not read as %s" % (text, kind))
    return text


def table(columns, rows):
    """CSV text: `columns` is a list of (name, kind), each row a list of values."""
    lines = [",".join(name for name, _ in columns)]
    for row in rows:
        assert len(row) == len(columns), row
        lines.append(",".join(fmt(v, k) for v, (_, k) in zip(row, columns)))
    return "\n".join(lines) + "\n"


def tenths(value):
    """A figure the table stores as ten times its value."""
    stored = int(round(value * 10))
    assert abs(stored / 10 - value) < 1e-9, value
    return stored


# --- tables -----------------------------------------------------------------------------------

def tank_table():
    cols = [("index", "int"), ("Name", "str"), ("TankType", "int"), ("bulletTypeA", "int"),
            ("Skill_First", "int"), ("Skill_LevelUp", "int"), ("Skill_Merge", "int"),
            ("Skill_PowerUp", "int"), ("continuous", "int"), ("during", "int"),
            ("SplashRange", "int"), ("PriorityTargetA", "int"), ("PriorityTargetB", "int"),
            ("SearchingTarget", "int"), ("BaseAttack", "int"), ("baseRange", "int"),
            ("BaseSpeed", "int"), ("Attack_LevelUp", "int"), ("Attack_Merge", "int"),
            ("Attack_PowerUp", "int"), ("increaseSpeed", "int"), ("Image", "str"),
            ("fireSound", "str"), ("explosionSound", "str"), ("target_txt", "str"),
            ("story_txt", "str"), ("skill_txt", "str"), ("name_txt", "str")]
    rows = []
    for kind, t in enumerate(TANKS):
        n = kind + 1
        rows.append([kind, t["name"], t["tanktype"], t["bullet"], tenths(t["skill_first"]),
                     tenths(t["skill_level"]), tenths(t["skill_merge"]), tenths(t["skill_power"]),
                     t["continuous"], tenths(t["during"]), t["splash"], t["target_a"],
                     t["target_b"], t["searching"], t["base_attack"], t["base_range"], t["speed"],
                     t["attack_level"], t["attack_merge"], t["attack_power"],
                     t["increase_speed"] * 1000, "unit_%s_front" % TANK_NAMES[kind], t["fire"],
                     t["hit"], "TankbaseData_target_%d" % n, "TankbaseData_story_%d" % n,
                     "TankbaseData_skill_%d" % t["skill"], "TankbaseData_name_%d" % n])
    return table(cols, rows)


def bullet_table():
    # Debuff timing per debuff kind, matching the tank rows of those kinds.
    rows = []
    for bullet in (MOVE_DECREASE, CONTINUOUS, RIGIDSHOT):
        t = next(t for t in TANKS if t["bullet"] == bullet)
        rows.append([bullet, float(t["continuous"]), t["during"]])
    return table([("BulletType", "int"), ("continuousTime", "float"), ("during", "float")], rows)


def skill_text(number, english, korean):
    """Fills the data-dependent words of a skill text from the tank that uses it."""
    users = [t for t in TANKS if t["skill"] == number]
    subs = {}
    if number == 3:
        subs["{stun}"] = "%g" % users[0]["during"]
    if number == 7:
        subs["{slow}"] = "%g" % users[0]["skill_first"]
    if number == 13:
        subs["{every}"] = "%g" % users[0]["skill_first"]
    for key, value in subs.items():
        english, korean = english.replace(key, value), korean.replace(key, value)
    return english, korean


def localization_table():
    rows = [[k, e, ko] for k, e, ko in tables_text.INTERFACE]
    for i, (title, ko_title, desc, ko_desc) in enumerate(tables_text.GUIDE):
        rows.append(["guideTitle%d" % (i + 1), title, ko_title])
        rows.append(["guideDesc%d" % (i + 1), desc, ko_desc])
    for kind, (name, story, target, ko_name, ko_story, ko_target) in enumerate(
            tables_text.TANK_TEXTS):
        n = kind + 1
        rows.append(["TankbaseData_name_%d" % n, name, ko_name])
        rows.append(["TankbaseData_story_%d" % n, story, ko_story])
        rows.append(["TankbaseData_target_%d" % n, target, ko_target])
    for number in sorted({t["skill"] for t in TANKS}):
        english, korean = skill_text(number, *tables_text.SKILL_TEXTS[number])
        rows.append(["TankbaseData_skill_%d" % number, english, korean])
    return table([("key", "str"), ("english", "str"), ("korean", "str")], rows)


def worldmap_table():
    rows = [[i, 1 if i in (0, CHAPTERS + 1) else 0, CHAPTER_NAMES[i]] for i in range(CHAPTERS + 2)]
    return table([("index", "int"), ("endmap", "int"), ("chaptername", "str")], rows)


def user_exp(level):
    return int(round((30 + 10 * (level - 1) ** 1.5) / 5) * 5)


def level_table():
    rows = []
    for level in range(1, MAX_USER_LEVEL + 1):
        gold = 0 if level == 1 else 3000 + 1000 * level
        gem = 0 if level == 1 else (100 if level % 5 == 0 else 20)
        rows.append([level, user_exp(level), gold, gem])
    return table([("userLevel", "int"), ("userExp", "int"), ("levelUpGold", "int"),
                  ("levelUpGem", "int")], rows)


def monster_table():
    rows = [[i, name, hp, inc, tenths(speed), 1 if fly else 0]
            for i, name, hp, inc, speed, fly, _, _ in MONSTERS]
    return table([("index", "int"), ("Name", "str"), ("Hp", "int"), ("HP_Increase", "int"),
                  ("BaseSpeed", "int"), ("Air", "int")], rows)


def piece_table():
    return table([("piece", "int"), ("gold", "int")], [list(r) for r in TANK_PIECE])


def daily_table():
    rows = []
    for day, gift in enumerate(DAILY_GIFTS):
        assert sum(1 for v in gift[:4] if v > 0) <= 3, day
        rows.append([day] + list(gift))
    return table([("index", "int"), ("redgem", "int"), ("fuel", "int"), ("gold", "int"),
                  ("randomPieceNumber", "int"), ("pieceType", "int")], rows)


def random_piece_table():
    cols = [("index", "int")] + [("tank%d" % (k + 1), "int") for k in range(14)]
    return table(cols, [[i] + w for i, w in sorted(RANDOM_PIECE.items())])


def store_table():
    cols = [("index", "int"), ("position", "int"), ("saleType", "int"), ("valueMin", "int"),
            ("valueMax", "int"), ("unitPrice", "int"), ("pieceType", "int"), ("tap", "int")]
    return table(cols, [[i + 1] + list(row) for i, row in enumerate(STORE)])


def reward_piece_table():
    rows = []
    for size, (lo, hi) in enumerate(PIECE_SIZES):
        for kind in range(14):
            rows.append([reward_piece_index(size, kind), kind, lo, hi])
    return table([("index", "int"), ("pieceIndex", "int"), ("min", "int"), ("max", "int")], rows)


# --- stages and schedules ---------------------------------------------------------------------

def stage_monsters(chapter, in_chapter):
    out = []
    for m in MONSTERS:
        index, _, _, _, _, _, ch, role = m
        start = MONSTER_FROM.get(index, ROLE_FROM[role])
        if ch == chapter and in_chapter >= start:
            out.append(m)
    return out


def split_by_weight(total, weights):
    """Whole shares of `total` in proportion to `weights` (largest remainder, stable)."""
    raw = [total * w / sum(weights) for w in weights]
    shares = [int(math.floor(r)) for r in raw]
    order = sorted(range(len(raw)), key=lambda i: (-(raw[i] - shares[i]), i))
    for i in order[:total - sum(shares)]:
        shares[i] += 1
    return shares


def schedule(stage):
    """Seconds -> monster indexes of one stage, and the stage's monsters with their level."""
    chapter, in_chapter = stage // STAGES_PER_CHAPTER + 1, stage % STAGES_PER_CHAPTER
    monsters = stage_monsters(chapter, in_chapter)
    count = enemy_count(stage)
    per_kind = split_by_weight(count, [ROLE_WEIGHT[m[7]] for m in monsters])

    # Spread each kind over the battle; heavier roles drift towards the end.
    spawns = []
    for m, c in zip(monsters, per_kind):
        late = ROLE_LATENESS[m[7]]
        for j in range(c):
            spawns.append((((j + 0.5) / c) ** (1 / (1 + 2 * late)), m[0]))
    spawns.sort()

    seconds = wave_seconds(chapter)
    weights = [1 + LATE_WAVE_WEIGHT * k / (len(seconds) - 1) for k in range(len(seconds))]
    sizes = split_by_weight(count, weights)
    waves, pos = {}, 0
    for sec, size in zip(seconds, sizes):
        if size:
            waves[sec] = [idx for _, idx in spawns[pos:pos + size]]
        pos += size
    assert pos == count

    # One level for the stage's monsters, chosen so the total HP follows the chapter's curve.
    lo, hi = CHAPTER_HP[chapter]
    last = STAGES_PER_CHAPTER - 1
    if in_chapter == last:
        target = hi * WALL_HP[chapter]
    else:
        target = lo * (hi / lo) ** (in_chapter / (last - 1))
    by_index = {m[0]: m for m in MONSTERS}
    all_spawned = [idx for wave in waves.values() for idx in wave]

    def total_hp(level):
        return sum(by_index[i][2] + level * by_index[i][3] for i in all_spawned)

    level = min(range(1, 100), key=lambda L: (abs(total_hp(L) - target), L))
    return waves, [(m[0], level) for m in monsters], total_hp(level)


def stage_rows():
    rows, schedules, summary = [], {}, []
    hp_floor = {}
    by_index = {m[0]: m for m in MONSTERS}
    for stage in range(STAGES_PER_CHAPTER * CHAPTERS):
        chapter, in_chapter = stage // STAGES_PER_CHAPTER + 1, stage % STAGES_PER_CHAPTER
        waves, listed, hp = schedule(stage)

        def total_hp(level):
            return sum(by_index[i][2] + level * by_index[i][3] for w in waves.values() for i in w)

        # A stage never has much less HP than the one before it in its chapter (HP_DIP at
        # most); the monsters' level may fall where a heavier monster joins. The allowance keeps
        # a level step (a few per cent of the stage) from ratcheting the curve upwards.
        level = listed[0][1]
        while total_hp(level) < hp_floor.get(chapter, 0) * (1 - HP_DIP):
            level += 1
        hp = total_hp(level)
        hp_floor[chapter] = hp
        listed = [(i, level) for i, _ in listed]
        schedules[stage] = waves
        assert len(listed) >= 2  # a list cell must hold a ";" to read as text

        if stage in TANK_UNLOCKS:
            star3_piece, star3_tank = 0, TANK_UNLOCKS[stage]
        else:
            size = 1 if chapter == 1 else (2 if chapter == 2 else 3)
            star3_piece, star3_tank = reward_piece_index(size, clear_piece_kind(stage + 7)), 0
        gem = 10 + stage
        if in_chapter % 5 == 4:
            gem *= 2
        rows.append([stage, chapter, 10 + 3 * stage, ";".join(str(i) for i, _ in listed),
                     ";".join(str(l) for _, l in listed), 2000 + 500 * stage, gem, star3_piece,
                     star3_tank, 500 + 250 * stage,
                     clear_piece(stage, chapter)])
        summary.append((stage, chapter, sum(len(w) for w in waves.values()), level, hp))
    cols = [("stage", "int"), ("chapter", "int"), ("stageExp", "int"), ("appearEnemy", "str"),
            ("Enemylevel", "str"), ("oneStar_gold", "int"), ("twoStar_gem", "int"),
            ("threeStar_piece", "int"), ("threeStar_tank", "int"), ("clearReward_gold", "int"),
            ("clearReward_piece", "int")]
    return table(cols, rows), schedules, summary


def clear_piece(stage, chapter):
    """The clear reward of a stage: the largest share of pieces of the kind unlocked just
    before, for a few stages, else pieces of the owned kinds in turn."""
    for unlock, kind in TANK_UNLOCKS.items():
        if unlock <= stage < unlock + UNLOCK_PIECE_STAGES:
            return reward_piece_index(len(PIECE_SIZES) - 1, kind)
    return reward_piece_index(chapter - 1, clear_piece_kind(stage))


def clear_piece_kind(stage):
    """Pieces of a kind the player already has by this stage: the starters, then the kinds
    unlocked by earlier stages, in turn."""
    owned = STARTER_KINDS + [k for s, k in sorted(TANK_UNLOCKS.items()) if s < stage]
    return owned[stage % len(owned)]


def schedule_table(waves):
    rows = []
    for sec in range(0, 61):
        wave = waves.get(sec, [])
        if len(wave) == 1:
            rows.append((sec, wave[0], "int"))
        else:
            rows.append((sec, ";".join(str(i) for i in wave), "str"))
    lines = ["index,Enemy"]
    for sec, value, kind in rows:
        lines.append("%d,%s" % (sec, fmt(value, kind)))
    return "\n".join(lines) + "\n"


def schedule_path(stage):
    return os.path.join("Stage", "Phase%d" % (stage // STAGES_PER_CHAPTER + 1),
                        "Stage%02d.csv" % (stage + 1))


def all_files():
    stage_csv, schedules, summary = stage_rows()
    files = {
        "TankBaseData.csv": tank_table(),
        "StageData.csv": stage_csv,
        "BulletData.csv": bullet_table(),
        "Localization.csv": localization_table(),
        "WorldMapData.csv": worldmap_table(),
        "ExpUserLevel.csv": level_table(),
        "MonsterBaseData.csv": monster_table(),
        "TankPiece.csv": piece_table(),
        "DailyLoginGift.csv": daily_table(),
        "TankPieceRandomReward.csv": random_piece_table(),
        "Store.csv": store_table(),
        "RewardPiece.csv": reward_piece_table(),
    }
    for stage, waves in schedules.items():
        files[schedule_path(stage)] = schedule_table(waves)
    return files, summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--summary", action="store_true", help="print the stage curve")
    parser.add_argument("--out", help="an asset folder to write CSV/ into instead of the tree's")
    args = parser.parse_args()
    csv_dir = os.path.join(args.out, "CSV") if args.out else CSV_DIR
    files, summary = all_files()
    if args.summary:
        print("stage chapter enemies level totalHP")
        for row in summary:
            print("%5d %7d %7d %5d %7d" % row)
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(csv_dir, rel)
        data = text.encode("utf-8")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(rel)
            except FileNotFoundError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
