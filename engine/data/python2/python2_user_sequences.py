"""The modules UserList and UserString of world scripts, whose classes stand for a list and a
byte string with the meaning and the methods that Python 2's list and str had.

python2_modules compiles this module at a script's first use of either (see python2_sources), and
makes the modules of LIBRARIES from it. Python 3 moved both classes to collections, with Python
3's methods; here they have Python 2's: a UserList sorts by a comparison function, a UserString
decodes hex, both have __getslice__ and order their values as Python 2 did. The classes are
new-style and registered as the sequences of collections, as Python 2's were;
UserString.MutableString is a UserString that changes in place.
"""

import collections.abc
import reprlib
import sys

import python2_builtins
import python2_hashing as hashing
import python2_ordering as ordering
import python2_text as text


def _bounds(start, stop):
    """The bounds of __getslice__ and its kin: a negative bound counts as 0, as Python 2 gave it."""
    return max(start, 0), max(stop, 0)


def _is_text(value):
    return isinstance(value, str)  # a byte string or unicode text


class UserList(collections.abc.MutableSequence):
    """A list kept in data, with a list's methods as Python 2 had them."""

    def __init__(self, initlist=None):
        self.data = []
        if initlist is not None:
            if type(initlist) is list:
                self.data[:] = initlist
            elif isinstance(initlist, UserList):
                self.data[:] = initlist.data[:]
            else:
                self.data = list(initlist)

    @reprlib.recursive_repr("[...]")  # a list that holds itself, as Python 2 showed one
    def __repr__(self):
        return text.repr_text(self.data)

    def _cast(self, other):
        return other.data if isinstance(other, UserList) else other

    def __lt__(self, other):
        return ordering.less(self.data, self._cast(other))

    def __le__(self, other):
        return ordering.less_equal(self.data, self._cast(other))

    def __eq__(self, other):
        return self.data == self._cast(other)

    def __ne__(self, other):
        return self.data != self._cast(other)

    def __gt__(self, other):
        return ordering.greater(self.data, self._cast(other))

    def __ge__(self, other):
        return ordering.greater_equal(self.data, self._cast(other))

    def __cmp__(self, other):
        return ordering.compare(self.data, self._cast(other))

    __hash__ = None

    def __contains__(self, item):
        return item in self.data

    def __len__(self):
        return len(self.data)

    def __getitem__(self, index):
        if type(index) is slice and index.step is None:  # a simple slice, which __getslice__ took
            return self.__class__(self.data[index])
        return self.data[index]

    def __setitem__(self, index, item):
        self.data[index] = item

    def __delitem__(self, index):
        del self.data[index]

    def __getslice__(self, start, stop):
        start, stop = _bounds(start, stop)
        return self.__class__(self.data[start:stop])

    def __setslice__(self, start, stop, other):
        start, stop = _bounds(start, stop)
        self.data[start:stop] = self._listed(other)

    def __delslice__(self, start, stop):
        start, stop = _bounds(start, stop)
        del self.data[start:stop]

    def _listed(self, other):
        if isinstance(other, UserList):
            return other.data
        return other if isinstance(other, list) else list(other)

    def __add__(self, other):
        return self.__class__(self.data + self._listed(other))

    def __radd__(self, other):
        return self.__class__(self._listed(other) + self.data)

    def __iadd__(self, other):
        self.data += self._listed(other)
        return self

    def __mul__(self, count):
        return self.__class__(self.data * count)

    __rmul__ = __mul__

    def __imul__(self, count):
        self.data *= count
        return self

    def append(self, item):
        self.data.append(item)

    def insert(self, index, item):
        self.data.insert(index, item)

    def pop(self, index=-1):
        return self.data.pop(index)

    def remove(self, item):
        self.data.remove(item)

    def count(self, item):
        return self.data.count(item)

    def index(self, item, *bounds):
        return self.data.index(item, *bounds)

    def reverse(self):
        self.data.reverse()

    def sort(self, *arguments, **keywords):
        """list.sort of Python 2: a comparison function, a key and the reverse order."""
        ordering.sort_list(self.data, *arguments, **keywords)

    def extend(self, other):
        self.data.extend(other.data if isinstance(other, UserList) else other)


def _text_method(name, wrapped):
    """The method of UserString that calls the byte string's (or unicode text's) method of the
    name with Python 2's meaning, its result in the class of the UserString where wrapped."""
    if wrapped:
        def method(self, *arguments):
            return self.__class__(python2_builtins.method(self.data, name)(*arguments))
    else:
        def method(self, *arguments):
            return python2_builtins.method(self.data, name)(*arguments)
    method.__name__ = method.__qualname__ = name
    return method


def _coded(name):
    """decode and encode, which take no encoding or errors where they are not given."""
    def method(self, encoding=None, errors=None):
        arguments = (encoding, errors) if encoding and errors else (encoding,) if encoding else ()
        return self.__class__(python2_builtins.method(self.data, name)(*arguments))
    method.__name__ = method.__qualname__ = name
    return method


def _to_the_end(name):
    """count, find and the other methods that search between a start (0) and an end (sys.maxint)."""
    def method(self, sub, start=0, end=sys.maxsize):
        return python2_builtins.method(self.data, name)(sub, start, end)
    method.__name__ = method.__qualname__ = name
    return method


class UserString(collections.abc.Sequence):
    """A byte string (or unicode text) kept in data, with its methods as Python 2 had them."""

    def __init__(self, seq):
        if _is_text(seq):
            self.data = seq
        elif isinstance(seq, UserString):
            self.data = seq.data[:]
        else:
            self.data = text.str_call(seq)

    def __str__(self):
        return text.str_call(self.data)

    def __repr__(self):
        return text.repr_text(self.data)

    def __int__(self):
        return int(self.data)

    __long__ = __int__

    def __float__(self):
        return float(self.data)

    def __complex__(self):
        return complex(self.data)

    def __hash__(self):
        return hashing.python2_hash(self.data)

    def _cast(self, other):
        return other.data if isinstance(other, UserString) else other

    def __cmp__(self, other):
        return ordering.compare(self.data, self._cast(other))

    # Python 2 ordered and compared a UserString by its __cmp__ alone.
    def __lt__(self, other):
        return self.__cmp__(other) < 0

    def __le__(self, other):
        return self.__cmp__(other) <= 0

    def __eq__(self, other):
        return self.__cmp__(other) == 0

    def __ne__(self, other):
        return self.__cmp__(other) != 0

    def __gt__(self, other):
        return self.__cmp__(other) > 0

    def __ge__(self, other):
        return self.__cmp__(other) >= 0

    def __contains__(self, char):
        return char in self.data

    def __len__(self):
        return len(self.data)

    def __getitem__(self, index):
        return self.__class__(self.data[index])

    def __getslice__(self, start, end):
        start, end = _bounds(start, end)
        return self.__class__(self.data[start:end])

    def _text(self, other):
        if isinstance(other, UserString):
            return other.data
        return other if _is_text(other) else text.str_call(other)

    def __add__(self, other):
        return self.__class__(self.data + self._text(other))

    def __radd__(self, other):
        return self.__class__(self._text(other) + self.data)

    def __mul__(self, count):
        return self.__class__(self.data * count)

    __rmul__ = __mul__

    def __mod__(self, arguments):
        return self.__class__(python2_builtins.modulo(self.data, arguments))


# The methods of UserString that call its text's: those that give text give it in the class of the
# UserString.
for _name in ("capitalize", "center", "expandtabs", "ljust", "lower", "lstrip", "replace", "rjust", "rstrip",
              "strip", "swapcase", "title", "translate", "upper", "zfill"):
    setattr(UserString, _name, _text_method(_name, wrapped=True))
for _name in ("isalpha", "isalnum", "isdecimal", "isdigit", "islower", "isnumeric", "isspace", "istitle",
              "isupper", "join", "partition", "rpartition", "split", "rsplit", "splitlines"):
    setattr(UserString, _name, _text_method(_name, wrapped=False))
for _name in ("count", "endswith", "find", "index", "rfind", "rindex", "startswith"):
    setattr(UserString, _name, _to_the_end(_name))
UserString.decode, UserString.encode = _coded("decode"), _coded("encode")


class MutableString(UserString, collections.abc.MutableSequence):
    """A UserString that changes in place, and so has no hash."""

    def __init__(self, string=""):
        self.data = string

    __hash__ = None

    def __setitem__(self, index, sub):
        if isinstance(index, slice):
            start, stop = self._slice_bounds(index, "assignment")
            sub = self._text(sub)
            if index.step is not None and index.step < 0:
                sub = sub[::-1]
            self.data = self.data[:start] + sub + self.data[stop:]
        else:
            index = self._index(index)
            self.data = self.data[:index] + sub + self.data[index + 1:]

    def __delitem__(self, index):
        if isinstance(index, slice):
            start, stop = self._slice_bounds(index, "deletion")
            self.data = self.data[:start] + self.data[stop:]
        else:
            index = self._index(index)
            self.data = self.data[:index] + self.data[index + 1:]

    def _slice_bounds(self, index, action):
        """The bounds of a slice of step 1, or of -1 as the same items the other way."""
        start, stop, step = index.indices(len(self.data))
        if step == -1:
            start, stop = stop + 1, start + 1
        elif step != 1:
            raise TypeError("invalid step in slicing " + action)
        return min(start, stop), stop

    def _index(self, index):
        place = index + len(self.data) if index < 0 else index
        if not 0 <= place < len(self.data):
            raise IndexError
        return place

    def __setslice__(self, start, end, sub):
        start, end = _bounds(start, end)
        self.data = self.data[:start] + self._text(sub) + self.data[end:]

    def __delslice__(self, start, end):
        start, end = _bounds(start, end)
        self.data = self.data[:start] + self.data[end:]

    def immutable(self):
        return UserString(self.data)

    def __iadd__(self, other):
        self.data += self._text(other)
        return self

    def __imul__(self, count):
        self.data *= count
        return self

    def insert(self, index, value):
        self[index:index] = value


# The makers of the modules, for python2_modules: Python 3's module (none) and the contents.
LIBRARIES = {"UserList": lambda: (None, dict(UserList=UserList)),
             "UserString": lambda: (None, dict(UserString=UserString, MutableString=MutableString))}
