"""The Python 2 forms of the standard modules that Python 3 changed, for world scripts.

The engine loads this module into the embedded interpreter as "python2_modules". A world script
that imports string, types, math, operator, time, collections or random gets the module of
PYTHON2_MODULES: Python 3's module with what Python 2 had in it and Python 3 removed or changed
(string.upper, types.StringType, a float from math.floor, operator.div, time.clock, the ABCs in
collections, and random's choice, shuffle, sample and randrange drawing as Python 2 drew, so a
seeded script gets the same sequence).
"""

import collections
import collections.abc
import math
import operator
import random
import time
import types

import python2_numbers as numbers
import python2_text as text


def _module(name, original, **changes):
    module = types.ModuleType(name)
    module.__dict__.update((key, value) for key, value in vars(original).items()
                           if not key.startswith("__"))
    module.__dict__.update(changes)
    return module


class Python2Random(random.Random):
    """The draws whose algorithm Python 3 changed, as Python 2.7 made them from random()."""

    _LARGE = 1 << 53  # from this width on, Python 2 drew the bits instead

    def _below(self, width):
        return self._randbelow(width) if width >= self._LARGE else int(self.random() * width)

    def randrange(self, start, stop=None, step=1):
        if stop is None:
            start, stop = 0, start
        if step == 1 and stop - start > 0:
            return start + self._below(stop - start)
        if step == 0:
            raise ValueError("zero step for randrange()")
        count = (stop - start + step - (1 if step > 0 else -1)) // step
        if count <= 0:
            raise ValueError("empty range for randrange()")
        return start + step * self._below(count)

    def randint(self, a, b):
        return self.randrange(a, b + 1)

    def choice(self, sequence):
        return sequence[int(self.random() * len(sequence))]

    def shuffle(self, items, random=None):
        draw = self.random if random is None else random
        for i in reversed(range(1, len(items))):
            j = int(draw() * (i + 1))
            items[i], items[j] = items[j], items[i]

    def sample(self, population, k):
        count = len(population)
        if not 0 <= k <= count:
            raise ValueError("sample larger than population")
        small_set = 21 + (4 ** math.ceil(math.log(k * 3, 4)) if k > 5 else 0)
        if count <= small_set or hasattr(population, "keys"):
            pool, result = list(population), []
            for i in range(k):  # the items not chosen stay in pool[:count - i]
                j = int(self.random() * (count - i))
                result.append(pool[j])
                pool[j] = pool[count - i - 1]
            return result
        if not isinstance(population, (list, tuple, str, range)):
            return self.sample(tuple(population), k)
        chosen, result = set(), []
        for _ in range(k):
            j = int(self.random() * count)
            while j in chosen:
                j = int(self.random() * count)
            chosen.add(j)
            result.append(population[j])
        return result


def _random_module():
    generator = Python2Random()
    functions = {name: getattr(generator, name) for name in dir(random.Random)
                 if not name.startswith("_") and callable(getattr(generator, name))}
    return _module("random", random, Random=Python2Random, **functions)


PYTHON2_MODULES = {
    "string": text.STRING_MODULE,
    "math": _module("math", math, floor=lambda x: float(math.floor(x)),
                    ceil=lambda x: float(math.ceil(x))),
    "operator": _module("operator", operator, div=numbers.divide, __div__=numbers.divide,
                        idiv=numbers.divide_in_place, __idiv__=numbers.divide_in_place),
    "types": _module(
        "types", types, NoneType=type(None), TypeType=type, ObjectType=object, IntType=int,
        LongType=int, FloatType=float, BooleanType=bool, ComplexType=complex, StringType=str,
        UnicodeType=str, StringTypes=(str,), BufferType=memoryview, TupleType=tuple,
        ListType=list, DictType=dict, DictionaryType=dict, ClassType=type,
        UnboundMethodType=types.FunctionType, XRangeType=range, SliceType=slice,
        EllipsisType=type(Ellipsis), NotImplementedType=type(NotImplemented),
        DictProxyType=types.MappingProxyType),
    "time": _module("time", time, clock=time.process_time),
    "collections": _module("collections", collections, **{
        name: getattr(collections.abc, name) for name in collections.abc.__all__}),
    "random": _random_module(),
}
