"""Standard modules of Python 2 that Python 3 dropped, for world scripts.

The engine loads this module into the embedded interpreter as "python2_dropped_modules". LIBRARIES
holds, for python2_modules, the makers of UserDict (whose classes were old-style, as are those
made here), new, future_builtins, dircache and dummy_thread as Python 2.7 had them, by the names
that translated code imports them by. python2_modules enters each in sys.modules under its Python
2 name when a script first uses it, so that its classes show and pickle under that name.
"""

import builtins
import collections.abc
import os
import types

import python2_classes as classes
import python2_errors as errors
import python2_numbers as numbers
import python2_ordering as ordering
import python2_text as text
from python2_special_methods import python2_hasattr


def _in_module(name, contents):
    """The contents of the module of the name, its classes shown as the module's."""
    for value in contents.values():
        if isinstance(value, type) and value.__module__ == __name__:
            value.__module__ = name
    return None, contents


def _old_style(cls, *bases):
    """The class, written here as Python 3 code, as the old-style class of Python 2's module."""
    namespace = {key: value for key, value in vars(cls).items() if key not in ("__dict__", "__weakref__")}
    namespace["__qualname__"] = cls.__name__
    return classes.old_style_class(cls.__name__, bases, namespace)


def _mapping_argument(mapping, keywords):
    """The mapping of UserDict's __init__ or update: the one given by position, else one given as
    the keyword dict, which Python 2.7 took with a warning, as it does here."""
    if mapping is None and "dict" in keywords:
        import warnings
        warnings.warn("Passing 'dict' as keyword argument is deprecated", PendingDeprecationWarning, stacklevel=3)
        return keywords.pop("dict")
    return mapping


def _user_dict():
    class UserDict:
        # The mapping comes by position; keywords are items (self=1 too), but for a mapping given
        # as dict=, which Python 2.7 took with a warning.
        def __init__(self, dict=None, /, **keywords):
            dict = _mapping_argument(dict, keywords)
            self.data = {}
            if dict is not None:
                self.update(dict)
            if keywords:
                self.update(keywords)

        def __repr__(self):
            return text.repr_text(self.data)

        def __cmp__(self, other):
            return ordering.compare(self.data, other.data if isinstance(other, UserDict) else other)

        __hash__ = None

        def __len__(self):
            return len(self.data)

        def __getitem__(self, key):
            if key in self.data:
                return self.data[key]
            if hasattr(self.__class__, "__missing__"):
                return self.__class__.__missing__(self, key)
            raise KeyError(key)

        def __setitem__(self, key, item):
            self.data[key] = item

        def __delitem__(self, key):
            del self.data[key]

        def __contains__(self, key):
            return key in self.data

        def clear(self):
            self.data.clear()

        def copy(self):
            if self.__class__ is UserDict:
                return UserDict(self.data.copy())
            import copy
            data = self.data
            try:
                self.data = {}
                duplicate = copy.copy(self)
            finally:
                self.data = data
            duplicate.update(self)
            return duplicate

        def keys(self):
            return list(self.data.keys())

        def items(self):
            return list(self.data.items())

        def values(self):
            return list(self.data.values())

        def iteritems(self):
            return iter(self.data.items())

        def iterkeys(self):
            return iter(self.data.keys())

        def itervalues(self):
            return iter(self.data.values())

        def has_key(self, key):
            return key in self.data

        def update(self, dict=None, /, **keywords):
            dict = _mapping_argument(dict, keywords)
            if isinstance(dict, UserDict):
                self.data.update(dict.data)
            elif isinstance(dict, type({})) or not python2_hasattr(dict, "items"):
                if dict is not None:
                    self.data.update(dict)
            else:
                for key, value in dict.items():
                    self[key] = value
            if keywords:
                self.data.update(keywords)

        def get(self, key, failobj=None):
            return self[key] if key in self else failobj

        def setdefault(self, key, failobj=None):
            if key not in self:
                self[key] = failobj
            return self[key]

        def pop(self, key, *default):
            return self.data.pop(key, *default)

        def popitem(self):
            return self.data.popitem()

        @classmethod
        def fromkeys(cls, iterable, value=None):
            made = cls()
            for key in iterable:
                made[key] = value
            return made

    class IterableUserDict(UserDict):
        def __iter__(self):
            return iter(self.data)

    class DictMixin:
        """The methods of a dict, for a class that has __getitem__, __setitem__, __delitem__ and
        keys()."""

        def __iter__(self):
            for key in self.keys():
                yield key

        def has_key(self, key):
            try:
                self[key]
            except KeyError:
                return False
            return True

        __contains__ = has_key

        def iteritems(self):
            for key in self:
                yield key, self[key]

        def iterkeys(self):
            return self.__iter__()

        def itervalues(self):
            for _, value in self.iteritems():
                yield value

        def values(self):
            return [value for _, value in self.iteritems()]

        def items(self):
            return list(self.iteritems())

        def clear(self):
            for key in self.keys():
                del self[key]

        def setdefault(self, key, default=None):
            try:
                return self[key]
            except KeyError:
                self[key] = default
            return default

        def pop(self, key, *default):
            if len(default) > 1:
                raise TypeError("pop expected at most 2 arguments, got %d" % (1 + len(default)))
            try:
                value = self[key]
            except KeyError:
                if default:
                    return default[0]
                raise
            del self[key]
            return value

        def popitem(self):
            try:
                key, value = next(self.iteritems())
            except StopIteration:
                raise KeyError("container is empty") from None
            del self[key]
            return key, value

        def update(self, other=None, **keywords):
            if other is None:
                pass
            elif python2_hasattr(other, "iteritems"):
                for key, value in other.iteritems():
                    self[key] = value
            elif python2_hasattr(other, "keys"):
                for key in other.keys():
                    self[key] = other[key]
            else:
                for key, value in other:
                    self[key] = value
            if keywords:
                self.update(keywords)

        def get(self, key, default=None):
            try:
                return self[key]
            except KeyError:
                return default

        def __repr__(self):
            return text.repr_text(dict(self.iteritems()))

        def __cmp__(self, other):
            if other is None:
                return 1
            if isinstance(other, DictMixin):
                other = dict(other.iteritems())
            return ordering.compare(dict(self.iteritems()), other)

        def __len__(self):
            return len(self.keys())

    # Their methods read UserDict and DictMixin as the old-style classes, which replace them.
    UserDict = _old_style(UserDict)
    IterableUserDict = _old_style(IterableUserDict, UserDict)
    DictMixin = _old_style(DictMixin)
    collections.abc.MutableMapping.register(IterableUserDict)
    return _in_module("UserDict", dict(UserDict=UserDict, IterableUserDict=IterableUserDict, DictMixin=DictMixin))


def _new():
    def instance(cls, dict=None):
        """An instance of the old-style class, made without __init__."""
        if not classes.is_classic(cls):
            raise TypeError("instance() argument 1 must be classobj, not %s" % text.type_name(type(cls)))
        made = cls.__new__(cls)
        if dict is not None:
            made.__dict__ = dict
        return made

    def instancemethod(function, instance, cls=None):
        return function if instance is None else types.MethodType(function, instance)

    def classobj(name, bases, namespace):
        return classes.old_style_class(name, tuple(bases), dict(namespace))

    return _in_module("new", dict(instance=instance, instancemethod=instancemethod, classobj=classobj,
                                  function=types.FunctionType, code=types.CodeType, module=types.ModuleType))


def _future_builtins():
    """The built-ins of Python 3 that Python 2.6 offered to scripts: itertools' iterators (map is
    imap, which takes None for a function), and oct() with 0o."""
    import python2_modules  # which imports this module
    itertools = python2_modules.python2_module("itertools")
    return _in_module("future_builtins", dict(ascii=text.repr_text, filter=itertools.ifilter, map=itertools.imap,
                                              zip=itertools.izip, hex=numbers.hex_, oct=builtins.oct))


def _dircache():
    """dircache, whose errors are named OSError, as those of os are for world scripts."""
    os_ = errors.OSErrorsNamed(os)
    cache = {}

    def listdir(path):
        """The sorted names in the folder: the same list as last time while the folder has not
        changed."""
        cached_time, names = cache.pop(path, (-1, []))
        modified = os_.stat(path).st_mtime
        if modified != cached_time:
            names = sorted(os_.listdir(path))
        cache[path] = modified, names
        return names

    def annotate(head, names):
        """Adds a "/" to the names in the list that are folders in head."""
        for index, name in enumerate(names):
            if os.path.isdir(os.path.join(head, name)):
                names[index] = name + "/"

    return _in_module("dircache", dict(listdir=listdir, opendir=listdir, annotate=annotate, reset=cache.clear,
                                       cache=cache))


def _dummy_thread():
    """dummy_thread: a new "thread" runs at once, to its end, in the caller; an error that ends it
    is printed as Python 2 printed it."""
    state = {"main": True, "interrupt": False}

    class error(Exception):
        pass

    class LockType:
        def __init__(self):
            self.locked_status = False

        def acquire(self, waitflag=None):
            if waitflag is None or waitflag or not self.locked_status:
                self.locked_status = True
                return True
            return False

        __enter__ = acquire

        def __exit__(self, kind, value, trace):
            self.release()

        def release(self):
            if not self.locked_status:
                raise error
            self.locked_status = False
            return True

        def locked(self):
            return self.locked_status

    def start_new_thread(function, args, kwargs={}):
        if type(args) is not tuple:
            raise TypeError("2nd arg must be a tuple")
        if type(kwargs) is not dict:
            raise TypeError("3rd arg must be a dict")
        state["main"] = False
        try:
            function(*args, **kwargs)
        except SystemExit:
            pass
        except BaseException:
            errors.TRACEBACK_MODULE.print_exc()
        state["main"] = True
        if state["interrupt"]:
            state["interrupt"] = False
            raise KeyboardInterrupt

    def exit():
        raise SystemExit

    def interrupt_main():
        if state["main"]:
            raise KeyboardInterrupt
        state["interrupt"] = True

    def stack_size(size=None):
        if size is not None:
            raise error("setting thread stack size not supported")
        return 0

    return _in_module("dummy_thread", dict(
        error=error, LockType=LockType, allocate_lock=LockType, start_new_thread=start_new_thread, exit=exit,
        get_ident=lambda: -1, interrupt_main=interrupt_main, stack_size=stack_size))


# By the names that translated code imports them by (lib2to3 renames dummy_thread), each with the
# module's Python 2 name.
LIBRARIES = {"UserDict": ("UserDict", _user_dict), "new": ("new", _new),
             "future_builtins": ("future_builtins", _future_builtins), "dircache": ("dircache", _dircache),
             "_dummy_thread": ("dummy_thread", _dummy_thread)}
