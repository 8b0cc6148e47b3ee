#!/usr/bin/python3
"""The game's folders depend downwards only, and every include of ours names
its folder, so that a wrong-way include is plain to see:

  app        -> desktop, gui, audio, character, common
  desktop    -> common
  gui        -> character, common
  audio      -> common
  character  -> (nothing of ours)
  common     -> (nothing of ours)

Prints each include that breaks this and exits 1 if there is any.

    check_includes.py SRC_DIR
"""
import os
import re
import sys

ALLOWED = {
    "app": {"app", "desktop", "gui", "audio", "character", "common"},
    "desktop": {"desktop", "common"},
    "gui": {"gui", "character", "common"},
    "audio": {"audio", "common"},
    "character": {"character"},
    "common": {"common"},
}
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def problems(src):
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
                for included in QUOTED_INCLUDE.findall(f.read()):
                    where = "%s/%s includes \"%s\"" % (folder, name, included)
                    target = included.split("/")[0] if "/" in included else None
                    if target is None:
                        found.append(where + ": name its folder")
                    elif target not in ALLOWED[folder]:
                        found.append(where + ": %s may not depend on %s" % (folder, target))
    return found


def main():
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
