#!/usr/bin/env python3
"""Checks the link graph of our libraries; scripts/check-link-graph.sh runs it.

Five rules, each found problem printed as one line:

  cycle: a -> b -> a
      Our libraries' CMake link lists form no cycle.
  symbol: L uses S from M
      Every symbol that static library L leaves undefined is defined in L, in
      a library of ours that L links (directly or through others), or outside
      our tree (Qt, the C++ runtime, libcurl...). A symbol that only a library
      L does not link defines means L reaches "up" to a library built on it.
  widgets: L links Qt6::Widgets [through M]
      The core platform libraries stay free of window code: neither they nor
      any library of ours they link names Qt6::Widgets.
  scripted: L links scripted (or scripted_faults) [through M]
      The scripted test mode's libraries are linked by the programs (and the
      tests) alone: no library of the programs (one built from src/) links
      them, directly or through others.
  main window: L links mainwindow [through M]
      The parts that reach the main window through its host interface
      (app/main_window_host.h) never link its library, directly or through
      others.

The link lists come from `cmake --graphviz` of a configured build folder, the
symbols from `nm` on the static libraries built there. Lines listed in the
allow-list file are expected failures: they are reported but do not fail the
check. An allow-list line that no longer matches a failure fails the check, so
that the list only ever shrinks.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

WIDGETS = "Qt6::Widgets"
# Libraries that must not link window code (see WIDGETS).
WIDGET_FREE = ["platform", "platform_print", "net"]
# The scripted test mode's libraries, which only programs and tests link.
SCRIPTED = {"scripted", "scripted_faults"}
# The main window's library, and the parts' libraries that reach it only
# through its host interface.
MAIN_WINDOW = "mainwindow"
HOSTED = ["editor", "editor_ui", "covers", "covers_ui", "library", "library_ui"]
# Shapes that cmake --graphviz gives to library targets: static, shared,
# module, interface and object libraries.
LIBRARY_SHAPES = {"octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon"}

NODE_RE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)", shape = (\w+) \];')
EDGE_RE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"')


def read_graph(build_dir):
    """(shapes, edges): shape of each target name, link list of each name."""
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "graph.dot")
        subprocess.run(["cmake", "--graphviz=" + dot, "."], cwd=build_dir, check=True, stdout=subprocess.DEVNULL)
        with open(dot, encoding="utf-8") as f:
            lines = f.read().splitlines()
    names, shapes, edges = {}, {}, {}
    for line in lines:
        m = NODE_RE.match(line)
        if m:
            names[m.group(1)] = m.group(2)
            shapes[m.group(2)] = m.group(3)
            continue
        m = EDGE_RE.match(line)
        if m and m.group(1) in names and m.group(2) in names:
            edges.setdefault(names[m.group(1)], set()).add(names[m.group(2)])
    return shapes, edges


def is_ours(name, shapes):
    # Imported targets (Qt6::Core, CURL::libcurl...) carry a namespace; plain
    # files or linker flags would carry a slash or a dash.
    return shapes.get(name) in LIBRARY_SHAPES and not re.search(r"::|/|^-", name)


def find_cycles(ours, edges):
    cycles, state, stack = [], {}, []

    def visit(n):
        state[n] = "open"
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if m not in ours:
                continue
            if state.get(m) == "open":
                cycles.append(stack[stack.index(m) :] + [m])
            elif m not in state:
                visit(m)
        stack.pop()
        state[n] = "done"

    for n in sorted(ours):
        if n not in state:
            visit(n)
    return cycles


def closure(lib, ours, edges):
    """Our libraries that lib links, directly or through others."""
    seen, todo = set(), [lib]
    while todo:
        for m in edges.get(todo.pop(), ()):
            if m in ours and m not in seen:
                seen.add(m)
                todo.append(m)
    seen.discard(lib)
    return seen


def find_archives(build_dir, libs):
    found = {}
    for root, dirs, files in os.walk(build_dir):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for f in files:
            m = re.fullmatch(r"lib(.+)\.a", f)
            if m and m.group(1) in libs:
                found.setdefault(m.group(1), os.path.join(root, f))
    return found


def archive_symbols(path):
    """(defined, undefined) external symbols of a static library, mangled."""
    out = subprocess.run(["nm", "-P", "-g", path], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or len(parts[1]) != 1:
            continue  # an archive member's header
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind not in "wv":  # weak references need no definition
            defined.add(name)
    return defined, undefined


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True, capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def check(build_dir, jobs):
    shapes, edges = read_graph(build_dir)
    ours = {n for n in shapes if is_ours(n, shapes)}
    problems = []

    for c in find_cycles(ours, edges):
        problems.append("cycle: " + " -> ".join(c))

    for lib in WIDGET_FREE:
        if lib not in ours:
            problems.append(f"missing: no library target {lib}")
            continue
        for m in [lib] + sorted(closure(lib, ours, edges)):
            if WIDGETS in edges.get(m, ()):
                problems.append(f"widgets: {lib} links {WIDGETS}" + ("" if m == lib else f" through {m}"))

    for lib in HOSTED:
        if lib not in ours:
            problems.append(f"missing: no library target {lib}")
            continue
        via = [m for m in [lib] + sorted(closure(lib, ours, edges)) if MAIN_WINDOW in edges.get(m, ())]
        if via:
            problems.append(f"main window: {lib} links {MAIN_WINDOW}" + ("" if via[0] == lib else f" through {via[0]}"))

    static = sorted(n for n in ours if shapes[n] == "octagon")
    # Builds just the libraries (in a build folder that the tests already
    # built, nothing is left to do).
    build = ["cmake", "--build", build_dir, "-j", str(jobs), "--target"] + static
    subprocess.run(build, check=True, stdout=subprocess.DEVNULL)
    archives = find_archives(build_dir, set(static))
    src = os.path.join(os.path.abspath(build_dir), "src") + os.sep
    for lib in static:
        if lib in SCRIPTED or not os.path.abspath(archives.get(lib, "")).startswith(src):
            continue
        direct = sorted(SCRIPTED & set(edges.get(lib, ())))
        if direct:
            problems.append(f"scripted: {lib} links {direct[0]}")
            continue
        through = sorted((m, s) for m in closure(lib, ours, edges) for s in SCRIPTED & set(edges.get(m, ())))
        if through:
            problems.append(f"scripted: {lib} links {through[0][1]} through {through[0][0]}")
    symbols = {}
    for lib in static:
        if lib not in archives:
            problems.append(f"missing: no archive lib{lib}.a in {build_dir}")
            continue
        symbols[lib] = archive_symbols(archives[lib])

    found = []
    for lib in sorted(symbols):
        reachable = {m for m in closure(lib, ours, edges) if m in symbols}
        provided = set(symbols[lib][0]).union(*(symbols[m][0] for m in reachable))
        for sym in sorted(symbols[lib][1] - provided):
            for other in sorted(symbols):
                if other != lib and sym in symbols[other][0]:
                    found.append((lib, sym, other))
    names = demangle(sorted({s for _, s, _ in found}))
    problems += [f"symbol: {lib} uses {names.get(sym, sym)} from {other}" for lib, sym, other in found]
    return problems


def read_allow_list(path):
    if not path or not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        lines = (line.strip() for line in f)
        return [line for line in lines if line and not line.startswith("#")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build_dir", help="a configured CMake build folder")
    ap.add_argument("--allow", help="file of expected failures, one report line each")
    ap.add_argument("--strict", action="store_true", help="ignore the allow-list")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count(), help="parallel jobs for building the libraries")
    args = ap.parse_args()

    problems = check(args.build_dir, args.jobs)
    allowed = [] if args.strict else read_allow_list(args.allow)
    failed = False
    for p in problems:
        if p in allowed:
            print(f"allowed for now: {p}")
        else:
            print(f"FAIL: {p}")
            failed = True
    for a in allowed:
        if a not in problems:
            print(f"FAIL: no longer found, remove it from {args.allow}: {a}")
            failed = True
    if failed:
        print("link graph check failed")
        return 1
    print("link graph check passed" + (" (with allowed failures)" if problems else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
