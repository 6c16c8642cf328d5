"""The built-ins that world scripts run with: Python 3's, with Python 2's meaning where it differs.

The engine loads this module into the embedded interpreter as "python2_builtins". BUILTINS is the
dict that a translated world script gets as its __builtins__, so that the game's own main script
and the standard library keep Python 3's built-ins. It holds round, cmp, sorted, max, min, oct,
hex, repr, format, print, exec and eval as Python 2 had them, the names that translated code
calls (see script_translation), an import that gives the Python 2 forms of the modules of
python2_modules, and a class statement that turns Python 2's special methods (__cmp__, __div__,
__nonzero__, __getslice__ ...) into the ones Python 3 calls.
"""

import builtins
import functools
import sys
import types

import python2_modules as modules
import python2_numbers as numbers
import python2_ordering as ordering
import python2_text as text

# The names that translated code calls; script_translation writes them.
DIVISOR_NAME = "__classic_divisor__"
DIVIDE_NAME = "__python2_divide__"
DIVIDE_IN_PLACE_NAME = "__python2_divide_in_place__"
MODULO_NAME = "__python2_modulo__"
MODULO_IN_PLACE_NAME = "__python2_modulo_in_place__"
PRINT_NAME = "__python2_print__"
STR_NAME = "__python2_str__"
UNICODE_NAME = "__python2_unicode__"
METHOD_NAME = "__python2_method__"
ATTRIBUTE_NAME = "__python2_attribute__"
CHAIN_NAME = "__python2_comparison_chain__"
ORDERING_NAMES = {"<": "__python2_less__", "<=": "__python2_less_equal__",
                  ">": "__python2_greater__", ">=": "__python2_greater_equal__"}
# The methods whose calls translated code makes through METHOD_NAME.
TRANSLATED_METHODS = frozenset(text.STR_METHODS) | {"sort"}


def modulo(left, right):
    """left % right; text formats its floats as Python 2 did."""
    if isinstance(left, str):
        return left % text.format_operand(right)
    return left % right


def modulo_in_place(left, right):
    """name %= right; the caller assigns the result to the name."""
    if isinstance(left, str):
        return modulo(left, right)
    left %= right
    return left


def method(subject, name):
    """subject.name, where a str's method has its Python 2 meaning and list.sort takes a
    comparison function. A subclass that defines the method itself keeps its own."""
    if name in text.STR_METHODS:
        if isinstance(subject, str) and getattr(type(subject), name, None) is getattr(str, name, None):
            return functools.partial(text.STR_METHODS[name], subject)
        if subject is str:
            return text.STR_METHODS[name]
    if name == "sort":
        if isinstance(subject, list) and type(subject).sort is list.sort:
            return functools.partial(ordering.sort_list, subject)
        if subject is list:
            return ordering.sort_list
    return getattr(subject, name)


def format_(value, layout=""):
    return format(text.format_argument(value), layout)


def attribute(subject, name):
    """subject.message, where an exception that has no such attribute has Python 2's message."""
    try:
        return getattr(subject, name)
    except AttributeError:
        if name != "message" or not isinstance(subject, BaseException):
            raise
        return subject.args[0] if len(subject.args) == 1 else ""


def str_call(*arguments, **keywords):
    if len(arguments) == 1 and not keywords:
        return text.text_of(arguments[0])
    return str(*arguments, **keywords)


def unicode_call(value="", *arguments):
    """unicode(value) prefers the value's __unicode__; unicode(text, encoding) decodes."""
    if arguments:
        return text.decode(value, *arguments)
    convert = getattr(type(value), "__unicode__", None)
    return convert(value) if convert is not None else text.text_of(value)


def print_function(*values, sep=" ", end="\n", file=None):
    """The print function of "from __future__ import print_function"."""
    builtins.print(*[text.text_of(value) for value in values], sep=sep, end=end, file=file)


def print_statement(*values, end="\n", file=None):
    """The print statement. A value after another is preceded by a space, also across a
    statement that ended with a comma, unless the earlier text ended a line (or with a tab);
    the file remembers this in its softspace attribute, as Python 2's files did."""
    if file is None:
        file = sys.stdout
    for value in values:
        if getattr(file, "softspace", False):
            file.write(" ")
        written = text.text_of(value)
        file.write(written)
        last = written[-1:]
        _set_softspace(file, not (last and last in text.WHITESPACE and last != " "))
    if end == "\n":
        file.write("\n")
        _set_softspace(file, False)


def _set_softspace(file, value):
    try:
        file.softspace = value
    except (AttributeError, TypeError):
        pass  # a file that keeps no attributes: every value just follows the last


def _caller_namespaces(globals_, locals_, depth=2):
    if globals_ is None:
        frame = sys._getframe(depth)
        globals_, locals_ = frame.f_globals, frame.f_locals if locals_ is None else locals_
    elif locals_ is None:
        locals_ = globals_
    globals_.setdefault("__builtins__", BUILTINS)
    return globals_, locals_


def exec_(source, globals_=None, locals_=None):
    """exec of Python 2 text: the text is translated as a world script is."""
    import script_translation
    globals_, locals_ = _caller_namespaces(globals_, locals_)
    if isinstance(source, str):
        source = script_translation.to_python3(source if source.endswith("\n") else source + "\n")
    builtins.exec(source, globals_, locals_)


def eval_(source, globals_=None, locals_=None):
    """eval of a Python 2 expression: the text is translated as a world script is."""
    import script_translation
    globals_, locals_ = _caller_namespaces(globals_, locals_)
    if isinstance(source, str):
        source = script_translation.to_python3(source.lstrip(" \t").rstrip("\n") + "\n").rstrip("\n")
    return builtins.eval(source, globals_, locals_)


_build_class = builtins.__build_class__
_COMPARISON_METHODS = {"__lt__": lambda r: r < 0, "__le__": lambda r: r <= 0,
                       "__gt__": lambda r: r > 0, "__ge__": lambda r: r >= 0,
                       "__eq__": lambda r: r == 0, "__ne__": lambda r: r != 0}
_RENAMED_METHODS = {"__div__": "__truediv__", "__rdiv__": "__rtruediv__",
                    "__idiv__": "__itruediv__", "__nonzero__": "__bool__"}
_SLICE_METHODS = {"__getslice__": "__getitem__", "__setslice__": "__setitem__",
                  "__delslice__": "__delitem__"}


def build_class(body, name, *bases, **keywords):
    """The class statement: classes of world scripts take their Python 2 special methods."""
    cls = _build_class(body, name, *bases, **keywords)
    classic = "metaclass" not in keywords and "__metaclass__" not in body.__globals__ and all(
        getattr(base, "__python2_classic__", False) for base in bases)
    _adapt_class(cls, classic)
    return cls


def _adapt_class(cls, classic):
    own = cls.__dict__
    cls.__python2_classic__ = classic  # instances of classic classes ordered as "instance"
    for python2_name, python3_name in _RENAMED_METHODS.items():
        if python2_name in own and python3_name not in own:
            setattr(cls, python3_name, own[python2_name])
    if "__cmp__" in own:
        for name, outcome in _COMPARISON_METHODS.items():
            existing = getattr(cls, name, None)
            if existing is getattr(object, name) or getattr(existing, "from_cmp", False):
                setattr(cls, name, _comparison_from_cmp(outcome))
    if own.get("__hash__", 0) is None and "__eq__" in own and not classic:
        del cls.__hash__  # Python 2 kept the inherited hash of a class that defined __eq__
    for slice_name, item_name in _SLICE_METHODS.items():
        if slice_name in own:
            setattr(cls, item_name, _item_method_with_slices(slice_name, getattr(cls, item_name, None)))


def _comparison_from_cmp(outcome):
    def compare(self, other):
        result = self.__cmp__(other)
        return result if result is NotImplemented else outcome(result)
    compare.from_cmp = True
    return compare


def _item_method_with_slices(slice_name, item_method):
    """__getitem__ (or __setitem__, __delitem__) that passes a slice without a step to the
    Python 2 slice method, with the bounds Python 2 gave it."""
    def item(self, key, *value):
        if isinstance(key, slice) and key.step is None:
            return getattr(self, slice_name)(*_slice_bounds(self, key), *value)
        if item_method is None:
            raise TypeError("%r object is not subscriptable" % type(self).__name__)
        return item_method(self, key, *value)
    return item


def _slice_bounds(sequence, key):
    bounds = [0 if key.start is None else key.start, sys.maxsize if key.stop is None else key.stop]
    if any(bound < 0 for bound in bounds) and hasattr(sequence, "__len__"):
        bounds = [bound + len(sequence) if bound < 0 else bound for bound in bounds]
    return bounds


def import_(name, globals_=None, locals_=None, fromlist=(), level=0):
    """import: the modules that Python 3 changed come in their Python 2 form."""
    module = modules.PYTHON2_MODULES.get(name) if level == 0 else None
    return module if module is not None else builtins.__import__(name, globals_, locals_, fromlist, level)


_BUILTIN_MODULE = types.ModuleType("builtins")
BUILTINS = _BUILTIN_MODULE.__dict__
BUILTINS.update(vars(builtins))
BUILTINS.update({
    "__name__": "builtins", "__build_class__": build_class, "__import__": import_,
    "round": numbers.round_, "cmp": ordering.compare, "sorted": ordering.sorted_list,
    "max": ordering.maximum, "min": ordering.minimum, "oct": numbers.oct_, "hex": numbers.hex_,
    "print": print_function,
    "exec": exec_, "eval": eval_, "repr": text.repr_text,
    "format": format_,
    DIVISOR_NAME: numbers.ClassicDivisor, DIVIDE_NAME: numbers.divide,
    DIVIDE_IN_PLACE_NAME: numbers.divide_in_place,
    MODULO_NAME: modulo, MODULO_IN_PLACE_NAME: modulo_in_place, PRINT_NAME: print_statement,
    STR_NAME: str_call, UNICODE_NAME: unicode_call, METHOD_NAME: method, ATTRIBUTE_NAME: attribute,
    CHAIN_NAME: ordering.comparison_chain,
})
BUILTINS.update({ORDERING_NAMES[symbol]: ordering.COMPARISONS[symbol] for symbol in ORDERING_NAMES})
modules.PYTHON2_MODULES["builtins"] = _BUILTIN_MODULE
