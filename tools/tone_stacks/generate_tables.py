#!/usr/bin/python3
"""Design tables of the four tone-stack blocks.

For each stack this derives the transfer function Vout/Vin of its passive
three-knob (or two-knob) network by nodal analysis, symbolically in s and
the knob positions x (first control), y (middle control) and z (third
control); maps it to the z-plane with the bilinear transform at 48 kHz
(s = 2 fs (1 - 1/z) / (1 + 1/z)); expands every digital coefficient as a
polynomial in the knobs over the monomial list the block evaluates; scales
all of them by one common factor (which cancels in the block's division by
D0) so the largest weight is just below 1; and encodes each weight as a
signed 1.31 fraction, round(w * 2147483647).

The output lists, per stack, the set-parameter calls a program sends: every
design element in order, then index 9000 with the design mode.

    generate_tables.py [OUTPUT.json [MODELS_DIR]]
        (defaults: tone_stack_tables.json beside this script, and the
        shipped model descriptions, engine/resources/models)

Besides the four stacks below, every model description that names a
"circuit" on a tone-stack block, with its "network" beside it, gets a design
of its own under that name, for the block it names:

    {"name": "stack", "block": "ToneStack", "circuit": "some-amp",
     "network": {"topology": "fmv", "C1": "250p", "treble": "250k",
                 "slope": "56k", "C2": "20n", "bass": "1M", "C3": "20n",
                 "middle": "25k", "source": "38k", "load": "1M"}}

Topology "fmv" is the treble/middle/bass stack drawn below for ToneStack,
"source" (the driving stage's resistance) and "load" (to ground at the
output) are optional. Values take the suffixes p, n, u, k and M. ToneStack
takes only unloaded networks (its poles may not follow the treble control);
ToneStackFull takes either. Such stacks carry their "network" into the
output, so that the networks can be solved again from the tables alone.

The circuits (a pot of resistance R at position p contributes p R and
(1 - p) R on its two sides; 0 is fully counter-clockwise):

ToneStack (type 2051, mode 1): the classic treble/middle/bass stack of
  1950s tweed amplifiers, driven from an ideal source, unloaded.
    C1 250 pF      in -> treble top
    treble 250k    top -> wiper (1 - z) R, wiper -> bottom z R; wiper = out
    R4 56k         in -> slope node
    C2 20 nF       slope node -> treble bottom
    bass 1M        treble bottom -> mid top, x R (rheostat)
    C3 20 nF       slope node -> mid top
    middle 25k     mid top -> ground, y R (rheostat)
ToneStackFull (type 2082, mode 11): the same topology with 1980s British
  values, driven through the source resistance of the stage before it and
  loaded by the next stage's grid resistor, so the treble wiper also shapes
  the poles.
    source 38k, C1 470 pF, treble 220k, R4 33k, C2 22 nF, bass 1M,
    C3 22 nF, middle 25k, load 1M (out -> ground)
ToneStackNoMid (type 2056, mode 11): a passive two-knob bass/treble
  network of the Baxandall kind, loaded. Each pot keeps 2k of track past
  either end of its travel, as real pots do: with none, a pot at its end
  shorts a capacitor and the network loses an order there. Values chosen so
  that the 1.31 weights keep the response within 0.02 dB of the exact
  design over the knobs' range (smaller bass capacitors and a larger bass
  return resistor than the textbook 10n/100n/1k, whose weights lose up to
  0.3 dB at extreme settings).
    R1 10k         in -> bass top
    bass 100k      top -> wiper (1 - x) R + 2k, wiper -> bottom x R + 2k
    Cb1 4.7 nF     across bass top and wiper
    Cb2 47 nF      across bass wiper and bottom
    R2 4.7k        bass bottom -> ground
    R3 10k         bass wiper -> out
    Ct1 1 nF       in -> treble top
    treble 100k    top -> wiper (1 - z) R + 2k, wiper -> bottom z R + 2k;
                   wiper = out
    Ct2 10 nF      treble bottom -> ground
    load 1M        out -> ground
ToneStackInputNetwork (type 2057, mode 11): a two-knob treble/bass stack
  (the middle leg a fixed resistor) with its input network: the driving
  stage's source resistance and a series coupling capacitor, loaded. The
  stack's input side has no DC path of its own, so the coupling capacitor
  acts in series with the stack's capacitors: the island's charge is a mode
  the output never sees, and the response is of order 3 with a zero at DC.
  (A leak resistor to ground there would add a pole at a few hertz, which
  1.31 weights cannot place accurately enough near z = 1.)
    source 38k, Cin 22 nF (source -> stack input),
    C1 56 pF, treble 1M, R4 100k, C2 22 nF, bass 1M (x R rheostat),
    C3 22 nF, middle leg 10k fixed, load 1M
"""

import json
import os
import sys

import sympy as sp

FS = 48000
SCALE_TARGET = 0.999
FRACTION = 2147483647

s, x, y, z = sp.symbols("s x y z")

# Monomial lists, as exponent triples (x, y, z), in the order the block reads.
def base6(zexp):
    return [(1, 1, zexp), (0, 2, zexp), (2, 0, zexp), (1, 0, zexp), (0, 1, zexp), (0, 0, zexp)]


K6 = base6(0)
K18 = base6(2) + base6(1) + base6(0)
K10 = [(1, 1, 1), (0, 2, 1), (1, 1, 0), (0, 2, 0), (0, 1, 1), (1, 0, 1), (1, 0, 0), (0, 1, 0), (0, 0, 1),
       (0, 0, 0)]
K15 = [(a, b, c) for c in (2, 1, 0) for (a, b) in ((1, 1), (0, 2), (1, 0), (0, 1), (0, 0))]
K9N = [(2, 0, 2), (2, 0, 1), (1, 0, 2), (0, 0, 2), (2, 0, 0), (1, 0, 1), (1, 0, 0), (0, 0, 1), (0, 0, 0)]
K9D = [(2, 0, 2), (1, 0, 2), (2, 0, 1), (2, 0, 0), (0, 0, 2), (1, 0, 1), (1, 0, 0), (0, 0, 1), (0, 0, 0)]


def R(v):
    return sp.Rational(v)


def pF(v):
    return sp.Rational(v, 10**12)


def nF(v):
    return sp.Rational(v, 10**9)


def solve_network(branches, nodes, out):
    """branches: (node a, node b, admittance); 'in' is driven with 1 V,
    'gnd' is 0 V. Returns Vout as a rational function."""
    unknowns = {n: sp.Symbol("v_" + n) for n in nodes}

    def volt(n):
        if n == "in":
            return sp.Integer(1)
        if n == "gnd":
            return sp.Integer(0)
        return unknowns[n]

    equations = []
    for n in nodes:
        current = 0
        for a, b, adm in branches:
            if a == n:
                current += adm * (volt(a) - volt(b))
            elif b == n:
                current += adm * (volt(b) - volt(a))
        equations.append(sp.expand(current))
    matrix, rhs = sp.linear_eq_to_matrix(equations, [unknowns[n] for n in nodes])
    # Clear each row's denominators (a row scale cancels in Cramer's ratio),
    # then Vout = det(A with the out column replaced by the drive) / det(A).
    rows = []
    for i in range(matrix.rows):
        row = [sp.together(v) for v in list(matrix.row(i)) + [rhs[i]]]
        lcm = sp.lcm([sp.fraction(v)[1] for v in row])
        rows.append([sp.expand(sp.cancel(v * lcm)) for v in row])
    a = sp.Matrix([r[:-1] for r in rows])
    b = sp.Matrix([r[-1] for r in rows])
    k = nodes.index(out)
    a_out = a.copy()
    a_out[:, k] = b
    num = sp.expand(a_out.det(method="berkowitz"))
    den = sp.expand(a.det(method="berkowitz"))
    return sp.cancel(num / den)


def res(r):
    return 1 / r


def cap(c):
    return s * c


def fmv(values, source=None, load=None, middle_fixed=None, coupling=None):
    """The treble/middle/bass stack; returns (branches, nodes)."""
    branches = []
    nodes = ["top", "out", "bottom", "slope", "mid"]
    feed = "in"
    if source is not None:
        nodes.append("src")
        branches.append(("in", "src", res(source)))
        feed = "src"
    if coupling is not None:
        nodes.append("cpl")
        branches.append((feed, "cpl", cap(coupling)))
        feed = "cpl"
    branches += [
        (feed, "top", cap(values["C1"])),
        ("top", "out", res((1 - z) * values["treble"])),
        ("out", "bottom", res(z * values["treble"])),
        (feed, "slope", res(values["R4"])),
        ("slope", "bottom", cap(values["C2"])),
        ("bottom", "mid", res(x * values["bass"])),
        ("slope", "mid", cap(values["C3"])),
    ]
    if middle_fixed is not None:
        branches.append(("mid", "gnd", res(middle_fixed)))
    else:
        branches.append(("mid", "gnd", res(y * values["middle"])))
    if load is not None:
        branches.append(("out", "gnd", res(load)))
    return branches, nodes


def baxandall(v):
    branches = [
        ("in", "btop", res(v["R1"])),
        ("btop", "bw", res((1 - x) * v["bass"] + v["end"])),
        ("bw", "bbot", res(x * v["bass"] + v["end"])),
        ("btop", "bw", cap(v["Cb1"])),
        ("bw", "bbot", cap(v["Cb2"])),
        ("bbot", "gnd", res(v["R2"])),
        ("bw", "out", res(v["R3"])),
        ("in", "ttop", cap(v["Ct1"])),
        ("ttop", "out", res((1 - z) * v["treble"] + v["end"])),
        ("out", "tbot", res(z * v["treble"] + v["end"])),
        ("tbot", "gnd", cap(v["Ct2"])),
        ("out", "gnd", res(v["load"])),
    ]
    return branches, ["btop", "bw", "bbot", "ttop", "out", "tbot"]


def analog(name):
    # The two treble/middle/bass stacks go through the same symbolic solution
    # as the model descriptions' stacks (exact arithmetic either way).
    if name == "ToneStack":
        return network_analog({"topology": "fmv", "C1": "250p", "treble": "250k", "slope": "56k", "C2": "20n",
                               "bass": "1M", "C3": "20n", "middle": "25k"})
    if name == "ToneStackFull":
        return network_analog({"topology": "fmv", "C1": "470p", "treble": "220k", "slope": "33k", "C2": "22n",
                               "bass": "1M", "C3": "22n", "middle": "25k", "source": "38k", "load": "1M"})
    if name == "ToneStackNoMid":
        b, n = baxandall({"R1": R(10000), "bass": R(100000), "Cb1": sp.Rational(47, 10**10),
                          "Cb2": sp.Rational(47, 10**9), "R2": R(4700), "R3": R(10000), "Ct1": nF(1),
                          "treble": R(100000), "Ct2": nF(10), "load": R(1000000), "end": R(2000)})
    elif name == "ToneStackInputNetwork":
        b, n = fmv({"C1": pF(56), "treble": R(1000000), "R4": R(100000), "C2": nF(22), "bass": R(1000000),
                    "C3": nF(22)}, source=R(38000), load=R(1000000), middle_fixed=R(10000), coupling=nF(22))
    else:
        raise ValueError(name)
    return solve_network(b, n, "out")


SUFFIXES = {"p": 10**-12, "n": 10**-9, "u": 10**-6, "k": 10**3, "M": 10**6}


def component(text):
    """"250p", "22n", "56k", "1M" or a plain number, as an exact rational."""
    t = str(text)
    if t and t[-1] in SUFFIXES:
        return sp.nsimplify(t[:-1], rational=True) * sp.Rational(SUFFIXES[t[-1]])
    return sp.nsimplify(t, rational=True)


FMV_PARTS = ("C1", "treble", "slope", "C2", "bass", "C3", "middle")
_fmv_solved = {}


def fmv_symbolic(source, load):
    """The stack's transfer function with its components as symbols, solved
    once for each arrangement of the optional source and load resistors."""
    key = (source, load)
    if key not in _fmv_solved:
        sym = {name: sp.Symbol(name, positive=True) for name in FMV_PARTS + ("source", "load")}
        values = {"C1": sym["C1"], "treble": sym["treble"], "R4": sym["slope"], "C2": sym["C2"],
                  "bass": sym["bass"], "C3": sym["C3"], "middle": sym["middle"]}
        b, n = fmv(values, source=sym["source"] if source else None, load=sym["load"] if load else None)
        _fmv_solved[key] = (solve_network(b, n, "out"), sym)
    return _fmv_solved[key]


def network_analog(network):
    if network.get("topology") != "fmv":
        raise SystemExit("unknown stack topology %r" % network.get("topology"))
    unknown = set(network) - set(FMV_PARTS) - {"topology", "source", "load"}
    missing = set(FMV_PARTS) - set(network)
    if unknown or missing:
        raise SystemExit("fmv network: unknown %s, missing %s" % (sorted(unknown), sorted(missing)))
    h, sym = fmv_symbolic("source" in network, "load" in network)
    given = {sym[k]: component(v) for k, v in network.items() if k != "topology"}
    return sp.cancel(h.subs(given))


def s_coefficients(expr):
    """Coefficient polynomials (in the knobs) of s^0 .. s^n."""
    poly = sp.Poly(sp.expand(expr), s)
    coeffs = poly.all_coeffs()[::-1]
    return [sp.expand(c) for c in coeffs]


def bilinear(num, den):
    """Digital numerator and denominator coefficient polynomials (of z^-k)."""
    n = max(len(num), len(den)) - 1
    c = 2 * FS
    w = sp.Symbol("w")  # z^-1

    def transform(coeffs):
        total = 0
        for k, a in enumerate(coeffs):
            total += a * c**k * (1 - w)**k * (1 + w)**(n - k)
        p = sp.Poly(sp.expand(total), w)
        out = p.all_coeffs()[::-1]
        out += [0] * (n + 1 - len(out))
        return [sp.expand(v) for v in out]

    return transform(num), transform(den)


def weights(poly, monomials):
    p = sp.Poly(poly, x, y, z)
    got = {m: p.coeff_monomial(x**m[0] * y**m[1] * z**m[2]) for m in monomials}
    rest = sp.expand(poly - sum(got[m] * x**m[0] * y**m[1] * z**m[2] for m in monomials))
    if rest != 0:
        raise SystemExit("a coefficient has monomials outside its list: %s" % rest)
    return [got[m] for m in monomials]


# Per stack: block, type id, mode, highest element, index offset of the
# elements, order of the block's filter, denominator list and where D0 and
# a1.. start, numerator list and where b0.. start.
LAYOUTS = {
    "ToneStack": dict(block="QvSPB_ToneStack", type=2051, mode=1, last=100, offset=0, order=5, den=K6,
                      d0=65, a=[71, 77, 83, 89, 95], num=K10, b=[5, 15, 25, 35, 45, 55],
                      controls=["bass", "middle", "treble"]),
    "ToneStackFull": dict(block="QvSPB_ToneStackFull", type=2082, mode=11, last=144, offset=0, order=3, den=K18,
                          d0=73, a=[91, 109, 127], num=K15, b=[5, 20, 35, 50],
                          controls=["bass", "middle", "treble"]),
    "ToneStackNoMid": dict(block="QvSPB_ToneStackNoMid", type=2056, mode=11, last=100, offset=0, order=4,
                           den=K9D, d0=50, a=[59, 68, 77, 86], num=K9N, b=[5, 14, 23, 32, 41],
                           controls=["bass", None, "treble"]),
    "ToneStackInputNetwork": dict(block="QvSPB_ToneStackInputNetwork", type=2057, mode=11, last=100, offset=4,
                                  order=4, den=K9D, d0=50, a=[59, 68, 77, 86], num=K9N, b=[5, 14, 23, 32, 41],
                                  controls=["bass", None, "treble"]),
}


def design(name, block=None, network=None):
    lay = LAYOUTS[block or name]
    h = analog(name) if network is None else network_analog(network)
    num_expr, den_expr = sp.fraction(h)
    num, den = bilinear(s_coefficients(num_expr), s_coefficients(den_expr))
    order = len(den) - 1
    if order > lay["order"]:
        raise SystemExit("%s: order %d exceeds the block's %d" % (name, order, lay["order"]))
    pad = lay["order"] + 1
    num += [0] * (pad - len(num))
    den += [0] * (pad - len(den))
    table = {}
    for start, poly in zip([lay["d0"]] + lay["a"], den):
        for i, wv in enumerate(weights(poly, lay["den"])):
            table[start + i] = wv
    for start, poly in zip(lay["b"], num):
        for i, wv in enumerate(weights(poly, lay["num"])):
            table[start + i] = wv
    biggest = max(abs(v) for v in table.values())
    scale = sp.Rational(SCALE_TARGET) / biggest
    elements = []
    for e in range(5, lay["last"] + 1):
        v = table.get(e, 0) * scale
        elements.append(int(sp.floor(v * FRACTION + sp.Rational(1, 2))))
    check_normaliser(name, lay, elements)
    calls = [[e + lay["offset"], q] for e, q in zip(range(5, lay["last"] + 1), elements)]
    calls.append([9000, lay["mode"]])
    out = {
        "name": name,
        "block": lay["block"],
        "typeId": lay["type"],
        "mode": lay["mode"],
        "controls": lay["controls"],
        "order": order,
        "parameters": calls,
    }
    if network is not None:
        out["network"] = network
    return out


def model_stacks(folder):
    """(circuit, block, network) of every stack a model description names."""
    found = []

    def walk(v, where):
        if isinstance(v, dict):
            if "circuit" in v and "network" in v:
                found.append((v["circuit"], v.get("block"), v["network"], where))
            for x in v.values():
                walk(x, where)
        elif isinstance(v, list):
            for x in v:
                walk(x, where)

    for entry in sorted(os.listdir(folder)):
        if entry.endswith(".json") and entry != "frame.json":
            with open(os.path.join(folder, entry)) as f:
                walk(json.load(f), entry)
    names = [c for c, _, _, _ in found]
    for c, block, _, where in found:
        if names.count(c) > 1:
            raise SystemExit("%s: circuit %r is named twice" % (where, c))
        if block not in LAYOUTS or block in ("ToneStackNoMid", "ToneStackInputNetwork"):
            raise SystemExit("%s: circuit %r: block %r takes no fmv network" % (where, c, block))
    return sorted(found)


def check_normaliser(name, lay, elements):
    """D0 must stay far from the block's near-zero guard over the knobs."""
    d0 = [elements[lay["d0"] - 5 + i] / FRACTION for i in range(len(lay["den"]))]
    grid = [i / 10 for i in range(11)]
    low = min(abs(sum(w * a**m[0] * b**m[1] * c**m[2] for w, m in zip(d0, lay["den"])))
              for a in grid for b in grid for c in grid)
    if low < 1e-4:
        raise SystemExit("%s: D0 falls to %g" % (name, low))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "tone_stack_tables.json")
    models = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "engine", "resources", "models")
    stacks = [design(name) for name in ("ToneStackFull", "ToneStack", "ToneStackNoMid", "ToneStackInputNetwork")]
    stacks += [design(c, block, network) for c, block, network, _ in model_stacks(models)]
    doc = {"format": 1, "sampleRate": FS, "fraction": FRACTION, "stacks": stacks}
    with open(target, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
