#!/usr/bin/env python3
"""Runs clang-tidy over the project's translation units that have not passed it before.

A unit's key is the hash of what clang-tidy sees: its preprocessed text (every header it includes, with the
checkout's own path taken out, so that two clones share keys), its compile flags, `.clang-tidy`, the header
filter and the clang-tidy version. A unit that passes leaves its key in the cache folder; a later run with
the same key skips it. Any finding fails the run and leaves no key.

    tidy_changed.py BUILD_DIR CACHE_DIR JOBS
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys


def main():
    build, cache, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = os.getcwd()
    own = re.compile(re.escape(root) + r"/(kx_|kxstore_common|tests|tools|bench)")
    header_filter = own.pattern
    os.makedirs(cache, exist_ok=True)

    tidy = os.environ.get("CLANG_TIDY", "clang-tidy")
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        config = f.read()
    with open(os.path.join(build, "compile_commands.json")) as f:
        units = [u for u in json.load(f) if own.match(u["file"])]

    def key_of(unit):
        args = unit["arguments"] if "arguments" in unit else shlex.split(unit["command"])
        flags, skip = [], False
        for arg in args[1:]:
            if skip:
                skip = False
            elif arg == "-o":
                skip = True
            elif arg not in ("-c", unit["file"]):
                flags.append(arg)
        pre = subprocess.run([args[0], *flags, "-E", "-P", unit["file"]], cwd=unit["directory"],
                             capture_output=True)
        if pre.returncode != 0:
            return None  # let clang-tidy itself say what is wrong
        digest = hashlib.sha256()
        for part in (version.encode(), config, header_filter.encode(), " ".join(flags).encode(),
                     unit["file"].encode(), pre.stdout):
            digest.update(part.replace(root.encode(), b"<root>"))
            digest.update(b"\0")
        return digest.hexdigest()

    def check(unit):
        key = key_of(unit)
        if key and os.path.exists(os.path.join(cache, key)):
            return unit["file"], None, ""
        run = subprocess.run([tidy, "-quiet", "-p", build, "--header-filter=" + header_filter,
                              "--extra-arg=-Wno-unknown-warning-option", unit["file"]],
                             capture_output=True, text=True)
        findings = [line for line in (run.stdout + run.stderr).splitlines()
                    if re.match(r"^/.*(warning|error):", line)]
        passed = run.returncode == 0 and not findings
        if passed and key:
            open(os.path.join(cache, key), "w").close()
        return unit["file"], passed, "\n".join(findings) or (run.stdout + run.stderr)[-2000:]

    failed, reused = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for _, passed, output in pool.map(check, units):
            if passed is None:
                reused += 1
            elif not passed:
                failed.append(output)
    for output in sorted(set(failed)):
        print(output, file=sys.stderr)
    print(f"check-tidy: {len(units)} units, {reused} unchanged since they passed, {len(failed)} with findings",
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
