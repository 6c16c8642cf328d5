"""The messages of Python 3's own errors as Python 2 worded them, for world scripts.

The engine loads this module into the embedded interpreter as "python2_messages". RULES is a
table: for an error of one of the built-in classes of a rule whose text the rule's pattern
matches whole, python2_text gives the text Python 2 wrote. A rule's Python 2 text is a template
(with the pattern's groups) or a function of the match and the error, for what the text alone
does not tell (a function's parameters, whether a name was looked up in a function).
named() gives the runtime's functions and classes the names of the Python 2 ones that they stand
for, so that the errors of their calls, and their reprs, name those: a call to one with a wrong
count of arguments is worded as Python 2 worded it (for a built-in, as its C code did).
"""

import re
import types

import python2_classes as classes
import python2_text as text

_CO_OPTIMIZED = 0x0001  # the code of a function, whose names are looked up as globals
_CO_VARARGS = 0x0004


# The runtime's functions that world scripts call in place of Python 2's, by the qualified names
# that named() gave them: a call with a wrong count of arguments takes Python 2's words from them.
_STAND_INS = {}
# The names of those that stand in for Python 2's built-in functions and methods, which were C
# code: its errors did not count a method's own object.
_BUILT_INS = set()
# How Python 2 worded a wrong count of arguments to a built-in, where its parameters do not tell:
# "none" (upper() takes no arguments (1 given)), "one" (join() takes exactly one argument (2
# given)), "counted" (strip() takes at most 1 argument (2 given)), "expected" (cmp expected 2
# arguments, got 1), "required" (Required argument 'number' (pos 1) not found, when too few).
_BUILT_IN_WORDING = {
    "cmp": "expected", "isinstance": "expected", "issubclass": "expected", "getattr": "expected",
    "hasattr": "expected", "pow": "expected", "eval": "expected", "str.translate": "expected", "reduce": "expected",
    "round": "required", "sorted": "required", "open": "required", "compile": "required",
    "__import__": "required", "chr": "counted", "unichr": "counted", "repr": "one",
    "file.__init__": "required",
}


def named(value, name, built_in=False, module=None):
    """The runtime's function or class, named as the Python 2 one that it stands for ("round",
    "str.join", "Random"), which its errors and reprs show; a class's methods follow its name
    ("Random.randint"). built_in says that it stands for a built-in of Python 2's, whose name a
    function takes over any other; otherwise it keeps the first name that it was given. A class
    keeps its module and qualified name, by which pickle finds it, unless module is given (for a
    class whose objects are never pickled)."""
    if isinstance(value, type):
        value.__name__ = name.rpartition(".")[2]
        if module is not None:
            value.__module__, value.__qualname__ = module, name
        for key, attribute in list(vars(value).items()):
            function = getattr(attribute, "__func__", attribute)
            if isinstance(function, types.FunctionType):
                named(function, name + "." + key, built_in)
    elif isinstance(value, types.FunctionType) and \
            (built_in or _STAND_INS.get(value.__qualname__) is not value):
        value.__name__ = name.rpartition(".")[2]
        value.__qualname__ = name
        _STAND_INS[name] = value
        if built_in:
            _BUILT_INS.add(name)
    return value


def _innermost_frame(error):
    trace = error.__traceback__
    while trace is not None and trace.tb_next is not None:
        trace = trace.tb_next
    return trace.tb_frame if trace is not None else None


def _plural(count, word):
    return "%d %s%s" % (count, word, "" if count == 1 else "s")


def _literal(text_of_literal):
    import ast  # at the first message that quotes a text: loading it would lengthen the game's start
    return ast.literal_eval(text_of_literal)


def _int_literal(found, error):
    """Python 2 quoted the text that int() could not read in its repr (bytes beyond ASCII as
    escapes), without its leading whitespace."""
    try:
        value = _literal(found.group("repr"))
    except (ValueError, SyntaxError):
        return found.group(0)
    return found.group(1) + text.repr_text(value.lstrip(text.WHITESPACE))


def _function_of(qualified_name, error):
    """The function that a call failed to enter, found by its qualified name among the names of
    the frame that called it."""
    frame = _innermost_frame(error)
    if frame is None:
        return None
    parts = qualified_name.split(".<locals>.")[-1].split(".")
    candidates = []
    for namespace in (frame.f_locals, frame.f_globals, frame.f_builtins):
        value = namespace.get(parts[0])
        for part in parts[1:]:
            value = getattr(value, part, None)
        candidates.append(value)
    for candidate in candidates:
        function = getattr(candidate, "__func__", candidate)
        if isinstance(function, types.FunctionType) and function.__qualname__ == qualified_name:
            return function
    return None


def _code_of(qualified_name, error):
    """The code of the function that a call failed to enter, whether it has defaults, and its
    name: the function's (one of the frame's names, else the runtime's function of that name),
    or that of a function or lambda that the calling frame's code defines."""
    function = _function_of(qualified_name, error) or _STAND_INS.get(qualified_name)
    if function is not None:
        return function.__code__, bool(function.__defaults__), function.__name__
    frame = _innermost_frame(error)
    for constant in frame.f_code.co_consts if frame is not None else ():
        if isinstance(constant, types.CodeType) and constant.co_qualname == qualified_name:
            # a lambda or a nested function: taken to have no defaults
            return constant, False, constant.co_name
    return None, False, None


def _arguments_missing(found, error):
    """f() missing 1 required positional argument: 'b' -> f() takes exactly 2 arguments (1 given)."""
    qualified_name = found.group("function")
    code, has_defaults, name = _code_of(qualified_name, error)
    if code is None:
        return None
    parameters = code.co_varnames[:code.co_argcount]
    first_missing = found.group("names").split("'")[1]
    if first_missing not in parameters:
        return None
    given = parameters.index(first_missing)
    built_in = _built_in(qualified_name, code)
    if built_in is not None:
        return _built_in_count(qualified_name, built_in, given)
    required = given + int(found.group("count"))
    owner = qualified_name.rpartition(".")[0]
    if given == 0 and owner and "<locals>" not in owner and _is_plain_method(owner, name, error):
        return ("unbound method %s() must be called with %s instance as first argument "
                "(got nothing instead)" % (name, owner.rpartition(".")[2]))
    least = has_defaults or code.co_flags & _CO_VARARGS
    return "%s() takes %s %s (%d given)" % (name, "at least" if least else "exactly",
                                            _plural(required, "argument"), given)


def _built_in(qualified_name, code):
    """The runtime's function of that name that stands in for a built-in of Python 2, if it
    has the code."""
    function = _STAND_INS.get(qualified_name) if qualified_name in _BUILT_INS else None
    return function if function is not None and function.__code__ is code else None


def _built_in_count(qualified_name, function, given):
    """Python 2's words for a built-in given a wrong count of arguments; given counts those
    that the runtime's function got, a method's own object among them, which Python 2 did not
    count."""
    code = function.__code__
    owner, _, name = qualified_name.rpartition(".")
    own = 1 if owner else 0
    given -= own
    if given < 0:
        return "descriptor '%s' of '%s' object needs an argument" % (name, owner)
    if name in ("__init__", "__new__"):
        name = owner  # unicode() and file() make their objects
    most = code.co_argcount - own
    least = most - len(function.__defaults__ or ())
    wording = _BUILT_IN_WORDING.get(qualified_name)
    if wording is None:
        wording = "none" if most == 0 else "one" if least == most == 1 else "counted"
    if wording == "none":
        return "%s() takes no arguments (%d given)" % (name, given)
    if wording == "one":
        return "%s() takes exactly one argument (%d given)" % (name, given)
    too_few = given < least
    if wording == "required" and too_few:
        return "Required argument '%s' (pos %d) not found" % (code.co_varnames[own + given], given + 1)
    bound = "exactly" if least == most else "at least" if too_few else "at most"
    count = least if too_few else most
    if wording == "expected":
        return "%s expected %s%d arguments, got %d" % (
            name, "" if least == most else bound + " ", count, given)
    return "%s() takes %s %s (%d given)" % (name, bound, _plural(count, "argument"), given)


def _is_plain_method(owner, name, error):
    """Whether the function was read from its class (an unbound method in Python 2)."""
    function = _function_of(owner + "." + name, error)
    frame = _innermost_frame(error)
    for namespace in (frame.f_locals, frame.f_globals):
        cls = namespace.get(owner.rpartition(".")[2])
        if function is not None and isinstance(cls, type) and cls.__dict__.get(name) is function:
            return True
    return False


def _arguments_too_many(found, error):
    """f() takes 2 positional arguments but 3 were given -> f() takes exactly 2 arguments (3 given)."""
    qualified_name = found.group("function")
    name = qualified_name.rpartition(".")[2]
    most = int(found.group("most"))
    given = int(found.group("given"))
    code, _, _ = _code_of(qualified_name, error)
    built_in = _built_in(qualified_name, code)
    if built_in is not None:
        return _built_in_count(qualified_name, built_in, given)
    if most == 0:
        return "%s() takes no arguments (%d given)" % (name, given)
    return "%s() takes %s %s (%d given)" % (
        name, "at most" if found.group("least") else "exactly", _plural(most, "argument"), given)


def _not_enough_values(found, error):
    return "need more than %s to unpack" % _plural(int(found.group(1)), "value")


def _float_literal(found, error):
    """Python 2 told a text that starts as a number (1,5) from one that does not (fast), and
    quoted it without its leading whitespace."""
    value = _literal(found.group("repr")).lstrip(text.WHITESPACE)
    if _FLOAT_START.match(value.strip()):
        return "invalid literal for float(): " + value
    return "could not convert string to float: " + value


_FLOAT_START = re.compile(r"[-+]?(\d|\.\d|inf|nan)", re.IGNORECASE)


def _undefined_name(found, error):
    frame = _innermost_frame(error)
    is_function = frame is not None and frame.f_code.co_flags & _CO_OPTIMIZED
    return "%sname '%s' is not defined" % ("global " if is_function else "", found.group(1))


def _missing_attribute(found, error):
    """Python 2 named the old-style instance or class that has no such attribute."""
    owner = getattr(error, "obj", None)
    if classes.is_classic(type(owner)):
        return "%s instance has no attribute '%s'" % (type(owner).__name__, found.group("name"))
    if isinstance(owner, type) and classes.is_classic(owner):
        return "class %s has no attribute '%s'" % (owner.__name__, found.group("name"))
    return None


# (classes, Python 3's text, Python 2's text); a rule's classes are the built-in classes it is for.
RULES = [
    # Calls
    ((TypeError,), r"(?P<function>[\w.<>]+)\(\) missing (?P<count>\d+) required positional "
                   r"arguments?: (?P<names>.*)", _arguments_missing),
    ((TypeError,), r"(?P<function>[\w.<>]+)\(\) takes (from (?P<least>\d+) to )?(?P<most>\d+) "
                   r"positional arguments? but (?P<given>\d+) (was|were) given", _arguments_too_many),
    ((TypeError,), r"(?:[\w.<>]+\.)?([\w<>]+)\(\) got multiple values for argument '(\w+)'",
     r"\1() got multiple values for keyword argument '\2'"),
    ((TypeError,), r"[\w.<>]+\.([\w<>]+\(\) got an unexpected keyword argument '\w+')", r"\1"),
    ((TypeError,), r"\w+\(\) takes no arguments", "object() takes no parameters"),
    ((TypeError,), r"\w+\.(\w+\(\) takes (exactly one|no) arguments? \(\d+ given\))", r"\1"),
    ((TypeError,), r"(\w+ expected at least) 1 argument, (got \d+)", r"\1 1 arguments, \2"),
    # Operators, conversions and formatting
    ((TypeError,), r'can only concatenate str \(not "(\w+)"\) to str',
     r"cannot concatenate 'str' and '\1' objects"),
    ((TypeError,), r"unsupported operand type\(s\) for \+: 'unicode' and '(\w+)'",
     r"coercing to Unicode: need string or buffer, \1 found"),
    ((TypeError,), r"int\(\) argument must be a string, a bytes-like object or a real number, not '(\w+)'",
     r"int() argument must be a string or a number, not '\1'"),
    ((TypeError,), r"float\(\) argument must be a string or a real number, not '\w+'",
     "float() argument must be a string or a number"),
    ((TypeError,), r"%[di] format: a real number is required, not (\w+)",
     r"%d format: a number is required, not \1"),
    ((TypeError,), r"%([xXo]) format: an integer is required, not (\w+)",
     r"%\1 format: a number is required, not \2"),
    ((TypeError,), r"must be real number, not \w+", "a float is required"),
    ((TypeError,), r"'float' object cannot be interpreted as an integer",
     "integer argument expected, got float"),
    ((TypeError,), r"'\w+' object cannot be interpreted as an integer", "an integer is required"),
    ((TypeError,), r"sequence item (\d+): expected str instance, (\w+) found",
     r"sequence item \1: expected string, \2 found"),
    ((TypeError,), r"(list|tuple) indices must be integers or slices, not (\w+)",
     r"\1 indices must be integers, not \2"),
    ((TypeError,), r"string indices must be integers, not '(\w+)'",
     r"string indices must be integers, not \1"),
    ((TypeError,), r"cannot unpack non-iterable (\w+) object", r"'\1' object is not iterable"),
    ((TypeError,), r"'(\w+)' object is not subscriptable",
     r"'\1' object has no attribute '__getitem__'"),
    ((TypeError,), r"'(\w+)' object is not an iterator", r"\1 object is not an iterator"),
    ((TypeError,), r"'\w+' object is not reversible", "argument to reversed() must be a sequence"),
    ((TypeError,), r"reduce\(\) of empty iterable with no initial value",
     "reduce() of empty sequence with no initial value"),
    ((TypeError,), r"isinstance\(\) arg 2 must be a type, a tuple of types, or a union",
     "isinstance() arg 2 must be a class, type, or tuple of classes and types"),
    ((ValueError,), r"too many values to unpack \(expected \d+\)", "too many values to unpack"),
    ((ValueError,), r"not enough values to unpack \(expected \d+, got (\d+)\)", _not_enough_values),
    ((ValueError,), r"could not convert string to float: (?P<repr>.*)", _float_literal),
    ((ValueError,), r"(invalid literal for int\(\) with base \d+: )(?P<repr>.*)", _int_literal),
    ((ValueError,), r"range\(\) arg 3 must not be zero", "xrange() arg 3 must not be zero"),
    ((ValueError,), r"I/O operation on closed file\.", "I/O operation on closed file"),
    ((IndexError,), r"Replacement index \d+ out of range for positional args tuple",
     "tuple index out of range"),
    ((ZeroDivisionError,), r"float floor division by zero", "float divmod()"),
    # Integers beyond 64 bits, which were Python 2's long
    ((IndexError, OverflowError), r"cannot fit 'int' into an index-sized integer",
     "cannot fit 'long' into an index-sized integer"),
    ((OverflowError,), r"int too large to convert to float", "long int too large to convert to float"),
    ((OverflowError,), r"Python int too large to convert to C ssize_t", "Python int too large to convert to C long"),
    # Names, attributes and imports
    ((NameError,), r"name '(\w+)' is not defined", _undefined_name),
    ((UnboundLocalError,), r"cannot access local variable '(\w+)' where it is not associated with a value",
     r"local variable '\1' referenced before assignment"),
    ((NameError,), r"cannot access free variable '(\w+)' where it is not associated with a value in "
                   r"enclosing scope", r"free variable '\1' referenced before assignment in enclosing scope"),
    ((AttributeError,), r"('\w+' object|type object '\w+') has no attribute '(?P<name>\w+)'",
     _missing_attribute),
    ((AttributeError,), r"module '[\w.]+' has no attribute '(\w+)'",
     r"'module' object has no attribute '\1'"),
    ((AttributeError,), r"property '\w+' of '\w+' object has no setter", "can't set attribute"),
    ((AttributeError,), r"property '\w+' of '\w+' object has no deleter", "can't delete attribute"),
    ((AttributeError,), r"property '\w+' of '\w+' object has no getter", "unreadable attribute"),
    ((ImportError, ModuleNotFoundError), r"No module named '[\w.]+?\.?(\w+)'; '[\w.]+' is not a package",
     r"No module named \1"),
    ((ImportError, ModuleNotFoundError), r"No module named '([\w.]+)'", r"No module named \1"),
    ((ImportError,), r"cannot import name '(\w+)' from .*", r"cannot import name \1"),
    ((RecursionError,), r"maximum recursion depth exceeded in comparison",
     "maximum recursion depth exceeded in cmp"),
    # Syntax
    ((SyntaxError,), r"expected ':'|invalid syntax\. .*|unmatched '.'|closing parenthesis .*|"
                     r"invalid decimal literal|invalid character .*|Missing parentheses in call to .*",
     "invalid syntax"),
    ((SyntaxError,), r"'.' was never closed", "unexpected EOF while parsing"),
    ((SyntaxError,), r"unterminated string literal .*", "EOL while scanning string literal"),
    ((SyntaxError,), r"unterminated triple-quoted string literal .*",
     "EOF while scanning triple-quoted string literal"),
    # (Python 2 too said "cannot assign to None" and "cannot assign to __debug__")
    ((SyntaxError,), r"cannot (assign to|delete) (?!None$|__debug__$)([\w ]+?)( here\. .*)?", r"can't \1 \2"),
    ((IndentationError,), r"expected an indented block after .*", "expected an indented block"),
]

# Rules that come before those of RULES for the errors of text % values.
FORMATTING_RULES = [
    ((TypeError,), r"must be real number, not (\w+)", r"float argument required, not \1"),
]


# (class, formatting): the compiled rules for the errors of the class, made at its first error;
# compiling them all would lengthen the game's start.
_COMPILED_RULES = {}


def _rules_of(kind, formatting):
    if kind.__module__ != "builtins":
        return ()  # the rules are for Python 3's own classes; a script's class is not kept here
    rules = _COMPILED_RULES.get((kind, formatting))
    if rules is None:
        tables = (FORMATTING_RULES, RULES) if formatting else (RULES,)
        rules = _COMPILED_RULES[kind, formatting] = [(re.compile(pattern), python2) for table in tables
                                                     for kinds, pattern, python2 in table if kind in kinds]
    return rules


def has_python3_text(error):
    """Whether the error's text reads as a message of Python 3's that a rule rewrites."""
    rules = _rules_of(type(error), True)
    if not rules:
        return False
    arguments = error.args
    return bool(arguments) and type(arguments[0]) is str and \
        any(pattern.fullmatch(arguments[0]) for pattern, _ in rules)


def python2_text(error, message, formatting=False):
    """Python 2's text of the error's message, or None where it wrote the same; formatting says
    that the error comes from text % values."""
    for pattern, python2 in _rules_of(type(error), formatting):
        found = pattern.fullmatch(message)
        if found is not None:
            return python2(found, error) if callable(python2) else found.expand(python2)
    return None
