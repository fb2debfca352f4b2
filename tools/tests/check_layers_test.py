#!/usr/bin/env python3
"""The layer check's rules against a table of includes: each case names the
file, the header it includes and a word of the rule it must break (None when
the include is allowed)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_layers  # noqa: E402

CASES = [
    # The top layers.
    ("foundation/qv_string.cpp", "foundation/qv_utf8.h", None),
    ("foundation/qv_string.cpp", "engine/interface/torsacore.h", "foundation/ includes nothing"),
    ("foundation/tests/probe/probe_main.cpp", "tools/probe/probe_main.h", None),
    ("foundation/qv_string.cpp", "tools/probe/probe_main.h", "foundation/ includes nothing"),
    ("engine/runtime/dsp/dsp_engine.cpp", "foundation/qv_string.h", "engine/ includes no"),
    ("engine/runtime/dsp/dsp_engine.cpp", "plugin/core/base/core_result.h", "engine/ includes no"),
    ("engine/runtime/dsp/dsp_engine.cpp", "engine/interface/torsacore.h", None),
    ("plugin/core/processor/plugin_processor.cpp", "plugin/vst3/varnholt_vst.h", "plugin/core/ includes no"),
    ("plugin/core/processor/plugin_processor.cpp", "gui/toolkit/core/view.h", "plugin/core/ includes no"),
    ("gui/toolkit/core/view.cpp", "plugin/core/params/param_ids.h", "gui/toolkit/ includes no plugin/"),
    ("plugin/vst3/varnholt_vst.cpp", "plugin/core/processor/plugin_processor.h", None),
    ("gui/widgets/zq_knob_widget.cpp", "app/framework/qv_app.h", "gui/ includes no app/"),
    ("app/framework/qv_app.cpp", "ui/widgets/k47_cab_widget.h", "app/ includes no ui/"),
    ("ui/widgets/k47_cab_widget.cpp", "app/framework/qv_app.h", None),
    # The order inside the core.
    ("plugin/core/audio_files/wav_file.cpp", "plugin/core/base/byte_order.h", None),
    ("plugin/core/audio_files/wav_file.cpp", "plugin/core/processor/plugin_processor.h",
     "plugin/core/audio_files/ stands on base/ only"),
    ("plugin/core/ir/impulse_response.cpp", "plugin/core/audio_files/wav_file.h", None),
    ("plugin/core/ir/impulse_response.cpp", "plugin/core/base/byte_order.h", None),
    ("plugin/core/rate/gain_meter.cpp", "plugin/core/ir/ir_blob.h", "rate/ stands on"),
    ("plugin/core/adapter/adapter_render.cpp", "plugin/core/audio_files/wav_file.h", None),
    ("plugin/core/adapter/adapter_render.cpp", "plugin/core/params/param_ids.h", "adapter/ stands on"),
    ("plugin/core/params/param_ids.cpp", "plugin/core/presets/preset_image.h", "params/ stands on"),
    ("plugin/core/processor/processor_state.cpp", "plugin/core/presets/preset_image.h", None),
    ("plugin/core/processor/processor_state.cpp", "plugin/core/librarian/librarian_worker.h", "processor/ stands on"),
    ("plugin/core/librarian/librarian_worker.cpp", "plugin/core/adapter/engine_table.h", "librarian/ stands on"),
    # The shared test fixtures.
    ("plugin/core/ir/tests/impulse_response_test.cpp", "plugin/core/testing/ir_test_images.h", None),
    ("plugin/core/ir/tests/impulse_response_test.cpp", "plugin/core/processor/plugin_processor.h", "ir/ stands on"),
    ("plugin/core/ir/impulse_response.cpp", "plugin/core/testing/ir_test_images.h", "tests only"),
    ("bench/plugin_core/adapter_bench.cpp", "plugin/core/testing/test_mapping.h", None),
    # A folder missing from the order.
    ("plugin/core/widgets/knob.cpp", "plugin/core/base/core_result.h", "no folder of the core's order"),
    ("plugin/core/base/core_result.cpp", "plugin/core/widgets/knob.h", "no folder of the core's order"),
]


class LayerRules(unittest.TestCase):
    def test_cases(self):
        for path, header, expected in CASES:
            with self.subTest(path=path, header=header):
                rules = list(check_layers.broken_rules(path, header))
                if expected is None:
                    self.assertEqual(rules, [])
                else:
                    self.assertEqual(len(rules), 1, rules)
                    self.assertIn(expected, rules[0])


if __name__ == "__main__":
    unittest.main()
