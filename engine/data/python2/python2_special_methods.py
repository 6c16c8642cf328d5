"""The special methods of world scripts' classes and of built-in objects, as Python 2 had them.

The engine loads this module into the embedded interpreter as "python2_special_methods". Python 2
looked up an old-style instance's special methods as it looked up any of its attributes: on the
instance, on its class and bases, and last through the class's __getattr__. So a class that hands
its attributes on to another object (a proxy) had that object's len(), items, "in", str(),
iteration, truth, hash, comparisons and operators, and what the look-up did not find fell back as
Python 2 fell back (str() to repr(), unicode() to str(), iteration to __getitem__, "in" to
iteration, truth to __len__). forwarding_methods() gives the Python 3 special methods that do so,
for python2_classes, which puts them behind the classes of old-style instances that have a
__getattr__.
Python 2 also let __nonzero__ give an int (truth_method), and gave a simple slice (x[a:b]) to an
old-style class as two indices, 0 and sys.maxsize where a bound is left out, counted from the
end where negative (slice_bounds). Built-in objects had special methods that Python 3 dropped or
renamed (a number's __nonzero__ and __div__, list.__getslice__ ...), and object's __new__ and
__init__ took the arguments that Python 3 refuses: BUILT_INS_SPECIAL_METHODS and OBJECTS_METHODS
give them to python2_builtins' getattr.
"""

import functools
import operator
import sys
import types

import python2_hashing as hashing
import python2_numbers as numbers
import python2_text as text
from python2_unicode import Unicode

# A special method that a built-in object gives: its meaning is the built-in's own.
_BUILT_IN_METHODS = (types.MethodWrapperType, types.BuiltinMethodType)


def python2_hasattr(subject, name):
    """hasattr of Python 2, which took any error in reading the attribute (a __getattr__ that reads
    a dict) for a missing attribute, where Python 3's lets every error but AttributeError through."""
    try:
        getattr(subject, name)
    except Exception:
        return False
    return True


def truth(result, classic):
    """The truth of what __nonzero__ gave: Python 2 took an int too, from an old-style instance
    one not below 0."""
    if classic:
        if not isinstance(result, int):
            raise TypeError("__nonzero__ should return an int")
        if result < 0:
            raise ValueError("__nonzero__ should return >= 0")
    elif type(result) not in (bool, int):
        raise TypeError("__nonzero__ should return bool or int, returned %s" % text.type_name(type(result)))
    return result != 0


def truth_method(classic):
    """The __bool__ of a class that defines __nonzero__."""
    def __bool__(self):
        result = self.__nonzero__()
        return result if result is True or result is False else truth(result, classic)
    return __bool__


def is_simple_slice(key):
    """Whether Python 2 gave the key to a sequence's slice method as two indices: x[a:b], where each
    bound is left out or an integer."""
    return type(key) is slice and key.step is None and all(
        bound is None or hasattr(type(bound), "__index__") for bound in (key.start, key.stop))


def _clamped_index(bound, default):
    return default if bound is None else max(-sys.maxsize - 1, min(sys.maxsize, operator.index(bound)))


def slice_bounds(key, length):
    """The two indices of a simple slice as Python 2 gave them: 0 and sys.maxsize for bounds left
    out, and a negative one counted from the end; length() gives the length, or None where the
    sequence has none (the bounds then stay as they are)."""
    bounds = [_clamped_index(key.start, 0), _clamped_index(key.stop, sys.maxsize)]
    if bounds[0] < 0 or bounds[1] < 0:
        size = length()
        if size is not None:
            bounds = [bound + size if bound < 0 else bound for bound in bounds]
    return bounds


class _MissingLength(AttributeError, TypeError):
    """len() of an old-style instance that has no __len__: Python 2's AttributeError, which code
    that asks for a length only as a hint (list(), tuple()) passes over as Python 2's did."""


_MissingLength.__name__ = _MissingLength.__qualname__ = "AttributeError"
_MissingLength.__module__ = "builtins"

# The binary operators whose Python 2 special methods have Python 3's names.
_OPERATORS = ("add", "sub", "mul", "floordiv", "mod", "divmod", "pow", "lshift", "rshift", "and", "or", "xor")
# Each comparison's outcome from what __cmp__ gave.
COMPARISONS_FROM_CMP = {"__lt__": lambda r: r < 0, "__le__": lambda r: r <= 0, "__gt__": lambda r: r > 0,
                        "__ge__": lambda r: r >= 0, "__eq__": lambda r: r == 0, "__ne__": lambda r: r != 0}


_MISSING = object()


def forwarding_methods(lookup, default_repr):
    """The special methods of Python 3 that reach an old-style instance's as Python 2 did;
    lookup(instance, name) reads the instance's attribute as Python 2 read it, and raises
    AttributeError where there is none; default_repr(instance) is the text of an instance whose
    look-up gives no __repr__."""

    def found(instance, *names):
        """The first of the names that the instance has, else _MISSING."""
        for name in names:
            try:
                return lookup(instance, name)
            except AttributeError:
                pass
        return _MISSING

    def length(instance):
        try:
            method = lookup(instance, "__len__")
        except AttributeError as error:
            raise _MissingLength(*error.args) from None
        size = operator.index(method())
        if size < 0:
            raise ValueError("__len__() should return >= 0")
        return size

    def items(instance, key, item_name, slice_name, *value):
        """instance[key] (= value, or del): a simple slice goes to the slice method where there is
        one, else to the item method with Python 2's bounds."""
        if is_simple_slice(key):
            bounds = slice_bounds(key, lambda: length(instance))
            method = found(instance, slice_name)
            if method is not _MISSING:
                return method(*bounds, *value)
            key = slice(*bounds)
        return lookup(instance, item_name)(key, *value)

    def sequence_items(instance):
        """Iteration by __getitem__ from 0 until IndexError, as over a Python 2 sequence."""
        index = 0
        while True:
            try:
                yield instance[index]
            except (IndexError, StopIteration):
                return
            index += 1

    def built_in_target(method):
        """The built-in object whose own special method the look-up gave, else None."""
        return method.__self__ if issubclass(type(method), _BUILT_IN_METHODS) else None

    def text_method(name, shown, otherwise):
        """str() or repr(): a built-in object's own method that the look-up gives shows the
        object's text as Python 2 showed it."""
        def method(self):
            special = found(self, name)
            if special is _MISSING:
                return otherwise(self)
            target = built_in_target(special)
            return special() if target is None else shown(target)
        return method

    def binary(name):
        """An operator's method, which leaves the turn to the other operand where the look-up
        finds none."""
        def method(self, other, *modulus):
            if type(other) is numbers.ClassicDivisor:
                other = other.divisor  # the divisor of "items[i] /= d"
            special = found(self, name)
            return NotImplemented if special is _MISSING else special(other, *modulus)
        return method

    def __int__(self):
        special = found(self, "__int__")
        return lookup(self, "__trunc__")() if special is _MISSING else special()

    def unary(name):
        def method(self, *arguments):
            return lookup(self, name)(*arguments)
        return method

    def comparison(name):
        outcome = COMPARISONS_FROM_CMP[name]

        def method(self, other):
            special = found(self, name)
            if special is not _MISSING:
                result = special(other)
                if result is not NotImplemented:
                    return result
            compare = found(self, "__cmp__")
            if compare is _MISSING:
                return NotImplemented
            result = compare(other)
            return result if result is NotImplemented else outcome(result)
        return method

    def __bool__(self):
        special = found(self, "__nonzero__", "__len__")
        return True if special is _MISSING else truth(special(), True)

    def __hash__(self):
        special = found(self, "__hash__")
        if special is not _MISSING:
            target = built_in_target(special)  # a built-in's hash is its Python 2 hash
            return special() if target is None else hashing.python2_hash(target)
        if found(self, "__eq__", "__cmp__") is not _MISSING:
            raise TypeError("unhashable instance")
        return object.__hash__(self)

    def __iter__(self):
        special = found(self, "__iter__")
        if special is not _MISSING:
            return special()
        if found(self, "__getitem__") is _MISSING:
            raise TypeError("iteration over non-sequence")
        return sequence_items(self)

    def __contains__(self, item):
        special = found(self, "__contains__")
        if special is not _MISSING:
            return bool(special(item))
        if found(self, "__iter__", "__getitem__") is _MISSING:
            raise TypeError("argument of type 'instance' is not iterable")
        return any(value is item or value == item for value in iter(self))

    def __reversed__(self):
        special = found(self, "__reversed__")
        if special is not _MISSING:
            return special()
        return (self[index] for index in range(length(self) - 1, -1, -1))

    def __index__(self):
        special = found(self, "__index__")
        if special is _MISSING:
            raise TypeError("object cannot be interpreted as an index")
        return special()

    def __unicode__(self):
        special = found(self, "__unicode__")
        return Unicode(str(self)) if special is _MISSING else special()

    def __format__(self, layout):
        special = found(self, "__format__")
        return format(str(self), layout) if special is _MISSING else special(layout)

    def __call__(self, *arguments, **keywords):
        special = found(self, "__call__")
        if special is _MISSING:
            raise AttributeError("%s instance has no __call__ method" % type(self).__name__)
        return special(*arguments, **keywords)

    methods = {
        "__len__": length,
        "__getitem__": lambda self, key: items(self, key, "__getitem__", "__getslice__"),
        "__setitem__": lambda self, key, value: items(self, key, "__setitem__", "__setslice__", value),
        "__delitem__": lambda self, key: items(self, key, "__delitem__", "__delslice__"),
        "__str__": text_method("__str__", text.text_of, repr),
        "__repr__": text_method("__repr__", text.repr_text, default_repr),
        "__truediv__": binary("__div__"), "__rtruediv__": binary("__rdiv__"), "__itruediv__": binary("__idiv__"),
        "__bool__": __bool__, "__hash__": __hash__, "__iter__": __iter__, "__contains__": __contains__,
        "__reversed__": __reversed__, "__index__": __index__, "__format__": __format__, "__call__": __call__,
        "__unicode__": __unicode__, "__int__": __int__,
    }
    for name in _OPERATORS:
        for form in ("__%s__", "__r%s__", "__i%s__"):
            methods[form % name] = binary(form % name)
    for name in ("__neg__", "__pos__", "__abs__", "__invert__", "__float__", "__complex__",
                 "__oct__", "__hex__", "__enter__", "__exit__"):
        methods[name] = unary(name)
    for name in COMPARISONS_FROM_CMP:
        methods[name] = comparison(name)
    del methods["__idivmod__"]  # no such operator
    return methods


def _object_new(cls, *arguments, **keywords):
    """object.__new__ of Python 2.7, which took the arguments of a class that defines __init__."""
    if (arguments or keywords) and cls.__init__ is object.__init__:
        raise TypeError("object() takes no parameters")
    return object.__new__(cls)


def _object_init(self, *arguments, **keywords):
    """object.__init__ of Python 2.7, which took the arguments of a class that defines __new__."""
    if (arguments or keywords) and type(self).__new__ is object.__new__:
        raise TypeError("object.__init__() takes no parameters")


def _python2_object_init(value):
    """object.__init__, read from a class or bound through super(), as Python 2's."""
    if value is object.__init__:
        return _object_init
    if type(value) is types.MethodWrapperType and value == object.__init__.__get__(value.__self__):
        return types.MethodType(_object_init, value.__self__)
    return value


# object's methods that Python 2 let take arguments that Python 3 refuses, read from a class or
# through super(): as Python 2's, for python2_builtins' getattr.
OBJECTS_METHODS = {"__new__": lambda value: _object_new if value is object.__new__ else value,
                   "__init__": _python2_object_init}
_NUMBERS = (int, float, complex)
# The sequences whose slice methods Python 3 dropped, unicode text before the str it derives from.
_SLICED = (Unicode, str, list, tuple)


def _slice_method(subject, name):
    """list.__getslice__ and the other slice methods that Python 3 dropped, of a list, tuple or
    text (a subclass's too, and through super()), as Python 2's: a negative bound counts as 0."""
    target = subject.__self__ if type(subject) is super else subject
    kind = target if issubclass(type(target), type) else type(target)
    base = next((sequence for sequence in _SLICED if issubclass(kind, sequence)), None)
    if base is None or (base is not list and name != "__getslice__"):
        return None
    method = _SLICE_METHODS[name]
    return functools.partial(method, base) if target is kind else functools.partial(method, base, target)


_SLICE_METHODS = {
    "__getslice__": lambda base, sequence, start, stop: base.__getitem__(sequence, slice(max(start, 0), max(stop, 0))),
    "__setslice__": lambda base, sequence, start, stop, items:
        base.__setitem__(sequence, slice(max(start, 0), max(stop, 0)), items),
    "__delslice__": lambda base, sequence, start, stop: base.__delitem__(sequence, slice(max(start, 0), max(stop, 0))),
}


def _method_of_type(subject, name):
    """The method of the name that the subject's type has, bound to the subject, else None: read
    from the type, as Python 2 reached a built-in object's special methods, so that a class's
    __getattribute__ sees no second look-up."""
    kind = type(subject)
    method = getattr(kind, name, None)
    return None if method is None else method.__get__(subject, kind)


def _is_number(subject, kinds=_NUMBERS):
    return issubclass(type(subject), kinds)


# The special methods of built-in objects that Python 3 dropped or renamed, by their Python 2
# names, for python2_builtins' getattr: each gives the object's method as Python 2 had it, else
# None. The object is told by its type (isinstance would read its __class__ through the class's
# __getattribute__).
BUILT_INS_SPECIAL_METHODS = {
    "next": lambda subject, name: _method_of_type(subject, "__next__"),
    "__nonzero__": lambda subject, name: _method_of_type(subject, "__bool__") if _is_number(subject) else None,
    "__div__": lambda subject, name: functools.partial(numbers.divide, subject) if _is_number(subject) else None,
    "__rdiv__": lambda subject, name:
        (lambda dividend: numbers.divide(dividend, subject)) if _is_number(subject) else None,
    "__oct__": lambda subject, name: functools.partial(numbers.oct_, subject) if _is_number(subject, int) else None,
    "__hex__": lambda subject, name: functools.partial(numbers.hex_, subject) if _is_number(subject, int) else None,
    "__getslice__": _slice_method, "__setslice__": _slice_method, "__delslice__": _slice_method,
}
