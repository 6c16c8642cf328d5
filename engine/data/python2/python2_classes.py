"""The class statement of world scripts, with Python 2's meaning.

The engine loads this module into the embedded interpreter as "python2_classes". A class
statement of a translated script calls build_class. A class without bases and without a
metaclass, or whose bases are all such classes, was an old-style class in Python 2: here its
type is ClassicClass, which looks attributes up depth first, left to right, through its bases
(the order Python 2 gave them, where Python 3's would take a diamond's shared base last),
ignores __slots__ and makes a property read-only in the class: assigning the attribute sets it
on the instance. Every class gets Python 2's special methods (__cmp__, __div__, __nonzero__,
__getslice__, an iterator's next ...) turned into the ones Python 3 calls, keeps the inherited hash
when it defines __eq__ (an old-style instance whose class has __eq__ or __cmp__ and no hash is
unhashable; a hash that the class sets to None itself stays None), and derives no != from an
__eq__ of its own; a subclass of set or frozenset keeps its class through the operations that make
a new set, as in Python 2.
Python 3 raises only instances of BaseException, and Python 2 raised old-style instances too: an
old-style class derives from ClassicInstance, which no __bases__ shows. A class with old-style and
built-in bases (class Stack(Mixin, list)) cannot also be a BaseException, so it derives from twins
of its old-style bases, plain copies that follow their originals. An exception class whose
__init__ leaves the base class's out has no args, as in Python 2.
Python 2 read an old-style instance's attributes, its special methods among them, on the instance,
then its class and bases, then through the class's __getattr__ (classic_attribute): behind a class
with a __getattr__, the hidden root ClassicInstanceWithGetattr reaches the special methods that the
class lacks that way (python2_special_methods).
"""

import builtins
import copyreg
import types
import weakref

import python2_hashing as hashing
from python2_numbers import ClassicDivisor
import python2_special_methods as special_methods
import python2_text as text

ORIGINAL = "__python2_original__"  # on a twin: the old-style class it copies
_REAL_BASES = type.__dict__["__bases__"]
# An old-style class: a weak reference to its twin, once a class has needed one (the classes that
# derive from the twin keep it). Empty, the common case, it costs the class's methods no look-up.
_TWINS = weakref.WeakKeyDictionary()
_TWIN_ENTRIES = _TWINS.data


def _existing_twin(cls):
    entry = _TWINS.get(cls)
    return None if entry is None else entry()


def is_classic(kind):
    """Whether the class is old-style: of type ClassicClass, but not a new-style class with
    old-style bases, whose type derives from it."""
    return isinstance(kind, ClassicClass) and not isinstance(kind, NewStyleClassWithClassicBases)


hashing.is_classic = is_classic


class ClassicProperty:
    """A property of an old-style class: it reads through its getter, but an instance's own
    attribute of the same name, which an assignment sets, comes first."""

    def __init__(self, original):
        self.original = original

    def __get__(self, instance, owner=None):
        return self.original if instance is None else self.original.__get__(instance, owner)


# In the class's __dict__ it stands for the property: shown as one.
ClassicProperty.__name__ = ClassicProperty.__qualname__ = "property"
ClassicProperty.__module__ = "builtins"


class _NotInherited:
    """An attribute of BaseException that old-style instances did not have (args, __setstate__):
    it reads as missing until the instance sets its own."""

    def __set_name__(self, owner, name):
        self.name = name

    def __get__(self, instance, owner=None):
        if instance is None:
            raise AttributeError("class %s has no attribute '%s'" % (owner.__name__, self.name))
        raise AttributeError("%s instance has no attribute '%s'" % (type(instance).__name__, self.name))


class ClassicInstance(BaseException):
    """The hidden root of old-style classes, which makes their instances raisable. Otherwise an
    instance has what Python 2's had: no args, no arguments for a class without __init__, the
    text <module.Name instance at 0x...>, and copies made as of any object."""

    args = _NotInherited()
    # BaseException's, which would set a copy's state through the class's __setattr__: Python 2
    # put the state of an instance whose class has no __setstate__ into its __dict__.
    __setstate__ = _NotInherited()

    def __init__(self, *arguments, **keywords):
        if arguments or keywords:
            raise TypeError("this constructor takes no arguments")

    def __repr__(self):
        kind = type(self)
        return "<%s.%s instance at 0x%x>" % (kind.__module__, kind.__name__, id(self))

    def __str__(self):
        return repr(self)

    def __next__(self):
        """Every old-style instance is an iterator, as in Python 2, whose next is looked up at each
        step (also through __getattr__); one without a next fails at its first step."""
        try:
            method = classic_attribute(self, "next")
        except AttributeError:
            raise TypeError("instance has no next() method") from None
        return method()

    # Copied and pickled as Python 2 copied and pickled an old-style instance (its methods read as
    # Python 2's hasattr read them, through __getattr__ too): made anew by calling the class with
    # what __getinitargs__ gives, or without __init__ (BaseException's way would call the class
    # with the instance's args), then given what __getstate__ gives, else its attributes, which go
    # into its __dict__ unless the class has a __setstate__. The root has no __copy__ of its own:
    # an instance has one only where its class defines it, as in Python 2, so that a library that
    # copies what has a __copy__ (itertools.tee) shares an old-style iterator, as Python 2 did.
    def __reduce_ex__(self, protocol=0):
        maker, arguments = _maker_of(self)
        return maker, arguments, _state_of(self)

    __reduce__ = __reduce_ex__


def _maker_of(instance):
    """What makes a new instance of the old-style instance's class, and its arguments: the class
    with what __getinitargs__ gives, else the making without __init__."""
    arguments = python2_method(instance, "__getinitargs__")
    if arguments is None:
        return copyreg.__newobj__, (type(instance),)
    return type(instance), tuple(arguments())


def _state_of(instance):
    """What __getstate__ gives, else the instance's attributes."""
    state = python2_method(instance, "__getstate__")
    return instance.__dict__ if state is None else state()


def python2_method(instance, name):
    """The instance's method of the name as Python 2 found it, else None (any error in looking it
    up means none, as Python 2's hasattr took it)."""
    try:
        return classic_attribute(instance, name)
    except Exception:
        return None


def classic_attribute(instance, name):
    """instance.name as Python 2 read an attribute of an old-style instance: the instance's own,
    else its class's or a base's, else what the class's __getattr__ gives; the hidden roots have
    nothing."""
    own = instance.__dict__
    if name in own:
        return own[name]
    cls = type(instance)
    getattr_method = None
    for kind in cls.__mro__:
        if kind in _ROOTS:
            break
        namespace = kind.__dict__
        if name in namespace:
            value = namespace[name]
            bind = getattr(type(value), "__get__", None)
            return value if bind is None else bind(value, instance, cls)
        if getattr_method is None:
            getattr_method = namespace.get("__getattr__")
    if getattr_method is None:
        raise AttributeError("%s instance has no attribute '%s'" % (cls.__name__, name))
    return getattr_method.__get__(instance, cls)(name)


def classic_class_attribute(cls, name):
    """cls.name as Python 2 read an attribute of an old-style class: its own or a base's; the hidden
    roots have nothing."""
    for kind in cls.__mro__:
        if kind in _ROOTS:
            break
        if name in kind.__dict__:
            return getattr(cls, name)
    raise AttributeError("class %s has no attribute '%s'" % (cls.__name__, name))


# The hidden root between an old-style class that has a __getattr__ and ClassicInstance: the
# special methods that the class lacks, reached as Python 2 reached them.
_FORWARDING_METHODS = special_methods.forwarding_methods(classic_attribute, ClassicInstance.__repr__)
ClassicInstanceWithGetattr = type.__new__(type, "instance", (ClassicInstance,), dict(_FORWARDING_METHODS, __slots__=()))
FORWARDED_NAMES = frozenset(_FORWARDING_METHODS)

# Seen only in an old-style class's order of bases and in its instances' methods: named as Python
# 2's type of old-style instances.
for _root in (ClassicInstance, ClassicInstanceWithGetattr):
    _root.__name__ = _root.__qualname__ = "instance"
    _root.__module__ = "builtins"
    for _method in vars(_root).values():
        if isinstance(_method, types.FunctionType):
            _method.__qualname__ = "instance." + _method.__name__
    text.name_type(_root, "instance")
_HIDDEN_ROOTS = (ClassicInstance, BaseException, object)
_ROOTS = frozenset(_HIDDEN_ROOTS + (ClassicInstanceWithGetattr,))


class ClassicClass(type):
    """The type of the old-style classes of world scripts."""

    def __new__(mcls, name, bases, namespace, **keywords):
        classic = all(is_classic(base) for base in bases)
        if classic:
            slots = namespace.pop("__slots__", None)
            for key, value in namespace.items():
                if isinstance(value, property):
                    namespace[key] = ClassicProperty(value)
            bases = bases or (ClassicInstance,)
        elif not any(issubclass(base, BaseException) for base in bases if not is_classic(base)):
            bases = tuple(_twin(base) if is_classic(base) else base for base in bases)
        if not classic and mcls is ClassicClass:
            mcls = NewStyleClassWithClassicBases
        cls = super().__new__(mcls, name, bases, namespace, **keywords)
        if classic and slots is not None:
            type.__setattr__(cls, "__slots__", slots)  # kept as a plain attribute
        return cls

    @property
    def __bases__(cls):
        return tuple(base.__dict__.get(ORIGINAL, base) for base in _REAL_BASES.__get__(cls)
                     if base is not ClassicInstance)

    @__bases__.setter
    def __bases__(cls, bases):
        _REAL_BASES.__set__(cls, tuple(bases) or (ClassicInstance,))

    def __setattr__(cls, name, value):
        type.__setattr__(cls, name, value)
        twin = _existing_twin(cls) if _TWIN_ENTRIES else None
        if twin is not None:
            type.__setattr__(twin, name, value)
        if name == "__getattr__":
            cls.__bases__ = cls.__bases__  # the order of bases again, with the hidden root it now needs
        elif name in _COMPARING and is_classic(cls) and cls.__hash__ is object.__hash__:
            cls.__hash__ = _unhashable_instance

    def __delattr__(cls, name):
        type.__delattr__(cls, name)
        twin = _existing_twin(cls) if _TWIN_ENTRIES else None
        if twin is not None:
            type.__delattr__(twin, name)
        if name == "__getattr__":
            cls.__bases__ = cls.__bases__

    def __instancecheck__(cls, value):
        if type.__instancecheck__(cls, value):
            return True
        twin = _existing_twin(cls) if _TWIN_ENTRIES else None
        return twin is not None and type.__instancecheck__(twin, value)

    def __subclasscheck__(cls, kind):
        if type.__subclasscheck__(cls, kind):
            return True
        twin = _existing_twin(cls) if _TWIN_ENTRIES else None
        return twin is not None and type.__subclasscheck__(twin, kind)

    def __str__(cls):
        if not is_classic(cls):
            return super().__str__()
        return "%s.%s" % (cls.__module__, cls.__name__)

    def __repr__(cls):
        if not is_classic(cls):
            return super().__repr__()
        return "<class %s.%s at 0x%x>" % (cls.__module__, cls.__name__, id(cls))

    def mro(cls):
        if not is_classic(cls):
            order = super().mro()
            if ClassicInstance in order:
                # A new-style exception class with old-style bases: BaseException's methods come
                # before those that old-style instances have in its place, and its special methods
                # are its type's, as those of new-style classes were.
                order.remove(ClassicInstance)
                order.insert(len(order) - 1, ClassicInstance)
                if ClassicInstanceWithGetattr in order:
                    order.remove(ClassicInstanceWithGetattr)
            return order
        order = []

        def visit(kind):
            if kind not in _HIDDEN_ROOTS and kind not in order:
                order.append(kind)
                for base in _REAL_BASES.__get__(kind):
                    visit(base)
        visit(cls)
        if not _derives_from(cls, ClassicInstance):
            return order + [object]  # a twin
        if any("__getattr__" in kind.__dict__ for kind in order):
            order.append(ClassicInstanceWithGetattr)
        return order + list(_HIDDEN_ROOTS)


def _derives_from(cls, base):
    """Whether base is among the bases of cls, read before cls has its method resolution order."""
    return cls is base or any(_derives_from(parent, base) for parent in _REAL_BASES.__get__(cls))


def _twin(cls):
    """A copy of the old-style class that derives from object, for a class that also has built-in
    bases: its attributes are the class's, and an assignment to the class reaches the twin too."""
    twin = _existing_twin(cls)
    if twin is None:
        namespace = {key: value for key, value in cls.__dict__.items()
                     if key not in ("__dict__", "__weakref__", "__slots__")}
        namespace.update(__qualname__=cls.__qualname__, **{ORIGINAL: cls})
        bases = tuple(_twin(base) for base in _REAL_BASES.__get__(cls) if base is not ClassicInstance)
        twin = type.__new__(ClassicClass, cls.__name__, bases or (object,), namespace)
        if "__slots__" in cls.__dict__:
            type.__setattr__(twin, "__slots__", cls.__slots__)
        _TWINS[cls] = weakref.ref(twin)
    return twin


class NewStyleClassWithClassicBases(ClassicClass):
    """The type of a new-style class with old-style bases, which must derive from theirs."""


# The types show as Python 2's of old-style classes did: <type 'classobj'>.
for _kind in (ClassicClass, NewStyleClassWithClassicBases):
    _kind.__name__ = _kind.__qualname__ = "classobj"
    _kind.__module__ = "builtins"

_build_class = builtins.__build_class__
_RENAMED_METHODS = {"__div__": "__truediv__", "__rdiv__": "__rtruediv__", "__idiv__": "__itruediv__",
                    "next": "__next__"}
_SLICE_METHODS = {"__getslice__": "__getitem__", "__setslice__": "__setitem__",
                  "__delslice__": "__delitem__"}


def build_class(body, name, *bases, **keywords):
    """The class statement: classes of world scripts take their Python 2 special methods."""
    if bases:
        classic = all(is_classic(base) for base in bases)
    else:
        classic = "__metaclass__" not in body.__globals__
    classic = classic and "metaclass" not in keywords
    if classic:
        keywords["metaclass"] = ClassicClass
    cls = _build_class(body, name, *bases, **keywords)
    # A body that assigns __hash__ names it (Python 3 sets None itself beside an __eq__).
    _adapt_class(cls, classic, "__hash__" in body.__code__.co_names)
    return cls


def old_style_class(name, bases, namespace):
    """The class that a script's class statement with these bases and this body makes where no base
    is new-style: for new.classobj, and for the old-style classes of Python 2's modules that the
    runtime writes in Python 3 (the body's functions, their class's methods)."""
    cls = ClassicClass(name, bases, namespace)
    _adapt_class(cls, is_classic(cls), "__hash__" in namespace)
    return cls


def _adapt_class(cls, classic, hash_given):
    """Gives the class its Python 2 special methods; hash_given tells whether its body set
    __hash__ itself."""
    own = cls.__dict__
    for python2_name, python3_name in _RENAMED_METHODS.items():
        if python2_name in own and python3_name not in own and not (classic and python2_name == "next"):
            method = own[python2_name]
            if python2_name == "next":
                method = _next_by_name
            elif python2_name in ("__div__", "__idiv__") and isinstance(method, types.FunctionType):
                method = _taking_divisor(method)
            setattr(cls, python3_name, method)
    if "__nonzero__" in own and "__bool__" not in own:
        cls.__bool__ = special_methods.truth_method(classic)
    if "__cmp__" in own:
        for name, outcome in special_methods.COMPARISONS_FROM_CMP.items():
            existing = getattr(cls, name, None)
            if existing is getattr(object, name) or existing is _FORWARDING_METHODS.get(name) or \
                    getattr(existing, "from_cmp", False):
                setattr(cls, name, _comparison_from_cmp(outcome))
    if "__eq__" in own and cls.__ne__ is object.__ne__:
        cls.__ne__ = _inequality_not_derived
    if not classic and "__init__" in own and "__new__" not in own and issubclass(cls, BaseException):
        cls.__new__ = _exception_new(cls)
    if own.get("__hash__", 0) is None and "__eq__" in own and not hash_given:
        del cls.__hash__  # Python 2 kept the inherited hash of a class that defined __eq__
    if classic and not _COMPARING.isdisjoint(own) and cls.__hash__ is object.__hash__:
        cls.__hash__ = _unhashable_instance
    elif not classic and cls.__hash__ is _unhashable_instance:
        cls.__hash__ = object.__hash__  # only old-style instances were refused
    if not classic and issubclass(cls, (set, frozenset)):
        _keeping_set_kind(cls, frozenset if issubclass(cls, frozenset) else set)
    for slice_name, item_name in _SLICE_METHODS.items():
        if classic and (slice_name in own or item_name in own):
            setattr(cls, item_name, _classic_item_method(item_name, slice_name, _own_item_method(cls, item_name)))
        elif slice_name in own:
            setattr(cls, item_name, _item_method_with_slices(slice_name, getattr(cls, item_name, None)))
    for value in own.values():
        if isinstance(value, types.FunctionType):
            text.DEFINING_CLASSES.setdefault(value, cls)


# The methods of an old-style class that made its instances unhashable unless it had a __hash__.
_COMPARING = frozenset({"__eq__", "__cmp__"})


def _unhashable_instance(self):
    """The hash of an old-style instance whose class compares but has no hash of its own."""
    raise TypeError("unhashable instance")


# The operations of set and frozenset that make a new set: Python 2 made it of the subclass of
# the set it was called on (without calling its __init__), and showed it as "Tags([1, 2])".
_NEW_SET_OPERATIONS = ("__or__", "__and__", "__sub__", "__xor__", "union", "intersection", "difference",
                       "symmetric_difference", "copy")


def _keeping_set_kind(cls, base):
    for name in _NEW_SET_OPERATIONS:
        if getattr(cls, name) is getattr(base, name):
            setattr(cls, name, _set_operation(base, getattr(base, name)))
    if cls.__repr__ is base.__repr__:
        cls.__repr__ = _set_repr


def _set_repr(self):
    """Tags([1, 2]); a set that shows again inside its own items shows as Tags(...), as in Python 2."""
    name = type(self).__name__
    return text.shown_once(self, lambda tags: "%s(%s)" % (name, text.repr_text(list(tags))), name + "(...)")


def _set_operation(base, operation):
    def operate(self, *others):
        result = operation(self, *others)
        if type(result) is not base:
            return result  # NotImplemented
        if base is frozenset:
            return frozenset.__new__(type(self), result)
        made = set.__new__(type(self))
        set.update(made, result)
        return made
    operate.__name__ = operate.__qualname__ = operation.__name__
    return operate


def _next_by_name(self):
    """__next__ of a new-style class that defines next: Python 2 looked next up at each step, so an
    iterator whose class replaces or deletes its next goes on with what the class has then (an
    old-style instance's is ClassicInstance.__next__)."""
    try:
        method = type(self).next
    except AttributeError:
        raise TypeError("'%s' object is not iterable" % type(self).__name__) from None
    return method(self)


def _taking_divisor(method):
    """__div__ or __idiv__ as Python 3 calls it: the divisor of "items[i] /= d" arrives as d,
    not as the ClassicDivisor that carries it there."""
    def divide(self, divisor):
        return method(self, divisor.divisor if type(divisor) is ClassicDivisor else divisor)
    divide.__name__, divide.__qualname__ = method.__name__, method.__qualname__
    return divide


def _exception_new(cls):
    """__new__ of an exception class with an __init__ of its own: Python 2 set an exception's
    args in BaseException.__init__ alone, so an __init__ that does not call it leaves them empty."""
    following = super(cls, cls).__new__

    def new(kind, *arguments, **keywords):
        return following(kind)
    return staticmethod(new)


def _inequality_not_derived(self, other):
    """!= of a class that defines __eq__ but not __ne__: Python 2 derived nothing from __eq__,
    so the other operand's __ne__ decides, else whether the two are one object."""
    return NotImplemented


def _comparison_from_cmp(outcome):
    def compare(self, other):
        result = self.__cmp__(other)
        return result if result is NotImplemented else outcome(result)
    compare.from_cmp = True
    return compare


def _item_method_with_slices(slice_name, item_method):
    """__getitem__ (or __setitem__, __delitem__) of a new-style class that passes a simple slice
    to the Python 2 slice method, with the bounds Python 2 gave it."""
    def item(self, key, *value):
        if special_methods.is_simple_slice(key):
            length = (lambda: len(self)) if hasattr(type(self), "__len__") else (lambda: None)
            return getattr(self, slice_name)(*special_methods.slice_bounds(key, length), *value)
        if item_method is None:
            raise TypeError("%r object is not subscriptable" % type(self).__name__)
        return item_method(self, key, *value)
    return item


def _own_item_method(cls, item_name):
    """The item method that the old-style class has (not the one that reaches it through
    __getattr__), as it was before it learnt slices, or None."""
    method = getattr(cls, item_name, None)
    if method is _FORWARDING_METHODS.get(item_name):
        return None
    return getattr(method, "__wrapped__", method)


def _classic_item_method(item_name, slice_name, item_method):
    """__getitem__ (or __setitem__, __delitem__) of an old-style class: a simple slice goes to the
    instance's slice method where it has one (also through __getattr__), else to the item method
    as a slice with the bounds that Python 2 gave."""
    def with_slice(self, key, value):
        if special_methods.is_simple_slice(key):
            bounds = special_methods.slice_bounds(key, lambda: classic_attribute(self, "__len__")())
            try:
                method = classic_attribute(self, slice_name)
            except AttributeError:
                key = slice(*bounds)
            else:
                return method(*bounds, *value)
        if item_method is None:
            raise AttributeError("%s instance has no attribute '%s'" % (type(self).__name__, item_name))
        return item_method(self, key, *value)

    # Items are read often: a key that is no slice goes straight to the item method.
    if item_name == "__setitem__":
        def item(self, key, value):
            if type(key) is slice or item_method is None:
                return with_slice(self, key, (value,))
            return item_method(self, key, value)
    else:
        def item(self, key):
            if type(key) is slice or item_method is None:
                return with_slice(self, key, ())
            return item_method(self, key)
    item.__wrapped__ = item_method
    return item


def method_attribute(subject, name):
    """A method's im_func, im_self or im_class, as Python 2 read it, for a bound method and
    for a method's function read from its class (an unbound method in Python 2)."""
    kind = type(subject)  # not isinstance, which would read __class__ through __getattribute__
    if issubclass(kind, types.MethodType):
        owner = subject.__self__
        return {"im_func": subject.__func__, "im_self": owner, "im_class": type(owner)}[name]
    defining = text.DEFINING_CLASSES.get(subject) if issubclass(kind, types.FunctionType) else None
    if defining is None:
        raise AttributeError("%r object has no attribute %r" % (type(subject).__name__, name))
    return {"im_func": subject, "im_self": None, "im_class": defining}[name]


class _InstanceTypeType(type):
    def __instancecheck__(cls, value):
        return is_classic(type(value))

    def __eq__(cls, other):
        return cls is other or (issubclass(type(other), type) and is_classic(other))

    def __ne__(cls, other):
        return not _InstanceTypeType.__eq__(cls, other)

    __hash__ = type.__hash__

    def __repr__(cls):
        return "<type 'instance'>"


class InstanceType(metaclass=_InstanceTypeType):
    """types.InstanceType: every instance of an old-style class is one, and the type of such an
    instance compares equal to it."""


InstanceType.__name__ = InstanceType.__qualname__ = "instance"
_InstanceTypeType.__name__ = _InstanceTypeType.__qualname__ = "type"  # as type(types.InstanceType) showed
InstanceType.__module__ = _InstanceTypeType.__module__ = "builtins"
