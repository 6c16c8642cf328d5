"""The project's own small world: every file the game reads from its working directory ("Game.ini",
"Data" and "World"), described in `world` and written by `tools/make-world`."""
