"""The module json of world scripts, as Python 2 had it.

The engine loads this module into the embedded interpreter as "python2_json". Python 2's json
read a byte string in UTF-8 (or the encoding given) and wrote it so: json.dumps({'name':
'caf\\xc3\\xa9'}) wrote "caf\\u00e9", and with ensure_ascii=False the bytes themselves. It loaded
every text as unicode text, and an indented dump kept ", " before each line end.
"""

import python2_unicode
from python2_ordering import sorted_list
from python2_unicode import Unicode


def _texts_decoded(value, encoding, found_unicode, sort_keys, inside=()):
    """The value for Python 3's json: its byte strings decoded (when an encoding is given), its
    tuples lists, its dicts' keys in Python 2's order when sort_keys. found_unicode records
    whether unicode text was met."""
    kind = type(value)  # (isinstance would read __class__ through a class's __getattribute__)
    if issubclass(kind, str):
        if issubclass(kind, Unicode):
            found_unicode.append(True)
        elif encoding is not None and not value.isascii():
            return python2_unicode.decode_bytes(value, encoding)
        return value
    if not issubclass(kind, (list, tuple, dict)):
        return value
    if id(value) in inside:
        raise ValueError("Circular reference detected")
    inside = inside + (id(value),)
    if issubclass(kind, dict):
        items = sorted_list(value.items(), key=lambda item: item[0]) if sort_keys else value.items()
        return {_texts_decoded(key, encoding, found_unicode, sort_keys, inside):
                _texts_decoded(item, encoding, found_unicode, sort_keys, inside) for key, item in items}
    return [_texts_decoded(item, encoding, found_unicode, sort_keys, inside) for item in value]


def dumps(obj, *, encoding="utf-8", ensure_ascii=True, indent=None, separators=None, sort_keys=False, default=None,
          **keywords):
    """json.dumps of Python 2; sort_keys puts the keys in Python 2's order, also those of what
    default gives."""
    import json
    if indent is not None and separators is None:
        separators = (", ", ": ")
    found_unicode = []

    def prepared(value):
        return _texts_decoded(value, encoding if ensure_ascii else None, found_unicode, sort_keys)
    result = json.dumps(prepared(obj), ensure_ascii=ensure_ascii, indent=indent, separators=separators,
                        default=None if default is None else lambda value: prepared(default(value)), **keywords)
    return python2_unicode.unicode_text(result) if found_unicode and not ensure_ascii else result


def _unicode_texts(value):
    """What Python 3's json loaded, with its texts unicode text."""
    if isinstance(value, str):
        return python2_unicode.unicode_text(value)
    if type(value) in (list, tuple):  # tuples: the pairs given to an object_pairs_hook
        return type(value)(_unicode_texts(item) for item in value)
    if type(value) is dict:
        return {_unicode_texts(key): _unicode_texts(item) for key, item in value.items()}
    return value


def _hook_with_unicode_texts(hook):
    return None if hook is None else lambda loaded: hook(_unicode_texts(loaded))


def loads(s, encoding=None, *, object_hook=None, object_pairs_hook=None, **keywords):
    import json
    if not isinstance(s, Unicode):
        s = python2_unicode.decode_bytes(s, encoding or "utf-8")
    return _unicode_texts(json.loads(s, object_hook=_hook_with_unicode_texts(object_hook),
                                     object_pairs_hook=_hook_with_unicode_texts(object_pairs_hook), **keywords))


def dump(obj, fp, **keywords):
    fp.write(dumps(obj, **keywords))


def load(fp, **keywords):
    return loads(fp.read(), **keywords)


def _json():
    import json
    return json, dict(dumps=dumps, loads=loads, dump=dump, load=load)


LIBRARIES = {"json": _json}
