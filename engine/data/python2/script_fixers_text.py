"""The fixers of script_translation for text and attributes: string literals, str(), int() of a
text in a base, the methods of str, list and dict whose meaning changed, and the attributes that
Python 3 renamed or dropped (an exception's message, a method's im_func, im_self and im_class, an
iterator's next) or whose value Python 2 gave otherwise (the __name__ of a class).

The engine loads this module into the embedded interpreter as "script_fixers_text"; fixers()
defines the classes when the translator is made (see script_fixer_nodes).
"""

import codecs
import re

import python2_builtins as runtime
from script_fixer_nodes import attribute_call, is_assigned_attribute, is_method_trailer, rebuilt_power

# The source encoding that a comment on the first or second line declares.
_CODING = re.compile(r"^[ \t\f]*#.*?coding[:=][ \t]*([-\w.]+)")


def declared_encoding(source):
    for line in source.split("\n", 2)[:2]:
        found = _CODING.match(line)
        if found:
            return found.group(1)
        if line.strip() and not line.lstrip().startswith("#"):
            break
    return None


def fixers():
    from lib2to3 import fixer_base
    from lib2to3.fixer_util import Call, Name, Number
    from lib2to3.fixes.fix_numliterals import FixNumliterals
    from lib2to3.pgen2 import token
    from lib2to3.pygram import python_symbols as syms

    class FixStringLiterals(fixer_base.BaseFix):
        """A unicode literal (u'...', or any literal after "from __future__ import
        unicode_literals") becomes __python2_unicode_text__('...'), a unicode text; its
        characters beyond ASCII are read in the encoding that the script declares, as Python 2
        read them. A byte literal ('...' or b'...') stays a str of its bytes, where "\\u" is no
        escape. Adjacent literals join into one text as they did."""

        PATTERN = "STRING | atom< STRING STRING+ >"

        def start_tree(self, tree, filename):
            super().start_tree(tree, filename)
            self.unicode_literals = "unicode_literals" in tree.future_features
            self.encoding = declared_encoding(self.first_lines(tree))

        @staticmethod
        def first_lines(tree, count=2):
            text = ""
            for leaf in tree.leaves():
                text += leaf.prefix + leaf.value
                if text.count("\n") >= count:
                    break
            return text

        def match(self, node):
            """One literal, or the adjacent literals of an atom, once."""
            if node.type == token.STRING:
                inside = node.parent is not None and node.parent.type == syms.atom and \
                    all(child.type == token.STRING for child in node.parent.children)
                return {} if inside else {"literals": [node]}
            is_joined = all(child.type == token.STRING for child in node.children)
            return {"literals": node.children} if is_joined else {}

        def transform(self, node, results):
            literals = results["literals"]
            is_unicode = any(self.is_unicode(literal.value) for literal in literals)
            for literal in literals:
                literal.value = self.as_python3(literal.value, is_unicode)
                literal.changed()
            if not is_unicode or self.is_docstring(node):
                return None
            text = node.clone()
            text.prefix = ""
            return Call(Name(runtime.UNICODE_TEXT_NAME), [text], prefix=node.prefix)

        def is_unicode(self, value):
            first = value[0].lower()
            return first == "u" or (self.unicode_literals and first != "b")

        def as_python3(self, value, is_unicode):
            quote = min(index for index in (value.find("'"), value.find('"')) if index >= 0)
            prefix, body = value[:quote].lower().replace("u", "").replace("b", ""), value[quote:]
            if not is_unicode:
                if "r" not in prefix and "\\" in body:
                    body = "\\\\".join(self.byte_escapes(part) for part in body.split("\\\\"))
                return prefix + body
            if self.encoding and not body.isascii():
                try:
                    body = body.encode("latin-1").decode(self.encoding)
                except (LookupError, UnicodeError):
                    pass  # Python 2 refused the script; compiling it here says nothing more useful
            if "r" in prefix and "\\u" in body.lower() and "\n" not in body:
                return repr(self.raw_unicode(prefix + body))
            return prefix + body

        @staticmethod
        def byte_escapes(part):
            """A part of a byte string's text between escaped backslashes, with Python 2's escapes:
            \\u, \\U and \\N are none, and an octal escape beyond \\377 keeps its lowest 8 bits."""
            part = re.sub(r"\\([uUN])", r"\\\\\1", part)
            return re.sub(r"\\([4-7][0-7][0-7])", lambda found: "\\x%02x" % (int(found.group(1), 8) & 0xFF), part)

        @staticmethod
        def raw_unicode(literal):
            """The text of ur'...', where Python 2 read \\u and \\U escapes all the same."""
            import ast
            raw = ast.literal_eval(literal)
            return codecs.decode(raw.encode("raw_unicode_escape"), "raw_unicode_escape")

        @staticmethod
        def is_docstring(node):
            """The first statement of an indented block: a function's or class's documentation,
            which stays a literal."""
            statement = node.parent
            return statement is not None and statement.type == syms.simple_stmt and \
                node is statement.children[0] and statement.prev_sibling is not None and \
                statement.prev_sibling.type == token.INDENT

    class FixNumberLiterals(FixNumliterals):
        """An integer literal loses the L of a long, and an octal one (017) gets Python 3's 0o:
        0777L is 0o777. A long whose attribute is read (7L.__index__) keeps a space before the
        dot, without which Python 3 would read a float."""

        def transform(self, node, results):
            value = node.value.rstrip("Ll")
            if value.startswith("0") and value.isdigit() and value.strip("0"):
                value = "0o" + value[1:]
            after = node.next_sibling
            if value != node.value and after is not None and after.type == syms.trailer and \
                    after.children[0].value == "." and not after.children[0].prefix:
                after.children[0].prefix = " "
            return Number(value, prefix=node.prefix)

    class FixTextConversions(fixer_base.BaseFix):
        """str(x) becomes __python2_str__(x), which gives a float's text as Python 2 did. Anywhere
        else str is the type itself (passed, returned, compared, a key), as in Python 2. bytes is
        str, as in Python 2."""

        PATTERN = "power< ('str' | 'bytes') trailer< '(' any* ')' > any* >"

        def transform(self, node, results):
            name = node.children[0]
            name.replace(Name(runtime.STR_NAME, prefix=name.prefix))

    class FixIntegerBase(fixer_base.BaseFix):
        """int(text, base) and long(text, base) become __python2_int__(text, base), which reads
        017 as an octal number with base 0, as Python 2 did."""

        BM_compatible = True
        PATTERN = "power< (name='int' | name='long') trailer< '(' arglist< any ',' any > ')' > any* >"

        def transform(self, node, results):
            name = results["name"]
            name.replace(Name(runtime.INT_NAME, prefix=name.prefix))

    class FixPython2Attributes(fixer_base.BaseFix):
        """Reading x.name becomes __python2_attribute__(x, 'name') for the attributes whose meaning
        Python 3 changed or that it dropped, called or not. The methods of str whose meaning
        changed, list.sort and the methods of dict (keys, iteritems, has_key ...) have Python 2's
        meaning on a byte string, a list or a mapping, and on str, list or dict themselves
        (map(str.upper, words)). x.message of an exception without an attribute of that name is
        Python 2's message (its one argument, else ""). x.im_func, x.im_self and x.im_class read a
        method's function, its instance and its class (None and the defining class for a function
        read from a class, whose __func__ and __self__ are its im_func and im_self), x.__name__ of
        a class of errors is its Python 2 name, and x.next of an iterator its __next__. Any other
        object reads its own attribute (a script's class with a has_key or next of its own);
        assigning such an attribute stays as it is."""

        PATTERN = "power< any+ trailer< '.' (%s) > any* >" % " | ".join(
            repr(name) for name in sorted(runtime.TRANSLATED_ATTRIBUTES))

        def transform(self, node, results):
            last = len(node.children) - 1

            def read(index):
                return is_method_trailer(node.children[index], runtime.TRANSLATED_ATTRIBUTES) and \
                    not (index == last and is_assigned_attribute(node))
            return rebuilt_power(node, read, lambda subject, index: attribute_call(runtime.ATTRIBUTE_NAME, subject,
                                                                                   node.children[index]))

    return [FixStringLiterals, FixNumberLiterals, FixTextConversions, FixIntegerBase, FixPython2Attributes]
