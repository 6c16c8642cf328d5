"""Names that Python 3 made keywords, which Python 2 scripts use as plain names.

The engine loads this module into the embedded interpreter as "script_keyword_names". async,
await and nonlocal were names in Python 2 (def load_room(name, async=False)), and a script could
assign True and False (True, False = 1, 0) and read an attribute named True, False or None (but
not assign one named None). The
translator writes each such name as renamed(name), which Python 3 compiles, and restored() gives
the compiled code its names back: the script's variables, attributes, keyword arguments,
functions and classes carry the names that the script gave them, so that getattr(room, 'async')
finds room.async, a call with async=True reaches a function's async, and an error names 'async'.
True and False read as names look the built-ins up, as they did in Python 2.
"""

import re
import types

# The names that were never keywords in Python 2: written anew wherever they appear.
ALWAYS_RENAMED = frozenset({"async", "await", "nonlocal"})
# The constants that Python 2 let a script assign (True, False) or read as an attribute (also
# None): written anew only in a script that Python 3 refuses as it stands.
CONSTANTS = frozenset({"True", "False", "None"})

_PREFIX = "__python2_name_"
_RENAMED = re.compile(r"%s(\w+?)__" % _PREFIX)


def renamed(name):
    """The name that stands for the name in translated code; it ends in "__", so that no class
    body mangles it."""
    return "%s%s__" % (_PREFIX, name)


def has_renamed(text):
    return _PREFIX in text


def _original(name):
    return _RENAMED.sub(r"\1", name) if _PREFIX in name else name


def _originals(names):
    return tuple(_original(name) for name in names)


def _constant(value):
    """A constant of compiled code with the names back: a function's or class's name, a call's
    keyword names (a tuple) and the code of the functions and classes it defines."""
    if isinstance(value, types.CodeType):
        return restored(value)
    if type(value) is str:
        return _original(value)
    if type(value) is tuple:
        return tuple(_constant(item) for item in value)
    return value


def line_assigning_none(translated):
    """The first line of a translated text written with constants as names that assigns an
    attribute named None (x.None = v), which Python 2 refused; None where there is none."""
    name = renamed("None")
    if name not in translated:
        return None
    import ast
    return min((node.lineno for node in ast.walk(ast.parse(translated))
                if isinstance(node, ast.Attribute) and node.attr == name and isinstance(node.ctx, ast.Store)),
               default=None)


def restored(code):
    """The compiled code with the names that renamed() gave back as the script wrote them; any
    other value (the syntax tree that compile() can give) stays as it is."""
    if not isinstance(code, types.CodeType):
        return code
    return code.replace(co_names=_originals(code.co_names), co_varnames=_originals(code.co_varnames),
                        co_cellvars=_originals(code.co_cellvars), co_freevars=_originals(code.co_freevars),
                        co_consts=tuple(_constant(value) for value in code.co_consts),
                        co_name=_original(code.co_name), co_qualname=_original(code.co_qualname))
