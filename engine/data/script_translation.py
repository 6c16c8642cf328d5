"""Translation of the world's Python 2 scripts into Python 3 source.

The engine loads this module into the embedded interpreter as "script_translation". World scripts
were written for Python 2.7: print statements, dict.has_key, "except E, e", a "/" that floors two
integers, and indentation that mixes tabs with spaces. lib2to3 rewrites the syntax, and the
indentation is spelt out in spaces beforehand. Where Python 3 kept the syntax but changed the
meaning, fixers of our own (script_fixers_text, script_fixers_operators, script_fixers_statements)
make the code call the built-ins of python2_builtins, which keep the old meaning: string literals,
"/", "%", "**" and the ordering operators, str(), the print statement, the scope of a list
comprehension's variables, the methods of str and list that changed, an exception's message and
the attributes of methods.
Translations are cached by source text: the same global script is loaded at every start of the
game frame, and a room's script at every visit.
"""

import io

import python2_builtins as runtime
import script_fixers_operators
import script_fixers_statements
import script_fixers_text

# The namespace entries that a translated script runs with: its built-ins hold the names that
# translated code calls.
RUNTIME_NAMES = {"__builtins__": runtime.BUILTINS}

_translations = {}
_tool = None


def to_python3(source):
    """The Python 3 text of a Python 2 script; the same text object for the same source."""
    translated = _translations.get(source)
    if translated is None:
        translated = _translate(source)
        _translations[source] = translated
    return translated


def _translate(source):
    expanded = _expand_indentation_tabs(source)
    try:
        tool = _refactoring_tool()
        try:
            return str(tool.refactor_string(expanded, "<script>"))
        finally:
            del tool.fixer_log[:]  # the fixers' notes are never read; keep them from piling up
    except Exception:
        # Not Python 2 that lib2to3 can read. Compiling the text as it stands then reports the
        # error with its line, or runs it when it is already Python 3.
        return expanded


def _expand_indentation_tabs(source):
    """Python 2 took a tab in indentation to the next multiple of 8 columns; Python 3 refuses
    indentation whose meaning depends on the tab width. Every line's leading tabs become spaces,
    except on lines that continue a string literal, whose text stays as written."""
    pgen2 = _lib2to3().pgen2
    lines = io.StringIO(source).readlines()
    inside_string = set()
    try:
        for kind, _, start, end, _ in pgen2.tokenize.generate_tokens(io.StringIO(source).readline):
            if kind == pgen2.token.STRING:
                inside_string.update(range(start[0] + 1, end[0] + 1))
    except (pgen2.tokenize.TokenError, IndentationError):
        return source  # the compiler reports what is wrong
    for number, line in enumerate(lines, 1):
        if number not in inside_string:
            body = line.lstrip(" \t")
            lines[number - 1] = line[: len(line) - len(body)].expandtabs(8) + body
    return "".join(lines)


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
            script_fixers_statements.fixers())


# lib2to3's fixers that ours replace or that must not run:
# fix_import would look for the script's modules in the working directory; a world script is no
# package, so its imports stay absolute. fix_types would make types.StringType bytes, where a
# script's strings are str: the types module of python2_modules keeps their meaning. fix_unicode
# and fix_basestring would make unicode and basestring str, fix_methodattrs would read a function's
# __func__, and fix_itertools would make itertools.imap the built-in map, which pads unequal
# iterables: the built-ins and the itertools module of the runtime keep the Python 2 names.
# fix_print gives way to the print fixer of script_fixers_statements.
REPLACED_FIXERS = {"fix_import", "fix_types", "fix_print", "fix_unicode", "fix_basestring",
                   "fix_methodattrs", "fix_itertools", "fix_itertools_imports"}
