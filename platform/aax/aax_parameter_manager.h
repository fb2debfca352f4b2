// The parameters of one effect instance; it owns what is added to it and
// carries the ring through which they post plug-in changes to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/aax/aax_parameter.h"
#include "platform/aax/parameter_notices.h"

class AAX_CParameterManager {
 public:
  // Takes ownership. -> false (and deletes it) for a null parameter or an
  // id that is there already
  bool AddParameter(AAX_IParameter* parameter);
  AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;
  AAX_IParameter* GetParameter(int32_t index) const;
  int32_t NumParameters() const { return static_cast<int32_t>(parameters_.size()); }
  // With the render thread stopped.
  void RemoveAllParameters();
  // Host main thread.
  AAX_CParameterNotices& Notices() { return notices_; }
  const AAX_CParameterNotices& Notices() const { return notices_; }

 private:
  std::vector<std::unique_ptr<AAX_IParameter>> parameters_;
  AAX_CParameterNotices notices_;
};
