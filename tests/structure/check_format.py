#!/usr/bin/python3
"""Every .h and .cpp under SRC_DIR is laid out as the repository's
.clang-format says. clang-format names each line that differs; exits 1 if
there is any.

    check_format.py CLANG_FORMAT SRC_DIR
"""
import os
import subprocess
import sys


def sources(src):
    found = []
    for folder, _, names in os.walk(src):
        found += [os.path.join(folder, n) for n in names if n.endswith((".h", ".cpp"))]
    return sorted(found)


def main():
    if len(sys.argv) != 3:
        print("usage: check_format.py CLANG_FORMAT SRC_DIR", file=sys.stderr)
        return 2
    clang_format, src = sys.argv[1:]
    files = sources(src)
    if not files:
        print("check_format.py: no sources under %s" % src, file=sys.stderr)
        return 2
    # --style=file: the .clang-format found above each file, the repository's.
    result = subprocess.run([clang_format, "--style=file", "--dry-run", "-Werror"] + files)
    return 0 if result.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
