#!/usr/bin/env python3
"""Generates the game's built-in data tables in resources/ from the rules below.

Run from anywhere: python3 tools/gen_data.py [--report]
  --report  also prints a simulated play time per character level (greedy upgrades, 1.5 s cycles).

Python 3 standard library only. The output is committed; edit the rules here, not the JSON.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "resources")

LEVELS = 100              # character levels 1..100; 100 is the end of the game
MAPS = 5                  # rooms "C1".."C5", LEVELS / MAPS levels each
GENERATOR_LEVELS = 100    # generator rows per group; generator levels run 0..99
CYCLE_SECONDS = 1.4       # planned average training cycle
SPEND_SHARE = 0.4         # share of a character level's experience one generator level costs

# ---------------------------------------------------------------------------------------------
# Numbers


def sig(x, digits=3):
    """x rounded to `digits` significant digits (whole numbers stay whole)."""
    if x == 0:
        return 0
    mag = int(math.floor(math.log10(abs(x))))
    value = round(x, digits - 1 - mag)
    if value == int(value):
        return int(value)
    return value


def level_seconds(n):
    """Planned play time of character level n: about a minute early, over ten minutes late."""
    return 70 + 8 * n


def steps(level):
    """Steps (X) of a generator level: 10 early, up to 28."""
    return 10 + 2 * (level // 10)


INCOME_GROWTH = 1.35      # income of a generator level over the one below


def base_income(level):
    return INCOME_GROWTH ** level


def step_factor(level, e):
    return INCOME_GROWTH ** (e / (steps(level) + 1))


def income(level, e):
    raw = base_income(level) * step_factor(level, e)
    return round(raw, 2) if raw < 10 else sig(raw)


def planned_income_per_cycle(n):
    """Both generators at level n - 1, halfway through their steps."""
    g = max(0, n - 1)
    return 2 * base_income(g) * step_factor(g, steps(g) / 2)


def target(n):
    return sig(level_seconds(n) / CYCLE_SECONDS * planned_income_per_cycle(n))


def costs(level):
    x = steps(level)
    total = SPEND_SHARE * target(min(LEVELS, level + 1))
    weights = [step_factor(level, e) for e in range(x + 1)]
    scale = total / sum(weights)
    out = []
    for w in weights:
        c = w * scale
        out.append(max(1, math.ceil(c)) if c < 1000 else sig(c))
    return out


def generator_group():
    rows = {}
    for level in range(GENERATOR_LEVELS):
        x = steps(level)
        rows[str(level + 1)] = {
            "Exp": x,
            "_Cost": costs(level),
            "_Income": [income(level, e) for e in range(x + 1)],
        }
    return rows


def character_hp(n):
    return 100 + 20 * (n - 1)


def character_damage(n):
    low = 10 + 2 * (n - 1)
    return low, int(low * 1.5)


def damage_text(pair):
    return "%d;%d" % pair


# ---------------------------------------------------------------------------------------------
# Level gates and rewards

TRANSFORM_LEVELS = [k * k for k in range(2, 10)]            # 4, 9, 16, ..., 81
PUNCH_LEVELS = [3, 8] + [10 * d + o for d in range(1, 10) for o in (5, 8)]
BOSS_LEVELS = [10 * d + 1 for d in range(1, 10)] + [99]      # 11, 21, ..., 91, 99
FREE_EQUIPMENT = {1: 1, 6: 2, 14: 3, 30: 4, 50: 5, 70: 6}  # level -> 1-based item number


def bar_speed(n):
    return round(1 + 0.05 * (n // 10), 2)


def gate_text(name, gate_id, n):
    speed = bar_speed(n)
    return "%s:%d" % (name, gate_id) if speed == 1 else "%s:%d:%s" % (name, gate_id, speed)


def body_stage(n):
    return sum(1 for t in TRANSFORM_LEVELS if t <= n)


def transformation_text(n):
    stage = body_stage(n)
    cutscene = "Transformation_%d" % stage if n in TRANSFORM_LEVELS else ""
    return "%s:Form_%d:Body_%d" % (cutscene, stage, stage)


def gacha_bags(n):
    if n >= 7 and n % 5 == 2:
        return "2" if n >= 50 else "1"
    return ""


# ---------------------------------------------------------------------------------------------
# Dress-up room

SUBMAIN_GROUPS = [
    ("Dress-up", ["Hair", "Top", "Gloves", "Shoes"]),
    ("Make-up", ["Face", "Eyes", "Lips"]),
    ("Room", ["Sofa", "Lamp", "Poster", "Rug"]),
]
ITEMS_PER_GROUP = 12


def submain_items():
    items = {}
    next_id = 1
    for group, nodes in SUBMAIN_GROUPS:
        for i in range(ITEMS_PER_GROUP):
            node = nodes[i % len(nodes)]
            variant = i // len(nodes) + 1
            asset = "%s_%s_%02d" % (group.replace("-", ""), node, variant)
            items[next_id] = {
                "Name": "%s %s %d" % (node, group, variant),
                "Item": asset,
                "Map": node if group == "Room" else "",
                "Node": node,
                "Group": group,
                "Price": 20 + 10 * i,
                "Exp": 10 + 5 * (i // 3),
            }
            next_id += 1
    # One default look per node, always owned and free: shown while nothing else is chosen.
    for group, nodes in SUBMAIN_GROUPS:
        for node in nodes:
            asset = "%s_%s_00" % (group.replace("-", ""), node)
            items[next_id] = {
                "Name": "%s Default" % node,
                "Item": asset,
                "Map": node if group == "Room" else "",
                "Node": node,
                "Group": group,
                "Price": 0,
                "Exp": 0,
            }
            next_id += 1
    return items


def submain_defaults():
    return [i for i, item in submain_items().items() if item["Exp"] == 0]


def submain_unlocks(item_ids):
    """Level -> dress-up items unlocked there. The room opens at level 11 with one item of each
    catalogue and item 12 (the dress-up tutorial's item); the rest follow two every third level."""
    first = [1, 12, 13, 25] + submain_defaults()
    rest = [i for i in item_ids if i not in first]
    unlocks = {11: first}
    level = 13
    while rest:
        unlocks[level] = rest[:2]
        rest = rest[2:]
        level += 3
    return unlocks


def submain_table():
    items = submain_items()
    # Every purchase raises the room level at most once, so one level per item bought (plus the
    # first) covers every room level a player can reach.
    levels = {}
    for lvl in range(1, len([i for i in items.values() if i["Exp"] > 0]) + 2):
        levels[str(lvl)] = {"Exp": 20 + 10 * (lvl - 1), "DamageBooster": 2 * lvl, "HealthBooster": 3 * lvl}
    return {"level": levels, "item": {str(k): v for k, v in items.items()}}


# ---------------------------------------------------------------------------------------------
# Fights

def punch_table():
    rows = {}
    for k, n in enumerate(PUNCH_LEVELS, start=1):
        low, high = character_damage(n)
        turns = 5 + min(k, 5)
        target_hp = int(turns * (low + high) / 2 * 0.6)
        rows[str(k)] = {
            "Turns": str(turns),
            "Target": "bag_%02d" % (1 + (k - 1) % 5),
            "Damage": damage_text((low, high)),
            "HP": str(character_hp(n)),
            "TargetHP": str(target_hp),
            "Destroy": ":".join(str(int(target_hp * f)) for f in (0.25, 0.5, 0.75)),
            "CoinRandom": "%d;%d" % (1 + k // 4, 3 + k // 3),
            "CoinReward": str(5 + 2 * k),
        }
    return rows


def attack_ratio(k):
    a = max(10, 40 - 2 * k)
    first = [a, 30, 15, 10, 5]
    first[2] += 100 - sum(first)
    second = [max(5, a - 10), 30, 25, 15, 5]
    second[2] += 100 - sum(second)
    return ":".join(str(v) for v in first + second)


ATTACK_DELTA = "-2:-1:1:1:1"


def boss_row(n, target, boss_type, k, coin_reward):
    low, high = character_damage(n)
    hp = character_hp(n)
    return {
        "Target": target,
        "HP": str(hp),
        "TargetHP": str(int((low + high) / 2 * 5)),
        "Damage": damage_text((low, high)),
        "TargetDamage": "%d;%d" % (hp // 12, hp // 7),
        "CoinRandom": "%d;%d" % (2 + k // 3, 5 + k // 2),
        "CoinReward": str(coin_reward),
        "Type": boss_type,
        "TargetAttackRatio": attack_ratio(k),
        "TargetAttackDelta": ATTACK_DELTA,
    }


def boss_table():
    return {str(k): boss_row(n, "boss_%02d" % k, "Story", k, 20 + 10 * k) for k, n in enumerate(BOSS_LEVELS, start=1)}


def tutorial_bosses():
    rows = {}
    for i in range(3):
        rows[str(i)] = {
            "Target": "boss_tutorial_%d" % (i + 1),
            "HP": "100",
            "TargetHP": str(30 + 15 * i),
            "Damage": "10;15",
            "TargetDamage": "3;6",
            "CoinRandom": "0;0",
            "CoinReward": "0",
            "Type": "Tutorial",
            "TargetAttackRatio": "50:30:15:5:0",
            "TargetAttackDelta": "0:0:0:0:0",
        }
    return rows


BATTLE_PASS_RUNGS = 30
BP_NAMES = ["Rocco", "Ivan", "Kenji", "Mateo", "Oskar", "Dario", "Bruno", "Tariq", "Lars", "Emeka",
            "Hugo", "Nikolai", "Santiago", "Jae", "Piet", "Amir", "Luca", "Ravi", "Sven", "Omar",
            "Felix", "Chidi", "Marek", "Tomas", "Yusuf", "Andre", "Koa", "Dmitri", "Enzo", "Big Santa"]
FLAGS = ["us", "gb", "fr", "de", "it", "es", "br", "jp", "kr", "vn", "in", "ng", "mx", "ru", "se", "tr",
         "ca", "au", "nl", "pl"]


def battle_pass_bosses():
    rows = {}
    for k in range(1, BATTLE_PASS_RUNGS + 1):
        level = 3 * k
        low = character_damage(level)[0]
        rows[str(k)] = {
            "Avatar": "bp_boss_%02d" % k,
            "Target": "BPBoss_%02d" % k,
            "Stage": "Ring_%d:Crowd_%d" % (1 + (k - 1) % 3, 1 + (k - 1) % 2),
            "Level": str(level),
            "Name": BP_NAMES[k - 1],
            "Flag": FLAGS[(k - 1) % len(FLAGS)],
            "Damage": damage_text(character_damage(level)),
            "HP": str(character_hp(level)),
            "TargetDamage": "%d;%d" % (int(low * 0.6), low),
            "TargetHP": str(character_hp(level)),
            "TargetAttackRatio": attack_ratio(k),
            "TargetAttackDelta": ATTACK_DELTA,
        }
    return rows


def reward(kind, value_type, amount):
    return "reward_%s:icon_%s:%s:%s:%s" % (kind, kind, kind, value_type, amount)


def battle_pass_ladder():
    rows = {}
    for k in range(1, BATTLE_PASS_RUNGS + 1):
        cycle = (k - 1) % 6
        free = [reward("cash", "time", 60 * k), reward("coin", "constant", 5 + k), reward("hp", "constant", 10 + 2 * k),
                reward("damage", "constant", 2 + k // 2), reward("speed", "percent", 1),
                reward("multiplier", "percent", 2)][cycle]
        vip = [reward("coin", "constant", 10 + 2 * k), reward("cash", "time", 180 * k),
               reward("multiplier", "percent", 5), reward("hp", "constant", 25 + 5 * k),
               reward("damage", "constant", 5 + k), reward("coin", "constant", 20 + 2 * k)][cycle]
        if k == BATTLE_PASS_RUNGS:
            vip = "reward_santa:icon_item:item:Santa-200-100:1"
        rows[str(k)] = {"Boss": k, "Free Ticket Reward": free, "VIP Ticket Reward": vip}
    return rows


# ---------------------------------------------------------------------------------------------
# Equipment and outfits

EQUIPMENT_NAMES = [
    "MeatLeg", "JumpRope", "HandGrip", "Kettlebell", "ResistanceBand", "Dumbbell", "MedicineBall", "SpeedBag",
    "BattleRope", "Barbell", "PullUpBar", "BoxingPads", "SandBag", "TireFlip", "SledgeHammer", "IronPlate",
    "PowerBag", "AnkleWeights", "Chain", "Anchor", "LogBar", "StoneBall", "GoldDumbbell", "CrystalKettlebell",
    "SteelBeam", "CannonBall", "TitanBar", "DragonRope", "ThunderHammer", "MeteorStone", "PhoenixWeights",
    "ChampionBelt", "DiamondBarbell", "OlympusPlate", "GalaxyKettlebell", "VolcanoStone", "StarAnvil",
    "KingsChain", "LegendBar", "InfinityGrip"]


def rarity_of(item_id):
    if item_id <= 5:
        return "Common"
    if item_id <= 17:
        return "Uncommon"
    if item_id <= 26:
        return "Rare"
    if item_id <= 33:
        return "Epic"
    return "Legendary"


RARITY_STATS = {  # base income, base speed, max income, max speed, max level
    "Common": (0.02, 0.01, 0.1, 0.05, 5),
    "Uncommon": (0.05, 0.02, 0.25, 0.1, 10),
    "Rare": (0.08, 0.04, 0.4, 0.2, 15),
    "Epic": (0.12, 0.06, 0.6, 0.3, 20),
    "Legendary": (0.2, 0.1, 1.0, 0.5, 25),
}


def split_words(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0:
            out += " "
        out += ch
    return out


def equipment_table():
    rows = {}
    for item_id, name in enumerate(EQUIPMENT_NAMES):
        rarity = rarity_of(item_id)
        base_income, base_speed, max_income, max_speed, max_level = RARITY_STATS[rarity]
        exercise = 2 if item_id == 0 else 1 + item_id % 5
        hands = 2 if item_id == 0 or item_id % 3 else 1
        rows[str(item_id)] = {
            "name": split_words(name),
            # The tool template's name: "<model>-<Name>_<exercise>_<hands>".
            "thumbnail": "%d-%s_%d_%d" % (20 + item_id, name, exercise, hands),
            "type": "free" if rarity == "Common" else "paid",
            "rarity": rarity,
            "base_income": base_income,
            "base_speed": base_speed,
            "max_income": max_income,
            "max_speed": max_speed,
            "max_level_upgrade": max_level,
        }
    return rows


OUTFITS = [("Default", "The fighter's own training clothes."),
           ("The Midas", "A golden touch from head to toe."),
           ("The Brute", "Raw strength, no frills."),
           ("Caribbean Pirate", "Ready to board any ring."),
           ("Sparta Warrior", "Shield, cape and no retreat."),
           ("Arabian Knight", "Silks and steel from the desert."),
           ("The Ninja", "Silent steps, fast hands."),
           ("Shaolin Monk", "Calm mind, iron body."),
           ("The Titan", "Built like a mountain.")]


def outfit_table():
    rows = {}
    for i, (name, description) in enumerate(OUTFITS):
        thumb = "outfit_" + name.lower().replace("the ", "").replace(" ", "_")
        rows[str(i)] = {"name": name, "thumbnail": thumb, "description": description}
    return rows


# ---------------------------------------------------------------------------------------------
# Tutorials (target paths: a canvas root, then the path of the control under it)

# Every step goes on to the next once it is finished; the steps that end by a count or a timer go
# on by themselves as well.
def step(code, conversion="", tutorial="", name="Coach", emotion="Coach_Happy", background=False,
         ui=None, auto=True):
    return {"StepName": code, "Name": name, "Emotion": emotion, "HasBackground": background,
            "Conversion": conversion, "Tutorial": tutorial, "UIDisplay": ui or [], "AutoShowNextStep": auto}


TUTORIALS = [
    ("FirstBossTutorial", 1, [
        step("S0-2", "Tap when the arrow is in the green!", "MenuCanvas/Fights/BossFight/FightTapZone")]),
    ("SecondBossTutorial", 1, [
        step("S0-4", "He hits hard. Boosters can turn a fight around!", background=True, auto=True),
        step("S0-5", "Take the damage booster!", "MenuCanvas/Fights/BossFight/Boosters/DamageBooster")]),
    ("Prologue", 1, [
        step("S2-1", "You lost your title, but not your fists.", name="Coach", emotion="Coach_Sad",
             background=True, auto=True),
        step("S2-2", "This old gym is all we have left.", background=True, auto=True),
        step("S2-3", "Train hard and the money will come back.", background=True, auto=True),
        step("S2-4", "Let's start with the basics.", background=True)]),
    ("UpgradeTapTutorial", 1, [
        step("S3-1", "Upgrade Weight [0] more times", "TopAndFooterCanvas/EconomyPanel/Weight",
             ui=["TopAndFooterCanvas/EconomyPanel/Weight"]),
        step("S3-2", "Upgrade Power [0] more times", "TopAndFooterCanvas/EconomyPanel/Power",
             ui=["TopAndFooterCanvas/EconomyPanel/Power"]),
        step("S3-3", "Keep Power and Weight in balance", "TopAndFooterCanvas/TopBar/BalanceBar")]),
    ("ManualSpeedUpTutorial", 1, [
        step("S4", "Tap to train faster!", "UnderTopAndFooterCanvas/TapZone",
             ui=["UnderTopAndFooterCanvas/TapZone"])]),
    ("AutoSpeedUpTutorial", 1, [
        step("S5", "Let the auto-tap do the work", "TopAndFooterCanvas/Offers/AutoTapOfferButton/AutoTapClassicOffer",
             ui=["TopAndFooterCanvas/Offers/AutoTapOfferButton"])]),
    ("AutoSpeedUpTutorial_2", 1, [
        step("S5", "Let the auto-tap do the work", "TopAndFooterCanvas/Offers/AutoTapOfferV2/AutoTapOffer",
             ui=["TopAndFooterCanvas/Offers/AutoTapOfferV2"])]),
    ("LevelUpProgressTutorial", 1, [
        step("S6", "Every training cycle fills your level bar", "TopAndFooterCanvas/TopBar/UserProgress")]),
    ("LevelUpTutorial", 1, [
        step("S7", "Level up!", "TopAndFooterCanvas/TopBar/UserProgress/BtnLevelUp")]),
    ("InstanceMoneyTutorial", 2, [
        step("S8", "Grab some free money", "TopAndFooterCanvas/Offers/RandomOfferFree")]),
    ("EconomyHoldingTutorial", 2, [
        step("S9", "Hold the button to upgrade quickly", "TopAndFooterCanvas/EconomyPanel/Power")]),
    ("EquipmentTutorial", 3, [
        step("S10-1", "New equipment makes you stronger", "TopAndFooterCanvas/Bottom/Footer/BtnEquipment"),
        step("S10-2", "Unlock your first item for free",
             "MenuCanvas/TabPopups/EquipmentPopup(Clone)/TrainingPage/UnlockFreeButton"),
        # The owned grid's cell of the free item (cells are named by the item's id, 0-based:
        # "config_equipment"'s first_unlock 12 is item 11).
        step("S10-3", "Select it",
             "MenuCanvas/TabPopups/EquipmentPopup(Clone)/TrainingPage/Scroll/Content/UnlockedZone/EquipmentItem_11"),
        step("S10-4", "Upgrade it once, on the house",
             "MenuCanvas/TabPopups/EquipmentPopup(Clone)/TrainingPage/ItemInfo/BtnUpgrade"),
        step("S10-5", "Equip it", "MenuCanvas/TabPopups/EquipmentPopup(Clone)/TrainingPage/ItemInfo/BtnEquip"),
        step("S10-6", "Back to training", "TopAndFooterCanvas/Bottom/Footer/BtnHome")]),
    ("MinigameTutorial", 5, [
        step("S11", "Try the punch machine!", "TopAndFooterCanvas/Bottom/Footer/BtnMiniGames")]),
    ("BattlePassTutorial", 6, [
        step("S12", "Fight in the tournament for rewards", "TopAndFooterCanvas/Bottom/Footer/BtnTournament")]),
    ("SubmainTutorial", 11, [
        step("S13-1", "Something new is waiting", "TopAndFooterCanvas/Bottom/Footer/BtnMiniGames"),
        step("S13-1-1", "Open your home",
             "MenuCanvas/TabPopups/MiniGamesPopupModel(Clone)/MiniGamesView/Scroll/Content/CardSubmain/Content/BtnPlaySubmain"),
        step("S13-2", "Welcome home! Let's get you ready for the cameras.", name="Stylist", emotion="Submain",
             background=True, auto=True),
        # The room's overlay on the main canvas: its tabs, the catalogue's slot icons, the picker's
        # tiles (named by position: item 12 is the third of the Shoes node) and the top bar.
        step("S13-3", "Pick the dress-up catalogue", "MenuCanvas/Submain/Tabs/Dress-up"),
        step("S13-4", "Choose this look", "MenuCanvas/Submain/Dress-upIcons/Shoes"),
        step("S13-5", "Buy it", "MenuCanvas/Submain/SubmainOptionalPopup/Tiles/2"),
        step("S13-6", "Looking sharp!", "MenuCanvas/Submain/SubmainOptionalPopup/SubmainYes"),
        step("S13-7", "Back to the gym", "MenuCanvas/Submain/SubmainTopBar/SubmainBack")]),
]


def tutorial_table():
    return [{"Name": name, "Level": level, "Steps": steps_} for name, level, steps_ in TUTORIALS]


# ---------------------------------------------------------------------------------------------
# Main table

def level_rows():
    punch = {n: k for k, n in enumerate(PUNCH_LEVELS, start=1)}
    boss = {n: k for k, n in enumerate(BOSS_LEVELS, start=1)}
    unlocks = submain_unlocks(list(submain_items().keys()))
    rows = {}
    per_map = LEVELS // MAPS
    for n in range(1, LEVELS + 1):
        if n in boss:
            gate = gate_text("Boss", boss[n], n)
        elif n in punch:
            gate = gate_text("Punch", punch[n], n)
        else:
            gate = ""
        rows[str(n)] = {
            "Map": 1 + (n - 1) // per_map,
            "MaxLevel": min(n + 1, GENERATOR_LEVELS),
            "Target": target(n),
            "Transformation": transformation_text(n),
            "Minigame": gate,
            "Submain": ":".join(str(i) for i in unlocks.get(n, [])),
            "gacha_bag": gacha_bags(n),
            "equipment": str(FREE_EQUIPMENT[n]) if n in FREE_EQUIPMENT else "",
            "Reward": 10 + 2 * (n // 10),
            "Damage": damage_text(character_damage(n)),
            "HP": character_hp(n),
        }
    return rows


def main_table():
    return {
        "info": {"ID": 1, "Name": "Classic", "Info": "The standard economy"},
        "data": {"Power": generator_group(), "Weight": generator_group()},
        "level": level_rows(),
        "newTutorialSystem": tutorial_table(),
        "BossTutorial": tutorial_bosses(),
    }


# ---------------------------------------------------------------------------------------------
# Trivia and leaderboards

TRIVIA = [
    ("How many rounds does a world-title boxing bout last today?", "12", "15",
     "Title fights were cut from 15 to 12 rounds in the 1980s.", "Fifteen rounds was the old limit."),
    ("How long is a round in professional men's boxing?", "3 minutes", "5 minutes",
     "Three minutes of work, one minute of rest.", "It is three minutes, with a minute between rounds."),
    ("Which punch is thrown with the lead hand straight ahead?", "The jab", "The uppercut",
     "The jab is the most used punch in boxing.", "The uppercut travels upward; the jab goes straight."),
    ("Which muscle is the largest in the human body?", "Gluteus maximus", "Biceps",
     "The gluteus maximus powers hips and legs.", "The biceps is small next to the gluteus maximus."),
    ("What does a skipping rope mostly train?", "Footwork and stamina", "Grip strength",
     "Rope work builds rhythm, footwork and stamina.", "It trains footwork and stamina more than grip."),
    ("How many weight divisions did the original eight classic boxing divisions count?", "Eight", "Twelve",
     "The 'original eight' divisions lasted for decades.", "There were eight of them."),
    ("What is a 'southpaw'?", "A left-handed boxer", "A heavy punch to the body",
     "A southpaw leads with the right hand and foot.", "It is a left-handed stance."),
    ("Which nutrient repairs muscle after training?", "Protein", "Fibre",
     "Protein supplies the amino acids muscles rebuild with.", "Fibre helps digestion, not muscle repair."),
    ("What does 'KO' stand for?", "Knockout", "Kick off",
     "A knockout ends the fight when a boxer cannot rise by ten.", "KO means knockout."),
    ("How many counts does the referee give a downed boxer?", "Ten", "Five",
     "The count goes to ten.", "The count goes to ten, not five."),
    ("What is the square fighting area called in boxing?", "The ring", "The cage",
     "It is called a ring even though it is square.", "Cages belong to other combat sports."),
    ("Which exercise mostly trains the chest?", "Bench press", "Squat",
     "The bench press works the chest, shoulders and triceps.", "The squat trains the legs."),
    ("What should you do before a hard workout?", "Warm up", "Eat a big meal",
     "A warm-up raises body temperature and prevents injuries.", "A big meal right before training slows you down."),
    ("Which heart rate is usually higher?", "During a sprint", "While sleeping",
     "Hard effort raises the heart rate.", "The heart rate is lowest at rest."),
    ("What are boxing gloves' weights measured in?", "Ounces", "Kilograms",
     "Gloves come in ounces, such as 10 oz or 16 oz.", "They are measured in ounces."),
    ("What is shadow boxing?", "Punching the air alone", "Boxing at night",
     "Shadow boxing drills technique without a partner.", "It means drilling punches against no one."),
    ("Which punch comes from below towards the chin?", "The uppercut", "The hook",
     "The uppercut rises from below.", "The hook comes from the side."),
    ("Roughly how much of the body is water?", "About 60%", "About 20%",
     "Around three fifths of an adult body is water.", "It is far more: about 60%."),
    ("What is a 'sparring' session?", "Practice fighting", "A weigh-in",
     "Sparring is controlled practice with a partner.", "The weigh-in is before a fight; sparring is practice."),
    ("Which organ pumps blood?", "The heart", "The liver",
     "The heart pumps blood through the body.", "The liver filters blood; the heart pumps it."),
    ("What does a speed bag train most?", "Timing and hand speed", "Leg strength",
     "The speed bag sharpens rhythm and hand speed.", "It trains the hands, not the legs."),
    ("How long should you usually sleep after heavy training?", "7 to 9 hours", "3 to 4 hours",
     "Muscles recover during sleep.", "Too little sleep slows recovery."),
    ("Which stance has the left foot forward for a right-handed boxer?", "Orthodox", "Southpaw",
     "Orthodox boxers lead with the left.", "Southpaws lead with the right."),
    ("What is 'cardio' short for?", "Cardiovascular exercise", "Cardboard training",
     "Cardio trains the heart and lungs.", "It stands for cardiovascular exercise."),
    ("Which is a compound exercise?", "Deadlift", "Wrist curl",
     "The deadlift works many joints and muscles at once.", "A wrist curl isolates one small muscle group."),
    ("What do boxers wrap under their gloves?", "Hand wraps", "Tape measures",
     "Wraps protect the small bones of the hand.", "They wrap their hands with cloth wraps."),
    ("Which drink is best during a long workout?", "Water", "Soda",
     "Water keeps you hydrated without extra sugar.", "Soda adds sugar and little hydration."),
    ("What is a 'clinch'?", "Holding the opponent", "A winning streak",
     "Boxers clinch to stop the other's punches.", "A clinch is holding on to the opponent."),
    ("What does stretching after training help with?", "Flexibility", "Eyesight",
     "Stretching keeps muscles supple.", "It helps flexibility, not eyesight."),
    ("How many judges usually score a professional bout?", "Three", "One",
     "Three ringside judges score each round.", "There are three judges."),
]

LEAGUE_NAMES = ["Bronze", "Silver I", "Silver II", "Gold I", "Gold II", "Gold III", "Sapphire I", "Sapphire II",
                "Sapphire III", "Sapphire IV", "Diamond I", "Diamond II", "Diamond III", "Diamond IV", "Diamond V"]
RIVAL_NAMES = ["Alex", "Mia", "Sam", "Noah", "Lina", "Kai", "Zoe", "Leo", "Ava", "Finn", "Nora", "Max", "Ivy", "Ben",
               "Luna", "Omar", "Yara", "Tom", "Emi", "Raf", "Sia", "Jon", "Ana", "Dev", "Kim"]
RIVALS_PER_LEAGUE = 5


def trivia_table():
    rows = {}
    for i, (question, right, wrong, why_right, why_wrong) in enumerate(TRIVIA, start=1):
        rows[str(i)] = {"Question": question, "Correct": right, "Incorrect": wrong,
                        "CorrectExplaination": why_right, "IncorrectExplaination": why_wrong}
    return rows


def board_score(board, league, i):
    if board in ("Punch", "Hammer"):
        return 200 + 300 * league + 40 * i + (17 if board == "Hammer" else 0)
    return 1 + 2 * league + (i % 2)


def machine_table():
    """One row per character level: scores stay below 100, the four reels' limit."""
    rows = {}
    for n in range(1, LEVELS + 1):
        row = {"Level_Hard_Config": False}
        for name, low, perfect, speed in (("Punch", 5, 25, 0.5), ("Hammer", 8, 30, 0.6)):
            top = round(perfect + 0.6 * (n - 1), 2)
            row[name + "_MaxScore_Achieved"] = "%g:%g" % (low + (n - 1) // 10, top)
            row[name + "_MaxScore_Machine"] = min(round(top * 1.2, 2), 99.99)
            row[name + "_TimingSpeed"] = round(min(speed + 0.01 * (n - 1), 2.0), 2)
        rows[str(n)] = row
    return rows


def leaderboard_table():
    table = {}
    for b, board in enumerate(["Punch", "Hammer", "Trivia", "Submain"]):
        rivals = []
        for league, league_name in enumerate(LEAGUE_NAMES):
            for i in range(RIVALS_PER_LEAGUE):
                seed = b * 7 + league * RIVALS_PER_LEAGUE + i
                rivals.append({"League": league_name, "Name": RIVAL_NAMES[seed % len(RIVAL_NAMES)],
                               "Score": board_score(board, league, i), "Flag": FLAGS[seed % len(FLAGS)]})
        table[board] = rivals
    return table


# ---------------------------------------------------------------------------------------------
# Output and report

TABLES = {
    "C1_A": main_table,
    "Equipment": equipment_table,
    "Punch": punch_table,
    "Boss": boss_table,
    "Boss_Battle_Pass_Xmas": battle_pass_bosses,
    "BattlePass_Xmas": battle_pass_ladder,
    "Submain": submain_table,
    "Outfit": outfit_table,
    "Trivia": trivia_table,
    "LeaderBoard": leaderboard_table,
    "Machine": machine_table,
}


def write_tables():
    os.makedirs(OUT, exist_ok=True)
    for name, build in TABLES.items():
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(build(), f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


def simulate():
    """Greedy player: buys the cheaper allowed step whenever it can; returns seconds per level."""
    table = main_table()
    power = list(table["data"]["Power"].values())
    levels = table["level"]
    gens = [[0, 0], [0, 0]]  # level, step
    money, exp, t, out = 100.0, 0.0, 0.0, []
    for n in range(1, LEVELS):
        row = levels[str(n)]
        start = t
        while exp < row["Target"]:
            inc = sum(power[g]["_Income"][min(e, power[g]["Exp"])] for g, e in gens)
            money += inc
            exp += inc
            t += CYCLE_SECONDS
            while True:
                low = min(g for g, _ in gens)
                choice = None
                for i, (g, e) in enumerate(gens):
                    x = power[g]["Exp"]
                    if g - low >= 2 or (e == x and (row["MaxLevel"] == g + 1 or g >= GENERATOR_LEVELS - 1)):
                        continue
                    cost = power[g]["_Cost"][min(e, x)]
                    if cost <= money and (choice is None or cost < choice[1]):
                        choice = (i, cost)
                if choice is None:
                    break
                i, cost = choice
                money -= cost
                g, e = gens[i]
                gens[i] = [g + 1, 0] if e == power[g]["Exp"] else [g, e + 1]
        out.append((n, t - start, gens[0][0], gens[1][0]))
        inc = sum(power[g]["_Income"][min(e, power[g]["Exp"])] for g, e in gens)
        money += inc * row["Reward"]
        exp = inc * row["Reward"]
    return out


def main():
    write_tables()
    if "--report" in sys.argv:
        total = 0
        for n, seconds, p, w in simulate():
            total += seconds
            if n <= 10 or n % 10 == 0:
                print("level %3d: %6.0f s (generators %d/%d), total %.1f h" % (n, seconds, p, w, total / 3600))


if __name__ == "__main__":
    main()
