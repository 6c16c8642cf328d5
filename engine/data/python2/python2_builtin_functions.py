"""The runtime's functions that world scripts meet in place of Python 2's built-in functions.

The engine loads this module into the embedded interpreter as "python2_builtin_functions". Python
2's built-in functions (cmp, min, cStringIO.StringIO, math.floor ...) were C code: kept as a
class's attribute they stayed what they were (class Sorter: order = cmp does not pass the instance
to cmp), pickle wrote them by their module and name, and they showed as <built-in function cmp>.
A function of the runtime that stands in for one is a BuiltinFunction, which behaves the same
ways; so is a method of a built-in object that the runtime gives (a byte string's upper, a dict's
keys), which shows as <built-in method upper of str object at 0x...>.
"""

import functools
import types


class BuiltinFunction(functools.partial):
    """A built-in function (of no object) or a built-in method (of the object given after the
    function). It has no __get__, so it never binds as a method; it pickles by name, and copies
    as itself."""

    __slots__ = ()

    @property
    def __name__(self):
        return self.__dict__.get("__qualname__", self.func.__name__)

    @property
    def __self__(self):
        return self.args[0] if self.args else None

    def __repr__(self):
        if not self.args:
            return "<built-in function %s>" % self.__name__
        subject = self.args[0]
        return "<built-in method %s of %s object at 0x%x>" % (self.__name__, type(subject).__name__, id(subject))

    # Two are equal where they call one function of one object (bisect.bisect and bisect_right),
    # as Python 2's compared the C function and the object.
    def __eq__(self, other):
        if type(other) is not BuiltinFunction:
            return NotImplemented
        return self.func is other.func and self.__self__ is other.__self__

    def __ne__(self, other):
        equal = self.__eq__(other)
        return equal if equal is NotImplemented else not equal

    def __hash__(self):
        return hash((id(self.func), id(self.__self__)))

    def __reduce__(self):
        if self.args and "__module__" not in self.__dict__:  # a method of an object that no module holds
            raise TypeError("can't pickle builtin_function_or_method objects")
        return self.__qualname__  # pickle writes the name, found in the module of __module__


BuiltinFunction.__name__ = BuiltinFunction.__qualname__ = "builtin_function_or_method"
BuiltinFunction.__module__ = "builtins"


def built_in(function, module, name=None):
    """The built-in function of the module (by Python 2's name, "__builtin__" for the built-ins)
    that the runtime's function stands in for; name, its name there, is the function's own
    unless given. The function may be any callable: one of Python 3's under another module's name
    (future_builtins.oct), a method of a type (strop.count, str.count), or a method bound to an
    object, which shows as the built-in method of that object (random.random) unless the object
    is a class (os.fdopen, a class's constructor of files); each pickles by the module and name."""
    subject = getattr(function, "__self__", None)
    if isinstance(function, (types.MethodType, types.BuiltinMethodType)) and \
            not isinstance(subject, (type, types.ModuleType)) and subject is not None:
        method = getattr(function, "__func__", None) or getattr(type(subject), function.__name__)
        made = BuiltinFunction(method, subject)
    else:
        made = BuiltinFunction(function)
    made.__dict__.update(getattr(function, "__dict__", {}))  # what the runtime keeps on the function
    made.__dict__.update(__module__=module, __qualname__=name or function.__name__, __doc__=function.__doc__)
    return made
