"""The world's files, gathered by their paths below the world's folder and then written."""
from __future__ import annotations

from pathlib import Path


class WorldFiles:
    def __init__(self):
        self.files = {}

    def add(self, path: str, data: bytes):
        if path in self.files:
            raise ValueError("%s is made twice" % path)
        self.files[path] = bytes(data)

    def write(self, folder: Path):
        """Writes every file, replacing what is there; other files of the folder are left alone."""
        for path, data in sorted(self.files.items()):
            target = folder / path
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)

    def size(self) -> int:
        return sum(len(data) for data in self.files.values())
