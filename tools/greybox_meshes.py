#!/usr/bin/env python3
"""Gives the game's content its greybox look: a MeshRenderer on every object a player should
see, from the tables below, and the scenery objects (roads, water, roofs, trees...) that have
no gameplay of their own.

    python3 tools/greybox_meshes.py            # writes the files that change
    python3 tools/greybox_meshes.py --check    # only says which files would change (status 1)

The tables are where the meshes come from: running the tool again puts each table entry's
mesh back as the table says and leaves everything else in the files as it was. A mesh edited
by hand on an object the tables name is overwritten on the next run, so change the table
instead. Objects the tool adds carry nothing but MeshRenderers; an added object is found
again by its name under its parent, and the tool refuses to replace an object of that name
that carries anything else.

Meshes never carry colliders, so none of this changes how the game plays. Where an object
has a collider, its mesh is fitted to it (`fit`), so what is seen is what collides. The
solid buildings also get the "Wall" tag that stops projectiles (`WALLS`), so a building in
the tables is always one that sling stones cannot fly through.
"""

import argparse
import copy
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
import content_json  # noqa: E402
from content_json import number  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GREEN_RADIUS = 11  # roads start 1 m inside the rim of the village green

# Flat things lie in layers a centimetre apart, so that a road over the green or paving over a
# road never flickers against what is under it: the tops of each layer above the ground's top.
GREEN_TOP = 0.01  # the village green, sand
ROAD_TOP = 0.02
PAVING_TOP = 0.03  # paving, concrete, water (they never overlap each other)

# ---------------------------------------------------------------------------------------------
# Colours (RGBA, 0..1)

GRASS = [0.36, 0.58, 0.28, 1]
GREEN = [0.45, 0.68, 0.33, 1]  # the village green
FIELDS = [0.3, 0.5, 0.25, 1]  # the country beyond the map
DIRT = [0.62, 0.54, 0.4, 1]
PAVING = [0.62, 0.6, 0.56, 1]
CONCRETE = [0.7, 0.7, 0.68, 1]
GRAVEL = [0.48, 0.45, 0.42, 1]
IRON = [0.25, 0.25, 0.28, 1]
WATER = [0.22, 0.45, 0.72, 1]
SEA = [0.16, 0.36, 0.62, 1]
SAND = [0.86, 0.79, 0.58, 1]
WOOD = [0.55, 0.4, 0.25, 1]
DARK_WOOD = [0.32, 0.22, 0.14, 1]
STONE = [0.55, 0.55, 0.52, 1]
DARK = [0.12, 0.12, 0.13, 1]
TRUNK = [0.4, 0.28, 0.17, 1]
PINE = [0.16, 0.38, 0.2, 1]
LEAVES = [0.25, 0.5, 0.22, 1]

# The player shows the chosen character's texture: his material's main texture tints a white
# shape, so the texture's own colour is what the window shows.
PLAYER = [1, 1, 1, 1]
PLAYER_MATERIAL = {"asset": "materials/player"}
QUEST_GIVER = [1, 0.55, 0.1, 1]
QUEST_RING = [1, 0.8, 0.2, 0.35]
CHECKPOINT = [0.65, 1, 0.2, 0.35]
CHECKPOINT_RING = [0.7, 1, 0.25, 0.9]
PORTAL = [0.65, 0.35, 1, 0.35]
FINISH = [1, 1, 1, 0.3]
ARROW = [1, 0.85, 0.1, 1]
DANGER = [1, 0.2, 0.15, 0.35]
NETTLES = [0.2, 0.75, 0.15, 0.35]
HORSE = [0.45, 0.3, 0.18, 1]
MANE = [0.2, 0.13, 0.08, 1]
CAR = [0.8, 0.15, 0.12, 1]
GLASS = [0.7, 0.85, 0.95, 0.45]
TYRE = [0.1, 0.1, 0.1, 1]
WOLF = [0.5, 0.5, 0.52, 1]
WOLF_DARK = [0.32, 0.32, 0.34, 1]
DOG = [0.7, 0.52, 0.3, 1]
DOG_DARK = [0.45, 0.32, 0.18, 1]
# The brass band's uniforms, and their horn.
BAND = [0.85, 0.7, 0.2, 1]
BRASS = [0.95, 0.8, 0.35, 1]
SHEEP = [0.93, 0.92, 0.88, 1]
SACK = [0.8, 0.7, 0.5, 1]
DARK_CLOTH = [0.22, 0.22, 0.28, 1]  # trousers
HUBCAP = [0.75, 0.75, 0.72, 1]

# ---------------------------------------------------------------------------------------------
# Building blocks


def mesh(kind, color, size, center=(0, 0, 0)):
    """A MeshRenderer component."""
    c = {"type": "MeshRenderer", "mesh": kind, "color": [number(v) for v in color],
         "size": [number(v) for v in size]}
    if any(center):
        c["center"] = [number(v) for v in center]
    return c


class fit:
    """A mesh of the object's own collider: the collider's shape's size and centre, in the
    given mesh kind and colour."""

    def __init__(self, kind, color):
        self.kind, self.color = kind, color


class ground_ring:
    """A ring on the ground round the object's own collider: its footprint's width and depth,
    a few centimetres over the collider's bottom. What marks a trigger a player walks into
    without a see-through volume the camera can end up inside."""

    LIFT = 0.05  # over the paving layers, so it never flickers against them

    def __init__(self, color):
        self.color = color


def thing(name, pos=(0, 0, 0), look=None, rot=None, children=()):
    """An object the tool adds: a name, a pose relative to its parent, at most one mesh."""
    o = {"name": name}
    t = {}
    if any(pos):
        t["position"] = [number(v) for v in pos]
    if rot and any(rot):
        t["rotation"] = [number(v) for v in rot]
    if t:
        o["transform"] = t
    if look:
        o["components"] = [look]
    if children:
        o["children"] = list(children)
    return o


def group(name, children, pos=(0, 0, 0)):
    return thing(name, pos, children=children)


def person(name, pos, color, rot=None, height=1.8, width=0.8, children=()):
    return thing(name, pos, mesh("Capsule", color, (width, height, width), (0, height / 2, 0)),
                 rot, children)


def limbs(color, height=1.8, width=0.8, legs=True, material=None):
    """A greybox person's arms (and legs), for the window to pose: each hangs from its joint
    (the object's origin, a shoulder or a hip), so turning the object swings the limb."""
    shoulder, arm = 0.78 * height, 0.4 * height
    parts = [thing("Arm Left", (-width / 2 - 0.06, shoulder, 0),
                   mesh("Box", color, (0.14, arm, 0.16), (0, -arm / 2 + 0.05, 0))),
             thing("Arm Right", (width / 2 + 0.06, shoulder, 0),
                   mesh("Box", color, (0.14, arm, 0.16), (0, -arm / 2 + 0.05, 0)))]
    if legs:
        hip, leg = 0.42 * height, 0.42 * height
        parts += [thing("Leg Left", (-width / 4, hip, 0),
                        mesh("Box", DARK_CLOTH, (0.2, leg, 0.22), (0, -leg / 2, 0))),
                  thing("Leg Right", (width / 4, hip, 0),
                        mesh("Box", DARK_CLOTH, (0.2, leg, 0.22), (0, -leg / 2, 0)))]
    if material:  # the arms in the body's colour: the player's chosen character
        for part in parts[:2]:
            part["components"][0]["material"] = material
    return parts


def patch(name, pos, width, depth, color, top, rot=None):
    """A flat rectangle on the ground (a plane: no sides to catch the light), `top` metres up."""
    return thing(name, pos, mesh("Plane", color, (width, 0, depth), (0, top, 0)), rot)


def flat(name, a, b, width, color, top):
    """A flat strip on the ground from point a to point b (x, z), `top` metres up."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.ceil(math.hypot(dx, dz) * 100) / 100  # to the centimetre, never short
    yaw = round(math.degrees(math.atan2(dx, dz)), 2)
    mid = ((a[0] + b[0]) / 2, 0, (a[1] + b[1]) / 2)
    return patch(name, mid, width, length, color, top, (0, yaw, 0))


def disc(name, at, diameter, color, top, thick=0.02):
    return thing(name, (at[0], 0, at[1]),
                 mesh("Cylinder", color, (diameter, thick, diameter), (0, top - thick / 2, 0)))


def from_green(towards):
    """Where a road leaving the village green towards a point starts: on the green's rim."""
    d = math.hypot(towards[0], towards[1])
    return (round(GREEN_RADIUS * towards[0] / d, 2), round(GREEN_RADIUS * towards[1] / d, 2))


def route(name, points, width, color, top):
    """A road or river along `points`: one strip a leg, and a disc at each bend so that the
    legs meet without notches."""
    legs = [flat(f"{name} {i + 1}", a, b, width, color, top)
            for i, (a, b) in enumerate(zip(points, points[1:]))]
    bends = [disc(f"{name} Bend {i + 1}", p, width, color, top)
             for i, p in enumerate(points[1:-1])]
    return legs + bends


def tree(name, at, pine=True, height=1.0):
    """A trunk with a crown: pines tall and narrow, others round."""
    trunk = 2.4 * height
    if pine:
        crown = thing("Crown", (0, trunk, 0),
                      mesh("Capsule", PINE, (2.2 * height, 5 * height, 2.2 * height),
                           (0, 1.6 * height, 0)))
    else:
        crown = thing("Crown", (0, trunk, 0),
                      mesh("Sphere", LEAVES, (3.6 * height,) * 3, (0, 1.2 * height, 0)))
    return thing(name, (at[0], 0, at[1]),
                 mesh("Cylinder", TRUNK, (0.4 * height, trunk, 0.4 * height), (0, trunk / 2, 0)),
                 children=[crown])


def roof(size, color, height=1.2, overhang=0.3):
    """A roof for a building whose box of `size` is centred on its object."""
    return thing("Roof", (0, size[1] / 2 + height / 2, 0),
                 mesh("Box", color, (size[0] + 2 * overhang, height, size[2] + 2 * overhang)))


def door(size, face, width=1.4, height=2.2, color=DARK_WOOD, offset=0):
    """A door on one face ("north" is +z) of a building box of `size`, on the ground."""
    y = -size[1] / 2 + height / 2
    if face in ("north", "south"):
        z = (size[2] / 2 + 0.05) * (1 if face == "north" else -1)
        return thing("Door", (offset, y, z), mesh("Box", color, (width, height, 0.1)))
    x = (size[0] / 2 + 0.05) * (1 if face == "east" else -1)
    return thing("Door", (x, y, offset), mesh("Box", color, (0.1, height, width)))


def stall(name, pos, awning, rot=None, shut=False):
    """A market stall: a counter, two posts and an awning (a closed one has a shutter). The
    seller's side is +z, the buyers' -z."""
    parts = [thing("Awning", (0, 2.3, -0.2), mesh("Box", awning, (2.8, 0.08, 1.8))),
             thing("Post Left", (-1.25, 0, 0.5), mesh("Cylinder", WOOD, (0.1, 2.3, 0.1),
                                                      (0, 1.15, 0))),
             thing("Post Right", (1.25, 0, 0.5), mesh("Cylinder", WOOD, (0.1, 2.3, 0.1),
                                                      (0, 1.15, 0)))]
    if shut:
        parts.append(thing("Shutter", (0, 1.6, -0.62), mesh("Box", DARK_WOOD, (2.4, 1.2, 0.06))))
    return thing(name, pos, mesh("Box", WOOD, (2.4, 1, 1.2), (0, 0.5, 0)), rot, parts)


def sheep(name, pos, yaw):
    return thing(name, pos, mesh("Box", SHEEP, (0.55, 0.6, 1), (0, 0.55, 0)), (0, yaw, 0),
                 [thing("Head", (0, 0.8, 0.6), mesh("Box", DARK, (0.3, 0.3, 0.35)))])


def four_legs(color, hip, across, along, thick):
    """An animal's legs (the wolves', the dog's), for the window to move in its gait: each hangs
    from its hip (the object's origin) `hip` metres up, `across` to each side and `along` to the
    front and back, and reaches the ground."""
    return [thing(f"Leg {end} {side}", (x * across, hip, z * along),
                  mesh("Box", color, (thick, hip, thick), (0, -hip / 2, 0)))
            for end, z in (("Front", 1), ("Back", -1)) for side, x in (("Left", -1), ("Right", 1))]


def wolf_parts():
    """A wolf's head, snout, ears, tail and legs round its body box."""
    return [thing("Head", (0, 1.0, 0.62), mesh("Box", WOLF, (0.34, 0.32, 0.38))),
            thing("Snout", (0, 0.93, 0.9), mesh("Box", WOLF_DARK, (0.2, 0.16, 0.28))),
            thing("Ear Left", (-0.1, 1.2, 0.58), mesh("Box", WOLF_DARK, (0.08, 0.12, 0.06))),
            thing("Ear Right", (0.1, 1.2, 0.58), mesh("Box", WOLF_DARK, (0.08, 0.12, 0.06))),
            thing("Tail", (0, 0.78, -0.72), mesh("Box", WOLF_DARK, (0.12, 0.12, 0.5)),
                  (-30, 0, 0))] + four_legs(WOLF, 0.55, 0.15, 0.38, 0.13)


def dead_wolf_parts():
    """What a wolf leaves: lying on its right side, its legs out stiff towards +x."""
    legs = [thing(f"Leg {i + 1}", (0.2, 0.12, z), mesh("Box", WOLF_DARK, (0.5, 0.12, 0.12),
                                                       (0.25, 0, 0)), (0, 0, d))
            for i, (z, d) in enumerate([(0.4, 8), (0.3, -6), (-0.36, 5), (-0.46, -8)])]
    return [thing("Head", (0, 0.17, 0.68), mesh("Box", WOLF_DARK, (0.3, 0.32, 0.38))),
            thing("Snout", (0.02, 0.14, 0.95), mesh("Box", WOLF_DARK, (0.16, 0.2, 0.28))),
            thing("Tail", (0, 0.1, -0.78), mesh("Box", WOLF_DARK, (0.1, 0.1, 0.5)))] + legs


def wheel(name, pos, diameter, width, spoke=False):
    """A wheel turning about the x axis (a cylinder laid on its side); with a spoke across its
    face, so its turning shows."""
    spokes = [thing("Spoke", look=mesh("Box", HUBCAP, (0.12 * diameter, width + 0.02,
                                                       0.8 * diameter)))] if spoke else []
    return thing(name, pos, mesh("Cylinder", TYRE, (diameter, width, diameter)), (0, 0, 90),
                 spokes)


# ---------------------------------------------------------------------------------------------
# MainScene: meshes on the objects already there, by path ("Level 1/Cart"), and rules by
# component type for the kinds of object there are many of. A path entry wins over a rule;
# None means no mesh.

BUILDINGS = {
    # path: (walls, roof, door face)
    "World/Mill": ([0.85, 0.82, 0.74, 1], [0.3, 0.28, 0.3, 1], "south"),
    "World/Bakery": ([0.86, 0.7, 0.45, 1], [0.7, 0.3, 0.2, 1], "south"),
    "World/PostOffice": ([0.72, 0.35, 0.28, 1], [0.3, 0.32, 0.38, 1], "south"),
    "World/Smithy": ([0.42, 0.4, 0.38, 1], [0.25, 0.22, 0.2, 1], "east"),
    "World/TownHall": ([0.82, 0.8, 0.72, 1], [0.35, 0.4, 0.5, 1], "north"),
    "World/Ranger Lodge": ([0.5, 0.36, 0.22, 1], [0.25, 0.35, 0.2, 1], "east"),
    "World/Station": ([0.7, 0.45, 0.35, 1], [0.3, 0.3, 0.33, 1], "north"),
    "World/Garage": ([0.55, 0.57, 0.6, 1], [0.35, 0.36, 0.4, 1], "south"),
}

DOORS = {"World/Station": (2.4, 2.4), "World/Garage": (5, 3)}  # width, height

SCENE_PATHS = {
    "World/Ground": fit("Box", GRASS),
    "World/Lighthouse": fit("Box", [0.95, 0.95, 0.93, 1]),
    "World/Bench": fit("Box", WOOD),
    "World/Mill Sails": mesh("Box", [0.8, 0.72, 0.56, 1], (0.6, 8.4, 0.12)),
    "World/River Buoy": mesh("Sphere", [1, 0.35, 0.1, 1], (0.8, 0.8, 0.8), (0, 0.2, 0)),
    # The player, the horse and the car
    "Player/Model": dict(mesh("Capsule", PLAYER, (0.8, 1.8, 0.8), (0, 0.9, 0)),
                         material=PLAYER_MATERIAL),
    "Player/Eyes": mesh("Box", DARK, (0.5, 0.15, 0.2), (0, 0, 0.35)),  # shows where he looks
    "Player/Guide Arrow": mesh("Box", ARROW, (0.12, 0.06, 0.7), (0, 0, 0.15)),
    "Horse": mesh("Box", HORSE, (0.8, 1.2, 2.2), (0, 1.2, 0)),  # the Colliders box
    "Town Car": mesh("Box", CAR, (1.8, 0.7, 4.2), (0, 0.45, 0)),  # the lower half of its box
    "Town Car/Driver": dict(mesh("Capsule", PLAYER, (0.5, 0.8, 0.5), (0, 0.4, 0)),
                            material=PLAYER_MATERIAL),
    # Level 1
    "Level 1/Sack on the Floor": mesh("Box", SACK, (0.6, 0.6, 0.45)),
    "Level 1/Cart": mesh("Box", WOOD, (1.6, 0.3, 2.6), (0, 0.85, 0)),
    "Level 1/Cart/Sack on the Cart": mesh("Box", SACK, (0.6, 0.6, 0.45), (0, 0.3, 0)),
    # Level 2
    "Level 2/Postmistress's Dog": mesh("Box", DOG, (0.3, 0.28, 0.7), (0, 0.44, 0)),
    # Level 3
    "Level 3/Empty Stall": mesh("Box", WOOD, (2.4, 1, 1.2), (0, 0.5, 0)),
    "Level 3/Flower Seller": fit("Capsule", [0.95, 0.45, 0.7, 1]),
    "Level 3/Town Crier": mesh("Capsule", [0.8, 0.15, 0.15, 1], (0.8, 1.8, 0.8), (0, 0.9, 0)),
    # Level 4
    "Level 4/Ruins/Gate Closed": mesh("Box", DARK_WOOD, (4, 3, 0.3), (0, 1.5, 0)),
    "Level 4/Ruins/Gate Open": mesh("Box", DARK_WOOD, (0.3, 3, 4), (-2.2, 1.5, -2)),
    "Level 4/Ruins/Ruined Tower": mesh("Box", STONE, (4, 4, 4), (0, 2, 0)),
    "Level 4/Ruins/Beacon Fire": mesh("Sphere", [1, 0.5, 0.1, 1], (1.2, 1.2, 1.2), (0, 0.6, 0)),
    "Level 4/Ruins/Fallen Log": mesh("Box", TRUNK, (3.5, 0.6, 0.6), (0, 0.3, 0)),
    # Level 5
    "Level 5/Carter": fit("Capsule", [0.55, 0.25, 0.7, 1]),
    "Level 5/Finish": fit("Box", FINISH),
    "Level 5/Finish/Finish Line": mesh("Box", [1, 1, 1, 1], (8, 0.02, 0.5), (0, 0.045, 0)),
    "Level 5/Quiet Yard/Empty Platform": mesh("Box", WOOD, (2, 0.45, 0.6), (0, 0.225, 0)),
    "Level 5/Busy Yard/Crowd": mesh("Capsule", [0.4, 0.45, 0.6, 1], (0.8, 1.8, 0.8),
                                    (0, 0.9, 0)),
    "Level 5/Busy Yard/Brass Band": mesh("Capsule", BAND, (0.8, 1.8, 0.8), (0, 0.9, 0)),
    # Level 8
    "Level 8/Wolf Den": mesh("Cylinder", [0.3, 0.25, 0.2, 1], (5, 1.4, 5), (0, 0.7, 0)),
    "Level 8/Lambing Pen": fit("Box", DANGER),
    "Level 8/Nettle Patch": fit("Box", NETTLES),
    # The car's sit-in marker is a marker, but not a checkpoint's
    "Town Car/Sit-in Marker": "marker",
}
for _path, (_walls, _, _) in BUILDINGS.items():
    SCENE_PATHS[_path] = fit("Box", _walls)


# Solid objects that stop projectiles. A flying stone (or any projectile) stops only at an
# object tagged "Wall", so every building, with the lighthouse and the bench, carries that
# tag; the tool puts it there with the mesh, so a building added to the tables stops stones
# too. An object already tagged otherwise is refused: one tag per object.
WALL_TAG = "Wall"
WALLS = list(BUILDINGS) + ["World/Lighthouse", "World/Bench"]


def type_rule(o):
    """The look of an object by its components, for objects no path entry names."""
    types = [c["type"] for c in o.get("components", [])]
    if "CheckPointSystem" in types:
        return ground_ring(CHECKPOINT_RING)
    if "Transponder" in types:
        return fit("Box", PORTAL)
    if "LevelNPC" in types:
        return mesh("Capsule", QUEST_GIVER, (0.8, 1.8, 0.8), (0, 0.9, 0))
    if "MinimapMarker" in types and o.get("name") == "Marker":
        return "marker"
    return None


def marker_look(o):
    """A checkpoint's marker: a ball over the checkpoint in the marker's minimap colour."""
    color = next(c.get("color", [1, 1, 1, 1]) for c in o["components"]
                 if c["type"] == "MinimapMarker")
    return mesh("Sphere", [float(v) for v in color], (0.7, 0.7, 0.7), (0, 0.6, 0))


def building_parts(path, size):
    walls, roof_color, face = BUILDINGS[path]
    parts = [roof(size, roof_color, 1.4 if path == "World/Mill" else 1.2,
                  0 if path == "World/Mill" else 0.3),  # the mill's sails turn close by
             door(size, face, *DOORS.get(path, (1.4, 2.2)))]
    if path in ("World/Bakery", "World/Smithy"):
        parts.append(thing("Chimney", (size[0] / 2 - 1, size[1] / 2 + 1.2, 1),
                           mesh("Box", [0.5, 0.3, 0.25, 1], (0.6, 1.8, 0.6))))
    if path == "World/TownHall":
        parts.append(thing("Clock Tower", (0, size[1] / 2 + 2.2, 0),
                           mesh("Box", walls, (2, 3, 2))))
    return parts


def lighthouse_parts():
    red = [0.8, 0.15, 0.12, 1]
    return [thing("Band Low", (0, -2, 0), mesh("Box", red, (5.1, 1.2, 5.1))),
            thing("Band High", (0, 2, 0), mesh("Box", red, (5.1, 1.2, 5.1))),
            thing("Gallery", (0, 5.15, 0), mesh("Box", DARK, (6, 0.3, 6))),
            thing("Lantern", (0, 6.3, 0), mesh("Cylinder", [1, 0.9, 0.4, 0.8], (2.6, 2, 2.6))),
            thing("Cap", (0, 7.7, 0), mesh("Cylinder", red, (3, 0.8, 3))),
            thing("Door", (0, -3.9, 2.55), mesh("Box", DARK_WOOD, (1.4, 2.2, 0.1)))]


def stone_circle():
    stones = []
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        stones.append(thing(f"Standing Stone {i + 1}",
                            (round(6.5 * math.sin(a), 2), 0, round(6.5 * math.cos(a), 2)),
                            mesh("Box", STONE, (1.2, 2.4, 0.6), (0, 1.2, 0)),
                            (0, 22.5 + 45 * i, 0)))
    return stones


GREEN_RIM = None  # a road's first point: where it leaves the village green

# name, width, the points it runs through (x, z)
ROADS = [
    ("North Road", 5, [(-8, 6), (-8, 30), (-6.5, 40), (-3, 46), (46, 104), (48.5, 108)]),
    ("Mill Lane", 3, [GREEN_RIM, (23, 26.5), (34, 24), (36, 31), (36.5, 36)]),
    ("Bakery Path", 3, [(36.5, 36), (46, 50), (60, 64)]),
    ("Post Lane", 3, [GREEN_RIM, (-18, 40), (-25, 43)]),
    ("Smithy Lane", 3, [(-25, 43), (-32, 43), (-66, 84), (-64, 88.5)]),
    ("High Street", 4, [GREEN_RIM, (6, -17), (14, -22), (20, -64)]),
    ("West Road", 4, [GREEN_RIM, (-58, -20), (-62, -27), (-80, -30), (-104, -40)]),
    ("East Road", 4, [GREEN_RIM, (70, -9), (80, -24), (95, -50)]),
    ("Station Road", 4, [(105, -70), (118, -92), (128, -104)]),
    ("Lighthouse Track", 3, [GREEN_RIM, (-96, -96), (-121, -106), (-124, -124)]),
    ("Sheepfold Lane", 3, [GREEN_RIM, (-29, -57), (-30, -104)]),
]
RIVERS = [
    ("Mill Brook", 5, [(28, 64), (46, 50), (62, 38), (90, 30), (150, 24)]),  # from the pond
    ("River", 14, [(150, -56), (100, -60), (76, -66), (62, -84), (56, -150)]),
]


def scenery():
    """The World's scenery: ground cover, roads, water, the shore and trees."""
    roads = []
    for name, width, points in ROADS:
        if points[0] is GREEN_RIM:
            points = [from_green(points[1])] + points[1:]
        roads += route(name, points, width, DIRT, ROAD_TOP)
    water = [disc("Mill Pond", (28, 64), 14, WATER, PAVING_TOP)]
    for name, width, points in RIVERS:
        water += route(name, points, width, WATER, PAVING_TOP)
    # Beyond the 300 m ground: the sea to the south and west, fields to the north and east.
    shore = [
        thing("Sea West", (-275, 0, 0), mesh("Box", SEA, (250, 0.2, 800), (0, -0.3, 0))),
        thing("Sea South", (125, 0, -275), mesh("Box", SEA, (550, 0.2, 250), (0, -0.3, 0))),
        thing("Fields North", (125, 0, 275), mesh("Box", FIELDS, (550, 0.1, 250),
                                                  (0, -0.1, 0))),
        thing("Fields East", (275, 0, 0), mesh("Box", FIELDS, (250, 0.1, 300), (0, -0.1, 0))),
        patch("Beach West", (-143, 0, -105), 14, 90, SAND, GREEN_TOP),
        patch("Beach South", (-98, 0, -143), 76, 14, SAND, GREEN_TOP),
        disc("Lighthouse Point", (-130, -130), 22, SAND, GREEN_TOP, GREEN_TOP),
    ]
    places = [
        disc("Village Green", (0, 0), 2 * GREEN_RADIUS + 2, GREEN, GREEN_TOP, GREEN_TOP),
        patch("Market Square", (24, 0, -76), 28, 24, PAVING, PAVING_TOP),
        stall("Fruit Stall", (12, 0, -67), [0.95, 0.6, 0.15, 1], (0, 270, 0)),
        stall("Cloth Stall", (37, 0, -78), [0.3, 0.45, 0.85, 1], (0, 90, 0)),
        stall("Fish Stall", (16, 0, -86), [0.2, 0.65, 0.65, 1], (0, 180, 0)),
        thing("Old Bridge", (46, 0, 50), mesh("Box", WOOD, (3.2, 0.12, 9), (0, 0.09, 0)),
              (0, 40, 0),
              [thing("Rail Left", (-1.55, 0, 0), mesh("Box", DARK_WOOD, (0.12, 0.8, 9),
                                                       (0, 0.55, 0))),
               thing("Rail Right", (1.55, 0, 0), mesh("Box", DARK_WOOD, (0.12, 0.8, 9),
                                                      (0, 0.55, 0)))]),
        thing("Ferry Jetty North", (95, 0, -53), mesh("Box", WOOD, (2.5, 0.12, 7), (0, 0.09, 0))),
        thing("Ferry Jetty South", (105, 0, -67), mesh("Box", WOOD, (2.5, 0.12, 6),
                                                       (0, 0.09, 0))),
        thing("Ferry", (95, 0, -58.5), mesh("Box", DARK_WOOD, (3, 0.3, 4), (0, 0.1, 0))),
        thing("Anvil", (-65.5, 0, 90.5), mesh("Box", IRON, (0.5, 0.7, 1), (0, 0.35, 0))),
        patch("Station Platform", (130, 0, -107), 20, 12, CONCRETE, PAVING_TOP),
        thing("Railway", (127.5, 0, -124), mesh("Box", GRAVEL, (45, 0.08, 3.2), (0, 0.04, 0)),
              children=[thing("Rail North", (0, 0, 0.7), mesh("Box", IRON, (45, 0.12, 0.1),
                                                             (0, 0.14, 0))),
                        thing("Rail South", (0, 0, -0.7), mesh("Box", IRON, (45, 0.12, 0.1),
                                                              (0, 0.14, 0)))]),
        patch("Garage Apron", (46.5, 0, 108.5), 9, 9, CONCRETE, PAVING_TOP, (0, 40, 0)),
        group("Sheepfold", [
            thing("Wall North", (-46, 0, -78), mesh("Box", STONE, (10, 0.9, 0.5), (0, 0.45, 0))),
            thing("Wall South", (-46, 0, -86), mesh("Box", STONE, (10, 0.9, 0.5), (0, 0.45, 0))),
            thing("Wall West", (-51, 0, -82), mesh("Box", STONE, (0.5, 0.9, 8.5), (0, 0.45, 0))),
            thing("Wall East North", (-41, 0, -79.75), mesh("Box", STONE, (0.5, 0.9, 3.5),
                                                          (0, 0.45, 0))),
            thing("Wall East South", (-41, 0, -84.25), mesh("Box", STONE, (0.5, 0.9, 3.5),
                                                          (0, 0.45, 0))),
            sheep("Sheep 1", (-48, 0, -80.5), 20),
            sheep("Sheep 2", (-44.5, 0, -83), 200),
            sheep("Sheep 3", (-47.5, 0, -84), 110),
            sheep("Sheep 4", (-43, 0, -80), 300),
        ]),
    ]
    woods = [(-72, -10), (-78, -14), (-85, -8), (-90, -18), (-96, -12), (-104, -22),
             (-112, -26), (-118, -34), (-122, -44), (-118, -54), (-108, -56), (-96, -52),
             (-88, -46), (-84, -58), (-92, -64), (-126, -20), (-130, -50), (-74, -44), (-70, -36),
             (-80, -20), (-100, -8), (-110, -14), (-128, -36), (-124, -60), (-100, -62),
             (-78, -52), (-90, -56), (-112, -64), (-66, -48)]
    elsewhere = [(16, 8), (-16, 16), (14, -8), (-22, -16), (26, 56), (36, 72), (40, -20),
                 (60, 20), (90, 10), (110, -20), (120, -40), (-30, 110), (0, 130), (80, 130),
                 (100, 90)]
    trees = ([tree(f"Pine {i + 1}", p, True, 1 + 0.1 * (i % 3)) for i, p in enumerate(woods)]
             + [tree(f"Oak {i + 1}", p, False, 0.9 + 0.1 * (i % 3))
                for i, p in enumerate(elsewhere)])
    return [group("Places", places), group("Roads", roads), group("Water", water),
            group("Shore", shore), group("Trees", trees)]


def scene_added(find):
    """Objects the tool adds, by parent path: parts of shapes one mesh cannot make, and the
    scenery."""
    added = {
        "World": scenery(),
        "World/Mill Sails": [
            thing("Cross Sail", look=mesh("Box", [0.8, 0.72, 0.56, 1], (8.4, 0.6, 0.12))),
            thing("Hub", look=mesh("Sphere", DARK_WOOD, (0.8, 0.8, 0.8)))],
        "World/Lighthouse": lighthouse_parts(),
        "World/Bench": [thing("Backrest", (0, 0.5, -0.25),
                              mesh("Box", WOOD, (2, 0.6, 0.1)))],
        "Player/Model": limbs(PLAYER, material=PLAYER_MATERIAL),
        "Level 3/Town Crier": limbs([0.8, 0.15, 0.15, 1]),
        "Level 5/Carter": limbs([0.55, 0.25, 0.7, 1]),
        "Player/Guide Arrow": [thing("Tip", (0, 0, 0.55),
                                     mesh("Box", ARROW, (0.35, 0.06, 0.35)), (0, 45, 0))],
        "Horse": [
            thing("Neck", (0, 1.9, 1.05), mesh("Box", HORSE, (0.4, 0.9, 0.45)), (30, 0, 0)),
            thing("Head", (0, 2.35, 1.45), mesh("Box", HORSE, (0.4, 0.45, 0.8))),
            thing("Mane", (0, 2.05, 0.85), mesh("Box", MANE, (0.12, 0.7, 0.3)), (30, 0, 0)),
            thing("Tail", (0, 1.45, -1.2), mesh("Box", MANE, (0.15, 0.8, 0.15)), (25, 0, 0)),
            # Each leg hangs from its hip (its origin), so the window swings it in the gait.
            thing("Leg Front Left", (-0.28, 0.62, 0.85), mesh("Box", HORSE, (0.2, 0.64, 0.2),
                                                               (0, -0.31, 0))),
            thing("Leg Front Right", (0.28, 0.62, 0.85), mesh("Box", HORSE, (0.2, 0.64, 0.2),
                                                               (0, -0.31, 0))),
            thing("Leg Back Left", (-0.28, 0.62, -0.85), mesh("Box", HORSE, (0.2, 0.64, 0.2),
                                                               (0, -0.31, 0))),
            thing("Leg Back Right", (0.28, 0.62, -0.85), mesh("Box", HORSE, (0.2, 0.64, 0.2),
                                                               (0, -0.31, 0)))],
        "Town Car": [
            thing("Cabin", (0, 0, -0.2), mesh("Box", GLASS, (1.6, 0.6, 2.2), (0, 1.1, 0))),
            wheel("Wheel Front Left", (-0.85, 0.4, 1.35), 0.6, 0.3, spoke=True),
            wheel("Wheel Front Right", (0.85, 0.4, 1.35), 0.6, 0.3, spoke=True),
            wheel("Wheel Back Left", (-0.85, 0.4, -1.35), 0.6, 0.3, spoke=True),
            wheel("Wheel Back Right", (0.85, 0.4, -1.35), 0.6, 0.3, spoke=True)],
        "Level 1/Cart": [
            wheel("Wheel Left", (-0.9, 0.5, 0), 1, 0.12),
            wheel("Wheel Right", (0.9, 0.5, 0), 1, 0.12),
            thing("Shaft Left", (-0.5, 0.75, 2.1), mesh("Box", DARK_WOOD, (0.08, 0.08, 1.6))),
            thing("Shaft Right", (0.5, 0.75, 2.1), mesh("Box", DARK_WOOD, (0.08, 0.08, 1.6)))],
        "Level 2/Postmistress's Dog": [
            thing("Head", (0, 0.66, 0.42), mesh("Box", DOG, (0.26, 0.26, 0.3))),
            thing("Snout", (0, 0.6, 0.62), mesh("Box", DOG_DARK, (0.14, 0.12, 0.16))),
            thing("Ear Left", (-0.1, 0.82, 0.38), mesh("Box", DOG_DARK, (0.07, 0.1, 0.05))),
            thing("Ear Right", (0.1, 0.82, 0.38), mesh("Box", DOG_DARK, (0.07, 0.1, 0.05))),
            thing("Tail", (0, 0.62, -0.42), mesh("Box", DOG_DARK, (0.07, 0.07, 0.32)),
                  (35, 0, 0))] + four_legs(DOG, 0.32, 0.1, 0.25, 0.09),
        "Level 3/Empty Stall": stall("Parts", (0, 0, 0), [0.9, 0.3, 0.5, 1],
                                     shut=True)["children"],
        "Level 3/Flower Seller": [
            stall("Flower Stall", (0, 0, -0.9), [0.9, 0.3, 0.5, 1], (0, 180, 0))],
        "Level 4/Woods/Stone Circle": stone_circle(),
        "Level 4/Woods/Pines": [tree(f"Pine {i + 1}", p, True, 1 + 0.15 * (i % 2))
                                for i, p in enumerate([(0, 0), (3, 4), (-3, 3), (1, 7),
                                                       (5, 2)])],
        "Level 4/Ruins": [
            thing("Wall Left", (-5, 0, 6), mesh("Box", STONE, (6, 2.5, 0.8), (0, 1.25, 0))),
            thing("Wall Right", (5, 0, 6), mesh("Box", STONE, (6, 1.6, 0.8), (0, 0.8, 0))),
            thing("Wall Back", (-4, 0, -14), mesh("Box", STONE, (9, 1.2, 0.8), (0, 0.6, 0)))],
        "Level 5/Yard Gate": [
            thing("Post Left", (-3.3, 0, 0), mesh("Cylinder", WOOD, (0.3, 3, 0.3), (0, 1.5, 0))),
            thing("Post Right", (3.3, 0, 0), mesh("Cylinder", WOOD, (0.3, 3, 0.3),
                                                  (0, 1.5, 0))),
            thing("Sign", (0, 3.1, 0), mesh("Box", DARK_WOOD, (7, 0.5, 0.15)))],
        "Level 5/Quiet Yard/Empty Platform": [
            thing("Trunk", (1.8, 0, 0.3), mesh("Box", [0.45, 0.3, 0.2, 1], (0.9, 0.6, 0.6),
                                               (0, 0.3, 0)))],
        # Each of the crowd stands on legs and greets now and then, like a quest giver.
        "Level 5/Busy Yard/Crowd": [
            person("Passenger 1", (-3, 0, 1), [0.6, 0.3, 0.3, 1],
                   children=limbs([0.6, 0.3, 0.3, 1])),
            person("Passenger 2", (-1.5, 0, -0.8), [0.3, 0.55, 0.35, 1],
                   children=limbs([0.3, 0.55, 0.35, 1])),
            person("Passenger 3", (1.2, 0, 1.4), [0.7, 0.65, 0.4, 1],
                   children=limbs([0.7, 0.65, 0.4, 1])),
            person("Passenger 4", (-2.2, 0, -2.4), [0.45, 0.3, 0.55, 1], height=1.2,
                   width=0.6, children=limbs([0.45, 0.3, 0.55, 1], height=1.2, width=0.6)),
        ] + limbs([0.4, 0.45, 0.6, 1]),
        # The band stands on legs like the crowd; the horn player holds a horn up to play.
        "Level 5/Busy Yard/Brass Band": [
            person("Horn", (-1, 0, 0.6), BAND,
                   children=limbs(BAND) + [thing("Horn Bell", (0, 1.45, 0.5),
                                                 mesh("Cylinder", BRASS, (0.22, 0.5, 0.22)),
                                                 (90, 0, 0))]),
            person("Drum", (1, 0, 0.6), BAND,
                   children=limbs(BAND) + [thing("Bass Drum", (0, 1, 0.45),
                                                 mesh("Cylinder", [0.9, 0.9, 0.85, 1],
                                                      (0.7, 0.35, 0.7)), (90, 0, 0))]),
        ] + limbs(BAND),
        "Level 8/Wolf Den": [thing("Den Mouth", (0, 0, 2.45),
                                   mesh("Box", DARK, (1.4, 0.9, 0.3), (0, 0.45, 0)))],
    }
    # Every quest giver stands in a ring showing where its trigger reaches.
    for giver in find("LevelNPC_Manager")["children"]:
        ring = next(c for c in giver["components"] if c["type"] == "CapsuleCollider")
        d = 2 * float(ring.get("radius", 0.5))
        added["LevelNPC_Manager/" + giver["name"]] = [
            thing("Quest Ring", look=mesh("Cylinder", QUEST_RING, (d, 0.04, d), (0, 0.02, 0)))
        ] + limbs(QUEST_GIVER, legs=False)  # a giver stands and waves
    for path in BUILDINGS:
        size = [float(v) for v in find(path)["components"][0]["size"]]
        added[path] = building_parts(path, size)
    return added


# ---------------------------------------------------------------------------------------------
# Prefabs

PREFABS = {
    # A wolf on four legs within its upright collider's height (its body reaches a little out
    # of the collider's front and back, as an animal's does).
    "prefabs/characters/wolf.prefab.json": (
        {"Wolf": mesh("Box", WOLF, (0.45, 0.42, 1.1), (0, 0.74, 0))}, {"Wolf": wolf_parts()}),
    "prefabs/characters/wolf-body.prefab.json": (
        {"Wolf Body": mesh("Box", WOLF_DARK, (0.42, 0.4, 1.1), (0, 0.2, 0))},
        {"Wolf Body": dead_wolf_parts()}),
    "prefabs/characters/rider-body.prefab.json": (
        {"Fallen Rider": mesh("Box", [0.1, 0.25, 0.6, 1], (0.6, 0.3, 1.8), (0, 0.15, 0))}, {}),
    # A small stone to see; its trigger is a wider hit volume.
    "prefabs/projectiles/sling-stone.prefab.json": (
        {"Sling Stone": mesh("Sphere", [0.45, 0.42, 0.38, 1], (0.25, 0.25, 0.25))}, {}),
    "prefabs/effects/flour-dust.prefab.json": (
        {"Flour Dust": mesh("Sphere", [0.97, 0.95, 0.9, 0.6], (0.8, 0.8, 0.8), (0, 0.6, 0))},
        {}),
    "prefabs/effects/stone-hit.prefab.json": (
        {"Stone Hit": mesh("Sphere", [0.75, 0.65, 0.5, 0.7], (0.4, 0.4, 0.4))}, {}),
}

# ---------------------------------------------------------------------------------------------
# Applying the tables


class ContentError(Exception):
    pass


def components_of(o):
    return o.get("components", [])


def only_meshes(o):
    return (all(c["type"] == "MeshRenderer" for c in components_of(o))
            and all(only_meshes(c) for c in o.get("children", [])))


def finder(roots, where):
    def find(path):
        found, level = None, roots
        for part in path.split("/"):
            matches = [o for o in level if o.get("name", "GameObject") == part]
            if len(matches) != 1:
                raise ContentError(f"{where}: {'no' if not matches else 'more than one'} "
                                   f"object at '{path}' (at '{part}')")
            found = matches[0]
            level = found.get("children", [])
        return found
    return find


def fitted(look, o, path, where):
    """The MeshRenderer for `look` on object `o`."""
    if isinstance(look, dict):
        return copy.deepcopy(look)
    if look == "marker":
        return marker_look(o)
    shapes = {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"}
    collider = next((c for c in components_of(o) if c["type"] in shapes), None)
    if collider is None:
        raise ContentError(f"{where}: '{path}' has no collider to fit a mesh to")
    center = [float(v) for v in collider.get("center", [0, 0, 0])]
    d = 2 * float(collider.get("radius", 0.5))  # the colliders' own defaults
    if collider["type"] == "BoxCollider":
        size = [float(v) for v in collider.get("size", [1, 1, 1])]
    elif collider["type"] == "SphereCollider":
        size = [d, d, d]
    else:
        size = [d, float(collider.get("height", 2)), d]
    if isinstance(look, ground_ring):
        bottom = center[1] - size[1] / 2
        return mesh("Ring", look.color, (size[0], 0, size[2]),
                    (center[0], bottom + ground_ring.LIFT, center[2]))
    return mesh(look.kind, look.color, size, center)


def set_look(o, component):
    comps = [c for c in components_of(o) if c["type"] != "MeshRenderer"]
    comps.append(component)
    o["components"] = comps


def set_tag(o, tag, path, where):
    """Gives `o` the tag, placed after its name as the scenes lay objects out."""
    if o.get("tag", "Untagged") not in ("Untagged", tag):
        raise ContentError(f"{where}: '{path}' is tagged '{o['tag']}', not '{tag}'; "
                           f"an object has one tag")
    if o.get("tag") == tag:
        return
    laid = {}
    for key, value in o.items():
        if key != "tag":
            laid[key] = value
        if key == "name":
            laid["tag"] = tag
    if "tag" not in laid:
        laid = {"tag": tag, **laid}
    o.clear()
    o.update(laid)


def walk(objects, prefix=""):
    for o in objects:
        path = prefix + o.get("name", "GameObject")
        yield path, o
        yield from walk(o.get("children", []), path + "/")


def add_children(parent, parent_path, new, where):
    children = parent.setdefault("children", [])
    for n in new:
        same = [i for i, c in enumerate(children) if c.get("name") == n["name"]]
        if len(same) > 1 or (same and not only_meshes(children[same[0]])):
            raise ContentError(f"{where}: '{parent_path}' already has an object named "
                               f"'{n['name']}' that is not the tool's; rename one of them")
        if same:
            children[same[0]] = copy.deepcopy(n)
        else:
            children.append(copy.deepcopy(n))


def apply(roots, paths, added, rule, where, walls=()):
    """Puts the tables' meshes on `roots` (a scene's objects or a prefab's one), and the wall
    tag on the objects `walls` names. Returns how many meshes the file then has."""
    find = finder(roots, where)
    for path in walls:
        set_tag(find(path), WALL_TAG, path, where)
    looks = {}  # by object, since two objects may share a path
    for path, o in walk(roots):
        look = rule(o) if rule else None
        if look is not None:
            looks[id(o)] = (o, path, look)
    for path, look in paths.items():
        o = find(path)
        if look is None:
            looks.pop(id(o), None)
        else:
            looks[id(o)] = (o, path, look)
    for o, path, look in looks.values():
        set_look(o, fitted(look, o, path, where))
    extra = added(find) if callable(added) else added
    for parent_path, new in extra.items():
        add_children(find(parent_path), parent_path, new, where)
    return sum(1 for _, o in walk(roots) for c in components_of(o) if c["type"] == "MeshRenderer")


def process(content, check):
    """Works every file out before writing any, so a fault leaves them all as they were.
    Returns the files that change."""
    jobs = [("scenes/MainScene.scene.json", "objects", SCENE_PATHS, scene_added, type_rule,
             WALLS)]
    for rel, (paths, added) in PREFABS.items():
        jobs.append((rel, "object", paths, added, None, ()))
    results = []
    for rel, key, paths, added, rule, walls in jobs:
        with open(os.path.join(content, rel), encoding="utf-8") as f:
            before = f.read()
        data = content_json.loads(before)
        roots = data[key] if key == "objects" else [data[key]]
        count = apply(roots, paths, added, rule, rel, walls)
        results.append((rel, count, before, content_json.dumps(data)))
    changed = [rel for rel, _, before, after in results if after != before]
    if not check:
        for rel, _, before, after in results:
            if after != before:
                with open(os.path.join(content, rel), "w", encoding="utf-8") as f:
                    f.write(after)
    for rel, count, _, _ in results:
        state = "unchanged" if rel not in changed else "would change" if check else "written"
        print(f"{rel}: {count} meshes, {state}")
    return changed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"),
                    help="the content folder (default: the repository's)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when a file would change")
    args = ap.parse_args()
    try:
        changed = process(args.content, args.check)
    except ContentError as e:
        print(f"greybox_meshes: {e}", file=sys.stderr)
        return 2
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
