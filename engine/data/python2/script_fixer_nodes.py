"""Helpers that the fixers of script_translation build syntax nodes with.

The engine loads this module into the embedded interpreter as "script_fixer_nodes". lib2to3 is
imported only when a helper first runs, which is when the translator is made: loading it costs a
good part of a tenth of a second that the game's start need not wait for.
Translated code keeps the line breaks inside an expression (and the comments before them), so that
every line keeps its number in tracebacks.
"""


def kept_breaks(prefix, otherwise):
    return prefix if "\n" in prefix else otherwise


def detached(node, prefix=""):
    """A copy of the node for a new place: a first operand, whose prefix went to the node that
    replaces the expression."""
    copy = node.clone()
    copy.prefix = prefix
    return copy


def following(node):
    """A copy of the node as a later argument of a call."""
    return detached(node, kept_breaks(node.prefix, " "))


def comma(prefix=""):
    from lib2to3 import pytree
    from lib2to3.pgen2 import token
    return pytree.Leaf(token.COMMA, ",", prefix=kept_breaks(prefix, ""))


def joined(children, kind):
    from lib2to3 import pytree
    return children[0] if len(children) == 1 else pytree.Node(kind, children)


def call(name, arguments, prefix=None):
    """name(arguments...): the arguments are nodes, separated by commas here."""
    from lib2to3.fixer_util import Call, Name
    separated = []
    for argument in arguments:
        if separated:
            separated.append(comma())
        separated.append(argument)
    return Call(Name(name), separated, prefix=prefix)


def operator_call(name, left, operator, right, prefix=None):
    """name(left, right) in place of "left operator right": a line break before the operator
    stays before the comma."""
    from lib2to3.fixer_util import Call, Name
    return Call(Name(name), [left, comma(operator.prefix), following(right)], prefix=prefix)


def assignment_expression(name, value, prefix=""):
    """(name := value), where value is a node."""
    from lib2to3 import pytree
    from lib2to3.fixer_util import Name
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms
    value.prefix = " "
    return pytree.Node(syms.atom, [
        pytree.Leaf(token.LPAR, "(", prefix=prefix),
        pytree.Node(syms.namedexpr_test, [Name(name), pytree.Leaf(token.COLONEQUAL, ":=", prefix=" "), value]),
        pytree.Leaf(token.RPAR, ")")])


def keyword(name, value):
    """name=value as a call's argument; the value node is used as it is."""
    from lib2to3 import pytree
    from lib2to3.fixer_util import Name
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms
    return pytree.Node(syms.argument, [Name(name, prefix=" "), pytree.Leaf(token.EQUAL, "="), value])


def is_method_trailer(trailer, names):
    """Whether the trailer is ".name" for one of the names."""
    from lib2to3.pygram import python_symbols as syms
    return (trailer.type == syms.trailer and trailer.children[0].value == "." and
            trailer.children[1].value in names)


def is_assigned_attribute(power):
    """Whether the last trailer of the power node (a.b.name) is an attribute that is assigned or
    deleted: the target of =, of an augmented assignment, of del, for or as."""
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms
    # Where a name, or a tuple of names, is a target of an assignment.
    groupings = {syms.atom, syms.testlist_star_expr, syms.exprlist, syms.testlist_gexp, syms.testlist,
                 syms.star_expr}
    child, parent = power, power.parent
    while parent.type in groupings:
        child, parent = parent, parent.parent
    after, before = child.next_sibling, child.prev_sibling
    if parent.type == syms.expr_stmt:
        return after is not None and (after.type == syms.annassign or
                                      after.value.endswith("=") and after.value != "==")
    return parent.type == syms.del_stmt or (before is not None and before.type == token.NAME
                                            and before.value in ("for", "as"))


def attribute_call(function, subject, trailer):
    """function(subject, 'name') in place of subject.name, where trailer is ".name"; a line break
    before the dot stays before the comma."""
    from lib2to3.fixer_util import Call, Name, String
    name = trailer.children[1].value
    return Call(Name(function), [subject, comma(trailer.prefix), String(repr(name), prefix=" ")])


def rebuilt_power(node, wanted, replace):
    """The power node (a.b(c).d ...) rebuilt from its first part: where wanted(index) holds,
    replace(subject, index) gives the node that takes the place of everything before the trailer
    at index and that trailer; the other trailers are kept."""
    from lib2to3.pygram import python_symbols as syms
    children = [detached(node.children[0])]
    for index in range(1, len(node.children)):
        if wanted(index):
            children = [replace(joined(children, syms.power), index)]
        else:
            children.append(node.children[index].clone())
    new = joined(children, syms.power)
    new.prefix = node.prefix
    return new
