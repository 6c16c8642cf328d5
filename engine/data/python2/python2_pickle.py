"""The modules pickle and cPickle of world scripts, which write and read Python 2's pickles.

The engine loads this module into the embedded interpreter as "python2_pickle". Python 2's
pickle.dumps gave a byte string, by default in the text form of protocol 0, and its highest
protocol was 2. It wrote a byte string with the opcodes of strings and unicode text with those
of unicode, and an integer that fits in 64 bits as an int. The pickles made here are Python 2's
byte for byte for the values that scripts save (numbers, texts, None, lists, tuples, dicts and
sets), so a saved pickle loads in either; what they load is a byte string where Python 2 wrote
one and unicode text where it wrote unicode. pickle and cPickle write the same pickles; each
reads them, and fails on damaged ones, as its Python 2 namesake did (see python2_unpickling and
python2_cpickle), and cPickle raises its own classes of errors.
"""

import functools
import io
import types

import python2_text as text
from python2_bytes_libraries import BytesFile, is_byte_string
from python2_unicode import Unicode
import python2_cpickle as cpickle
from python2_unpickling import PickleUnpickler

HIGHEST_PROTOCOL = 2


def _protocol(protocol):
    if protocol is None:
        return 0
    if protocol < 0:
        return HIGHEST_PROTOCOL
    if protocol > HIGHEST_PROTOCOL:
        raise ValueError("pickle protocol must be <= %d" % HIGHEST_PROTOCOL)
    return protocol


@functools.cache
def _pickling():
    """Python 3's module pickle and the Pickler of Python 2's pickles, made when a script first
    uses pickle or cPickle: importing pickle takes a noticeable part of the game's start."""
    import pickle
    import struct

    def saves_as_python2(dispatch):
        def save_byte_string(pickler, value):
            if not is_byte_string(value):
                return save_unicode(pickler, value)  # unicode text that came through a way that gives str
            data = value.encode("latin-1")
            if not pickler.bin:
                pickler.write(pickle.STRING + text.repr_text(value).encode("latin-1") + b"\n")
            elif len(data) < 256:
                pickler.write(pickle.SHORT_BINSTRING + bytes([len(data)]) + data)
            else:
                pickler.write(pickle.BINSTRING + struct.pack("<i", len(data)) + data)
            pickler.memoize(value)

        def save_unicode(pickler, value):
            if pickler.bin:
                data = str.encode(value, "utf-8", "surrogatepass")
                pickler.write(pickle.BINUNICODE + struct.pack("<I", len(data)) + data)
            else:
                escaped = value.replace("\\", "\\u005c").replace("\n", "\\u000a")
                pickler.write(pickle.UNICODE + str.encode(escaped, "raw-unicode-escape") + b"\n")
            pickler.memoize(value)

        def save_int(pickler, value):
            if -(1 << 63) <= value < 1 << 63 and not (pickler.bin and -(1 << 31) <= value < 1 << 31):
                pickler.write(pickle.INT + repr(value).encode("ascii") + b"\n")  # an int of Python 2, not a long
            else:
                pickle._Pickler.save_long(pickler, value)

        return {**dispatch, str: save_byte_string, Unicode: save_unicode, int: save_int}

    class Pickler(pickle._Pickler):
        """Python 2's Pickler, on a script's file (or StringIO). What a module of the runtime holds
        (min, cStringIO.StringIO) it writes by the module's Python 2 name, where Python 2 found it."""

        dispatch = saves_as_python2(pickle._Pickler.dispatch)

        def __init__(self, file, protocol=None):
            super().__init__(BytesFile(file), _protocol(protocol))

        def save_global(self, obj, name=None):
            import python2_modules  # which imports this module
            found = python2_modules.python2_global(obj)
            if found is None or name not in (None, found[1]):
                return super().save_global(obj, name)
            self.write(pickle.GLOBAL + ("%s\n%s\n" % found).encode("ascii"))
            self.memoize(obj)

    # A function, as a class, by the name by which a module of the runtime holds it.
    Pickler.dispatch[types.FunctionType] = Pickler.save_global

    def dumps(obj, protocol=None):
        written = io.StringIO()
        Pickler(written, protocol).dump(obj)
        return written.getvalue()

    return pickle, Pickler, dumps


def _string_read(data, refusal, kinds=str):
    """A file of the text that loads() reads; refusal words the TypeError of a value of another
    kind."""
    if not isinstance(data, kinds):
        raise TypeError(refusal % ("None" if data is None else text.type_name(type(data))))
    return BytesFile(io.StringIO(data))


def _pickle():
    pickle, Pickler, dumps = _pickling()

    class Unpickler(PickleUnpickler):
        """Python 2's pickle.Unpickler, on a script's file (or StringIO)."""

        def __init__(self, file):
            super().__init__(BytesFile(file))

    def loads(str):
        read = _string_read(str, "StringIO() argument 1 must be string or buffer, not %s")
        return PickleUnpickler(read).load()

    return pickle, dict(
        Pickler=Pickler, Unpickler=Unpickler, HIGHEST_PROTOCOL=HIGHEST_PROTOCOL, dumps=dumps,
        dump=lambda obj, file, protocol=None: Pickler(file, protocol).dump(obj),
        loads=loads, load=lambda file: Unpickler(file).load())


def _cpickle():
    pickle, python2_pickler, python2_dumps = _pickling()

    def raising_cpickle_errors(write):
        @functools.wraps(write)
        def writing(*arguments, **keywords):
            try:
                return write(*arguments, **keywords)
            except pickle.PicklingError as error:
                raise cpickle.PicklingError(*error.args) from None
        return writing

    class Pickler(python2_pickler):
        """cPickle's Pickler, whose protocol is 0 unless given, and whose dump gives the
        Pickler. Made without a file, or with a protocol alone, it keeps what it writes, which
        getvalue() gives (and, unless told not to, forgets)."""

        def __init__(self, file=None, protocol=0):
            self.kept = None
            if file is None or (type(file) is int and protocol == 0):
                self.kept, protocol = io.StringIO(), file or 0
                file = self.kept
            super().__init__(file, protocol)

        def getvalue(self, clear=True):
            if self.kept is None:
                raise cpickle.PicklingError("Attempt to getvalue() a non-list-based pickler")
            value = self.kept.getvalue()
            if clear:
                self.kept.seek(0)
                self.kept.truncate()
            return value

        @raising_cpickle_errors
        def dump(self, obj, /):
            super().dump(obj)
            return self

    class Unpickler(cpickle.CPickleUnpickler):
        """Python 2's cPickle.Unpickler, on a script's file (or StringIO)."""

        def __init__(self, file, /):
            super().__init__(BytesFile(file))

    def loads(string, /):
        byte_string = str if not isinstance(string, Unicode) else ()  # cPickle took only a byte string
        read = _string_read(string, "loads() argument 1 must be string, not %s", byte_string)
        return cpickle.CPickleUnpickler(read).load()

    # The keywords of cPickle's functions: load and loads took none.
    def dump(obj, file, protocol=0):
        Pickler(file, protocol).dump(obj)

    def dumps(obj, protocol=0):
        return python2_dumps(obj, protocol)

    errors = {kind.__name__: kind for kind in cpickle.CPICKLE_ERRORS}
    return None, dict(
        errors, Pickler=Pickler, Unpickler=Unpickler, HIGHEST_PROTOCOL=HIGHEST_PROTOCOL, format_version="2.0",
        compatible_formats=["1.0", "1.1", "1.2", "1.3", "2.0"], dumps=raising_cpickle_errors(dumps), dump=dump,
        loads=loads, load=lambda file, /: Unpickler(file).load())


LIBRARIES = {"pickle": _pickle, "cPickle": _cpickle}
