#!/usr/bin/python3
"""Feeds hostile calls or mutated macros to fuzz_host and prints what it did not survive."""

import argparse
import random
import re
import resource
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BATCH = 2000
MEMORY_LIMIT = 1 << 30  # Huge requests are to fail, not to fill the machine.

# The reference pages whose built-ins only compute.
HARMLESS_PAGES = """arrays bit-fields byte_commands compression conversions digests elliptic-curves
    hn-numbers linear_algebra lists maths rounding special-functions strings text-search
    vector-setup vector_commands vector_conversion""".split()
LANGUAGE_PAGES = ["control_flow", "declarations", "classes"]
WRITE_TO_ADDRESSES = {"memcopyconv", "membool"}
AS_SLOW_AS_ASKED = {"!pi", "!e", "!spi"}
SEED_TOPICS = """arrays caches control_flow functions hn lists maths objects operators sorting
    statements string_expressions strings text_search values vector_commands vector_setup""".split()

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
    !NaN !INF -!INF "" "x" 0h0 0h1.5 v[1] v[1:2] v[3:1] m[1] unset""".split()
ADDRESS_OF = re.compile(r"[=(,] *&\w")
TOKEN = re.compile(r'"[^"\n]*"|!?\w+|\s+|.')


def names_on(page):
    headings = re.findall(r"^## (.*)", page.read_text("latin-1"), re.M)
    return [name for heading in headings for name in re.findall(r"!?\w+", heading)]


def pages():
    return sorted((ROOT / "docs/reference").glob("*.md"))


def call_forms():
    """Name, whether it takes brackets, and the most parameters, of every harmless call form."""
    forms = set()
    for page in pages():
        if page.stem not in HARMLESS_PAGES + ["system-variables"]:
            continue
        blocks = "".join(re.findall(r"^## .*\n+```.*\n([^`]*)", page.read_text("latin-1"), re.M))
        for name in names_on(page):
            if name.lower() not in WRITE_TO_ADDRESSES | AS_SLOW_AS_ASKED:
                for bracket, rest in re.findall(rf"(?<!\w){name}\b([(\[]?)(.*)", blocks):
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
    banned = WRITE_TO_ADDRESSES | {name.lower() for page in pages() for name in names_on(page)
                                   if page.stem not in HARMLESS_PAGES + LANGUAGE_PAGES}
    banned -= {"assert", "end"}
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


def run_batch(macros, folder, deadline):
    """Starts the host again behind every macro that ends it. Answers how many have run."""
    (folder / "macros").write_bytes("\f".join(macros).encode("latin-1"))
    following = 0
    while following < len(macros) and time.time() < deadline:
        with open(folder / "log", "wb") as log:
            subprocess.run(["wine", ROOT / "build/tests/fuzz_host.exe", "macros", str(following)],
                           cwd=folder, stdout=log, stderr=subprocess.DEVNULL)
        lines = (folder / "log").read_text("latin-1").splitlines()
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
    deadline = time.time() + options.seconds
    total = 0
    with tempfile.TemporaryDirectory() as folder:
        while time.time() < deadline:
            total += run_batch([next(source) for _ in range(BATCH)], Path(folder), deadline)
            print(f"{total} macros", flush=True)


if __name__ == "__main__":
    main()
