"""The convoy coach: long and sleek, a raked windscreen, tall windows,
luggage bays low on the sides, air conditioning, a spoiler and a skylight."""
import busbody


def kit(b, m, length, roof, radius, axles):
    nose, tail, hw = busbody.NOSE, busbody.NOSE + length, busbody.WIDTH * 0.5
    for side in (-1, 1):
        z = busbody.DOOR_Z + 2.0
        while z < tail - 2.0:
            if all(abs(z - a) > radius + 0.9 for a in axles):
                b.box((side * (hw + 0.005), 0.95, z), (0.02, 0.55, 1.5), m["paintDark"], bevel=0.01)
                b.box((side * (hw + 0.02), 0.8, z), (0.02, 0.04, 0.3), m["chrome"])
            z += 1.8
    b.box((0, roof + 0.17, (nose + tail) * 0.5 + 1.0), (1.6, 0.3, 2.8), m["grey"], bevel=0.1, segments=3)
    for i in range(4):
        b.cylinder_y((-0.4 + (i % 2) * 0.8, roof + 0.33, (nose + tail) * 0.5 + 0.3 + (i // 2) * 1.4), 0.3, 0.02,
                     m["dark"], segments=16)
    b.box((0, roof + 0.08, tail - 0.3), (busbody.WIDTH, 0.12, 0.5), m["paintDark"], bevel=0.04)


def build():
    busbody.build({
        "length": 12.6, "wheelCount": 6, "wheelRadius": 0.46,
        "roof": 3.2, "bevel": 0.2, "windowBottom": 1.55, "windowTop": 2.75, "pillarEvery": 2.1, "rake": 0.2,
        "stripe": (0.80, 0.70, 0.25), "roundel": (0.18, 0.22, 0.14), "unit": 52, "kit": kit, "skylight": True})
