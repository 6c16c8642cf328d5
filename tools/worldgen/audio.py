"""The world's sounds, synthesised: short effects as 16-bit PCM WAV files, and the looping music
and ambiance encoded to Ogg Vorbis by oggenc (package vorbis-tools).

Every sound is mono at 44100 Hz: the game's sound emitters play at 44100 Hz unless told
otherwise, and a channel's frequency is absolute, so a sound of another rate would play off pitch.
oggenc gives the same bytes for the same samples once its stream serial number is fixed, which it
otherwise draws at random."""
from __future__ import annotations

import io
import math
import shutil
import subprocess
import wave
import zlib

RATE = 44100
OGG_QUALITY = "0"
FULL_SCALE = 32767


class SoundError(Exception):
    pass


def samples(seconds: float, voice) -> list:
    """voice(t) for every sample time of the given length, in [-1, 1]."""
    return [voice(index / RATE) for index in range(int(seconds * RATE))]


def wav_bytes(signal: list) -> bytes:
    pcm = bytearray()
    for value in signal:
        pcm += int(round(max(-1.0, min(1.0, value)) * FULL_SCALE)).to_bytes(2, "little", signed=True)
    out = io.BytesIO()
    with wave.open(out, "wb") as writer:
        writer.setnchannels(1)
        writer.setsampwidth(2)
        writer.setframerate(RATE)
        writer.writeframes(bytes(pcm))
    return out.getvalue()


def ogg_files(signals: dict) -> dict:
    """{name: Ogg Vorbis bytes} of {name: samples}, the encoders running side by side."""
    encoder = shutil.which("oggenc")
    if encoder is None:
        raise SoundError("oggenc is missing: install vorbis-tools (scripts/install-packages.sh)")
    running = {}
    for name, signal in signals.items():
        serial = str(zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF)
        command = [encoder, "--quiet", "--quality", OGG_QUALITY, "--serial", serial, "--output", "-", "-"]
        running[name] = (subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE), wav_bytes(signal))
    encoded = {}
    for name, (process, wav) in running.items():
        output, errors = process.communicate(wav)
        if process.returncode != 0 or not output.startswith(b"OggS"):
            raise SoundError("oggenc failed on %s: %s" % (name, errors.decode("utf-8", "replace").strip()))
        encoded[name] = output
    return encoded


# Building blocks of the voices.

def sweep(start_hz: float, end_hz: float, seconds: float):
    """The phase function of a tone gliding linearly from one pitch to another."""
    rate = (end_hz - start_hz) / seconds

    def phase(t: float) -> float:
        return 2 * math.pi * (start_hz * t + rate * t * t / 2)
    return phase


def decay(t: float, seconds: float, attack: float = 0.005) -> float:
    """An envelope that rises in `attack` seconds and dies away by the end of `seconds`."""
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / (seconds - attack)) ** 2


class Noise:
    """White noise from a fixed linear congruential sequence, smoothed by a one-pole low-pass."""

    def __init__(self, seed: int, smoothing: float):
        self.state = seed
        self.smoothing = smoothing
        self.level = 0.0

    def __call__(self, _t: float = 0.0) -> float:
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        white = self.state / 0x3FFFFFFF - 1.0
        self.level += (white - self.level) * self.smoothing
        return self.level
