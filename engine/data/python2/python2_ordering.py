"""The Python 2 ordering of values, for world scripts.

The engine loads this module into the embedded interpreter as "python2_ordering". Python 2 put
any two values in an order: where the values had no order of their own, None came first, then
numbers, then everything else by the name of its type; values of one such type went by identity.
Lists and tuples compared item by item, and dicts by length first. Python 3 refuses these
comparisons; here they first run as Python 3 runs them, and only what Python 3 refuses takes the
Python 2 order. Two exceptions kept Python 2's refusal: cmp() of two sets of one type, and the
objects of datetime ordered against other values.
"""

import builtins
import functools
import numbers
import operator
import sys

from python2_classes import is_classic
from python2_text import as_called, type_name


def compare(first, second):
    """Python 2's cmp(): -1, 0 or 1."""
    if type(first) is type(second) and isinstance(first, (set, frozenset)):
        raise TypeError(getattr(first, "cmp_refusal", "cannot compare sets using cmp()"))
    return _compare(first, second)


def _compare(first, second):
    try:
        if first == second:
            return 0
        if first < second:
            return -1
        if first > second:
            return 1
    except TypeError as error:
        if not _refused(error):
            raise
    return _compare_without_order(first, second)


def _refused(error):
    """Whether the error is Python 3's refusal to order the values, which Python 2 ordered (an
    error that a value's own comparison raises stays the script's)."""
    return bool(error.args) and isinstance(error.args[0], str) and "not supported between" in error.args[0]


def _type_name(value):
    """The name that orders values of different types; numbers sort before every name, and so
    do old-style instances, which Python 2 took for numbers."""
    if isinstance(value, numbers.Number) or is_classic(type(value)):
        return ""
    return type(value).__name__


def _refused_by_datetime(first, second):
    """Python 2's refusal to order a date, a time or a timedelta against a value that is no object
    of datetime and has no timetuple (against which it compared only for equality)."""
    datetime = sys.modules.get("datetime")
    if datetime is None:
        return None  # no such object has been made
    kinds = (datetime.date, datetime.time, datetime.timedelta)
    for value, other in ((second, first), (first, second)) if isinstance(second, datetime.datetime) else \
            ((first, second), (second, first)):
        if isinstance(value, kinds) and (isinstance(other, kinds) or not hasattr(other, "timetuple")):
            return TypeError("can't compare %s to %s" % (_datetime_name(type(value)), _datetime_name(type(other))))
    return None


def _datetime_name(kind):
    return "datetime." + kind.__name__ if kind.__module__ == "datetime" else type_name(kind)


def _compare_without_order(first, second):
    refusal = _refused_by_datetime(first, second)
    if refusal is not None:
        raise refusal
    kind = type(first)
    if kind is type(second):
        if isinstance(first, (list, tuple)):
            return _compare_sequences(first, second)
        if isinstance(first, dict):
            return _compare_dicts(first, second)
        return _sign(id(first) - id(second))
    if first is None:
        return -1
    if second is None:
        return 1
    names = (_type_name(first), _type_name(second))
    if names[0] != names[1]:
        return -1 if names[0] < names[1] else 1
    first_classic = is_classic(kind)
    if first_classic != is_classic(type(second)):
        # An old-style instance and a number: Python 2 ordered them by where their types lay in
        # memory, bool's before the instances' and the other numbers' after.
        instance_above = isinstance(second if first_classic else first, bool)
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


def _ordering(native, outcome):
    def compare_as_python2(first, second):
        try:
            return native(first, second)
        except TypeError as error:
            if not _refused(error):
                raise
            return outcome(_compare_without_order(first, second))
    return compare_as_python2


less = _ordering(operator.lt, lambda result: result < 0)
less_equal = _ordering(operator.le, lambda result: result <= 0)
greater = _ordering(operator.gt, lambda result: result > 0)
greater_equal = _ordering(operator.ge, lambda result: result >= 0)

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


def sorted_list(iterable, cmp=None, key=None, reverse=False):
    return builtins.sorted(iterable, key=_sort_key(cmp, key), reverse=reverse)


def sort_list(items, cmp=None, key=None, reverse=False):
    """list.sort of Python 2, which takes a comparison function too."""
    items.sort(key=_sort_key(cmp, key), reverse=reverse)


def maximum(*arguments, key=None, **keywords):
    return builtins.max(*arguments, key=_sort_key(None, key), **keywords)


def minimum(*arguments, key=None, **keywords):
    return builtins.min(*arguments, key=_sort_key(None, key), **keywords)
