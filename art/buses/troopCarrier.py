"""The troop carrier: a square armoured box on six wheels, small high
windows behind grilles, a canvas load on the roof and a push bar."""
import busbody


def kit(b, m, length, roof, radius, axles):
    nose, tail, hw = busbody.NOSE, busbody.NOSE + length, busbody.WIDTH * 0.5
    b.box((0, roof + 0.14, (nose + tail) * 0.5 + 0.5), (busbody.WIDTH - 0.3, 0.28, length - 3.0), m["canvas"],
          bevel=0.1, segments=3)
    for i in range(6):
        z = nose + 2.2 + i * (length - 4.4) / 5
        b.box((0, roof + 0.29, z), (busbody.WIDTH - 0.25, 0.03, 0.05), m["olive"])
    z = nose + 1.8
    while z < tail - 0.3:
        for side in (-1, 1):
            if side > 0 and abs(z - busbody.DOOR_Z) < 0.8:
                continue
            b.box((side * (hw + 0.04), 2.12, z), (0.03, 0.72, 0.05), m["dark"])
        z += 0.35
    for x in (-0.6, 0.6):
        b.box((x, 0.95, tail + 0.22), (0.45, 0.6, 0.22), m["olive"], bevel=0.04)
    b.box((0, 0.72, nose - 0.32), (busbody.WIDTH * 0.8, 0.5, 0.12), m["rubber"], bevel=0.03)
    for x in (-0.8, 0.8):
        b.box((x, 0.6, nose - 0.22), (0.1, 0.3, 0.25), m["rubber"])


def build():
    busbody.build({
        "length": 11.4, "wheelCount": 6, "wheelRadius": 0.46,
        "roof": 3.15, "bevel": 0.06, "windowBottom": 1.8, "windowTop": 2.45, "pillarEvery": 1.1, "rake": 0.0,
        "stripe": (0.30, 0.27, 0.18), "roundel": (0.18, 0.22, 0.14), "unit": 23, "kit": kit, "chunky": True})
