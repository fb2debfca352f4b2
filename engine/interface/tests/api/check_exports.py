"""The shared engine library exports exactly the yq_ entries of the public
header's list, and nothing else."""
import subprocess
import sys


def main():
    library, listing = sys.argv[1], sys.argv[2]
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
    exported = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            exported.add(parts[-1].split("@")[0])
    with open(listing) as f:
        expected = {line.strip() for line in f if line.strip()}
    if len(expected) != 117:
        print(f"the list names {len(expected)} entries, not 117")
        return 1
    missing = sorted(expected - exported)
    extra = sorted(exported - expected)
    if missing or extra:
        print("missing:", missing)
        print("not in the interface:", extra)
        return 1
    print(f"{len(exported)} entries exported, nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
