"""Python 2's module sets, which Python 3 no longer has, for world scripts.

The engine loads this module into the embedded interpreter as "python2_sets". Set and
ImmutableSet are the built-in set and frozenset under their old names, with the old names of
the in-place operations (union_update ...), their own type kept by the operations that make a
new set, the text "Set([1, 2])", and equal only to each other (not to a built-in set).
"""

import types

import python2_text as text


class BaseSet:
    """What Set and ImmutableSet have in common."""

    __slots__ = ()

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, text.repr_text(list(self)))

    __str__ = __repr__

    def __eq__(self, other):
        return isinstance(other, BaseSet) and super().__eq__(other)

    def __ne__(self, other):
        return not self == other

    # Only another set has an order against a set (its subsets and supersets).
    def __lt__(self, other):
        return super().__lt__(_checked_set(other))

    def __le__(self, other):
        return super().__le__(_checked_set(other))

    def __gt__(self, other):
        return super().__gt__(_checked_set(other))

    def __ge__(self, other):
        return super().__ge__(_checked_set(other))

    # What cmp() of two such sets says (python2_ordering refuses them, as the built-in sets).
    cmp_refusal = "can't compare sets using cmp()"


def _checked_set(other):
    if not isinstance(other, BaseSet):
        raise TypeError("Binary operation only permitted between sets")
    return other


def _keeping_type(name):
    def operation(self, *arguments):
        result = getattr(super(BaseSet, self), name)(*arguments)
        return result if result is NotImplemented else type(self)(result)
    operation.__name__ = name
    return operation


for _name in ("__or__", "__and__", "__sub__", "__xor__", "__ror__", "__rand__", "__rsub__", "__rxor__",
              "union", "intersection", "difference", "symmetric_difference", "copy"):
    setattr(BaseSet, _name, _keeping_type(_name))


class Set(BaseSet, set):
    __slots__ = ()
    __hash__ = None
    union_update = set.update
    intersection_update = set.intersection_update
    difference_update = set.difference_update
    symmetric_difference_update = set.symmetric_difference_update


class ImmutableSet(BaseSet, frozenset):
    __slots__ = ()
    __hash__ = frozenset.__hash__


SETS_MODULE = types.ModuleType("sets")
SETS_MODULE.__dict__.update(BaseSet=BaseSet, Set=Set, ImmutableSet=ImmutableSet)
