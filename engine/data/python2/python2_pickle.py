"""The module pickle (and cPickle) of world scripts, which writes and reads Python 2's pickles.

The engine loads this module into the embedded interpreter as "python2_pickle". Python 2's
pickle.dumps gave a byte string, by default in the text form of protocol 0, and its highest
protocol was 2. It wrote a byte string with the opcodes of strings and unicode text with those
of unicode, and an integer that fits in 64 bits as an int. The pickles made here are Python 2's
byte for byte for the values that scripts save (numbers, texts, None, lists, tuples, dicts and
sets), so a saved pickle loads in either; what they load is a byte string where Python 2 wrote
one and unicode text where it wrote unicode.
"""

import io

import python2_text as text
from python2_bytes_libraries import BytesFile, is_byte_string
from python2_unicode import Unicode, unicode_text

HIGHEST_PROTOCOL = 2


def _protocol(protocol):
    if protocol is None:
        return 0
    if protocol < 0:
        return HIGHEST_PROTOCOL
    if protocol > HIGHEST_PROTOCOL:
        raise ValueError("pickle protocol must be <= %d" % HIGHEST_PROTOCOL)
    return protocol


def _pickle():
    """The module, made when a script first uses it: importing pickle takes a noticeable part of
    the game's start."""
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
        """Python 2's Pickler, on a script's file (or StringIO)."""

        dispatch = saves_as_python2(pickle._Pickler.dispatch)

        def __init__(self, file, protocol=None):
            super().__init__(BytesFile(file), _protocol(protocol))

    def loads_as_python2(dispatch):
        def loading_unicode(load):
            def load_unicode(unpickler):
                load(unpickler)
                unpickler.stack[-1] = unicode_text(unpickler.stack[-1])
            return load_unicode
        unicode_opcodes = (pickle.UNICODE, pickle.BINUNICODE, pickle.SHORT_BINUNICODE, pickle.BINUNICODE8)
        return {**dispatch, **{opcode[0]: loading_unicode(dispatch[opcode[0]]) for opcode in unicode_opcodes}}

    class Unpickler(pickle._Unpickler):
        """Python 2's Unpickler, on a script's file (or StringIO): a string loads as a byte
        string, unicode as unicode text."""

        dispatch = loads_as_python2(pickle._Unpickler.dispatch)

        def __init__(self, file):
            super().__init__(BytesFile(file), encoding="latin-1")

    def dumps(value, protocol=None):
        written = io.StringIO()
        Pickler(written, protocol).dump(value)
        return written.getvalue()

    return pickle, dict(
        Pickler=Pickler, Unpickler=Unpickler, HIGHEST_PROTOCOL=HIGHEST_PROTOCOL, dumps=dumps,
        dump=lambda value, file, protocol=None: Pickler(file, protocol).dump(value),
        loads=lambda data: Unpickler(io.StringIO(data)).load(), load=lambda file: Unpickler(file).load())


LIBRARIES = {"pickle": _pickle}
