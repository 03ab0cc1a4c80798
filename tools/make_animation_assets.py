#!/usr/bin/env python3
"""Writes the animation clips and animator controllers under content/resources/Animation.

Why a script: a clip is a list of whole-body key poses, and a pose only looks right when the
feet meet the ground, which takes the skeleton's forward kinematics to work out. This script
knows the player model's joints (content/media/PlayerMedia.cpp), poses the bones by name in
the engine's Euler angles (degrees, about z, then x, then y), drops the hips until the lowest
foot (or, for poses on the ground, the lowest part of the body) touches the ground, and writes
one JSON clip per motion; mirrored clips (the left-footed kicks, the dive to the left) are
written as mirrors of their right-hand source. The JSON is committed and is what the game
reads; edit it to tune one key, or edit this script and run it again:

    python3 tools/make_animation_assets.py

Angles, for a bone of the model standing at rest facing +z (x to its right):
  upper leg  x < 0 swings it forward, z > 0 moves the right leg out (the left leg: z < 0)
  lower leg  x > 0 bends the knee;  foot  x > 0 points the toes down
  spine, chest, neck, head  x > 0 leans forward, y > 0 turns to the right, z > 0 leans left
  upper arm  x < 0 swings it forward, z > 0 raises the right arm sideways (the left arm: z < 0)
  lower arm  x < 0 bends the elbow
  hips  turn the whole body; "HipsOffset" moves it (metres, in the model's axes)
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources", "Animation")
OUT = os.path.join(ROOT, "Clips")

# Forward kinematics ------------------------------------------------------------------------------
# Quaternions (w, x, y, z); Engine::Euler(x, y, z) is qy * qx * qz.
def qmul(a, b):
    aw, ax, ay, az = a; bw, bx, by, bz = b
    return (aw*bw - ax*bx - ay*by - az*bz,
            aw*bx + ax*bw + ay*bz - az*by,
            aw*by - ax*bz + ay*bw + az*bx,
            aw*bz + ax*by - ay*bx + az*bw)
def axis(deg, x, y, z):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), x*s, y*s, z*s)
def euler(e):
    x, y, z = e
    return qmul(axis(y, 0, 1, 0), qmul(axis(x, 1, 0, 0), axis(z, 0, 0, 1)))
def rot(q, v):
    w, x, y, z = q
    vq = (0.0, v[0], v[1], v[2])
    conj = (w, -x, -y, -z)
    r = qmul(qmul(q, vq), conj)
    return (r[1], r[2], r[3])
def add(a, b): return (a[0]+b[0], a[1]+b[1], a[2]+b[2])

BONES = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 0.08, 0)),
    ("Chest", "Spine", (0, 0.2, 0)),
    ("Neck", "Chest", (0, 0.26, 0)),
    ("Head", "Neck", (0, 0.07, 0)),
    ("LeftUpperArm", "Chest", (-0.235, 0.23, 0)),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.27, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.24, 0)),
    ("RightUpperArm", "Chest", (0.235, 0.23, 0)),
    ("RightLowerArm", "RightUpperArm", (0, -0.27, 0)),
    ("RightHand", "RightLowerArm", (0, -0.24, 0)),
    ("LeftUpperLeg", "Hips", (-0.095, -0.08, 0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.43, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.37, 0)),
    ("RightUpperLeg", "Hips", (0.095, -0.08, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.43, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.37, 0)),
]
NAMES = [b[0] for b in BONES]

def world(pose, offset=(0, 0, 0)):
    out = {}
    for name, parent, local in BONES:
        r = euler(pose.get(name, (0, 0, 0)))
        if parent is None:
            p = add(local, offset)
            out[name] = (p, r)
        else:
            pp, pr = out[parent]
            out[name] = (add(pp, rot(pr, local)), qmul(pr, r))
    return out

FOOT_POINTS = [(0, -0.0725, -0.085), (0, -0.0725, 0.175), (0.045, -0.0725, 0.175), (-0.045, -0.0725, -0.085)]
def lowest(pose, offset=(0, 0, 0)):
    w = world(pose, offset)
    ys = []
    for foot in ("LeftFoot", "RightFoot"):
        p, r = w[foot]
        for pt in FOOT_POINTS:
            ys.append(add(p, rot(r, pt))[1])
    return min(ys)

def lowest_point(pose, offset=(0, 0, 0)):
    """Lowest point of the whole body (bone joints, feet, head top), for lying poses."""
    w = world(pose, offset)
    ys = [p[1] for p, r in w.values()]
    p, r = w["Head"]; ys.append(add(p, rot(r, (0, 0.23, 0)))[1])
    for foot in ("LeftFoot", "RightFoot"):
        p, r = w[foot]
        for pt in FOOT_POINTS:
            ys.append(add(p, rot(r, pt))[1])
    return min(ys)

def _rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a)); return [[1,0,0],[0,c,-s],[0,s,c]]
def _ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a)); return [[c,0,s],[0,1,0],[-s,0,c]]
def _rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a)); return [[c,-s,0],[s,c,0],[0,0,1]]
def _mm(a, b):
    return [[sum(a[i][k]*b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
def limb(swing, out, twist):
    """A limb twisted about its own hanging axis by `twist`, then raised sideways by `out` and
    swung by `swing` (all in the parent's axes), as the engine's Euler angles (z, then x, then y)."""
    m = _mm(_rx(swing), _mm(_rz(out), _ry(twist)))
    a = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    c = math.degrees(math.atan2(m[1][0], m[1][1]))
    b = math.degrees(math.atan2(m[0][2], m[2][2]))
    return (a, b, c)

# Clips ------------------------------------------------------------------------------------------
def P(base=None, **bones):
    d = dict(base or {})
    for k, v in bones.items():
        d[k] = tuple(float(x) for x in v)
    return d

def key(t, pose, ground="feet", lift=0.0, off=(0.0, 0.0)):
    return {"t": t, "pose": pose, "ground": ground, "lift": lift, "off": off}

def clip(name, length, loop, keys, events=(), folder="Player"):
    poses = []
    for k in keys:
        pose = k["pose"]
        ox, oz = k["off"]
        if k["ground"] == "feet":
            y = -lowest(pose, (ox, 0, oz)) + k["lift"]
        elif k["ground"] == "body":
            y = -lowest_point(pose, (ox, 0, oz)) + k["lift"]
        else:
            y = k["lift"]
        entry = {"time": round(k["t"], 4)}
        # every key is a whole pose, so no bone holds a far key's angle
        for n in NAMES:
            entry[n] = [round(v, 1) + 0.0 for v in pose.get(n, (0.0, 0.0, 0.0))]
        entry["HipsOffset"] = [round(ox, 3), round(y, 3), round(oz, 3)]
        poses.append(entry)
    data = {"$type": "AnimationClip", "length": length, "loop": loop, "poses": poses}
    if events:
        data["events"] = [{"normalizedTime": e, "function": "BallHitEvent"} for e in events]
    write(folder, name, data)

def write(folder, name, data):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    path = os.path.join(OUT, folder, name + ".json")
    text = json.dumps(data, indent=None, separators=(", ", ": "))
    # one pose per line keeps the files readable and their diffs small
    text = text.replace('"poses": [{', '"poses": [\n    {').replace('}, {"time"', '},\n    {"time"')
    with open(path, "w") as f:
        f.write(text + "\n")

def mirror(name, source, folder="Player"):
    write(folder, name, {"$type": "AnimationClip", "mirror": {"$ref": "Animation/Clips/%s/%s" % (folder, source)}})

# Poses and limbs ------------------------------------------------------------------------------
# Standing at ease, and the ready stance of open play (knees bent, weight forward).
STAND = P(Spine=(2, 0, 0), Chest=(2, 0, 0), Head=(-2, 0, 0),
          LeftUpperArm=(3, 0, -8), LeftLowerArm=(-15, 0, 0), RightUpperArm=(3, 0, 8), RightLowerArm=(-15, 0, 0),
          LeftUpperLeg=(-2, 0, -3), LeftLowerLeg=(5, 0, 0), LeftFoot=(-3, 0, 3),
          RightUpperLeg=(-2, 0, 3), RightLowerLeg=(5, 0, 0), RightFoot=(-3, 0, -3))
READY = P(STAND, Spine=(8, 0, 0), Chest=(4, 0, 0), Head=(-8, 0, 0),
          LeftUpperArm=(-5, 0, -14), LeftLowerArm=(-35, 0, 0), RightUpperArm=(-5, 0, 14), RightLowerArm=(-35, 0, 0),
          LeftUpperLeg=(-16, 0, -5), LeftLowerLeg=(28, 0, 0), LeftFoot=(-12, 0, 5),
          RightUpperLeg=(-16, 0, 5), RightLowerLeg=(28, 0, 0), RightFoot=(-12, 0, -5))

def leg(side, thigh, knee, foot, out=0.0, twist=0.0):
    s = 1 if side == "R" else -1
    pre = "Right" if side == "R" else "Left"
    return {pre + "UpperLeg": (thigh, twist * s, out * s), pre + "LowerLeg": (knee, 0, 0), pre + "Foot": (foot, 0, -out * s)}

def arm(side, swing, elbow, out=8.0, twist=0.0):
    s = 1 if side == "R" else -1
    pre = "Right" if side == "R" else "Left"
    return {pre + "UpperArm": (swing, twist * s, out * s), pre + "LowerArm": (elbow, 0, 0)}

def arm2(side, swing, elbow, out=8.0, twist=0.0):
    """An arm twisted about its own axis first (internal twist < 0), then raised and swung."""
    e = limb(swing, out, twist)
    pre = "Right" if side == "R" else "Left"
    if side == "L":
        e = (e[0], -e[1], -e[2])
    return {pre + "UpperArm": e, pre + "LowerArm": (elbow, 0, 0)}

def combine(*parts):
    d = {}
    for p in parts:
        d.update(p)
    return d

# A run cycle: the right foot lands at 0, the left one half a cycle later. The right leg's phases:
RIGHT_LEG = [  # (phase 0..1, thigh, knee, foot)
    (0.000, -24, 10, -10),
    (0.125, -4, 28, 0),
    (0.250, 22, 18, 24),
    (0.375, 22, 80, 28),
    (0.500, -8, 95, 10),
    (0.625, -42, 75, 0),
    (0.750, -48, 35, -8),
    (0.875, -34, 14, -12),
]
def run_cycle(name, length, scale, knee_scale, lean, arm_swing, elbow, air, head=0.0, events=()):
    keys = []
    n = len(RIGHT_LEG)
    for i, (ph, th, kn, ft) in enumerate(RIGHT_LEG):
        lph, lth, lkn, lft = RIGHT_LEG[(i + n // 2) % n]
        r = leg("R", th * scale, kn * knee_scale, ft * scale, out=2)
        l = leg("L", lth * scale, lkn * knee_scale, lft * scale, out=2)
        # arms swing against the legs; the shoulders turn with the arms
        sw = math.cos(ph * 2 * math.pi)  # +1 when the right leg is forward
        arms = combine(arm("R", arm_swing * sw, elbow), arm("L", -arm_swing * sw, elbow))
        body = P(Spine=(lean, -4 * sw * scale, 0), Chest=(3, 7 * sw * scale, 0), Neck=(0, 0, 0),
                 Head=(head - lean * 0.6, -3 * sw * scale, 0), Hips=(0, -6 * sw * scale, 0))
        pose = P(body, **combine(r, l, arms))
        flying = ph in (0.375, 0.875)
        keys.append(key(ph * length, pose, lift=air if flying else 0.0))
    clip(name, length, True, keys, events)

run_cycle("Jog", 0.8, 0.8, 0.8, 8, 28, -80, 0.02)
run_cycle("Sprint", 0.6, 1.15, 1.2, 16, 48, -90, 0.05)
run_cycle("Dribble_Jog", 0.8, 0.65, 0.75, 12, 20, -70, 0.015, head=16)
run_cycle("Dribble_Run", 0.66, 0.95, 1.0, 15, 34, -80, 0.03, head=12)

# A walk: one foot always on the ground. Each foot is planted for WALK_STANCE of the cycle and
# goes back under the body in a straight line at WALK_STRIDE a cycle; the legs reach their
# foot's path by two-bone IK, the hips at the height the planted legs allow. A walker carried
# forward at WALK_STRIDE / WALK_LENGTH metres a second (the entrance's pace, EntranceBuilder.h)
# keeps each planted foot still on the grass.
WALK_STRIDE = 1.0
WALK_LENGTH = 1.3333
WALK_STANCE = 0.6
THIGH, SHIN = 0.43, 0.37
ANKLE = 0.0725  # the ankle's height over a flat sole
HIP_JOINT = 0.08  # the hip joints under the hips bone

def leg_ik(z, above, hip_height):
    """Thigh, knee and foot angles (degrees) that put the ankle `z` ahead of the hip joint and
    `above` over the ground, the foot flat."""
    dy = ANKLE + above - (hip_height - HIP_JOINT)
    d = min(math.hypot(z, dy), THIGH + SHIN - 1e-4)
    knee = math.acos(max(-1.0, min(1.0, (d * d - THIGH * THIGH - SHIN * SHIN) / (2 * THIGH * SHIN))))
    toward = math.atan2(-z, -dy)
    thigh = toward - math.atan2(SHIN * math.sin(knee), THIGH + SHIN * math.cos(knee))
    return math.degrees(thigh), math.degrees(knee), -math.degrees(thigh + knee)

def walk_foot(q):
    """Where a foot is at phase q of its own cycle (it lands at 0): (z ahead of the hip, height
    over the ground, planted)."""
    reach = WALK_STANCE * WALK_STRIDE / 2
    q %= 1.0
    if q < WALK_STANCE:
        return reach - WALK_STRIDE * q, 0.0, True
    # Over the ground the swing eases from rest to rest a stride forward, so the foot leaves
    # and meets the grass without a skid; under the body that is the walk's pace less the body's.
    s = (q - WALK_STANCE) / (1.0 - WALK_STANCE)
    ahead = WALK_STRIDE * (1 - math.cos(math.pi * s)) / 2 - (1.0 - WALK_STANCE) * WALK_STRIDE * s
    return -reach + ahead, 0.07 * math.sin(math.pi * s), False

def walk_cycle(name, keys_per_cycle=32):
    # The hips ride highest over a foot in mid-stance and lowest while both feet are down, on one
    # smooth curve (a kink in it would jolt the planted foot between keys): the planted legs
    # keep at least a slight bend all the way.
    bent = math.sqrt(THIGH * THIGH + SHIN * SHIN + 2 * THIGH * SHIN * math.cos(math.radians(12)))
    feet_at = lambda ph: {"R": walk_foot(ph), "L": walk_foot(ph + 0.5)}
    allowed = lambda ph: min(math.sqrt(bent * bent - z * z) for z, _, planted in feet_at(ph).values() if planted)
    low = (WALK_STANCE - 0.5) / 2  # the middle of the double support
    dip = lambda ph: (1 + math.cos(4 * math.pi * (ph - low))) / 2
    top = bent
    drop = max((top - allowed(i / 400)) / dip(i / 400) for i in range(400) if dip(i / 400) > 0.05)
    keys = []
    for i in range(keys_per_cycle):
        ph = i / keys_per_cycle
        hip = top - drop * dip(ph) + HIP_JOINT + ANKLE
        legs = {}
        for side, (z, above, planted) in feet_at(ph).items():
            th, kn, ft = leg_ik(z, above, hip)
            legs.update(leg(side, th, kn, ft))
        sw = math.cos(ph * 2 * math.pi)  # +1 when the right foot is forward
        arms = combine(arm("R", 16 * sw, -22, out=7), arm("L", -16 * sw, -22, out=7))
        body = P(Spine=(3, -3 * sw, 0), Chest=(1, 5 * sw, 0), Head=(-3, -2 * sw, 0))
        keys.append(key(ph * WALK_LENGTH, P(body, **combine(legs, arms))))
    clip(name, WALK_LENGTH, True, keys)
walk_cycle("Walk")

# Idle: the ready stance, breathing.
clip("Idle", 2.4, True, [
    key(0.0, READY),
    key(1.2, P(READY, Chest=(1, 0, 0), Spine=(7, 0, 0), Head=(-6, 2, 0), LeftUpperArm=(-3, 0, -15), RightUpperArm=(-3, 0, 15))),
])

# Stepping backwards and sideways -------------------------------------------------------------
def back_cycle():
    length = 0.8
    keys = []
    table = [(0.0, 14, 12, -6), (0.25, -2, 30, 8), (0.5, -14, 40, 0), (0.75, 2, 22, -8)]
    for i, (ph, th, kn, ft) in enumerate(table):
        l = table[(i + 2) % 4]
        sw = math.cos(ph * 2 * math.pi)
        pose = P(READY, **combine(leg("R", th, kn, ft, out=3), leg("L", l[1], l[2], l[3], out=3),
                                  arm("R", -14 * sw, -60, out=14), arm("L", 14 * sw, -60, out=14)))
        pose = P(pose, Spine=(10, 0, 0), Chest=(2, -4 * sw, 0), Head=(-10, 0, 0))
        keys.append(key(ph * length, pose))
    clip("Backpedal", length, True, keys)
back_cycle()

def side_cycle():
    length = 0.7
    base = P(READY, Spine=(6, 0, -4), Head=(-6, 0, 4), **combine(arm("R", -10, -45, out=22), arm("L", -10, -45, out=22)))
    keys = [
        key(0.0, P(base, **combine(leg("R", -12, 22, -10, out=5), leg("L", -12, 22, -10, out=5)))),
        key(0.18, P(base, **combine(leg("R", -20, 40, -10, out=24), leg("L", -12, 24, -12, out=2))), lift=0.02),
        key(0.35, P(base, **combine(leg("R", -12, 22, -10, out=16), leg("L", -12, 22, -10, out=14)))),
        key(0.53, P(base, **combine(leg("R", -12, 24, -12, out=10), leg("L", -20, 40, -10, out=2))), lift=0.02),
    ]
    clip("SideStep_R", length, True, keys)
side_cycle()
mirror("SideStep_L", "SideStep_R")

# Kicks ------------------------------------------------------------------------------------------
def kick(name, length, contact, keys, mirror_name=None):
    clip(name, length, False, keys, events=[round(contact / length, 3)])
    if mirror_name:
        mirror(mirror_name, name)

LOOK_BALL = dict(Neck=(10, 0, 0), Head=(16, 0, 0))

# Pass: a push with the inside of the right foot.
kick("Pass_R", 0.9, 0.342, [
    key(0.0, READY),
    key(0.14, P(READY, Spine=(10, -8, 4), Chest=(4, -10, 0), **LOOK_BALL,
                **combine(leg("L", -14, 22, -8, out=4), leg("R", 28, 55, 20, out=6, twist=28),
                          arm("L", -20, -40, out=38), arm("R", 12, -40, out=22)))),
    key(0.28, P(READY, Spine=(12, -2, 4), Chest=(4, -2, 0), **LOOK_BALL,
                **combine(leg("L", -8, 18, -10, out=4), leg("R", -4, 40, 4, out=8, twist=34),
                          arm("L", -18, -40, out=40), arm("R", 6, -40, out=22)))),
    key(0.342, P(READY, Spine=(12, 4, 4), Chest=(4, 4, 0), **LOOK_BALL,
                 **combine(leg("L", -6, 16, -10, out=4), leg("R", -24, 12, -6, out=8, twist=36),
                           arm("L", -14, -40, out=40), arm("R", 0, -40, out=22)))),
    key(0.5, P(READY, Spine=(10, 8, 2), Chest=(4, 6, 0), Neck=(6, 0, 0), Head=(10, 0, 0),
               **combine(leg("L", -4, 14, -8, out=4), leg("R", -42, 20, -4, out=6, twist=26),
                         arm("L", -8, -40, out=32), arm("R", -6, -40, out=20)))),
    key(0.7, P(READY, **combine(leg("R", -18, 40, -6, out=5, twist=10)))),
    key(0.9, READY),
], "Pass_L")

def drive(name, length, contact, lean_back, follow, mirror_name):
    """A driven kick with the instep: plant, backswing, whip through the ball, follow through."""
    t = lambda f: round(f * length, 4)
    c = contact / length
    kick(name, length, contact, [
        key(0.0, READY),
        key(t(c * 0.4), P(READY, Spine=(12, -14, 6), Chest=(6, -14, 0), **LOOK_BALL,
                          **combine(leg("L", -26, 30, -8, out=6), leg("R", 34, 70, 30, out=6),
                                    arm("L", -36, -35, out=52), arm("R", 34, -40, out=26)))),
        key(t(c * 0.8), P(READY, Spine=(14 - lean_back * 0.5, -4, 8), Chest=(6, -6, 0), **LOOK_BALL,
                          **combine(leg("L", -22, 24, -10, out=6), leg("R", 14, 104, 40, out=4),
                                    arm("L", -30, -35, out=58), arm("R", 24, -40, out=28)))),
        key(contact, P(READY, Spine=(16 - lean_back, 8, 8), Chest=(6, 8, 0), **LOOK_BALL,
                       **combine(leg("L", -16, 20, -8, out=6), leg("R", -34, 28, 34, out=4),
                                 arm("L", 10, -35, out=56), arm("R", -24, -40, out=26)))),
        key(t(c + (1 - c) * 0.3), P(READY, Spine=(10 - lean_back, 14, 6), Chest=(4, 10, 0), Neck=(4, 0, 0),
                                    Head=(2, 0, 0),
                                    **combine(leg("L", -8, 16, 10, out=6), leg("R", -follow, 18, 24, out=4),
                                              arm("L", 24, -35, out=50), arm("R", -36, -45, out=24))), lift=0.0),
        key(t(c + (1 - c) * 0.65), P(READY, **combine(leg("R", -30, 55, 10, out=5), arm("L", 6, -35, out=30)))),
        key(length, READY),
    ], mirror_name)

drive("Shoot_R", 1.0, 0.40, 0, 78, "Shoot_L")
drive("LongBall_R", 1.1, 0.462, 12, 95, "LongBall_L")

# Volley: leaning away, the leg swung up and across.
kick("Volley_R", 1.0, 0.40, [
    key(0.0, READY),
    key(0.2, P(READY, Hips=(0, 0, 10), Spine=(6, -10, 10), Chest=(0, -10, 8), Neck=(0, 0, -6), Head=(-10, 10, -8),
               **combine(leg("L", -10, 24, -6, out=2), leg("R", -30, 90, 20, out=34),
                         arm("L", -20, -30, out=70), arm("R", 10, -40, out=40)))),
    key(0.4, P(READY, Hips=(0, 10, 22), Spine=(2, 10, 18), Chest=(0, 8, 10), Neck=(0, 0, -10), Head=(-6, 10, -14),
               **combine(leg("L", -6, 18, -4, out=-2), leg("R", -74, 16, 30, out=52),
                         arm("L", 10, -30, out=80), arm("R", -30, -40, out=60)))),
    key(0.6, P(READY, Hips=(0, 16, 12), Spine=(4, 14, 10), Chest=(2, 10, 4), Head=(-4, 0, -6),
               **combine(leg("L", -6, 20, -6, out=0), leg("R", -52, 40, 20, out=36),
                         arm("L", 4, -30, out=60), arm("R", -20, -40, out=44)))),
    key(0.8, P(READY, **combine(leg("R", -20, 40, 0, out=10)))),
    key(1.0, READY),
], "Volley_L")

# Header: crouch, jump, arch back and snap the head through the ball at the top.
kick("Header_R", 1.0, 0.45, [
    key(0.0, READY),
    key(0.15, P(READY, Spine=(24, 0, 0), Chest=(6, 0, 0), Head=(-20, 0, 0),
                **combine(leg("L", -48, 76, -26, out=5), leg("R", -48, 76, -26, out=5),
                          arm("L", 40, -30, out=12), arm("R", 40, -30, out=12)))),
    key(0.3, P(READY, Spine=(-4, 0, 0), Chest=(-6, 0, 0), Head=(-14, 0, 0),
               **combine(leg("L", -4, 8, 30, out=3), leg("R", -4, 8, 30, out=3),
                         arm("L", -70, -40, out=24), arm("R", -70, -40, out=24))), ground=None, lift=0.12),
    key(0.38, P(READY, Spine=(-14, 0, 0), Chest=(-10, 0, 0), Neck=(-6, 0, 0), Head=(-12, 0, 0),
                **combine(leg("L", -20, 50, 20, out=4), leg("R", -20, 50, 20, out=4),
                          arm("L", -50, -50, out=50), arm("R", -50, -50, out=50))), ground=None, lift=0.3),
    key(0.45, P(READY, Spine=(14, 6, 0), Chest=(8, 8, 0), Neck=(14, 10, 0), Head=(16, 8, 0),
                **combine(leg("L", -26, 56, 20, out=4), leg("R", -26, 56, 20, out=4),
                          arm("L", -30, -60, out=46), arm("R", 0, -50, out=40))), ground=None, lift=0.34),
    key(0.62, P(READY, Spine=(12, 4, 0), Chest=(4, 4, 0), Head=(0, 4, 0),
                **combine(leg("L", -24, 30, 10, out=4), leg("R", -24, 30, 10, out=4),
                          arm("L", -20, -40, out=40), arm("R", -10, -40, out=40))), ground=None, lift=0.2),
    key(0.78, P(READY, Spine=(18, 0, 0), **combine(leg("L", -40, 64, -22, out=5), leg("R", -40, 64, -22, out=5),
                                                  arm("L", -10, -40, out=24), arm("R", -10, -40, out=24)))),
    key(1.0, READY),
], "Header_L")

# Ground header: a stooping dive to a ball at chest height, landing on the front and getting up.
kick("GroundHeader_R", 1.4, 0.42, [
    key(0.0, READY),
    key(0.18, P(READY, Spine=(30, 0, 0), Chest=(8, 0, 0), Neck=(-10, 0, 0), Head=(-20, 0, 0),
                **combine(leg("L", -40, 60, -20, out=5), leg("R", -30, 50, -20, out=5),
                          arm("L", 30, -30, out=20), arm("R", 30, -30, out=20)))),
    key(0.42, P(Hips=(62, 0, 0), Spine=(6, 4, 0), Chest=(2, 6, 0), Neck=(-24, 8, 0), Head=(-30, 8, 0),
                **combine(leg("L", 4, 20, 30, out=6), leg("R", 10, 30, 30, out=6),
                          arm("L", -40, -20, out=30), arm("R", -40, -20, out=30))), ground=None, lift=-0.18,
        off=(0.0, 0.35)),
    key(0.62, P(Hips=(82, 0, 0), Spine=(4, 0, 0), Neck=(-30, 0, 0), Head=(-30, 0, 0),
                **combine(leg("L", 0, 30, 40, out=6), leg("R", 0, 30, 40, out=6),
                          arm("L", -100, -40, out=30), arm("R", -100, -40, out=30))), ground="body", lift=0.05,
        off=(0.0, 0.6)),
    key(0.85, P(Hips=(86, 0, 0), Spine=(2, 0, 0), Neck=(-34, 0, 0), Head=(-30, 0, 0),
                **combine(leg("L", 0, 20, 50, out=6), leg("R", 0, 24, 50, out=6),
                          arm("L", -120, -70, out=40), arm("R", -120, -70, out=40))), ground="body", lift=0.02,
        off=(0.0, 0.65)),
    key(1.1, P(Hips=(40, 0, 0), Spine=(20, 0, 0), Neck=(-10, 0, 0), Head=(-20, 0, 0),
               **combine(leg("L", -100, 120, 0, out=8), leg("R", -60, 110, 30, out=8),
                         arm("L", -60, -30, out=20), arm("R", -60, -30, out=20))), ground="body", lift=0.0,
        off=(0.0, 0.45)),
    key(1.4, READY),
], "GroundHeader_L")

# Throw-in: the ball held overhead with both hands, arched back, and thrown over the head.
OVERHEAD = P(STAND, Spine=(-4, 0, 0), Chest=(-4, 0, 0), Head=(-6, 0, 0),
             LeftUpperArm=(-160, -20, -18), LeftLowerArm=(-75, 0, 0), RightUpperArm=(-160, 20, 18),
             RightLowerArm=(-75, 0, 0), LeftHand=(-20, 0, 0), RightHand=(-20, 0, 0))
clip("ThrowInIdle", 2.0, True, [
    key(0.0, OVERHEAD),
    key(1.0, P(OVERHEAD, Spine=(-2, 0, 0), LeftLowerArm=(-70, 0, 0), RightLowerArm=(-70, 0, 0))),
])
kick("Throw_R", 1.0, 0.45, [
    key(0.0, OVERHEAD),
    key(0.25, P(OVERHEAD, Spine=(-20, -4, 0), Chest=(-14, -4, 0), Head=(-10, 0, 0),
                LeftUpperArm=(-172, -20, -14), LeftLowerArm=(-100, 0, 0), RightUpperArm=(-172, 20, 14),
                RightLowerArm=(-100, 0, 0),
                **combine(leg("L", -18, 22, -4, out=3), leg("R", 10, 20, -10, out=3)))),
    key(0.45, P(OVERHEAD, Spine=(14, 6, 0), Chest=(10, 6, 0), Head=(0, 4, 0),
                LeftUpperArm=(-130, -10, -12), LeftLowerArm=(-14, 0, 0), RightUpperArm=(-130, 10, 12),
                RightLowerArm=(-14, 0, 0),
                **combine(leg("L", -18, 22, -4, out=3), leg("R", 10, 20, -10, out=3)))),
    key(0.65, P(STAND, Spine=(24, 6, 0), Chest=(8, 4, 0), Head=(-10, 0, 0),
                LeftUpperArm=(-70, 0, -10), LeftLowerArm=(-10, 0, 0), RightUpperArm=(-70, 0, 10),
                RightLowerArm=(-10, 0, 0),
                **combine(leg("L", -16, 20, -4, out=3), leg("R", 8, 20, -10, out=3)))),
    key(1.0, READY),
], "Throw_L")

# Keeper's drop kick: the ball let go from the hands and struck as it drops.
HOLD = P(READY, LeftUpperArm=(-48, 0, -10), LeftLowerArm=(-60, 0, 0), RightUpperArm=(-48, 0, 10),
         RightLowerArm=(-60, 0, 0))
kick("GKDegage_R", 1.3, 0.715, [
    key(0.0, HOLD),
    key(0.3, P(HOLD, Spine=(6, -8, 0), **combine(leg("L", -24, 28, -8, out=4), leg("R", 20, 40, 10, out=4)))),
    key(0.5, P(READY, Spine=(4, -12, 4), Chest=(2, -8, 0), **LOOK_BALL,
               **combine(leg("L", -16, 22, -8, out=4), leg("R", 36, 84, 30, out=4),
                         arm("L", -60, -30, out=40), arm("R", 10, -40, out=40)))),
    key(0.715, P(READY, Spine=(-6, 8, 4), Chest=(0, 8, 0), **LOOK_BALL,
                 **combine(leg("L", -10, 14, 20, out=4), leg("R", -56, 14, 30, out=4),
                           arm("L", -20, -30, out=60), arm("R", -20, -40, out=40)))),
    key(0.9, P(READY, Spine=(-10, 12, 2), Chest=(-2, 8, 0), Head=(-10, 0, 0),
               **combine(leg("L", -6, 10, 30, out=4), leg("R", -96, 12, 20, out=4),
                         arm("L", 10, -30, out=56), arm("R", -40, -40, out=34))), ground="feet", lift=0.0),
    key(1.1, P(READY, **combine(leg("R", -36, 50, 0, out=4)))),
    key(1.3, READY),
], "GKDegage_L")

# Duels ----------------------------------------------------------------------------------------
clip("Tackling", 1.2, False, [
    key(0.0, READY),
    key(0.15, P(Hips=(-24, 0, 0), Spine=(20, 0, 0), Chest=(6, 0, 0), Head=(-6, 0, 0),
                **combine(leg("R", -50, 14, -10, out=4), leg("L", -10, 80, 10, out=6),
                          arm("L", 30, -20, out=40), arm("R", -30, -30, out=40))), off=(0.0, 0.15)),
    key(0.32, P(Hips=(-58, 0, 0), Spine=(34, 0, 0), Chest=(10, 0, 0), Head=(10, 0, 0),
                **combine(leg("R", -30, 4, -16, out=6), leg("L", 36, 110, 20, out=10),
                          arm("L", 50, -10, out=40), arm("R", -40, -30, out=50))), ground="body", lift=0.02,
        off=(0.0, 0.45)),
    key(0.7, P(Hips=(-56, 0, 0), Spine=(32, 0, 0), Chest=(10, 0, 0), Head=(12, 0, 0),
               **combine(leg("R", -32, 6, -12, out=6), leg("L", 34, 108, 20, out=10),
                         arm("L", 52, -10, out=40), arm("R", -30, -30, out=46))), ground="body", lift=0.02,
        off=(0.0, 0.75)),
    key(0.95, P(Hips=(10, 0, 0), Spine=(26, 0, 0), Head=(-10, 0, 0),
                **combine(leg("R", -90, 110, 10, out=10), leg("L", -60, 120, 30, out=10),
                          arm("L", -20, -30, out=30), arm("R", -20, -30, out=30))), ground="feet", off=(0.0, 0.6)),
    key(1.2, READY),
])

clip("Tackled", 2.2, False, [
    key(0.0, READY),
    key(0.2, P(READY, Spine=(-14, 10, 10), Chest=(-8, 6, 6), Head=(-20, 0, 0),
               **combine(arm("L", -90, -30, out=70), arm("R", -60, -40, out=80),
                         leg("R", -30, 40, 0, out=8), leg("L", 10, 30, 0, out=4)))),
    key(0.45, P(Hips=(-46, 10, 10), Spine=(-10, 0, 0), Head=(10, 0, 0),
                **combine(leg("R", -60, 50, 10, out=10), leg("L", -30, 40, 10, out=8),
                          arm("L", -80, -20, out=80), arm("R", -40, -30, out=80))), ground="body", lift=0.35,
        off=(0.0, -0.2)),
    key(0.7, P(Hips=(-84, 4, 4), Spine=(6, 0, 0), Head=(20, 0, 0),
               **combine(leg("R", -40, 50, 10, out=10), leg("L", -20, 30, 10, out=8),
                         arm("L", 0, -20, out=70), arm("R", 0, -20, out=70))), ground="body", lift=0.0,
        off=(0.0, -0.45)),
    key(1.4, P(Hips=(-86, -6, -4), Spine=(6, 0, 0), Head=(24, -10, 0),
               **combine(leg("R", -50, 70, 10, out=10), leg("L", -10, 20, 10, out=8),
                         arm("L", 20, -60, out=40), arm("R", 10, -20, out=60))), ground="body", lift=0.0,
        off=(0.0, -0.45)),
    key(1.75, P(Hips=(-14, 0, 0), Spine=(24, 0, 0), Head=(10, 0, 0),
                **combine(leg("R", -80, 30, 0, out=8), leg("L", -86, 60, 0, out=8),
                          arm("L", 30, -10, out=20), arm("R", 30, -10, out=20))), ground="body", lift=0.0,
        off=(0.0, -0.35)),
    key(2.0, P(Hips=(10, 0, 0), Spine=(30, 0, 0), Head=(-10, 0, 0),
               **combine(leg("R", -90, 120, 20, out=10), leg("L", -70, 120, 30, out=10),
                         arm("L", -20, -40, out=30), arm("R", -20, -40, out=30))), off=(0.0, -0.2)),
    key(2.2, READY),
])

clip("Struggle", 1.4, False, [
    key(0.0, READY),
    key(0.15, P(READY, Spine=(0, -10, -12), Chest=(-4, -6, -8), Head=(-6, 10, 6),
                **combine(arm("L", -40, -30, out=60), arm("R", -20, -30, out=70),
                          leg("R", -10, 24, -8, out=18), leg("L", -12, 26, -10, out=4)))),
    key(0.4, P(READY, Hips=(10, 0, 0), Spine=(30, -6, -6), Chest=(8, 0, 0), Head=(-24, 0, 0),
               **combine(arm("L", -60, -20, out=50), arm("R", -50, -20, out=60),
                         leg("L", -46, 50, -10, out=6), leg("R", 20, 30, 10, out=10))), off=(0.0, 0.1)),
    key(0.7, P(READY, Spine=(18, 0, 0), Head=(-10, 0, 0),
               **combine(arm("L", -30, -30, out=40), arm("R", -30, -30, out=40),
                         leg("R", -34, 40, -10, out=6), leg("L", 6, 24, 0, out=4))), off=(0.0, 0.12)),
    key(1.0, P(READY, Spine=(10, 0, 0), **combine(arm("L", -8, -30, out=20), arm("R", -8, -30, out=20))),
        off=(0.0, 0.05)),
    key(1.4, READY),
])

SPIN_ARMS = combine(arm("L", -30, -40, out=50), arm("R", -30, -40, out=50))
clip("Spin", 0.7, False, [
    key(0.0, READY),
    key(0.18, P(READY, Hips=(0, 110, 0), Spine=(10, 10, 0), **SPIN_ARMS,
                **combine(leg("L", -30, 60, -10, out=6), leg("R", -10, 24, -8, out=4)))),
    key(0.36, P(READY, Hips=(0, 230, 0), Spine=(10, 10, 0), **SPIN_ARMS,
                **combine(leg("R", -30, 60, -10, out=6), leg("L", -10, 24, -8, out=4)))),
    key(0.54, P(READY, Hips=(0, 340, 0), Spine=(10, 6, 0), **SPIN_ARMS,
                **combine(leg("L", -20, 40, -10, out=5), leg("R", -12, 26, -8, out=4)))),
    key(0.7, P(READY, Hips=(0, 360, 0))),
])

# Goalkeeping -----------------------------------------------------------------------------------
GK_READY = P(READY, Spine=(16, 0, 0), Head=(-14, 0, 0),
             **combine(arm("L", -36, -50, out=34), arm("R", -36, -50, out=34),
                       leg("L", -30, 50, -20, out=10), leg("R", -30, 50, -20, out=10)))
clip("GKJumpRight", 1.8, False, [
    key(0.0, GK_READY),
    key(0.15, P(GK_READY, Hips=(0, 0, -8), Spine=(18, 0, -4),
                **combine(leg("R", -40, 76, -28, out=16), leg("L", -30, 40, -10, out=4))), off=(0.1, 0.0)),
    key(0.38, P(Hips=(0, 0, -58), Spine=(4, 0, -6), Chest=(0, 0, -4), Head=(-6, 0, 10),
                **combine(arm("R", -10, -10, out=165), arm("L", -20, -20, out=150),
                          leg("R", -20, 30, 10, out=10), leg("L", -10, 20, 20, out=24))), ground=None, lift=0.0,
        off=(0.55, 0.0)),
    key(0.58, P(Hips=(0, 0, -84), Spine=(2, 0, -4), Head=(-4, 0, 12),
                **combine(arm("R", -6, -6, out=176), arm("L", -14, -10, out=166),
                          leg("R", -16, 20, 10, out=8), leg("L", -6, 16, 20, out=16))), ground=None, lift=-0.35,
        off=(0.9, 0.0)),
    key(0.8, P(Hips=(0, 0, -88), Spine=(6, 0, 0), Head=(0, 0, 10),
               **combine(arm("R", -40, -30, out=150), arm("L", -40, -40, out=140),
                         leg("R", -30, 40, 10, out=6), leg("L", -20, 40, 20, out=10))), ground="body", lift=0.0,
        off=(1.05, 0.0)),
    key(1.3, P(Hips=(0, 0, -86), Spine=(14, 0, 0), Head=(10, 0, 6),
               **combine(arm("R", -70, -100, out=40), arm("L", -70, -100, out=40),
                         leg("R", -60, 80, 10, out=6), leg("L", -50, 90, 20, out=6))), ground="body", lift=0.0,
        off=(1.05, 0.0)),
    key(1.55, P(Hips=(0, 0, -30), Spine=(30, 0, 0), Head=(-10, 0, 0),
                **combine(arm("R", -40, -60, out=30), arm("L", -40, -60, out=30),
                          leg("R", -90, 110, 10, out=10), leg("L", -60, 110, 20, out=10))), off=(0.6, 0.0)),
    key(1.8, GK_READY),
])
mirror("GKJumpLeft", "GKJumpRight")

clip("GKMiss", 0.9, False, [
    key(0.0, GK_READY),
    key(0.28, P(READY, Spine=(-6, 0, 0), Chest=(-4, 0, 0), Head=(-20, 0, 0),
                **combine(arm("L", -150, -20, out=20), arm("R", -150, -20, out=20),
                          leg("L", -10, 10, 20, out=4), leg("R", -10, 10, 20, out=4))), lift=0.06),
    key(0.55, P(READY, Spine=(10, -20, 0), Chest=(4, -14, 0), Neck=(0, -30, 0), Head=(-10, -30, 0),
                **combine(arm("L", -60, -30, out=30), arm("R", -80, -30, out=30),
                          leg("L", -16, 26, -8, out=6), leg("R", -16, 26, -8, out=6)))),
    key(0.9, GK_READY),
])

clip("GKBallSave_Low", 1.0, False, [
    key(0.0, GK_READY),
    key(0.25, P(GK_READY, Spine=(50, 0, 0), Chest=(10, 0, 0), Head=(-30, 0, 0),
                **combine(arm("L", -40, -15, out=12), arm("R", -40, -15, out=12),
                          leg("L", -50, 80, -30, out=12), leg("R", -40, 70, -30, out=12)))),
    key(0.5, P(GK_READY, Spine=(36, 0, 0), Chest=(8, 0, 0), Head=(-16, 0, 0),
               **combine(arm("L", -60, -110, out=18, twist=-10), arm("R", -60, -110, out=18, twist=-10),
                         leg("L", -40, 60, -20, out=10), leg("R", -36, 56, -20, out=10)))),
    key(0.8, P(READY, Spine=(12, 0, 0), **combine(arm("L", -40, -110, out=20, twist=-10),
                                                arm("R", -40, -110, out=20, twist=-10)))),
    key(1.0, P(READY, **combine(arm("L", -36, -100, out=20, twist=-10), arm("R", -36, -100, out=20, twist=-10)))),
])

# Celebration (upper body, on layer 1) -------------------------------------------------------------
def upper(**bones):
    return P(STAND, **bones)
clip("Happy", 1.2, True, [
    key(0.0, upper(Spine=(-6, 0, 0), Chest=(-8, 0, 0), Head=(-20, 0, 0),
                   **combine(arm("L", -10, -40, out=150), arm("R", -10, -40, out=150)))),
    key(0.3, upper(Spine=(-8, 6, 0), Chest=(-10, 4, 0), Head=(-26, 0, 0),
                   **combine(arm("L", -10, -10, out=172), arm("R", -10, -10, out=172)))),
    key(0.6, upper(Spine=(-6, 0, 0), Chest=(-8, 0, 0), Head=(-20, 0, 0),
                   **combine(arm("L", -10, -60, out=140), arm("R", -10, -60, out=140)))),
    key(0.9, upper(Spine=(-8, -6, 0), Chest=(-10, -4, 0), Head=(-26, 0, 0),
                   **combine(arm("L", -10, -12, out=168), arm("R", -10, -12, out=168)))),
])
clip("Dejected", 2.0, True, [
    key(0.0, upper(Spine=(16, 0, 0), Chest=(8, 0, 0), Neck=(16, 0, 0), Head=(26, 0, 0),
                   **combine(arm("L", 14, -95, out=42, twist=-30), arm("R", 14, -95, out=42, twist=-30)))),
    key(1.0, upper(Spine=(18, 0, 0), Chest=(10, 0, 0), Neck=(18, 0, 0), Head=(30, -6, 0),
                   **combine(arm("L", 16, -98, out=44, twist=-30), arm("R", 16, -98, out=44, twist=-30)))),
])

# The line-up before kick-off ----------------------------------------------------------------------
LINE = P(STAND, Spine=(0, 0, 0), Chest=(0, 0, 0), Head=(-4, 0, 0))
def breathe(name, pose, length=2.4, chest=2.0):
    clip(name, length, True, [key(0.0, pose), key(length / 2, P(pose, Chest=(pose.get("Chest", (0, 0, 0))[0] - chest, 0, 0)))])
breathe("Intro_Idle", P(LINE, **combine(arm("L", 2, -10, out=6), arm("R", 2, -10, out=6))))
breathe("Intro_HandsBehind", P(LINE, Spine=(-2, 0, 0), **combine(arm2("L", 22, -85, out=6, twist=-90),
                                                                  arm2("R", 22, -85, out=6, twist=-90))))
breathe("Intro_ArmsCrossed", P(LINE, **combine(arm2("L", -12, -112, out=10, twist=-62),
                                                arm2("R", -18, -106, out=8, twist=-58))))
breathe("Intro_HandsOnHips", P(LINE, **combine(arm("L", 14, -95, out=42, twist=-30), arm("R", 14, -95, out=42, twist=-30))))
CLAP_OPEN = P(LINE, **combine(arm2("L", -30, -80, out=8, twist=-50), arm2("R", -30, -80, out=8, twist=-50)))
CLAP_SHUT = P(LINE, **combine(arm2("L", -34, -78, out=2, twist=-72), arm2("R", -34, -78, out=2, twist=-72)))
clip("Intro_Clap", 0.5, True, [key(0.0, CLAP_OPEN), key(0.25, CLAP_SHUT)])
WAVE_A = P(LINE, Head=(-10, 10, 0), **combine(arm("R", -20, -50, out=150), arm("L", 2, -10, out=6)))
WAVE_B = P(LINE, Head=(-10, 10, 0), **combine(arm("R", -20, -15, out=160), arm("L", 2, -10, out=6)))
clip("Intro_Wave", 0.8, True, [key(0.0, WAVE_A), key(0.4, WAVE_B)])

# Controllers ------------------------------------------------------------------------------------
CLIPS = "Animation/Clips/Player/"

def ref(path): return {"$ref": path}
def write_controller(name, data):
    path = os.path.join(ROOT, name + ".json")
    text = json.dumps(data, indent=2)
    with open(path, "w") as f:
        f.write(text + "\n")

def cond(p, mode, threshold=None):
    c = {"parameter": p, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c

# ---- Player ------------------------------------------------------------------------------------
FLOATS = ["Horizontal", "Vertical", "MoveSpeed", "Agility"]
ENUM = ["Horizontal", "Vertical", "MoveSpeed", "Agility", "IsHoldingBall", "Pass_R", "LongBall_R", "Shoot_R",
        "Shoot_L", "Tackling", "Tackled", "ThrowInIdle", "IsHappy", "Struggle", "Header_R", "Volley_R", "Spin",
        "GroundHeader_R", "Throw_R", "GKJumpLeft", "GKJumpRight", "GKMiss", "GKBallSave_Low", "GKDegage_R",
        "Pass_L", "LongBall_L", "Header_L", "GroundHeader_L", "Volley_L", "Throw_L", "GKDegage_L"]
BOOLS = ["IsHoldingBall", "ThrowInIdle", "IsHappy"]
DEFAULTS = {"MoveSpeed": 0.5, "Agility": 0.75}
params = []
for name in ENUM:
    if name in FLOATS:
        p = {"name": name, "type": "Float"}
        if name in DEFAULTS:
            p["defaultFloat"] = DEFAULTS[name]
    elif name in BOOLS:
        p = {"name": name, "type": "Bool"}
    else:
        p = {"name": name, "type": "Trigger"}
    params.append(p)
TRIGGERS = [n for n in ENUM if n not in FLOATS and n not in BOOLS]

KICKS = ["Pass_R", "Pass_L", "LongBall_R", "LongBall_L", "Shoot_R", "Shoot_L", "Header_R", "Header_L", "Volley_R",
         "Volley_L", "GroundHeader_R", "GroundHeader_L", "Throw_R", "Throw_L", "GKDegage_R", "GKDegage_L"]
# Being knocked over comes first when two triggers arrive in one frame.
ORDER = ["Tackled", "Struggle", "Tackling", "Spin", "GKJumpLeft", "GKJumpRight", "GKBallSave_Low", "GKMiss"] + KICKS
assert sorted(ORDER) == sorted(TRIGGERS), set(TRIGGERS) ^ set(ORDER)
EXIT = {"Tackled": (0.92, 0.2), "Struggle": (0.9, 0.2), "Tackling": (0.9, 0.2), "Spin": (0.85, 0.15),
        "GKJumpLeft": (0.92, 0.2), "GKJumpRight": (0.92, 0.2), "GKBallSave_Low": (0.85, 0.2), "GKMiss": (0.85, 0.2)}

def loco(name, run, dash):
    return {"name": name, "blendTree": {"type": "Freeform2D", "parameter": "Horizontal", "parameterY": "Vertical",
            "children": [
                {"clip": ref(CLIPS + "Idle"), "position": [0, 0]},
                {"clip": ref(CLIPS + run), "position": [0, 0.5]},
                {"clip": ref(CLIPS + dash), "position": [0, 1]},
                {"clip": ref(CLIPS + "Backpedal"), "position": [0, -0.6]},
                {"clip": ref(CLIPS + "SideStep_R"), "position": [0.6, 0]},
                {"clip": ref(CLIPS + "SideStep_L"), "position": [-0.6, 0]}]}}

def back_to_play(exit_time, duration):
    return [
        {"destination": "Dribble", "hasExitTime": True, "exitTime": exit_time, "duration": duration,
         "conditions": [cond("IsHoldingBall", "If")]},
        {"destination": "Locomotion", "hasExitTime": True, "exitTime": exit_time, "duration": duration}]

states = []
loc = loco("Locomotion", "Jog", "Sprint")
loc["transitions"] = [
    {"destination": "ThrowInIdle", "duration": 0.25, "conditions": [cond("ThrowInIdle", "If")]},
    {"destination": "Dribble", "duration": 0.25, "conditions": [cond("IsHoldingBall", "If")]}]
states.append(loc)
dri = loco("Dribble", "Dribble_Jog", "Dribble_Run")
dri["transitions"] = [
    {"destination": "ThrowInIdle", "duration": 0.25, "conditions": [cond("ThrowInIdle", "If")]},
    {"destination": "Locomotion", "duration": 0.25, "conditions": [cond("IsHoldingBall", "IfNot")]}]
states.append(dri)
states.append({"name": "ThrowInIdle", "clip": ref(CLIPS + "ThrowInIdle"), "transitions": [
    {"destination": "Dribble", "duration": 0.2, "conditions": [cond("ThrowInIdle", "IfNot"), cond("IsHoldingBall", "If")]},
    {"destination": "Locomotion", "duration": 0.2, "conditions": [cond("ThrowInIdle", "IfNot")]}]})
for name in ORDER:
    s = {"name": name, "clip": ref(CLIPS + name)}
    if name in KICKS:
        # Agility sets the pace of a kick: 0.75, the default, plays it at its authored speed.
        s["speed"] = 1.3333334
        s["speedParameter"] = "Agility"
        s["transitions"] = back_to_play(0.88, 0.15)
    else:
        s["transitions"] = back_to_play(*EXIT[name])
    states.append(s)
any_state = [{"name": n + "Transition", "destination": n, "duration": 0.1 if n in KICKS else 0.12,
              "conditions": [cond(n, "If")]} for n in ORDER]
UPPER = ["Spine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm",
         "RightLowerArm", "RightHand"]
player = {"$type": "AnimatorController", "parameters": params, "layers": [
    {"name": "Base Layer", "ikPass": True, "defaultState": "Locomotion", "states": states,
     "anyStateTransitions": any_state},
    {"name": "Celebration", "defaultWeight": 0, "mask": UPPER, "defaultState": "Dejected", "states": [
        {"name": "Dejected", "clip": ref(CLIPS + "Dejected"),
         "transitions": [{"destination": "Happy", "duration": 0.15, "conditions": [cond("IsHappy", "If")]}]},
        {"name": "Happy", "clip": ref(CLIPS + "Happy"),
         "transitions": [{"destination": "Dejected", "duration": 0.15, "conditions": [cond("IsHappy", "IfNot")]}]}]}]}
write_controller("PlayerController", player)

# ---- Walk-in ---------------------------------------------------------------------------------------
# The entrance's walkers: play's relaxed-walk share of "Vertical" (0.25) is a real walk, eased
# into from standing.
walk_in = {"$type": "AnimatorController", "parameters": [{"name": "Vertical", "type": "Float"}],
           "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [
               {"name": "Walk", "blendTree": {"type": "Simple1D", "parameter": "Vertical", "children": [
                   {"clip": ref(CLIPS + "Idle"), "threshold": 0},
                   {"clip": ref(CLIPS + "Walk"), "threshold": 0.25}]}}]}]}
write_controller("WalkInController", walk_in)

# ---- Intro line-up --------------------------------------------------------------------------------
POSES = ["Intro_HandsBehind", "Intro_ArmsCrossed", "Intro_HandsOnHips", "Intro_Clap", "Intro_Wave"]
intro = {"$type": "AnimatorController",
         "parameters": [{"name": "id%d" % i, "type": "Trigger"} for i in range(5)],
         "layers": [{"name": "Base Layer", "defaultState": "Idle",
                     "states": [{"name": "Idle", "clip": ref(CLIPS + "Intro_Idle")}] +
                               [{"name": "id%d" % i, "clip": ref(CLIPS + POSES[i])} for i in range(5)],
                     "anyStateTransitions": [{"name": "id%dTransition" % i, "destination": "id%d" % i,
                                              "duration": 0.3, "conditions": [cond("id%d" % i, "If")]}
                                             for i in range(5)]}]}
write_controller("IntroController", intro)


# ---- Property animators: the name label, the ball model, the house-ad banner ---------------------
# The label toggles its children "Name" and "Offside"; the ball model's animator rolls its own
# object about x; the banner wiggles its own object about z when "animate" fires.
def write_clip(folder, name, data):
    write(folder, name, data)

def active_clip(path, value):
    return {"$type": "AnimationClip", "length": 0.1, "properties": [
        {"path": path, "property": "active", "curve": [[0, value]]}]}

write_clip("Label", "NameShown", active_clip("Name", 1))
write_clip("Label", "NameHidden", active_clip("Name", 0))
write_clip("Label", "OffsideShown", active_clip("Offside", 1))
write_clip("Label", "OffsideHidden", active_clip("Offside", 0))
write_clip("Ball", "Dribble", {"$type": "AnimationClip", "length": 1, "loop": True, "properties": [
    {"path": "", "property": "localEulerAngles.x", "curve": {"linear": [[0, 0], [1, 360]]}}]})
write_clip("HouseAd", "Animate", {"$type": "AnimationClip", "length": 0.6, "properties": [
    {"path": "", "property": "localEulerAngles.z",
     "curve": [[0, 0], [0.1, 5], [0.22, -4], [0.34, 3], [0.46, -1.5], [0.6, 0]]}]})

def toggle(layer, param, shown, hidden):
    return {"name": layer, "defaultState": "Hidden", "states": [
        {"name": "Hidden", "clip": ref(hidden),
         "transitions": [{"destination": "Shown", "duration": 0, "conditions": [cond(param, "If")]}]},
        {"name": "Shown", "clip": ref(shown),
         "transitions": [{"destination": "Hidden", "duration": 0, "conditions": [cond(param, "IfNot")]}]}]}

write_controller("PlayerLabelController", {
    "$type": "AnimatorController",
    "parameters": [{"name": "ShowName", "type": "Bool"}, {"name": "ShowOffside", "type": "Bool"}],
    "layers": [toggle("Name", "ShowName", "Animation/Clips/Label/NameShown", "Animation/Clips/Label/NameHidden"),
               toggle("Offside", "ShowOffside", "Animation/Clips/Label/OffsideShown",
                      "Animation/Clips/Label/OffsideHidden")]})
# 1.45 turns a second per m/s: a ball of 0.11 m radius rolling at the carrier's speed.
write_controller("BallController", {
    "$type": "AnimatorController", "parameters": [{"name": "Speed", "type": "Float"}],
    "layers": [{"name": "Base Layer", "states": [
        {"name": "Dribble", "clip": ref("Animation/Clips/Ball/Dribble"), "speed": 1.45, "speedParameter": "Speed"}]}]})
write_controller("HouseAdController", {
    "$type": "AnimatorController", "parameters": [{"name": "animate", "type": "Trigger"}],
    "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle"},
        {"name": "Animate", "clip": ref("Animation/Clips/HouseAd/Animate"),
         "transitions": [{"destination": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0}]}],
        "anyStateTransitions": [{"name": "animateTransition", "destination": "Animate", "duration": 0,
                                 "canTransitionToSelf": True, "conditions": [cond("animate", "If")]}]}]})
