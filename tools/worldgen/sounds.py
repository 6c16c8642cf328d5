"""The world's sounds and their lists: the effects of "Sounds/Sounds.ini", the eight ambiance
slots of "Ambiance/Ambiance.ini" with the rooms' presets, and the music of "Music/Music.ini"."""
from __future__ import annotations

import math

from .audio import Noise, decay, ogg_files, samples, sweep, wav_bytes
from .ini import ini_text, numbered

AMBIANCE_SLOTS = 8
LOOP_SECONDS = 3.0                   # the ambiance loops; their tones repeat whole in this time
MUSIC_GROUP = "Hollow"
MUSIC_TRACK = "Hollow Theme"
NOTE_SECONDS = 0.375
MELODY = [0, 4, 7, 9, 7, 4, 2, 4, 0, 4, 7, 11, 9, 7, 4, 2]     # semitones above the key note
KEY_HZ = 220.0


# Effects: the files of "Sounds" (without ".wav") and the sound definitions the game's events ask
# for by name.

def jump() -> list:
    phase = sweep(300, 720, 0.16)
    return samples(0.16, lambda t: 0.45 * decay(t, 0.16) * math.sin(phase(t)))


def step() -> list:
    thump = Noise(seed=7, smoothing=0.08)
    return samples(0.06, lambda t: 1.6 * decay(t, 0.06, attack=0.002) * thump())


def transform() -> list:
    phase = sweep(180, 900, 0.4)
    return samples(0.4, lambda t: 0.4 * decay(t, 0.4, attack=0.02) * math.sin(phase(t))
                   * (0.75 + 0.25 * math.sin(2 * math.pi * 24 * t)))


EFFECTS = {"jump": jump, "step": step, "transform": transform}

SOUND_FILES = {"Jump": "jump", "Step": "step", "Transform": "transform"}

SOUND_DEFINITIONS = {
    "Player Jump": {"Sound 0": "Jump", "Volume": 70},
    "Player Walk": {"Select Method": "Random", "Sound 0": "Step", "Volume Min": 25, "Volume Max": 40,
                    "Frequency Min": 40000, "Frequency Max": 48000},
    "Player Run": {"Sound 0": "Step", "Volume": 45, "Frequency": 52000},
    "Player Transform": {"Sound 0": "Transform", "Volume": 80},
    # The tour's objects, each a pitch of one of the effects above.
    "Save": {"Sound 0": "Transform", "Volume": 70, "Frequency": 60000},
    "Item Pickup": {"Sound 0": "Jump", "Volume": 70, "Frequency": 66000},
    "Orb Pickup": {"Sound 0": "Jump", "Volume": 60, "Frequency": 30000},
    "Bouncy Ring": {"Sound 0": "Jump", "Volume": 70, "Frequency": 38000},
    "Door": {"Sound 0": "Step", "Volume": 80, "Frequency": 22000},
    "Switch Down": {"Sound 0": "Step", "Volume": 70, "Frequency": 60000},
    "Switch Block": {"Sound 0": "Transform", "Volume": 50, "Frequency": 88000},
}


# Ambiance: two loops shared by the eight slots, and the presets that rooms name.

def wind() -> list:
    air = Noise(seed=11, smoothing=0.02)
    gust = 2 * math.pi / LOOP_SECONDS
    return samples(LOOP_SECONDS, lambda t: 2.5 * air() * (0.6 + 0.4 * math.sin(gust * t)))


def drone() -> list:
    # 55 Hz and 82 1/3 Hz make whole cycles in the loop's three seconds, so it repeats seamlessly.
    return samples(LOOP_SECONDS, lambda t: 0.25 * math.sin(2 * math.pi * 55 * t)
                   + 0.15 * math.sin(2 * math.pi * (82 + 1 / 3) * t))


AMBIANCE_LOOPS = {"Wind": wind, "Drone": drone}
AMBIANCE_FILES = ["Wind", "Drone"] * (AMBIANCE_SLOTS // 2)       # slot k plays AMBIANCE_FILES[k]

AMBIANCE_PRESETS = {
    "Meadow": {"Ambiance 0 Volume": 60, "Ambiance 0 Frequency": 100},
    "Clearing": {"Ambiance 0 Volume": 30, "Ambiance 0 Frequency": 90,
                 "Ambiance 1 Volume": 45, "Ambiance 1 Frequency": 100},
    "Works": {"Ambiance 1 Volume": 60, "Ambiance 1 Frequency": 80},
    "Cascade": {"Ambiance 0 Volume": 75, "Ambiance 0 Frequency": 120,
                "Ambiance 1 Volume": 20, "Ambiance 1 Frequency": 100},
}


# Music: one group of one track, a plucked tune that loops after its sixteen notes.

def theme() -> list:
    def voice(t: float) -> float:
        note = int(t / NOTE_SECONDS) % len(MELODY)
        since = t - note * NOTE_SECONDS
        hz = KEY_HZ * 2 ** (MELODY[note] / 12)
        pluck = decay(since, NOTE_SECONDS, attack=0.01)
        return 0.35 * pluck * (math.sin(2 * math.pi * hz * since) + 0.3 * math.sin(4 * math.pi * hz * since))
    return samples(NOTE_SECONDS * len(MELODY), voice)


# Sync patterns of the track, one character per note, "X" where the pattern is on: danger sync
# blocks follow the pattern named by their identifier, sync sensors the one named by their number.
SYNC_PATTERNS = {"Beat": "XXXX----XXXX----", "1": "X-X-X-X-XX--XX--"}

MUSIC = {MUSIC_TRACK: {"File": MUSIC_TRACK, "Start Volume": 0, "Full Volume": 70, "Delay": 0,
                       "Sync": 0, "Length": int(NOTE_SECONDS * len(MELODY) * 1000), **SYNC_PATTERNS}}


def add_sounds(files):
    for name, make in EFFECTS.items():
        files.add("World/Sounds/%s.wav" % name, wav_bytes(make()))
    loops = {"World/Ambiance/%s.ogg" % name: make() for name, make in AMBIANCE_LOOPS.items()}
    loops["World/Music/%s.ogg" % MUSIC_TRACK] = theme()
    for path, data in ogg_files(loops).items():
        files.add(path, data)

    files.add("World/Sounds/Sounds.ini", ini_text({"Files": SOUND_FILES, **SOUND_DEFINITIONS}))
    files.add("World/Ambiance/Ambiance.ini",
              ini_text({"Files": numbered("Ambiance ", AMBIANCE_FILES), **AMBIANCE_PRESETS}))
    files.add("World/Music/Music.ini", ini_text(MUSIC))


def room_music(preset: str) -> dict:
    """The music and ambiance items of a room's settings."""
    return {"Keep Old Music Settings": 0, "Music Group": MUSIC_GROUP, "Sync Source": MUSIC_TRACK,
            "Music 0": MUSIC_TRACK, "Ambiance 0": preset}
