"""The built-ins that world scripts run with: Python 3's, with Python 2's meaning where it differs.

The engine loads this module into the embedded interpreter as "python2_builtins". BUILTINS is the
dict that a translated world script gets as its __builtins__, so that the game's own main script
and the standard library keep Python 3's built-ins. It holds round, cmp, sorted, max, min, oct,
hex, repr, format, print, exec, eval, compile, execfile, raw_input, input, chr, pow, map, range
and xrange as Python 2 had them, those of python2_dropped_builtins (apply, buffer, coerce, intern,
reduce, filter, zip), long, bytes and StandardError under Python 2's names, hash of
python2_hashing, unicode and basestring of python2_unicode with an isinstance and issubclass that
tell unicode text from byte strings, the class statement of python2_classes, open and file of
python2_files, an import that gives the Python 2 forms of the modules of python2_modules, a
getattr and hasattr that know Python 2's names of attributes (hasattr, as Python 2's, takes any
error for a missing attribute) and the methods of dicts that Python 3 dropped, and the names that
translated code calls (see script_translation). Those of the runtime's functions are built-in
functions of python2_builtin_functions, as Python 2's were.
"""

import builtins
import collections
import collections.abc
import itertools
import sys
import types

import python2_classes as classes
from python2_builtin_functions import BuiltinFunction, built_in
import python2_dropped_builtins as dropped_builtins
import python2_errors as errors
import python2_files as files
import python2_hashing as hashing
import python2_messages as messages
import python2_modules as modules
import python2_numbers as numbers
import python2_ordering as ordering
import python2_special_methods as special_methods
import python2_text as text
import python2_unicode
from python2_unicode import Unicode

# The names that translated code calls; script_translation writes them.
DIVISOR_NAME = "__classic_divisor__"
DIVIDE_NAME = "__python2_divide__"
DIVIDE_IN_PLACE_NAME = "__python2_divide_in_place__"
MODULO_NAME = "__python2_modulo__"
MODULO_IN_PLACE_NAME = "__python2_modulo_in_place__"
POWER_NAME = "__python2_power__"
PRINT_NAME = "__python2_print__"
STR_NAME = "__python2_str__"
INT_NAME = "__python2_int__"
UNICODE_TEXT_NAME = "__python2_unicode_text__"
ATTRIBUTE_NAME = "__python2_attribute__"
EXCEPTION_NAME = "__python2_exception__"
WITH_TRACEBACK_NAME = "__python2_with_traceback__"
RERAISED_NAME = "__python2_reraised__"
CAUGHT_NAME = "__python2_caught__"
ERROR_ITEMS_NAME = "__python2_error_items__"
HANDLED_ERROR_NAME = "__python2_handled_error__"
CHAIN_NAME = "__python2_comparison_chain__"
ORDERING_NAMES = {"<": "__python2_less__", "<=": "__python2_less_equal__",
                  ">": "__python2_greater__", ">=": "__python2_greater_equal__"}
# The methods of byte strings whose meaning changed, as functions of the text.
BYTE_STRING_METHODS = dict(text.STR_METHODS, decode=python2_unicode.decode_bytes,
                           encode=python2_unicode.encode_bytes, join=python2_unicode.join_bytes)
# The methods of dicts that Python 3 dropped or made give views, as functions of a mapping (a
# dict, an OrderedDict, os.environ ...) with Python 2's meaning.
DICT_METHODS = {
    "keys": lambda items: list(items.keys()), "values": lambda items: list(items.values()),
    "items": lambda items: list(items.items()), "has_key": lambda items, key: key in items,
    "iterkeys": lambda items: iter(items.keys()), "itervalues": lambda items: iter(items.values()),
    "iteritems": lambda items: iter(items.items()), "viewkeys": lambda items: items.keys(),
    "viewvalues": lambda items: items.values(), "viewitems": lambda items: items.items()}
# The methods of Python 3's mappings that give views, for which those of DICT_METHODS stand.
_VIEW_METHODS = tuple(getattr(kind, name) for kind in (dict, collections.OrderedDict, collections.abc.Mapping)
                      for name in ("keys", "values", "items"))
# The methods that attribute() reads as method() does.
TRANSLATED_METHODS = frozenset(BYTE_STRING_METHODS) | {"sort"} | frozenset(DICT_METHODS)
# The attributes that translated code reads through ATTRIBUTE_NAME.
TRANSLATED_ATTRIBUTES = TRANSLATED_METHODS | {"next", "message", "im_func", "im_self", "im_class", "__func__",
                                              "__self__", "__name__", "__new__", "__init__", "__getslice__",
                                              "__setslice__", "__delslice__"}
# A method's attributes by their Python 2 names, and the newer names that Python 2.6 gave two of them.
METHOD_ATTRIBUTES = {"im_func": "im_func", "im_self": "im_self", "im_class": "im_class",
                     "__func__": "im_func", "__self__": "im_self"}
# The attributes of functions that Python 3 renamed (lib2to3 renames them where the code reads
# them as attributes).
FUNCTION_ATTRIBUTES = {"func_name": "__name__", "func_code": "__code__", "func_defaults": "__defaults__",
                       "func_doc": "__doc__", "func_globals": "__globals__", "func_dict": "__dict__",
                       "func_closure": "__closure__"}


def _has_unicode(operand):
    kind = type(operand)
    values = operand.values() if kind is dict else operand if kind is tuple else (operand,)
    return any(issubclass(type(value), Unicode) for value in values)


def modulo(left, right):
    """left % right; text formats its floats (and "%#o") as Python 2 did, and becomes unicode text
    when a value is unicode; unicode text shows a value through its __unicode__."""
    if not issubclass(type(left), str):
        return numbers.remainder(left, right)
    if type(left) is str and _has_unicode(right):
        # once a value was unicode text, Python 2 formatted the whole text again as unicode text
        left = python2_unicode.unicode_text(python2_unicode.met(left))
    template, operand, argument = left, right, text.format_argument
    if type(left) is not str or "#" in left:
        template, operand, argument = _python2_template(left, right)
    try:
        result = template % text.format_operand(operand, argument)
    except TypeError as error:
        raise _formatting_error(left, right, error) from None
    return python2_unicode.unicode_text(result) if _has_unicode(right) else result


def _python2_template(left, right):
    """The template and operand of left % right with "%#o" spelt for Python 3, and the function
    that gives each value as the formatting of unicode text or of a byte string shows it."""
    template, operand = text.with_python2_octal(left, right) if "#" in left else (left, right)
    if not isinstance(left, Unicode):
        return template, operand, text.format_argument
    return python2_unicode.unicode_text(template), operand, python2_unicode.unicode_argument


def _formatting_error(left, right, error):
    """The error of text % right in Python 2's words, with the names of the values' own types
    (the formatting saw them wrapped)."""
    try:
        left % right
    except TypeError as unwrapped:
        error = unwrapped
    errors.translate(error, formatting=True)
    return error


def modulo_in_place(left, right):
    """name %= right; the caller assigns the result to the name."""
    if issubclass(type(left), str):
        return modulo(left, right)
    return numbers.remainder_in_place(left, right)


def method(subject, name):
    """subject.name, where a byte string's method has its Python 2 meaning, list.sort takes
    a comparison function and a mapping has the methods of Python 2's dicts. A subclass that
    defines the method itself keeps its own, and unicode text has its own."""
    kind = type(subject)
    if name in BYTE_STRING_METHODS:
        if issubclass(kind, str) and not issubclass(kind, Unicode) and \
                getattr(kind, name, None) is getattr(str, name, None):
            return BuiltinFunction(BYTE_STRING_METHODS[name], subject)
        if subject is str:
            return _method_of_class(str, BYTE_STRING_METHODS[name])
    if name == "sort":
        if issubclass(kind, list) and kind.sort is list.sort:
            return BuiltinFunction(ordering.sort_list, subject)
        if subject is list:
            return _method_of_class(list, ordering.sort_list)
    if name in DICT_METHODS:
        found = _dict_method(subject, name)
        if found is not None:
            return found
    return getattr(subject, name)


def _dict_method(subject, name):
    """The method of DICT_METHODS of a mapping, or of the class dict; None for any other subject,
    and for a mapping whose class has a method of that name of a world script's own. Every
    mapping of the library (a WeakValueDictionary, os.environ, a class's __dict__) has Python 2's
    dict methods, as its Python 2 form had; where its class has a keys, values or items of its
    own, that gives a list (ConfigParser's items(section) keeps its meaning)."""
    if subject is dict:
        return _method_of_class(dict, DICT_METHODS[name])
    kind = type(subject)
    if kind is not dict:
        if not issubclass(kind, collections.abc.Mapping):
            return None
        own = getattr(kind, name, None)
        if _is_scripts_own(own):
            return None
        if name in _LISTED_METHODS and own is not None and not any(own is method for method in _VIEW_METHODS):
            return BuiltinFunction(_LISTED_METHODS[name], subject)
    return BuiltinFunction(DICT_METHODS[name], subject)


def _listed(name):
    def listed(mapping, *arguments, **keywords):
        found = getattr(type(mapping), name)(mapping, *arguments, **keywords)
        return found if type(found) is list else list(found)
    listed.__name__ = name
    return listed


# The keys, values and items of a library's mapping whose class has its own, as lists.
_LISTED_METHODS = {name: _listed(name) for name in ("keys", "values", "items")}


def _is_scripts_own(method):
    """Whether the method is a function that a world script (or a file that it runs) defines."""
    function = getattr(method, "__func__", method)
    return isinstance(function, types.FunctionType) and function.__globals__.get("__builtins__") is BUILTINS


_METHODS_OF_CLASSES = {}


def _method_of_class(owner, function):
    """The function read from the class owner (str.upper), as an object that shows as Python 2's
    method descriptor did, under the function's name."""
    method = _METHODS_OF_CLASSES.get(function)
    if method is None:
        name = function.__name__
        kind = type("method_descriptor", (), {
            "__slots__": (), "__module__": "builtins", "__name__": name, "__objclass__": owner,
            "__call__": staticmethod(function),
            "__repr__": lambda self: "<method '%s' of '%s' objects>" % (name, owner.__name__)})
        method = _METHODS_OF_CLASSES[function] = kind()
    return method


def format_(value, layout=""):
    return format(text.format_argument(value), layout)


def attribute(subject, name):
    """subject.name for the attributes that Python 3 dropped or renamed: an exception's message
    (its one argument, else ""), a method's im_func, im_self and im_class (and __func__ and
    __self__ of a function read from its class, an unbound method in Python 2), a function's func_name
    and the others of FUNCTION_ATTRIBUTES; an object that has such an attribute of its own reads
    it. The __name__ of a class is Python 2's (of a class of errors, of xrange ...), and a
    built-in object's special methods that Python 3 dropped or renamed (an iterator's next,
    __nonzero__ and __div__ of a number, list.__getslice__ ...) are there with Python 2's meaning,
    as are object.__new__ and object.__init__. An old-style instance (or class) that reaches
    special methods through its __getattr__ has those that Python 2 found. The methods of
    TRANSLATED_METHODS are read as method() reads them (getattr(str, 'decode')). What the subject
    is, the runtime tells by its type: the subject's own __getattribute__ sees the one look-up
    that Python 2 made (isinstance would read __class__ through it)."""
    if name in TRANSLATED_METHODS:
        return method(subject, name)
    kind = type(subject)
    if name == "__name__" and issubclass(kind, type):
        return text.type_name(subject)
    if name in classes.FORWARDED_NAMES:
        if issubclass(kind, classes.ClassicInstanceWithGetattr):
            return classes.classic_attribute(subject, name)
        if issubclass(kind, classes.ClassicClass) and issubclass(subject, classes.ClassicInstanceWithGetattr):
            return classes.classic_class_attribute(subject, name)
    try:
        value = builtins.getattr(subject, name)
    except AttributeError:
        if name in FUNCTION_ATTRIBUTES and issubclass(kind, (types.FunctionType, types.MethodType)):
            return builtins.getattr(subject, FUNCTION_ATTRIBUTES[name])
        if name in METHOD_ATTRIBUTES:
            return classes.method_attribute(subject, METHOD_ATTRIBUTES[name])
        # (an old-style instance has only what its class gives it)
        special = None if issubclass(kind, classes.ClassicInstance) else \
            special_methods.BUILT_INS_SPECIAL_METHODS.get(name)
        value = None if special is None else special(subject, name)
        if value is not None:
            return value
        if name != "message" or not issubclass(kind, BaseException) or issubclass(kind, classes.ClassicInstance):
            raise
        return subject.args[0] if len(subject.args) == 1 else ""
    if name in special_methods.OBJECTS_METHODS:
        return special_methods.OBJECTS_METHODS[name](value)
    return value


_NO_DEFAULT = object()


def getattr_(subject, name, default=_NO_DEFAULT):
    """getattr, which knows the attributes of attribute()."""
    try:
        return attribute(subject, name)
    except AttributeError:
        if default is _NO_DEFAULT:
            raise
        return default


def hasattr_(subject, name):
    """hasattr, which knows the attributes of attribute(); as in Python 2, any error in reading
    the attribute (a __getattr__ that reads a dict) means that there is none."""
    if not isinstance(name, str):
        raise TypeError("hasattr(): attribute name must be string")
    try:
        attribute(subject, name)
    except Exception:
        return False
    return True


def callable_(value):
    """callable(): an old-style instance that reaches its special methods through __getattr__ is
    callable where Python 2 found a __call__ (any error in looking it up means none)."""
    if issubclass(type(value), classes.ClassicInstanceWithGetattr):
        return hasattr_(value, "__call__")
    return builtins.callable(value)


def engine_text(value):
    """The text that the engine takes of a value that a script hands it: Python 2's str() of it.
    Unicode text that the default encoding cannot encode, where Python 2's str() failed, goes as
    its characters, each a byte of Latin-1, as a byte string crosses."""
    if issubclass(type(value), Unicode):
        try:
            return value.encode()
        except UnicodeEncodeError:
            return str.__str__(value)
    return text.str_call(value)


def _printed(value):
    if issubclass(type(value), Unicode):
        return python2_unicode.printed_text(value)
    shown = text.printed_text(value)
    return shown if type(shown) is str else text.byte_string_of_text(shown)


def print_function(*values, sep=" ", end="\n", file=None):
    """The print function of "from __future__ import print_function"."""
    builtins.print(*[_printed(value) for value in values], sep=sep, end=end, file=file)


def print_statement(*values, end="\n", file=None):
    """The print statement. A value after another is preceded by a space, also across a
    statement that ended with a comma, unless the earlier text ended a line (or with a tab);
    the file remembers this in its softspace attribute, as Python 2's files did."""
    if file is None:
        file = sys.stdout
    for value in values:
        if _softspace(file):
            file.write(" ")
        taken_as_it_is = issubclass(type(value), Unicode) and isinstance(file, files.TAKING_UNICODE)
        written = value if taken_as_it_is else _printed(value)
        file.write(written)
        last = written[-1:]
        _set_softspace(file, not (last and last in text.WHITESPACE and last != " "))
    if end == "\n":
        file.write("\n")
        _set_softspace(file, False)


def _softspace(file):
    """Whether the file's last text asks for a space before the next: as in Python 2, a softspace
    that is no int, or any error in reading it (a file-like object's __getattr__ that reads a
    dict), means no."""
    try:
        softspace = file.softspace
    except Exception:
        return False
    return isinstance(softspace, int) and softspace != 0


def _set_softspace(file, value):
    try:
        file.softspace = value
    except Exception:
        pass  # a file that keeps no attributes: every value just follows the last


def _caller_namespaces(globals_, locals_, depth=2):
    if globals_ is None:
        frame = sys._getframe(depth)
        globals_, locals_ = frame.f_globals, frame.f_locals if locals_ is None else locals_
    elif locals_ is None:
        locals_ = globals_
    globals_.setdefault("__builtins__", BUILTINS)
    return globals_, locals_


def _compiled(source, mode, filename="<string>", flags=0, dont_inherit=True):
    """Python 2 text given to exec, eval or compile, translated and compiled as a world script is;
    a code object stays as it is."""
    import script_translation
    if isinstance(source, (bytes, bytearray)):
        source = source.decode("latin-1")
    if not isinstance(source, str):
        return source
    if mode != "eval" and not source.endswith("\n"):
        source += "\n"
    return script_translation.compile_script(source, filename, mode, flags, dont_inherit)


def exec_(source, globals_=None, locals_=None):
    globals_, locals_ = _caller_namespaces(globals_, locals_)
    builtins.exec(_compiled(source, "exec"), globals_, locals_)


def eval_(source, globals_=None, locals_=None):
    globals_, locals_ = _caller_namespaces(globals_, locals_)
    return builtins.eval(_compiled(source, "eval"), globals_, locals_)


def compile_(source, filename, mode, flags=0, dont_inherit=False):
    return _compiled(source, mode, filename, flags, dont_inherit)


def execfile(filename, globals_=None, locals_=None):
    globals_, locals_ = _caller_namespaces(globals_, locals_)
    with files.open_(filename, "rU") as script:
        source = script.read()
    builtins.exec(_compiled(source, "exec", filename), globals_, locals_)


def raw_input(prompt=None):
    return builtins.input() if prompt is None else builtins.input(_printed(prompt))


def input_(prompt=None):
    """input of Python 2: the value of the expression typed, in the caller's namespaces."""
    frame = sys._getframe(1)
    return eval_(raw_input(prompt), frame.f_globals, frame.f_locals)


def range_(*arguments):
    """range() of Python 2: a list, in Python 2's words where it refuses its arguments (Python 3's
    range is xrange)."""
    try:
        made = range(*arguments)
    except TypeError:
        names = ("end",) if len(arguments) == 1 else ("start", "end", "step")
        for name, value in zip(names, arguments if len(arguments) <= 3 else ()):
            if not hasattr(type(value), "__index__"):
                raise TypeError("range() integer %s argument expected, got %s." % (name, text.type_name(type(value)))) \
                    from None
        raise
    except ValueError:
        raise ValueError("range() step argument must not be zero") from None
    try:
        len(made)
    except OverflowError:
        raise OverflowError("range() result has too many items") from None
    return list(made)


def map_(function, *iterables):
    """map of Python 2: a list; with several iterables it goes on to the longest, the shorter
    ones giving None, and a function of None gives the items. map(str, values) gives the texts
    that str() gives in a script."""
    if not iterables:
        raise TypeError("map() requires at least two args")
    function = text.as_called(function)
    if len(iterables) == 1:
        return list(iterables[0]) if function is None else list(builtins.map(function, iterables[0]))
    rows = itertools.zip_longest(*iterables)
    return list(rows) if function is None else list(itertools.starmap(function, rows))


def import_(name, globals_=None, locals_=None, fromlist=(), level=0):
    """import: the modules that Python 3 changed come in their Python 2 form, also under Python
    2's names of those that it renamed (__import__('Queue'), as translated code imports them; see
    python2_modules.python2_module). "import a.b" gives the package a, "from a.b import c" the
    module a.b, and the package comes with the module (a library made at its first use imports its
    package's modules then: translated code imports urllib.request for every "import urllib"). A
    negative level (Python 2's -1 looked in the importing module's package first) imports from the
    top: a world script is in no package."""
    if level > 0 and not (globals_ or {}).get("__package__"):
        raise ValueError("Attempted relative import in non-package")
    if level < 0:
        level = 0
    if level == 0:
        wanted = name if fromlist else name.partition(".")[0]
        module = modules.python2_module(wanted)
        if module is not None:
            if wanted != name and wanted not in modules.LIBRARY_MODULES:
                builtins.__import__(name)
            return module
        if name in modules.RENAMED_MODULES:  # a module of Python 2's name that Python 3 renamed
            import importlib
            return importlib.import_module(modules.RENAMED_MODULES[name])
    return builtins.__import__(name, globals_, locals_, fromlist, level)


_BUILTIN_MODULE = types.ModuleType("builtins")
BUILTINS = _BUILTIN_MODULE.__dict__
BUILTINS.update(vars(builtins))
BUILTINS.update({
    "__name__": "builtins", "__build_class__": classes.build_class, "__import__": import_,
    "round": numbers.round_, "cmp": ordering.compare, "sorted": ordering.sorted_list,
    "max": ordering.maximum, "min": ordering.minimum, "oct": numbers.oct_, "hex": numbers.hex_,
    "print": print_function,
    "exec": exec_, "eval": eval_, "compile": compile_, "repr": text.repr_text,
    "format": format_, "map": map_, "chr": python2_unicode.chr_, "unichr": python2_unicode.unichr_,
    "pow": numbers.pow_, "hash": hashing.python2_hash, "unicode": Unicode, "xrange": range, "range": range_,
    "reload": modules.reload_,
    "basestring": python2_unicode.BaseString, "isinstance": python2_unicode.is_instance,
    "issubclass": python2_unicode.is_subclass, "callable": callable_,
    DIVISOR_NAME: numbers.ClassicDivisor, DIVIDE_NAME: numbers.divide,
    DIVIDE_IN_PLACE_NAME: numbers.divide_in_place,
    MODULO_NAME: modulo, MODULO_IN_PLACE_NAME: modulo_in_place, PRINT_NAME: print_statement,
    STR_NAME: text.str_call, INT_NAME: numbers.int_from_text, UNICODE_TEXT_NAME: python2_unicode.unicode_text,
    ATTRIBUTE_NAME: attribute, POWER_NAME: numbers.power, "getattr": getattr_, "hasattr": hasattr_,
    EXCEPTION_NAME: errors.exception, WITH_TRACEBACK_NAME: errors.with_traceback, RERAISED_NAME: errors.reraised,
    CAUGHT_NAME: errors.caught, ERROR_ITEMS_NAME: errors.items, HANDLED_ERROR_NAME: sys.exception,
    CHAIN_NAME: ordering.comparison_chain,
})
BUILTINS.update(open=files.open_, file=files.File)
BUILTINS.update(
    apply=dropped_builtins.apply, buffer=dropped_builtins.Buffer, coerce=dropped_builtins.coerce,
    intern=dropped_builtins.intern, reduce=dropped_builtins.reduce, filter=dropped_builtins.filter,
    zip=dropped_builtins.zip, execfile=execfile, raw_input=raw_input, input=input_, long=int, bytes=str,
    StandardError=Exception)
BUILTINS.update({ORDERING_NAMES[symbol]: ordering.COMPARISONS[symbol] for symbol in ORDERING_NAMES})
modules.PYTHON2_MODULES["builtins"] = _BUILTIN_MODULE


def _copy_of(function):
    return types.FunctionType(function.__code__, function.__globals__, function.__name__, function.__defaults__,
                              function.__closure__)


# The runtime's built-ins, and the methods of byte strings and lists that it gives their Python 2
# meaning, carry the names of Python 2's, which their errors and reprs show. A byte string's method
# is a copy of its function, which the module string keeps under its own name. Python 3's own
# built-ins keep theirs, also under another name (xrange is range).
_PYTHON3_BUILTINS = {id(value) for value in vars(builtins).values()}
for _name, _value in list(BUILTINS.items()):
    if id(_value) not in _PYTHON3_BUILTINS and (_name == "__import__" or not _name.startswith("__")):
        messages.named(_value, _name, built_in=True)
        if isinstance(_value, types.FunctionType):
            BUILTINS[_name] = built_in(_value, "__builtin__")  # as Python 2's C functions behave
for _name, _function in list(BYTE_STRING_METHODS.items()):
    BYTE_STRING_METHODS[_name] = messages.named(_copy_of(_function), "str." + _name, built_in=True)
messages.named(ordering.sort_list, "list.sort", built_in=True)
for _name, _function in DICT_METHODS.items():
    messages.named(_function, "dict." + _name, built_in=True)
