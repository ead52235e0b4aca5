#!/usr/bin/env python3
"""clang-tidy over our .cpp files, several files of one target per run.

Most of a run's time goes into parsing and matching Qt's, GoogleTest's and
the standard library's headers, the same for every file of a target. So the
files go through clang-tidy in batches: a generated file includes several of
them, and one run checks them all at once (.clang-tidy's header filter lets
the included .cpp files' findings through). A batch may hold files of several
targets whose compile commands differ only in their macros and include
folders: it is compiled with all of their macros and folders, which only add
names (two targets giving one macro two values never share a batch).
Files that do not go together (the same name in two files' anonymous
namespaces) are found before clang-tidy runs, by compiling the batch for its
syntax alone (cheap with the precompiled header, where clang-tidy walks every
declaration of the headers): the files the compiler's errors point at move
to a batch of their own. A batch with a finding is run again file by file;
one that still does not compile is split in halves, down to single files.
What is reported comes from single-file runs only, exactly as clang-tidy
reports each file on its own.

Usage: scripts/tidy.py BUILD-FOLDER [FILE...]   (default: every .cpp of ours)
JOBS runs at once (default: the number of CPUs); TIDY_BATCH files per batch
(default 32, as a run costs about ten seconds for the headers and under one
for each file; 1 runs every file on its own); TIDY_VERBOSE=1 names the
batches that were split and why.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OURS = tuple(os.path.join(ROOT, d) + "/" for d in ("src", "tests", "bench", "fuzz"))
# The GCC compile commands may carry warning options clang does not know.
EXTRA = ["--extra-arg=-Wno-unknown-warning-option",
         "--extra-arg=-isystem/usr/include/x86_64-linux-gnu/qt6/QtGui"]


def default_files(build, entries):
    files = {f for f in entries if f.startswith(OURS) and not f.startswith(build + "/")}
    # The fuzz targets are not in the compile database (they build with clang
    # only); clang-tidy borrows the compile command of the nearest file for
    # them, which may lack QtGui's folder (a parser of colours needs it).
    fuzz = os.path.join(ROOT, "fuzz")
    files |= {os.path.join(fuzz, f) for f in os.listdir(fuzz) if f.endswith(".cpp")}
    return sorted(files)


UNITY_INCLUDE = re.compile(r'^#include "([^"]+\.cpp)"', re.MULTILINE)
PCH = re.compile(r"\s-Xclang -include-pch -Xclang (\S+)")


def without_missing_pch(command):
    """A clang build's command reads its target's precompiled header, which
    `make lint` alone does not build (only moc runs): without the file, the
    command includes the header's text instead (its -include stays)."""
    match = PCH.search(command)
    if match and not os.path.exists(match.group(1)):
        return command[:match.start()] + command[match.end():]
    return command


FLAG = re.compile(r"\s(-D\S+|-I\s*\S+|-isystem\s+\S+)")


def merged_groups(groups):
    """Targets whose commands differ only in -D, -I and -isystem flags, as
    (entry, files) pairs: the entry's command carries the union of their
    flags, each in the order first seen. A target whose macro has another
    value in a group already made starts a group of its own."""
    merged = []   # [key, defines {name: flag}, flags [..], entry, files]
    for (directory, _), files in groups.items():
        entry = files[0][1]
        flags = FLAG.findall(" " + entry["command"])
        defines = {f.split("=", 1)[0]: f for f in flags if f.startswith("-D")}
        key = (directory, FLAG.sub("", re.sub(r"\s-o\s+\S+", "", entry["command"].replace(entry["file"], ""))))
        target = next((m for m in merged if m[0] == key and all(
            m[1].get(name, flag) == flag for name, flag in defines.items())), None)
        if target is None:
            target = [key, {}, [], entry, []]
            merged.append(target)
        target[1].update(defines)
        target[2] += [f for f in flags if f not in target[2]]
        target[4] += [f for f, _ in files]
    result = []
    for _, _, flags, entry, files in merged:
        command = FLAG.sub("", entry["command"])
        compiler, rest = command.split(" ", 1)
        ordered = [f for f in flags if f.startswith("-D")] + [f for f in flags if f.startswith("-I")] + \
            [f for f in flags if f.startswith("-isystem")]
        result.append((dict(entry, command=" ".join([compiler, *ordered, rest])), files))
    return result


FUZZ_ENTRY = re.compile(r"\b(LLVMFuzzerTestOneInput|LLVMFuzzerInitialize)\s*\(")


def source_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def fuzz_entries(path):
    """The libFuzzer entry points the file defines."""
    return sorted(set(FUZZ_ENTRY.findall(source_text(path))))


PROGRAM_ENTRY = re.compile(r"^int\s+main\s*\(", re.MULTILINE)


def apart(chunks, size):
    """The chunks with at most one program's main each: each further main
    moves to a chunk without one that has room, or to one of its own. (A
    main cannot be named apart as the fuzz entries are: checks treat it as
    main.)"""
    mains = [f for chunk in chunks for f in chunk if PROGRAM_ENTRY.search(source_text(f))]
    result = []
    for chunk in chunks:
        own = [f for f in chunk if f in mains]
        result.append([f for f in chunk if f not in mains or f == own[0]] if own else list(chunk))
    for f in mains:
        if any(f in chunk for chunk in result):
            continue
        room = next((c for c in result if len(c) < size and not any(g in mains for g in c)), None)
        if room is None:
            result.append([f])
        else:
            room.append(f)
    return result


def split(files, size):
    """Near-equal runs of at most `size` files, in their order: the files of
    a target stay together, and a target's files go together (the unity
    build compiles them as one)."""
    count = -(-len(files) // size)
    return [files[i * len(files) // count:(i + 1) * len(files) // count] for i in range(count)]


class Runner:
    def __init__(self, build, database, batch_dir, jobs):
        self.build, self.database, self.batch_dir = build, database, batch_dir
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)
        self.lock = threading.Lock()
        self.pending = 0
        self.done = threading.Event()
        self.failed = {}      # file -> clang-tidy's output
        self.runs = 0
        self.compiles = 0
        self.splits = 0
        self.serial = 0

    def submit(self, files, entry, compiles=False):
        with self.lock:
            self.pending += 1
        self.pool.submit(self.run, files, entry, compiles)

    def run(self, files, entry, compiles):
        try:
            self.check(files, entry, compiles)
        except Exception as error:  # a broken run must not hang the pool
            with self.lock:
                for f in files:
                    self.failed[f] = f"{f}: tidy.py: {error}\n"
        finally:
            with self.lock:
                self.pending -= 1
                if self.pending == 0:
                    self.done.set()

    def batch(self, files, entry):
        """A source file including the files, and its compile command."""
        with self.lock:
            self.serial += 1
            number = self.serial
        source = os.path.join(self.batch_dir, f"batch{number:03}.cpp")
        # Xlib's macros (Status, Bool, None...) would rename what the files
        # after one that includes it declare: such files go last.
        files = sorted(files, key=lambda f: "<X11/" in source_text(f))
        with open(source, "w") as out:
            for index, f in enumerate(files):
                # Each fuzz program defines the same entry points: named apart
                # here, they share a batch (no check treats them specially).
                entries = fuzz_entries(f)
                for name in entries:
                    out.write(f"#define {name} {name}_{index}\n")
                out.write(f'#include "{f}"  // NOLINT(bugprone-suspicious-include)\n')
                for name in entries:
                    out.write(f"#undef {name}\n")
        return source, without_missing_pch(entry["command"]).replace(entry["file"], source)

    def clashing(self, files, entry):
        """The files of a batch that do not compile after the ones before
        them: those the errors of a syntax-only compile lie in. None when the
        errors point at none of them (then the batch is halved)."""
        source, command = self.batch(files, entry)
        command = re.sub(r"\s-o\s+\S+", "", command).replace(" -c ", " -fsyntax-only -c ")
        result = subprocess.run(command, shell=True, cwd=entry["directory"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        with self.lock:
            self.compiles += 1
        if result.returncode == 0:
            return set()
        ours = set(files)
        # An error in a header counts against the file of the batch whose
        # include brought the header in ("In file included from BATCH:N").
        included = {}
        with open(source) as text:
            for number, line in enumerate(text, 1):
                found = UNITY_INCLUDE.match(line)
                if found:
                    included[number] = found.group(1)
        bad, through = set(), None
        for line in result.stdout.splitlines():
            step = re.match(r"^In file included from (\S+?):(\d+):", line)
            if step:
                if step.group(1) == source:
                    through = included.get(int(step.group(2)))
                continue
            # Clang repeats the chain only when it changes.
            error = re.match(r"^(\S+?):\d+:\d+: (?:fatal )?error:", line)
            if error:
                bad.add(error.group(1) if error.group(1) in ours else through)
        bad.discard(None)
        return bad if bad and bad != ours else None

    def check(self, files, entry, compiles):
        if len(files) > 1 and not compiles:
            bad = self.clashing(files, entry)
            if bad is None:
                self.halve(files, entry, "does not compile", compiles=False)
                return
            if bad:
                with self.lock:
                    self.splits += 1
                    if os.environ.get("TIDY_VERBOSE"):
                        sys.stderr.write(f"moved {len(bad)} of {len(files)} files: "
                                         f"{', '.join(os.path.basename(f) for f in sorted(bad))}\n")
                # The rest compiled without them; the moved ones are checked
                # again among themselves.
                self.submit([f for f in files if f not in bad], entry, compiles=True)
                self.submit([f for f in files if f in bad], entry)
                return
        if len(files) == 1:
            source, database = files[0], self.database
        else:
            source, command = self.batch(files, entry)
            database = os.path.splitext(source)[0]
            os.makedirs(database)
            with open(os.path.join(database, "compile_commands.json"), "w") as out:
                json.dump([{"directory": entry["directory"], "command": command,
                            "file": source}], out)
        # The batch file lies in the build folder, which need not be below
        # the source tree where clang-tidy would find .clang-tidy on its own.
        config = [] if len(files) == 1 else [f"--config-file={ROOT}/.clang-tidy"]
        result = subprocess.run(
            ["clang-tidy", "-p", database, "--quiet", "--warnings-as-errors=*", *config, *EXTRA,
             source],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        with self.lock:
            self.runs += 1
        if result.returncode == 0:
            return
        if len(files) == 1:
            with self.lock:
                self.failed[files[0]] = result.stdout
            return
        # A finding: any of the files may have it (in a header they share),
        # so each goes alone. Files that do not go together: halves.
        if re.search(r"^\S+:\d+:\d+: (warning|error): .* \[(?!clang-diagnostic-)[\w.,-]+\]$", result.stdout,
                     re.MULTILINE):
            with self.lock:
                self.splits += 1
            for f in files:
                self.submit([f], entry, compiles=True)
            return
        first = next((l for l in result.stdout.splitlines() if ": error:" in l or ": warning:" in l), "")
        self.halve(files, entry, first, compiles=True)

    def halve(self, files, entry, why, compiles):
        with self.lock:
            self.splits += 1
            if os.environ.get("TIDY_VERBOSE"):
                sys.stderr.write(f"split {len(files)} files ({os.path.basename(files[0])}...): {why}\n")
        half = len(files) // 2
        self.submit(files[:half], entry, compiles)
        self.submit(files[half:], entry, compiles)


def report(outputs):
    # A header's finding shows once per file that includes it: each once here.
    seen, block = set(), []

    def flush():
        text = "".join(block)
        if text and text not in seen:
            seen.add(text)
            sys.stdout.write(text)

    for line in "".join(outputs).splitlines(keepends=True):
        if re.match(r"\d+ warnings? (generated|treated as errors)|Suppressed \d+ warnings"
                    r"|Use -header-filter|Error while processing", line):
            continue
        if re.match(r"\S+:\d+:\d+: (warning|error):", line):
            flush()
            block.clear()
        block.append(line)
    flush()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: scripts/tidy.py BUILD-FOLDER [FILE...]")
    build = os.path.abspath(sys.argv[1])
    db = os.path.join(build, "compile_commands.json")
    entries = {}
    for e in json.load(open(db)):
        entries.setdefault(os.path.normpath(os.path.join(e["directory"], e["file"])), e)
    # A unity build's database names its batch files only: each file a
    # batch includes is checked with the batch's command.
    for path, e in list(entries.items()):
        if re.search(r"/Unity/unity_\d+_cxx\.cxx$", path) and os.path.exists(path):
            with open(path) as batch:
                for included in UNITY_INCLUDE.findall(batch.read()):
                    entries.setdefault(os.path.normpath(included),
                                       dict(e, file=included, command=e["command"].replace(e["file"], included)))
    files = [os.path.abspath(f) for f in sys.argv[2:]] or default_files(build, entries)
    jobs = int(os.environ.get("JOBS") or os.cpu_count())
    size = max(1, int(os.environ.get("TIDY_BATCH") or 32))

    # Files with the same compile command but for the source and the output
    # belong to one target; files without an entry go alone.
    groups, alone = {}, []
    for f in files:
        e = entries.get(f)
        if e is None:
            alone.append(f)
            continue
        key = re.sub(r"\s-o\s+\S+", "", e["command"].replace(e["file"], ""))
        groups.setdefault((e["directory"], key), []).append((f, e))

    start = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tidy-batches-", dir=build) as batch_dir:
        database = os.path.join(batch_dir, "all")
        os.makedirs(database)
        with open(os.path.join(database, "compile_commands.json"), "w") as out:
            json.dump([dict(e, command=without_missing_pch(e["command"])) for e in entries.values()], out)
        runner = Runner(build, database, batch_dir, jobs)
        work = [(chunk, entry) for entry, g in merged_groups(groups) for chunk in apart(split(g, size), size)]
        work += [([f], None) for f in alone]
        # The biggest batches first, so that none of them starts last.
        work.sort(key=lambda w: -len(w[0]))
        # Held while submitting: a run that ends before the last submission
        # must not find the count at zero.
        runner.pending = 1
        for chunk, entry in work:
            runner.submit(chunk, entry)
        with runner.lock:
            runner.pending -= 1
            if runner.pending == 0:
                runner.done.set()
        runner.done.wait()
        runner.pool.shutdown()

    took = time.monotonic() - start
    print(f"clang-tidy: {runner.runs} runs over {len(files)} files in {took:.0f}s "
          f"({runner.compiles} syntax checks, {runner.splits} batches split)")
    if runner.failed:
        report(runner.failed[f] for f in sorted(runner.failed))
        print(f"clang-tidy: findings in {len(runner.failed)} of {len(files)} files")
        sys.exit(1)
    print(f"clang-tidy: {len(files)} files clean")


if __name__ == "__main__":
    main()
