#!/usr/bin/python3
"""Writes values.txt, the expected values of the special functions, with mpmath.

A line holds the entry point, the name given to it, the tolerance, the expected value and the
arguments. Every value and argument is a real and an imaginary part.
"""
from pathlib import Path

import mpmath as mp
from mpmath import exp, j, jtheta, pi

mp.mp.dps = 40
lines = []


def case(entry, name, arguments, expected, tolerance=1e-13):
    numbers = [complex(x) for x in (expected, *arguments)]
    parts = [f"{x:.17g}" for z in numbers for x in (z.real, z.imag)]
    lines.append(" ".join([entry, name, f"{tolerance:g}", *parts]))


def nome(tau):
    return exp(2 * pi * j * tau)


def theta(n, z, tau):
    return jtheta(n, pi * z, exp(pi * j * tau))


def eisenstein(k, tau):
    q = nome(tau)
    return 1 - 2 * k / mp.bernoulli(k) * mp.fsum(n ** (k - 1) * q**n / (1 - q**n) for n in range(1, 900))


def series_g(k, first, second):
    tau = mp.mpc(second) / first
    return 2 * mp.zeta(k) * eisenstein(k, tau if tau.imag > 0 else -tau) / mp.mpc(first) ** k


def weierstrass(z, first, second):
    """Row by row of the lattice, which has nothing in common with the theta formula."""
    u, tau = z / mp.mpc(first), mp.mpc(second) / first
    rows = mp.fsum(mp.csc(pi * (u + n * tau)) ** 2 for n in range(-150, 151))
    constant = 2 * mp.fsum(mp.csc(pi * n * tau) ** 2 for n in range(1, 151)) + mp.mpf(1) / 3
    return (pi / first) ** 2 * (rows - constant)


def gamma_family():
    for x in 0.5, 5, 30.25, 170, -0.5, -10.5, -40.5, -100.25, -2.9999999:
        case("Gamma", "-", [x], mp.gamma(x), 3e-13)
    # From 10 on either side, where the exponential of the logarithm would lose digits.
    for x in (10, 10.5, 127.75, 165.49170182922018, 169.24223368552606, 171.6, -127.75,
              -135.81441686379668, -162.53864048096733, -170.2, -10.000000001):
        case("Gamma", "-", [x], mp.gamma(x), 1e-14)
    for z in 1 + 2j, 0.1 - 30j, -3.5 + 0.5j, -60.5 + 1j, -5 + 25j:
        case("ComplexGamma", "-", [z], mp.gamma(z), 3e-13)
    for z in 3 + 1j, -10.5 + 1j, -10.5 - 1j:
        case("ComplexLogGamma", "-", [z], mp.loggamma(z))
    # So close to 0 that the square of the argument, or of the sine beside it, is subnormal or 0.
    for x in -1e-160, -1e-200, 1e-200:
        case("Gamma", "-", [x], mp.gamma(x), 3e-13)
    case("ComplexGamma", "-", [-1e-200 + 1e-200j], mp.gamma(-1e-200 + 1e-200j), 3e-13)
    for x in 1e-160, 1e-310, 5e-324:
        case("LogGamma", "-", [x], mp.loggamma(x), 1e-15)
    # Beside the pole at 0, within 4 units in the last place (4 * 2^-53 is at most that).
    for exponent in range(-300, -11, 12):
        for x in 1.37 * 10.0**exponent, -2.9 * 10.0**exponent:
            case("Gamma", "-", [x], mp.gamma(x), 4 * 2.0**-53)
    for x in -1e-100, 2.2250738585072014e-308, 9.99e-4, -6e-4:
        case("Gamma", "-", [x], mp.gamma(x), 4 * 2.0**-53)
    for z in 3e-5 - 8e-4j, -1e-200 + 3e-201j, 1e-160j:
        case("ComplexGamma", "-", [z], mp.gamma(z), 1e-15)
    for x in 0.5, -1.2, 1.3, 4:
        case("Erf", "-", [x], mp.erf(x), 3e-10)
        case("Erff", "-", [x, 16], mp.erf(x), 2e-7)
    for x in 1e-100, -1e-160, 1e-200:
        case("Erf", "-", [x], mp.erf(x), 3e-10)
    case("Erfi", "-", [-0.5], mp.erfinv(-0.5), 1e-8)
    for level, tolerance in (1, 2e-3), (2, 1e-4), (3, 1e-6), (5, 2e-8), (7, 1e-10), (15, 1e-10):
        case("Erff", "-", [0.999, level], mp.erfinv(0.999), tolerance)


def zeta():
    for s in 2, 0.5, 3 + 4j, 8, 6 - 20j, -1, -7.5 + 2j, -51, 0.5 + 50j:
        case("ZetaFn", "-", [s], mp.zeta(s), 1e-12)
    case("ZetaFn", "-", [0.5 + 100j], mp.zeta(0.5 + 100j), 1e-6)
    case("ZetaFn", "-", [-6 + 300j], mp.zeta(-6 + 300j), 1e-11)
    # Far to the left, where the factor of the functional equation exceeds the doubles on its way.
    for s in -150.5 + 100j, -166.56 - 36.06j, -175, -200 + 3j:
        case("ZetaFn", "-", [s], mp.zeta(s), 1e-12)
    # Higher up, where the binomial series stops too early or runs out of steps.
    for s, terms in [(2 + 600j, 999), (-1 + 400j, 999), (3 + 400j, 999), (4 + 450j, 0),
                     (0.5 + 150j, 0), (1.5 - 250j, 8), (5.5 + 1000j, 0), (-3 + 1000j, 0)]:
        case("ZetaFn", "-", [s, terms], mp.zeta(s), 1e-12)
    case("ZetaFn", "-", [0.5 + 1e5j], mp.zeta(0.5 + 1e5j), 1e-9)
    # Beside the pole, for the double that is passed; and the real part, which the pole dwarfs.
    for s in 1.000000001, 1.000001, 0.9999, 1.09, 1.03 - 0.06j, -1e-9, -2e-7 + 1e-7j:
        case("ZetaFn", "-", [s], mp.zeta(s), 1e-15)
    # Left of 0, where the functional equation would multiply the rounding of its factors.
    for s in -0.09031823230843311, -0.0354090872430545 + 0.057459155707627024j, -0.05 - 0.08j:
        case("ZetaFn", "-", [s], mp.zeta(s), 1e-15)
    for s in 1 + 1e-7j, 1 - 0.02j, 0.95 + 0.08j:
        case("ZetaFnReal", "-", [s], mp.zeta(s).real, 1e-15)
    # Beside the trivial zeros, where the sine of the functional equation nears 0.
    for s in -3.999999999, -1.999999, -169.999999999, -165.999999, -260.000001, -20.0000001 + 1e-7j:
        case("ZetaFn", "-", [s], mp.zeta(s), 1e-12)
    # Parts that fit, of a value whose modulus does not.
    case("ZetaFn", "-", [-258.6216 - 3.3607j], mp.zeta(-258.6216 - 3.3607j), 1e-12)
    for k in -53, -11, -1, 4, 60:
        case("ZetaInt", "-", [k], mp.zeta(k))


def thetas():
    z, tau, q = 0.3 + 0.1j, 0.2 + 0.7j, 0.4 - 0.3j
    for n in 1, 2, 3, 4:
        case("Fn", f"Theta{n}", [z, tau], theta(n, z, tau))
        case("Fn", f"ellipticTheta{n}", [z, q], jtheta(n, z, q))
        case("ThetaFn", "EllipticTheta", [z, q, n], jtheta(n, z, q))
    case("Fn", "Theta01", [z, tau], theta(4, z, tau))
    case("Fn", "Theta10", [z, tau], theta(2, z, tau))
    case("Fn", "Theta11", [z, tau], -theta(1, z, tau))
    case("Fn", "#THETA", [tau, z], theta(3, z, tau))
    case("Fn", "Theta3", [tau], theta(3, 0, tau))
    case("Fn", "Theta3", [z, 2, 2j], theta(3, z / 2, j) / mp.sqrt(2))
    case("Fn", "EllipticTheta", [z, q, 2], jtheta(2, z, q))
    case("Fn", "EllipticTheta3", [0, 0.5, 0, 0, 1], 2)  # One term only.
    # A cosine vanishes long before the terms are small.
    case("Fn", "EllipticTheta3", [pi / 4, 0.5], jtheta(3, pi / 4, 0.5))
    case("Fn", "EllipticTheta2", [pi / 6, 0.5], jtheta(2, pi / 6, 0.5))
    case("ThetaFn", "Th0", [z, tau], theta(3, 0, tau))
    case("ThetaFn", "!Theta1", [tau, z, 1], theta(3, z, tau))
    case("ThetaFn", "Theta", [7j, 9j], theta(3, 7j, 9j))
    case("ThetaFn", "EllipticTheta", [z, q, 7], jtheta(4, z, q))
    case("ThetaFn", "Char", [z, tau, 1, 0], theta(2, z, tau))
    case("ThetaFn", "Char", [z, tau, 0, 1], theta(4, z, tau))
    case("ThetaFn", "$", [z, tau], theta(3, z, 0.0951057 + 0.0309017j))
    case("ThetaFn", "QPoch", [z, q, 5], mp.qp(z, q, 5))


def modular_forms():
    low, high = 2.3 + 0.15j, 0.2 + 1.1j
    for entry in "Fn", "ModularF":
        for name, k, factor in ("E2", 2, 1), ("E12", 12, 1), ("G6", 6, 2 * mp.zeta(6)):
            case(entry, name, [low], factor * eisenstein(k, low), 1e-12)
        case(entry, "g2", [low], 60 * series_g(4, 1, low), 1e-12)
        case(entry, "g3", [low.conjugate()], 140 * series_g(6, 1, low.conjugate()), 1e-12)
        case(entry, "E4Q", [nome(high)], eisenstein(4, high))
        case(entry, "j", [low], 1728 * mp.kleinj(low), 1e-12)
        case(entry, "Jq", [nome(high)], mp.kleinj(high))
    for k in range(2, 25, 2):
        case("ModularF", f"G{k}", [high, 0, 0, 0x200], series_g(k, 1, high))
    case("ModularF", "G8", [low, 0, 0, 0x400], series_g(8, 1, low), 1e-12)
    case("ModularF", "E4", [low, 0, 0, 0x100], eisenstein(4, low), 1e-11)
    case("ModularF", "E4", [0.01, 0, 2, 0x80], 1 + 2.4)
    case("ModularF", "E16", [0.01, 0, 0, 0x280 | 10 << 10], 1 + 163.2 / 3617)
    case("ModularF", "g", [high, 8], series_g(8, 1, high), 1e-8)
    case("ModularF", "Eisenstein", [high, 8, 200, 14], series_g(8, 1, high), 1e-11)
    for name, tolerance in ("ja", 3e-2), ("jb", 3e-2), ("Es", 1e-13):
        case("ModularF", name, [high], 1728 * mp.kleinj(high), tolerance)
    # Below the unit circle, where a height of 0.5 leaves q too large for sixteen coefficients.
    below = -0.4413903434613442 + 0.5137430712312612j
    case("ModularF", "Es", [below], 1728 * mp.kleinj(below), 1e-12)
    case("Fn", "KleinInvariantJ", [high], mp.kleinj(high))
    case("Fn", "j", [80j], 1728 * mp.kleinj(80j))
    # Up to where j leaves the doubles; J goes a little further.
    for tau in 0.1 + 59.3j, 0.3 + 100j, 0.2 + 112.8j:
        for entry in "Fn", "ModularF":
            case(entry, "j", [tau], 1728 * mp.kleinj(tau), 1e-12)
            case(entry, "jQ", [nome(tau)], 1728 * mp.kleinj(tau), 1e-12)
            case(entry, "j", [tau.conjugate()], 1728 * mp.conj(mp.kleinj(tau)), 1e-12)
        case("ModularF", "Es", [tau], 1728 * mp.kleinj(tau), 1e-12)
    for entry in "Fn", "ModularF":
        case(entry, "J", [0.1 + 114j], mp.kleinj(0.1 + 114j), 1e-11)
    for second in 0.5 + 2j, 0.5 - 2j:
        case("Fn", "G4", [1 + 0.3j, second], series_g(4, 1 + 0.3j, second))

    q, qp = nome(0.1 + 0.2j), mp.qp
    terms = range(60)
    a = mp.fsum(q ** ((n + 1) ** 2) * qp(-q, q * q, n) / qp(q, q * q, n + 1) ** 2 for n in terms)
    f = mp.fsum(q ** (n * n) / qp(-q, q, n) ** 2 for n in terms)
    phi = mp.fsum(q ** (n * (n + 1) // 2) / qp(q, q * q, n + 1) for n in terms)
    for order, value in (2, a), (3, f), (10, phi):
        case("ModularF", "Mock", [0.1 + 0.2j, order], value)
    case("ModularF", "A", [0.1 + 0.2j], a)


def elliptic_functions():
    z, first, second = 0.3 + 0.2j, 1 + 0.2j, 0.4 + 1.3j
    g2, g3 = 60 * series_g(4, first, second), 140 * series_g(6, first, second)
    p = weierstrass(z, first, second)
    slope = mp.diff(lambda x: weierstrass(x, first, second), z)
    for name, value in ("WP", p), ("WPD", slope):
        case("Fn", name, [z, first, second], value)
        case("Fn", name, [z, first, -second], value)
        case("Fn", name, [z + 40 * second, first, second], value, 1e-12)
        case("Fn", name + "h", [z, first / 2, second / 2], value)
        case("Fn", name + "i", [z, g2, g3], value)
    case("Fn", "WeierstrassP", [z, g2, g3], p)
    case("Fn", "WeierstrassPPrime", [z, g2, g3], slope)
    case("Fn", "WP", [0.25, 0.5j], weierstrass(0.25, 1, 0.5j))
    case("Fn", "WPDh", [z, second], mp.diff(lambda x: weierstrass(x, 2, 2 * second), z))
    case("Fn", "WeierstrassInvariants", [first / 2, second / 2], g2)

    lemniscatic = mp.ellipk(0.5) / mp.sqrt(2)
    case("Fn", "WeierstrassHalfPeriods1", [4, 0], lemniscatic)
    case("Fn", "WeierstrassHalfPeriods0", [4, 0, 2], j * lemniscatic)
    case("Fn", "WeierstrassHalfPeriods1", [0, 1], mp.gamma(1 / mp.mpf(3)) ** 3 / (4 * pi))
    case("Fn", "Gitter", [lemniscatic * (1 + 3j), 4, 0], -1 - 3j)

    case("Fn", "WeierstrassP1", [z, second], weierstrass(z, 1, second), 1e-3)
    case("Fn", "WeierstrassP2", [z + first, first / 2, second / 2], p, 2e-2)
    case("Fn", "WeierstrassP3", [z + 40 * second, second], weierstrass(z, 1, second), 1e-12)
    case("Fn", "WeierstrassP4", [z, first / 2, second / 2], p)
    case("Fn", "WeierstrassP5", [z, 4, 0], weierstrass(z, 2 * lemniscatic, 2j * lemniscatic))
    case("Fn", "WeierstrassP6", [z, second], weierstrass(z, 1, second) - weierstrass(second / 2, 1, second))
    for k in 0, 0.5, 0.999, 0.3 + 0.9j:
        case("Fn", "EllipticIntegralK", [k], mp.ellipk(mp.mpc(k) ** 2))
    case("Fn", "EllipticIntegralK", [0.6 + 0.82j], mp.ellipk((0.6 + 0.82j) ** 2), 1e-2)


def integers():
    for name, a, b, value in [
        ("Binomial", 40, 17, mp.binomial(40, 17)), ("Binomial", 3, 5, 0), ("Binomial", 5, -2, 0),
        ("Sigma", 1, 12, 28), ("Sigma", 0, 36, 9), ("Sigma", -1, 6, 2), ("Sigma", 2, 0, 0),
        ("Sigma", 1, 2**31 - 1, 2**31), ("GCD", 0, 5, 5), ("gcd", -12, 17.5, 6), ("InvM", -1, 7, 6),
        ("NOP", 1, 1, 0), ("Foo", 3, 1, 3), ("weierstrassp1", 3, 1, 3),
    ]:
        case("Fn", name, [a, b], value)
    case("Fn", "QPochhammer", [0.5j, 0.9, 2e9], mp.qp(0.5j, 0.9))
    case("Fn", "Test", [0, 10, 8, 3], 45)
    case("ModularF", "Test", [0, 10], mp.log(mp.factorial(10)))
    case("ModularF", "sigma", [0, 3, 4], 73)


for topic in gamma_family, zeta, thetas, modular_forms, elliptic_functions, integers:
    topic()
Path(__file__).with_name("values.txt").write_text("\n".join(lines) + "\n")
