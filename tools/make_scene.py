#!/usr/bin/env python3
"""Writes assets/scene.json, the match scene: pitch, goals, trigger volumes, both teams, keepers,
balls, cameras, sounds, commentary table and every UI panel.

Edit the tables at the top (teams, formation, commentary lines) and run
    python3 tools/make_scene.py
to rebuild the scene; or edit assets/scene.json directly (assets/README.md describes the format).

World axes: x across the pitch, y up, z along it. The pitch is x in [-9.5, 9.5], z in [-15, 15].
The R end is +z: the right group defends the +z goal (GateRG) and attacks the -z goal (GateLG).
"""
import json
import math
import os
import sys

HALF_W, HALF_L = 9.5, 15.0          # touch lines at x = +-9.5, goal lines at z = +-15
GOAL_HALF_W, GOAL_H, GOAL_DEPTH = 1.0, 0.8, 0.6
BOARD_GAP = 2.5                     # boards stand this far outside the lines
BOARD_T, FOLLOW_T = 0.2, 0.3        # the fixed boards' and the sliding boards' thickness
STAND_BACK_X, STAND_BACK_Z = 18.5, 23.0  # the stands' back walls beside and behind the pitch
# Out-of-play volumes reach this high: no kick clears them, so every ball over a line is out.
VOLUME_H = 40.0
NAV_MARGIN = 1.5                    # walkable area beyond the lines
# Off the pitch, below the ground, inside no trigger volume. It lies under the halfway line so that
# the formations, which follow the ball along the pitch, stand in their kick-off shape while the
# ball is parked (throw-ins, corners, breaks).
PARKING = (0.0, -5.0, 0.0)
# The ball: radius and the place of the fake ball at a footballer's feet. The fake ball sits on the
# ground just beyond the carrier's body, so a computer chaser can step onto it (a tackle needs the
# chaser's feet within 0.1 of the ball's centre; a ball centre higher than 0.1 above the ground
# could never be tackled).
BALL_R = 0.06
# The ball camera: its vertical field of view, how far it looks down, and its starting offset,
# the far zoom level's.
BALL_CAM_FOV, BALL_CAM_PITCH = 55, 40
BALL_CAM_START_LEVEL, BALL_CAM_START = 3, (6.2, 5.2, 0)
BALL_SIZE = [2 * BALL_R] * 3
FAKE_BALL_AT = (0, BALL_R, 0.35)

# ------------------------------------------------------------------ teams

RIGHT_TEAM = {
    "name": "Azure FC", "prefix": "R", "shirt": [0.15, 0.35, 0.85], "shorts": [0.95, 0.95, 0.95],
    "flag": "isRG", "yaw": 180.0, "kornerMan": "R8",
    "players": [  # object, name, shirt number
        ("R1", "Aren Voss", "2"), ("R2", "Bram Okafor", "4"), ("R3", "Caio Lindqvist", "5"),
        ("R4", "Dario Mensah", "3"), ("R5", "Emil Kasprzak", "7"), ("R6", "Felix Armand", "6"),
        ("R7", "Gus Tamura", "8"), ("R8", "Hector Quill", "11"), ("R9", "Ivo Santeri", "9"),
        ("R10", "Jonah Reyes", "10"),
    ],
}
LEFT_TEAM = {
    "name": "Crimson United", "prefix": "L", "shirt": [0.80, 0.10, 0.12], "shorts": [0.08, 0.08, 0.08],
    "flag": "isLG", "yaw": 0.0, "kornerMan": "L8",
    "players": [
        ("L1", "Kofi Adjei", "2"), ("L2", "Lars Moberg", "4"), ("L3", "Marco Vitale", "5"),
        ("L4", "Nils Ekstrom", "3"), ("L5", "Omar Haddou", "7"), ("L6", "Pavel Horak", "6"),
        ("L7", "Quentin Marsh", "8"), ("L8", "Rafael Duarte", "11"), ("L9", "Sami Korhonen", "9"),
        ("L10", "Tiago Brandao", "10"),
    ],
}
# ------------------------------------------------------------------ match tuning
# Values the game logic reads from the scene. They were chosen by playing many headless matches
# with the autopilot (tools: build-*/bin/football --headless --autopilot --until full-time).

# Formation places (x, distance from the own goal line): a 4-4-2 in the kick-off shape, all in the
# own half. The block slides after the ball (FOLLOW_* below), so the back four stand in front of
# the shooting zone when defending and the forwards reach the box when attacking.
FORMATION = [(-6.0, 8.0), (-2.0, 7.5), (2.0, 7.5), (6.0, 8.0),
             (-6.5, 11.0), (-2.5, 10.5), (2.5, 10.5), (6.5, 11.0),
             (-2.0, 13.5), (2.0, 13.5)]
# How far each formation block slides after the ball along the pitch: towards the goal it
# attacks and back towards its own; how far ahead of the ball it stands (towards the goal it
# attacks, so a carrier has team-mates in front); and how quickly it follows (per second).
FOLLOW_ATTACK, FOLLOW_DEFEND, FOLLOW_LEAD, FOLLOW_SPEED = 8.0, 1.0, 2.0, 1.5
# Footballers' kicks, as impulses on the ball (mass 1.3, see build_balls_and_cameras):
# - passForce 7: a pass leaves at 5.4 units/s and rolls about 9 units, far enough to reach a
#   team-mate in the next line, or to run out of play when it is misdirected; throw-ins, crosses
#   and corners use it too (the default 5 rolled 4 units: the passer took its own pass back).
# - shootForce 20: a shot at 15 units/s.
# - errorAmount 0.4: shots spread by up to about 22 degrees. About a third of all shots miss wide
#   or over the bar (goal kicks); at 0.3 nearly every shot was on target and most were caught.
# - airPassAngle 30: crosses and throw-ins drop a few units away.
KICKS = dict(passForce=7.0, shootForce=20.0, errorAmount=0.4, airPassAngle=30.0)
# Running at 4 (not 5) gives the chasers (sent at 2) a chance against a carrier, and a computer
# attack from its own half runs long enough to go through its whole cycle (run, dribble, pass).
WALK_SPEED, RUN_SPEED = 2.0, 4.0
# The footballers' navigation agents. A chaser wins the ball by bringing its feet within 0.1 of the
# ball's centre, 0.35 in front of the carrier; the crowd keeps neighbours apart over 8 radii and
# slows an agent over the last 2 radii of its run. At radius 0.15 a chaser closing on a standing
# carrier was held about 0.13 short of the ball (and 0.6 short coming from behind) and never
# tackled; at 0.1 it reaches the ball from every side. It stops within 0.05 of its mark.
AGENT = dict(speed=2, acceleration=12, angularSpeed=720, stoppingDistance=0.05, radius=0.1, height=0.6)
# Goalkeepers (measured over 100 matches per level and side with the autopilot):
# - minFarGet 0.3: the catch radius, measured from the keeper's feet. At 0.7 the keepers caught
#   three shots in four (nine in ten on hard) and most matches on the higher levels ended 0-0;
#   at 0.3 they catch about a third of all shots and a quarter of all shots score. A small radius
#   also lets the difficulty's dead zone (0.12 / 0.05 / 0 of the computer's keeper) tell: the easy
#   keeper lets in clearly more than the hard one.
# - followSpeed 10: the keeper closes half the gap to the ball's line in about four frames, so a
#   shot across him can beat him before he gets there (at 20 he was always in line already).
# - throwPower 7 towards a point 7 from the goal line, spread 4.5 each way: the throw lands about
#   5 units out and rolls on among both sides' footballers, where either side may win
#   it; at 5 the keeper's own defenders took nearly every throw and the side that defended kept
#   the ball for the next attack.
KEEPER = dict(followSpeed=10.0, minFarGet=0.3, throwTo=8.0, errorRadius=4.5, throwPower=7.0)
# - The parry: a shot at 8 units/s or more that comes within 0.7 of the keeper's feet (beyond or
#   inside the catch radius) is pushed away wide at 6 units/s, three times in ten. Nothing else gives the
#   defending side the last touch before a goal-line exit, so without it corners were rare.
PARRY = dict(parryReach=0.7, parrySpeed=8.0, parryChance=0.3, parryPower=6.0)
# How wide the computer's two dribble points stand on the halfway line.
DRIBBLE_X = 6.0
KEEPERS = [  # object, end sign (+1 = R end), name, number, colour, flag
    ("KeeperR", +1, "Hugo Brandt", "1", [0.10, 0.70, 0.30], "iam_RG"),
    ("KeeperL", -1, "Luca Ferro", "1", [0.95, 0.85, 0.10], "iam_LG"),
]

# ------------------------------------------------------------------ commentary (position: line)

COMMENTARY = [
    "And here we are.",                                        # 0  not used
    "Good evening and welcome to tonight's match!",            # 1  cue 0: introduction opening
    "A full house here tonight, welcome along!",               # 2
    "Welcome to the stadium, what a night for football!",      # 3
    "What a touch.",                                           # 4  not used
    "Lovely stuff.",                                           # 5  not used
    "And we're under way!",                                    # 6  cue 2: kick-off
    "The referee blows, and off we go!",                       # 7
    "Kick-off, and the match is on!",                          # 8
    "Nice pass.",                                              # 9  cue 3: pass
    "Played forward.",                                         # 10
    "They're knocking it about nicely.",                       # 11 cue 6: computer passing move
    "Won it back!",                                            # 12 cue 7: ball won
    "Great tackle!",                                           # 13
    "Stolen away!",                                            # 14
    "Here comes the cross!",                                   # 15 cue 8: cross
    "Swung into the box!",                                     # 16
    "Lofted in!",                                              # 17
    "Shoots!",                                                 # 18 cue 4: close-range shot
    "A strike from close in!",                                 # 19
    "He lets fly!",                                            # 20
    "Having a go from distance!",                              # 21 cue 5: long-range shot
    "Looking for an opening.",                                 # 22 not used
    "Safe hands from the keeper.",                             # 23 cue 9: keeper gathers
    "The keeper claims it.",                                   # 24
    "Gathered up by the goalkeeper.",                          # 25
    "The keeper will restart play.",                           # 26 cue 10: keeper restart
    "Goal kick coming up.",                                    # 27
    "GOAL! What a finish!",                                    # 28 cue 11: goal
    "It's in the back of the net!",                            # 29
    "GOAL! The crowd goes wild!",                              # 30
    "He scores! Brilliant!",                                   # 31
    "What a goal that is!",                                    # 32
    "GOAL! Unstoppable!",                                      # 33
    "Oh no, it's gone in off a defender!",                     # 34 cue 12: goal off the defence
    "An own goal! Disaster!",                                  # 35
    "It deflects in, cruel luck!",                             # 36
    "Let's see that again.",                                   # 37 cue 13: goal replay
    "Here's the replay.",                                      # 38
    "The second half is under way.",                           # 39 cue 14: second half
    "We're back for the second half.",                         # 40
    "Throw-in.",                                               # 41 cue 15: throw-in awarded
    "Over the goal line.",                                     # 42 cue 17: goal-line exit
    "Corner kick.",                                            # 43 cue 16: corner awarded
    "Taken quickly, play goes on.",                            # 44 cue 19: throw-in taken
    "The corner is swung in!",                                 # 45 cue 18: corner kicked
    "Plenty of time left.",                                    # 46 not used
    "Both sides looking sharp.",                               # 47 not used
    "Tidy football.",                                          # 48 not used
    "The crowd are enjoying this.",                            # 49 not used
    "He's in the box!",                                        # 50 cue 21: attack, near
    "Building an attack.",                                     # 51 cue 20: attack, far
    "Driving forward.",                                        # 52 cue 22: spare attack cue
    "Into the final third.",                                   # 53
    "Closing in on goal!",                                     # 54 cue 22 and cue 23: attack, middle
    "Right in front of goal!",                                 # 55 cue 24: attack, close
    "That's the half-time whistle.",                           # 56 half time: opening
    "All square at the break.",                                # 57 half time: level
    "Azure FC lead at half time.",                             # 58 half time: right group ahead
    "Crimson United lead at half time.",                       # 59 half time: left group ahead
    "The referee blows for full time!",                        # 60 full time: opening
    "It ends all square.",                                     # 61 full time: level
    "Azure FC take the win!",                                  # 62 full time: right group ahead
    "Crimson United take the win!",                            # 63 full time: left group ahead
    "Thanks for joining us, goodnight!",                       # 64 full time: closing
    "See you after the break.",                                # 65 half time: closing
    "The teams are out, and the stage is set.",                # 66 cue 1: introduction follow-up
]
CROWD = ["pre-match crowd murmur", "match crowd", "goal roar", "interval crowd"]

# ------------------------------------------------------------------ helpers

clips = {}
objects = []


def r3(v):
    return [round(float(c), 3) for c in v]


def look(frm, to):
    """[pitch, yaw, roll] in degrees turning +z from `frm` towards `to` (positive pitch looks down)."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def obj(name, components=(), pos=(0, 0, 0), rot=None, tag=None, active=True, children=None, note=None):
    o = {"name": name}
    if note:
        o["#"] = note
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def clip(name, duration, trace, text=None, file=None):
    c = {"duration": round(duration, 2), "file": file or f"sounds/{trace}.ogg", "trace": trace}
    if text:
        c["text"] = text
    clips[name] = c
    return name


def spoken(text):
    return min(3.0, max(1.5, 1.0 + 0.055 * len(text)))


def box(name, center, size, trigger=False, tag=None, mesh=None, color=None, note=None, extra=()):
    comps = [comp("BoxCollider", size=r3(size), isTrigger=trigger)] + list(extra)
    if mesh:
        comps.append(comp("MeshRenderer", mesh=mesh, color=color or [0.9, 0.9, 0.9], size=r3(size)))
    return obj(name, comps, pos=center, tag=tag, note=note)


# ------------------------------------------------------------------ UI helpers (1280 x 720, top left)

def rect(x, y, w, h, color=(0.05, 0.05, 0.05), alpha=0.0, layer=0):
    return comp("UIRect", x=x, y=y, w=w, h=h, color=list(color), alpha=alpha, layer=layer)


def anchored(o, anchor):
    """Keeps every rectangle of `o` and its children at the screen edges `anchor` names (a
    rectangle spanning the whole design width or height stretches on any screen shape)."""
    for c in o.get("components", []):
        if c["type"] == "UIRect" and "anchor" not in c:
            c["anchor"] = anchor
    for child in o.get("children", []):
        anchored(child, anchor)
    return o


def text(name, s, x, y, w, h, size=28, layer=0, align=0, color=(1, 1, 1), active=True):
    return obj(name, [rect(x, y, w, h, layer=layer), comp("UIText", text=s, size=size, align=align, color=list(color))],
               active=active)


def button(name, label, x, y, w, h, target, method, arg=None, layer=0, extra=(), more=()):
    """A tappable control; `more` adds further (target, method, arg) bindings run by the same tap."""
    assert h >= 90, name
    comps = [rect(x, y, w, h, color=(0.12, 0.30, 0.55), alpha=0.9, layer=layer)]
    for t, m, a in [(target, method, arg)] + list(more):
        b = comp("UIButton", target=t, method=m, label=label)
        if a is not None:
            b["arg"] = a
        comps.append(b)
    comps += list(extra)
    return obj(name, comps)


def mark(name, place, w, h, layer):
    """A selection mark: its rectangle sits at its object's position, which the menu moves."""
    return obj(name, [rect(0, 0, w, h, color=(1.0, 0.85, 0.1), alpha=1.0, layer=layer)], pos=place)


def place(name, p):
    return obj(name, pos=p)


def panel(name, children, active, r=None, extra=(), note=None):
    comps = ([r] if r else []) + list(extra)
    return obj(name, comps, active=active, children=children, note=note)


MAN = "GameManager"
# The slideshow's pictures (assets/pictures/NAME.png, rendered from this scene by tools/make-pictures.sh).
SLIDES = ["stadium", "lineup", "celebration"]
WEBSITE = "https://example.org/football"
CLOCK = "MatchClock"

# ------------------------------------------------------------------ pitch, goals, boards, triggers


def build_pitch():
    w, l = HALF_W, HALF_L
    objects.append(obj("Pitch", [
        comp("MeshRenderer", mesh="pitch", color=[0.20, 0.55, 0.22], color2=[0.95, 0.95, 0.95], size=[2 * w, 0.01, 2 * l]),
        comp("NavSurface", size=[2 * (w + NAV_MARGIN), 0, 2 * (l + NAV_MARGIN)]),
        comp("BoxCollider", center=[0, -0.5, 0], size=[60, 1, 60]),
    ], note="ground: the walkable area reaches 1.5 beyond the lines"))
    bx, bz = w + BOARD_GAP, l + BOARD_GAP
    t = BOARD_T
    for name, c, s in [("Board_East", (bx, 0.5, 0), (t, 1.0, 2 * bz + t)),
                       ("Board_West", (-bx, 0.5, 0), (t, 1.0, 2 * bz + t)),
                       ("Board_North", (0, 0.5, bz), (2 * bx + t, 1.0, t)),
                       ("Board_South", (0, 0.5, -bz), (2 * bx + t, 1.0, t))]:
        objects.append(box(name, c, s, mesh="box", color=[0.85, 0.85, 0.9]))
    # A walled tray under the parking point: a ball parked with its velocity kept (a keeper's
    # catch) stays there instead of falling forever.
    px, py, pz = PARKING
    tray = [("ParkingTray_Floor", (px, py - 0.6, pz), (8, 1, 8)),
            ("ParkingTray_WallE", (px + 4, py, pz), (0.2, 1.5, 8)), ("ParkingTray_WallW", (px - 4, py, pz), (0.2, 1.5, 8)),
            ("ParkingTray_WallN", (px, py, pz + 4), (8, 1.5, 0.2)), ("ParkingTray_WallS", (px, py, pz - 4), (8, 1.5, 0.2))]
    objects.append(obj("ParkingTray", children=[box(n, c, sz) for n, c, sz in tray]))
    for end, sign in (("R", 1), ("L", -1)):
        build_goal(end, sign)
    build_out_boxes()


def build_goal(end, s):
    l, gw, gh, gd = HALF_L, GOAL_HALF_W, GOAL_H, GOAL_DEPTH
    zc = s * (l + gd / 2)
    parts = [
        (f"Goal_{end}_PostU", (gw + 0.05, gh / 2, s * l), (0.1, gh, 0.1)),
        (f"Goal_{end}_PostD", (-gw - 0.05, gh / 2, s * l), (0.1, gh, 0.1)),
        (f"Goal_{end}_Bar", (0, gh + 0.05, zc), (2 * gw + 0.2, 0.1, gd)),
        (f"Goal_{end}_NetBack", (0, gh / 2, s * (l + gd + 0.05)), (2 * gw + 0.2, gh, 0.1)),
        (f"Goal_{end}_NetU", (gw + 0.1, gh / 2, zc), (0.1, gh, gd)),
        (f"Goal_{end}_NetD", (-gw - 0.1, gh / 2, zc), (0.1, gh, gd)),
    ]
    objects.append(obj(f"Goal_{end}", [comp("MeshRenderer", mesh="goal", color=[1, 1, 1], size=[2 * gw, gh, gd])],
                       pos=(0, 0, zc), rot=(0, 0 if s > 0 else 180, 0)))
    for name, c, sz in parts:
        objects.append(box(name, c, sz))
    # The goal mouth: a ball wholly over the line inside the frame.
    objects.append(box(f"colider_Gate_{end}", (0, gh / 2, s * (l + 0.35)), (2 * gw, gh, 0.4), trigger=True,
                       tag="gollColider"))
    # Goal-line volumes beside the goal (u: +x half, d: -x half); each also closes the space above
    # and behind its half of the goal, so a ball over the bar is a goal-line exit too.
    for half, hx in (("u", 1), ("d", -1)):
        beside_w = HALF_W + 1.0 - (gw + 0.1)
        # Over the bar: from the top of the crossbar up (a ball under the bar is in the goal mouth).
        above_lo, above_hi = gh + 0.1, VOLUME_H
        extra = [comp("BoxCollider", center=r3((hx * (gw + 0.1) / 2, (above_lo + above_hi) / 2, 0)),
                      size=r3((gw + 0.1, above_hi - above_lo, 1.0)), isTrigger=True),
                 comp("BoxCollider", center=r3((hx * (gw + 0.1) / 2, VOLUME_H / 2, s * 1.5)),
                      size=r3((gw + 0.1, VOLUME_H, 2.0)), isTrigger=True)]
        objects.append(obj(f"KN_{end}{half}", [
            comp("BoxCollider", center=r3((hx * (gw + 0.1 + beside_w / 2), VOLUME_H / 2, 0)),
                 size=r3((beside_w, VOLUME_H, 1.0)), isTrigger=True)] + extra, pos=(0, 0, s * (l + 0.6)), tag="KornerBox"))
    # Aim point of the goal, just inside the mouth.
    objects.append(place(f"Gate{end}G", (0, 0.35, s * (l + 0.3))))


def stretch_z(n):
    """Centre z of touch-line stretch n (1..6 on the +x line, 7..12 on the -x line), -z end first."""
    k = (n - 1) % 6
    return -HALF_L + 2.5 + 5.0 * k


def stretch_x(n):
    return HALF_W if n <= 6 else -HALF_W


def build_out_boxes():
    for n in range(1, 13):
        x = stretch_x(n)
        sx = 1 if x > 0 else -1
        objects.append(box(f"OB_{n}", (sx * (HALF_W + 0.6), VOLUME_H / 2, stretch_z(n)), (1.0, VOLUME_H, 5.1), trigger=True,
                           tag="OutBox"))


# ------------------------------------------------------------------ restart spots and cameras

def build_restart_points():
    pts = [place("ThrowIn_0", (0, 0, 0))]
    for n in range(1, 13):
        x = stretch_x(n)
        pts.append(place(f"ThrowIn_{n}", (x - (0.15 if x > 0 else -0.15), 0, stretch_z(n))))
    corners = [("Corner_Rd", (-HALF_W + 0.3, 0, HALF_L - 0.3)), ("Corner_Ru", (HALF_W - 0.3, 0, HALF_L - 0.3)),
               ("Corner_Ld", (-HALF_W + 0.3, 0, -HALF_L + 0.3)), ("Corner_Lu", (HALF_W - 0.3, 0, -HALF_L + 0.3)),
               ("CornerFacing_R", (0, 0, HALF_L - 3.0)), ("CornerFacing_L", (0, 0, -HALF_L + 3.0))]
    pts += [place(n, p) for n, p in corners]
    objects.append(obj("RestartSpots", children=pts, note="throw-in spots 0..12, corner spots and facing points"))
    cams = []
    # Each corner camera stands high behind its corner, outside the touch line, and looks between
    # the flag and the penalty spot: the taker at the flag and the box with its receivers in view.
    for name, (sx, sz) in (("KornerCam_Rd", (-1, 1)), ("KornerCam_Ru", (1, 1)), ("KornerCam_Ld", (-1, -1)),
                           ("KornerCam_Lu", (1, -1))):
        p = (sx * (HALF_W + 2.5), 7.5, sz * (HALF_L + 4.5))
        at = (sx * (HALF_W - 2.5), 0, sz * (HALF_L - 1.5))
        cams.append(obj(name, [comp("Camera", depth=5, fieldOfView=60)], pos=p, rot=look(p, at), active=False))
    # Each goal camera looks down from the +x side (the ball camera's) at the keeper taking the
    # goal kick in front of his goal, with the box and the pitch ahead in view: he and the ball
    # stand clear of the controls in the lower corners and of the caption band.
    for end, s in (("R", 1), ("L", -1)):
        p = (8.0, 5.5, s * HALF_L)
        cams.append(obj(f"GoalCam_{end}", [comp("Camera", depth=5, fieldOfView=55)], pos=p,
                        rot=look(p, (-1.0, 0, s * (HALF_L - 4.0))), active=False))
    objects.append(obj("SetPieceCameras", children=cams))


# ------------------------------------------------------------------ teams and keepers

def footballer_states():
    return {"default": "Idle", "states": [
        {"name": "Idle", "length": 2.0, "loop": True}, {"name": "Walk", "length": 1.0, "loop": True},
        {"name": "Run", "length": 0.7, "loop": True}, {"name": "Pass", "length": 0.6, "loop": False},
        {"name": "Shoot", "length": 0.8, "loop": False}, {"name": "out", "length": 1.0, "loop": False},
        {"name": "korner", "length": 0.8, "loop": False}, {"name": "take", "length": 0.5, "loop": False},
        {"name": "Happy1", "length": 2.0, "loop": True}, {"name": "Happy2", "length": 2.4, "loop": True},
        {"name": "Happy3", "length": 1.8, "loop": True}, {"name": "Happy4", "length": 2.2, "loop": True},
        {"name": "Sad1", "length": 2.5, "loop": True}, {"name": "Sad2", "length": 3.0, "loop": True}]}


def keeper_states():
    return {"default": "g_Idle", "states": [
        {"name": "g_Idle", "length": 2.0, "loop": True}, {"name": "g_jumpL", "length": 1.0, "loop": False},
        {"name": "g_jumpR", "length": 1.0, "loop": False}, {"name": "g_take", "length": 0.6, "loop": False},
        {"name": "g_shootU", "length": 0.8, "loop": False}, {"name": "g_shootD", "length": 0.8, "loop": False}]}


def build_team(team):
    sign = 1 if team["prefix"] == "R" else -1
    homes, players = [], []
    for (oname, name, number), (fx, fd) in zip(team["players"], FORMATION):
        home = (fx * sign * -1 if sign > 0 else fx, 0, sign * (HALF_L - fd))
        homes.append(place(f"{oname}_Home", home))
        normal = clip(f"name_{oname}_normal", 1.0, f"name/{oname}/normal", name + ".")
        high = clip(f"name_{oname}_high", 1.2, f"name/{oname}/high", name + "!")
        p = comp("player", walkSpeed=WALK_SPEED, runSpeed=RUN_SPEED, Name=name, Number=number, **{team["flag"]: True},
                 kornerMan=oname == team["kornerMan"], format_position=f"{oname}_Home",
                 BallFake=f"{oname}_BallFake", BallFakeOut=f"{oname}_BallFakeOut",
                 auNameNormal=f"{oname}_VoiceNormal", auNameHight=f"{oname}_VoiceHigh",
                 _man=MAN, _sed="Commentary", **KICKS)
        players.append(obj(oname, [
            comp("MeshRenderer", mesh="figure", color=team["shirt"], color2=team["shorts"], size=[0.3, 0.6, 0.3]),
            comp("Animator", controller="footballer"),
            comp("NavAgent", **AGENT),
            p,
        ], pos=home, rot=(0, team["yaw"], 0), tag="Player", children=[
            obj(f"{oname}_BallFake", [comp("MeshRenderer", mesh="ball", color=[1, 1, 1], size=BALL_SIZE, enabled=False)],
                pos=FAKE_BALL_AT),
            obj(f"{oname}_BallFakeOut", [comp("MeshRenderer", mesh="ball", color=[1, 1, 1], size=BALL_SIZE,
                                              enabled=False)], pos=(0, 0.75, 0.05)),
            obj(f"{oname}_VoiceNormal", [comp("AudioSource", clip=normal, traceName=f"voice/{oname}/normal")]),
            obj(f"{oname}_VoiceHigh", [comp("AudioSource", clip=high, traceName=f"voice/{oname}/high")]),
        ]))
    # The formation places move as one block along the pitch after the ball (the team's following
    # group): far up the pitch when attacking, a little back when defending; the kick-off shape
    # when the group rests (stoppages, a keeper holding the ball).
    lo, hi = (-FOLLOW_ATTACK, FOLLOW_DEFEND) if sign > 0 else (-FOLLOW_DEFEND, FOLLOW_ATTACK)
    objects.append(obj(f"{team['name']} formation", [
        comp("FollowOnZ", target="Ball", followDistance=sign * FOLLOW_LEAD, minZ=lo, maxZ=hi, followSpeed=FOLLOW_SPEED)],
        children=homes, note="formation places of " + team["name"] + ", following the ball along z"))
    objects.append(obj(f"{team['name']} players", children=players, note=team["name"] + ": the " +
                       ("right group (R end, +z)" if sign > 0 else "left group (L end, -z)")))


def build_keepers():
    for oname, s, name, number, color, flag in KEEPERS:
        end = "R" if s > 0 else "L"
        gl = (0, 0, s * (HALF_L - 0.3))
        k = comp("goler", target="Ball", minX=-0.79, maxX=0.84, followSpeed=KEEPER["followSpeed"],
                 minFarGet=KEEPER["minFarGet"], distanceBall=5.0,
                 FakeBall_hand=f"{oname}_BallHand", FakeBall_gn=f"{oname}_BallGround",
                 rightPoint=f"{oname}_RightSide", leftPoint=f"{oname}_LeftSide", camGate=f"GoalCam_{end}",
                 Name=name, Number=number, **{flag: True}, _man=MAN, _sed="Commentary",
                 targetPoint=[0, 0, s * KEEPER["throwTo"]], errorRadius=KEEPER["errorRadius"],
                 throwPower=KEEPER["throwPower"], **PARRY)
        hidden_ball = {"mesh": "ball", "color": [1, 1, 1], "size": BALL_SIZE, "enabled": False}
        objects.append(obj(oname, [
            comp("MeshRenderer", mesh="keeper", color=color, color2=[0.1, 0.1, 0.1], size=[0.32, 0.62, 0.32]),
            comp("Animator", controller="keeper"), k,
        ], pos=gl, rot=(0, 180 if s > 0 else 0, 0), tag="Goalkeeper", children=[
            obj(f"{oname}_BallHand", [comp("MeshRenderer", **hidden_ball)], pos=(0, 0.45, 0.2)),
            obj(f"{oname}_BallGround", [comp("MeshRenderer", **hidden_ball)], pos=(0, BALL_R, 0.35)),
            obj(f"{oname}_RightSide", pos=(0.8, 0.3, 0)),
            obj(f"{oname}_LeftSide", pos=(-0.8, 0.3, 0)),
            obj(f"{oname}_GloveR", [comp("MeshRenderer", mesh="box", size=[0.06, 0.06, 0.06])], pos=(0.2, 0.4, 0),
                tag="Mafsal"),
            obj(f"{oname}_GloveL", [comp("MeshRenderer", mesh="box", size=[0.06, 0.06, 0.06])], pos=(-0.2, 0.4, 0),
                tag="Mafsal"),
        ]))


# ------------------------------------------------------------------ balls, markers, cameras, stands

def build_balls_and_cameras():
    objects.append(obj("Ball", [
        comp("Rigidbody", mass=1.3, radius=BALL_R, linearDamping=0.12, angularDamping=0.5, restitution=0.5,
             friction=0.6, rollingFriction=0.003),
        comp("MeshRenderer", mesh="ball", color=[1, 1, 1], color2=[0.1, 0.1, 0.1], size=BALL_SIZE),
        comp("ball", allOutPoints=[f"ThrowIn_{n}" for n in range(13)],
             allKornerPoints=["Corner_Rd", "Corner_Ru", "Corner_Ld", "Corner_Lu", "CornerFacing_R", "CornerFacing_L"],
             allKornercamera=["KornerCam_Rd", "KornerCam_Ru", "KornerCam_Ld", "KornerCam_Lu"], _man=MAN),
    ], pos=(0, BALL_R, 0), tag="Ball", note="the real ball: a 20 impulse gives about 15 units/s"))
    objects.append(obj("BallReplay", [comp("MeshRenderer", mesh="ball", color=[1, 1, 1], size=BALL_SIZE,
                                           enabled=False)], pos=(0, BALL_R, 0)))
    objects.append(obj("BallDummy", [comp("MeshRenderer", mesh="ball", color=[1, 1, 1], size=BALL_SIZE)],
                       pos=PARKING))
    objects.append(place("ParkingPoint", PARKING))
    objects.append(place("CenterSpot", (0, BALL_R, 0)))
    # The computer attacks whichever goal the user does not, so its dribble points sit on both
    # flanks at the halfway line, which lies on its way to either goal.
    objects.append(place("Drible_up", (DRIBBLE_X, 0, 0)))
    objects.append(place("Drible_dn", (-DRIBBLE_X, 0, 0)))
    objects.append(obj("ArrowPlayer", [comp("MeshRenderer", mesh="marker", color=[1.0, 0.85, 0.1], size=[0.25, 0.1, 0.25])],
                       pos=PARKING))
    objects.append(obj("ArrowFPlayer", [comp("MeshRenderer", mesh="marker", color=[0.2, 0.9, 1.0], size=[0.25, 0.1, 0.25])],
                       pos=PARKING))
    # The view starts at the far zoom level's offset (Far: (6.2, 5.2, 0), along the 40 degree line
    # of sight): with this field of view a 16:9 picture spans half the pitch's length at the
    # ball, high enough that the footballers between the camera and the ball stay small and
    # little sky is drawn. Mid and Near span a third and a sixth.
    cam_pos = (BALL_CAM_START[0], BALL_R + BALL_CAM_START[1], BALL_CAM_START[2])
    objects.append(obj("BallCamera", [comp("Camera", depth=0, fieldOfView=BALL_CAM_FOV),
                                      comp("ballCam", smoothSpeed=0.125, offset=list(BALL_CAM_START), _man=MAN)],
                       pos=cam_pos, rot=(BALL_CAM_PITCH, -90, 0), tag="MainCamera",
                       note=f"watches from the +x side, looking along -x and {BALL_CAM_PITCH} degrees down"))
    # Advertising boards along both touch lines that slide with the play (scenery: the Manager's
    # following groups are the two formations, which the goal sequence and the keepers send back
    # to their kick-off shape).
    # They stand right behind the fixed boards, and the stands begin right behind them (behind
    # the fixed boards at the ends): no strip of ground shows between the boards and the crowd.
    follow_x = HALF_W + BOARD_GAP + BOARD_T / 2 + FOLLOW_T / 2
    for name, x in (("FollowBoards_R", follow_x), ("FollowBoards_L", -follow_x)):
        objects.append(obj(name, [comp("MeshRenderer", mesh="stand", color=[0.95, 0.55, 0.1], color2=[0.1, 0.1, 0.3],
                                       size=[FOLLOW_T, 0.8, 10.0]),
                                  comp("FollowOnZ", target="Ball", followDistance=0, minZ=-10, maxZ=10, followSpeed=3)],
                           pos=(x, 0.4, 0)))
    side_front = follow_x + FOLLOW_T / 2              # the follow boards' back
    end_front = HALF_L + BOARD_GAP + BOARD_T / 2      # the end boards' back
    side_depth, end_depth = STAND_BACK_X - side_front, STAND_BACK_Z - end_front
    side_x, end_z = round(side_front + side_depth / 2, 3), round(end_front + end_depth / 2, 3)
    # The side stands run the boards' length; the end stands reach across the corners.
    side_len = round(2 * end_front, 3)
    stands = [("Stand_East", (side_x, 2.0, 0), (round(side_depth, 3), 4, side_len)),
              ("Stand_West", (-side_x, 2.0, 0), (round(side_depth, 3), 4, side_len)),
              ("Stand_North", (0, 2.0, end_z), (2 * STAND_BACK_X, 4, round(end_depth, 3))),
              ("Stand_South", (0, 2.0, -end_z), (2 * STAND_BACK_X, 4, round(end_depth, 3))),
              ("Crowd_East", (19.0, 5.0, 0), (1, 4, 38)), ("Crowd_West", (-19.0, 5.0, 0), (1, 4, 38))]
    for name, p, sz in stands:
        objects.append(obj(name, [comp("MeshRenderer", mesh="stand", color=[0.35, 0.35, 0.42], color2=[0.7, 0.2, 0.2],
                                       size=list(sz))], pos=p))
    objects.append(obj("Floodlight_Joints", children=[
        obj(f"Floodlight_Joint_{i}", [comp("MeshRenderer", mesh="box", size=[0.2, 0.2, 0.2])], pos=p, tag="Mafsal")
        for i, p in enumerate([(14, 8, 19), (-14, 8, 19), (14, 8, -19), (-14, 8, -19)])]))


# ------------------------------------------------------------------ sounds and components

def build_sounds_and_systems():
    aud = [("Sound_Whistle", clip("whistle", 1.0, "aud/0"), False, False),
           ("Sound_Unused", None, False, False),
           ("Sound_MenuMusic", clip("menu_music", 30.0, "aud/2"), True, True),
           ("Sound_Click", clip("click", 0.15, "aud/3"), False, False),
           ("Sound_Slideshow", clip("slideshow_music", 20.0, "aud/4"), True, False),
           ("Sound_SlideshowAmbience", clip("slideshow_ambience", 12.0, "aud/5"), True, False)]
    children = []
    for i, (name, c, loop, on_awake) in enumerate(aud):
        src = comp("AudioSource", traceName=f"aud/{i}", loop=loop, playOnAwake=on_awake)
        if c:
            src["clip"] = c
        children.append(obj(name, [src]))
    children.append(obj("Sound_Kick", [comp("AudioSource", clip=clip("kick", 0.3, "kick"), traceName="kick")]))
    objects.append(obj("Sounds", children=children))

    lines = [clip(f"commentary_{i}", spoken(t), f"commentary/{i}", t) for i, t in enumerate(COMMENTARY)]
    crowd = [clip(f"crowd_{i}", 8.0, f"crowd/{i}", t) for i, t in enumerate(CROWD)]
    objects.append(obj("Commentary", [comp("seda", _man=MAN, clips=lines, snd="CommentaryVoice", clips_st=crowd,
                                           snd_st="CrowdSound")], children=[
        obj("CommentaryVoice", [comp("AudioSource", traceName="commentary")]),
        obj("CrowdSound", [comp("AudioSource", traceName="crowd", loop=True, volume=1.0)]),
    ]))
    objects.append(obj(CLOCK, [comp("TimerController", totalTime=360, timerText="ClockText", _man=MAN)]))
    targets = [p[0] for p in RIGHT_TEAM["players"]] + [p[0] for p in LEFT_TEAM["players"]] + \
              ["KeeperR", "KeeperL", "BallReplay"]
    objects.append(obj("ReplayRecorder", [comp("Replay", framesPerSecond=4, recordDuration=10, targetObjects=targets,
                                               _man=MAN)]))


def build_manager():
    right = [p[0] for p in RIGHT_TEAM["players"]]
    left = [p[0] for p in LEFT_TEAM["players"]]
    slots = ["WhistleFlash", "CelebrationPanel", "ReplayView", "ReplayBanner", "HalfTimePanel", "FullTimePanel",
             "IntroStage1", "IntroStage2", "SkipIntroButton", "PausePanel", "MatchControls", "ReplayLabel",
             "MainMenu", "ScoreBoard", "IntroStage3", "MenuBandTop", "MenuBandBottom", None, None, None,
             "KickoffFlash"]
    m = comp("Manager", agentsRG=right, agentsLG=left, target="Ball", stoppingDistance=0.3,
             Ball_obj="Ball", Ball_Rep="BallReplay", Ball_fobj="BallDummy", Ball_trans="Ball",
             GateRG="GateRG", GateLG="GateLG", arrowPlayer="ArrowPlayer", arrowFPlayer="ArrowFPlayer",
             waiting=True, exitBallPoss="ParkingPoint", centerPoss="CenterSpot", fozr=f"{RIGHT_TEAM['name']} formation",
             fozl=f"{LEFT_TEAM['name']} formation", au_kick="Sound_Kick", Drible_up_point="Drible_up", Drible_dn_point="Drible_dn",
             obj=slots, aud=["Sound_Whistle", "Sound_Unused", "Sound_MenuMusic", "Sound_Click", "Sound_Slideshow",
                             "Sound_SlideshowAmbience"],
             _ball="Ball", _rep="ReplayRecorder", _tc=CLOCK, _mainCamera="BallCamera", _sed="Commentary",
             txt_gol="ScoreText", txt_h1ui="HalfTimeScore", txt_h2ui="FullTimeScore",
             txt_name_r="NameRight", txt_name_l="NameLeft", txt_number_r="NumberRight", txt_number_l="NumberLeft",
             teamLabelRight="TeamRightLabel", teamLabelLeft="TeamLeftLabel")
    # Beside the manager, on its object (the buttons name that object): the menu and settings,
    # the slideshow, the links and the camera zoom.
    menu = comp("MatchMenu", slider_audio_stadium="CrowdVolumeSlider",
                tik_team="TeamMark", tik_team_0="TeamPlace0", tik_team_1="TeamPlace1",
                tik_diff="DiffMark", tik_diff_0="DiffPlace0", tik_diff_1="DiffPlace1", tik_diff_2="DiffPlace2",
                tik_time="TimeMark", tik_time_6="TimePlace6", tik_time_10="TimePlace10", tik_time_16="TimePlace16")
    slideshow = comp("Slideshow", img="Slideshow", makeImage=SLIDES)
    zoom = comp("CameraZoom", tik="ZoomMark", tik1="ZoomPlace1", tik2="ZoomPlace2", tik3="ZoomPlace3")
    objects.append(obj(MAN, [m, menu, slideshow, comp("MenuLinks"), zoom],
                       note="the match manager: registry and shared match state, the menu and its extras"))


# ------------------------------------------------------------------ UI panels (obj slots)

def self_hiding(seconds):
    """The flash hides itself a moment after each showing."""
    return [comp("animEvent"), comp("OnEnableCall", method="DisableObj_withTime", arg=float(seconds))]


def build_ui():
    R, L = RIGHT_TEAM["name"], LEFT_TEAM["name"]
    ui = []
    # 0: whistle flash
    ui.append(anchored(panel("WhistleFlash", [text("WhistleFlashText", "WHISTLE!", *BANNER, size=40, layer=19)],
                             False, rect(*BANNER, alpha=0.6, layer=18), self_hiding(1.2)), "top"))
    # 1: celebration, with the camera that circles the scorer: close enough that he fills about a
    # quarter of the picture's height, whole, with room round him for the team-mates arriving,
    # and slowly, a sixth of a turn over the celebration
    ui.append(panel("CelebrationPanel", [
        obj("HappyCamera", [comp("Camera", depth=8, fieldOfView=50),
                            comp("happyCam", distance=1.5, dis_hight=1.6, speed=12, aimHeight=0.3, _man=MAN)],
            pos=(0, 1.5, 3)),
        anchored(text("GoalBanner", "GOAL!", BANNER[0], BANNER[1] - 8, BANNER[2], 80, size=72, layer=18, color=(1.0, 0.9, 0.2)), "top"),
    ], False))
    # 2: replay view
    ui.append(panel("ReplayView", [
        obj("ReplayCamera", [comp("Camera", depth=9, fieldOfView=50),
                             comp("replayCam", target="BallReplay", distance=4.0, dis_hight=0.6, speed=30, _man=MAN)],
            pos=(0, 2.4, 4)),
    ], False))
    # 3: replay banner with the skip control (the tag is the "REPLAY" label at the top)
    ui.append(anchored(panel("ReplayBanner", [
        anchored(button("SkipReplayButton", "Skip replay", 990, 615, 260, 90, MAN, "btn_skip_gool_replay", layer=26),
                 "bottom-right"),
    ], False, rect(0, 600, 1280, 120, alpha=0.5, layer=25)), "bottom"))
    # 4: half time; one tap ends the break and restarts the clock
    ui.append(break_panel("HalfTime", "Half time",
                          button("SecondHalfButton", "Start second half", BREAK_X + 200, 565, 400, 100, MAN, "isHalfTime", 0,
                                 layer=21, more=[(CLOCK, "TimeContinue", None)])))
    # 5: full time
    ui.append(break_panel("FullTime", "Full time",
                          button("PlayAgainButton", "Play again", BREAK_X + 200, 565, 400, 100, MAN, "isEndTime", 0, layer=21)))
    # 6, 7, 14: introduction stages, each a camera at a vantage point with a caption
    stages = [("IntroStage1", (0, 7.0, -24.0), (0, 0, 0), f"Tonight: {L} v {R}"),
              ("IntroStage2", (13.0, 3.0, 6.0), (0, 0, 8.0), f"{R}, in blue, defend the north end"),
              ("IntroStage3", (-13.0, 3.0, -6.0), (0, 0, -8.0), f"{L}, in red, defend the south end")]
    intro = {}
    for name, p, at, caption in stages:
        intro[name] = panel(name, [
            obj(name + "Camera", [comp("Camera", depth=6, fieldOfView=55)], pos=p, rot=look(p, at)),
            anchored(text(name + "Caption", caption, 0, 535, 1280, 80, size=40, layer=7), "bottom"),
        ], False)
    ui += [intro["IntroStage1"], intro["IntroStage2"]]
    # 8: skip-intro control
    ui.append(anchored(button("SkipIntroButton", "Skip intro", 1030, 12, 220, 90, MAN, "btn_skip_intro", layer=8), "top-right"))
    ui[-1]["active"] = False
    # 9: pause panel, with the settings panel inside it (below the score board); the settings
    # panel is opaque and above every part of the pause panel, so one panel at a time is legible
    settings = panel("SettingsPanel", [
        text("SettingsTitle", "Settings", PANEL_X, 110, PANEL_W, 56, size=44, layer=34),
        text("CrowdVolumeLabel", "Crowd volume", 440, 166, 400, 40, size=30, layer=34),
        obj("CrowdVolumeSlider", [rect(440, 208, 400, 90, color=(0.3, 0.3, 0.3), alpha=1.0, layer=34),
                                  comp("UISlider", value=1.0, minValue=0.0, maxValue=1.0)]),
        button("SaveVolumeButton", "Save volume", 440, 308, 400, 90, MAN, "remember_stadium_volume", 1, layer=34),
        button("CaptionsButton", "Captions: on", 440, 408, 400, 90, "CaptionBand", "btn_toggle_captions", layer=34),
        button("SettingsBackButton", "Back", 440, 508, 400, 90, MAN, "btn_SetPanel_Off", {"object": "SettingsPanel"},
               layer=34),
    ], False, rect(PANEL_X, 95, PANEL_W, 565, alpha=1.0, layer=33))
    ui.append(panel("PausePanel", [
        text("PauseTitle", "Paused", PANEL_X, 165, PANEL_W, 70, size=48, layer=31),
        button("ResumeButton", "Resume", 440, 245, 400, 90, MAN, "btn_pause", 0, layer=31),
        button("SettingsButton", "Settings", 440, 345, 400, 90, MAN, "btn_SetPanel_On", {"object": "SettingsPanel"},
               layer=31),
        button("MenuButton", "Main menu", 440, 445, 400, 90, MAN, "BTNbackToMain", layer=31),
        button("QuitButton", "Quit", 440, 545, 400, 90, MAN, "BTNExitApp", layer=31),
        settings,
    ], False, rect(PANEL_X, 155, PANEL_W, 500, alpha=0.9, layer=30)))
    # 10: match controls: pause and the three zoom levels with their mark
    zoom = []
    for lvl, label in ((1, "Near"), (2, "Mid"), (3, "Far")):
        x = ZOOM_X + ZOOM_STEP * (lvl - 1)
        zoom.append(button(f"Zoom{lvl}Button", label, x, 12, ZOOM_W, 90, MAN, "btn_set_camZoom", lvl, layer=16))
        zoom.append(place(f"ZoomPlace{lvl}", (x, 104, 0)))
    ui.append(anchored(panel("MatchControls", [
        button("PauseButton", "Pause", 1160, 12, 108, 90, MAN, "btn_pause", 1, layer=16)] + zoom +
        [mark("ZoomMark", (ZOOM_X + ZOOM_STEP * (BALL_CAM_START_LEVEL - 1), 104, 0), ZOOM_W, 8, 17)], False,
        note="zoom mark starts at the level of the ball camera's starting offset"), "top-right"))
    # 11: replay label
    ui.append(anchored(text("ReplayLabel", "REPLAY", *BANNER, size=48, layer=26, color=(1.0, 0.25, 0.2), active=False),
                       "top"))
    # 12: menu
    ui.append(anchored(build_menu(), "centre"))
    # 13: score board
    # The score, the clock and the team names are written here by the game and drawn by the
    # window as the score bug (an opaque box in the top left corner that stays from kick-off to
    # the end); the board itself shows the call-out row under the bug: who carries and chases.
    ui.append(anchored(panel("ScoreBoard", [
        obj("ScoreBugTexts", children=[
            text("TeamLeftLabel", L, 20, 14, 180, 40, size=24, layer=16, align=-1),
            text("ScoreText", "0      0", 200, 10, 100, 48, size=34, layer=16),
            text("TeamRightLabel", R, 300, 14, 180, 40, size=24, layer=16, align=1),
            text("ClockText", "0 / 360", 20, 56, 110, 36, size=22, layer=16, align=-1)], active=False),
        text("NameLeft", "", 20, 114, 150, 36, size=20, layer=16, align=-1),
        text("NumberLeft", "", 170, 114, 40, 36, size=20, layer=16),
        text("NumberRight", "", 210, 114, 40, 36, size=20, layer=16),
        text("NameRight", "", 250, 114, 150, 36, size=20, layer=16, align=1),
    ], False, rect(12, 112, 396, 40, alpha=0.6, layer=15), note="the call-out row under the score bug; the score "
                                                                 "reads: left group goals, six spaces, right group goals"),
        "top-left"))
    ui.append(intro["IntroStage3"])
    # 15, 16: dark bands framing the menu and the introduction, hidden at kick-off
    ui.append(anchored(obj("MenuBandTop", [rect(0, 0, 1280, 90, alpha=0.85, layer=5)]), "top"))
    ui.append(anchored(obj("MenuBandBottom", [rect(0, 630, 1280, 90, alpha=0.85, layer=5)]), "bottom"))
    # 20: kick-off flash
    # (its banner waits for play to resume, then shows for 1.5 s and takes the flash down)
    ui.append(anchored(panel("KickoffFlash", [
        obj("KickoffBanner", [rect(*BANNER, alpha=0.6, layer=18)],
            children=[text("KickoffFlashText", "PLAY ON!", *BANNER, size=40, layer=19)], active=False)],
        False, extra=[comp("PlayOnBanner", banner="KickoffBanner", showFor=1.5, _man=MAN)]), "top"))
    # The caption band, between the stick and the match buttons and clear of the ball in the
    # middle of the view; it carries the captions setting.
    ui.append(anchored(obj("CaptionBand", [rect(300, 548, 680, 64, layer=24),
                                           comp("CaptionsSetting", on=True, toggle="CaptionsButton")]), "bottom"))
    objects.append(obj("UI", children=ui, note="canvas 1280 x 720, origin top left; a rectangle sits at its x, y plus "
                                               "its object's position"))


# Banners (whistle, kick-off, replay) take a band under the top edge, away from the ball in
# the middle of the view; the zoom buttons a small row beside the pause button.
BANNER = (440, 108, 400, 64)
ZOOM_X, ZOOM_STEP, ZOOM_W = 800, 115, 105


# The score bug and the call-out row under it (the score board's rect, 12 to 408 across) take the
# top left corner through the whole match: the panels keep to the right of this line (design
# points), so every panel leaves them clear.
CORNER_CLEAR_X = 420
# The break panels: their left edge at that line, their contents laid out from it.
BREAK_X, BREAK_W = CORNER_CLEAR_X, 800
# The pause and settings panels: centred, and narrow enough to start right of that line.
PANEL_W = 440
PANEL_X = 640 - PANEL_W // 2


def break_panel(prefix, title, action):
    """The half-time or full-time panel: score, the match in numbers (the runner fills in the
    values) and a frame for the pitch picture that the window draws. It sits right of the score
    bug's corner."""
    R, L = RIGHT_TEAM["name"], LEFT_TEAM["name"]
    x = BREAK_X
    kids = [text(prefix + "Title", title, x, 40, BREAK_W, 60, size=48, layer=21),
            text(prefix + "Teams", f"{L}          {R}", x, 100, BREAK_W, 44, size=28, layer=21),
            text(prefix + "Score", "0      0", x, 144, BREAK_W, 64, size=52, layer=21)]
    for i, (key, label) in enumerate(NUMBERS_ROWS):
        y = 216 + 40 * i
        kids.append(text(f"{prefix}{key}Left", "-", x + 20, y, 80, 40, size=26, layer=21))
        kids.append(text(f"{prefix}{key}Label", label, x + 100, y, 220, 40, size=22, layer=21, color=(0.8, 0.85, 0.8)))
        kids.append(text(f"{prefix}{key}Right", "-", x + 320, y, 80, 40, size=26, layer=21))
    kids.append(obj(prefix + "Picture", [rect(x + 420, 222, 360, 228, color=(0.1, 0.35, 0.15), alpha=1.0, layer=21)]))
    kids.append(action)
    return panel(prefix + "Panel", kids, False, rect(x, 30, BREAK_W, 660, alpha=0.92, layer=20))


# The rows of the match in numbers, as the runner names and fills them.
NUMBERS_ROWS = [("Possession", "Possession"), ("Shots", "Shots"), ("OnTarget", "On target"),
                ("Passes", "Passes completed"), ("Corners", "Corners"), ("Saves", "Keeper saves")]


def build_menu():
    R, L = RIGHT_TEAM["name"], LEFT_TEAM["name"]
    lay = 11
    kids = [text("MenuTitle", "Football Night", 0, 80, 1280, 70, size=56, layer=lay)]
    # Team: option 0 is the left group, option 1 the right group; the scene starts with mySide 0.
    kids.append(text("TeamLabel", "Your team", 80, 160, 540, 44, size=30, layer=lay, align=-1))
    for i, name in ((0, L), (1, R)):
        x = 80 + 280 * i
        kids.append(button(f"Team{i}Button", name, x, 210, 260, 90, MAN, "btn_UI_select_team", i, layer=lay))
        kids.append(place(f"TeamPlace{i}", (x, 302, 0)))
    kids.append(mark("TeamMark", (80, 302, 0), 260, 10, lay + 1))
    # Difficulty 0..2; the scene starts at 1.
    kids.append(text("DiffLabel", "Difficulty", 80, 320, 540, 44, size=30, layer=lay, align=-1))
    for i, label in enumerate(("Easy", "Normal", "Hard")):
        x = 80 + 187 * i
        kids.append(button(f"Diff{i}Button", label, x, 370, 173, 90, MAN, "btn_UI_select_diff", i, layer=lay))
        kids.append(place(f"DiffPlace{i}", (x, 462, 0)))
    kids.append(mark("DiffMark", (267, 462, 0), 173, 10, lay + 1))
    # Match length 6, 10, 16 minutes; the scene's clock starts at 360 s.
    kids.append(text("TimeLabel", "Match length", 700, 160, 500, 44, size=30, layer=lay, align=-1))
    for i, minutes in enumerate((6, 10, 16)):
        x = 700 + 190 * i
        kids.append(button(f"Time{minutes}Button", f"{minutes} min", x, 210, 170, 90, MAN, "btn_UI_select_time", i,
                           layer=lay))
        kids.append(place(f"TimePlace{minutes}", (x, 302, 0)))
    kids.append(mark("TimeMark", (700, 302, 0), 170, 10, lay + 1))
    kids.append(obj("Slideshow", [rect(700, 325, 550, 160, color=(0.2, 0.2, 0.2), alpha=1.0, layer=lay),
                                  comp("UIImage", picture=SLIDES[0])]))
    kids.append(button("SlideshowPlayButton", "Slideshow", 700, 490, 270, 90, MAN, "btn_play_make", layer=lay))
    kids.append(button("SlideshowStopButton", "Stop", 980, 490, 270, 90, MAN, "btn_Stop_make", layer=lay))
    kids.append(button("StartButton", "Start match", 80, 480, 540, 100, MAN, "btn_start_game", layer=lay))
    # The link row: developer page, e-mail, the store review (BTNvote, then the store's rating
    # page) and the game's web page through the free link operation.
    row = [("OtherGamesButton", "More games", MAN, "BTNother", None, (), ()),
           ("ContactButton", "Contact", MAN, "btn_SendEmail", None, (), ()),
           ("RateButton", "Rate us", MAN, "BTNvote", None, [("RateButton", "OpenReview", None)], [comp("MyketReview")]),
           ("WebsiteButton", "Website", MAN, "btn_openURL", WEBSITE, (), ())]
    for i, (name, label, target, method, arg, more, extra) in enumerate(row):
        kids.append(button(name, label, 80 + 297 * i, 605, 282, 90, target, method, arg, layer=lay, more=more, extra=extra))
    return panel("MainMenu", kids, True, rect(0, 0, 1280, 720, color=(0.04, 0.18, 0.08), alpha=0.93, layer=10))


# ------------------------------------------------------------------ output

def compact(v, indent=0, width=110):
    """JSON with short lists and objects kept on one line, so the file reads like a table."""
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + indent <= width or not isinstance(v, (list, dict)) or not v:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + compact(x, indent + 2, width) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(x, indent + 2, width) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    build_pitch()
    build_restart_points()
    build_team(RIGHT_TEAM)
    build_team(LEFT_TEAM)
    build_keepers()
    build_balls_and_cameras()
    build_sounds_and_systems()
    build_manager()
    build_ui()
    scene = {
        "#": "Match scene. Generated by tools/make_scene.py; the format is described in assets/README.md.",
        "animators": {"footballer": footballer_states(), "keeper": keeper_states()},
        "clips": clips,
        "objects": objects,
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scene.json")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    with open(out, "w", encoding="utf-8") as f:
        f.write(compact(scene) + "\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
