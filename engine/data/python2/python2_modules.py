"""The Python 2 forms of the standard modules that Python 3 changed, for world scripts.

The engine loads this module into the embedded interpreter as "python2_modules". A world script
that imports string, types, math, operator, time, collections, random, itertools, re, sys, sets,
traceback, exceptions, os or ConfigParser gets the module of PYTHON2_MODULES: Python 3's module
with what Python 2 had in it and Python 3 removed or changed (string.upper, types.StringType and
types.InstanceType, a float from math.floor, operator.div, operator.isCallable and the other
functions of operator that Python 3 dropped, and orderings of Python 2's order, time.clock, the
ABCs in collections and the OrderedDict of a namedtuple's _asdict, random as python2_random draws
it, itertools.imap as Python 2's, re's ASCII meaning of \\w, \\s, \\d and \\b, sys.version of a
Python 2.7, its default encoding, sys.maxint and sys.exc_type, and all of sys's names for "from sys
import *", the module sets of python2_sets, tracebacks, the module exceptions and the names of os's
errors of python2_errors, os.getcwdu, the plain tuples of os.uname() and os.times(), and
ConfigParser of python2_configparser). Each made at its first use: the libraries that take and give
byte strings (see python2_bytes_libraries, python2_files, python2_pickle, python2_json and
python2_marshal), StringIO and cStringIO (python2_stringio), those that order a script's values
(heapq, bisect and Queue of python2_ordered_libraries, and pprint), copy with Python 2's hasattr,
datetime with Python 2's text of a timedelta, contextlib.nested, fractions.gcd and strop, and the
modules that Python 3 dropped (python2_dropped_modules). reload() gives a module back as it was made.
"""

import _compat_pickle
import builtins
import collections
import collections.abc
import itertools
import math
import operator
import os
import random
import sys
import time
import types
import weakref

import python2_bytes_libraries as bytes_libraries
from python2_builtin_functions import BuiltinFunction, built_in
import python2_classes as classes
import python2_configparser
import python2_dropped_builtins
import python2_dropped_modules
import python2_errors as errors
import python2_files as files
import python2_json
import python2_marshal
import python2_messages as messages
import python2_numbers as numbers
import python2_ordered_libraries
import python2_ordering as ordering
import python2_pickle
import python2_re
import python2_sets as sets
import python2_sources
import python2_special_methods as special_methods
import python2_text as text
import python2_unicode
from python2_random import Python2Random, Python2SystemRandom, WichmannHill
from python2_unicode import Unicode


# What a module of the runtime does not take from Python 3's module: what tells a module's own
# name, file and way of loading, and the names of Python 3's "from ... import *".
_MODULES_OWN = frozenset(("__name__", "__doc__", "__package__", "__loader__", "__spec__", "__file__", "__cached__",
                          "__builtins__", "__path__", "__all__", "__getattr__", "__dir__"))


def _module(name, original, **changes):
    """The module of the name: Python 3's module (original) with the changes; it holds the special
    functions of operator (operator.__add__) as Python 2's did."""
    module = types.ModuleType(name)
    module.__dict__.update((key, value) for key, value in vars(original).items() if key not in _MODULES_OWN)
    module.__dict__.update(changes)
    return _made(_named_contents(module))


# What the modules of the runtime held when they were made, which reload() gives them back, and
# what sys held as the interpreter started, but for the state of imports (as Python 2 kept it).
_MADE_CONTENTS = weakref.WeakKeyDictionary()
_SYS_AS_STARTED = {key: value for key, value in vars(sys).items()
                   if key not in ("path", "modules", "meta_path", "path_hooks", "path_importer_cache", "argv",
                                  "orig_argv")}


# A module's own namespace (vars() of the module sys reads the interpreter's sys too).
_namespace = types.ModuleType.__dict__["__dict__"].__get__


def _made(module):
    _MADE_CONTENTS[module] = dict(_namespace(module))
    return module


def reload_(module):
    """reload() and imp.reload(): Python 2 made the module again in its own namespace, so that a
    name which a script changed takes back its value and one that it added stays. The runtime's
    modules take back what they held when made, and sys what it held as the interpreter started
    (its standard streams and hooks among them); a module that a script imported from its own file
    runs again. Other modules of the library stay as they are: making them again would give their
    classes new identities beneath the runtime."""
    if not isinstance(module, types.ModuleType):
        raise TypeError("reload() argument must be module")
    if module is PYTHON2_MODULES["sys"]:
        vars(sys).update(_SYS_AS_STARTED)
    made = _MADE_CONTENTS.get(module)
    if made is not None:
        _namespace(module).update(made)
    elif _is_scripts_own(module):
        import importlib
        return importlib.reload(module)
    return module


def _is_scripts_own(module):
    """Whether the module is one that a script imported from a file of its own: one outside the
    folders of Python's library."""
    import sysconfig
    file = getattr(module, "__file__", None)
    folders = {sysconfig.get_path(kind) for kind in ("stdlib", "platstdlib", "purelib", "platlib")}
    return isinstance(file, str) and sys.modules.get(module.__name__) is module and \
        not os.path.abspath(file).startswith(tuple(folder + os.sep for folder in folders))


# The modules whose functions were built-in functions of Python 2 (C code), with the names of
# those functions where only some were (None: all of them). The runtime's functions that stand in
# for them, and Python 3's that differ from a built-in function of Python 2 (a function written in
# Python, a method, Python 3's built-in function of another name), behave as built-in functions do
# (python2_builtin_functions).
_BUILT_IN_FUNCTIONS = {
    "binascii": None, "bisect": None, "cPickle": None, "cStringIO": None, "future_builtins": None, "imp": None,
    "itertools": None, "marshal": None, "math": None, "md5": None, "new": None, "operator": None, "os": None,
    "sha": None, "strop": None, "struct": None, "sys": None, "time": None, "zlib": None,
    "codecs": {"encode", "decode"}, "heapq": {"heapify", "heappop", "heappush", "heappushpop", "heapreplace"},
    "hashlib": {"md5", "sha1", "sha224", "sha256", "sha384", "sha512", "pbkdf2_hmac"},
    "functools": {"reduce"}, "hmac": {"compare_digest"}, "inspect": {"currentframe"},
    "random": {"random", "getrandbits"}, "signal": {"signal", "getsignal"}, "string": {"maketrans"},
}
# The classes and functions that modules of the runtime hold, where pickle would not find them by
# their own names: by id, the value and the module and name by which pickle finds it.
_PICKLED_AS = {}


def _named_contents(module, contents=None):
    """The module, whose functions of the runtime carry the names that scripts call them by (with
    the module's, "string.split", which tells them from other modules' functions), and whose
    classes' methods that of their class (python2_messages.named), which their errors show. A
    class of the runtime (or one of Python 3's that pickle would not find by its own name) is
    found by pickle under the module's name and the class's name there, as Python 2's module held
    it (functools.partial). A function (any callable of Python's own code) that stands in for a
    built-in function of Python 2's module is one, under each of its names there (operator.lt,
    operator.__lt__), as Python 2's module held one object of each name."""
    contents = vars(module) if contents is None else contents
    built_ins = _BUILT_IN_FUNCTIONS.get(module.__name__, ())
    for key, value in list(contents.items()):
        if isinstance(value, type):
            _name_class(value, module.__name__, key, contents)
            continue
        if isinstance(value, types.FunctionType) and value.__module__.startswith("python2_"):
            messages.named(value, module.__name__ + "." + key)
            _pickled_as(value, module.__name__, key)
        if (built_ins is None or key in built_ins) and _stands_for_built_in(value, module.__name__, contents):
            contents[key] = built_in(value, module.__name__, key)
    return module


def _name_class(kind, module_name, key, contents):
    """Names the class that the module holds under the key so that pickle finds it there, by its
    own name where the module holds it under that name too: a class of the runtime's code shows
    as the module's; for one of Python 3's that pickle would not find, pickle writes that name."""
    name = kind.__name__ if contents.get(kind.__name__) is kind else key
    if kind.__module__.startswith("python2_") or "<locals>" in kind.__qualname__:
        messages.named(kind, name, module=module_name)
    elif python2_global(kind) is None and not _found_by_python3(kind):
        _pickled_as(kind, module_name, name)


def _pickled_as(value, module_name, name):
    """Makes pickle write the value (a class or a function that the module holds) by the module's
    name and its own name there, unless it writes it by another name already."""
    _PICKLED_AS.setdefault(id(value), (value, module_name, name))


def _found_by_python3(kind):
    """Whether Python 3's pickle finds the class of Python 3 by its own module and name, in a module
    that the runtime does not give in a form of its own."""
    module = sys.modules.get(kind.__module__)
    return python2_module(kind.__module__) is None and getattr(module, kind.__qualname__, None) is kind


def _stands_for_built_in(value, module_name, contents):
    """Whether the module's value under a name of a built-in function of Python 2 must become
    one: any callable but a class, unless it behaves as one already (the runtime's, or Python 3's
    built-in function that pickle finds by its own module and name: the module's own, or one of a
    module that the runtime does not give in a form of its own, posix's for os)."""
    if isinstance(value, (type, BuiltinFunction)) or not callable(value):
        return False
    if isinstance(value, types.BuiltinFunctionType) and isinstance(value.__self__, types.ModuleType):
        own = value.__self__.__name__
        if own == module_name:
            return contents.get(value.__name__) is not value
        return own == "builtins" or python2_module(own) is not None
    return True


def _compiled_at_first_use(name):
    """The module of the runtime whose source waits in python2_sources, compiled at its first use
    (the engine does not compile it as the game starts)."""
    module = sys.modules.get(name)
    if module is None:
        module = types.ModuleType(name)
        module.__builtins__ = builtins.__dict__
        exec(compile(getattr(python2_sources, name), name + ".py", "exec"), vars(module))
        sys.modules[name] = module
    return module


def _library_module(name, make):
    """The Python 2 form of a library module, which make() gives at the first look-up of one of
    its names or of all of them (dir), see python2_bytes_libraries: Python 3's module (or None)
    and the changes."""
    module = types.ModuleType(name)

    def make_contents():
        original, changes = make()
        del module.__getattr__, module.__dir__
        module.__dict__.update(vars(_module(name, original or types.ModuleType(name), **changes)))
        _made(module)

    def first_look_up(attribute):
        make_contents()
        return getattr(module, attribute)

    def first_dir():
        make_contents()
        return dir(module)
    module.__getattr__, module.__dir__ = first_look_up, first_dir
    return module


def _random_module():
    generator = Python2Random()
    functions = {name: getattr(generator, name) for name in dir(Python2Random)
                 if not name.startswith("_") and callable(getattr(generator, name))}
    return _module("random", random, Random=Python2Random, SystemRandom=Python2SystemRandom,
                   WichmannHill=WichmannHill, **functions)


def _locale_module():
    """locale as a script reads it: Python 2 left the C library's locale as the program found it,
    the C locale, where the game's window library sets the character type from the environment.
    Until a script sets the character type, it reads as C."""
    import locale
    character_type_set = []  # not empty once a script has set the character type

    def setlocale(category, value=None):
        if value is None and not character_type_set:
            if category == locale.LC_CTYPE:
                return "C"
            if category == locale.LC_ALL:
                return _with_c_character_type(locale.setlocale(category))
        result = locale.setlocale(category, value)
        if value is not None and category in (locale.LC_CTYPE, locale.LC_ALL):
            character_type_set.append(True)
        return result

    def getlocale(category=locale.LC_CTYPE):
        if category == locale.LC_CTYPE and not character_type_set:
            return None, None
        return locale.getlocale(category)

    return locale, dict(setlocale=setlocale, getlocale=getlocale)


def _with_c_character_type(locales):
    """The C library's name of all categories ("LC_CTYPE=C.UTF-8;LC_NUMERIC=C;..." when they
    differ) with the character type C."""
    if "=" not in locales:
        return locales
    parts = dict(part.split("=", 1) for part in locales.split(";"))
    parts["LC_CTYPE"] = "C"
    if set(parts.values()) == {"C"}:
        return "C"
    return ";".join("%s=%s" % part for part in parts.items())


def _namedtuple(typename, field_names, verbose=False, rename=False):
    """collections.namedtuple, whose _asdict gives an OrderedDict as Python 2's did."""
    kind = collections.namedtuple(typename, field_names, rename=rename,
                                  module=sys._getframe(1).f_globals.get("__name__"))
    kind._asdict = lambda self: collections.OrderedDict(zip(self._fields, self))
    return kind


def _with_python2_builtins(name, **python2_builtins):
    """The namespace of Python 3's library module of the name, made anew from its source, where
    its functions run with some built-ins of Python 2's meaning."""
    import importlib
    module = importlib.import_module(name)
    namespace = {"__name__": name, "__builtins__": dict(vars(builtins), **python2_builtins)}
    exec(compile(module.__spec__.loader.get_source(name), module.__file__, "exec"), namespace)
    return namespace


def _public(namespace):
    return {key: value for key, value in namespace.items() if not key.startswith("__")}


def _copy():
    """copy with Python 2's hasattr: the copy of an object whose __getattr__ reads an attribute
    that the new, empty copy lacks has no __setstate__, as in Python 2. Unicode text is its own
    copy, as text is. An old-style instance's __copy__ and __deepcopy__ are found where Python 2
    found them: on the instance, its class, or through the class's __getattr__, where any error
    means none (Python 3 looks for __copy__ in the class alone)."""
    def getattr_(subject, name, *default):
        if name == "__deepcopy__" and classes.is_classic(type(subject)):
            return classes.python2_method(subject, name)
        return getattr(subject, name, *default)
    namespace = _with_python2_builtins("copy", hasattr=special_methods.python2_hasattr, getattr=getattr_)
    namespace["_copy_dispatch"][Unicode] = namespace["_copy_immutable"]
    namespace["_deepcopy_dispatch"][Unicode] = namespace["_deepcopy_atomic"]
    python3_copy = namespace["copy"]

    def copy(x):
        own_copy = classes.python2_method(x, "__copy__") if classes.is_classic(type(x)) else None
        return python3_copy(x) if own_copy is None else own_copy()
    namespace["copy"] = copy
    return None, _public(namespace)


def _pprint():
    """pprint as Python 2's: values shown by Python 2's repr, a dict's keys and a set's items in
    Python 2's order, and only dicts, lists, tuples and sets spread over lines (a long text stays
    on one), a set as set([...])."""
    namespace = _with_python2_builtins("pprint", repr=text.repr_text)
    namespace["_safe_key"] = ordering.OrderKey
    spread = namespace["PrettyPrinter"]._dispatch
    for shown_by in set(spread) - {dict.__repr__, list.__repr__, tuple.__repr__}:
        del spread[shown_by]

    def spread_set(printer, items, stream, indent, allowance, context, level):
        name = type(items).__name__
        stream.write(name + "([")
        printer._format_items(ordering.sorted_list(items), stream, indent + len(name) + 1, allowance + 2, context,
                              level)
        stream.write("])")
    spread[set.__repr__] = spread[frozenset.__repr__] = spread_set
    return None, _public(namespace)


def _urllib():
    """The package that translated code reaches urllib.parse through (Python 2's urllib, urllib2
    and urlparse are its modules in Python 3)."""
    import urllib.error
    import urllib.parse
    import urllib.request
    return urllib, dict(parse=PYTHON2_MODULES["urllib.parse"])


def _inspect():
    """inspect with Python 2's getargspec, which Python 3.11 has dropped."""
    import inspect
    arguments_spec = collections.namedtuple("ArgSpec", "args varargs keywords defaults")

    def getargspec(function):
        found = inspect.getfullargspec(function)
        return arguments_spec(found.args, found.varargs, found.varkw, found.defaults)
    return inspect, dict(getargspec=getargspec, ArgSpec=arguments_spec)


def _contextlib():
    """contextlib with Python 2's nested(), which enters the managers in order, leaves them in
    reverse, and gives their values as a list."""
    import contextlib

    @contextlib.contextmanager
    def nested(*managers):
        with contextlib.ExitStack() as stack:
            values = []
            for manager in managers:
                leave, enter = manager.__exit__, manager.__enter__
                values.append(enter())
                stack.push(leave)
            yield values
    return contextlib, dict(nested=nested)


def _importlib():
    """importlib, whose import_module gives what a script's import gives (a module's Python 2
    form), as Python 2.7's did."""
    import importlib
    import importlib.machinery
    import importlib.util
    import python2_builtins  # which imports this module

    def import_module(name, package=None):
        if name.startswith("."):
            if not package:
                raise TypeError("relative imports require the 'package' argument")
            name = importlib.util.resolve_name(name, package)
        return python2_builtins.import_(name, fromlist=("__name__",))
    return importlib, dict(import_module=import_module)


def _weakref():
    """weakref with Python 2's ReferenceError, WeakKeyDictionary.iterkeyrefs and the fromkeys of
    both weak dictionaries, which Python 2 took from UserDict (its mappings have the other methods
    of Python 2's dicts, as every mapping has)."""
    def fromkeys(cls, iterable, value=None):
        made = cls()
        for key in iterable:
            made[key] = value
        return made

    class WeakKeyDictionary(weakref.WeakKeyDictionary):
        def iterkeyrefs(self):
            return iter(self.keyrefs())

    class WeakValueDictionary(weakref.WeakValueDictionary):
        pass
    WeakKeyDictionary.fromkeys = WeakValueDictionary.fromkeys = classmethod(fromkeys)
    return weakref, dict(ReferenceError=ReferenceError, WeakKeyDictionary=WeakKeyDictionary,
                         WeakValueDictionary=WeakValueDictionary)


def _functools():
    """functools, whose partial of str calls it as a script's str() (and whose reduce is the
    built-in one, as in Python 2)."""
    import functools

    class partial(functools.partial):
        __slots__ = ()

        def __call__(self, *arguments, **keywords):
            return text.as_called(self.func)(*self.args, *arguments, **{**self.keywords, **keywords})

        __repr__ = object.__repr__  # <functools.partial object at 0x...>, as Python 2 showed one
    partial.__module__ = "functools"
    return functools, dict(partial=partial, reduce=python2_dropped_builtins.reduce)


def _imp():
    """imp, whose reload is the runtime's (Python 3 has deprecated the module, which says so when
    first imported)."""
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        import imp
    return imp, dict(reload=reload_)


def _signal():
    """signal, whose functions that Python 3 writes in Python are built-in functions."""
    import signal
    return signal, {}


def _fractions():
    def gcd(a, b):
        """fractions.gcd of Python 2: the sign of b, of a where b is 0, and any numbers."""
        while b:
            a, b = b, a % b
        return a
    import fractions
    return fractions, dict(gcd=gcd)


def _strop():
    """strop, the functions of the module string that Python 2's module string took from."""
    names = ("atof", "atoi", "atol", "capitalize", "count", "expandtabs", "find", "join", "joinfields", "lower",
             "lowercase", "lstrip", "maketrans", "replace", "rfind", "rstrip", "split", "splitfields", "strip",
             "swapcase", "translate", "upper", "uppercase", "whitespace")
    return None, {name: getattr(text.STRING_MODULE, name) for name in names}


def _datetime():
    """datetime, whose timedelta shows as Python 2's did (datetime.timedelta(0, 45)), and whose
    isocalendar() as the plain tuple that it was."""
    import datetime

    def timedelta_text(delta):
        numbers = [delta.days, delta.seconds, delta.microseconds]
        while len(numbers) > 1 and not numbers[-1]:
            numbers.pop()
        return "datetime.timedelta(%s)" % ", ".join(map(str, numbers))
    text.LIBRARY_REPRS[datetime.timedelta] = timedelta_text
    text.PLAIN_TUPLES.add(type(datetime.date.min.isocalendar()))
    return datetime, {}


# os.uname() and os.times() gave plain tuples, and the results of stat the module posix's.
text.PLAIN_TUPLES.update((os.uname_result, os.times_result))
text.LIBRARY_REPRS.update({kind: lambda result: "posix." + repr(result).partition(".")[2]
                           for kind in (os.stat_result, os.statvfs_result)})


def _whole_float(rounding, x):
    """math.floor and math.ceil gave a float: an infinity or a NaN as it is."""
    if issubclass(type(x), float) and not math.isfinite(x):
        return float(x)
    return float(rounding(x))


def _imap(function, *iterables):
    """itertools.imap: with a function of None, the tuples of the items; str gives the texts that
    str() gives in a script."""
    if not iterables:
        raise TypeError("imap() must have at least two arguments.")
    if function is None:
        return builtins.zip(*iterables)
    return builtins.map(text.as_called(function), *iterables)


def _starmap(function, iterable):
    """itertools.starmap, where str gives the texts that str() gives in a script."""
    return itertools.starmap(text.as_called(function), iterable)


def _groupby(iterable, key=None):
    """itertools.groupby, where a key of str gives the texts that str() gives in a script."""
    return itertools.groupby(iterable, None if key is None else text.as_called(key))


def _is_sequence(value):
    """operator.isSequenceType: an old-style instance with __getitem__, or a value of a type with
    __getitem__ that is no dict."""
    kind = type(value)
    if issubclass(kind, classes.ClassicInstance):
        return hasattr(value, "__getitem__")
    return hasattr(kind, "__getitem__") and not issubclass(kind, dict)


def _is_mapping(value):
    """operator.isMappingType: a value with __getitem__ that is no sequence of Python 2's that
    slices (list, tuple, text, xrange)."""
    kind = type(value)
    if issubclass(kind, classes.ClassicInstance):
        return hasattr(value, "__getitem__")
    return hasattr(kind, "__getitem__") and not issubclass(kind, (list, tuple, str, range, bytes, bytearray))


def _is_number(value):
    """operator.isNumberType: a number, a value of a type with __int__ or __float__, or any
    old-style instance."""
    kind = type(value)
    return issubclass(kind, (classes.ClassicInstance, complex)) or hasattr(kind, "__int__") or \
        hasattr(kind, "__float__")


def _getslice(a, b, c):
    return a[b:c]


def _setslice(a, b, c, v):
    a[b:c] = v


def _delslice(a, b, c):
    del a[b:c]


# The functions of operator for simple slices, which Python 3 dropped, under both their names.
_SLICE_FUNCTIONS = {name: function for function in (_getslice, _setslice, _delslice)
                    for name in (function.__name__[1:], "__%s__" % function.__name__[1:])}


def _repeat(sequence, count):
    if not _is_sequence(sequence):
        raise TypeError("'%s' object can't be repeated" % text.type_name(type(sequence)))
    return sequence * count


def _repeat_in_place(sequence, count):
    if not _is_sequence(sequence):
        raise TypeError("'%s' object can't be repeated" % text.type_name(type(sequence)))
    return operator.imul(sequence, count)


class _Python2VersionInfo(collections.namedtuple("version_info", "major minor micro releaselevel serial")):
    __slots__ = ()

    def __repr__(self):
        return "sys.version_info(major=%r, minor=%r, micro=%r, releaselevel=%r, serial=%r)" % self


# The interval of sys.setcheckinterval, which changes nothing here (Python 3 switches threads by
# time, not by instructions), as getcheckinterval gives it.
_CHECK_INTERVAL = [100]


def _set_check_interval(interval):
    _CHECK_INTERVAL[0] = operator.index(interval)


class _Python2Sys(types.ModuleType):
    """The module sys as a Python 2.7 script reads it: its version is 2.7.18, it has maxint and
    exc_type, exc_value and exc_traceback, its check interval and callstats, and its default
    encoding is that of python2_unicode, which setdefaultencoding sets (Python 2 as the game
    embedded it ran no site module, which would have removed that function); everything else, also
    what a script sets (sys.stdout), is the interpreter's own sys."""

    def __init__(self):
        super().__init__("sys")
        _namespace(self).update(
            version_info=_Python2VersionInfo(2, 7, 18, "final", 0), version="2.7.18 " + sys.version.split(" ", 1)[1],
            hexversion=0x20712F0, maxint=sys.maxsize,
            getdefaultencoding=built_in(python2_unicode.default_encoding, "sys", "getdefaultencoding"),
            setdefaultencoding=built_in(python2_unicode.set_default_encoding, "sys", "setdefaultencoding"),
            getcheckinterval=built_in(lambda: _CHECK_INTERVAL[0], "sys", "getcheckinterval"),
            setcheckinterval=built_in(_set_check_interval, "sys", "setcheckinterval"),
            callstats=built_in(lambda: None, "sys", "callstats"))

    # The error being handled, as sys.exc_info() gives it.
    exc_type = property(lambda self: sys.exc_info()[0])
    exc_value = property(lambda self: sys.exc_info()[1])
    exc_traceback = property(lambda self: sys.exc_info()[2])

    def __getattr__(self, name):
        return getattr(sys, name)

    def __dir__(self):
        return sorted(self.__dict__)

    @property
    def __dict__(self):
        """vars(sys): the interpreter's sys with the names of Python 2's, as dir(sys) lists them."""
        return dict(vars(sys), **_namespace(self))

    @property
    def __all__(self):
        """What "from sys import *" takes: every name that does not start with "_", as Python 2
        took them from a module without __all__."""
        return [name for name in dir(self) if not name.startswith("_")]

    def __setattr__(self, name, value):
        setattr(sys, name, value)

    def __delattr__(self, name):
        delattr(sys, name)


# The modules of the runtime by the names that scripts import them by, filled below.
PYTHON2_MODULES = {}
# The modules that Python 3 renamed, by their Python 2 names (ConfigParser, Queue, __builtin__ ...),
# and the Python 2 names of those that the runtime keeps under Python 3's (configparser ...).
RENAMED_MODULES = {old: new for old, new in _compat_pickle.IMPORT_MAPPING.items() if "." not in old}
_PYTHON2_NAMES = {RENAMED_MODULES[old]: old for old in ("__builtin__", "ConfigParser", "Queue", "dummy_thread")}


def python2_module(name):
    """The module of the runtime that every way of importing the name gives a script (import,
    __import__, importlib.import_module, a pickle that names it), by its Python 2 name or the
    name that Python 3 gave it; None for a module that the runtime does not give in a form of its
    own."""
    module = PYTHON2_MODULES.get(name)
    if module is None and name in RENAMED_MODULES:
        module = PYTHON2_MODULES.get(RENAMED_MODULES[name])
    return module


def python2_global(value):
    """(module, name) by which Python 2's pickle found the value, where it is a module's own of
    the runtime under its Python 2 name ("__builtin__", "min"; a class of errors is one of
    "exceptions"), or a class or function that a module of the runtime holds where pickle would not
    find it by its own name (_PICKLED_AS); else None."""
    module_name, name = getattr(value, "__module__", None), getattr(value, "__qualname__", None)
    module = python2_module(module_name) if isinstance(module_name, str) else None
    if module is None or not isinstance(name, str) or getattr(module, name, None) is not value:
        _, module_name, name = _PICKLED_AS.get(id(value), (None, None, None))
        if module_name is None:
            return None
    if module_name == "builtins" and isinstance(value, type) and issubclass(value, BaseException):
        module_name = "exceptions"
    return _PYTHON2_NAMES.get(module_name, module_name), name


# The runtime's classes that scripts meet, named as the Python 2 types that they stand for (with
# Python 2's module, where a module of the runtime holds the class under that name, by which pickle
# finds it, and for those whose objects scripts do not pickle).
for _class, _name, _module_name in (
        (Python2Random, "Random", "random"), (Python2SystemRandom, "SystemRandom", "random"),
        (WichmannHill, "WichmannHill", "random"), (sets.BaseSet, "BaseSet", "sets"), (sets.Set, "Set", "sets"),
        (sets.ImmutableSet, "ImmutableSet", "sets"), (classes.InstanceType, "instance", None),
        (python2_re.Python2Pattern, "SRE_Pattern", "_sre"), (python2_re.Python2Match, "SRE_Match", "_sre"),
        (errors.OSErrorsNamed, "module", "builtins"), (_Python2Sys, "module", "builtins"),
        (_Python2VersionInfo, "version_info", "sys")):
    messages.named(_class, _name, module=_module_name)

_OS_PATH = errors.OSErrorsNamed(os.path)

PYTHON2_MODULES.update({
    "string": text.STRING_MODULE,
    "traceback": errors.TRACEBACK_MODULE,
    "exceptions": errors.EXCEPTIONS_MODULE,
    "os": errors.OSErrorsNamed(os, path=_OS_PATH, fdopen=files.File.over_descriptor, popen=os.popen,
                               urandom=lambda count: os.urandom(count).decode("latin-1"),
                               getcwdu=lambda: python2_unicode.unicode_text(os.getcwd())),
    "os.path": _OS_PATH,
    "math": _module("math", math, floor=lambda x: _whole_float(math.floor, x),
                    ceil=lambda x: _whole_float(math.ceil, x), factorial=numbers.factorial, ldexp=numbers.ldexp),
    "operator": _module("operator", operator, div=numbers.divide, __div__=numbers.divide,
                        idiv=numbers.divide_in_place, __idiv__=numbers.divide_in_place,
                        lt=ordering.less, __lt__=ordering.less, le=ordering.less_equal, __le__=ordering.less_equal,
                        gt=ordering.greater, __gt__=ordering.greater, ge=ordering.greater_equal,
                        __ge__=ordering.greater_equal, isCallable=builtins.callable,
                        sequenceIncludes=operator.contains, isSequenceType=_is_sequence,
                        isMappingType=_is_mapping, isNumberType=_is_number, repeat=_repeat,
                        irepeat=_repeat_in_place, __repeat__=_repeat, __irepeat__=_repeat_in_place,
                        **_SLICE_FUNCTIONS),
    "types": _module(
        "types", types, NoneType=type(None), TypeType=type, ObjectType=object, IntType=int,
        LongType=int, FloatType=float, BooleanType=bool, ComplexType=complex, StringType=str,
        UnicodeType=Unicode, StringTypes=(str, Unicode), BufferType=python2_dropped_builtins.Buffer, TupleType=tuple,
        ListType=list, DictType=dict, DictionaryType=dict, FileType=files.File, ClassType=classes.ClassicClass,
        InstanceType=classes.InstanceType, UnboundMethodType=types.FunctionType, XRangeType=range,
        SliceType=slice,
        EllipsisType=type(Ellipsis), NotImplementedType=type(NotImplemented),
        DictProxyType=types.MappingProxyType),
    "time": _module("time", time, clock=time.process_time, strftime=bytes_libraries.strftime),
    "collections": _module("collections", collections, namedtuple=_namedtuple, **{
        name: getattr(collections.abc, name) for name in collections.abc.__all__}),
    "random": _random_module(),
    "itertools": _module("itertools", itertools, imap=_imap, ifilter=builtins.filter,
                         ifilterfalse=itertools.filterfalse, izip=builtins.zip,
                         izip_longest=itertools.zip_longest, starmap=_starmap, groupby=_groupby),
    "re": python2_re.RE_MODULE,
    "sys": _made(_Python2Sys()),
    "sets": sets.SETS_MODULE,
})
# The libraries that take and give byte strings, the files in memory, those that order a script's
# values, copy, datetime, the libraries with names that Python 3 dropped (contextlib.nested,
# fractions.gcd, strop) and ConfigParser, each made at its first use.
LIBRARY_MODULES = {**bytes_libraries.LIBRARIES, **files.LIBRARIES, "urllib": _urllib, "inspect": _inspect,
                   "datetime": _datetime, "contextlib": _contextlib, "weakref": _weakref, "functools": _functools,
                   "fractions": _fractions, "strop": _strop, "imp": _imp, "signal": _signal,
                   **python2_pickle.LIBRARIES, **python2_json.LIBRARIES, **python2_marshal.LIBRARIES,
                   **python2_ordered_libraries.LIBRARIES, "copy": _copy, "pprint": _pprint}
LIBRARY_MODULES.update((name, lambda name=name, source=source: _compiled_at_first_use(source).LIBRARIES[name]())
                       for name, source in (("StringIO", "python2_stringio"), ("cStringIO", "python2_stringio"),
                                            ("UserList", "python2_user_sequences"),
                                            ("UserString", "python2_user_sequences")))
PYTHON2_MODULES.update((name, _library_module(name, make)) for name, make in LIBRARY_MODULES.items())
# The modules that Python 3 dropped, also in sys.modules under their Python 2 names (where pickle
# finds their classes).
for _key, (_name, _make) in python2_dropped_modules.LIBRARIES.items():
    PYTHON2_MODULES[_key] = sys.modules[_name] = _library_module(_name, _make)
PYTHON2_MODULES["configparser"] = _library_module("ConfigParser", python2_configparser.configparser_module)
PYTHON2_MODULES["locale"] = _library_module("locale", _locale_module)
PYTHON2_MODULES["importlib"] = _library_module("importlib", _importlib)

# The modules that other modules of the runtime make name their functions as those of _module do.
for _module_made in (text.STRING_MODULE, errors.TRACEBACK_MODULE, python2_re.RE_MODULE, sets.SETS_MODULE):
    _made(_named_contents(_module_made))
_named_contents(PYTHON2_MODULES["os"], PYTHON2_MODULES["os"].__python2_replacements__)
