#!/usr/bin/python3
"""The same tree packaged in another folder gives the same .deb, byte for
byte: this build's package (--deb-dir) against one built from scratch in a
fresh folder of another name and depth, configured as this build is. When
they differ, names the members and files that do."""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

from install_common import one_deb

# The cache entries that decide what the package holds; the scratch build
# takes them from this one.
SHAPING = ("CMAKE_BUILD_TYPE", "CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER", "QUARRYSTONE_SANITIZE")


def cache_entries(build_dir):
    entries = {}
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            name, _, value = line.rstrip("\n").partition("=")
            name = name.split(":")[0]
            if name in SHAPING:
                entries[name] = value
    return entries


def build_package(source_dir, build_dir, entries, out, log):
    def run(command, timeout):
        subprocess.run(command, check=True, stdout=log, stderr=subprocess.STDOUT, timeout=timeout)

    definitions = ["-D%s=%s" % item for item in sorted(entries.items())]
    run(["cmake", "-S", source_dir, "-B", build_dir, "-DQUARRYSTONE_TESTS=OFF"] + definitions, 300)
    # At low priority: the tests running beside it time what they do.
    run(["nice", "-n", "10", "cmake", "--build", build_dir, "-j2"], 1500)
    run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out], 300)
    return one_deb(out)


def differences(first, second, scratch):
    """What differs between two packages: their ar members, then the files
    of their unpacked trees."""
    found = []
    trees = []
    for name, deb in (("first", first), ("second", second)):
        members = os.path.join(scratch, name, "members")
        os.makedirs(members)
        subprocess.run(["ar", "x", os.path.abspath(deb)], cwd=members, check=True)
        tree = os.path.join(scratch, name, "tree")
        subprocess.run(["dpkg-deb", "-R", deb, tree], check=True)
        trees.append((members, tree))
    (members_a, tree_a), (members_b, tree_b) = trees
    for folder_a, folder_b in ((members_a, members_b), (tree_a, tree_b)):
        found += changed_files(filecmp.dircmp(folder_a, folder_b), folder_a)
    return found


def changed_files(comparison, root):
    found = ["%s: only in one" % os.path.relpath(os.path.join(comparison.left, name), root)
             for name in comparison.left_only + comparison.right_only]
    _, mismatch, errors = filecmp.cmpfiles(comparison.left, comparison.right, comparison.common_files, shallow=False)
    found += [os.path.relpath(os.path.join(comparison.left, name), root) for name in mismatch + errors]
    for sub in comparison.subdirs.values():
        found += changed_files(sub, root)
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--build-dir", required=True, help="the build whose package is compared")
    ap.add_argument("--deb-dir", required=True, help="where that build's package is")
    ap.add_argument("--keep", action="store_true", help="keep the scratch build")
    args = ap.parse_args()
    ours = one_deb(args.deb_dir)
    scratch = tempfile.mkdtemp(prefix="qs_reproducible_")
    try:
        log_path = os.path.join(scratch, "build.log")
        with open(log_path, "w") as log:
            try:
                theirs = build_package(args.source_dir, os.path.join(scratch, "another", "build folder"),
                                       cache_entries(args.build_dir), os.path.join(scratch, "deb"), log)
            except subprocess.SubprocessError as e:
                with open(log_path) as f:
                    print(f.read()[-4000:])
                print("ERROR: the scratch build failed: %s" % e)
                return 1
        if filecmp.cmp(ours, theirs, shallow=False):
            print("the same bytes: %s and %s" % (ours, theirs))
            return 0
        print("ERROR: %s and %s differ" % (ours, theirs))
        for name in differences(ours, theirs, os.path.join(scratch, "compare")):
            print("  differs:", name)
        return 1
    finally:
        if args.keep:
            print("kept", scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
