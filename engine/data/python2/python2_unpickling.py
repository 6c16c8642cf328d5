"""The loading of pickles by Python 2's module pickle, for world scripts.

The engine loads this module into the embedded interpreter as "python2_unpickling";
python2_pickle makes pickle's Unpickler from PickleUnpickler, and python2_cpickle cPickle's. It
reads Python 2's protocols 0 to 2 as Python 2 did, and fails on damaged data (a save cut short,
overwritten, or no pickle at all) with the errors that Python 2 raised, which a script's guard
names: pickle's code, in Python, read on past a short read as far as it could, kept a mark object
on its stack, and raised what its code met (EOFError at the end, KeyError for an unknown opcode
or memo entry, ValueError, TypeError, IndexError). A string loads as a byte string, unicode as
unicode text, and the names of Python 2's modules read as Python 3's.
"""

import codecs
import re
import struct
import sys

import python2_errors as errors
import python2_text as text
from python2_classes import is_classic
from python2_unicode import unicode_text


class _Stop(Exception):
    def __init__(self, value):
        super().__init__()
        self.value = value


def byte_string(data):
    return data.decode("latin-1")


def in_python2_words(kind, message):
    """An error of a built-in class whose words are Python 2's already."""
    return errors.exception(kind, message)


# Python 2's long() of a text, with a base or base 0 (which reads 0x, 0o, 0b and a leading 0).
_DECIMAL = re.compile(rb"\s*[-+]?\d+[lL]?\s*")
ANY_BASE = re.compile(rb"\s*([-+]?)(0[xX][0-9a-fA-F]+|0[oO][0-7]+|0[bB][01]+|0[0-7]*|[1-9]\d*)[lL]?\s*")


def number_in_any_base(found):
    sign, digits = found.group(1, 2)
    if digits[1:2] in (b"x", b"X", b"o", b"O", b"b", b"B"):
        value = int(digits, 0)
    else:
        value = int(digits, 8 if digits.startswith(b"0") else 10)
    return -value if sign == b"-" else value


def python2_long(data, any_base=False):
    """long(data) (base 0 when any_base), as Python 2 read it: up to the first null byte, as C
    reads a text."""
    digits = data.partition(b"\0")[0]
    found = (ANY_BASE if any_base else _DECIMAL).fullmatch(digits)
    if found is None:
        raise in_python2_words(ValueError, "invalid literal for long() with base 10: %s"
                                % text.repr_text(byte_string(digits[:200])))
    if digits != data:
        raise ValueError("null byte in argument for long()")
    if any_base:
        return number_in_any_base(found)
    return int(digits.strip().rstrip(b"lL"))


def _marshalled_int(data):
    """marshal.loads('i' + data): four bytes, little-endian; marshal read 0xff past the end."""
    return int.from_bytes((data + b"\xff" * 4)[:4], "little", signed=True)


class PickleUnpickler:
    """pickle's Unpickler (Python 2's pickle.py) on a file of bytes."""

    def __init__(self, file):
        self.read = file.read
        self.readline = file.readline
        self.memo = {}

    def load(self):
        self.stack = []
        self.append = self.stack.append
        self.start()
        try:
            while True:
                key = self.read(1)
                if key in self.ENDS:
                    raise EOFError
                handler = _HANDLERS.get(key[0])
                if handler is None:
                    raise self.unknown_key(byte_string(key))
                getattr(self, handler)()
        except _Stop as stop:
            return stop.value

    # What cPickle read otherwise (see python2_cpickle): the data, the stack and its marks.

    # The keys that end the data.
    ENDS = (b"",)

    def start(self):
        self.mark = object()

    def unknown_key(self, key):
        return KeyError(key)

    def bytes(self, count):
        return self.read(count)

    def byte(self):
        data = self.read(1)
        if not data:
            raise in_python2_words(TypeError, "ord() expected a character, but string of length 0 found")
        return data[0]

    def int2(self):
        return _marshalled_int(self.read(2) + b"\0\0")

    def int4(self):
        return _marshalled_int(self.read(4))

    def line(self, shortest=2):
        return self.readline()[:-1]

    def top(self):
        return self.stack[-1]

    def pop(self):
        return self.stack.pop()

    def pop_items(self, count):
        if len(self.stack) < count:
            raise IndexError("list index out of range")
        items = self.stack[len(self.stack) - count:]
        del self.stack[len(self.stack) - count:]
        return items

    def marker(self):
        """The place of the last mark on the stack; IndexError where there is none."""
        stack, mark = self.stack, self.mark
        place = len(stack) - 1
        while stack[place] is not mark:
            place -= 1
        return place

    def pop_mark(self):
        """The items above the last mark, which go from the stack with the mark."""
        place = self.marker()
        items = self.stack[place + 1:]
        del self.stack[place:]
        return items

    def memo_key(self, key):
        return str(key)

    def missing_memo(self, key):
        return KeyError(key)

    def instantiate(self, kind, arguments):
        """A class of Python 2's old style without arguments and __getinitargs__ made its
        instance without __init__; any other was called with the arguments."""
        if not arguments and is_classic(kind) and not hasattr(kind, "__getinitargs__"):
            return kind.__new__(kind)
        try:
            return kind(*arguments)
        except TypeError as error:
            raise TypeError("in constructor for %s: %s" % (kind.__name__, error)) from None

    def persistent_loader(self):
        """The function that a script gave the Unpickler to load what a persistent id names."""
        load = getattr(self, "persistent_load", None)
        if load is None:
            raise AttributeError("Unpickler instance has no attribute 'persistent_load'")
        return load

    def find_class(self, module, name):
        import python2_modules  # which imports this module
        found = python2_modules.python2_module(module)
        if found is not None and hasattr(found, name):
            return getattr(found, name)  # what a script's import of the module gives
        from _compat_pickle import IMPORT_MAPPING, NAME_MAPPING
        if (module, name) in NAME_MAPPING:
            module, name = NAME_MAPPING[module, name]
        elif module in IMPORT_MAPPING:
            module = IMPORT_MAPPING[module]
        if "\0" in module:
            raise TypeError("__import__() argument 1 must be string without null bytes, not str")
        __import__(module, level=0)
        return getattr(sys.modules[module], name)

    def extension(self, code):
        import copyreg
        value = copyreg._extension_cache.get(code, self)
        if value is self:
            key = copyreg._inverted_registry.get(code)
            if not key:
                raise ValueError("unregistered extension code %d" % code)
            value = copyreg._extension_cache[code] = self.find_class(*key)
        self.append(value)

    # The opcodes, as pickle read them.

    def load_mark(self):
        self.append(self.mark)

    def load_stop(self):
        raise _Stop(self.pop())

    def load_pop(self):
        del self.stack[-1]

    def load_pop_mark(self):
        self.pop_mark()

    def load_dup(self):
        self.append(self.top())

    def load_none(self):
        self.append(None)

    def load_true(self):
        self.append(True)

    def load_false(self):
        self.append(False)

    def load_proto(self):
        protocol = self.byte()
        if protocol > 2:
            raise ValueError("unsupported pickle protocol: %d" % protocol)

    def load_int(self):
        data = self.readline()
        if data in (b"00\n", b"01\n"):
            self.append(data == b"01\n")
        else:
            self.append(python2_long(data))

    def load_binint(self):
        self.append(self.int4())

    def load_binint1(self):
        self.append(self.byte())

    def load_binint2(self):
        self.append(self.int2())

    def load_long(self):
        self.append(python2_long(self.line(), any_base=True))

    def load_long1(self):
        self.append(int.from_bytes(self.bytes(self.byte()), "little", signed=True))

    def load_long4(self):
        self.append(int.from_bytes(self.bytes(self.counted("LONG")), "little", signed=True))

    def counted(self, kind):
        return self.int4()

    def load_float(self):
        self.append(float(byte_string(self.line())))

    def load_binfloat(self):
        data = self.bytes(8)
        if len(data) != 8:
            raise struct.error("unpack requires a string argument of length 8")
        self.append(struct.unpack(">d", data)[0])

    def load_string(self):
        value = self.line()
        for quote in (b'"', b"'"):
            if value.startswith(quote):
                if len(value) < 2 or not value.endswith(quote):
                    raise ValueError("insecure string pickle")
                break
        else:
            raise ValueError("insecure string pickle")
        self.append_escaped(value[1:-1])

    def append_escaped(self, data):
        try:
            self.append(byte_string(codecs.escape_decode(data)[0]))
        except ValueError as error:
            raise ValueError(str(error).partition(" at position")[0]) from None

    def load_binstring(self):
        self.append(byte_string(self.bytes(self.counted("BINSTRING"))))

    def load_short_binstring(self):
        self.append(byte_string(self.bytes(self.byte())))

    def load_unicode(self):
        try:
            self.append(unicode_text(self.line(shortest=1).decode("raw-unicode-escape")))
        except UnicodeDecodeError as error:
            error.reason = error.reason.replace("XXXX escape", "XXXX")  # "truncated \uXXXX" in Python 2
            raise

    def load_binunicode(self):
        data = self.bytes(self.counted("BINUNICODE"))
        self.append(unicode_text(text.decode(byte_string(data), "utf-8")))

    def load_empty_tuple(self):
        self.append(())

    def load_empty_list(self):
        self.append([])

    def load_empty_dict(self):
        self.append({})

    def load_tuple(self):
        self.append(tuple(self.pop_mark()))

    def load_tuple1(self):
        self.append(tuple(self.pop_items(1)))

    def load_tuple2(self):
        self.append(tuple(self.pop_items(2)))

    def load_tuple3(self):
        self.append(tuple(self.pop_items(3)))

    def load_list(self):
        self.append(self.pop_mark())

    def load_dict(self):
        items = self.pop_mark()
        self.append({items[place]: items[place + 1] for place in range(0, len(items), 2)})

    def load_append(self):
        value = self.pop()
        self.top().append(value)

    def load_appends(self):
        place = self.marker()
        self.stack[place - 1].extend(self.stack[place + 1:])
        del self.stack[place:]

    def load_setitem(self):
        value = self.pop()
        key = self.pop()
        self.top()[key] = value

    def load_setitems(self):
        stack = self.stack
        place = self.marker()
        target = stack[place - 1]
        for item in range(place + 1, len(stack), 2):
            target[stack[item]] = stack[item + 1]
        del stack[place:]

    def load_get(self):
        self.load_memo(self.line())

    def load_binget(self):
        self.load_memo(self.byte())

    def load_long_binget(self):
        self.load_memo(self.int4())

    def load_memo(self, key):
        key = self.memo_key(byte_string(key) if isinstance(key, bytes) else key)
        if key not in self.memo:
            raise self.missing_memo(key)
        self.append(self.memo[key])

    def load_put(self):
        self.store_memo(self.line())

    def load_binput(self):
        self.store_memo(self.byte())

    def load_long_binput(self):
        self.store_memo(self.int4())

    def store_memo(self, key):
        self.memo[self.memo_key(byte_string(key) if isinstance(key, bytes) else key)] = self.top()

    def load_global(self):
        module = byte_string(self.line())
        self.append(self.find_class(module, byte_string(self.line())))

    def load_inst(self):
        module = byte_string(self.line())
        kind = self.find_class(module, byte_string(self.line()))
        self.append(self.instantiate(kind, tuple(self.pop_mark())))

    def load_obj(self):
        place = self.marker()
        kind = self.stack.pop(place + 1)
        arguments = tuple(self.stack[place + 1:])
        del self.stack[place:]
        self.append(self.instantiate(kind, arguments))

    def load_reduce(self):
        arguments = self.pop()
        self.stack[-1] = self.top()(*arguments)

    def load_newobj(self):
        arguments = self.pop()
        kind = self.top()
        self.stack[-1] = kind.__new__(kind, *arguments)

    def load_build(self):
        state = self.pop()
        self.build(self.top(), state)

    def given(self, state):
        """Whether BUILD sets the state or the slots' state: pickle set what was true."""
        return bool(state)

    def build(self, instance, state):
        set_state = getattr(instance, "__setstate__", None)
        if set_state is not None:
            set_state(state)
            return
        slot_state = None
        if isinstance(state, tuple) and len(state) == 2:
            state, slot_state = state
        if self.given(state):
            instance.__dict__.update(state)
        if self.given(slot_state):
            for key, value in slot_state.items():
                setattr(instance, key, value)

    def load_persid(self):
        identifier = byte_string(self.line())
        self.append(self.persistent_loader()(identifier))

    def load_binpersid(self):
        identifier = self.pop()
        self.append(self.persistent_loader()(identifier))

    def load_ext1(self):
        self.extension(self.byte())

    def load_ext2(self):
        self.extension(self.int2())

    def load_ext4(self):
        self.extension(self.int4())


# The opcodes of Python 2's protocols, by byte, to the method that loads each.
_HANDLERS = {ord(code): "load_" + name for code, name in (
    ("(", "mark"), (".", "stop"), ("0", "pop"), ("1", "pop_mark"), ("2", "dup"), ("F", "float"), ("I", "int"),
    ("J", "binint"), ("K", "binint1"), ("L", "long"), ("M", "binint2"), ("N", "none"), ("P", "persid"),
    ("Q", "binpersid"), ("R", "reduce"), ("S", "string"), ("T", "binstring"), ("U", "short_binstring"),
    ("V", "unicode"), ("X", "binunicode"), ("a", "append"), ("b", "build"), ("c", "global"), ("d", "dict"),
    ("}", "empty_dict"), ("e", "appends"), ("g", "get"), ("h", "binget"), ("i", "inst"), ("j", "long_binget"),
    ("l", "list"), ("]", "empty_list"), ("o", "obj"), ("p", "put"), ("q", "binput"), ("r", "long_binput"),
    ("s", "setitem"), ("t", "tuple"), (")", "empty_tuple"), ("u", "setitems"), ("G", "binfloat"),
    ("\x80", "proto"), ("\x81", "newobj"), ("\x82", "ext1"), ("\x83", "ext2"), ("\x84", "ext4"),
    ("\x85", "tuple1"), ("\x86", "tuple2"), ("\x87", "tuple3"), ("\x88", "true"), ("\x89", "false"),
    ("\x8a", "long1"), ("\x8b", "long4"))}
