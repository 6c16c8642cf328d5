"""The loading of pickles by Python 2's module cPickle, for world scripts.

The engine loads this module into the embedded interpreter as "python2_cpickle"; python2_pickle
makes cPickle's Unpickler from CPickleUnpickler. cPickle's C code read what pickle's read (see
python2_unpickling) but failed otherwise on damaged data: it kept its marks apart from its stack,
refused short data with EOFError, a line shorter than two bytes and most else with its own
UnpicklingError (BadPickleGet for a missing memo entry), read a line up to its first null byte and
a null byte as a key as the end of the data.
"""

import re

from python2_classes import is_classic
from python2_unpickling import (ANY_BASE, PickleUnpickler, byte_string, in_python2_words, number_in_any_base,
                                python2_long)


# cPickle's classes of errors, which were not pickle's.
class PickleError(Exception):
    pass


class PicklingError(PickleError):
    pass


class UnpicklingError(PickleError):
    pass


class BadPickleGet(UnpicklingError):
    pass


class UnpickleableError(PicklingError):
    pass


CPICKLE_ERRORS = (PickleError, PicklingError, UnpicklingError, BadPickleGet, UnpickleableError)
for _class in CPICKLE_ERRORS:
    _class.__module__ = "cPickle"


# What C's strtol read of a line with base 0: the line must end right after the number.
_STRTOL = re.compile(rb"\s*([-+]?)(0[xX][0-9a-fA-F]+|0[0-7]*|[1-9]\d*)\n")
# The start of a number that C read as a double.
_FLOAT_START = re.compile(rb"[-+]?(\d+\.?\d*([eE][-+]?\d+)?|\.\d+([eE][-+]?\d+)?|inf(inity)?|nan)", re.IGNORECASE)


class CPickleUnpickler(PickleUnpickler):
    """cPickle's Unpickler on a file of bytes."""

    ENDS = (b"", b"\0")

    def start(self):
        self.marks = []

    def refused(self, message):
        return UnpicklingError(message)

    def underflow(self):
        return self.refused("unpickling stack underflow")

    def unknown_key(self, key):
        return self.refused("invalid load key, '%s'." % key)

    def bytes(self, count):
        data = self.read(count)
        if len(data) < count:
            raise EOFError
        return data

    def byte(self):
        return self.bytes(1)[0]

    def int2(self):
        return int.from_bytes(self.bytes(2), "little")

    def int4(self):
        return int.from_bytes(self.bytes(4), "little", signed=True)

    def counted(self, kind):
        count = self.int4()
        if count < 0:
            raise self.refused("%s pickle has negative byte count" % kind)
        return count

    def line(self, shortest=2):
        return self.whole_line(shortest)[:-1]

    def whole_line(self, shortest=2):
        """A line with its end: C read a line shorter than two bytes as the end of the data."""
        data = self.readline()
        if len(data) < shortest:
            raise self.refused("pickle data was truncated")
        return data

    def top(self):
        if not self.stack:
            raise self.underflow()
        return self.stack[-1]

    def pop(self):
        if not self.stack:
            raise self.refused("bad pickle data")
        return self.stack.pop()

    def pop_items(self, count):
        if len(self.stack) < count:
            raise self.underflow()
        return super().pop_items(count)

    def marker(self):
        if not self.marks:
            raise self.refused("could not find MARK")
        return self.marks.pop()

    def pop_mark(self):
        return self.items_from(self.marker())

    def items_from(self, place):
        if place > len(self.stack):
            raise self.underflow()
        items = self.stack[place:]
        del self.stack[place:]
        return items

    def memo_key(self, key):
        return key

    def missing_memo(self, key):
        return BadPickleGet(key)

    def instantiate(self, kind, arguments):
        if not arguments and is_classic(kind) and not hasattr(kind, "__getinitargs__"):
            return kind.__new__(kind)
        return kind(*arguments)

    def persistent_loader(self):
        load = getattr(self, "persistent_load", None)
        if load is None:
            raise self.refused("A load persistent id instruction was encountered,\n"
                               "but no persistent_load function was specified.")
        return load

    def extension(self, code):
        if code <= 0:
            raise self.refused("EXT specifies code <= 0")
        super().extension(code)

    # The opcodes that cPickle read otherwise.

    def load_mark(self):
        self.marks.append(len(self.stack))

    def load_pop(self):
        if self.marks and self.marks[-1] == len(self.stack):
            self.marks.pop()
        elif self.stack:
            self.stack.pop()
        else:
            raise self.underflow()

    def load_int(self):
        data = self.whole_line()
        found = _STRTOL.fullmatch(data)
        if found is not None:
            value = number_in_any_base(found)
            self.append(bool(value) if len(data) == 3 and value in (0, 1) else value)
            return
        found = ANY_BASE.fullmatch(data.partition(b"\0")[0])
        if found is None:
            raise in_python2_words(ValueError, "could not convert string to int")
        self.append(number_in_any_base(found))

    def load_long(self):
        self.append(python2_long(self.whole_line().partition(b"\0")[0], any_base=True))

    def load_float(self):
        data = self.whole_line()
        found = _FLOAT_START.match(data)
        if found is None:
            shown = byte_string(data.partition(b"\0")[0])[:200]
            raise in_python2_words(ValueError, "could not convert string to float: " + shown)
        value = float(found.group())
        if value in (float("inf"), float("-inf")) and not found.group().lstrip(b"+-")[:1].isalpha():
            shown = byte_string(data.partition(b"\0")[0])[:200]
            raise in_python2_words(OverflowError, "value too large to convert to float: " + shown)
        if data[found.end():] != b"\n":
            raise in_python2_words(ValueError, "could not convert string to float")
        self.append(value)

    def load_string(self):
        value = self.whole_line().rstrip(bytes(range(33)))  # C stripped every byte up to the space
        if len(value) < 2 or value[:1] not in (b'"', b"'") or value[-1:] != value[:1]:
            raise ValueError("insecure string pickle")
        self.append_escaped(value[1:-1])

    def load_dict(self):
        items = self.pop_mark()
        self.append({items[place]: items[place + 1] for place in range(0, len(items) - 1, 2)})

    def load_append(self):
        self.append_from(len(self.stack) - 1)

    def load_appends(self):
        self.append_from(self.marker())

    def append_from(self, place):
        if not 0 < place <= len(self.stack):
            raise self.underflow()
        target, items = self.stack[place - 1], self.stack[place:]
        del self.stack[place:]
        if not items:
            return
        if isinstance(target, list):
            target.extend(items)
        else:
            append = target.append
            for item in items:
                append(item)

    def load_setitem(self):
        self.set_items_from(len(self.stack) - 2)

    def load_setitems(self):
        self.set_items_from(self.marker())

    def set_items_from(self, place):
        if not 0 < place <= len(self.stack):
            raise self.underflow()
        items = self.stack[place:]
        if len(items) % 2:
            raise self.refused("odd number of items for SETITEMS")
        target = self.stack[place - 1]
        del self.stack[place:]
        for item in range(0, len(items), 2):
            target[items[item]] = items[item + 1]

    def load_put(self):
        key = self.line()
        self.top()
        self.store_memo(key)

    def load_inst(self):
        place = self.marker()
        module = byte_string(self.line())
        kind = self.find_class(module, byte_string(self.line()))
        self.append(self.instantiate(kind, tuple(self.items_from(place))))

    def load_obj(self):
        arguments = tuple(self.items_from(self.marker() + 1))
        self.append(self.instantiate(self.pop(), arguments))

    def load_reduce(self):
        arguments = self.pop()
        function = self.pop()
        if not isinstance(arguments, tuple):
            raise TypeError("argument list must be a tuple")
        self.append(function(*arguments))

    def load_newobj(self):
        arguments = self.pop()
        if not isinstance(arguments, tuple):
            raise self.refused("NEWOBJ expected an arg tuple.")
        kind = self.pop()
        if not isinstance(kind, type):
            raise self.refused("NEWOBJ class argument isn't a type object")
        self.append(kind.__new__(kind, *arguments))

    def load_build(self):
        if len(self.stack) < 2:
            raise self.underflow()
        state = self.stack.pop()
        if getattr(self.stack[-1], "__setstate__", None) is None:  # which takes any state
            states = state if isinstance(state, tuple) and len(state) == 2 else (state, None)
            for given, name in zip(states, ("state", "slot state")):
                if given is not None and not isinstance(given, dict):
                    raise self.refused("%s is not a dictionary" % name)
        self.build(self.stack[-1], state)

    def given(self, state):
        return state is not None

    def load_persid(self):
        load = self.persistent_loader()
        self.append(load(byte_string(self.line())))

    def load_binpersid(self):
        load = self.persistent_loader()
        self.append(load(self.pop()))
