"""The fixers of script_translation for operators whose meaning changed: "/" and "%" (and their
in-place forms), "**", and the ordering comparisons.

The engine loads this module into the embedded interpreter as "script_fixers_operators";
fixers() defines the classes when the translator is made (see script_fixer_nodes).
"""

import python2_builtins as runtime
from script_fixer_nodes import call, comma, detached, following, joined, kept_breaks, operator_call


def fixers():
    from lib2to3 import fixer_base, pytree
    from lib2to3.fixer_util import Call, Name, String, does_tree_import, parenthesize
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    class FixClassicOperators(fixer_base.BaseFix):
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
                    children = [operator_call(self.functions[operator.type], left, operator, operand)]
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
                value = call(function, [detached(target), argument], prefix=" ")
                return pytree.Node(syms.expr_stmt, [target.clone(), pytree.Leaf(token.EQUAL, "=", prefix=" "),
                                                    value], prefix=node.prefix)
            if operator.value == "/=":
                argument.prefix = kept_breaks(argument.prefix, "")
                operand.replace(call(runtime.DIVISOR_NAME, [argument], prefix=operand.prefix))
            return None

    class FixPower(fixer_base.BaseFix):
        """a ** b becomes __python2_power__(a, b), which refuses a negative number to a fractional
        power as Python 2 did (Python 3 gives a complex number); name **= b likewise."""

        PATTERN = "power< any+ '**' any > | expr_stmt< NAME '**=' any >"

        def transform(self, node, results):
            if node.type == syms.expr_stmt:
                target, operator, operand = node.children
                argument = following(operand)
                if argument.type in FixClassicOperators.wrapped_alone:
                    argument = parenthesize(argument)
                value = call(runtime.POWER_NAME, [detached(target), argument], prefix=" ")
                return pytree.Node(syms.expr_stmt, [target.clone(), pytree.Leaf(token.EQUAL, "=", prefix=" "),
                                                    value], prefix=node.prefix)
            base = joined([detached(child) if index == 0 else child.clone()
                           for index, child in enumerate(node.children[:-2])], syms.power)
            operator, exponent = node.children[-2:]
            return operator_call(runtime.POWER_NAME, base, operator, exponent, prefix=node.prefix)

    class FixOrderingComparisons(fixer_base.BaseFix):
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
                return operator_call(runtime.ORDERING_NAMES[operators[0]], detached(operands[0]),
                                     node.children[1], operands[1], prefix=node.prefix)
            arguments = [detached(operands[0])]
            for index, (op, operand) in enumerate(zip(operators, operands[1:])):
                value = following(operand)
                if index > 0:
                    value = pytree.Node(syms.lambdef, [Name("lambda", prefix=" "),
                                                       pytree.Leaf(token.COLON, ":"), value])
                arguments += [comma(node.children[2 * index + 1].prefix), String(repr(op), prefix=" "),
                              comma(), value]
            return Call(Name(runtime.CHAIN_NAME), arguments, prefix=node.prefix)

    return [FixClassicOperators, FixPower, FixOrderingComparisons]
