"""Object type tables: the compact description from which every generated object type is made."""
from pathlib import Path

from .catalogue import Catalogue
from .model import TableError
from .parser import parse_files, parse_text

TABLE_SUFFIX = ".table"


def table_files(folder) -> list:
    return sorted(Path(folder).glob("*" + TABLE_SUFFIX))


def load_catalogue(folder) -> Catalogue:
    """Reads and resolves every table file of the folder."""
    return Catalogue(parse_files(table_files(folder)))


__all__ = ["Catalogue", "TableError", "load_catalogue", "parse_files", "parse_text", "table_files"]
