"""An install root for core_render's checks: each variant's data folder
holding the built Resources.bin and a cabinet package of the variants'
default cabinets, which iw_bundle_builder makes in a few seconds where the
shipped package of all twelve takes longer."""

import os
import shutil
import subprocess

VARIANTS = ["vorn", "kesh", "ulvo"]
# The cabinets the three default presets play.
DEFAULT_CABINETS = ["4x12_closed_deep", "2x12_closed_british", "4x12_straight_british"]


def lay_out(root, builder, bundle_dir, cabinets=DEFAULT_CABINETS):
    package = os.path.join(root, "cupboard.bin")
    subprocess.run([builder, "--cabinets", package] + cabinets, check=True)
    for variant in VARIANTS:
        data = os.path.join(root, "share", "Vantrel", variant.capitalize(), "data")
        os.makedirs(data)
        shutil.copy(os.path.join(bundle_dir, "Resources.bin"), os.path.join(data, "Resources.bin"))
        os.link(package, os.path.join(data, "cupboard.bin"))
