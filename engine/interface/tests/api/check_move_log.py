"""Replays the scripted move session of the interface tests and checks every
position it reported: model moves against the models seen at each position
before and after, and split, join and topology reports against the branch
slots, with the position formulas of the flow (a slot s stands at position
s + 2*(s // 8) + 1; a split or join at slot s of DSP d reports
20*d + s % 16 + 1, and 20*d + 10 or 20*d + 19 while the DSP has none)."""
import json
import os
import subprocess
import sys
import tempfile

NOTHING_TO_MOVE = -35


def slot_position(s):
    return s + 2 * (s // 8) + 1


def split_position(d, slot):
    return 20 * d + 10 if slot == -1 else 20 * d + slot % 16 + 1


def join_position(d, slot):
    return 20 * d + 19 if slot == -1 else 20 * d + slot % 16 + 1


def get_split_position(d, slot):
    """What yq_getSplit reports: the slot's position, the path A output's
    place for a split after the last path A slot, 20*d without a split."""
    if slot == -1:
        return 20 * d
    p = slot_position(slot)
    return 20 * d + 9 if p == 20 * d + 11 else p


def is_slot_position(p):
    return 0 <= p < 40 and p % 10 not in (0, 9)


def branch_reports(before, after, topology):
    """The 4/7, 4/8 (and 4/9) reports a change from before to after owes."""
    want = []
    for d in (0, 1):
        if after["split"][d] != before["split"][d]:
            want.append((4, 7, split_position(d, after["split"][d])))
        if after["join"][d] != before["join"][d]:
            want.append((4, 8, join_position(d, after["join"][d])))
        if topology and after["topology"][d] != before["topology"][d]:
            want.append((4, 9, d))
    return want


def check_state(n, step, failures):
    models, slots = step["models"], step["slots"]
    for s in range(32):
        if models[slot_position(s)] != slots[s]:
            failures.append(f"step {n}: slot {s} holds {slots[s]} but position {slot_position(s)} reads "
                            f"{models[slot_position(s)]}")
    for d in (0, 1):
        if step["splitAt"][d] != get_split_position(d, step["split"][d]):
            failures.append(f"step {n}: split of DSP {d} at slot {step['split'][d]} read as {step['splitAt'][d]}")
        if step["join"][d] != -1 and step["joinAt"][d] != get_split_position(d, step["join"][d]):
            failures.append(f"step {n}: join of DSP {d} at slot {step['join'][d]} read as {step['joinAt'][d]}")


def check_step(n, before, step, failures):
    call, args, result = step["call"], step["args"], step["result"]
    got = [(e["category"], e["code"], e["words"][0]) for e in step["events"]]
    prev, now = before["models"], step["models"]

    def fail(text):
        failures.append(f"step {n} {call}{tuple(args)}: {text}")

    if result < 0:
        if got:
            fail(f"refused with {result} but reported {got}")
        if now != prev or branch_reports(before, step, True):
            fail(f"refused with {result} but the flow changed")
        return

    if call == "setModel":
        p, model = args
        if got != [(5, 47, p), (5, 10, p)] or now[p] != model:
            fail(f"reports {got}, position {p} holds {now[p]}")
        return

    if call == "setJoin":
        p = args[0]
        d = p // 20
        want = [(4, 8, p)] + ([(4, 9, d)] if step["topology"][d] != before["topology"][d] else [])
        if got != want or join_position(d, step["join"][d]) != p:
            fail(f"reports {got}, join slot {step['join'][d]}; expected {want}")
        return

    if call == "clearModel":
        p = args[0]
        if not got or got[0] != (5, 14, p) or step["events"][0]["words"][2] != prev[p]:
            fail(f"first report {step['events'][:1]}, expected 5/14 at {p} naming {prev[p]}")
        if now[p] != -1:
            fail(f"position {p} still holds {now[p]}")
        want = branch_reports(before, step, True)
        if got[1:] != want:
            fail(f"branch reports {got[1:]}, expected {want}")
        return

    if call in ("moveModelLeft", "moveModelRight"):
        p = args[0]
        q = p - 1 if call == "moveModelLeft" else p + 1
        if not got or got[0][:2] != (5, 13) or got[0][2] != p:
            fail(f"first report {got[:1]}, expected 5/13 from {p}")
            return
        to = step["events"][0]["words"][1]
        if to == q:
            if now[q] != prev[p] or now[p] != prev[q]:
                fail(f"{p}->{q} but positions read {now[p]}, {now[q]} (were {prev[p]}, {prev[q]})")
            if got[1:] or branch_reports(before, step, True):
                fail(f"a step that went through moved the branches: {got[1:]}")
        elif to == p:
            if now != prev:
                fail("reported as not moved, but models changed")
            want = branch_reports(before, step, False)
            if got[1:] != want:
                fail(f"branch reports {got[1:]}, expected {want}")
            if step["topology"] != before["topology"]:
                fail("the topology changed unreported")
        else:
            fail(f"reported a move to {to}")
        return

    if call == "moveModel":
        f, t = args
        if got and got[0][:2] == (5, 39):
            if len(got) != 1:
                fail(f"an exchange reported more: {got}")
            m = step["events"][0]["words"]
            for j in range(40):
                if m[j] != j and not (is_slot_position(j) and is_slot_position(m[j])):
                    fail(f"map sends {j} to {m[j]}")
                if prev[j] != -1 and is_slot_position(j) and now[m[j]] != prev[j]:
                    fail(f"map sends {j} ({prev[j]}) to {m[j]}, which holds {now[m[j]]}")
            if m[f] != t:
                fail(f"map sends the source {f} to {m[f]}, not {t}")
            held = [m[j] for j in range(40) if is_slot_position(j) and prev[j] != -1]
            if len(set(held)) != len(held):
                fail("map sends two occupied positions to one")
            return
        if not got or got[0][:2] != (5, 13) or got[0][2] != f:
            fail(f"first report {got[:1]}, expected 5/13 from {f}")
            return
        to = step["events"][0]["words"][1]
        if to == t and t != f:
            if now[t] != prev[f] or now[f] != -1:
                fail(f"{f}->{t} but positions read {now[f]}, {now[t]} (were {prev[f]}, {prev[t]})")
        elif to == f:
            if now != prev:
                fail("reported as not moved, but models changed")
        else:
            fail(f"reported a move to {to}")
        want = branch_reports(before, step, True)
        if got[1:] != want:
            fail(f"branch reports {got[1:]}, expected {want}")
        return

    fail("unknown call")


def main():
    exe = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "moves.jsonl")
        env = dict(os.environ, IW_MOVE_LOG=path)
        run = subprocess.run([exe, "--gtest_filter=MoveLog.ScriptedMoves"], env=env, capture_output=True,
                             text=True, cwd=tmp)
        if run.returncode != 0:
            print(run.stdout[-2000:], run.stderr[-2000:])
            return 1
        with open(path) as f:
            steps = [json.loads(line) for line in f if line.strip()]
    if len(steps) < 30 or steps[0]["call"] != "start":
        print(f"only {len(steps)} steps logged")
        return 1
    failures = []
    moved = reported = 0
    for n, step in enumerate(steps):
        check_state(n, step, failures)
        if n:
            check_step(n, steps[n - 1], step, failures)
            reported += len(step["events"])
            moved += sum(1 for e in step["events"] if e["code"] in (13, 39))
    for f in failures:
        print(f)
    if failures:
        return 1
    if moved < 20:
        print(f"only {moved} move reports")
        return 1
    print(f"{len(steps) - 1} calls, {reported} reports, every position as the flow says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
