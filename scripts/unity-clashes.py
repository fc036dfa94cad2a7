#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Names that clash in a unity build.

  scripts/unity-clashes.py BUILD_DIR

BUILD_DIR is a configured build folder whose files are compiled in batches (PICTAVO_UNITE, see
cmake/UniteDeCompilation.cmake). Lists, per target, the names that more than one of its batched
files defines in an anonymous namespace or as a static at file scope: a batch fails on them, now or
once the batches move. A rough reading of the code (no
compiler), which may name a few overloads that do not clash. Settle each line by a unique name
or by listing all but one of its files in cmake/HorsDeLUnite.cmake; a line of a batch of the files
listed there (target/a-part-<n>), by moving one of its files to another of its batches there.
"""
import json, re, sys, collections, os
build = sys.argv[1]
entries = [e for e in json.load(open(build + "/compile_commands.json")) if "/unite/" in e["file"]]
decl = re.compile(r'^\s*(?:static\s+|inline\s+|constexpr\s+|const\s+|\[\[nodiscard\]\]\s+)*(?:(?:struct|class|enum class|enum|using)\s+([A-Za-z_]\w*)|[\w:<>,\s\*&]+?[\s\*&]([A-Za-z_]\w*)\s*(?:=|\(|\{|\[|;))')
def names(path):
    out = collections.Counter()
    depth = 0; anon = []  # depths at which anonymous namespaces opened
    text = open(path, errors="replace").read()
    text = re.sub(r'//.*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\])*"', '""', text)
    for line in text.splitlines():
        s = line.strip()
        at_anon = anon and depth == anon[-1] + 1
        at_file_static = depth == 0 and s.startswith("static ")
        if (at_anon or at_file_static) and not s.startswith(("return", "#", "}", "namespace")):
            m = decl.match(line)
            if m:
                n = m.group(1) or m.group(2)
                if n and n not in ("operator",):
                    out[n] += 1
        if re.match(r'namespace\s*\{', s):
            anon.append(depth)
        depth += s.count("{") - s.count("}")
        while anon and depth <= anon[-1]:
            anon.pop()
    return out
# The batches of a target's files (lot-<n>) are checked together, since they move as files come
# and go; each batch of the files kept out of them (a-part-<n>, drawn in cmake/HorsDeLUnite.cmake)
# on its own.
bytarget = collections.defaultdict(list)
for e in entries:
    target = os.path.basename(os.path.dirname(e["file"]))
    if os.path.basename(e["file"]).startswith("a-part-"):
        target += "/" + os.path.splitext(os.path.basename(e["file"]))[0]
    here = os.path.dirname(e["file"])
    bytarget[target] += [os.path.normpath(os.path.join(here, f))
                         for f in re.findall(r'#include "([^"]+)"', open(e["file"]).read())]
top = os.path.dirname(os.path.abspath(build))
found = 0
for target, files in sorted(bytarget.items()):
    seen = collections.defaultdict(list)
    for f in files:
        for n in names(f):
            seen[n].append(os.path.relpath(f, top))
    for n, fs in sorted(seen.items()):
        # gtest's printers are overloads on distinct types.
        if len(fs) > 1 and n != "PrintTo":
            found += 1
            print(target, n, " ".join(fs))
sys.exit(1 if found else 0)
