/*
 * Shifts failing engine codes below the core's own: -21 becomes -1000021.
 */
#include "plugin/core/base/core_result.h"

namespace QvCoreResult {

int32_t FromEngine(int32_t engineCode) {
  if (engineCode >= 0) return 0;
  if (engineCode <= -1000000) return kEngineFault;
  return engineCode - 1000000;
}

}  // namespace QvCoreResult
