"""Python 2's hash() of text, integers, floats, complex numbers and tuples, for world scripts.

The engine loads this module into the embedded interpreter as "python2_hashing". Python 2.7
hashed these values the same way on every run (64-bit Linux, hash randomisation off, as it was by
default), and random.seed() of a text, a float or a tuple seeded with that hash; Python 3 changed
these hashes (an integer's only beyond 2**61). Other values keep Python 3's hash.
"""

import builtins
import math

_BITS = 64
_MASK = (1 << _BITS) - 1
_LONG_MAX = (1 << (_BITS - 1)) - 1
_DIGIT_BITS = 30  # the digit of Python 2's long integers


def _signed(value):
    """The C long that the 64-bit pattern of value gives, with -1 (the error value) as -2."""
    value &= _MASK
    if value > _LONG_MAX:
        value -= 1 << _BITS
    return -2 if value == -1 else value


def _text_hash(text):
    if not text:
        return 0
    value = ord(text[0]) << 7
    for character in text:
        value = ((1000003 * value) ^ ord(character)) & _MASK
    return _signed(value ^ len(text))


def _integer_hash(number):
    """The hash of a long: its magnitude folded into 64 bits with end-around carry, then signed."""
    magnitude = abs(number)
    digits = []
    while magnitude:
        digits.append(magnitude & ((1 << _DIGIT_BITS) - 1))
        magnitude >>= _DIGIT_BITS
    value = 0
    for digit in reversed(digits):
        value = ((value >> (_BITS - _DIGIT_BITS)) | (value << _DIGIT_BITS)) & _MASK
        value += digit
        if value > _MASK:
            value = (value & _MASK) + 1
    if number < 0:
        value = -value & _MASK
    return _signed(value)


def _float_hash(number):
    if math.isinf(number):
        return 314159 if number > 0 else -271828
    if math.isnan(number):
        return 0
    fraction, whole = math.modf(number)
    if fraction == 0.0:
        if abs(whole) > float(_LONG_MAX // 2):
            return _integer_hash(int(whole))
        return _signed(int(whole))
    mantissa, exponent = math.frexp(number)
    mantissa *= 2147483648.0
    high = int(mantissa)
    low = int((mantissa - high) * 2147483648.0)
    return _signed(high + low + (exponent << 15))


def _complex_hash(number):
    return _signed(_float_hash(number.real) + 1000003 * _float_hash(number.imag))


def _tuple_hash(items):
    value, factor = 0x345678, 1000003
    for index, item in enumerate(items):
        remaining = len(items) - 1 - index
        value = ((value ^ (python2_hash(item) & _MASK)) * factor) & _MASK
        factor = (factor + 82520 + remaining + remaining) & _MASK
    return _signed(value + 97531)


def python2_hash(value):
    # The value's own type tells, not isinstance, which would read a failed match's __class__
    # through the class's __getattribute__.
    kind = type(value)
    own_hash = kind.__hash__
    for base, python2_form in _PYTHON2_HASHES:
        if own_hash is base.__hash__ and issubclass(kind, base):
            return python2_form(value)
    if own_hash is None and is_classic(kind):
        raise TypeError("'NoneType' object is not callable")  # Python 2 called the class's __hash__
    return builtins.hash(value)


_PYTHON2_HASHES = ((str, _text_hash), (int, _integer_hash), (float, _float_hash), (complex, _complex_hash),
                   (tuple, _tuple_hash))


def is_classic(kind):
    """Whether the class is old-style (python2_classes, which imports this module, enters its test)."""
    return False
