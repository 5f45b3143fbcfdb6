"""Calls of DLL functions: a declaration is resolved once, however many others there are."""
from harness import macro_time, report

calls = 500_000
one = 'Decl Magnitude, "l=l,[abs]msvcrt"'
many = "".join(f'Decl Other{k}, "l=l,[labs]msvcrt"\nx = Other{k}(1)\n' for k in range(499)) + one


def time_of(setup, call):
    return macro_time(setup, f"Loop {calls}\nx = {call}\nEndLoop")


declared = time_of(one, "Magnitude(-5)")
report(f"{calls} DLL calls among 500 declarations", time_of(many, "Magnitude(-5)"),
       "1 declaration", declared, 1.2)
report(f"{calls} dot calls", time_of("", ".msvcrt.abs(-5)"), "declared", declared)
