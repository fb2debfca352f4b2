/*
 * Keeps the parameters in one list whose positions are also the indices in their notices, so
 * entries are only appended or dropped together.
 */
#include "platform/aax/aax_parameter_manager.h"

#include <cstring>

bool AAX_CParameterManager::AddParameter(AAX_IParameter* parameter) {
  // Owned from the start, so a refusal below deletes the parameter.
  std::unique_ptr<AAX_IParameter> owned(parameter);
  if (owned == nullptr || GetParameterByID(owned->Identifier()) != nullptr) return false;
  owned->SetNotices(&notices_, static_cast<uint32_t>(parameters_.size()));
  parameters_.push_back(std::move(owned));
  return true;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const {
  if (identifier == nullptr) return nullptr;
  for (const auto& parameter : parameters_)
    if (std::strcmp(parameter->Identifier(), identifier) == 0) return parameter.get();
  return nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const {
  if (index < 0 || index >= NumParameters()) return nullptr;
  return parameters_[static_cast<size_t>(index)].get();
}

void AAX_CParameterManager::RemoveAllParameters() {
  parameters_.clear();
  AAX_CParameterNotices::Notice stale{};
  // Drains notices of deleted parameters, whose indices the next ones added will reuse.
  while (notices_.Take(&stale)) {
  }
}
