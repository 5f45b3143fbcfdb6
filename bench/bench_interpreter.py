"""The interpreter against Python and Lua on the same algorithms, and what must not grow."""
import subprocess
import tempfile
from pathlib import Path

from harness import best_time, macro_time, report, run_windows

# name, goal, the functions of the macro, then the same work as a macro, in Python and in Lua.
ROWS = [
    ("five million passes of arithmetic and an If", 1.0, "", """
s = 0 : k = 0
Loop 5000000
    k += 1
    s = s + k*0.5
    If (s > 1e9) s = 0
EndLoop
""", """
s = k = 0
for _ in range(5000000):
    k += 1
    s = s + k*0.5
    if s > 1e9: s = 0
""", """
s, k = 0, 0
for _ = 1, 5000000 do
    k = k + 1
    s = s + k*0.5
    if s > 1e9 then s = 0 end
end
"""),
    ("a sieve of two million", 1.5, "", """
n = 2000000 : primes = 0 : p = 1
VectInit crossed, n, 0, 1
Loop n - 2
    p += 1
    Continue crossed[p]
    primes += 1
    m = p*p
    Loop
        BreakLoop m >= n
        crossed[m] = 1
        m += p
    EndLoop
EndLoop
Assert primes = 148933
""", """
n, primes, p = 2000000, 0, 1
crossed = bytearray(n)
for _ in range(n - 2):
    p += 1
    if crossed[p]: continue
    primes += 1
    m = p*p
    while m < n:
        crossed[m] = 1
        m += p
""", """
n, primes, crossed = 2000000, 0, {}
for p = 0, n do crossed[p] = false end
for p = 2, n - 1 do
    if not crossed[p] then
        primes = primes + 1
        for m = p*p, n - 1, p do crossed[m] = true end
    end
end
"""),
    ("building and searching a million short strings", 2.0, "", """
found = 0
Loop 1000000
    text = "item " + #!ix + ";"
    If (StrFind(text, "7") < Len(text)) found += 1
EndLoop
Assert found = 468559
""", """
found = 0
for k in range(1000000):
    text = "item " + str(k) + ";"
    if text.find("7") >= 0: found += 1
""", """
found = 0
for k = 0, 999999 do
    text = "item " .. k .. ";"
    if text:find("7", 1, true) then found = found + 1 end
end
"""),
    ("400,000 calls of three arguments, with a Local", 2.0, """
GoTo start
Function Add3(a, b, c)
Local t
t = a + b
Return t + c
Label start
""", """
s = 0
Loop 400000
    s = Add3(s, 1, 2)
EndLoop
Assert s = 1200000
""", """
def add3(a, b, c):
    t = a + b
    return t + c
s = 0
for _ in range(400000):
    s = add3(s, 1, 2)
""", """
local function add3(a, b, c)
    local t = a + b
    return t + c
end
local s = 0
for _ = 1, 400000 do
    s = add3(s, 1, 2)
end
"""),
    ("recursive Fibonacci of 27", 2.0, """
GoTo start
Function Fibonacci(n)
If (n < 2) Return n
Return Fibonacci(n - 1) + Fibonacci(n - 2)
Label start
""", "Assert Fibonacci(27) = 196418", """
def fibonacci(n):
    if n < 2: return n
    return fibonacci(n - 1) + fibonacci(n - 2)
fibonacci(27)
""", """
function fibonacci(n)
    if n < 2 then return n end
    return fibonacci(n - 1) + fibonacci(n - 2)
end
fibonacci(27)
"""),
    ("tak(18, 12, 6) ten times", 4.0, """
GoTo start
Function Tak(x, y, z)
If (y >= x) Return z
Return Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
Label start
""", """
Loop 10
    r = Tak(18, 12, 6)
EndLoop
Assert r = 7
""", """
def tak(x, y, z):
    if y >= x: return z
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
for _ in range(10):
    r = tak(18, 12, 6)
""", """
local function tak(x, y, z)
    if y >= x then return z end
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end
for _ = 1, 10 do
    r = tak(18, 12, 6)
end
"""),
    ("a million method calls", 4.0, """
GoTo start
Function Counter.Add(by)
this.n += by
Return this.n
Label start
Counter.n = 0
c := Counter
""", """
Loop 1000000
    s = c.Add(1)
EndLoop
""", """
class Counter:
    def __init__(self):
        self.n = 0
    def add(self, by):
        self.n += by
        return self.n
c = Counter()
for _ in range(1000000):
    s = c.add(1)
""", """
local Counter = {}
Counter.__index = Counter
function Counter:add(by)
    self.n = self.n + by
    return self.n
end
local c = setmetatable({n = 0}, Counter)
for _ = 1, 1000000 do
    s = c:add(1)
end
"""),
    ("a million calls that pass a 20-character text back", 4.0, """
GoTo start
Function Echo(text)
Return text
Label start
t = "abcdefghijklmnopqrst"
""", """
Loop 1000000
    r = Echo(t)
EndLoop
Assert r = t
""", """
def echo(text):
    return text
t = "abcdefghijklmnopqrst"
for _ in range(1000000):
    r = echo(t)
""", """
local function echo(text)
    return text
end
local t = "abcdefghijklmnopqrst"
for _ = 1, 1000000 do
    r = echo(t)
end
"""),
]


def script_time(interpreter, flag, script):
    def run(text):
        return best_time(lambda: subprocess.run([interpreter, flag, text], check=True))

    return run(script) - run("")


def compare_with_peers():
    for name, goal, functions, macro, python, lua in ROWS:
        ours = macro_time(functions, macro, repeats=2)
        report(name, ours, "Python", script_time("/usr/bin/python3", "-c", python), goal)
        report("", ours, "Lua", script_time("lua5.4", "-e", lua))


def compare_lengths():
    lines = "x = 1\n" * 50000
    loop = "Loop 3000000\nx = x + 1\nEndLoop"
    report("a loop behind 50,000 lines", macro_time(lines, loop),
           "at the start", macro_time("x = 1", loop))

    def false_if(block):
        return macro_time("", f"Loop 3000000\nIf 0\n{block}EndIf\nEndLoop")

    report("a false If around 50,000 lines", false_if(lines), "around one", false_if("x = 1\n"))


def compare_string_sizes():
    def appends(length):
        build = f'Loop {300000 // length}\ns = ""\nLoop {length}\ns += "a"\nEndLoop\nEndLoop'
        return macro_time("", build, repeats=3)

    report("appending, one string of 30,000 characters", appends(30000),
           "300 of 1,000", appends(1000), 1.5)

    def reading(length, line, tenfold=1):
        """For 10,000 statements; a short string needs more of them to be timed at all."""
        setup = f's = ""\nStrFillUp s, {length}, 65\nk = {length // 2}'
        work = f"Loop {10000 * tenfold}\n{line}\nEndLoop"
        return macro_time(setup, work, repeats=3) / tenfold

    for line in "n = Len(s)", "t = s[k:k+4]":
        report(f"{line}, a million characters", reading(1000000, line),
               "1,000", reading(1000, line, 10), 1.5)

    def walk(length, reads=200000):
        """For 200,000 characters read, in passes along the whole string."""
        setup = f's = ""\nStrFillUp s, {length}, 65'
        work = f"Loop {reads // length}\nLoop {length}\nc = s[!ix]\nEndLoop\nEndLoop"
        return macro_time(setup, work, repeats=2)

    report("c = s[!ix] along 200,000 characters", walk(200000), "2,000", walk(2000), 1.5)


def run_macro(text, repeats):
    """The time that Quodrex takes for the macro, and what that has printed."""
    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "timed.mac").write_text(text, newline="\r\n")
        macro = "Z:" + str(Path(folder, "timed.mac")).replace("/", "\\")
        output = []
        seconds = best_time(
            lambda: output.append(run_windows("dist/Quodrex64.exe", macro, cwd=folder)), repeats)
        return seconds, output[-1]


def compare_start():
    empty = best_time(lambda: run_windows("bench/bench_empty_program.exe"), 20)
    report("starting and ending Quodrex", run_macro("End\n", 20)[0], "OLE and DDE only", empty, 1.15)


def show_memory():
    _, output = run_macro("""
VectInit counters, 10, 0, 9
Loop 2
    Loop Cond(!ix, 2500000, 1000)
        text = "pass " + #!ix : v = [1, 2] * !ix : Work(text)
    EndLoop
    .wk.K32GetProcessMemoryInfo(-1, counters, 80)
    ?\\C counters[2] DIV 1024
EndLoop
End
Function Work(name)
Return name
""", 1)
    before, after = (line.split()[-1] for line in output.splitlines())
    print(f"memory before and after ten million statements: {before} KB, {after} KB")


compare_with_peers()
compare_lengths()
compare_string_sizes()
compare_start()
show_memory()
