"""The desert runner: high on big treaded tyres, a snorkel, a roof rack
with sand ladders, a spare wheel on the back and a bull bar."""
import busbody


def kit(b, m, length, roof, radius, axles):
    nose, tail, hw = busbody.NOSE, busbody.NOSE + length, busbody.WIDTH * 0.5
    b.box((hw + 0.1, 2.2, nose + 0.6), (0.14, 1.9, 0.14), m["rubber"], bevel=0.05)
    b.box((hw + 0.1, 3.18, nose + 0.5), (0.18, 0.16, 0.35), m["rubber"], bevel=0.05)
    for side in (-1, 1):
        b.box((side * (hw - 0.2), roof + 0.2, (nose + tail) * 0.5), (0.06, 0.06, length - 1.5), m["rubber"])
        b.box((side * 0.45, roof + 0.25, (nose + tail) * 0.5 - 0.5), (0.3, 0.05, 2.6), m["orange"], bevel=0.01)
    z = nose + 1.0
    while z < tail - 0.5:
        for side in (-1, 1):
            b.box((side * (hw - 0.2), roof + 0.1, z), (0.05, 0.2, 0.05), m["rubber"])
        b.box((0, roof + 0.2, z), (busbody.WIDTH - 0.4, 0.05, 0.05), m["rubber"])
        z += 1.3
    b.cylinder_x((0, 1.9, tail + 0.22), radius, 0.3, m["rubber"], segments=20, bevel=0.05)
    b.cylinder_x((0, 1.9, tail + 0.22), radius * 0.6, 0.32, m["rim"], segments=16)
    for x in (-0.9, -0.3, 0.3, 0.9):
        b.box((x, 0.95, nose - 0.34), (0.08, 0.9, 0.08), m["rubber"])
    b.box((0, 1.38, nose - 0.34), (busbody.WIDTH, 0.08, 0.08), m["rubber"])
    b.box((0, 0.55, nose - 0.34), (busbody.WIDTH, 0.1, 0.1), m["rubber"])


def build():
    busbody.build({
        "length": 10.0, "wheelCount": 4, "wheelRadius": 0.52,
        "roof": 3.05, "bevel": 0.14, "windowBottom": 1.75, "windowTop": 2.45, "pillarEvery": 1.4, "rake": 0.0,
        "stripe": (0.55, 0.38, 0.20), "roundel": (0.42, 0.33, 0.20), "unit": 37, "kit": kit, "chunky": True})
