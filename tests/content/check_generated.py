#!/usr/bin/env python3
"""Checks that content/ holds exactly what the content generators write.

Runs scripts/gen_content.py, scripts/gen_menu.py, tools/gen_icons.py, tools/gen_ui_pictures.py and
scripts/gen_ads.py into a temporary
folder and compares every file they write, byte for byte, with the committed
one; a file the generators write that is not committed, or a committed scene
or template that no generator writes any more, fails the check too. So a hand
edit of generated JSON, or a generator change whose output was not
regenerated, is caught.

    check_generated.py [--content DIR]   compare DIR (default: content/)
    check_generated.py --self-test       show that the check catches an edited,
                                         a missing and a stray file
"""
import argparse
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(REPO, "content")
# In the order they must run (the menu's showroom reads the vehicle templates).
GENERATORS = ["scripts/gen_content.py", "scripts/gen_menu.py", "tools/gen_icons.py", "tools/gen_ui_pictures.py",
              "scripts/gen_ads.py",
              "scripts/gen_services.py"]
# Folders that hold nothing but generated JSON.
GENERATED_ONLY = ["scenes", "templates", "icons", "ui", "ads", "services"]
REGENERATE = ("python3 scripts/gen_content.py && python3 scripts/gen_menu.py && python3 tools/gen_icons.py"
              " && python3 tools/gen_ui_pictures.py"
              " && python3 scripts/gen_ads.py && python3 scripts/gen_services.py")


def files_under(root):
    found = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            found.add(os.path.relpath(os.path.join(dirpath, n), root))
    return found


def generate(out):
    for g in GENERATORS:
        run = subprocess.run([sys.executable, "-B", os.path.join(REPO, g), "--out", out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit("%s failed (exit %d):\n%s%s" % (g, run.returncode, run.stdout, run.stderr))


def first_difference(a, b):
    la, lb = a.decode(errors="replace").splitlines(), b.decode(errors="replace").splitlines()
    diff = list(difflib.unified_diff(lb, la, "generated", "committed", n=0, lineterm=""))
    return "\n".join("      " + line for line in diff[2:8])


def compare(generated, committed):
    """The problems found, one text each."""
    problems = []
    made = files_under(generated)
    for rel in sorted(made):
        theirs = os.path.join(committed, rel)
        if not os.path.exists(theirs):
            problems.append("content/%s is written by the generators but not committed" % rel)
            continue
        with open(os.path.join(generated, rel), "rb") as f:
            want = f.read()
        with open(theirs, "rb") as f:
            have = f.read()
        if want != have:
            problems.append("content/%s differs from what the generators write:\n%s"
                            % (rel, first_difference(have, want)))
    for folder in GENERATED_ONLY:
        for rel in sorted(files_under(os.path.join(committed, folder))):
            rel = os.path.join(folder, rel)
            if rel not in made:
                problems.append("content/%s is written by no generator" % rel)
    return problems


def check(content):
    with tempfile.TemporaryDirectory(prefix="sl-content-") as out:
        generate(out)
        problems = compare(out, content)
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s). Change the generators, not the JSON, then run: %s" % (len(problems), REGENERATE))
        return 1
    print("content/ is what the generators write")
    return 0


def self_test():
    """Edits, removes and adds one file in a copy of content/ and expects the
    check to name exactly those three."""
    with tempfile.TemporaryDirectory(prefix="sl-content-self-") as tmp:
        copy = os.path.join(tmp, "content")
        shutil.copytree(CONTENT, copy)
        edited = os.path.join("scenes", "GamePlay.json")
        removed = os.path.join("templates", "props", sorted(os.listdir(os.path.join(copy, "templates", "props")))[0])
        stray = os.path.join("templates", "props", "handMade.json")
        with open(os.path.join(copy, edited), "a") as f:
            f.write(" ")
        os.remove(os.path.join(copy, removed))
        with open(os.path.join(copy, stray), "w") as f:
            f.write("{}\n")
        out = os.path.join(tmp, "generated")
        os.makedirs(out)
        generate(out)
        problems = compare(out, copy)
    named = sorted(p.split(" ", 1)[0] for p in problems)
    expected = sorted("content/" + p for p in (edited, removed, stray))
    if named != expected:
        print("the check named %s, expected %s" % (named, expected))
        return 1
    print("the check catches an edited, a missing and a stray file")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=CONTENT, help="the content folder to check")
    parser.add_argument("--self-test", action="store_true", help="check the check")
    args = parser.parse_args()
    return self_test() if args.self_test else check(os.path.abspath(args.content))


if __name__ == "__main__":
    sys.exit(main())
