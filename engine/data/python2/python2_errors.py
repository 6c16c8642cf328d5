"""The errors of world scripts as Python 2 named, worded and printed them.

The engine loads this module into the embedded interpreter as "python2_errors". An error that
Python 3 raises from its own code takes Python 2's words (python2_messages) where a world script
meets it: when one of its except clauses looks at the error (translated code calls caught()), and
when the game prints it (print_error, for the bridge's "Error!"). An error that a script raises
(translated code calls exception()) keeps its own words. Python 3 gives some errors
classes of their own, which show under Python 2's names: a missing file's FileNotFoundError is an
IOError, RecursionError a RuntimeError; the functions of os and os.path name theirs OSError, as
Python 2 did. A traceback lists the script's frames as Python 2 did: no frames of the runtime
that gives scripts Python 2's meaning nor of the game's main script that loads a script and hands
it the game's events (a script's syntax error shows without a traceback), no marks under the
failing part of a line, no chain of earlier errors. TRACEBACK_MODULE is the module traceback that
writes such tracebacks, and EXCEPTIONS_MODULE the module exceptions.
"""

import builtins
import re
import sys
import types
import warnings

from python2_builtin_functions import built_in
import python2_classes as classes
import python2_messages as messages
import python2_text as text


# The files of the runtime's own modules, whose frames Python 2 did not have.
_RUNTIME_FILE = re.compile(r"(python2|script)_\w+\.py")

# The mark of an error that a world script raised whose text reads as one of Python 3's
# messages: its words are the script's own, and translate leaves them.
_SCRIPTS_OWN_WORDS = "__python2_scripts_own_words__"

# Python 2 compiled "x is 5" and "f (1) (2)" without a word; Python 3 warns on standard error.
warnings.filterwarnings("ignore", category=SyntaxWarning)


def translate(error, formatting=False):
    """Gives an error of Python 3's own its Python 2 message, in place; formatting says that the
    error comes from text % values. An error that a world script raised keeps its words."""
    if issubclass(type(error), classes.ClassicInstance) or _SCRIPTS_OWN_WORDS in error.__dict__:
        return
    arguments = error.args
    if not arguments or type(arguments[0]) is not str:
        return
    try:
        python2 = messages.python2_text(error, arguments[0], formatting)
    except Exception:
        return  # what the text needed could not be read (a class's __getattr__ failed): it stays
    if python2 is not None:
        error.args = (python2,) + arguments[1:]
        if isinstance(error, (SyntaxError, ImportError)):
            error.msg = python2


def exception(kind, value):
    """The error that Python 2's "raise kind, value" (or "raise kind", value None) raised; the
    script raises it, so its words stay as they are, also those that read as Python 3's."""
    if issubclass(type(kind), BaseException):
        if value is not None:
            raise TypeError("instance exception may not have a separate value")
        error = kind
    elif not (issubclass(type(kind), type) and issubclass(kind, BaseException)):
        raise TypeError("exceptions must be old-style classes or derived from BaseException, not %s"
                        % type(kind).__name__)
    elif isinstance(value, kind):
        error = value
    elif value is None:
        error = kind()
    else:
        error = kind(*value) if type(value) is tuple else kind(value)
    if messages.has_python3_text(error):
        error.__dict__[_SCRIPTS_OWN_WORDS] = True
    return error


def caught(kinds=BaseException):
    """The classes of an except clause (all of them for a bare except): the error that the clause
    looks at first takes Python 2's words, and the traceback that Python 2 gave it."""
    error = sys.exception()
    if error is not None:
        translate(error)
        _given_traceback_kept(error)
    return kinds


def items(value):
    """What value[key] reads in a handler whose error is value: Python 2's errors gave the items
    of their args (e[0], e[1:]); anything else, and an error whose class has items of its own,
    gives its own."""
    kind = type(value)
    if issubclass(kind, BaseException) and not issubclass(kind, classes.ClassicInstance) and \
            not hasattr(kind, "__getitem__"):
        return value.args
    return value


# The mark of an error raised with a traceback of its own: the traceback given.
_GIVEN_TRACEBACK = "__python2_given_traceback__"


def with_traceback(error, trace):
    """The error of "raise kind, value, trace": Python 2 raised it with that traceback as it
    stood, where Python 3 adds the frame that raises it (see _given_traceback_kept)."""
    if trace is not None and not isinstance(trace, types.TracebackType):
        raise TypeError("raise: arg 3 must be a traceback or None")
    error.__traceback__ = trace
    if trace is not None:
        error.__dict__[_GIVEN_TRACEBACK] = trace
    return error


def reraised(error):
    """The error that a bare raise raises again, given by translated code where Python 3 would
    raise another one (after a nested handler): the last one caught in the frame, as Python 2 did,
    with its traceback as it stood."""
    return with_traceback(error, error.__traceback__)


def _given_traceback_kept(error):
    """The traceback of an error raised with a traceback of its own, without the entry that
    Python 3 added for the frame that raised it."""
    given = error.__dict__.pop(_GIVEN_TRACEBACK, None)
    previous, entry = None, error.__traceback__
    while entry is not None and given is not None and entry.tb_next is not given:
        previous, entry = entry, entry.tb_next
    if entry is None or given is None:
        return
    if previous is None:
        error.__traceback__ = given
    else:
        previous.tb_next = given


def _script_entries(frames):
    """(file, line number, function, source line) of each of the (frame, line number) that is a
    frame of world scripts: none of the runtime's, nor of the game's main script, which runs in
    the namespace of "__main__" and hands a script its loading and the game's events (a script's
    error shows where the script is, not where the engine loaded or called it)."""
    import traceback  # at the first error printed: loading it would lengthen the game's start
    main = getattr(sys.modules.get("__main__"), "__dict__", None)
    summary = traceback.StackSummary.extract(
        (frame, line) for frame, line in frames if frame.f_globals is not main)
    return [(entry.filename, entry.lineno, entry.name, entry.line or None)
            for entry in summary if not _RUNTIME_FILE.fullmatch(entry.filename)]


def extract_tb(trace, limit=None):
    import traceback
    return _script_entries(traceback.walk_tb(trace))[:limit]


def extract_stack(frame=None, limit=None):
    import traceback
    entries = _script_entries(reversed(list(traceback.walk_stack(frame or sys._getframe(1)))))
    return entries[-limit:] if limit else entries


def format_list(entries):
    lines = []
    for filename, line_number, name, line in entries:
        lines.append('  File "%s", line %d, in %s\n' % (filename, line_number, name))
        if line:
            lines[-1] += "    %s\n" % line.strip()
    return lines


def _error_name(kind, qualified):
    if kind.__module__ == "builtins":
        return text.error_name(kind)
    return "%s.%s" % (kind.__module__, kind.__name__) if qualified else kind.__name__


def format_exception_only(kind, value, qualified=False):
    """The error's last line (a syntax error's place first). The game's own report names the
    module of a class that is not built in; the module traceback does not."""
    if kind is None:
        return ["None\n"]
    name = _error_name(kind, qualified)
    if isinstance(value, SyntaxError):
        return _syntax_error_lines(value) + ["%s: %s\n" % (name, value.msg or "<no detail available>")]
    try:
        message = _text_of_error(value)
    except Exception as error:
        if qualified and isinstance(error, UnicodeEncodeError):  # unicode text beyond ASCII
            return ["%s: <exception str() failed>\n" % name]
        try:  # the module traceback showed the unicode text with escapes
            message = str.encode(text.text_of(value), "ascii", "backslashreplace").decode("ascii")
        except Exception:
            return ["%s: <unprintable %s object>\n" % (name, kind.__name__)]
    return ["%s: %s\n" % (name, message) if message else name + "\n"]


def _text_of_error(value):
    """The error's text as a world script's str() gives it."""
    return text.str_call(value) if value is not None else ""


def _syntax_error_lines(error):
    lines = ['  File "%s", line %s\n' % (error.filename or "<string>", error.lineno or "?")]
    if error.text is not None:
        lines.append("    %s\n" % error.text.strip())
        if error.offset is not None:
            before = error.text.rstrip("\n")
            before = before[:min(len(before), error.offset) - 1].lstrip()
            spaces = "".join(character if character.isspace() else " " for character in before)
            lines.append("    %s^\n" % spaces)
    return lines


def format_exception(kind, value, trace, limit=None, qualified=False):
    if isinstance(value, BaseException):
        translate(value)
        if trace is value.__traceback__:
            _given_traceback_kept(value)
            trace = value.__traceback__
    # Without a frame of the script's (its syntax error, as it loads), the error shows alone.
    entries = extract_tb(trace, limit) if trace is not None else []
    lines = ["Traceback (most recent call last):\n"] + format_list(entries) if entries else []
    return lines + format_exception_only(kind, value, qualified)


def print_error(kind, value, trace):
    """Writes the error to standard error as Python 2 printed an error that nothing caught."""
    sys.stderr.write("".join(format_exception(kind, value, trace, qualified=True)))


def _print(lines, file):
    (sys.stderr if file is None else file).write("".join(lines))


def _traceback_module():
    def format_exc(limit=None):
        return "".join(format_exception(*sys.exc_info(), limit=limit))

    def print_exception(kind, value, trace, limit=None, file=None):
        _print(format_exception(kind, value, trace, limit), file)

    def print_exc(limit=None, file=None):
        print_exception(*sys.exc_info(), limit=limit, file=file)

    module = types.ModuleType("traceback")
    module.__dict__.update(
        extract_tb=extract_tb, extract_stack=extract_stack, format_list=format_list,
        format_exception_only=format_exception_only, format_exception=format_exception,
        format_exc=format_exc, print_exception=print_exception, print_exc=print_exc,
        format_tb=lambda trace, limit=None: format_list(extract_tb(trace, limit)),
        print_tb=lambda trace, limit=None, file=None: _print(format_list(extract_tb(trace, limit)), file),
        format_stack=lambda frame=None, limit=None:
            format_list(extract_stack(frame or sys._getframe(1), limit)),
        print_stack=lambda frame=None, limit=None, file=None:
            _print(format_list(extract_stack(frame or sys._getframe(1), limit)), file),
        print_list=lambda entries, file=None: _print(format_list(entries), file))
    return module


TRACEBACK_MODULE = _traceback_module()

# The module exceptions: the built-in classes of errors, StandardError among them.
EXCEPTIONS_MODULE = types.ModuleType("exceptions")
EXCEPTIONS_MODULE.__dict__.update({name: value for name, value in vars(builtins).items()
                                   if isinstance(value, type) and issubclass(value, BaseException)},
                                  StandardError=Exception)

_OS_ERROR_CLASSES = {}
_NAMING_WRAPPERS = {}


def _os_error_class(kind):
    """A subclass of the error's class named OSError, so that it is caught as before."""
    if kind not in _OS_ERROR_CLASSES:
        _OS_ERROR_CLASSES[kind] = type("OSError", (kind,),
                                       {"__module__": "builtins", "__qualname__": "OSError"})
    return _OS_ERROR_CLASSES[kind]


def _naming_os_errors(function):
    wrapper = _NAMING_WRAPPERS.get(function)
    if wrapper is None:
        def wrapper(*arguments, **keywords):
            try:
                return function(*arguments, **keywords)
            except OSError as error:
                if type(error) not in text.IO_ERRORS:
                    raise
                kind = _os_error_class(type(error))
                if error.errno is None:
                    raise kind(*error.args) from None
                raise kind(error.errno, error.strerror, error.filename, None, error.filename2) from None
        wrapper.__name__ = wrapper.__qualname__ = function.__name__
        wrapper.__doc__ = function.__doc__
        if isinstance(function, types.BuiltinFunctionType):
            wrapper = built_in(wrapper, "os")  # posix's C function: it behaves as one
        _NAMING_WRAPPERS[function] = wrapper
    return wrapper


class OSErrorsNamed(types.ModuleType):
    """A module (os, os.path) as world scripts read it: its functions raise errors named OSError,
    the names given as replacements read as given (os.path as such a module of its own);
    everything else, also what a script sets, is the module's own."""

    def __init__(self, module, **replacements):
        super().__init__(module.__name__, module.__doc__)
        self.__dict__.update(__python2_module__=module, __python2_replacements__=replacements)

    def __getattr__(self, name):
        replacement = self.__python2_replacements__.get(name)
        if replacement is not None:
            return replacement
        value = getattr(self.__python2_module__, name)
        if isinstance(value, (types.BuiltinFunctionType, types.FunctionType)):
            return _naming_os_errors(value)
        return value

    def __setattr__(self, name, value):
        setattr(self.__python2_module__, name, value)

    def __delattr__(self, name):
        delattr(self.__python2_module__, name)
