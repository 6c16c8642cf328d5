"""The Python 2 meaning of numbers in world scripts.

The engine loads this module into the embedded interpreter as "python2_numbers". Python 2's "/"
floored two integers, its round() rounded half away from zero and gave a float, oct() wrote a
leading 0 (and int(text, 0) read one as octal), a negative number to a fractional power was an
error (not a complex number), and an integer divided by zero said "integer division or modulo by
zero" ("long ..." beyond 64 bits), and integers had text of any length; translated code and the
built-ins of python2_builtins call these functions.
"""

import decimal
import math
import operator
import re
import sys

# Python 2 turned an integer of any length into text and back (str(10 ** 5000), "%d", repr, int()
# of its text, the pickles and JSON of it), where Python 3.11 refuses more than 4,300 digits; the
# limit is the interpreter's, so the game's own Python 3 code goes without it too.
sys.set_int_max_str_digits(0)


def _floors(dividend, divisor):
    return issubclass(type(dividend), int) and issubclass(type(divisor), int)


_C_LONG = range(-(1 << 63), 1 << 63)


def _integer_division_by_zero(dividend):
    kind = "integer" if dividend in _C_LONG else "long"
    return ZeroDivisionError("%s division or modulo by zero" % kind)


def _floor_divide(dividend, divisor):
    try:
        return dividend // divisor
    except ZeroDivisionError:
        raise _integer_division_by_zero(dividend) from None


def divide(dividend, divisor):
    """dividend / divisor in Python 2: two integers divide with the floor."""
    return _floor_divide(dividend, divisor) if _floors(dividend, divisor) else dividend / divisor


def divide_in_place(dividend, divisor):
    """name /= divisor in Python 2; the caller assigns the result to the name."""
    if _floors(dividend, divisor):
        return _floor_divide(dividend, divisor)
    dividend /= divisor
    return dividend


def remainder(dividend, divisor):
    """dividend % divisor of numbers in Python 2."""
    try:
        return dividend % divisor
    except ZeroDivisionError:
        if _floors(dividend, divisor):
            raise _integer_division_by_zero(dividend) from None
        raise


def remainder_in_place(dividend, divisor):
    """name %= divisor of numbers; the caller assigns the result to the name."""
    if _floors(dividend, divisor):
        return remainder(dividend, divisor)
    dividend %= divisor
    return dividend


def power(base, exponent):
    """base ** exponent in Python 2."""
    result = base ** exponent
    if isinstance(result, complex) and issubclass(type(base), (int, float)) and \
            issubclass(type(exponent), (int, float)):
        raise ValueError("negative number cannot be raised to a fractional power")
    return result


def pow_(base, exponent, modulus=None):
    """pow() in Python 2, which found no inverse modulo a number (pow(2, -1, 5))."""
    if modulus is not None:
        if issubclass(type(exponent), int) and exponent < 0 and issubclass(type(base), int) and \
                issubclass(type(modulus), int):
            raise TypeError("pow() 2nd argument cannot be negative when 3rd argument specified")
        return pow(base, exponent, modulus)
    return power(base, exponent)


def _c_long(value):
    """The C long that Python 2's math functions took of a value: an integer, or what the value's
    __int__ gives (Decimal('4.5') gives 4), in a C long's range."""
    kind = type(value)
    if issubclass(kind, complex):
        raise TypeError("can't convert complex to int")
    if not issubclass(kind, int):
        convert = getattr(kind, "__int__", None)
        if convert is None:
            raise TypeError("an integer is required")
        value = convert(value)
        if not isinstance(value, int):
            raise TypeError("nb_int should return int object")
    if value not in _C_LONG:
        raise OverflowError("Python int too large to convert to C long")
    return value


def factorial(x):
    """math.factorial of Python 2, which took a float that holds a whole number."""
    if issubclass(type(x), float):
        if not (math.isfinite(x) and x == math.floor(x)):
            raise ValueError("factorial() only accepts integral values")
        x = int(x)
    x = _c_long(x)
    if x < 0:
        raise ValueError("factorial() not defined for negative values")
    return math.factorial(x)


def ldexp(x, i):
    """math.ldexp of Python 2, whose exponent is an integer (a float is refused, as Python 3 does,
    in Python 2's words)."""
    if not issubclass(type(i), int):
        raise TypeError("Expected an int or long as second argument to ldexp.")
    return math.ldexp(x, i)


class ClassicDivisor:
    """The right operand of a Python 2 "/=" whose target is more than a name (items[i] /= 2):
    the target stays evaluated once, and two integers divide with the floor. A world script's
    __div__ and __idiv__ receive the divisor (python2_classes)."""

    __slots__ = ("divisor",)

    def __init__(self, divisor):
        self.divisor = divisor

    def __rtruediv__(self, dividend):
        return divide(dividend, self.divisor)


_ROUNDING = decimal.Context(prec=800, rounding=decimal.ROUND_HALF_UP)  # a double has < 800 digits


def round_(number, ndigits=0):
    """Python 2's round: half away from zero, by the exact value of the float, giving a float."""
    if issubclass(type(number), (str, bytes)) or not hasattr(type(number), "__float__"):
        raise TypeError("a float is required")
    value = float(number)
    ndigits = operator.index(ndigits)
    if not math.isfinite(value) or value == 0.0 or ndigits > 323:
        return value
    if ndigits < -308:
        return 0.0 * value
    exponent = decimal.Decimal(1).scaleb(-ndigits)
    rounded = float(decimal.Decimal(value).quantize(exponent, context=_ROUNDING))
    if math.isinf(rounded):
        raise OverflowError("rounded value too large to represent")
    return rounded


# Text that Python 2's int(text, 0) read as an octal number: a 0 before octal digits (017); re
# compiles it at its first use.
_LEADING_ZERO_OCTAL = r"\s*[-+]?0(?=[0-7]+\s*$)"


def int_from_text(value, base=10):
    """int(value, base) of Python 2, where base 0 reads 017 as octal, as the source code did."""
    if base == 0 and isinstance(value, str):
        octal = re.match(_LEADING_ZERO_OCTAL, value)
        if octal is not None:
            value = value[:octal.end()] + "o" + value[octal.end():]
    return int(value, base)


def oct_(number):
    special = getattr(type(number), "__oct__", None)  # a Python 2 class's own text
    if special is not None:
        return special(number)
    number = operator.index(number)
    if number == 0:
        return "0"
    return ("-0" if number < 0 else "0") + format(abs(number), "o")


def hex_(number):
    special = getattr(type(number), "__hex__", None)
    return special(number) if special is not None else hex(number)
