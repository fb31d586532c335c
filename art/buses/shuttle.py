"""The shuttle: short and friendly, a round shell and a roof hatch."""
import busbody


def kit(b, m, length, roof, radius, axles):
    b.box((0, roof + 0.05, busbody.NOSE + length * 0.5 + 0.8), (0.9, 0.1, 0.9), m["grey"], bevel=0.04)
    b.box((0, roof + 0.11, busbody.NOSE + length * 0.5 + 0.8), (0.7, 0.04, 0.7), m["dark"], bevel=0.02)


def build():
    busbody.build({
        "length": 8.6, "wheelCount": 4, "wheelRadius": 0.42,
        "roof": 2.9, "bevel": 0.32, "windowBottom": 1.65, "windowTop": 2.35, "pillarEvery": 1.3, "rake": 0.0,
        "stripe": (0.92, 0.90, 0.82), "roundel": (0.18, 0.22, 0.14), "unit": 14, "kit": kit})
