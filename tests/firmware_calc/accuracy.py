#!/usr/bin/env python3
"""How far each function's 15-digit result lies from the exact value.

Runs the firmware (through firmware_calc_accuracy_probe, which prints Ans with
all its digits) on random arguments and on arguments whose result lies near a
rounding tie of the 10 shown digits, and compares with mpmath at 50 digits.
The error is counted in units of the result's 15th digit. Prints the worst case
of each function and exits 1 when one is above the bound (2 units).

  accuracy.py PROBE [--count N] [--seed S] [--only NAME]

ctest runs it with a few cases a function; the full sweep is run by hand
(the firmware README lists its result).
"""
import argparse
import random
import subprocess
import sys

import mpmath as mp

mp.mp.dps = 50
BOUND = 2
MODES = {"D": "MODE D1", "R": "MODE D2", "G": "MODE D3"}
ANGLE = {"D": mp.pi / 180, "R": mp.mpf(1), "G": mp.pi / 200}


def keys_of(value):
    """The keys that type a decimal string such as '-1.2345e-7'."""
    text = value.lower()
    mantissa, _, exponent = text.partition("e")
    keys = []
    if mantissa.startswith("-"):
        keys.append("NEG")
        mantissa = mantissa[1:]
    for ch in mantissa:
        keys.append("DOT" if ch == "." else "D" + ch)
    if exponent:
        keys.append("EXP")
        if exponent.startswith("-"):
            keys.append("NEG")
            exponent = exponent[1:]
        keys += ["D" + ch for ch in exponent.lstrip("+")]
    return keys


def decimal15(x):
    """x as a decimal string of at most 15 significant digits (what can be typed)."""
    if x == 0:
        return "0"
    return mp.nstr(mp.mpf(x), 15, min_fixed=1, max_fixed=0, strip_zeros=True)


def log_uniform(rng, lo, hi):
    return mp.mpf(10) ** (rng.uniform(lo, hi))


def sign(rng):
    return 1 if rng.random() < 0.5 else -1


# Each function: the keys around its arguments, the exact value, and argument
# makers. An argument maker returns a list of decimal strings.
def trig(name, f, key):
    def exact(args, mode):
        return f(mp.mpf(args[0]) * ANGLE[mode])

    def make(rng, mode):
        full = {"D": 360, "R": 2 * float(mp.pi), "G": 400}[mode]
        r = rng.random()
        if r < 0.6:
            x = rng.uniform(-full, full)
        elif r < 0.8:
            x = sign(rng) * float(log_uniform(rng, -8, 0))
        else:
            x = sign(rng) * float(log_uniform(rng, 1, 9.9))
        return [decimal15(mp.mpf(x))]

    return name, key + " {0} EQ", exact, make


def inverse_trig(name, f, key, domain_one):
    def exact(args, mode):
        return f(mp.mpf(args[0])) / ANGLE[mode]

    def make(rng, mode):
        if domain_one:
            r = rng.random()
            x = rng.uniform(-1, 1) if r < 0.7 else sign(rng) * (1 - float(log_uniform(rng, -12, -1)))
        else:
            x = sign(rng) * float(log_uniform(rng, -6, 8))
        return [decimal15(mp.mpf(x))]

    return name, key + " {0} EQ", exact, make


def one_arg(name, key, f, make_x):
    return name, key, (lambda args, mode: f(mp.mpf(args[0]))), (lambda rng, mode: [decimal15(make_x(rng))])


def functions():
    fs = []
    for mode in "DRG":
        fs.append((mode,) + trig("sin", mp.sin, "SIN"))
        fs.append((mode,) + trig("cos", mp.cos, "COS"))
        fs.append((mode,) + trig("tan", mp.tan, "TAN"))
        fs.append((mode,) + inverse_trig("asin", mp.asin, "SHIFT SIN", True))
        fs.append((mode,) + inverse_trig("acos", mp.acos, "SHIFT COS", True))
        fs.append((mode,) + inverse_trig("atan", mp.atan, "SHIFT TAN", False))
    fs.append(("D",) + one_arg("ln", "LN {0} EQ", mp.ln, lambda r: log_uniform(r, -99, 99.9)))
    fs.append(("D",) + one_arg("log", "LOG {0} EQ", mp.log10, lambda r: log_uniform(r, -99, 99.9)))
    fs.append(("D",) + one_arg("exp", "SHIFT LN {0} EQ", mp.exp, lambda r: mp.mpf(r.uniform(-227, 230))))
    fs.append(("D",) + one_arg("10^x", "SHIFT LOG {0} EQ", lambda x: mp.mpf(10) ** x,
                               lambda r: mp.mpf(r.uniform(-98.9, 99.9))))
    fs.append(("D",) + one_arg("sqrt", "SQRT {0} EQ", mp.sqrt, lambda r: log_uniform(r, -99, 99.9)))
    fs.append(("D",) + one_arg("cbrt", "SHIFT SQRT {0} EQ", mp.cbrt,
                               lambda r: sign(r) * log_uniform(r, -99, 99.9)))
    fs.append(("D",) + one_arg("x^2", "LPAR {0} RPAR SQR EQ", lambda x: x * x,
                               lambda r: sign(r) * log_uniform(r, -49, 49.9)))
    fs.append(("D",) + one_arg("x^3", "LPAR {0} RPAR SHIFT SQR EQ", lambda x: x ** 3,
                               lambda r: sign(r) * log_uniform(r, -32, 33.3)))
    fs.append(("D",) + one_arg("1/x", "LPAR {0} RPAR INV EQ", lambda x: 1 / x,
                               lambda r: sign(r) * log_uniform(r, -99, 99.9)))
    fs.append(("D",) + one_arg("x!", "{0} SHIFT INV EQ", mp.factorial, lambda r: mp.mpf(r.randint(0, 69))))

    def pow_exact(args, mode):
        return mp.mpf(args[0]) ** mp.mpf(args[1])

    def pow_int(rng, mode):
        n = rng.randint(-64, 64) or 2
        span = 99.0 / abs(n)
        return [decimal15(log_uniform(rng, -span, span)), str(n)]

    def pow_real(rng, mode):
        x = log_uniform(rng, -99, 99.9)
        limit = 227 / abs(float(mp.ln(x)) or 1)
        y = rng.uniform(-limit, limit)
        return [decimal15(x), decimal15(mp.mpf(y))]

    fs.append(("D", "x^n", "LPAR {0} RPAR POW {1} EQ", pow_exact, pow_int))
    fs.append(("D", "x^y", "{0} POW {1} EQ", pow_exact, pow_real))

    def root_exact(args, mode):
        x, n = mp.mpf(args[1]), mp.mpf(args[0])
        return mp.sign(x) * abs(x) ** (1 / n)

    def root_int(rng, mode):
        n = rng.randint(2, 64)
        x = log_uniform(rng, -99, 99.9)
        return [str(n), decimal15(x if n % 2 == 0 else sign(rng) * x)]

    def root_real(rng, mode):
        x = log_uniform(rng, -99, 99.9)
        return [decimal15(mp.mpf(rng.uniform(0.45, 40))), decimal15(x)]

    fs.append(("D", "xroot n", "{0} SHIFT POW {1} EQ", root_exact, root_int))
    fs.append(("D", "xroot y", "{0} SHIFT POW {1} EQ", root_exact, root_real))
    return fs


def near_tie(rng, mode, name, exact, make):
    """An argument whose exact result lies within a few units of the 15th digit
    of a 10-digit rounding tie: found by moving a random argument's last digits
    (of x for x^n, whose whole exponent stays)."""
    at = 0 if name == "x^n" else -1
    for _ in range(20):
        args = make(rng, mode)
        y = exact(args, mode)
        if not mp.isfinite(y) or y == 0 or mp.im(y) != 0:
            continue
        e = int(mp.floor(mp.log10(abs(y))))
        tie = (mp.floor(abs(y) / mp.mpf(10) ** (e - 9)) + mp.mpf(0.5)) * mp.mpf(10) ** (e - 9)
        # Solve f(x) = tie near x by one secant step on the last argument.
        x = mp.mpf(args[at])
        h = abs(x) * mp.mpf(10) ** -8 or mp.mpf(10) ** -8
        args_h = list(args)
        args_h[at] = decimal15(x + h)
        try:
            slope = (exact(args_h, mode) - y) / (mp.mpf(args_h[at]) - x)
            if slope == 0:
                continue
            x_tie = x + (mp.sign(y) * tie - y) / slope
            x_tie = mp.mpf(x_tie)
        except (ZeroDivisionError, ValueError, TypeError):
            continue
        candidate = list(args)
        candidate[at] = decimal15(x_tie)
        try:
            if mp.im(exact(candidate, mode)) != 0:
                continue
        except (ValueError, ZeroDivisionError, TypeError):
            continue
        return candidate
    return make(rng, mode)


def parse(text):
    if text.startswith("error"):
        return None
    return mp.mpf(text)


def units(got, want):
    if want == 0:
        return 0 if got == 0 else mp.inf
    e = int(mp.floor(mp.log10(abs(want))))
    return abs(got - want) / mp.mpf(10) ** (e - 14)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only")
    options = parser.parse_args()
    rng = random.Random(options.seed)
    cases = []
    for mode, name, pattern, exact, make in functions():
        label = name + ("" if mode == "D" and not name.startswith(("sin", "cos", "tan", "asin", "acos", "atan")) else " " + mode)
        if options.only and options.only not in label:
            continue
        for i in range(options.count):
            tie = i % 2 and name != "x!"
            args = near_tie(rng, mode, name, exact, make) if tie else make(rng, mode)
            try:
                want = exact(args, mode)
            except (ValueError, ZeroDivisionError):
                continue
            if not mp.isfinite(want) or mp.im(want) != 0 or (want != 0 and not (mp.mpf("1e-99") <= abs(want) < mp.mpf("9.999999999999995e99"))):
                continue  # outside the range: the error cases are tested elsewhere
            line = MODES[mode] + " " + pattern.format(*(" ".join(keys_of(a)) for a in args))
            cases.append((label, args, want, line))
    out = subprocess.run([options.probe], input="\n".join(c[3] for c in cases) + "\n",
                         capture_output=True, text=True, check=True).stdout.split("\n")
    worst = {}
    for (label, args, want, line), text in zip(cases, out):
        got = parse(text)
        err = mp.inf if got is None else units(got, want)
        count, top, where = worst.get(label, (0, -1, None))
        worst[label] = (count + 1, max(top, err), (args, text, mp.nstr(want, 17)) if err > top else where)
    failed = False
    for label, (count, top, where) in worst.items():
        flag = "" if top <= BOUND else "  <-- above the bound"
        failed |= top > BOUND
        print(f"{label:10} {count:6} cases  worst {mp.nstr(top, 3):>8} units  at {where}{flag}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
