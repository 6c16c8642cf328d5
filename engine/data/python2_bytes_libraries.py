"""How the library functions that world scripts call take their byte strings.

The engine loads this module into the embedded interpreter as "python2_bytes_libraries". A world
script's byte string is a str whose characters are its bytes (python2_text), where Python 3's
library takes bytes. Unicode text given where bytes go is encoded as ASCII, as Python 2's default
encoding did.
"""

from python2_unicode import Unicode


def is_byte_string(value):
    """Whether the value is a byte string: a str of bytes that is not unicode text (a str with
    characters beyond the bytes came from unicode text through code that makes plain str)."""
    return isinstance(value, str) and not isinstance(value, Unicode) and (value.isascii() or max(value) <= "\xff")


def as_bytes(value):
    """The bytes that Python 2 handed a library for a string: a byte string's own, and unicode
    text encoded as ASCII (UnicodeEncodeError beyond). Any other value stays as it is."""
    if not isinstance(value, str):
        return value
    if is_byte_string(value):
        return value.encode("latin-1")
    return Unicode.encode(value).encode("latin-1")
