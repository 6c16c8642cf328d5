"""The random numbers of world scripts, drawn as Python 2.7 drew them.

The engine loads this module into the embedded interpreter as "python2_random". Python 3 kept
the generator (the Mersenne Twister, seeded the same way from an integer) but changed how
choice, shuffle, sample and randrange draw from it, and how a text, a float or a tuple seeds it,
and dropped jumpahead and the generator WichmannHill. Python2Random and WichmannHill give the
Python 2 forms, so a seeded script gets the same sequence, and Python2SystemRandom draws the
system's random numbers as Python2Random draws its own.
"""

import math
import random

from python2_hashing import python2_hash
from python2_special_methods import python2_hasattr
from python2_text import repr_text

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
        if a is not None and not issubclass(type(a), int):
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
        chosen, result = set(), []
        try:
            for _ in range(k):
                j = int(self.random() * count)
                while j in chosen:
                    j = int(self.random() * count)
                chosen.add(j)
                result.append(population[j])
        except (TypeError, KeyError):  # a set: its items are drawn again, from a tuple of them
            if isinstance(population, list):
                raise
            return self.sample(tuple(population), k)
        return result

    def getrandbits(self, k):
        if k <= 0:
            raise ValueError("number of bits must be greater than zero")
        return super().getrandbits(k)

    def jumpahead(self, n):
        """A state far from this one: the words of the state shuffled by the SHA-512 of the texts
        of n and of the state as Python 2 showed them."""
        import hashlib
        version, words, gauss_next = self.getstate()
        shown = "(%d, (%s), %s)" % (version, ", ".join("%dL" % word for word in words), repr_text(gauss_next))
        n = int(hashlib.sha512((repr_text(n) + shown).encode("latin-1")).hexdigest(), 16)
        words = list(words[:-1])
        for i in range(len(words) - 1, 1, -1):
            j = n % i
            words[i], words[j] = words[j], words[i]
        for i in range(1, len(words)):
            words[i] = (words[i] + i + 1) & 0xFFFFFFFF
        if not any(words[1:]):
            words[0] = 0x80000000
        self.setstate((version, tuple(words) + (len(words),), gauss_next))


class Python2SystemRandom(Python2Random, random.SystemRandom):
    """SystemRandom, whose numbers come from the system (os.urandom), drawn as Python2Random
    draws them. It keeps no state: seed and jumpahead do nothing, as in Python 2."""

    def seed(self, a=None, version=2):
        return None

    def jumpahead(self, n):
        return None


class WichmannHill(Python2Random):
    """The generator of Wichmann and Hill, which Python 2 kept beside the Mersenne Twister: three
    small congruential generators, seeded from an integer or a value's hash."""

    VERSION = 1

    def seed(self, a=None, version=None):
        if a is None:
            a = int.from_bytes(__import__("os").urandom(16), "big")
        if not isinstance(a, int):
            a = python2_hash(a)
        a, x = divmod(a, 30268)
        a, y = divmod(a, 30306)
        a, z = divmod(a, 30322)
        self._seed, self.gauss_next = (x + 1, y + 1, z + 1), None

    def random(self):
        x, y, z = self._seed
        self._seed = x, y, z = (171 * x) % 30269, (172 * y) % 30307, (170 * z) % 30323
        return (x / 30269.0 + y / 30307.0 + z / 30323.0) % 1.0

    def getstate(self):
        return self.VERSION, self._seed, self.gauss_next

    def setstate(self, state):
        if state[0] != self.VERSION:
            raise ValueError("state with version %s passed to Random.setstate() of version %s" %
                             (state[0], self.VERSION))
        _, self._seed, self.gauss_next = state

    def jumpahead(self, n):
        if not n >= 0:
            raise ValueError("n must be >= 0")
        x, y, z = self._seed
        self._seed = (x * pow(171, n, 30269) % 30269, y * pow(172, n, 30307) % 30307,
                      z * pow(170, n, 30323) % 30323)

    def whseed(self, a=None):
        """Python 2.1's seeding: three bytes of the value's hash (of the time without one)."""
        if a is None:
            now = int(__import__("time").time() * 256)
            a = (now & 0xFFFFFF) ^ (now >> 24)
            seeds = [a >> 8 * place & 0xFF for place in range(3)]
        else:
            a, seeds = python2_hash(a), []
            for _ in range(3):
                a, seed = divmod(a, 256)
                seeds.append(seed)
            seeds = [(seed + a) % 256 for seed in seeds]
        self._seed, self.gauss_next = tuple(seed or 1 for seed in seeds), None
