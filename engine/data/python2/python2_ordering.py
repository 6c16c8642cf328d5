"""The Python 2 ordering of values, for world scripts.

The engine loads this module into the embedded interpreter as "python2_ordering". Python 2 put
any two values in an order: where the values had no order of their own, None came first, then
numbers, then everything else by the name of its type; values of one such type went by identity.
Lists and tuples compared item by item, each pair with this same meaning, and dicts by length
first; a weak dictionary and a class's dict proxy compared as the dict they hold. Here a comparison
asks the values' methods as Python 3 asks them, and only where every method it asks declines (gives
NotImplemented, where Python 3 refuses) does the Python 2 order decide. Python 2 refused some
orderings too: a complex number against a number, cmp() of two sets of one type, and the objects of
datetime against other values.
"""

import builtins
import collections
import functools
import operator
import sys
import types
import weakref

from python2_classes import is_classic
from python2_text import as_called, type_name
from python2_unicode import Unicode


def compare(first, second):
    """Python 2's cmp(): -1, 0 or 1."""
    if first is second:
        return 0
    kind = type(first)
    if kind is type(second) and issubclass(kind, (set, frozenset)):
        raise TypeError(getattr(kind, "cmp_refusal", "cannot compare sets using cmp()"))
    return _compare(first, second)


def _compare(first, second):
    if first == second:
        return 0
    for name, outcome in (("__lt__", -1), ("__gt__", 1)):
        ordered = _asked(first, second, name)
        if ordered is _DECLINED:
            break
        if ordered:
            return outcome
    return _compare_without_order(first, second)


# What a comparison gives where every method it asked declined.
_DECLINED = object()
_REFLECTED = {"__lt__": "__gt__", "__le__": "__ge__", "__gt__": "__lt__", "__ge__": "__le__"}
_OPERATORS = {"__lt__": operator.lt, "__le__": operator.le, "__gt__": operator.gt, "__ge__": operator.ge}
# The types whose comparisons run no code of a script's and fail only where they decline.
_PLAIN = frozenset({int, float, bool, str, Unicode, type(None)})
# The sequences that compare item by item: each method of theirs, to the type it takes.
_SEQUENCE_METHODS = {getattr(kind, name): kind for kind in (list, tuple, collections.deque) for name in _OPERATORS}
# A class's dict proxy orders as its dict, which declines every order.
_DECLINING_METHODS = frozenset(getattr(types.MappingProxyType, name) for name in _OPERATORS)
# The methods that a type's slot calls with the subject as their first argument.
_UNBOUND_CALLS = (types.FunctionType, types.WrapperDescriptorType, types.MethodDescriptorType)


def _asked(first, second, name):
    """first < second (the comparison of the method's name) as Python 3 asks the values' methods:
    the other's reflected method first where its type derives from the first's, then the first's,
    then the other's; _DECLINED where each gave NotImplemented. A sequence's items compare with
    Python 2's meaning."""
    kind, other_kind = type(first), type(second)
    if kind in _PLAIN and other_kind in _PLAIN:
        try:
            return _OPERATORS[name](first, second)
        except TypeError:
            return _DECLINED
    return _asked_of_methods(first, second, name, kind, other_kind)


def _asked_of_methods(first, second, name, kind, other_kind):
    """_asked of values whose types are not all plain."""
    if kind is other_kind and (kind is tuple or kind is list) and \
            _PLAIN.issuperset(map(type, first)) and _PLAIN.issuperset(map(type, second)):
        try:
            return _OPERATORS[name](first, second)  # no item's comparison is a script's
        except TypeError:
            pass  # a pair of items declined: their order is Python 2's
    reflected = _REFLECTED[name]
    reflected_first = kind is not other_kind and issubclass(other_kind, kind)
    if reflected_first:
        result = _method_result(second, first, reflected)
        if result is not NotImplemented:
            return result
    result = _method_result(first, second, name)
    if result is NotImplemented and not reflected_first:
        result = _method_result(second, first, reflected)
    return _DECLINED if result is NotImplemented else result


def _method_result(subject, other, name):
    """What the method of the name that the subject's type has gives for the other, as a slot of
    Python 3 calls it (looked up on the type alone); NotImplemented where the type has none."""
    kind = type(subject)
    for base in kind.__mro__:
        namespace = base.__dict__
        if name in namespace:
            method = namespace[name]
            break
    else:
        return NotImplemented
    method_kind = type(method)
    if method_kind is types.FunctionType:
        return method(subject, other)  # a class's own, the common case
    if method_kind is types.WrapperDescriptorType:  # a built-in type's
        sequence = _SEQUENCE_METHODS.get(method)
        if sequence is not None:
            return _sequences_ordered(subject, other, name) if issubclass(type(other), sequence) else NotImplemented
        if method in _DECLINING_METHODS:
            return NotImplemented
    if issubclass(method_kind, _UNBOUND_CALLS):
        return method(subject, other)
    bind = getattr(method_kind, "__get__", None)
    return (method if bind is None else bind(method, subject, kind))(other)


def _sequences_ordered(first, second, name):
    """Two sequences in order: by the first pair of items that differ, or else by their lengths."""
    for a, b in zip(first, second):
        if not (a is b or a == b):
            return _ORDERINGS[name](a, b)
    return _OPERATORS[name](len(first), len(second))


def _is_number(kind):
    """Whether Python 2 took the values of the type for numbers, which come before every other
    value of another type: a type that converts to int or float (complex did too), and the
    old-style instances."""
    return issubclass(kind, complex) or hasattr(kind, "__int__") or hasattr(kind, "__float__") or is_classic(kind)


def _refused_by_complex(first, second):
    """Python 2's refusal to order a complex number against a number of the built-in kinds (and
    fractions.Fraction's refusal to order itself against one); any other value had an order
    against it."""
    for value, other in ((first, second), (second, first)):
        if issubclass(type(value), complex):
            kind = type(other)
            fractions = sys.modules.get("fractions")
            if issubclass(kind, (int, float, complex)) or (fractions is not None and issubclass(kind, fractions.Fraction)):
                return TypeError("no ordering relation is defined for complex numbers")
    return None


def _refused_by_datetime(first, second):
    """Python 2's refusal to order a date, a time or a timedelta against a value that is no object
    of datetime and has no timetuple (against which it compared only for equality)."""
    datetime = sys.modules.get("datetime")
    if datetime is None:
        return None  # no such object has been made
    kinds = (datetime.date, datetime.time, datetime.timedelta)
    pairs = ((second, first), (first, second)) if issubclass(type(second), datetime.datetime) else \
        ((first, second), (second, first))
    for value, other in pairs:
        if issubclass(type(value), kinds) and (issubclass(type(other), kinds) or not hasattr(other, "timetuple")):
            return TypeError("can't compare %s to %s" % (_datetime_name(type(value)), _datetime_name(type(other))))
    return None


def _datetime_name(kind):
    return "datetime." + kind.__name__ if kind.__module__ == "datetime" else type_name(kind)


# The mappings that Python 2 compared as the dict they hold: its weak dictionaries (which compared
# their data, as every UserDict did) and a class's dict proxy.
_HOLDERS = ((weakref.WeakKeyDictionary, lambda mapping: mapping.data),
            (weakref.WeakValueDictionary, lambda mapping: mapping.data),
            (types.MappingProxyType, dict))


def _held_dict(value):
    """The dict that a mapping of _HOLDERS compares as; else None."""
    for kind, held in _HOLDERS:
        if issubclass(type(value), kind):
            return held(value)
    return None


def _compare_without_order(first, second):
    """cmp() of two values whose methods gave them no order, by Python 2's rules."""
    for refused in (_refused_by_complex, _refused_by_datetime):
        refusal = refused(first, second)
        if refusal is not None:
            raise refusal
    held, other_held = _held_dict(first), _held_dict(second)
    if held is not None or other_held is not None:
        return compare(first if held is None else held, second if other_held is None else other_held)
    kind = type(first)
    if kind is type(second):
        if issubclass(kind, (list, tuple)):
            return _compare_sequences(first, second)
        if issubclass(kind, dict):
            return _compare_dicts(first, second)
        return _sign(id(first) - id(second))  # as Python 2 did, by where each lies in memory
    if first is None:
        return -1
    if second is None:
        return 1
    names = tuple("" if _is_number(value_kind) else value_kind.__name__ for value_kind in (kind, type(second)))
    if names[0] != names[1]:
        return -1 if names[0] < names[1] else 1
    first_classic = is_classic(kind)
    if first_classic != is_classic(type(second)):
        # An old-style instance and a number: Python 2 ordered them by where their types lay in
        # memory, bool's before the instances' and the other numbers' after.
        instance_above = issubclass(type(second if first_classic else first), bool)
        return 1 if instance_above == first_classic else -1
    return _sign(id(kind) - id(type(second)))


def _sign(number):
    return (number > 0) - (number < 0)


def _compare_sequences(first, second):
    for a, b in zip(first, second):
        if not a == b:
            return _compare(a, b)
    return _sign(len(first) - len(second))


def _first_difference(mapping, other):
    """The smallest key whose value the other dict lacks or holds differently, with its value."""
    keys = [key for key, value in mapping.items() if key not in other or not other[key] == value]
    if not keys:
        return None
    key = functools.reduce(lambda a, b: b if compare(b, a) < 0 else a, keys)
    return key, mapping[key]


def _compare_dicts(first, second):
    if len(first) != len(second):
        return _sign(len(first) - len(second))
    difference = _first_difference(first, second)
    if difference is None:
        return 0
    other = _first_difference(second, first)
    if other is None:
        return 1
    return compare(difference[0], other[0]) or compare(difference[1], other[1])


def _ordering(name, outcome):
    operate = _OPERATORS[name]

    def compare_as_python2(first, second):
        kind, other_kind = type(first), type(second)
        if kind in _PLAIN and other_kind in _PLAIN:
            try:
                return operate(first, second)
            except TypeError:
                result = _DECLINED
        else:
            result = _asked_of_methods(first, second, name, kind, other_kind)
        return outcome(_compare_without_order(first, second)) if result is _DECLINED else result
    return compare_as_python2


less = _ordering("__lt__", lambda result: result < 0)
less_equal = _ordering("__le__", lambda result: result <= 0)
greater = _ordering("__gt__", lambda result: result > 0)
greater_equal = _ordering("__ge__", lambda result: result >= 0)
_ORDERINGS = {"__lt__": less, "__le__": less_equal, "__gt__": greater, "__ge__": greater_equal}

COMPARISONS = {
    "<": less, "<=": less_equal, ">": greater, ">=": greater_equal,
    "==": operator.eq, "!=": operator.ne, "<>": operator.ne,
    "in": lambda a, b: a in b, "not in": lambda a, b: a not in b,
    "is": operator.is_, "is not": operator.is_not,
}


def comparison_chain(first, operator_text, second, *rest):
    """a op b op c ...: rest pairs each further operator with a function that evaluates its
    operand, so that an operand after a false comparison is never evaluated."""
    result = COMPARISONS[operator_text](first, second)
    left = second
    for index in range(0, len(rest), 2):
        if not result:
            break
        right = rest[index + 1]()
        result = COMPARISONS[rest[index]](left, right)
        left = right
    return result


class OrderKey:
    """A sort key that orders its value as Python 2 did."""

    __slots__ = ("value",)

    def __init__(self, value):
        self.value = value

    def __lt__(self, other):
        return less(self.value, other.value)

    def __gt__(self, other):
        return greater(self.value, other.value)


def _sort_key(cmp, key):
    order = OrderKey if cmp is None else functools.cmp_to_key(cmp)
    if key is None:
        return order
    key = as_called(key)
    return lambda value: order(key(value))


def _plainly_sorted(items, cmp, key, reverse):
    """The items sorted by Python 3's own order, where they are all plain values, or all tuples
    (or lists) of plain values, that it orders (the order of Python 2, found quicker); else None."""
    if cmp is not None or key is not None or not (
            _PLAIN.issuperset(map(type, items)) or
            all(type(item) in (tuple, list) and _PLAIN.issuperset(map(type, item)) for item in items)):
        return None
    try:
        return builtins.sorted(items, reverse=reverse)
    except TypeError:
        return None  # some declined an order: Python 2's decides


def sorted_list(iterable, cmp=None, key=None, reverse=False):
    items = list(iterable)
    plainly = _plainly_sorted(items, cmp, key, reverse)
    if plainly is not None:
        return plainly
    items.sort(key=_sort_key(cmp, key), reverse=reverse)
    return items


def sort_list(items, cmp=None, key=None, reverse=False):
    """list.sort of Python 2, which takes a comparison function too."""
    plainly = _plainly_sorted(items, cmp, key, reverse)
    if plainly is not None:
        list.__setitem__(items, slice(None), plainly)
    else:
        items.sort(key=_sort_key(cmp, key), reverse=reverse)


def maximum(*arguments, key=None, **keywords):
    return builtins.max(*arguments, key=_sort_key(None, key), **keywords)


def minimum(*arguments, key=None, **keywords):
    return builtins.min(*arguments, key=_sort_key(None, key), **keywords)
