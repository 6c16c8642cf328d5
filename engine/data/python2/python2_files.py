"""The files of world scripts, as Python 2's open() and file gave them.

The engine loads this module into the embedded interpreter as "python2_files". On Linux, Python
2's files read and wrote bytes unchanged in every mode: text mode differed from binary mode in
nothing, a position was a byte position, and only universal newlines ("U") turned "\\r\\n" and
"\\r" into "\\n" as they were read. File reads those bytes as byte strings (str whose characters
are the bytes, see python2_text) and writes byte strings as their bytes; it writes unicode text
in the default encoding (ASCII unless a script set another), and refuses it with
UnicodeEncodeError beyond, as Python 2 did. A
byte string names the file of its bytes, unicode text the file of its UTF-8 (the encoding of
file names on the systems the game runs on). LIBRARIES holds the maker of Python 2's codecs for
python2_modules: its open reads unicode text, and its encode and decode take byte strings.
"""

import codecs
import errno
import io
import operator
import re

import python2_text as text
from python2_bytes_libraries import as_bytes, is_byte_string
from python2_unicode import Unicode, decode_bytes, encode_bytes, unicode_text

_CLOSED = "I/O operation on closed file"
_CR, _LF, _CRLF = 1, 2, 4
_NEWLINES = {_CR: "\r", _LF: "\n", _CRLF: "\r\n"}
_LINE_BREAK = re.compile(b"[\r\n]")
_BLOCK = 8192  # what Python 2 read at a time for readlines(sizehint)


def _open_mode(mode):
    """The mode of the binary Python 3 file for a Python 2 mode, and whether newlines are
    universal; Python 2's checks of the mode, with its messages."""
    if not mode:
        raise ValueError("empty mode string")
    universal = "U" in mode
    if universal:
        mode = mode.replace("U", "", 1)
        if mode[:1] in ("w", "a"):
            raise ValueError("universal newline mode can only be used with modes starting with 'r'")
        if mode[:1] != "r":
            mode = "r" + mode
    elif mode[0] not in "rwa":
        raise ValueError("mode string must begin with one of 'r', 'w', 'a' or 'U', not '%s'" % mode)
    return mode[0] + ("+" if "+" in mode else "") + "b", universal


def _system_name(name):
    if not isinstance(name, str):
        raise TypeError("coercing to Unicode: need string or buffer, %s found" % type(name).__name__)
    return name.encode("latin-1") if is_byte_string(name) else str.encode(name, "utf-8")


def _open_binary(target, name, mode, buffering):
    """The binary Python 3 file of a file name's bytes (or a file descriptor), and whether its
    newlines are universal."""
    python3_mode, universal = _open_mode(mode)
    try:
        return io.open(target, python3_mode, buffering if buffering > 1 else -1), universal
    except OSError as error:
        error.filename = name  # the name as the script gave it, not its bytes
        raise


class File:
    """file and open() of Python 2."""

    __slots__ = ("_stream", "_name", "_mode", "_universal", "_flush_each_write", "_reads_appended", "_skip_lf",
                 "_newlines", "_softspace")
    encoding = None
    errors = None

    def __init__(self, name, mode="r", buffering=-1):
        self._open(_system_name(name), name, mode, buffering)

    @classmethod
    def over_descriptor(cls, descriptor, mode="r", bufsize=-1):
        """os.fdopen: a file over a file descriptor, which Python 2 named "<fdopen>"."""
        file = cls.__new__(cls)
        file._open(descriptor, "<fdopen>", mode, bufsize)
        return file

    def _open(self, target, name, mode, buffering):
        self._stream, self._universal = _open_binary(target, name, mode, buffering)
        self._name, self._mode = name, mode
        self._flush_each_write = buffering in (0, 1)  # unbuffered or line-buffered
        # "a+": reading starts at the beginning, and goes on from the end after a write, which
        # appends (Python 3's buffer would go on reading as if the write had been in place).
        self._reads_appended = mode.startswith("a") and "+" in mode
        if self._reads_appended:
            self._stream.seek(0)
        self._skip_lf = False  # universal newlines: the last byte read was a CR, which a LF may follow
        self._newlines = 0  # the kinds of line end that universal newlines met
        self._softspace = 0

    name = property(lambda self: self._name)
    mode = property(lambda self: self._mode)
    closed = property(lambda self: self._stream.closed)

    @property
    def softspace(self):
        """Whether the print statement writes a space before its next value; a write clears it."""
        return self._softspace

    @softspace.setter
    def softspace(self, value):
        self._softspace = operator.index(value)

    @property
    def newlines(self):
        kinds = tuple(line_end for kind, line_end in _NEWLINES.items() if self._newlines & kind)
        return kinds[0] if len(kinds) == 1 else kinds or None

    def __repr__(self):
        return "<%s file %s, mode '%s' at 0x%x>" % ("closed" if self.closed else "open", text.repr_text(self._name),
                                                   self._mode, id(self))

    def _open_stream(self):
        if self._stream.closed:
            raise ValueError(_CLOSED)
        return self._stream

    def _reading(self):
        if not self._open_stream().readable():
            raise IOError("File not open for reading")
        return self._stream

    def _writing(self):
        if not self._open_stream().writable():
            raise IOError("File not open for writing")
        return self._stream

    def read(self, size=-1):
        stream = self._reading()
        if self._universal:
            return self._read_universal(size)
        return stream.read(max(size, -1)).decode("latin-1")

    def readline(self, size=-1):
        stream = self._reading()
        if self._universal:
            return self._readline_universal(size)
        return stream.readline(max(size, -1)).decode("latin-1")

    def readlines(self, sizehint=0):
        """Python 2 read blocks (of twice the size while a line did not fit in one) and took their
        lines. With a size hint it stopped after the block that brought what it had read to that
        many bytes, and read the rest of the line that the block ended in."""
        self._reading()
        lines, partial, block, count = [], "", _BLOCK, 0
        while True:
            chunk = self.read(block - len(partial))
            if not chunk:
                break
            count += len(chunk)
            if "\n" not in chunk:
                partial, block = partial + chunk, block * 2
                continue
            *complete, partial = (partial + chunk).split("\n")
            lines += [line + "\n" for line in complete]
            if 0 < sizehint <= count:
                partial += self.readline() if partial else ""
                break
        return lines + [partial] if partial else lines

    def __iter__(self):
        self._open_stream()
        return self

    xreadlines = __iter__

    def __next__(self):
        line = self.readline()
        if not line:
            raise StopIteration
        return line

    def write(self, data):
        stream = self._writing()
        self._softspace = 0
        if issubclass(type(data), str):
            stream.write(as_bytes(data))
        elif "b" in self._mode:
            stream.write(self._buffer(data, "argument 1 must be string or buffer, not %s" %
                                      ("None" if data is None else type(data).__name__)))
        else:
            stream.write(self._buffer(data, "expected a string or other character buffer object"))
        self._written(stream)

    def writelines(self, lines):
        stream = self._writing()
        try:
            lines = list(lines)
        except TypeError:
            raise TypeError("writelines() requires an iterable argument") from None
        self._softspace = 0
        refusal = "writelines() argument must be a sequence of strings"
        data = [as_bytes(line) if issubclass(type(line), str) else self._buffer(line, refusal) for line in lines]
        for line in data:  # nothing is written when one of the lines is no string
            stream.write(line)
        self._written(stream)

    def _written(self, stream):
        if self._reads_appended:
            stream.seek(0, io.SEEK_END)
        elif self._flush_each_write:
            stream.flush()

    @staticmethod
    def _buffer(data, refusal):
        try:
            return memoryview(data)
        except TypeError:
            raise TypeError(refusal) from None

    def seek(self, offset, whence=0):
        stream = self._open_stream()
        offset = int(offset) if isinstance(offset, float) else operator.index(offset)
        if whence not in (0, 1, 2) or (whence == 0 and offset < 0):
            raise IOError(errno.EINVAL, "Invalid argument")
        self._skip_lf = False
        stream.seek(offset, whence)

    def tell(self):
        stream = self._open_stream()
        self._take_lf_after_cr()  # as Python 2 did, so that the position is past a CR LF
        return stream.tell()

    def truncate(self, size=None):
        self._open_stream().truncate(size)

    def flush(self):
        self._open_stream().flush()

    def close(self):
        self._stream.close()

    def fileno(self):
        return self._open_stream().fileno()

    def isatty(self):
        return self._open_stream().isatty()

    def __enter__(self):
        self._open_stream()
        return self

    def __exit__(self, *exception):
        self.close()

    # Universal newlines, as Python 2 read them: "\r\n" and "\r" are read as "\n". A CR at the end
    # of what was read leaves _skip_lf set: a LF that follows belongs to it.

    def _read_universal(self, size):
        parts, count = [], 0
        while size < 0 or count < size:
            self._take_lf_after_cr()
            chunk = self._stream.read(-1 if size < 0 else size - count)
            if not chunk:
                break
            translated = self._translated(chunk)
            parts.append(translated)
            count += len(translated)
        return "".join(parts)

    def _readline_universal(self, size):
        self._take_lf_after_cr()
        parts, count = [], 0
        while size < 0 or count < size:
            buffered = self._stream.peek(1)
            if size >= 0:
                buffered = buffered[:size - count]
            if not buffered:
                break
            end = _LINE_BREAK.search(buffered)
            parts.append(self._translated(self._stream.read(end.end() if end else len(buffered))))
            count += len(parts[-1])
            if end:
                break
        return "".join(parts)

    def _take_lf_after_cr(self):
        if self._skip_lf:
            self._skip_lf = False
            if self._stream.peek(1)[:1] == b"\n":
                self._stream.read(1)
                self._newlines |= _CRLF
            else:
                self._newlines |= _CR

    def _translated(self, chunk):
        self._skip_lf = chunk.endswith(b"\r")
        body = chunk[:-1] if self._skip_lf else chunk
        both = body.count(b"\r\n")
        self._newlines |= ((_CR if body.count(b"\r") > both else 0) | (_LF if body.count(b"\n") > both else 0) |
                           (_CRLF if both else 0))
        return (body.replace(b"\r\n", b"\n").replace(b"\r", b"\n") + (b"\n" if self._skip_lf else b"")).decode(
            "latin-1")


# The type shows as Python 2's did: <type 'file'>.
File.__name__ = File.__qualname__ = "file"
File.__module__ = "builtins"


def open_(name, mode="r", buffering=-1):
    return File(name, mode, buffering)


class _UnicodeStreamReaderWriter(codecs.StreamReaderWriter):
    """A file of codecs.open with an encoding, as Python 2 gave it: it reads unicode text, and
    writes unicode text and byte strings, which it reads in the default encoding first."""

    def read(self, size=-1):
        return unicode_text(super().read(size))

    def readline(self, size=None):
        return unicode_text(super().readline(size))

    def readlines(self, sizehint=None):
        return [unicode_text(line) for line in super().readlines(sizehint)]

    __next__ = File.__next__  # a line at a time through readline

    def write(self, data):
        super().write(Unicode(data))

    def writelines(self, lines):
        super().writelines([Unicode(line) for line in lines])


# The files whose write the print statement gives unicode text itself, as Python 2 did: a file
# writes it in the default encoding, the file of codecs.open in its encoding.
TAKING_UNICODE = (File, _UnicodeStreamReaderWriter)


def open_with_encoding(filename, mode="rb", encoding=None, errors="strict", buffering=1):
    """codecs.open: without an encoding, a file of byte strings."""
    if encoding is None:
        return File(filename, mode, buffering)
    stream, _ = _open_binary(_system_name(filename), filename, mode, buffering)
    info = codecs.lookup(encoding)
    file = _UnicodeStreamReaderWriter(stream, info.streamreader, info.streamwriter, errors)
    file.encoding, file.name = encoding, filename
    return file


def _encode(value, encoding=None, errors="strict"):
    """codecs.encode: as the value's own encode did, so a byte string is read in the default
    encoding first."""
    if is_byte_string(value):
        return encode_bytes(value, encoding, errors)
    return value.encode(encoding, errors)


def _decode(value, encoding=None, errors="strict"):
    if is_byte_string(value):
        return decode_bytes(value, encoding, errors)
    return value.decode(encoding, errors)


def _codecs():
    byte_constants = {name: value.decode("latin-1") for name, value in vars(codecs).items()
                      if isinstance(value, bytes)}  # the BOMs
    return codecs, dict(byte_constants, open=open_with_encoding, encode=_encode, decode=_decode)


LIBRARIES = {"codecs": _codecs}
