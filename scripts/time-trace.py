#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the compile time goes: clang's -ftime-trace summed over a whole build.

  scripts/time-trace.py collect BUILD_DIR TRACE_DIR [-j N] [--filter REGEX] [--sample N]
      Compiles every C++ file of BUILD_DIR/compile_commands.json again with clang++ -O0 -g0
      -ftime-trace (objects thrown away, warnings not fatal) and leaves one JSON trace per file in
      TRACE_DIR. The precompiled headers of the build folder are made first (with their traces);
      the moc files are left out until the build folder has made them.
  scripts/time-trace.py report TRACE_DIR [--top N]
      Sums the traces of TRACE_DIR (those of collect, or of any build made with -ftime-trace):
      per header, the time spent parsing it and what it includes (inclusive, summed over every
      file that includes it) and how many files include it; per template, the time spent
      instantiating it; and the front-end and back-end totals.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys


COMPILERS = re.compile(r"^(.*-)?(c\+\+|g\+\+|clang\+\+|cc|gcc|clang)(-[0-9.]+)?$")


def first_flag(words):
    """Index of the first flag after the compiler, past any launcher (ccache, cmake -E env ...)."""
    compiler = next(i for i, w in enumerate(words) if COMPILERS.match(os.path.basename(w)))
    return compiler + 1


def collect(args):
    build = os.path.abspath(args.build_dir)
    traces = os.path.abspath(args.trace_dir)
    os.makedirs(traces, exist_ok=True)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    pattern = re.compile(args.filter) if args.filter else None
    # The precompiled headers come first, with their own traces (their cost is the build's too).
    pch_sources = [e for e in entries if e["file"].endswith("cmake_pch.hxx.cxx")]
    entries = [e for e in entries if not e["file"].endswith("cmake_pch.hxx.cxx")]
    for entry in pch_sources:
        target = os.path.relpath(entry["file"][: -len(".cxx")] + ".pch", build)
        commands = subprocess.run(["ninja", "-C", build, "-t", "commands", target], capture_output=True,
                                  text=True).stdout.strip().splitlines()
        if not commands:
            continue
        command = shlex.split(commands[-1])
        first = first_flag(command)
        # Made as the files below are compiled (-O0 -g0), or clang refuses it for them.
        flags = [w for w in command[first:] if w != "-Werror" and not w.startswith(("-O", "-g", "-fsanitize"))]
        command = ["clang++", *flags, "-O0", "-g0", "-ftime-trace"]
        result = subprocess.run(command, cwd=build, capture_output=True, text=True)
        if result.returncode != 0:
            print(f"failed: {target}\n{result.stderr[:2000]}", file=sys.stderr)
            return 1
        trace = os.path.join(build, target[: -len(".pch")] + ".json")
        if os.path.exists(trace):
            os.replace(trace, os.path.join(traces, target.replace("/", "__") + ".json"))
    jobs = []
    entries = sorted(entries, key=lambda e: e["file"])[:: args.sample]
    for entry in entries:
        source = entry["file"]
        if not source.endswith((".cpp", ".cc", ".cxx")):
            continue
        if pattern and not pattern.search(source):
            continue
        if not os.path.exists(source):  # moc output not generated yet
            continue
        words = entry.get("arguments") or shlex.split(entry["command"])
        # Drop the launcher (ccache, cmake -E env ...) and the compiler: keep from the first flag.
        first = first_flag(words)
        flags = []
        skip = False
        for word in words[first:]:
            if skip:
                skip = False
                continue
            if word in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if word in ("-c", "-MD", "-MMD", "-Werror") or word.startswith(("-O", "-g", "-fsanitize")):
                continue
            if word == source or os.path.abspath(os.path.join(entry["directory"], word)) == source:
                continue
            flags.append(word)
        name = os.path.relpath(source, os.path.dirname(build)).replace("/", "__")
        output = os.path.join(traces, name + ".o")
        command = ["clang++", *flags, "-O0", "-g0", "-Wno-error", "-w", "-ftime-trace", "-c", source, "-o", output]
        jobs.append((entry["directory"], command, output, source))

    def run(job):
        directory, command, output, source = job
        result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        if os.path.exists(output):
            os.remove(output)
        return source, result.returncode, result.stderr

    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for done, (source, code, stderr) in enumerate(pool.map(run, jobs), 1):
            if code != 0:
                failures += 1
                print(f"failed: {source}\n{stderr[:2000]}", file=sys.stderr)
            if done % 50 == 0:
                print(f"{done}/{len(jobs)}", file=sys.stderr)
    print(f"{len(jobs) - failures} traces in {traces}, {failures} files failed", file=sys.stderr)
    return 1 if failures else 0


# Template names carry their arguments; these strip them so that one template sums as one line.
def template_name(detail):
    depth = 0
    out = []
    for c in detail:
        if c == "<":
            depth += 1
            if depth == 1:
                out.append("<>")
        elif c == ">":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(c)
    return "".join(out)


def header_name(path, roots):
    path = os.path.normpath(path)
    for prefix, short in roots:
        if path.startswith(prefix):
            return short + path[len(prefix):]
    return path


def report(args):
    traces = os.path.abspath(args.trace_dir)
    headers = collections.defaultdict(lambda: [0, 0])  # inclusive µs, files that include it
    templates = collections.defaultdict(lambda: [0, 0])  # µs, instantiations
    totals = collections.Counter()
    own = collections.Counter()  # µs spent in a header itself, without what it includes
    files = []
    roots = [("/usr/include/x86_64-linux-gnu/qt6/", "qt6/"), ("/usr/include/", "")]
    for root, _, names in os.walk(traces):
        for name in names:
            if not name.endswith(".json"):
                continue
            with open(os.path.join(root, name)) as f:
                try:
                    events = json.load(f)["traceEvents"]
                except (ValueError, KeyError):
                    continue
            seen = set()
            total = 0
            # Self time of each header: its own span less the spans of the headers it includes.
            sources = sorted((e for e in events if e.get("name") == "Source" and e.get("ph") == "X"),
                             key=lambda e: (e["ts"], -e.get("dur", 0)))
            stack = []
            for event in sources:
                while stack and stack[-1]["ts"] + stack[-1].get("dur", 0) <= event["ts"]:
                    stack.pop()
                if stack:
                    parent = header_name(stack[-1]["args"]["detail"], roots)
                    own[parent] -= event.get("dur", 0)
                own[header_name(event["args"]["detail"], roots)] += event.get("dur", 0)
                stack.append(event)
            for event in events:
                label = event.get("name", "")
                if event.get("ph") != "X":
                    continue
                duration = event.get("dur", 0)
                detail = event.get("args", {}).get("detail", "")
                if label == "Source":
                    header = header_name(detail, roots)
                    # A header that includes itself again (guards) counts once per file; nested
                    # Source events of one header are inside its first one.
                    if header not in seen:
                        seen.add(header)
                        headers[header][1] += 1
                    headers[header][0] += duration
                elif label in ("InstantiateClass", "InstantiateFunction"):
                    entry = templates[template_name(detail)]
                    entry[0] += duration
                    entry[1] += 1
                elif label in ("Total Frontend", "Total Backend", "Total Source",
                               "Total InstantiateFunction", "Total InstantiateClass",
                               "Total PerformPendingInstantiations"):
                    totals[label] += duration
                elif label == "ExecuteCompiler":
                    total = duration
                    totals["ExecuteCompiler"] += duration
            files.append((total, name[:-5].replace("__", "/")))
    if not files:
        print(f"no traces in {traces}", file=sys.stderr)
        return 1
    top = args.top
    print(f"{len(files)} files, {totals['ExecuteCompiler'] / 1e6:.0f} s of compiler time in all")
    for label in ("Total Frontend", "Total Source", "Total InstantiateClass",
                  "Total InstantiateFunction", "Total PerformPendingInstantiations", "Total Backend"):
        print(f"  {label[6:]:<30} {totals[label] / 1e6:8.0f} s")
    def table(title, items):
        print(f"\n{title}")
        print(f"{'s':>8} {'self s':>7} {'files':>6} {'ms/file':>8}  header")
        for header, (duration, count) in items[:top]:
            print(f"{duration / 1e6:8.1f} {own[header] / 1e6:7.1f} {count:6d} {duration / 1e3 / count:8.0f}  {header}")

    ranked = sorted(headers.items(), key=lambda h: -h[1][0])
    table("Headers by time spent in them and what they include (summed over files):", ranked)
    table("Our headers (not under /usr), the same way:", [h for h in ranked if not h[0].startswith(("/usr", "qt6/", "c++/"))
                                                           and not h[0].startswith(tuple(r[1] for r in roots if r[1]))
                                                           and h[0].startswith("/")])
    table("Headers by their own time, without what they include:", sorted(headers.items(), key=lambda h: -own[h[0]]))
    print(f"\nTemplates by time spent instantiating them (nested instantiations counted in each):")
    print(f"{'s':>8} {'count':>6}  template")
    for name, (duration, count) in sorted(templates.items(), key=lambda t: -t[1][0])[:top]:
        print(f"{duration / 1e6:8.1f} {count:6d}  {name[:150]}")
    print(f"\nFiles by compile time:")
    for duration, name in sorted(files, reverse=True)[:top]:
        print(f"{duration / 1e6:8.1f}  {name}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    c = sub.add_parser("collect")
    c.add_argument("build_dir")
    c.add_argument("trace_dir")
    c.add_argument("-j", "--jobs", type=int, default=4)
    c.add_argument("--filter", help="only the sources whose path matches this regular expression")
    c.add_argument("--sample", type=int, default=1, help="every Nth file only (by path), for a quick look")
    r = sub.add_parser("report")
    r.add_argument("trace_dir")
    r.add_argument("--top", type=int, default=20)
    args = parser.parse_args()
    return collect(args) if args.command == "collect" else report(args)


if __name__ == "__main__":
    sys.exit(main())
