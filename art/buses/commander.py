"""The commander's bus: dark, a raked screen, chrome trim, a light bar,
antennas and pennants on the wings."""
import busbody


def kit(b, m, length, roof, radius, axles):
    nose, tail, hw = busbody.NOSE, busbody.NOSE + length, busbody.WIDTH * 0.5
    for side in (-1, 1):
        b.cylinder_y((side * 0.9, roof + 0.9, tail - 1.0), 0.015, 1.8, m["rubber"], segments=6)
        b.cylinder_y((side * (hw - 0.15), 1.75, nose - 0.1), 0.012, 0.5, m["chrome"], segments=6)
        b.box((side * (hw - 0.15) + side * 0.14, 1.9, nose - 0.1), (0.26, 0.16, 0.01),
              m["lensRed"] if side < 0 else m["board"])
        b.box((side * (hw + 0.01), 0.75, (nose + tail) * 0.5), (0.02, 0.06, length - 0.4), m["chrome"])
    b.box((0, roof + 0.09, nose + 0.9), (1.5, 0.14, 0.25), m["dark"], bevel=0.05)
    b.box((0, roof + 0.04, (nose + tail) * 0.5 + 1.5), (1.2, 0.06, 1.2), m["grey"], bevel=0.02)


def build():
    busbody.build({
        "length": 10.6, "wheelCount": 4, "wheelRadius": 0.46,
        "roof": 3.1, "bevel": 0.16, "windowBottom": 1.6, "windowTop": 2.55, "pillarEvery": 1.9, "rake": 0.14,
        "stripe": (0.85, 0.68, 0.20), "roundel": (0.10, 0.12, 0.16), "unit": 1, "kit": kit})
