"""The library functions that world scripts call with byte strings, as Python 2 had them.

The engine loads this module into the embedded interpreter as "python2_bytes_libraries". A world
script's byte string is a str whose characters are its bytes (python2_text), where Python 3's
library takes and gives bytes. LIBRARIES holds, for each module that python2_modules gives in
its Python 2 form, the function that makes that form: hashlib with Python 2's modules md5 and
sha, hmac, base64, binascii, zlib (whose checksums were signed), struct (which took a float for
an integer), array and urllib's quoting. Each makes its module only when a script first uses it:
importing these libraries as the runtime loads would lengthen every start of the game.
strftime is time.strftime, which kept a format's bytes. Unicode text given where bytes go is
encoded in the default encoding (ASCII unless a script set another), as Python 2 did.
"""

import functools
import re
import time

import python2_text as text
from python2_special_methods import python2_hasattr
from python2_unicode import Unicode


def is_byte_string(value):
    """Whether the value is a byte string: a str of bytes that is not unicode text (a str with
    characters beyond the bytes came from unicode text through code that makes plain str)."""
    return isinstance(value, str) and not isinstance(value, Unicode) and (value.isascii() or max(value) <= "\xff")


def as_bytes(value):
    """The bytes that Python 2 handed a library for a string: a byte string's own, and unicode
    text encoded in the default encoding (UnicodeEncodeError beyond). Any other value stays as it
    is."""
    if not isinstance(value, str):
        return value
    if is_byte_string(value):
        return value.encode("latin-1")
    return Unicode.encode(value).encode("latin-1")


def as_byte_string(value):
    """A library's result with its bytes as byte strings, also inside tuples and lists."""
    if type(value) is bytes:
        return value.decode("latin-1")
    if type(value) in (tuple, list):
        return type(value)(as_byte_string(item) for item in value)
    return value


def taking_byte_strings(function):
    """The library function with byte strings for the bytes it takes and gives."""
    @functools.wraps(function)
    def call(*arguments, **keywords):
        return as_byte_string(function(*[as_bytes(value) for value in arguments],
                                       **{key: as_bytes(value) for key, value in keywords.items()}))
    return call


class ByteStringObject:
    """An object of a library (a hash, a compressor, a struct) whose methods take and give byte
    strings."""

    __slots__ = ("python3_object",)

    def __init__(self, python3_object):
        self.python3_object = python3_object

    def __getattr__(self, name):
        value = getattr(self.python3_object, name)
        return taking_byte_strings(value) if callable(value) else as_byte_string(value)

    def __repr__(self):
        return repr(self.python3_object)

    def copy(self):
        return type(self)(self.python3_object.copy())


class BytesFile:
    """A script's file (or StringIO) as Python 3's library reads and writes it: in bytes."""

    __slots__ = ("file",)

    def __init__(self, file):
        self.file = file

    def read(self, *size):
        return as_bytes(self.file.read(*size))

    def readline(self, *size):
        return as_bytes(self.file.readline(*size))

    def write(self, data):
        return self.file.write(as_byte_string(bytes(data)))


class _Hash(ByteStringObject):
    __slots__ = ()

    @property
    def name(self):
        return self.python3_object.name.upper()  # OpenSSL's name, which Python 2 showed


# The type that Python 2's hashlib gave its objects, which never pickle.
_Hash.__name__, _Hash.__qualname__, _Hash.__module__ = "HASH", "HASH", "_hashlib"


def _hash_constructor(python3_constructor):
    def construct(string=""):
        return _Hash(python3_constructor(as_bytes(string)))
    construct.__name__ = python3_constructor.__name__
    construct.python3_constructor = python3_constructor  # what hmac computes with
    return construct


def _hashlib():
    import hashlib
    constructors = {name: _hash_constructor(getattr(hashlib, name))
                    for name in ("md5", "sha1", "sha224", "sha256", "sha384", "sha512")}

    def new(name, string=""):
        return _Hash(hashlib.new(name, as_bytes(string)))
    def pbkdf2_hmac(hash_name, password, salt, iterations, dklen=None):
        return as_byte_string(hashlib.pbkdf2_hmac(hash_name, as_bytes(password), as_bytes(salt), iterations, dklen))
    return hashlib, dict(constructors, new=new, algorithms=tuple(constructors), pbkdf2_hmac=pbkdf2_hmac)


def _md5():
    import hashlib
    new = _hash_constructor(hashlib.md5)
    return None, dict(new=new, md5=new, blocksize=1, digest_size=16)


def _sha():
    import hashlib
    new = _hash_constructor(hashlib.sha1)
    return None, dict(new=new, sha=new, blocksize=1, digest_size=20, digestsize=20)


def _hmac():
    import hmac

    def new(key, msg=None, digestmod=None):
        if digestmod is None:
            digestmod = "md5"  # Python 2's default
        digestmod = getattr(digestmod, "new", digestmod)  # Python 2 took the modules md5 and sha
        digestmod = getattr(digestmod, "python3_constructor", digestmod)
        return ByteStringObject(hmac.new(as_bytes(key), as_bytes(msg), digestmod))
    return hmac, dict(new=new, HMAC=new, compare_digest=taking_byte_strings(hmac.compare_digest))


def _base64_message(error):
    """Python 2 said "Incorrect padding" of every text that was no base64."""
    message = str(error)
    return "Incorrect padding" if message.startswith("Invalid base64-encoded string") else message


def _decoder(function, message=str):
    """A decoder of base64 or binascii taking byte strings, which raises TypeError with the
    message of its error, as Python 2's decoders did."""
    import binascii
    decode = taking_byte_strings(function)

    def decode_raising_type_error(*arguments, **keywords):
        try:
            return decode(*arguments, **keywords)
        except binascii.Error as error:
            raise TypeError(message(error)) from None
    return decode_raising_type_error


def _refused_by_binascii(function):
    """A decoder of base64 taking byte strings whose errors are binascii's, in Python 2's words."""
    import binascii
    decode = taking_byte_strings(function)

    def decode_refusing(data):
        try:
            return decode(data)
        except binascii.Error as error:
            raise binascii.Error(_base64_message(error)) from None
    return decode_refusing


def _base64():
    import base64

    def decoder(function):
        return _decoder(function, _base64_message)

    encoders = {name: taking_byte_strings(getattr(base64, name)) for name in (
        "b64encode", "standard_b64encode", "urlsafe_b64encode", "b32encode", "b16encode")}
    decoders = {name: decoder(getattr(base64, name)) for name in (
        "b64decode", "standard_b64decode", "urlsafe_b64decode", "b32decode", "b16decode")}
    return base64, dict(
        encoders, **decoders, encodestring=taking_byte_strings(base64.encodebytes),
        decodestring=_refused_by_binascii(base64.decodebytes),
        encode=lambda input, output: base64.encode(BytesFile(input), BytesFile(output)),
        decode=lambda input, output: base64.decode(BytesFile(input), BytesFile(output)))


def _signed_checksum(function):
    """crc32 and adler32 as Python 2 gave them: a signed 32-bit number."""
    def checksum(data, *start):
        value = function(as_bytes(data), *[number & 0xFFFFFFFF for number in start])
        return value - (1 << 32) if value & 0x80000000 else value
    checksum.__name__ = function.__name__
    return checksum


def _binascii():
    import binascii
    wrapped = {name: taking_byte_strings(getattr(binascii, name)) for name in (
        "hexlify", "b2a_hex", "b2a_base64", "b2a_uu", "a2b_uu", "b2a_qp", "a2b_qp", "crc_hqx")}
    return binascii, dict(wrapped, unhexlify=_decoder(binascii.unhexlify), a2b_hex=_decoder(binascii.a2b_hex),
                          a2b_base64=_refused_by_binascii(binascii.a2b_base64),
                          crc32=_signed_checksum(binascii.crc32))


def _zlib():
    import zlib
    return zlib, dict(
        crc32=_signed_checksum(zlib.crc32), adler32=_signed_checksum(zlib.adler32),
        compress=taking_byte_strings(zlib.compress), decompress=taking_byte_strings(zlib.decompress),
        compressobj=lambda *arguments: ByteStringObject(zlib.compressobj(*arguments)),
        decompressobj=lambda *arguments: ByteStringObject(zlib.decompressobj(*arguments)))


# A field of a struct's format: its count and code.
_STRUCT_FIELD = re.compile(r"\s*(\d*)([xcbB?hHiIlLqQnNefdspP])")


def _whole_numbers(format, values):
    """The values that struct packs in the format: Python 2 took a float where the format has an
    integer, without its fraction."""
    codes = []
    for count, code in _STRUCT_FIELD.findall(format.lstrip("@=<>!")):
        if code in "sp":
            codes.append(code)
        elif code != "x":
            codes += code * int(count or 1)
    return [int(value) if type(value) is float and code in "bBhHiIlLqQnNP" else value
            for value, code in zip(values, codes)] + list(values[len(codes):])


def _struct():
    import struct
    functions = {name: taking_byte_strings(getattr(struct, name))
                 for name in ("pack", "unpack", "pack_into", "unpack_from", "calcsize")}

    class Struct(ByteStringObject):
        __slots__ = ()

        def pack(self, *values):
            return as_byte_string(self.python3_object.pack(*_whole_numbers(self.format, values)))

        def pack_into(self, buffer, offset, *values):
            self.python3_object.pack_into(buffer, offset, *_whole_numbers(self.format, values))

    def pack(format, *values):
        return functions["pack"](format, *_whole_numbers(format, values))

    def pack_into(format, buffer, offset, *values):
        functions["pack_into"](format, buffer, offset, *_whole_numbers(format, values))

    def unpack(format, data):
        try:
            return functions["unpack"](format, data)
        except struct.error as error:
            raise struct.error(re.sub(r"^unpack requires a buffer of (\d+) bytes$",
                                      r"unpack requires a string argument of length \1", str(error))) from None
    return struct, dict(functions, pack=pack, pack_into=pack_into, unpack=unpack,
                        Struct=lambda format: Struct(struct.Struct(as_bytes(format))))


def _array():
    import array

    class Python2Array(array.array):
        """array.array, made from a byte string too, with Python 2's tostring, fromstring and the
        other methods that Python 3 dropped."""

        def __new__(cls, typecode, *initializer):
            if typecode != "u":
                initializer = [as_bytes(value) for value in initializer]
            return super().__new__(cls, typecode, *initializer)

        def tostring(self):
            return self.tobytes().decode("latin-1")

        def fromstring(self, data):
            self.frombytes(as_bytes(data))

        def fromfile(self, file, count):
            data = as_bytes(file.read(count * self.itemsize))
            self.frombytes(data[:len(data) - len(data) % self.itemsize])
            if len(data) < count * self.itemsize:
                raise EOFError("not enough items in file")

        # The names that Python 2 kept for fromfile and tofile.
        def read(self, file, count):
            self.fromfile(file, count)

        def write(self, file):
            self.tofile(file)

        # The methods of simple slices, whose negative bounds count as 0.
        def __getslice__(self, start, stop):
            return self[max(start, 0):max(stop, 0)]

        def __setslice__(self, start, stop, items):
            self[max(start, 0):max(stop, 0)] = items

        def __delslice__(self, start, stop):
            del self[max(start, 0):max(stop, 0)]

    Python2Array.__name__ = Python2Array.__qualname__ = "array"
    Python2Array.__module__ = "array"
    return array, dict(array=Python2Array, ArrayType=Python2Array)


def _plain(value):
    """Unicode text as a plain str, for Python 3's library, which encodes it with encode()."""
    return str.__str__(value) if isinstance(value, Unicode) else value


def _url_text(value):
    """Python 2 quoted the str() of a value that was no text."""
    return _plain(value) if isinstance(value, str) else text.text_of(value)


def _urllib_parse():
    import urllib.parse as parse

    def urlencode(query, doseq=0):
        texts = []
        for key, value in query.items() if python2_hasattr(query, "items") else query:
            if doseq and not isinstance(value, str):
                try:
                    value = [_url_text(item) for item in value]
                except TypeError:  # one value, not a sequence
                    value = _url_text(value)
            else:
                value = _url_text(value)
            texts.append((_url_text(key), value))
        return parse.urlencode(texts, doseq, encoding="latin-1")

    return parse, dict(
        quote=lambda s, safe="/": parse.quote(_plain(s), safe, encoding="latin-1"),
        quote_plus=lambda s, safe="": parse.quote_plus(_plain(s), safe, encoding="latin-1"),
        unquote=lambda s: parse.unquote(_plain(s), encoding="latin-1"),
        unquote_plus=lambda s: parse.unquote_plus(_plain(s), encoding="latin-1"), urlencode=urlencode)


_BEYOND_ASCII = re.compile("([^\x00-\x7f]+)")


def strftime(format, *moment):
    """time.strftime of Python 2, which kept the bytes of the format beyond ASCII as they were
    (Python 3 passes them through the locale's encoding)."""
    moment = moment or (time.localtime(),)
    parts = _BEYOND_ASCII.split(format)
    return "".join(part if index % 2 else time.strftime(part, *moment) for index, part in enumerate(parts))


LIBRARIES = {
    "hashlib": _hashlib, "md5": _md5, "sha": _sha, "hmac": _hmac, "base64": _base64, "binascii": _binascii,
    "zlib": _zlib, "struct": _struct, "array": _array, "urllib.parse": _urllib_parse,
}
