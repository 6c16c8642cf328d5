"""The module ConfigParser as world scripts know it from Python 2.

The engine loads this module into the embedded interpreter as "python2_configparser";
configparser_module() gives what python2_modules makes the module ConfigParser of, at its
first use (loading Python 3's configparser at once would lengthen the game's start). Python 2's
parsers read files as Python 3's do not: a name given twice takes the later value, a ";" after a
space starts a comment, an empty line inside a value is left out, and a file's bytes are its
text. Its ConfigParser took any value and replaced only %(name)s, leaving a lone "%" as it is; its
SafeConfigParser is Python 3's ConfigParser.
"""

import collections


def configparser_module():
    import configparser

    class Python2Interpolation(configparser.LegacyInterpolation):
        """Python 2's ConfigParser interpolation (without the notice that Python 3 gives of it)."""

        def __init__(self):
            pass

    class RawConfigParser(configparser.RawConfigParser):
        interpolation = configparser.Interpolation

        def __init__(self, defaults=None, dict_type=collections.OrderedDict, allow_no_value=False):
            super().__init__(defaults, dict_type, allow_no_value, strict=False,
                             inline_comment_prefixes=(";",), interpolation=self.interpolation())

        def read(self, filenames, encoding="latin-1"):
            return super().read(filenames, encoding)

        def _join_multiline_values(self):
            for options in [self._defaults, *self._sections.values()]:
                for name, value in options.items():
                    if isinstance(value, list):  # the lines of a value being read: empty ones are left out
                        options[name] = value[:1] + [line for line in value[1:] if line]
            super()._join_multiline_values()

    class ConfigParser(RawConfigParser):
        interpolation = Python2Interpolation

    class SafeConfigParser(ConfigParser):
        interpolation = configparser.BasicInterpolation

        def set(self, section, option, value=None):
            if not isinstance(value, str) and not (value is None and self._allow_no_value):
                raise TypeError("option values must be strings")
            super().set(section, option, value)

    return configparser, dict(RawConfigParser=RawConfigParser, ConfigParser=ConfigParser,
                              SafeConfigParser=SafeConfigParser)
