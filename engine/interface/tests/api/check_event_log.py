"""Runs the scripted edit session of the interface tests and checks every
event it logged against the positions and codes each entry reports."""
import json
import os
import subprocess
import sys
import tempfile

OK = 0
BAD_ARG, BAD_KIND, BAD_POSITION, SPLIT_PLACE = -3, -47, -301, -304


def expect_events(step):
    """The (category, code, leading words) each call must report, in order,
    or None when the call may add a topology report after its own."""
    call, args, result = step["call"], step["args"], step["result"]
    if result < 0:
        return [], False
    if call == "setParameter":
        position, model = int(args[0]), int(args[1])
        if position % 20 == 10 and model == -2:
            return [(6, 21, [position // 20])], False
        if position % 20 == 19 and model == -2:
            return [(6, 22, [position // 20])], False
        return None, False  # 6/20 or silence: decided by the value change
    if call == "setBypass":
        return None, False
    if call == "setSplitBypass":
        return [(5, 18, [int(args[0])])], False
    if call == "setJoinBypass":
        return [(5, 19, [int(args[0])])], False
    if call == "setSplit":
        return [(4, 7, [int(args[0])])], True
    if call == "setJoin":
        return [(4, 8, [int(args[0])])], True
    if call == "setSplitType":
        return [(5, 11, [int(args[0]), int(args[1])])], False
    if call == "setJoinType":
        return [(5, 12, [int(args[0]), int(args[1])])], False
    if call == "setInputSource":
        return [(7, 23, [int(args[0]), int(args[1])])], True
    if call == "setOutputSink":
        return [(8, 24, [int(args[0]), int(args[1])])], True
    if call == "setIOmode":
        return [(0, 1, [int(args[0])])], False
    if call == "setGlobalParameter":
        return [(9, 25, [int(args[0])])], False
    raise ValueError(f"unknown call {call}")


def expected_result(step, state):
    call, args = step["call"], step["args"]
    if call == "setParameter" and int(args[0]) > 39:
        return BAD_POSITION
    if call in ("setSplit", "setJoin"):
        p = int(args[0])
        if p % 20 < 1 or p % 20 > 9:
            return BAD_POSITION
        if call == "setJoin" and not state["split"]:
            return SPLIT_PLACE
    if call == "setSplitType" and not 4 <= int(args[1]) <= 7:
        return BAD_ARG
    if call == "setJoinType" and not 2 <= int(args[1]) <= 3:
        return BAD_ARG
    if call == "setInputSource" and int(args[0]) % 10 != 0:
        return BAD_POSITION
    if call == "setOutputSink" and int(args[1]) > 12:
        return BAD_ARG
    if call == "setGlobalParameter":
        if int(args[0]) not in (14, 15, 16, 27, 73, 82, 83):
            return BAD_ARG
        if int(args[0]) == 73:
            return BAD_KIND  # a float for the int value
    return OK


def check(lines):
    failures = []
    state = {"split": False, "bypass": {}, "values": {}}
    for n, step in enumerate(lines, 1):
        events = step["events"]
        want_result = expected_result(step, state)
        if step["result"] != want_result:
            failures.append(f"step {n} {step['call']}: result {step['result']}, expected {want_result}")
        expected, topology_may_follow = expect_events(step)
        call, args = step["call"], step["args"]
        if step["result"] >= 0 and call == "setParameter" and expected is None:
            key = (int(args[0]), int(args[1]), int(args[2]))
            old = state["values"].get(key, 0.0)
            changed = abs(old - args[3]) >= 9e-5
            expected = [(6, 20, [int(args[0]), int(args[1]), int(args[2])])] if changed else []
            state["values"][key] = args[3]
        if step["result"] >= 0 and call == "setBypass":
            key = int(args[0])
            changed = state["bypass"].get(key, 0) != int(args[1])
            expected = [(5, 17, [key])] if changed else []
            state["bypass"][key] = int(args[1])
        got = [(e["category"], e["code"], e["words"]) for e in events]
        if topology_may_follow and len(got) == len(expected) + 1:
            extra = got.pop()
            dsp = int(args[0]) // 20
            if extra[:2] != (4, 9) or extra[2][0] != dsp:
                failures.append(f"step {n} {call}: trailing event {extra[:2]} is not the topology of DSP {dsp}")
        if len(got) != len(expected):
            failures.append(f"step {n} {call}: {len(got)} events, expected {len(expected)}")
            continue
        for (gc, gk, gw), (ec, ek, ew) in zip(got, expected):
            if (gc, gk) != (ec, ek) or gw[: len(ew)] != ew:
                failures.append(f"step {n} {call}: event {gc}/{gk} {gw[:len(ew)]}, expected {ec}/{ek} {ew}")
        if call == "setSplit" and step["result"] == OK:
            state["split"] = True
        if call == "setInputSource" and step["result"] == OK and int(args[0]) % 20 == 10 and int(args[1]) != 0:
            state["split"] = False
    return failures


def main():
    exe = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "events.jsonl")
        env = dict(os.environ, IW_EVENT_LOG=path)
        run = subprocess.run([exe, "--gtest_filter=FlowEventLog.ScriptedSession"], env=env, capture_output=True,
                             text=True, cwd=tmp)
        if run.returncode != 0:
            print(run.stdout[-2000:], run.stderr[-2000:])
            return 1
        with open(path) as f:
            lines = [json.loads(line) for line in f if line.strip()]
    if len(lines) < 20:
        print(f"only {len(lines)} steps logged")
        return 1
    failures = check(lines)
    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"{len(lines)} steps, every event as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
