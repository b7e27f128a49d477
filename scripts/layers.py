#!/usr/bin/env python3
"""Checks the layering of the sources: every project header a file includes
belongs to its own layer or to one beneath it, and the headless engine
reaches no GUI module of JUCE through its includes, however indirectly.

    scripts/layers.py [<source root>]

Prints each offending include and exits with 1; silent and 0 when all hold.
The build enforces the same through each layer's include path; this check
also sees relative includes ("../ui/Theme.h"), which the include path cannot.
"""

import os
import re
import sys

# Each folder with the folders its files may include besides their own.
LAYERS = {
    "platform": set(),
    "resources": set(),
    "environment": {"platform", "resources"},
    "database": {"environment", "platform", "resources"},
    "install": {"database", "environment", "platform", "resources"},
    "ui": {"install", "database", "environment", "platform", "resources"},
    "app": {"ui", "install", "database", "environment", "platform", "resources"},
}

ENGINE = {"environment", "database", "install"}
GUI_MODULES = ("juce_gui_basics", "juce_gui_extra", "juce_graphics", "juce_opengl")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".mm")


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return INCLUDE.findall(source.read())


def resolve(root, including, name):
    """The project file that a quoted include names, as the compiler finds it:
    beside the including file first, then from the source root; None for a
    file outside the layers (a generated header)."""
    for candidate in (os.path.join(os.path.dirname(including), name), os.path.join(root, name)):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(candidate):
            return candidate
    return None


def layer_of(root, path):
    relative = os.path.relpath(path, root)
    folder = relative.split(os.sep)[0]
    return folder if folder in LAYERS else None


def gui_reached(root, path, seen):
    """The first GUI module reached from the file through project headers, or None."""
    if path in seen:
        return None
    seen.add(path)
    for kind, name in includes_of(path):
        if kind == "<":
            if name.split("/")[0] in GUI_MODULES:
                return name
            continue
        target = resolve(root, path, name)
        if target is not None:
            found = gui_reached(root, target, seen)
            if found:
                return found
    return None


def faults(root):
    root = os.path.abspath(root)
    found = []
    for layer in sorted(LAYERS):
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, file)
                shown = os.path.relpath(path, root)
                for kind, name in includes_of(path):
                    target = resolve(root, path, name) if kind == '"' else None
                    target_layer = layer_of(root, target) if target else None
                    if target_layer and target_layer != layer and target_layer not in LAYERS[layer]:
                        found.append(f"{shown}: includes {name}, of the layer {target_layer} above {layer}")
                if layer in ENGINE:
                    module = gui_reached(root, path, set())
                    if module:
                        found.append(f"{shown}: the engine reaches the GUI module {module}")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = faults(root)
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
