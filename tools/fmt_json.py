#!/usr/bin/env python3
"""Rewrites JSON files in the house style: two-space indent, short lists and records on one line.

Key order is kept. Usage: tools/fmt_json.py FILE...
"""
import json
import sys

WIDTH = 100


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def fmt(v, indent=0, key_len=0):
    flat = compact(v)
    if not isinstance(v, (dict, list)) or (indent > 0 and indent + key_len + len(flat) <= WIDTH):
        return flat
    pad = "  " * (indent + 1)
    if isinstance(v, list):
        if not v:
            return "[]"
        items = [pad + fmt(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    if not v:
        return "{}"
    items = []
    for k, x in v.items():
        kk = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + kk + fmt(x, indent + 1, len(kk)))
    return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"


def main():
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        with open(path, "w", encoding="utf-8") as f:
            f.write(fmt(data) + "\n")


if __name__ == "__main__":
    main()
