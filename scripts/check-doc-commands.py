#!/usr/bin/env python3
"""Checks that the commands the README and the docs show work as written, from the checkout's
root after `bash scripts/build.sh all` (CI runs it so, on a fresh clone).

Every command is found in the Markdown files: the lines of ```sh blocks (a block with a
here-document is one command) and code spans that start like a command (`bash ...`,
`build-release/...`, `xvfb-run ...`, `NAME=value bash ...`). For each:
  - every path it names in the checkout or a build folder exists (placeholders such as DIR,
    BUILD_DIR or [ARGS...] are skipped), and build/ is named only beside scripts/test.sh, its
    maker; everything else is built into build-release/ by scripts/build.sh;
  - a bash script it starts parses (bash -n);
  - the quick ones run, and must end with status 0: --help, the headless examples, the
    content checks. The rest (the window, the benches, the web build, the tests) start
    servers or windows for minutes and are only checked as above.
    python3 scripts/check-doc-commands.py [FILE.md ...]"""
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = ["README.md", "bench/README.md", "content/README.md"]
FOLDERS = ("scripts/", "bench/", "tests/", "build-release/", "build/", "docs/", "config/", "content/", "assets/")
SPAN = re.compile(r"`((?:[A-Z_]+=\S+ )*(?:bash |build-release/|build/|xvfb-run )[^`]*)`")
PLACEHOLDER = re.compile(r"[A-Z][A-Z_]{2,}|[\[\]<>]|\.\.\.|\*")
QUICK = re.compile(r"--help$|--headless|--check-content|brainvale-content-lint")


def doc_files(args):
    if args:
        return args
    docs = os.path.join(ROOT, "docs")
    return DOCS + sorted("docs/" + f for f in os.listdir(docs) if f.endswith(".md"))


def commands_of(path):
    """(line number, command) for every command the file shows."""
    out, block, start, in_sh = [], [], 0, False
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, line in enumerate(lines, 1):
        fence = line.strip()
        if fence.startswith("```"):
            if in_sh:
                out.extend(block_commands(block, start))
            in_sh, block, start = fence in ("```sh", "```bash"), [], n + 1
            continue
        if in_sh:
            block.append(line)
        else:
            out.extend((n, m.group(1)) for m in SPAN.finditer(line))
    return out


def block_commands(block, start):
    """A block with a here-document is one command; otherwise each line is one."""
    text = "\n".join(block)
    if "<<" in text:
        return [(start, text)]
    return [(start + i, re.sub(r"\s+#.*$", "", l).strip()) for i, l in enumerate(block) if l.strip()]


def words(command):
    first = command.split("\n")[0]
    try:
        return shlex.split(first, comments=True)
    except ValueError:
        return first.split()


def problems(command):
    found = []
    ws = words(command)
    for w in ws:
        path = w.split("=", 1)[1] if re.match(r"^[A-Z_]+=", w) else w
        if not path.startswith(FOLDERS) or PLACEHOLDER.search(path) or path in FOLDERS:
            continue
        if path.startswith("build/") and "scripts/test.sh" not in command:
            found.append(path + ": build/ is scripts/test.sh's folder; programs are in build-release/")
        elif not os.path.exists(os.path.join(ROOT, path)):
            found.append(path + " does not exist (after bash scripts/build.sh all)")
    if "bash" in ws:
        script = ws[ws.index("bash") + 1] if ws.index("bash") + 1 < len(ws) else ""
        if script.endswith(".sh") and os.path.exists(os.path.join(ROOT, script)):
            if subprocess.run(["bash", "-n", os.path.join(ROOT, script)]).returncode != 0:
                found.append(script + " does not parse")
    return found


def run(command):
    done = subprocess.run(["bash", "-c", command], cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=120)
    return done.returncode, done.stdout


def main():
    failures, checked, ran = 0, 0, 0
    for doc in doc_files(sys.argv[1:]):
        for line, command in commands_of(doc):
            checked += 1
            where = "%s:%d: %s" % (doc, line, command.split("\n")[0])
            for p in problems(command):
                print("FAIL %s\n     %s" % (where, p))
                failures += 1
            if QUICK.search(command.split("\n")[0]) and not PLACEHOLDER.search(command.split("\n")[0].split(" ", 1)[0]):
                ran += 1
                print("run  " + where)
                status, output = run(command)
                if status != 0:
                    print("FAIL %s\n     status %d: %s" % (where, status, output.strip()[-400:]))
                    failures += 1
    print("doc commands: %d checked, %d run, %d problems" % (checked, ran, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
