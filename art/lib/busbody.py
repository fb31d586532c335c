"""One bus, shaped from its parameters: a bevelled hollow shell with window,
door and wheel-arch openings cut by booleans, glazing, seats, a cab, lamps,
wheels, markings and the family's own kit. Every bus of art/buses/ is this
with its own numbers. Length, wheel count and wheel size are the
catalogue's too (data/vehicles.json, which the physics reads): a test
holds the two to the same numbers. The paint takes the catalogue's
colour in the game.

The node names are the game's contract (docs/art.md).
"""
import math

import bmesh
import bpy
from mathutils import Matrix

import artkit
from artkit import G, Builder, material

WIDTH = 2.5
FLOOR = 0.6
NOSE = -5.5
FRONT_OVERHANG = 2.55
DOOR_Z = -4.3
TRACK_HALF = WIDTH * 0.5 - 0.15
DRIVER_SEAT = (-0.65, FLOOR, NOSE + 1.15)
SEATS = [(0.4, FLOOR, -2.6), (-0.4, FLOOR, -2.6), (0.4, FLOOR, -1.45)]

RUBBER = (0.07, 0.07, 0.08)
RIM = (0.62, 0.64, 0.60)
CHROME = (0.78, 0.80, 0.82)
SEAT = (0.35, 0.20, 0.14)
WHITE = (0.93, 0.92, 0.86)
BLACK = (0.05, 0.05, 0.06)
GLASS = (0.55, 0.68, 0.78)
DARK = (0.16, 0.16, 0.17)


def axles(length, wheel_count, radius):
    rear = NOSE + length - length * 0.2
    out = [NOSE + FRONT_OVERHANG, rear]
    if wheel_count >= 6:
        out.append(rear - radius * 2.3)
    return out


# Three surfaces besides the paint and the glass, so that a part's
# triangles draw in few batches: matte, glossy plastic and bright metal.
MATTE, GLOSSY, METAL = {"roughness": 0.8}, {"roughness": 0.2}, {"metallic": 1.0, "roughness": 0.3}


def mats(p):
    return {
        "paint": material("Paint", (1.0, 1.0, 1.0), roughness=0.45, tint="body"),
        "paintDark": material("PaintDark", (0.62, 0.62, 0.62), roughness=0.45, tint="body"),
        "stripe": material("Stripe", p["stripe"], **MATTE),
        "roundel": material("Roundel", p["roundel"], **MATTE),
        "white": material("Marking", WHITE, **MATTE),
        "black": material("Lettering", BLACK, **MATTE),
        "rubber": material("Rubber", RUBBER, **MATTE),
        "rim": material("Rim", RIM, **METAL),
        "chrome": material("Chrome", CHROME, **METAL),
        "seat": material("Seat", SEAT, **MATTE),
        "dark": material("Trim", DARK, **MATTE),
        "glass": material("Glass", GLASS, roughness=0.05, alpha=0.38),
        "lens": material("Lens", (0.55, 0.55, 0.52), **GLOSSY),
        "lensRed": material("LensRed", (0.40, 0.06, 0.05), **GLOSSY),
        "lensAmber": material("LensAmber", (0.50, 0.32, 0.06), **GLOSSY),
        "canvas": material("Canvas", (0.42, 0.40, 0.28), **MATTE),
        "olive": material("Olive", (0.25, 0.30, 0.18), **MATTE),
        "orange": material("Orange", (0.85, 0.45, 0.10), **MATTE),
        "board": material("Board", (0.95, 0.60, 0.10), emissive=(0.35, 0.2, 0.02)),
        "grey": material("Grey", (0.6, 0.6, 0.6), **MATTE),
    }


def cutter_object(boxes, cylinders=()):
    """One closed mesh of every opening, for a single boolean."""
    b = Builder()
    dummy = material("Cutter", (1, 1, 1))
    for centre, size, bevel in boxes:
        b.box(centre, size, dummy, bevel=bevel, segments=2)
    for centre, radius, width in cylinders:
        b.cylinder_x(centre, radius, width, dummy, segments=24)
    return b.finish("cutter")


def shell(p, m, length, axle_list, radius):
    """The hollow, bevelled body with every opening cut."""
    nose, tail = NOSE, NOSE + length
    roof, hw = p["roof"], WIDTH * 0.5
    bottom = 0.45
    outer = Builder()
    outer.box((0, (bottom + roof) * 0.5, (nose + tail) * 0.5), (WIDTH, roof - bottom, length), m["paint"],
              bevel=p["bevel"], segments=4)
    body = outer.finish("shell")
    wall = 0.07
    boxes = [((0, (FLOOR + 0.02 + roof - wall) * 0.5, (nose + tail) * 0.5),
              (WIDTH - 2 * wall, roof - wall - FLOOR - 0.02, length - 2 * wall), 0.0)]
    # Side windows between pillars, the door's band left out on the right.
    wb, wt = p["windowBottom"], p["windowTop"]
    start, end = nose + 1.2, tail - 0.55
    count = max(2, round((end - start) / p["pillarEvery"]))
    step = (end - start) / count
    door_front, door_back = DOOR_Z - 0.65, DOOR_Z + 0.65
    for i in range(count):
        z0, z1 = start + i * step + 0.07, start + (i + 1) * step - 0.07
        for side in (-1, 1):
            a, b = z0, z1
            if side > 0 and b > door_front - 0.1 and a < door_back + 0.1:
                if a < door_front - 0.4:
                    b = door_front - 0.12
                elif b > door_back + 0.4:
                    a = door_back + 0.12
                else:
                    continue
            boxes.append(((side * hw, (wb + wt) * 0.5, (a + b) * 0.5), (0.4, wt - wb, b - a), 0.08))
    # Windscreen, rear window, door.
    screen_top = roof - 0.32
    boxes.append(((0, (1.55 + screen_top) * 0.5, nose), (WIDTH - 0.3, screen_top - 1.55, 0.5), 0.1))
    rear_top = roof - 0.4
    boxes.append(((0, (2.15 + rear_top) * 0.5, tail), (WIDTH - 0.6, rear_top - 2.15, 0.5), 0.1))
    boxes.append(((hw, (FLOOR + 2.7) * 0.5, DOOR_Z), (0.4, 2.7 - FLOOR, door_back - door_front), 0.04))
    arches = []
    for z in axle_list:
        for side in (-1, 1):
            arches.append(((side * (hw - 0.05), radius, z), radius + 0.1, 0.4))
    cut = cutter_object(boxes, arches)
    mod = body.modifiers.new("openings", "BOOLEAN")
    mod.operation = "DIFFERENCE"
    mod.solver = "EXACT"
    mod.use_self = True  # the arches of a tandem axle overlap
    mod.object = cut
    if p["rake"] > 0.0:
        # The raked front: a slab turned about x takes the top of the nose off.
        rake = Builder()
        turn = Matrix.Rotation(-p["rake"], 4, "X")
        rake.box((0, roof, nose - 0.6), (WIDTH + 1.0, 3.0, 1.2), material("Cutter", (1, 1, 1)), rotation=turn)
        slab = rake.finish("rake")
        slab.location = G(0, 0, 0)
        mod2 = body.modifiers.new("rake", "BOOLEAN")
        mod2.operation = "DIFFERENCE"
        mod2.solver = "EXACT"
        mod2.use_self = True
        mod2.object = slab
    else:
        slab = None
    return body, cut, slab


def add_roundel(b, m, centre, r, facing):
    """The army's white star on a dark disc."""
    rot = {"+x": Matrix.Rotation(math.radians(90), 4, "Y"), "-x": Matrix.Rotation(math.radians(-90), 4, "Y"),
           "+y": Matrix()}[facing]
    normal = {"+x": (1, 0, 0), "-x": (-1, 0, 0), "+y": (0, 1, 0)}[facing]
    disc = bmesh.new()
    bmesh.ops.create_circle(disc, cap_ends=True, segments=24, radius=r)
    b.add(disc, m["roundel"], Matrix.Translation(G(*centre)) @ rot)
    star = bmesh.new()
    verts = []
    for i in range(10):
        a = math.radians(90 + 36 * i)
        rr = r * 0.85 if i % 2 == 0 else r * 0.85 * 0.382
        verts.append(star.verts.new((math.cos(a) * rr, math.sin(a) * rr, 0.0)))
    centre_v = star.verts.new((0, 0, 0))
    for i in range(10):
        star.faces.new((centre_v, verts[i], verts[(i + 1) % 10]))
    lift = [c + 0.006 * n for c, n in zip(centre, normal)]
    b.add(star, m["white"], Matrix.Translation(G(*lift)) @ rot)


def body_parts(p, m, length, axle_list, radius, wheel_count):
    """Everything on the sprung body that is neither glass, lamp nor door."""
    nose, tail, roof, hw = NOSE, NOSE + length, p["roof"], WIDTH * 0.5
    mid = (nose + tail) * 0.5
    b = Builder()
    # Floor, skirt and wheel wells (arches lined in black, closed inside).
    b.box((0, FLOOR - 0.04, mid), (WIDTH - 0.12, 0.08, length - 0.12), m["dark"])
    for z in axle_list:
        for side in (-1, 1):
            well = Builder()
            well.box((side * (hw - 0.2), (FLOOR + 2 * radius + 0.2) * 0.5, z),
                     (0.36, 2 * radius + 0.2 - FLOOR + 0.02, 2 * radius + 0.3), m["dark"])
            w = well.finish("well")
            hole = Builder()
            hole.cylinder_x((side * (hw - 0.2), radius, z), radius + 0.06, 0.5, m["dark"], segments=24)
            h = hole.finish("hole")
            mod = w.modifiers.new("arch", "BOOLEAN")
            mod.operation = "DIFFERENCE"
            mod.solver = "EXACT"
            mod.object = h
            b.add_object(w, m["dark"])
            bpy.data.objects.remove(h)
    # Bumpers, front grille with slats, the destination board.
    for z, dz in ((nose - 0.1, -1), (tail + 0.1, 1)):
        b.box((0, 0.55, z), (WIDTH + 0.06, 0.28, 0.2), m["rubber"], bevel=0.05)
    b.box((0, 0.95, nose - 0.03), (1.1, 0.42, 0.06), m["dark"], bevel=0.02)
    for i in range(5):
        b.box((0, 0.8 + i * 0.075, nose - 0.07), (1.0, 0.03, 0.03), m["chrome"])
    b.box((0, roof - 0.2, nose + 0.05), (1.5, 0.2, 0.04), m["board"])
    # The rear: engine grille, plate with the fleet number, lamp housings.
    b.box((0, 1.45, tail + 0.03), (1.3, 0.5, 0.05), m["dark"], bevel=0.02)
    for i in range(6):
        b.box((0, 1.25 + i * 0.075, tail + 0.06), (1.2, 0.028, 0.03), m["grey"])
    unit = str(p["unit"])
    b.box((0, 0.86, tail + 0.03), (0.7, 0.2, 0.04), m["white"], bevel=0.01)
    b.text("SD " + unit, (0, 0.86, tail + 0.055), 0.13, m["black"], "+z")
    b.box((0, 0.86, nose - 0.21), (0.6, 0.16, 0.03), m["white"], bevel=0.01)
    b.text(unit, (0, 0.86, nose - 0.23), 0.11, m["black"], "-z")
    for side in (-1, 1):
        for z, facing in ((nose - 0.02, -1), (tail + 0.02, 1)):
            b.box((side * (hw - 0.27), 1.0 if facing < 0 else 0.95, z), (0.52, 0.5 if facing > 0 else 0.32, 0.05),
                  m["dark"], bevel=0.03)
        b.box((side * (hw - 0.32), 1.0, nose - 0.06), (0.38, 0.24, 0.04), m["lens"])
        b.box((side * (hw - 0.08), 1.0, nose - 0.06), (0.1, 0.24, 0.04), m["lensAmber"])
        b.box((side * (hw - 0.25), 1.05, tail + 0.06), (0.3, 0.32, 0.04), m["lensRed"])
        b.box((side * (hw - 0.25), 0.8, tail + 0.06), (0.3, 0.12, 0.04), m["lens"])
        b.box((side * (hw - 0.06), 1.05, tail + 0.06), (0.1, 0.32, 0.04), m["lensAmber"])
        b.box((side * (hw + 0.02), 1.35, NOSE + 1.9), (0.04, 0.1, 0.25), m["lensAmber"])
    # The stripe along both sides (broken by the door), markings and numbers.
    b.box((-hw - 0.005, 1.35, mid), (0.02, 0.14, length - 0.5), m["stripe"])
    b.box((hw + 0.005, 1.35, (DOOR_Z + 0.7 + tail - 0.25) * 0.5), (0.02, 0.14, tail - 0.25 - DOOR_Z - 0.7),
          m["stripe"])
    star_z = min(DOOR_Z + 2.6, mid + 1.0)
    add_roundel(b, m, (hw + 0.012, 1.0, star_z), 0.34, "+x")
    add_roundel(b, m, (-hw - 0.012, 1.0, star_z), 0.34, "-x")
    add_roundel(b, m, (0, roof + 0.012, mid - 1.5), 0.85, "+y")
    b.text(unit, (hw + 0.01, 1.0, tail - 1.2), 0.32, m["white"], "+x")
    b.text(unit, (-hw - 0.01, 1.0, tail - 1.2), 0.32, m["white"], "-x")
    # Seats, rows of four to the back, the driver's in front.
    def seat(x, z):
        # A chamfer, not a round: there are many seats, each seen through glass.
        b.box((x, FLOOR + 0.45, z), (0.46, 0.1, 0.44), m["seat"], bevel=0.04, segments=1)
        b.box((x, FLOOR + 0.82, z + 0.22), (0.46, 0.62, 0.08), m["seat"], bevel=0.03, segments=1)
        b.box((x, FLOOR + 0.2, z), (0.06, 0.4, 0.06), m["chrome"])
    seat(DRIVER_SEAT[0], DRIVER_SEAT[2] + 0.15)
    z = SEATS[0][2]
    while z < tail - 0.9:
        for x in (-0.85, -0.4, 0.4, 0.85):
            seat(x, z)
        z += 1.15
    p["kit"](b, m, length, roof, radius, axle_list)
    return b


def cab(m, length, roof):
    """The driver's view: dashboard with gauges, steering wheel, mirrors."""
    nose, hw = NOSE, WIDTH * 0.5
    b = Builder()
    b.box((0, 1.15, nose + 0.35), (WIDTH - 0.2, 0.5, 0.5), m["dark"], bevel=0.08)
    b.box((DRIVER_SEAT[0], 1.42, nose + 0.45), (0.7, 0.08, 0.3), m["dark"], bevel=0.03)
    for i, x in enumerate((-0.85, -0.65, -0.45)):
        b.cylinder_y((x, 1.47, nose + 0.42), 0.07, 0.02, m["white"], segments=16)
        b.box((x, 1.49, nose + 0.42), (0.01, 0.005, 0.06), m["orange"],
              rotation=Matrix.Rotation(math.radians(30 + 40 * i), 4, "Z"))
    b.torus_x((DRIVER_SEAT[0], 1.55, nose + 0.8), 0.2, 0.025, m["rubber"],
              rotation=Matrix.Rotation(math.radians(90), 4, "Z") @ Matrix.Rotation(math.radians(55), 4, "Y")
              @ Matrix.Rotation(math.radians(90), 4, "Z"))
    b.box((DRIVER_SEAT[0], 1.4, nose + 0.68), (0.06, 0.3, 0.06), m["dark"],
          rotation=Matrix.Rotation(math.radians(35), 4, "X"))
    for side in (-1, 1):
        b.box((side * (hw + 0.14), 2.15, nose + 0.3), (0.28, 0.04, 0.04), m["rubber"])
        b.box((side * (hw + 0.3), 2.05, nose + 0.28), (0.07, 0.42, 0.24), m["rubber"], bevel=0.02)
        b.box((side * (hw + 0.3) - side * 0.0, 2.05, nose + 0.28 + 0.125), (0.06, 0.38, 0.01), m["chrome"])
    return b


def glazing(p, m, length):
    nose, tail, roof, hw = NOSE, NOSE + length, p["roof"], WIDTH * 0.5
    b = Builder()
    wb, wt = p["windowBottom"], p["windowTop"]
    for side in (-1, 1):
        b.box((side * (hw - 0.035), (wb + wt) * 0.5, (nose + 1.2 + tail - 0.55) * 0.5),
              (0.02, wt - wb, tail - 0.55 - nose - 1.2), m["glass"])
    screen_top = roof - 0.32
    if p["rake"] > 0.0:
        h = screen_top - 1.55
        b.box((0, (1.55 + screen_top) * 0.5, nose + 0.04 + math.tan(p["rake"]) * h * 0.5), (WIDTH - 0.3, h / math.cos(p["rake"]), 0.02),
              m["glass"], rotation=Matrix.Rotation(-p["rake"], 4, "X"))
    else:
        b.box((0, (1.55 + screen_top) * 0.5, nose + 0.035), (WIDTH - 0.3, screen_top - 1.55, 0.02), m["glass"])
    rear_top = roof - 0.4
    b.box((0, (2.15 + rear_top) * 0.5, tail - 0.035), (WIDTH - 0.6, rear_top - 2.15, 0.02), m["glass"])
    if p.get("skylight"):
        b.box((0, roof + 0.005, (nose + tail) * 0.5), (WIDTH - 0.8, 0.02, 2.0), m["glass"])
    return b


def door_leaf(m):
    """A leaf in its own frame; the game slides it along the right wall."""
    b = Builder()
    b.box((0, -0.5625, 0), (0.05, 0.925, 0.64), m["paintDark"], bevel=0.015)
    b.box((0, 0.95, 0), (0.05, 0.15, 0.64), m["paintDark"], bevel=0.015)
    b.box((0, 0.0, 0.31), (0.06, 2.05, 0.04), m["rubber"])
    b.box((0.03, -0.3, 0.0), (0.02, 0.03, 0.35), m["chrome"])
    g = Builder()
    g.box((0, 0.39, 0), (0.03, 0.97, 0.56), m["glass"])
    return b, g


def tyre(m, radius, width, chunky):
    b = Builder()
    b.cylinder_x((0, 0, 0), radius - 0.02, width, m["rubber"], segments=24, bevel=min(0.06, width * 0.25))
    if chunky:
        for i in range(18):
            rot = Matrix.Rotation(2 * math.pi * i / 18, 4, "X")
            b.box((0, 0, 0), (width * 0.9, 0.03, 0.1), m["rubber"],
                  rotation=rot @ Matrix.Translation((0, 0, radius - 0.02)))
    b.cylinder_x((0, 0, 0), radius * 0.6, width + 0.02, m["rim"], segments=20)
    b.cylinder_x((0, 0, 0), radius * 0.22, width + 0.07, m["chrome"], segments=12)
    for i in range(5):
        rot = Matrix.Rotation(2 * math.pi * i / 5, 4, "X")
        for side in (-1, 1):
            b.box((0, 0, 0), (0.02, radius * 0.12, radius * 0.4), m["grey"],
                  rotation=Matrix.Translation((side * (width * 0.5 + 0.015), 0, 0)) @ rot
                  @ Matrix.Translation((0, 0, radius * 0.38)))
    return b


def lamp(name, parent, colour, boxes, more=()):
    """A lamp node; `more` are (colour, boxes) lit with it (a head light's tail lights)."""
    b = Builder()
    for i, (c, group) in enumerate([(colour, boxes)] + list(more)):
        mat = material("Lamp" + name + ("" if i == 0 else str(i)), c, emissive=c)
        for centre, size in group:
            b.box(centre, size, mat, bevel=0.01, segments=1)
    return b.finish(name, parent)


def lamps(body, length, roof):
    nose, tail, hw = NOSE - 0.1, NOSE + length + 0.1, WIDTH * 0.5
    holder = artkit.empty("Lamps", parent=body)
    lamp("HeadLights", holder, (1.0, 0.97, 0.82),
         [((-(hw - 0.32), 1.0, nose + 0.02), (0.4, 0.26, 0.04)), (((hw - 0.32), 1.0, nose + 0.02), (0.4, 0.26, 0.04))],
         [((0.75, 0.08, 0.05), [((-(hw - 0.25), 1.05, tail - 0.02), (0.32, 0.1, 0.04)),
                                (((hw - 0.25), 1.05, tail - 0.02), (0.32, 0.1, 0.04))])])
    lamp("BrakeLights", holder, (1.0, 0.12, 0.08),
         [((-(hw - 0.25), 1.05, tail - 0.015), (0.32, 0.34, 0.05)), (((hw - 0.25), 1.05, tail - 0.015), (0.32, 0.34, 0.05)),
          ((0, roof - 0.25, tail - 0.1), (0.8, 0.08, 0.05))])
    lamp("ReverseLights", holder, (1.0, 1.0, 0.95),
         [((-(hw - 0.25), 0.8, tail - 0.015), (0.32, 0.14, 0.05)), (((hw - 0.25), 0.8, tail - 0.015), (0.32, 0.14, 0.05))])
    for side, name in ((-1, "IndicatorLeft"), (1, "IndicatorRight")):
        lamp(name, holder, (1.0, 0.62, 0.08),
             [((side * (hw - 0.08), 1.0, nose + 0.02), (0.12, 0.26, 0.05)),
              ((side * (hw - 0.06), 1.05, tail - 0.015), (0.12, 0.34, 0.05)),
              ((side * (hw + 0.04), 1.35, NOSE + 1.9), (0.04, 0.1, 0.25))])


def build(p):
    """Makes a bus of the family's numbers `p`."""
    artkit.reset()
    length, wheel_count, radius = p["length"], p["wheelCount"], p["wheelRadius"]
    axle_list = axles(length, wheel_count, radius)
    m = mats(p)

    body = artkit.empty("Body")
    shell_obj, cut, slab = shell(p, m, length, axle_list, radius)
    parts = body_parts(p, m, length, axle_list, radius, wheel_count)
    parts.add_object(shell_obj, m["paint"])
    bpy.data.objects.remove(cut)
    if slab is not None:
        bpy.data.objects.remove(slab)
    busbody = parts.finish("BusBody", body)
    artkit.far_copy(busbody, 0.25, 0.05)
    glazing(p, m, length).finish("BusGlass", body)
    cab(m, length, p["roof"]).finish("Cab", body)

    leaf, leaf_glass = door_leaf(m)
    leaf_x, leaf_y = WIDTH * 0.5 + 0.06, FLOOR + 1.05
    first = leaf.finish("DoorLeaf", body, (leaf_x, leaf_y, DOOR_Z - 0.32))
    leaf_glass.finish("DoorGlass", first)
    second = bpy.data.objects.new("DoorLeaf2", first.data)
    bpy.context.scene.collection.objects.link(second)
    second.parent = body
    second.location = G(leaf_x, leaf_y, DOOR_Z + 0.32)
    glass2 = bpy.data.objects.new("DoorGlass.R", bpy.data.objects["DoorGlass"].data)
    bpy.context.scene.collection.objects.link(glass2)
    glass2.parent = second
    lamps(body, length, p["roof"])

    tyre_obj = None
    for i in range(wheel_count):
        side = -1 if i % 2 == 0 else 1
        wheel = artkit.empty("Wheel%d" % i, (side * TRACK_HALF, radius, axle_list[i // 2]))
        if tyre_obj is None:
            tyre_obj = tyre(m, radius, 0.32 if wheel_count > 4 else 0.36, p.get("chunky", False)).finish("Tyre", wheel)
            artkit.far_copy(tyre_obj, 0.3, 0.02)
        else:
            t = bpy.data.objects.new("Tyre.%d" % i, tyre_obj.data)
            bpy.context.scene.collection.objects.link(t)
            t.parent = wheel
    artkit.empty("DriverSeat", DRIVER_SEAT)
    for i, at in enumerate(SEATS):
        artkit.empty("Seat%d" % i, at)
