"""The fixers of script_translation for the print statement and for list comprehensions, whose
Python 2 order of evaluation, scope and bare tuples Python 3 changed, and for the imports of
modules that Python 3 renamed.

The engine loads this module into the embedded interpreter as "script_fixers_statements";
fixers() defines the classes when the translator is made (see script_fixer_nodes).
"""

import python2_builtins as runtime
from script_fixer_nodes import assignment_expression, call, detached, joined, kept_breaks, keyword

# The name that holds the loop value of a list comprehension's variable until the variable, which
# belongs to the enclosing scope, takes it; it ends in "__", so no class body mangles it.
BOUND_NAME = "__python2_bound_%s__"
# The name that holds the file of a print statement with several values, evaluated once.
PRINT_FILE_NAME = "__python2_print_file__"


def fixers():
    from lib2to3 import fixer_base, pytree
    from lib2to3.fixer_util import Comma, Name, String
    from lib2to3.fixes.fix_imports import FixImports
    from lib2to3.fixes.fix_print import FixPrint
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    class FixPrintStatement(FixPrint):
        """The print statement becomes a call of __python2_print__, which writes as the statement
        did (the float's text, the space between values, the trailing comma). A statement with
        several values becomes one call per value, so that each value is written before the next
        is evaluated (print items, items.pop()); the file after >> is evaluated once."""

        def transform(self, node, results):
            bare = results.get("bare")
            if bare:
                bare.replace(call(runtime.PRINT_NAME, [], prefix=bare.prefix))
                return None
            arguments = node.children[1:]
            trailing_comma = bool(arguments) and arguments[-1] == Comma()
            if trailing_comma:
                arguments = arguments[:-1]
            target = None
            if arguments and arguments[0].type == token.RIGHTSHIFT:
                target, arguments = arguments[1], arguments[3:]
            values = arguments[::2]
            if len(values) == 1 and target is None and not trailing_comma and self.is_empty_tuple(values[0]):
                # print () printed the empty tuple
                return call(runtime.PRINT_NAME, [detached(values[0])], prefix=node.prefix)
            if len(values) < 2:
                new = super().transform(node, results)
                keyword_leaf = (new or node).children[0]  # none when the statement printed one (x)
                keyword_leaf.replace(Name(runtime.PRINT_NAME, prefix=keyword_leaf.prefix))
                return new
            return self.one_call_per_value(node, target, values, trailing_comma)

        def one_call_per_value(self, node, target, values, trailing_comma):
            file_argument = None
            if target is not None:
                file_argument = detached(target)
                if not self.is_plain_name(target):
                    file_argument = assignment_expression(PRINT_FILE_NAME, file_argument)
            statements = []
            for index, value in enumerate(values):
                arguments = [detached(value)]
                if index < len(values) - 1 or trailing_comma:
                    arguments.append(keyword("end", String("' '")))
                if file_argument is not None:
                    arguments.append(keyword("file", file_argument))
                    file_argument = detached(target) if self.is_plain_name(target) else Name(PRINT_FILE_NAME)
                if statements:
                    statements.append(pytree.Leaf(token.SEMI, ";"))
                prefix = node.prefix if index == 0 else kept_breaks(value.prefix, " ")
                statements.append(call(runtime.PRINT_NAME, arguments, prefix=prefix))
            return pytree.Node(syms.simple_stmt, statements)

        @staticmethod
        def is_empty_tuple(node):
            return node.type == syms.atom and len(node.children) == 2 and node.children[0].value == "("

        @staticmethod
        def is_plain_name(node):
            """A name or a dotted name (sys.stderr), which evaluating again changes nothing."""
            if node.type == token.NAME:
                return True
            return node.type == syms.power and node.children[0].type == token.NAME and all(
                trailer.type == syms.trailer and trailer.children[0].value == "."
                for trailer in node.children[1:])

    class FixListComprehensionScope(fixer_base.BaseFix):
        """A list comprehension's variables belong to the enclosing function or module, as in
        Python 2: [w for w in names] becomes
        [w for __python2_bound_w__ in names if [(w := __python2_bound_w__)]], so that w is set
        before each condition and value, and keeps the last one afterwards. Python 3 allows this
        binding neither in a class body nor inside the "in" part of another comprehension; there
        the variables stay the comprehension's own."""

        PATTERN = "atom< '[' listmaker< any comp_for< any* > > ']' >"
        # The comprehensions that had a scope of their own in Python 2: a generator expression and
        # set and dict comprehensions.
        scoped = {syms.testlist_gexp, syms.dictsetmaker, syms.argument}

        def transform(self, node, results):
            if not self.may_bind(node):
                return None
            clause = node.children[1].children[1]
            while clause.type in (syms.comp_for, syms.comp_if):
                if clause.type == syms.comp_for:
                    self.bind_in_scope(clause)
                clause = clause.children[-1]
            return None

        def may_bind(self, node):
            child, parent = node, node.parent
            while parent is not None:
                if parent.type == syms.comp_for and self.is_iterable(parent, child):
                    return False
                if parent.type in self.scoped and any(c.type == syms.comp_for for c in parent.children):
                    return False
                if parent.type in (syms.funcdef, syms.lambdef) and child is parent.children[-1]:
                    return True
                if parent.type == syms.classdef and child is parent.children[-1]:
                    return False
                child, parent = parent, parent.parent
            return True

        @staticmethod
        def is_iterable(comp_for, child):
            index = comp_for.children.index(child)
            return index > 0 and comp_for.children[index - 1].type == token.NAME and \
                comp_for.children[index - 1].value == "in"

        def bind_in_scope(self, comp_for):
            """for x, y in items ... becomes for __python2_bound_x__, __python2_bound_y__ in items
            if [(x := __python2_bound_x__), (y := __python2_bound_y__)] ..."""
            in_index = next(index for index, child in enumerate(comp_for.children)
                            if child.type == token.NAME and child.value == "in")
            bindings = []
            for leaf in self.target_names(comp_for.children[in_index - 1]):
                name = leaf.value
                leaf.value = BOUND_NAME % name
                leaf.changed()
                if bindings:
                    bindings.append(pytree.Leaf(token.COMMA, ","))
                bindings.append(assignment_expression(name, Name(leaf.value), prefix=" " if bindings else ""))
            if not bindings:
                return
            binding_list = pytree.Node(syms.atom, [
                pytree.Leaf(token.LSQB, "[", prefix=" "), joined(bindings, syms.listmaker), pytree.Leaf(token.RSQB, "]")])
            rest = comp_for.children[in_index + 2:]  # the clauses after the iterable
            for child in rest:
                child.remove()
            comp_for.append_child(pytree.Node(syms.comp_if, [Name("if", prefix=" "), binding_list] + rest))

        @staticmethod
        def target_names(target):
            """The names that the loop assigns: in a tuple or list of targets too, but not the
            names inside an attribute or item target (obj.x, items[i])."""
            if target.type == token.NAME:
                return [target]
            if target.type in (syms.exprlist, syms.testlist_gexp, syms.listmaker) or (
                    target.type == syms.atom and target.children[0].value in "(["):
                names = []
                for child in target.children:
                    names += FixListComprehensionScope.target_names(child)
                return names
            return []

    class FixBareTuples(fixer_base.BaseFix):
        """The bare tuple that a list comprehension's for clause goes over takes the parentheses
        that Python 3 needs, in every clause: [(a, b) for a in 1, 2 for b in 3, 4]."""

        PATTERN = "testlist_safe< any* >"

        def transform(self, node, results):
            node.insert_child(0, pytree.Leaf(token.LPAR, "(", prefix=node.prefix))
            node.children[1].prefix = ""
            node.append_child(pytree.Leaf(token.RPAR, ")"))

    class FixRenamedModules(FixImports):
        """import ConfigParser becomes import configparser as ConfigParser: the name the script
        uses stays bound to the module, where lib2to3 renames its uses and misses some (on the
        import's own line, or after the script assigns the name too). cPickle, StringIO and
        cStringIO stay: they are modules of the runtime (cPickle's errors are not pickle's, and
        io's files in memory are not Python 2's), and so do UserList and UserString, whose
        classes have Python 2's methods (collections' have Python 3's)."""

        mapping = {old: new for old, new in FixImports.mapping.items()
                   if old not in ("cPickle", "StringIO", "cStringIO", "UserList", "UserString")}

        def transform(self, node, results):
            module = results.get("module_name")
            if module is None:
                return None  # a use of the module's name, which stays as it is
            if "name_import" not in results:
                return super().transform(node, results)  # from X import ..., import X as Y
            old_name = module.value
            module.replace(pytree.Node(syms.dotted_as_name, [
                Name(self.mapping[old_name], prefix=module.prefix), Name("as", prefix=" "),
                Name(old_name, prefix=" ")]))
            if "multiple_imports" in results:
                results = self.match(node)
                if results:
                    self.transform(node, results)
            return None

    return [FixBareTuples, FixListComprehensionScope, FixPrintStatement, FixRenamedModules]
