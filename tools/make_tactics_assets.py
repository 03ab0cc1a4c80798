#!/usr/bin/env python3
"""Writes the tactics content under content/resources: one TeamTactics per formation, the coach's
preset tables they share, and Singletons/PlayableFormations naming them.

Why a script: the coach's tables are six presets of seven behaviour presets with six curves
each, and they only make sense as variations of a few ideas (how high a side plays, how tightly
it keeps its shape, how many go for the ball). The script states those ideas once; the JSON it
writes is committed and is what the game reads.

    python3 tools/make_tactics_assets.py            # write the files
    python3 tools/make_tactics_assets.py --show     # also print where a 4-4-2 stands

The pitch is 100 x 60 (x along the length, z across). `--show` evaluates the game's tactical
spot in plain Python so that a change of numbers can be looked at before a match is played.
"""

import json
import sys
from pathlib import Path

import formations

ROOT = Path(__file__).resolve().parent.parent / "content" / "resources"
FORMAL = ROOT / "Singletons" / "FormalPositioning.json"

PRESETS = ["ParkTheBus", "Defensive", "CounterAttack", "Balanced", "HighPressure", "Offensive"]
BEHAVIOURS = ["Defending", "Attacking", "BallChasing", "WaitingForTeamGK", "WaitingForOpponentGK",
              "TeamThrowIn", "OpponentThrowIn"]

FORMATIONS = formations.FORMATIONS


def linear(*points):
    return {"linear": [[t, v] for t, v in points]}


def evaluate(curve, t):
    """Piecewise-linear evaluation of a curve written by `linear`, held at the ends."""
    points = curve["linear"]
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return points[-1][1]


# ---- The coach's presets ----------------------------------------------------------------------
#
# A preset is a few dials; each behaviour preset is the dials of its team behaviour:
#   slider    0 deep .. 0.5 neutral .. 1 high (the defence/attack slider)
#   follow    how much the whole shape slides with the ball's x (StayCloseToBallVertically)
#   squeeze   how far the shape is pulled toward the halfway line (VerticalSuppress)
#   narrow    how far the shape is pulled toward the long axis (HorizontalSuppress)
#   chasers   players who go for a loose ball or press the holder, by ball progress
#   mark      how tightly markers sit on their man near the own goal (0..1)
# and a preset moves them: `shift` raises every slider, `press` adds pressers up the pitch.

PRESET_DIALS = {
    #                shift   press  narrow  follow
    "ParkTheBus":   (-0.22, 0.0, 0.12, -0.04),
    "Defensive":    (-0.12, 0.0, 0.06, -0.02),
    "CounterAttack": (-0.10, 0.0, 0.04, 0.02),
    "Balanced":     (0.00, 0.0, 0.00, 0.00),
    "HighPressure": (0.10, 1.0, -0.02, 0.04),
    "Offensive":    (0.14, 0.5, -0.06, 0.04),
}

# The Balanced base of each team behaviour; `drop` and `rise` are how far the slider moves when
# the ball is at the own goal line and at the far one.
BEHAVIOUR_BASE = {
    #                        slider follow squeeze narrow mark  drop  rise
    "Defending":            (0.40, 0.20, 0.12, 0.30, 0.75, 0.36, 0.16),
    "Attacking":            (0.62, 0.18, 0.08, 0.05, 0.00, 0.20, 0.24),
    "BallChasing":          (0.50, 0.20, 0.10, 0.18, 0.45, 0.30, 0.20),
    "WaitingForTeamGK":     (0.55, 0.10, 0.15, 0.10, 0.00, 0.10, 0.10),
    "WaitingForOpponentGK": (0.38, 0.10, 0.15, 0.25, 0.40, 0.10, 0.10),
    "TeamThrowIn":          (0.58, 0.18, 0.10, 0.10, 0.00, 0.20, 0.20),
    "OpponentThrowIn":      (0.42, 0.20, 0.12, 0.25, 0.60, 0.30, 0.16),
}

# Chasers by ball progress (0 at the own goal line); the count is the value rounded half to even.
CHASERS = {
    "Defending": [(0.0, 2.0), (0.3, 1.0), (0.6, 1.0), (1.0, 1.4)],
    "Attacking": [(0.0, 1.0), (1.0, 1.0)],
    "BallChasing": [(0.0, 1.6), (0.25, 1.0), (0.75, 1.0), (1.0, 1.6)],
    "WaitingForTeamGK": [(0.0, 1.0), (1.0, 1.0)],
    "WaitingForOpponentGK": [(0.0, 1.0), (1.0, 1.0)],
    "TeamThrowIn": [(0.0, 1.0), (1.0, 1.0)],
    "OpponentThrowIn": [(0.0, 1.0), (1.0, 1.0)],
}

# The back lines: a back three plays a little higher, a back five a little deeper.
FAMILIES = {
    "ThreeAtTheBack": 0.03,
    "FourAtTheBack": 0.0,
    "FiveAtTheBack": -0.04,
}


def clamp01(v):
    return max(0.0, min(1.0, v))


def behaviour_preset(preset, behaviour, family_shift):
    shift, press, narrow_add, follow_add = PRESET_DIALS[preset]
    slider, follow, squeeze, narrow, mark, drop, rise = BEHAVIOUR_BASE[behaviour]
    own_ball = behaviour in ("Attacking", "WaitingForTeamGK", "TeamThrowIn")
    # Out of possession the counter-attacking side drops deep but leaves its shape long.
    if preset == "CounterAttack" and own_ball:
        shift = 0.04
    chasers = [(t, c + (press * t if behaviour in ("Defending", "BallChasing") else 0.0))
               for t, c in CHASERS[behaviour]]
    deep_mark = clamp01(mark + (0.1 if preset in ("ParkTheBus", "Defensive") else 0.0))
    return {
        "DefenceAttackSlider": round(clamp01(slider + shift + family_shift), 3),
        # The shape steps up as the ball goes forward and drops as it comes back.
        "DefenceAttackSliderAddByBallProgress": linear((0.0, -drop), (0.5, 0.0), (1.0, rise)),
        "HorizontalSuppress": round(clamp01(narrow + narrow_add), 3),
        "VerticalSuppress": round(squeeze, 3),
        "StayCloseToBallVertically": round(clamp01(follow + follow_add), 3),
        # Near either goal the shape is drawn a little toward the ball in all three axes.
        "PlayCloseToBallByBallProgressCurve":
            linear((0.0, 0.12), (0.3, 0.04), (0.7, 0.04), (1.0, 0.08)) if not own_ball
            else linear((0.0, 0.0), (0.6, 0.02), (1.0, 0.06)),
        "howManyPlayersWillChaseTheBall": linear(*chasers),
        # Read at how far the marked man still is from our goal: tight near it, loose far away.
        "MarkOpponentByBallProgress":
            linear((0.0, deep_mark), (0.35, deep_mark * 0.7), (0.7, deep_mark * 0.15), (1.0, 0.0)),
        "HorizontalSupressWhenGoingForward": 1,
        # Wide players tuck in a little when the shape is pushed high out of possession.
        "HorizontalSupressGoingForwardCurve":
            linear((0.0, 0.0), (0.6, 0.0), (1.0, 0.0 if own_ball else 0.08)),
        "HorizontalSupressWhenGoingDefense": 1,
        # And more when it has to defend its own box.
        "HorizontalSupressGoingDefenseCurve":
            linear((0.0, 0.0), (0.7, 0.0), (1.0, 0.02 if own_ball else 0.12)),
    }


def manager_tactics(family_shift):
    return {
        "$type": "ManagerTactics",
        "Presets": [
            {"Id": preset, "Val": {"behaviours": [
                {"Id": behaviour, "Val": behaviour_preset(preset, behaviour, family_shift)}
                for behaviour in BEHAVIOURS]}}
            for preset in PRESETS],
    }


# ---- The formations' tactics -------------------------------------------------------------------

def family_of(formation):
    defenders = int(formation.strip("_").split("_")[0])
    if defenders <= 3:
        return "ThreeAtTheBack"
    return "FourAtTheBack" if defenders == 4 else "FiveAtTheBack"


def team_tactics(formation):
    slots = FORMATIONS[formation].split()
    has_wingers = "LW" in slots or "RW" in slots
    back_five = family_of(formation) == "FiveAtTheBack"
    narrow_midfield = "LMF" not in slots or formation in ("_4_1_3_2", "_3_1_2_3_1")
    return {
        "$type": "TeamTactics",
        "managerTactics": {"$ref": f"Tactics/ManagerTactics/{family_of(formation)}"},
        # Read at 1 - distance still to go / pitch length: a long way to go moves a spot by a
        # smaller share than a short one.
        "sliderPowerCurveByDistanceToTarget": linear((0.0, 0.6), (0.5, 0.75), (1.0, 0.9)),
        "verticalDispersion": 0.08,
        "defenseHorizontalDispersion": 0.15 if back_five else 0.25,
        "midfieldHorizontalDispersion": 0.35 if narrow_midfield else 0.25,
        "attackHorizontalDispersion": 0.35 if has_wingers else 0.2,
        # Wing-backs of a back five push on; the full backs of a back four a little.
        "fullBacksPositioningAddition": 0.08 if back_five else 0.03,
        # Metres between a marked man and his marker, goal side: tight near our goal.
        "MarkingDistanceByPlayerFieldProgress": linear((0.0, 1.2), (0.4, 2.0), (1.0, 4.0)),
        "wingPositioningAddition": 0.05 if has_wingers else 0.02,
        # A pass is followed by a run when modifier x chance is below a roll 0..99: with 70 about
        # 30 % of passes in midfield, half of them near the opponents' box, few from the back.
        "passAndRunChance": 70,
        "passAndRunChanceModifierByBallProgress": linear((0.0, 1.25), (0.5, 1.0), (1.0, 0.7)),
        "JoinAttackPowerByFieldProgressCurve": linear((0.0, 0.0), (0.4, 0.15), (0.7, 0.7), (1.0, 1.0)),
    }


def playable_formations():
    return {
        "$type": "PlayableFormations",
        "Formations": [{"Id": f, "Val": {"$asset": f"Tactics/TeamTactics/{f}"}} for f in FORMATIONS],
    }


# ---- The tactical spot, as the game computes it (for --show) -----------------------------------

def base_position(position):
    for base in ("GK", "LB", "RB", "LMF", "RMF", "LW", "RW", "CB", "CM", "DMF", "AMF", "ST"):
        if position == base or position.startswith(base + "_"):
            return base
    return position


def spot(formal, tactics, preset, position, ball, ball_progress, X=100, Y=60):
    row = formal[position]
    base = base_position(position)
    d = {"RB": "defense", "LB": "defense", "CB": "defense", "CM": "midfield", "RMF": "midfield",
         "LMF": "midfield", "LW": "attack", "RW": "attack", "ST": "attack"}.get(base)
    disp = lambda name: tactics[name + "HorizontalDispersion"]
    if base == "DMF":
        dv = (disp("defense") + disp("midfield")) / 2
    elif base == "AMF":
        dv = (disp("midfield") + disp("attack")) / 2
    else:
        dv = disp(d) if d else 0.5
    v, h = row["VerticalPlacement"], row["HorizontalPlacement"]
    vv = v + (1 - v) * tactics["verticalDispersion"]
    if position in ("RB", "LB"):
        vv += (1 - v) * tactics["fullBacksPositioningAddition"]
    if position in ("RMF", "LMF", "LW", "RW"):
        vv += (1 - v) * tactics["wingPositioningAddition"]
    hh = clamp01(h + (h - 0.5) * dv)
    px, pz = vv * X, hh * Y
    s = preset
    slider = clamp01(s["DefenceAttackSlider"] + evaluate(s["DefenceAttackSliderAddByBallProgress"], ball_progress))
    x = px + s["VerticalSuppress"] * (X // 2 - px)
    start, end = x, X - x
    power = tactics["sliderPowerCurveByDistanceToTarget"]
    if slider >= 0.5:
        x += (vv * 0.5 + 0.5) * (slider - 0.5) * end * evaluate(power, 1 - end / X)
    else:
        x -= ((1 - vv) * 0.5 + 0.5) * ((0.5 - slider) * 2) * start * evaluate(power, 1 - start / X)
    x += (ball[0] - x) * clamp01(s["StayCloseToBallVertically"])
    t = evaluate(s["PlayCloseToBallByBallProgressCurve"], ball_progress)
    x += (ball[0] - x) * t
    q = (X - x) / X
    g = Y // 2 - pz
    z = pz + s["HorizontalSuppress"] * g
    z += (ball[1] - z) * t
    z += g * evaluate(s["HorizontalSupressGoingForwardCurve"], 1 - q) * s["HorizontalSupressWhenGoingForward"]
    z += g * evaluate(s["HorizontalSupressGoingDefenseCurve"], q) * s["HorizontalSupressWhenGoingDefense"]
    return x, z


def show(managers, tactics_by_formation):
    formal = {row["Position"]: row for row in json.loads(FORMAL.read_text())["FieldPositions"]}
    formation = "_4_4_2"
    tactics = tactics_by_formation[formation]
    manager = managers[family_of(formation)]
    for preset_name in ("ParkTheBus", "Balanced", "Offensive"):
        preset = next(p["Val"] for p in manager["Presets"] if p["Id"] == preset_name)
        for behaviour_name in ("Defending", "Attacking"):
            behaviour = next(b["Val"] for b in preset["behaviours"] if b["Id"] == behaviour_name)
            for ball_x in (20, 50, 80):
                line = " ".join(
                    f"{pos}:{x:4.0f},{z:3.0f}"
                    for pos in FORMATIONS[formation].split()[1:]
                    for x, z in [spot(formal, tactics, behaviour, pos, (ball_x, 30), ball_x / 100)])
                print(f"{preset_name:10} {behaviour_name:9} ball x {ball_x:3}: {line}")


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


def main():
    managers = {family: manager_tactics(shift) for family, shift in FAMILIES.items()}
    tactics = {formation: team_tactics(formation) for formation in FORMATIONS}
    for family, data in managers.items():
        write(ROOT / "Tactics" / "ManagerTactics" / f"{family}.json", data)
    for formation, data in tactics.items():
        write(ROOT / "Tactics" / "TeamTactics" / f"{formation}.json", data)
    write(ROOT / "Singletons" / "PlayableFormations.json", playable_formations())
    if "--show" in sys.argv:
        show(managers, tactics)


if __name__ == "__main__":
    main()
