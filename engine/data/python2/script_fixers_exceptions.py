"""The fixers of script_translation for raising and catching errors.

The engine loads this module into the embedded interpreter as "script_fixers_exceptions";
fixers() defines the classes when the translator is made (see script_fixer_nodes).
"""

import python2_builtins as runtime
from script_fixer_nodes import call, detached, following


def fixers():
    from lib2to3 import fixer_base, pytree
    from lib2to3.fixer_util import ArgList, Attr, Name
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
        raises the error with the traceback T. raise StopIteration in a generator returns."""

        PATTERN = "raise_stmt< 'raise' kind=any [',' value=any [',' trace=any]] >"

        def transform(self, node, results):
            if self.ends_generator(node, results):
                return Name("return", prefix=node.prefix)
            value = following(results["value"]) if "value" in results else Name("None", prefix=" ")
            error = call(runtime.EXCEPTION_NAME, [detached(results["kind"]), value], prefix=" ")
            raised = [error]
            if "trace" in results:
                raised = Attr(error, Name("with_traceback")) + [ArgList([detached(results["trace"])])]
                raised = [pytree.Node(syms.power, raised, prefix=" ")]
            return pytree.Node(syms.raise_stmt, [Name("raise", prefix=node.prefix)] + raised)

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
        except __python2_caught__():, so that the error a handler sees has Python 2's words."""

        PATTERN = "try_stmt< any* >"

        def transform(self, node, results):
            for child in node.children:
                if child.type == token.NAME and child.value == "except":
                    child.replace(pytree.Node(syms.except_clause, [
                        Name("except", prefix=child.prefix), call(runtime.CAUGHT_NAME, [], prefix=" ")]))
                elif child.type == syms.except_clause:
                    kinds = child.children[1]
                    kinds.replace(call(runtime.CAUGHT_NAME, [detached(kinds)], prefix=kinds.prefix))
            return None

    return [FixRaise, FixExceptClauses]
