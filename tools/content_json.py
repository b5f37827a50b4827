"""Reading and writing content JSON the way the repository lays it out.

The layout: two-space indents, and any object or list printed on one line when that line,
with its indent, key and trailing comma, fits in 100 columns; otherwise one member a line.
Numbers keep the text they were written with ("1.0" stays "1.0"), and keys keep their order,
so loading a file and saving it again changes nothing.
"""

import json
import math

WIDTH = 100


class Number(str):
    """A number as written in the file."""


def number(value):
    """The text for a number given by a tool: whole numbers without a point, others with at
    most four decimals (so 0.1 + 0.2 does not come out as 0.30000000000000004)."""
    if isinstance(value, Number):
        return value
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"not a number: {value!r}")
    if not math.isfinite(value):
        raise ValueError(f"not a finite number: {value!r}")
    value = round(float(value), 4)
    if value == int(value):
        return Number(str(int(value)))
    return Number(repr(value))


def loads(text):
    return json.loads(text, parse_float=Number, parse_int=Number)


def load(path):
    with open(path, encoding="utf-8") as f:
        return loads(f.read())


def _inline(value):
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, bool):
        return "true" if value else "false"
    if value is None:
        return "null"
    if isinstance(value, (int, float)):
        return str(number(value))
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, dict):
        return "{" + ", ".join(f"{_inline(k)}: {_inline(v)}" for k, v in value.items()) + "}"
    return "[" + ", ".join(_inline(v) for v in value) + "]"


def _lines(value, indent, prefix, suffix, out):
    one = indent + prefix + _inline(value) + suffix
    if len(one) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        out.append(one)
        return
    inner = indent + "  "
    if isinstance(value, dict):
        out.append(indent + prefix + "{")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            _lines(v, inner, _inline(k) + ": ", "," if i + 1 < len(items) else "", out)
        out.append(indent + "}" + suffix)
    else:
        out.append(indent + prefix + "[")
        for i, v in enumerate(value):
            _lines(v, inner, "", "," if i + 1 < len(value) else "", out)
        out.append(indent + "]" + suffix)


def dumps(value):
    out = []
    _lines(value, "", "", "", out)
    return "\n".join(out) + "\n"


def save(path, value):
    text = dumps(value)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
