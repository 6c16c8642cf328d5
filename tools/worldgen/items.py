"""The inventory: its items, the grid that places them and their pictures.

"Items/Inventory (adventure).ini" holds in its "General" group the six rows of the 17 x 6 grid,
each a list of six-character cell codes with one separator after each; every item is a group
that names its cell ("Inventory Position"), describes itself and may say what using it does
("On Use" = "Map" opens the map). An item's picture in the grid is "Items/Items in
Inventory/<name>.png", its picture lying in a room (where it has one) "Items/Items in
Level/<name>.png". How many of an item the player holds is the save's group "Inventory"."""
from __future__ import annotations

from .png import Canvas, shade

COLUMNS, ROWS = 17, 6
EMPTY_CODE = "------"
CELL = 32

# name: (cell code, column, row, description, extra items, drawing, lies in a room)
ITEMS = {
    "Map": ("map001", 0, 0, "A map of the hollow. Select it, or hold the Quick Map key.",
            {"On Use": "Map", "Default": "true", "Map Blocked": "The map will not open here."}, "map", False),
    "Acorn": ("acorn1", 1, 0, "An acorn from the hermit's clearing.", {}, "acorn", True),
    "Shell": ("shell1", 2, 0, "A shell washed down the cascade.", {}, "shell", True),
    "Feather": ("feath1", 3, 0, "A feather from the foot of the robot yard's wall.", {}, "feather", True),
}


def grid_rows() -> dict:
    codes = [[EMPTY_CODE] * COLUMNS for _ in range(ROWS)]
    for code, column, row, *_ in ITEMS.values():
        codes[row][column] = code
    return {str(row): "".join(code + " " for code in line).rstrip() for row, line in enumerate(codes)}


def inventory_ini() -> dict:
    groups = {"General": {"Background X Offset": 0, "Background Y Offset": 0, **grid_rows()}}
    for name, (code, _, _, description, extra, _, _) in ITEMS.items():
        groups[name] = {"Inventory Position": code, "Description": description, **extra}
    return groups


def draw(kind: str, size: int) -> Canvas:
    canvas = Canvas(size, size)
    half, unit = size / 2, size / 32
    if kind == "map":
        canvas.rounded_rect(int(3 * unit), int(6 * unit), int(26 * unit), int(20 * unit), int(2 * unit),
                            (222, 204, 150))
        for step in range(4):
            canvas.rect(int((7 + 5 * step) * unit), int(10 * unit), max(1, int(unit)), int(12 * unit),
                        shade((150, 110, 70), 1 - 0.1 * step))
        canvas.ellipse(20 * unit, 15 * unit, 2 * unit, 2 * unit, (200, 60, 50))
    elif kind == "acorn":
        canvas.ellipse(half, 19 * unit, 8 * unit, 10 * unit, (176, 112, 52))
        canvas.ellipse(half, 11 * unit, 10 * unit, 5 * unit, (110, 78, 46))
        canvas.rect(int(half), int(3 * unit), max(1, int(2 * unit)), int(5 * unit), (90, 64, 40))
    elif kind == "shell":
        canvas.ellipse(half, 18 * unit, 12 * unit, 9 * unit, (236, 200, 190))
        for ray in range(-2, 3):
            canvas.rect(int(half + ray * 4 * unit), int(11 * unit), max(1, int(unit)), int(14 * unit),
                        (204, 150, 140))
    else:       # feather
        for step in range(22):
            canvas.ellipse((8 + step * 0.8) * unit, (27 - step) * unit, (5 - abs(step - 11) / 3) * unit, unit,
                           (120, 170, 220))
        for step in range(26):      # the shaft along the middle of the vane
            canvas.rect(int((7 + step * 0.8) * unit), int((30 - step) * unit), max(1, int(unit)), max(1, int(unit)),
                        (230, 230, 240))
    return canvas


def pictures() -> dict:
    """{path below "World" without ".png": picture} of every item."""
    made = {}
    for name, (*_, kind, lies_in_room) in ITEMS.items():
        made["Items/Items in Inventory/" + name] = draw(kind, CELL)
        if lies_in_room:
            made["Items/Items in Level/" + name] = draw(kind, 24)
    return made
