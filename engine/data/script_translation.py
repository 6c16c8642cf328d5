"""Translation of the world's Python 2 scripts into Python 3 source.

The engine loads this module into the embedded interpreter as "script_translation". World scripts
were written for Python 2.7: print statements, dict.has_key, "except E, e", a "/" that floors two
integers, and indentation that mixes tabs with spaces. lib2to3 rewrites the syntax, a fixer of our
own keeps the old meaning of "/", and the indentation is spelt out in spaces beforehand.
Translations are cached by source text: the same global script is loaded at every start of the
game frame, and a room's script at every visit.
"""

import io

# The name translated code calls for the right operand of "/"; RUNTIME_NAMES puts it into the
# namespace that a translated script runs in.
DIVISOR_NAME = "__classic_divisor__"


class ClassicDivisor:
    """The right operand of a Python 2 "/": two integers divide with the floor, as they did."""

    __slots__ = ("divisor",)

    def __init__(self, divisor):
        self.divisor = divisor

    def __rtruediv__(self, dividend):
        if isinstance(dividend, int) and isinstance(self.divisor, int):
            return dividend // self.divisor
        return dividend / self.divisor


RUNTIME_NAMES = {DIVISOR_NAME: ClassicDivisor}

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
    from lib2to3.fixer_util import Call, Name, does_tree_import, parenthesize
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    class FixClassicDivision(lib2to3.fixer_base.BaseFix):
        """a / b becomes a / __classic_divisor__(b), and a /= b becomes a /= __classic_divisor__(b).
        Only the right operand is wrapped, so chains such as a * b / c % d keep their order and
        every operand and assignment target is still evaluated once."""

        PATTERN = "term< any+ > | expr_stmt< any '/=' any >"
        # Right-hand sides that need parentheses to become one call argument.
        wrapped_alone = {syms.testlist, syms.testlist_star_expr, syms.exprlist, syms.yield_expr}

        def start_tree(self, tree, filename):
            super().start_tree(tree, filename)
            self.true_division = does_tree_import("__future__", "division", tree)

        def transform(self, node, results):
            if self.true_division:
                return
            for operator in list(node.children):
                if operator.type not in (token.SLASH, token.SLASHEQUAL):
                    continue
                operand = operator.next_sibling
                argument = operand.clone()
                argument.prefix = ""
                if argument.type in self.wrapped_alone:
                    argument = parenthesize(argument)
                operand.replace(Call(Name(DIVISOR_NAME), [argument], prefix=operand.prefix))

    class Python2Translator(lib2to3.refactor.RefactoringTool):
        def get_fixers(self):
            pre_order, post_order = super().get_fixers()
            post_order.append(FixClassicDivision(self.options, self.fixer_log))
            return pre_order, post_order

    # fix_import would look for the script's modules in the working directory; a world script is
    # no package, so its imports stay absolute.
    fixers = [name for name in lib2to3.refactor.get_fixers_from_package("lib2to3.fixes")
              if not name.endswith(".fix_import")]
    return Python2Translator(fixers)
