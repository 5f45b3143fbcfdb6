#!/usr/bin/python3
"""Feeds hostile calls or mutated macros to fuzz_host and prints what it did not survive."""

import argparse
import os
import random
import re
import resource
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BATCH = 2000
MEMORY_LIMIT = 1 << 30  # Huge requests are to fail, not to fill the machine.

# Every built-in is called except those whose very job is to write to an address that they are
# given, to call native code, or to change the machine. The macros run in a Wine prefix of their
# own that reaches no folder outside it, so files and folders can be named at will.
NATIVE_PAGES = ["memory", "libraries", "automation"]
LEFT_OUT = {"memcopyconv", "membool", "parproctest", "lptout", "senddlgmsg", "quochesstreeadr",
            "externfn", "externobj", "addpool", "setcallback", "exec", "postkeystring",
            "regwrite", "regdelete", "regsave", "regrestore", "terminate"}
AS_SLOW_AS_ASKED = {"!pi", "!e", "!spi"}
SEED_TOPICS = """arrays caches called_macros clipboard control_flow crypt dialogs every_way files
    functions games hn kept_variables lists maths objects operators options pause recording rpc
    shared_memory sorting source_lines special-functions statements str_execute
    string_expressions strings system_variables text_search values variables vector_commands
    vector_setup""".split()

VARIABLES = {
    "n": "n = 3",
    "s": 's = "abc 1,2"',
    "es": 'es = ""',
    "bs": 'bs = BigString("12 34")',
    "v": "v = [3, 1, 2, -7]",
    "ev": "ev = [1, 2]\r\nVectSetLen ev, 0",
    "nv": "nv = [!NaN, !INF, -1e308, 0]",
    "m": "m = [1, 2; 3, 4]",
    "cut": "cut = [1, 2, 3; 4, 5, 6]\r\nVectSetLen cut, 2",
    "cm": "cm = [1, 2; 3, 4] * !i",
    "rv": "rv = [1.5, -2, 1e300]\r\nVectSetType rv, 4",
    "c": "c = Complex(1, -2)",
    "h": "h = 0h3^150",
    "li": 'ListInit li\r\nListAdd li, "b"',
}
LITERALS = """0 1 2 3 4 8 13 14 -1 -2 0.5 255 2147483647 -2147483648 4294967296 1e18 -1e308 1e-320
    !NaN !INF -!INF "" "x" "a.txt" "*.*" "..\\x" "sub\\" 0h0 0h1.5 v[1] v[1:2] v[3:1] m[1]
    unset""".split()
# Lines that take an address, to hand it to a built-in that writes there.
ADDRESS_OF = re.compile(r"&[\w!]|!S?Result\[-1\]")
TOKEN = re.compile(r'"[^"\n]*"|!?\w+|\s+|.')


def names_on(page):
    headings = re.findall(r"^## (.*)", page.read_text("latin-1"), re.M)
    return [name for heading in headings for name in re.findall(r"!?\w+", heading)]


def pages():
    return sorted((ROOT / "docs/reference").glob("*.md"))


def left_out(name):
    return name.lower() in LEFT_OUT | AS_SLOW_AS_ASKED


def call_forms():
    """Name, whether it takes brackets, and the most parameters, of every call form."""
    forms = set()
    for page in pages():
        if page.stem in NATIVE_PAGES + ["README"]:
            continue
        blocks = "".join(re.findall(r"^## .*\n+```.*\n([^`]*)", page.read_text("latin-1"), re.M))
        for name in names_on(page):
            if not left_out(name):
                for bracket, rest in re.findall(rf"(?<!\w){re.escape(name)}\b([(\[]?)(.*)", blocks):
                    forms.add((name, bracket, rest.count(",") + 1))
    return sorted(forms)


def function_selectors():
    """For the built-ins that take the name of a function first, the names that the tests use."""
    tests = "".join(path.read_text("latin-1") for path in sorted(ROOT.glob("tests/macros/*/*.mac")))
    found = {name: sorted(set(re.findall(rf'\b{name}[( ]("\w+")', tests)))
             for name in ["Fn", "HnFn", "HnGet", "HnSet", "VectFn"]}
    return {name: words for name, words in found.items() if words}


def hostile_calls(rng):
    forms = call_forms()
    selectors = function_selectors()
    while True:
        name, bracket, most = rng.choice(forms)
        count = rng.choice([most, rng.randint(1, most)])
        shares = [0.8, 0.5] + [0.2] * count  # Variables mostly come first.
        values = [rng.choice(list(VARIABLES) if rng.random() < share else LITERALS)
                  for share in shares[:count]]
        if name in selectors:
            values[0] = rng.choice(selectors[name])
        text = ", ".join(values)
        setup = [line for key, line in VARIABLES.items() if key in re.findall(r"\w+", text)]
        call = {"(": f"r = {name}({text})", "[": f"r = {name}[{text}]", "": f"{name} {text}"}
        yield "\r\n".join(setup + [call[bracket]])


def mutated_macros(rng):
    banned = {name.lower() for page in pages() for name in names_on(page)
              if page.stem in NATIVE_PAGES or left_out(name)}
    seeds = []
    for topic in SEED_TOPICS:
        for path in sorted((ROOT / "tests/macros" / topic).glob("*.mac")):
            lines = [line for line in path.read_text("latin-1").splitlines()
                     if line and line[0] != ";" and not ADDRESS_OF.search(line)
                     and not banned & set(re.findall(r"!?\w+", line.lower()))]
            if lines:
                seeds.append(lines)
    while True:
        lines = rng.choice(seeds)
        lines = lines[: rng.randint(1, 40)]
        for _ in range(rng.randint(1, 3)):
            at = rng.randrange(len(lines))
            tokens = TOKEN.findall(lines[at].replace("Assert", "r =")) or [""]
            donor = rng.choice([LITERALS, tokens, TOKEN.findall(rng.choice(rng.choice(seeds))), [""]])
            tokens[rng.randrange(len(tokens))] = rng.choice(donor)
            lines[at] = "".join(tokens)
        yield "\r\n".join(lines)


class Sandbox:
    """A Wine prefix of its own whose only drive is its C: folder, so that no macro reaches ours."""

    def __init__(self, folder):
        self.env = dict(os.environ, WINEPREFIX=str(folder / "prefix"))
        subprocess.run(["wineboot", "--init"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "--wait"], env=self.env, check=True)
        drives = folder / "prefix/dosdevices"
        for drive in drives.iterdir():
            if drive.name != "c:":
                drive.unlink()
        self.drive = drives / "c:"
        self.host = self.drive / "host"
        self.host.mkdir()
        shutil.copy(ROOT / "build/tests/fuzz_host.exe", self.host)
        subprocess.run(["wineserver", "--persistent"], env=self.env, check=True)

    def run(self, first):
        """Runs the macros from the given one on, in a working folder that is new each time."""
        work = self.drive / "work"
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir()
        with open(self.host / "log", "wb") as log:
            subprocess.run(["wine", r"C:\host\fuzz_host.exe", r"C:\host\macros", str(first),
                            r"C:\work"],
                           cwd=work, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                           stderr=subprocess.DEVNULL)
        return (self.host / "log").read_text("latin-1").splitlines()

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env)


def run_batch(macros, sandbox, deadline):
    """Starts the host again behind every macro that ends it. Answers how many have run."""
    (sandbox.host / "macros").write_bytes("\f".join(macros).encode("latin-1"))
    following = 0
    while following < len(macros) and time.time() < deadline:
        lines = sandbox.run(following)
        if not lines or not lines[0].isdigit():
            raise SystemExit(f"fuzz_host did not start: {lines}")
        if lines[-1].isdigit():
            lines.append("died")
        for line in lines:
            if line.isdigit():
                following = int(line) + 1
            elif line != "done":
                print(f"{line}: {macros[following - 1]!r}", flush=True)
    return following


def main():
    generators = {"calls": hostile_calls, "mutations": mutated_macros}
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("kind", choices=generators)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=int, default=60)
    options = parser.parse_args()
    resource.setrlimit(resource.RLIMIT_DATA, (MEMORY_LIMIT, MEMORY_LIMIT))
    source = generators[options.kind](random.Random(options.seed))
    total = 0
    with tempfile.TemporaryDirectory() as folder:
        sandbox = Sandbox(Path(folder))
        deadline = time.time() + options.seconds
        try:
            while time.time() < deadline:
                total += run_batch([next(source) for _ in range(BATCH)], sandbox, deadline)
                print(f"{total} macros", flush=True)
        finally:
            sandbox.close()


if __name__ == "__main__":
    main()
