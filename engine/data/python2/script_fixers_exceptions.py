"""The fixers of script_translation for raising and catching errors.

The engine loads this module into the embedded interpreter as "script_fixers_exceptions";
fixers() defines the classes when the translator is made (see script_fixer_nodes).
"""

import python2_builtins as runtime
from script_fixer_nodes import assignment_expression, call, detached, following, is_assigned_attribute

# The name that holds the error that the frame's except clauses looked at last, where a bare
# raise raises it again.
HANDLED_NAME = "__python2_handled__"


def fixers():
    from lib2to3 import fixer_base, pytree
    from lib2to3.fixer_util import Name, Number
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    scopes = (syms.funcdef, syms.classdef, syms.lambdef)

    def yields(node):
        """Whether the code of a function's body yields (not counting the functions it defines)."""
        if node.type in (syms.yield_expr, syms.yield_stmt):
            return True
        if node.type == token.NAME:
            return node.value == "yield"
        return node.type not in scopes and any(yields(child) for child in node.children)

    class FixRaise(fixer_base.BaseFix):
        """raise E, V becomes raise __python2_exception__(E, V), which makes the error as Python 2
        did (E(*V) of a tuple, V itself when it is an E, E() of None, and Python 2's words for what
        cannot be raised); raise E becomes raise __python2_exception__(E, None), and raise E, V, T
        raises the error with the traceback T, through __python2_with_traceback__. raise
        StopIteration in a generator returns."""

        PATTERN = "raise_stmt< 'raise' kind=any [',' value=any [',' trace=any]] >"

        def transform(self, node, results):
            if self.ends_generator(node, results):
                return Name("return", prefix=node.prefix)
            value = following(results["value"]) if "value" in results else Name("None", prefix=" ")
            error = call(runtime.EXCEPTION_NAME, [detached(results["kind"]), value], prefix=" ")
            if "trace" in results:
                error = call(runtime.WITH_TRACEBACK_NAME, [detached(error), following(results["trace"])], prefix=" ")
            return pytree.Node(syms.raise_stmt, [Name("raise", prefix=node.prefix), error])

        @staticmethod
        def ends_generator(node, results):
            """raise StopIteration in a generator ended it in Python 2; Python 3 makes it an error."""
            kind = results["kind"]
            name = kind.children[0] if kind.type == syms.power else kind  # StopIteration or StopIteration()
            if "value" in results or name.type != token.NAME or name.value != "StopIteration":
                return False
            function = node.parent
            while function is not None and function.type not in scopes:
                function = function.parent
            return function is not None and function.type == syms.funcdef and yields(function.children[-1])

    class FixExceptClauses(fixer_base.BaseFix):
        """except E: becomes except __python2_caught__(E):, and a bare except: becomes
        except __python2_caught__():, so that the error a handler sees has Python 2's words.
        A bare raise in a handler that holds handlers of its own raised again the error that the
        frame caught last, in Python 2: the error that each of those clauses (and the handler's
        own) looks at is kept in __python2_handled__, which the raise raises again. In the
        handler of "except E, e", e[0] becomes __python2_error_items__(e)[0]: Python 2's errors
        gave the items of their args."""

        PATTERN = "try_stmt< any* >"

        def transform(self, node, results):
            for child in node.children:
                if child.type == token.NAME and child.value == "except":
                    child.replace(pytree.Node(syms.except_clause, [
                        Name("except", prefix=child.prefix), call(runtime.CAUGHT_NAME, [], prefix=" ")]))
                elif child.type == syms.except_clause:
                    kinds = child.children[1]
                    kinds.replace(call(runtime.CAUGHT_NAME, [detached(kinds)], prefix=kinds.prefix))
            for index, child in enumerate(node.children):
                if child.type == syms.except_clause:
                    self.keep_last_caught(child, node.children[index + 2])
                    if len(child.children) == 4 and child.children[3].type == token.NAME:
                        self.read_items(child.children[3].value, node.children[index + 2])
            return None

        def read_items(self, name, node):
            """Reads the items of the error named name, where the node subscripts it."""
            if node.type == syms.power and node.children[0].type == token.NAME and node.children[0].value == name \
                    and node.children[1].type == syms.trailer and node.children[1].children[0].value == "[" \
                    and not (len(node.children) == 2 and is_assigned_attribute(node)):
                error = node.children[0]
                error.replace(call(runtime.ERROR_ITEMS_NAME, [Name(name)], prefix=error.prefix))
            for child in node.children:
                self.read_items(name, child)

        def keep_last_caught(self, clause, handler):
            raises, clauses = [], []
            self.find(handler, raises, clauses, False)
            if not raises or not clauses:
                return
            for each in clauses + [clause]:
                kinds = each.children[1]
                if kinds.children[0].type != syms.atom:  # not kept already, for a handler around this one
                    # ((__python2_handled__ := __python2_handled_error__()), kinds)[1]
                    kept = assignment_expression(HANDLED_NAME, call(runtime.HANDLED_ERROR_NAME, []))
                    pair = pytree.Node(syms.testlist_gexp, [kept, pytree.Leaf(token.COMMA, ","), detached(kinds, " ")])
                    kinds.replace(pytree.Node(syms.power, [
                        pytree.Node(syms.atom, [pytree.Leaf(token.LPAR, "("), pair, pytree.Leaf(token.RPAR, ")")]),
                        pytree.Node(syms.trailer, [pytree.Leaf(token.LSQB, "["), Number("1"),
                                                   pytree.Leaf(token.RSQB, "]")])], prefix=" "))
            for leaf in raises:
                leaf.replace(pytree.Node(syms.raise_stmt, [
                    Name("raise", prefix=leaf.prefix), call(runtime.RERAISED_NAME, [Name(HANDLED_NAME)], prefix=" ")]))

        def find(self, node, raises, clauses, in_nested_handler):
            """The bare raises of the handler (not those of the handlers inside it) and the except
            clauses inside it, in the handler's own scope."""
            if node.type in scopes:
                return
            if node.type == token.NAME:
                if node.value == "raise" and node.parent.type != syms.raise_stmt and not in_nested_handler:
                    raises.append(node)
                return
            handlers = ()
            if node.type == syms.try_stmt:
                handlers = [node.children[index + 2] for index, child in enumerate(node.children)
                            if child.type == syms.except_clause]
                clauses += [child for child in node.children if child.type == syms.except_clause]
            for child in node.children:
                self.find(child, raises, clauses, in_nested_handler or any(child is each for each in handlers))

    return [FixRaise, FixExceptClauses]
