"""Translation of the world's Python 2 scripts into Python 3 source.

The engine loads this module into the embedded interpreter as "script_translation". World scripts
were written for Python 2.7: print statements, dict.has_key, "except E, e", a "/" that floors two
integers, and indentation that mixes tabs with spaces. lib2to3 rewrites the syntax, and the
indentation is spelt out in spaces beforehand. Where Python 3 kept the syntax but changed the
meaning, fixers of our own (script_fixers_text, script_fixers_operators, script_fixers_statements,
script_fixers_exceptions) make the code call the built-ins of python2_builtins, which keep the old
meaning: string literals, "/", "%", "**" and the ordering operators, str(), int() of a text in a
base, the print statement, the scope of a list comprehension's variables and its bare tuples, the
methods of str, list and dict that changed, an exception's message and items, an iterator's next,
the attributes of methods, the imports of renamed modules, "raise E, V" and the errors that except
clauses see; the built-ins that Python 3 dropped or changed stay, built-ins there. The names that
Python 3 made keywords (async, True as a name) are written as names and get their own back in the
compiled code (compile_script, see script_keyword_names). Translations are cached by source text:
the same global script is loaded at every start of the game frame, and a room's script at every
visit.
"""

import io
import keyword
import re

import python2_builtins as runtime
import script_fixers_exceptions
import script_fixers_operators
import script_fixers_statements
import script_fixers_text
import script_keyword_names as keyword_names

# The namespace entries that a translated script runs with: its built-ins hold the names that
# translated code calls.
RUNTIME_NAMES = {"__builtins__": runtime.BUILTINS}

_translations = {}
_tool = None


def to_python3(source, filename="<script>", constants_as_names=False):
    """The Python 3 text of a Python 2 script; the same text object for the same source. A script
    that is not Python 2 runs as it stands when it is Python 3, else it raises the SyntaxError
    that Python 2 raised, at the place where Python 2's grammar failed (filename names the script).
    constants_as_names writes True and False as names (see script_keyword_names)."""
    key = (source, constants_as_names) if constants_as_names else source
    translated = _translations.get(key)
    if translated is None:
        translated = _translate(source, filename, constants_as_names)
        _translations[key] = translated
    return translated


def compile_script(source, filename="<script>", mode="exec", flags=0, dont_inherit=True):
    """The code of a Python 2 script (or, for mode "eval", of an expression). A script that Python
    3 refuses only for assigning True or False, or for reading an attribute named True, False or
    None, as Python 2 allowed, is translated again with those names written as names; one that
    assigns an attribute named None is refused, as Python 2 refused it."""
    if mode == "eval":
        source = source.lstrip(" \t").rstrip("\n") + "\n"
    translated = to_python3(source, filename)
    try:
        code = compile(translated, filename, mode, flags, dont_inherit)
    except SyntaxError as refused:
        if not any(name in source for name in keyword_names.CONSTANTS):
            raise
        translated = to_python3(source, filename, constants_as_names=True)
        try:
            code = compile(translated, filename, mode, flags, dont_inherit)
        except SyntaxError as error:
            if error.lineno == refused.lineno:
                raise refused from None  # the script's own fault, in the words that do not show the names
            raise
        line = keyword_names.line_assigning_none(translated)
        if line is not None:
            lines = source.splitlines(True)
            text = lines[line - 1] if line <= len(lines) else None
            raise SyntaxError("cannot assign to None", (filename, line, None, text))
    return keyword_names.restored(code) if keyword_names.has_renamed(translated) else code


def _translate(source, filename, constants_as_names):
    expanded = _prepared(source, constants_as_names)
    pgen2 = _lib2to3().pgen2
    try:
        tool = _refactoring_tool()
        try:
            return str(tool.refactor_string(expanded, "<script>"))
        finally:
            del tool.fixer_log[:]  # the fixers' notes are never read; keep them from piling up
    except (pgen2.parse.ParseError, pgen2.tokenize.TokenError, IndentationError) as error:
        try:
            compile(expanded, filename, "exec", dont_inherit=True)
        except SyntaxError as python3_error:
            raise _python2_syntax_error(error, python3_error, expanded, filename) from None
        return expanded  # already Python 3
    except Exception:
        return expanded  # a text that lib2to3 reads but cannot fix (one without statements)


def _python2_syntax_error(error, python3_error, source, filename):
    """The SyntaxError of a script that lib2to3 could not read, where Python 2 reported it: where
    lib2to3 stopped, or for a text that ends too early at its last line. On the line where
    lib2to3 stopped, Python 3's own error says more (python2_errors puts its words as Python 2 put
    them), unless it is Python 3 failing at a print statement, as it does at the first one."""
    pgen2 = _lib2to3().pgen2
    lines = source.splitlines(True)
    kind, offset = SyntaxError, None  # None: the end of the line
    if isinstance(error, pgen2.tokenize.TokenError):
        message, (line, _) = error.args
        if "string" in message:
            message = "EOF while scanning triple-quoted string literal"
        else:
            message = "unexpected EOF while parsing"
            line = max([number for number, text in enumerate(lines[:line], 1) if text.strip()], default=1)
    else:
        line = error.context[1][0] if isinstance(error, pgen2.parse.ParseError) else error.lineno
        if python3_error.lineno == line and not python3_error.msg.startswith("Missing parentheses"):
            return python3_error
        if isinstance(error, IndentationError):
            kind, message = IndentationError, error.msg
        else:
            message, column = "invalid syntax", error.context[1][1]
            offset = column if error.type == pgen2.token.NEWLINE else column + 1
    text = lines[line - 1] if 0 < line <= len(lines) else ""
    return kind(message, (filename, line, len(text.rstrip("\n")) if offset is None else offset, text))


def _prepared(source, constants_as_names):
    """The script's text as lib2to3 reads it. Python 2 took a tab in indentation to the next
    multiple of 8 columns; Python 3 refuses indentation whose meaning depends on the tab width:
    every line's leading tabs become spaces, except on lines that continue a string literal, whose
    text stays as written. The names that Python 3 made keywords are written as names (see
    script_keyword_names), and a binary long (0b101L), which lib2to3 does not read, loses its L."""
    pgen2 = _lib2to3().pgen2
    lines = io.StringIO(source).readlines()
    inside_string = set()
    edited = [] if constants_as_names or _EDITED_WORDS.search(source) else None  # the tokens, where edits may be due
    try:
        for token in pgen2.tokenize.generate_tokens(io.StringIO(source).readline):
            kind, _, start, end, _ = token
            if kind == pgen2.token.STRING:
                inside_string.update(range(start[0] + 1, end[0] + 1))
            if edited is not None:
                edited.append(token)
    except (pgen2.tokenize.TokenError, IndentationError):
        return source  # the compiler reports what is wrong
    for line, start, end, text in reversed(_edits(edited or [], constants_as_names)):
        lines[line - 1] = lines[line - 1][:start] + text + lines[line - 1][end:]
    for number, line in enumerate(lines, 1):
        if number not in inside_string:
            body = line.lstrip(" \t")
            lines[number - 1] = line[: len(line) - len(body)].expandtabs(8) + body
    return "".join(lines)


# The words of a script whose tokens _edits may change.
_EDITED_WORDS = re.compile(r"\b(?:async|await|nonlocal)\b|\b0[bB][01]+[lL]\b")


def _edits(tokens, constants_as_names):
    """(line, start column, end column, new text) of each token to write anew, in the order of
    the text: a name that Python 3 made a keyword, unless it is Python 3's own (nonlocal x,
    async def) or None where it is no attribute, and the L after a binary number."""
    pgen2 = _lib2to3().pgen2
    token, names = pgen2.token, keyword_names.ALWAYS_RENAMED
    if constants_as_names:
        names = names | keyword_names.CONSTANTS
    edits = []
    for index, (kind, value, start, end, _) in enumerate(tokens):
        before = tokens[index - 1] if index else (None, None, None, None, None)
        after = tokens[index + 1] if index + 1 < len(tokens) else (None, None, None, None, None)
        if kind == token.ASYNC and before[0] == token.OP and before[1] not in ")]}":
            kind = token.NAME  # [async for async in x]: lib2to3 reads "async for" as Python 3's
        if kind != token.NAME:
            continue
        if value in names:
            statement = value == "nonlocal" and after[0] == token.NAME and not keyword.iskeyword(after[1])
            if not statement and (value != "None" or before[1] == "."):
                edits.append((start[0], start[1], end[1], keyword_names.renamed(value)))
        elif value in ("l", "L") and before[0] == token.NUMBER and before[3] == start and \
                before[1][:2].lower() == "0b":
            edits.append((start[0], start[1], end[1], ""))
    return edits


def _refactoring_tool():
    global _tool
    if _tool is None:
        _tool = _make_refactoring_tool()
    return _tool


def _lib2to3():
    import warnings

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # lib2to3 announces its own deprecation on import
        import lib2to3.fixer_base
        import lib2to3.fixer_util
        import lib2to3.pgen2.token
        import lib2to3.pgen2.tokenize
        import lib2to3.pygram
        import lib2to3.refactor
    return lib2to3


def _make_refactoring_tool():
    lib2to3 = _lib2to3()

    class Python2Translator(lib2to3.refactor.RefactoringTool):
        def get_fixers(self):
            pre_order, post_order = super().get_fixers()
            post_order += [fixer(self.options, self.fixer_log) for fixer in _own_fixers()]
            return pre_order, post_order

    fixers = [name for name in lib2to3.refactor.get_fixers_from_package("lib2to3.fixes")
              if name.rsplit(".", 1)[1] not in REPLACED_FIXERS]
    return Python2Translator(fixers)


def _own_fixers():
    """The fixers of our own, in the order they apply to a node: the text fixers first, so that
    the methods of an exception's message are translated too, and so is the method in
    a.split()[0] ** 2 before the power takes its operand."""
    return (script_fixers_text.fixers() + script_fixers_operators.fixers() +
            script_fixers_statements.fixers() + script_fixers_exceptions.fixers())


# lib2to3's fixers that ours replace or that must not run:
# fix_import would look for the script's modules in the working directory; a world script is no
# package, so its imports stay absolute. fix_types would make types.StringType bytes, where a
# script's strings are str: the types module of python2_modules keeps their meaning. fix_unicode
# and fix_basestring would make unicode and basestring str, fix_methodattrs would read a function's
# __func__, and fix_itertools would make itertools.imap the built-in map, which pads unequal
# iterables: the built-ins and the itertools module of the runtime keep the Python 2 names.
# fix_nonzero would rename __nonzero__ to __bool__, which Python 3 lets give only a bool: the class
# statement of the runtime makes a __bool__ that takes an int from __nonzero__, as Python 2 did.
# The built-ins that Python 3 dropped or changed (apply, intern, reduce, execfile, raw_input,
# input, long, StandardError, reload, and map, filter, zip and range, which give lists) and the
# functions of operator that it dropped (isCallable ...) are the runtime's, so that a script that
# uses them as values (map(apply, ...)) finds them: the fixers that rewrite only their calls must
# not run (fix_reload would call importlib.reload, which makes a module of the library again).
# The fixers that rename a method or an attribute wherever its name is written would rename a
# script's own too (a class's next, assertEquals, has_key, iteritems, xreadlines or throw, a node's
# next): the runtime gives the old names their meaning instead. A file has xreadlines, an iterator
# next (read as the attributes of script_fixers_text are), a class that defines next iterates
# through it, a dict's methods are read as those of script_fixers_text, and Python 3's unittest and
# generators still take the old names and arguments. Likewise the names that fix_renames,
# fix_getcwdu and fix_sys_exc rename (sys.maxint, os.getcwdu, sys.exc_type) are the runtime's,
# so "from sys import maxint" imports the name that the script uses.
# fix_print, fix_imports, fix_numliterals and fix_paren give way to the fixers of
# script_fixers_statements and script_fixers_text, fix_raise to that of script_fixers_exceptions.
REPLACED_FIXERS = {"fix_import", "fix_types", "fix_print", "fix_unicode", "fix_basestring",
                   "fix_methodattrs", "fix_itertools", "fix_itertools_imports", "fix_imports", "fix_raise",
                   "fix_xrange", "fix_nonzero", "fix_apply", "fix_intern", "fix_reduce", "fix_execfile",
                   "fix_raw_input", "fix_input", "fix_long", "fix_standarderror", "fix_map", "fix_filter",
                   "fix_zip", "fix_operator", "fix_numliterals", "fix_reload", "fix_next", "fix_asserts",
                   "fix_dict", "fix_has_key", "fix_xreadlines", "fix_throw", "fix_renames", "fix_getcwdu",
                   "fix_sys_exc", "fix_paren"}
