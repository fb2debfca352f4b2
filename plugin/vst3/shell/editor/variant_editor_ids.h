// The ids a variant's editor gives its application object: the application
// id and the product code (variants/<name>/editor.json, compiled into
// iw_variant_<name>_editor).
#pragma once

#include <cstdint>

struct QvEditorIds {
  uint32_t applicationId;
  uint32_t productCode;
};

// The ids of the variant this module was linked with.
const QvEditorIds& QvVariantEditorIds();
