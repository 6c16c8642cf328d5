"""Translation of the world's Python 2 scripts into Python 3 source.

The engine loads this module into the embedded interpreter as "script_translation". World scripts
were written for Python 2.7: print statements, dict.has_key, "except E, e", a "/" that floors two
integers, and indentation that mixes tabs with spaces. lib2to3 rewrites the syntax, and the
indentation is spelt out in spaces beforehand. Where Python 3 kept the syntax but changed the
meaning, fixers of our own make the code call the built-ins of python2_builtins, which keep the
old meaning: "/" and "%", the ordering operators, str(), the print statement, the methods of
str and list that changed, and an exception's message.
Translations are cached by source text: the same global script is loaded at every start of the
game frame, and a room's script at every visit.
"""

import io

import python2_builtins as runtime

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
    from lib2to3 import pytree
    from lib2to3.fixer_util import Call, Comma, Name, String, does_tree_import, parenthesize
    from lib2to3.fixes.fix_print import FixPrint
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    # Translated code keeps the line breaks inside an expression (and the comments before them),
    # so that every line keeps its number in tracebacks.
    def kept_breaks(prefix, otherwise):
        return prefix if "\n" in prefix else otherwise

    def detached(node, prefix=""):
        """A copy of the node for a new place: a first operand, whose prefix went to the node
        that replaces the expression."""
        copy = node.clone()
        copy.prefix = prefix
        return copy

    def following(node):
        """A copy of the node as a later argument of a call."""
        return detached(node, kept_breaks(node.prefix, " "))

    def comma(prefix=""):
        return pytree.Leaf(token.COMMA, ",", prefix=kept_breaks(prefix, ""))

    def joined(children, kind):
        return children[0] if len(children) == 1 else pytree.Node(kind, children)

    class FixClassicOperators(lib2to3.fixer_base.BaseFix):
        """a / b becomes __python2_divide__(a, b), which floors two integers, and a % b becomes
        __python2_modulo__(a, b), which formats floats in text as Python 2 did; chains such as
        a * b / c % d keep their order. name /= b becomes name = __python2_divide_in_place__(name,
        b) (and %= likewise); another target of /= (items[i] /= b) keeps its single evaluation
        with items[i] /= __classic_divisor__(b)."""

        PATTERN = "term< any+ > | expr_stmt< any ('/=' | '%=') any >"
        # Right-hand sides that need parentheses to become one call argument.
        wrapped_alone = {syms.testlist, syms.testlist_star_expr, syms.exprlist, syms.yield_expr}

        def start_tree(self, tree, filename):
            super().start_tree(tree, filename)
            true_division = does_tree_import("__future__", "division", tree)
            self.functions = {token.PERCENT: runtime.MODULO_NAME}
            self.in_place = {"%=": runtime.MODULO_IN_PLACE_NAME}
            if not true_division:
                self.functions[token.SLASH] = runtime.DIVIDE_NAME
                self.in_place["/="] = runtime.DIVIDE_IN_PLACE_NAME

        def transform(self, node, results):
            if node.type == syms.expr_stmt:
                return self.assign_in_place(node)
            if not any(op.type in self.functions for op in node.children[1::2]):
                return None
            children = [detached(node.children[0])]
            for operator, operand in zip(node.children[1::2], node.children[2::2]):
                if operator.type in self.functions:
                    left = joined(children, syms.term)
                    children = [Call(Name(self.functions[operator.type]),
                                     [left, comma(operator.prefix), following(operand)])]
                else:
                    children += [operator.clone(), operand.clone()]
            new = joined(children, syms.term)
            new.prefix = node.prefix
            return new

        def assign_in_place(self, node):
            target, operator, operand = node.children
            function = self.in_place.get(operator.value)
            if function is None:
                return None
            argument = following(operand)
            if argument.type in self.wrapped_alone:
                argument = parenthesize(argument)
            if target.type == token.NAME:
                call = Call(Name(function), [detached(target), comma(), argument], prefix=" ")
                return pytree.Node(syms.expr_stmt, [target.clone(), pytree.Leaf(token.EQUAL, "=", prefix=" "),
                                                    call], prefix=node.prefix)
            if operator.value == "/=":
                argument.prefix = kept_breaks(argument.prefix, "")
                operand.replace(Call(Name(runtime.DIVISOR_NAME), [argument], prefix=operand.prefix))
            return None

    class FixOrderingComparisons(lib2to3.fixer_base.BaseFix):
        """a < b becomes __python2_less__(a, b) (and so on for <=, >, >=), which orders values of
        any two types as Python 2 did. A chain with such an operator becomes
        __python2_comparison_chain__(a, '<', b, '<', lambda: c): an operand after the second is
        evaluated only when the comparisons before it hold."""

        PATTERN = "comparison< any+ >"

        def transform(self, node, results):
            operators = [" ".join(leaf.value for leaf in op.leaves()) for op in node.children[1::2]]
            if not any(op in runtime.ORDERING_NAMES for op in operators):
                return None
            operands = node.children[::2]
            if len(operands) == 2:
                arguments = [detached(operands[0]), comma(node.children[1].prefix),
                             following(operands[1])]
                return Call(Name(runtime.ORDERING_NAMES[operators[0]]), arguments, prefix=node.prefix)
            arguments = [detached(operands[0])]
            for index, (op, operand) in enumerate(zip(operators, operands[1:])):
                value = following(operand)
                if index > 0:
                    value = pytree.Node(syms.lambdef, [Name("lambda", prefix=" "),
                                                       pytree.Leaf(token.COLON, ":"), value])
                arguments += [comma(node.children[2 * index + 1].prefix), String(repr(op), prefix=" "),
                              comma(), value]
            return Call(Name(runtime.CHAIN_NAME), arguments, prefix=node.prefix)

    class FixTextConversions(lib2to3.fixer_base.BaseFix):
        """str(x) and unicode(x) become __python2_str__(x) and __python2_unicode__(x), which give a
        float's text as Python 2 did; so does str passed to a function (map(str, values)), except
        to isinstance and issubclass, where it stands for the type."""

        PATTERN = "'str' | 'unicode'"
        names = {"str": runtime.STR_NAME, "unicode": runtime.UNICODE_NAME}

        def match(self, node):
            return super().match(node) and (self.is_called(node) or self.is_argument(node))

        @staticmethod
        def is_called(node):
            after = node.next_sibling
            return (node.parent.type == syms.power and after is not None and
                    after.type == syms.trailer and after.children[0].value == "(")

        @staticmethod
        def is_argument(node):
            parent = node.parent
            if parent.type == syms.argument:  # keyword=str
                if parent.children[-1] is not node or len(parent.children) != 3:
                    return False
                parent = parent.parent
            if parent.type == syms.arglist:
                parent = parent.parent
            if parent.type != syms.trailer or parent.children[0].value != "(":
                return False
            function = parent.prev_sibling
            return not (function.type == token.NAME and function.value in ("isinstance", "issubclass"))

        def transform(self, node, results):
            return Name(self.names[node.value], prefix=node.prefix)

    class FixPython2Methods(lib2to3.fixer_base.BaseFix):
        """x.split(...) becomes __python2_method__(x, 'split')(...) for the methods of str whose
        meaning changed and for list.sort: the call gets Python 2's meaning when x is a str or
        a list, and is x's own method otherwise."""

        PATTERN = "power< any+ >"

        @staticmethod
        def is_method_call(children, index):
            trailer = children[index]
            return (trailer.type == syms.trailer and trailer.children[0].value == "." and
                    trailer.children[1].value in runtime.TRANSLATED_METHODS and
                    index + 1 < len(children) and children[index + 1].type == syms.trailer and
                    children[index + 1].children[0].value == "(")

        def match(self, node):
            return any(self.is_method_call(node.children, index)
                       for index in range(1, len(node.children)))

        def transform(self, node, results):
            children = [detached(node.children[0])]
            for index in range(1, len(node.children)):
                if self.is_method_call(node.children, index):
                    trailer = node.children[index]
                    subject = joined(children, syms.power)
                    children = [Call(Name(runtime.METHOD_NAME), [
                        subject, comma(trailer.prefix), String(repr(trailer.children[1].value), prefix=" ")])]
                else:
                    children.append(node.children[index].clone())
            new = joined(children, syms.power)
            new.prefix = node.prefix
            return new

    class FixExceptionMessage(lib2to3.fixer_base.BaseFix):
        """Reading x.message becomes __python2_attribute__(x, 'message'): an exception without
        an attribute of that name has Python 2's message (its one argument, else ""), any other
        object reads its attribute. Assigning x.message stays as it is."""

        PATTERN = "power< any+ trailer< '.' 'message' > any* >"
        # Where a name, or a tuple of names, is a target of an assignment.
        groupings = {syms.atom, syms.testlist_star_expr, syms.exprlist, syms.testlist_gexp,
                     syms.testlist, syms.star_expr}

        def is_assigned(self, node):
            child, parent = node, node.parent
            while parent.type in self.groupings:
                child, parent = parent, parent.parent
            after, before = child.next_sibling, child.prev_sibling
            if parent.type == syms.expr_stmt:
                return after is not None and (after.type == syms.annassign or
                                              after.value.endswith("=") and after.value != "==")
            return parent.type == syms.del_stmt or (before is not None and before.type == token.NAME
                                                    and before.value in ("for", "as"))

        def transform(self, node, results):
            last = len(node.children) - 1
            children = [detached(node.children[0])]
            for index in range(1, len(node.children)):
                trailer = node.children[index]
                is_message = trailer.type == syms.trailer and trailer.children[0].value == "." and \
                    trailer.children[1].value == "message"
                if is_message and not (index == last and self.is_assigned(node)):
                    subject = joined(children, syms.power)
                    children = [Call(Name(runtime.ATTRIBUTE_NAME), [
                        subject, comma(trailer.prefix), String("'message'", prefix=" ")])]
                else:
                    children.append(trailer.clone())
            new = joined(children, syms.power)
            new.prefix = node.prefix
            return new

    class FixPrintStatement(FixPrint):
        """The print statement becomes a call of __python2_print__, which writes as the statement
        did (the float's text, the space between values, the trailing comma)."""

        def transform(self, node, results):
            bare = results.get("bare")
            if bare:
                bare.replace(Call(Name(runtime.PRINT_NAME), [], prefix=bare.prefix))
                return None
            new = super().transform(node, results)
            keyword = (new or node).children[0]  # none when the statement printed one (x)
            keyword.replace(Name(runtime.PRINT_NAME, prefix=keyword.prefix))
            return new

    class Python2Translator(lib2to3.refactor.RefactoringTool):
        def get_fixers(self):
            pre_order, post_order = super().get_fixers()
            post_order += [fixer(self.options, self.fixer_log) for fixer in (
                FixClassicOperators, FixOrderingComparisons, FixTextConversions,
                FixExceptionMessage, FixPython2Methods, FixPrintStatement)]  # message, then its methods
            return pre_order, post_order

    # fix_import would look for the script's modules in the working directory; a world script is
    # no package, so its imports stay absolute. fix_types would make types.StringType bytes, where
    # a script's strings are str: the types module of python2_builtins keeps their meaning.
    # fix_print gives way to FixPrintStatement.
    replaced = (".fix_import", ".fix_types", ".fix_print")
    fixers = [name for name in lib2to3.refactor.get_fixers_from_package("lib2to3.fixes")
              if not name.endswith(replaced)]
    return Python2Translator(fixers)
