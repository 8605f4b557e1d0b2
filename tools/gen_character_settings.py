#!/usr/bin/env python3
"""Generates the character's settings assets in resources/Settings/ from the level and equipment
rules of gen_data.py: camera positions per transformation text, tool poses, machine positions.

Run from anywhere: python3 tools/gen_character_settings.py. The output is committed.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_data  # noqa: E402

OUT = os.path.join(gen_data.ROOT, "resources", "Settings")


def r(x):
    return round(x, 3)


def tools():
    return [(row["thumbnail"], int(row["thumbnail"].rsplit("_", 1)[1])) for row in gen_data.equipment_table().values()]


def camera_training():
    # One record per distinct transformation text, in level order; the first is the fallback.
    seen, data = set(), []
    for n in range(1, gen_data.LEVELS + 1):
        key = gen_data.transformation_text(n)
        if key in seen:
            continue
        seen.add(key)
        stage = gen_data.body_stage(n)
        data.append({"transformKey": key, "position": [0, r(1 + 0.1 * stage), r(4 + 0.25 * stage)]})
    return {"data": data}


def equipment_adjust():
    # Two-handed tools pull the camera back a little.
    return {"data": [{"equipmentName": name, "position": [0, 0, 0.5 if hands == 2 else 0]} for name, hands in tools()]}


def equipment_icons():
    return {"data": [{"name": name, "position": [0, r(-0.2 * (hands - 1)), 0], "rotation": [0, 150, 0],
                      "scale": [1, 1, 1]} for name, hands in tools()]}


def training_icons():
    return {"data": [{"name": name, "position": [0, 2, r(8.72 - 0.5 * (hands - 1))]} for name, hands in tools()]}


def machines():
    stages = range(len(gen_data.TRANSFORM_LEVELS) + 1)
    punch = [{"form": "Body_%d" % s, "characterPosition": [0, 0, r(-1.5 - 0.05 * s)]} for s in stages]
    hammer = [{"form": "Body_%d" % s, "characterPosition": [r(-0.8 - 0.03 * s), 0, -1.2]} for s in stages]
    return {"punch": punch, "hammer": hammer}


def punch_main():
    return {"data": [{"name": "Punch_%d" % i, "position": [0, 0, r(2 + i)], "rotation": [0, 180, 0]} for i in range(3)]}


ASSETS = {
    "Camera Training Position": camera_training,
    "Camera Training Position - Equipment Adjust Position": equipment_adjust,
    "Equipment Icon 3D Config": equipment_icons,
    "Machine Transform": machines,
    "Punch Main Position": punch_main,
    "Training Icon 3D Config": training_icons,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in ASSETS.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(build(), f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
