"""The modules StringIO and cStringIO of world scripts: files in memory, as Python 2 kept them.

python2_modules compiles this module as "python2_stringio" at a script's first use of StringIO or
cStringIO (a start of the game does not), and makes the modules with the makers of LIBRARIES.
Python 2's StringIO took any value (its str()) and kept unicode text, which made the whole text
unicode; cStringIO took byte strings and buffers, and unicode text encoded in the default
encoding. Both let the position lie beyond the end, where a write fills the gap with null bytes,
and truncate() moved a position past the new size back to it (cStringIO: to the size, wherever
the position was). cStringIO.StringIO with a text makes a file that only reads.
"""

import errno

import python2_classes as classes
import python2_text as text
from python2_bytes_libraries import as_bytes
from python2_unicode import join_bytes

_CLOSED = "I/O operation on closed file"
_BYTES_LIKE = (bytes, bytearray, memoryview)  # the library's bytes, and a buffer


class _StringFile:
    """StringIO.StringIO: the text is buf and the writes not yet joined to it, buflist; len is
    its length, which truncate() may set beyond the text, and pos the position."""

    def __init__(self, buf=""):
        self.buf = self._taken(buf)
        self.len, self.buflist, self.pos, self.closed = len(self.buf), [], 0, False
        self.softspace = 0  # the file's own, as Python 2's StringIO set it (doctest deletes it)

    @staticmethod
    def _taken(value):
        """The text of a value that the file takes: Python 2's str() of any but text."""
        if isinstance(value, str):
            return value
        return bytes(value).decode("latin-1") if isinstance(value, _BYTES_LIKE) else text.text_of(value)

    def _check(self):
        if self.closed:
            raise ValueError(_CLOSED)

    def _joined(self):
        if self.buflist:
            self.buf = join_bytes("", [self.buf] + self.buflist)
            self.buflist = []
        return self.buf

    def _read_to(self, end):
        """The text from the position to end, which becomes the position."""
        found, self.pos = self.buf[self.pos:end], end
        return found

    def __iter__(self):
        return self

    def __next__(self):
        line = self.readline()
        if not line:
            raise StopIteration
        return line

    next = __next__

    def close(self):
        if not self.closed:
            self.closed, self.buf, self.buflist = True, "", []

    def isatty(self):
        self._check()
        return False

    def seek(self, pos, mode=0):
        self._check()
        self._joined()
        if mode == 1:
            pos += self.pos
        elif mode == 2:
            pos += self.len
        self.pos = max(0, pos)

    def tell(self):
        self._check()
        return self.pos

    def read(self, n=-1):
        self._check()
        self._joined()
        return self._read_to(self.len if n is None or n < 0 else min(self.pos + n, self.len))

    def readline(self, length=None):
        self._check()
        end = self._joined().find("\n", self.pos)
        end = self.len if end < 0 else end + 1
        if length is not None and length >= 0:
            end = min(end, self.pos + length)
        return self._read_to(end)

    def readlines(self, sizehint=0):
        lines, total = [], 0
        line = self.readline()
        while line:
            lines.append(line)
            total += len(line)
            if 0 < sizehint <= total:
                break
            line = self.readline()
        return lines

    def truncate(self, size=None):
        self._check()
        if size is None:
            size = self.pos
        elif size < 0:
            raise IOError(errno.EINVAL, "Negative size not allowed")
        elif size < self.pos:
            self.pos = size
        self.buf = self.getvalue()[:size]
        self.len = size

    def write(self, s):
        self._check()
        if s:
            self._put(self._taken(s))

    def _put(self, s):
        position, length = self.pos, self.len
        if position == length:
            self.buflist.append(s)
            self.len = self.pos = position + len(s)
            return
        if position > length:
            self.buflist.append("\0" * (position - length))
            length = position
        end = position + len(s)
        if position < length:
            self._joined()
            self.buflist, self.buf = [self.buf[:position], s, self.buf[end:]], ""
            length = max(length, end)
        else:
            self.buflist.append(s)
            length = end
        self.len, self.pos = length, end

    def writelines(self, iterable):
        for line in iterable:
            self.write(line)

    def flush(self):
        self._check()

    def getvalue(self):
        self._check()
        return self._joined()


def _stringio():
    namespace = {key: value for key, value in vars(_StringFile).items() if key not in ("__dict__", "__weakref__")}
    namespace.update(__qualname__="StringIO", __module__="StringIO", __doc__="A file in memory.")
    return None, dict(StringIO=classes.old_style_class("StringIO", (), namespace))


class _CStringFile(_StringFile):
    """cStringIO's file, of byte strings: its length is the text's, and reading beyond the end
    leaves the position where it is."""

    @staticmethod
    def _taken(value, refusal="StringIO() argument 1 must be string or buffer, not %s"):
        if issubclass(type(value), str):
            return as_bytes(value).decode("latin-1")
        if issubclass(type(value), _BYTES_LIKE):
            return bytes(value).decode("latin-1")
        raise TypeError(refusal % ("None" if value is None else text.type_name(type(value))))

    def _read_to(self, end):
        return super()._read_to(max(self.pos, end))

    def reset(self):
        self.seek(0)

    def truncate(self, size=None):
        self._check()
        size = self.pos if size is None else size
        if size < 0:
            raise IOError(errno.EINVAL, "Invalid argument")
        self.buf = self._joined()[:size]
        self.len = self.pos = len(self.buf)

    def getvalue(self, use_pos=None):
        self._check()
        return self._joined()[:self.pos] if use_pos else self._joined()


class _CStringOutput(_CStringFile):
    def write(self, s):
        self._check()
        s = self._taken(s, "write() argument 1 must be string or buffer, not %s")
        if s:
            self._put(s)


def _absent(name):
    def refuse(self):
        raise AttributeError("'cStringIO.StringI' object has no attribute '%s'" % name)
    return property(refuse)


class _CStringInput(_CStringFile):
    """A file that only reads."""

    write, writelines = _absent("write"), _absent("writelines")


def _cstringio():
    def StringIO(*s):
        """A file that reads the text, or, without one, a file to write."""
        return _CStringInput(*s) if s else _CStringOutput()

    for kind, name in ((_CStringOutput, "StringO"), (_CStringInput, "StringI")):
        kind.__name__ = kind.__qualname__ = name
        kind.__module__ = "cStringIO"
    return None, dict(StringIO=StringIO, OutputType=_CStringOutput, InputType=_CStringInput)


LIBRARIES = {"StringIO": _stringio, "cStringIO": _cstringio}
