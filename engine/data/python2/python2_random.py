"""The random numbers of world scripts, drawn as Python 2.7 drew them.

The engine loads this module into the embedded interpreter as "python2_random". Python 3 kept
the generator (the Mersenne Twister, seeded the same way from an integer) but changed how
choice, shuffle, sample and randrange draw from it, and how a text, a float or a tuple seeds it.
Python2Random gives the Python 2 forms, so a seeded script gets the same sequence.
"""

import math
import random

from python2_hashing import python2_hash
from python2_special_methods import python2_hasattr

_UNSIGNED_LONG = (1 << 64) - 1


def _whole(number, message):
    """int(number), which must equal the number."""
    whole = int(number)
    if whole != number:
        raise ValueError(message)
    return whole


class Python2Random(random.Random):
    """The draws whose algorithm Python 3 changed, as Python 2.7 made them from random()."""

    _LARGE = 1 << 53  # from this width on, Python 2 drew the bits instead

    def seed(self, a=None, version=2):
        """An integer seeds by its magnitude, as in Python 3; any other value by its Python 2
        hash, read as an unsigned long."""
        if a is not None and not isinstance(a, int):
            a = python2_hash(a) & _UNSIGNED_LONG
        super().seed(a)

    def _below(self, width):
        return self._randbelow(width) if width >= self._LARGE else int(self.random() * width)

    def randrange(self, start, stop=None, step=1):
        """Python 2's: a bound or step that is a whole float counts as its int (a fraction is
        refused), and the result is an int."""
        first = _whole(start, "non-integer arg 1 for randrange()")
        if stop is None:
            if first > 0:
                return self._below(first)
            raise ValueError("empty range for randrange()")
        last = _whole(stop, "non-integer stop for randrange()")
        width = last - first
        if step == 1:
            if width > 0:
                return first + self._below(width)
            raise ValueError("empty range for randrange() (%d,%d, %d)" % (first, last, width))
        step = _whole(step, "non-integer step for randrange()")
        if step == 0:
            raise ValueError("zero step for randrange()")
        count = (width + step - (1 if step > 0 else -1)) // step
        if count <= 0:
            raise ValueError("empty range for randrange()")
        return first + step * self._below(count)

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
        if count <= small_set or python2_hasattr(population, "keys"):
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
