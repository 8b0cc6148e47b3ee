#!/usr/bin/python3
"""The game's folders depend downwards only, and every include of ours names
its folder, so that a wrong-way include is plain to see:

  app        -> desktop, gui, input, audio, character, common
  desktop    -> common
  input      -> common
  gui        -> character, common
  audio      -> common
  character  -> (nothing of ours)
  common     -> (nothing of ours)

The platform libraries keep to their folders the same way: Xlib, GLX and
RandR to desktop, SDL to audio and input (the pads), mpg123 to audio, and
the engine's headers to app, desktop, gui, input and common, the folders
that use it.

Prints each include that breaks this and exits 1 if there is any.

    check_includes.py SRC_DIR [ENGINE_INCLUDE_DIR]

ENGINE_INCLUDE_DIR (by default /usr/include/irrlicht) is where the engine's
headers are, so that any of them (irrTypes.h, SColor.h, ...) is known as the
engine's.
"""
import os
import re
import sys

ALLOWED = {
    "app": {"app", "desktop", "gui", "input", "audio", "character", "common"},
    "desktop": {"desktop", "common"},
    "input": {"input", "common"},
    "gui": {"gui", "character", "common"},
    "audio": {"audio", "common"},
    "character": {"character"},
    "common": {"common"},
}
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)

ENGINE_FOLDERS = {"app", "desktop", "gui", "input", "common"}
DEFAULT_ENGINE_DIR = "/usr/include/irrlicht"


def library_rules(engine_headers):
    """(library, does this include belong to it, the folders that may use it)"""
    return [
        ("Xlib, GLX and RandR", lambda h: h.startswith(("X11/", "GL/")), {"desktop"}),
        ("SDL", lambda h: h.startswith("SDL2/") or re.match(r"SDL(_\w+)?\.h$", h), {"audio", "input"}),
        ("mpg123", lambda h: h == "mpg123.h", {"audio"}),
        ("the engine", lambda h: h == "irrlicht.h" or h in engine_headers, ENGINE_FOLDERS),
    ]


def engine_header_names(engine_dir):
    """The engine's header names; None if ENGINE_DIR is not the engine's."""
    if not os.path.isfile(os.path.join(engine_dir, "irrlicht.h")):
        return None
    return {name for name in os.listdir(engine_dir) if name.endswith(".h")}


def problems(src, engine_headers):
    rules = library_rules(engine_headers)
    found = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in ALLOWED:
            found.append("%s: a folder the include rules do not know" % folder)
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(path, name)) as f:
                text = f.read()
            for included in QUOTED_INCLUDE.findall(text):
                where = "%s/%s includes \"%s\"" % (folder, name, included)
                target = included.split("/")[0] if "/" in included else None
                if target is None:
                    found.append(where + ": name its folder")
                elif target not in ALLOWED[folder]:
                    found.append(where + ": %s may not depend on %s" % (folder, target))
            for included in SYSTEM_INCLUDE.findall(text):
                for library, belongs, folders in rules:
                    if belongs(included) and folder not in folders:
                        found.append("%s/%s includes <%s>: %s belongs in %s only"
                                     % (folder, name, included, library, ", ".join(sorted(folders))))
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: check_includes.py SRC_DIR [ENGINE_INCLUDE_DIR]", file=sys.stderr)
        return 2
    engine_dir = sys.argv[2] if len(sys.argv) == 3 else DEFAULT_ENGINE_DIR
    engine_headers = engine_header_names(engine_dir)
    if engine_headers is None:
        # Without them an engine include could slip through unseen.
        print("check_includes.py: no irrlicht.h in %s" % engine_dir, file=sys.stderr)
        return 2
    found = problems(sys.argv[1], engine_headers)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
