#include "platform/vst3/sdk/parameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/vst3/text_fields.h"

namespace Steinberg::Vst {

namespace {

// The ASCII part of a host's text, for number parsing; anything past
// ASCII ends it.
bool narrow(const TChar* text, char* out, size_t size) {
  if (text == nullptr || size == 0) return false;
  size_t n = 0;
  while (n + 1 < size && text[n] != 0 && text[n] < 0x80) {
    out[n] = static_cast<char>(text[n]);
    ++n;
  }
  out[n] = 0;
  return n > 0;
}

bool parseNumber(const TChar* text, ParamValue& value) {
  char narrowed[128];
  if (!narrow(text, narrowed, sizeof narrowed)) return false;
  char* end = nullptr;
  const double parsed = std::strtod(narrowed, &end);
  if (end == narrowed || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

ParamValue stepOfNormalized(ParamValue normalized, int32 steps) {
  const double step = std::trunc(normalized * (static_cast<double>(steps) + 1.0));
  return std::clamp(step, 0.0, static_cast<double>(steps));
}

void asciiToString128(const char* text, String128 out) {
  int32 n = 0;
  if (text != nullptr) {
    for (; n < 127 && text[n] != 0; ++n) out[n] = static_cast<unsigned char>(text[n]);
  }
  for (; n < 128; ++n) out[n] = 0;
}

Parameter::Parameter(const ParameterInfo& info) : info_(info) {
  setNormalized(info_.defaultNormalizedValue);
}

Parameter::Parameter(const TChar* title, ParamID id, const TChar* units, ParamValue defaultNormalized,
                     int32 stepCount, int32 flags, UnitID unitId, const TChar* shortTitle) {
  info_.id = id;
  copyText16(info_.title, 128, title);
  copyText16(info_.shortTitle, 128, shortTitle != nullptr ? shortTitle : title);
  copyText16(info_.units, 128, units);
  info_.stepCount = stepCount;
  info_.defaultNormalizedValue = std::clamp(defaultNormalized, 0.0, 1.0);
  info_.unitId = unitId;
  info_.flags = flags;
  setNormalized(info_.defaultNormalizedValue);
}

bool Parameter::setNormalized(ParamValue v) {
  // A NaN from a host keeps the value as it is.
  if (std::isnan(v)) return false;
  const ParamValue clamped = std::clamp(v, 0.0, 1.0);
  if (clamped == normalized_) return false;
  normalized_ = clamped;
  return true;
}

void Parameter::toString(ParamValue normalized, String128 out) const {
  char text[64];
  if (info_.stepCount == 1) {
    std::snprintf(text, sizeof text, "%s", normalized > 0.5 ? "On" : "Off");
  } else {
    std::snprintf(text, sizeof text, "%.4f", normalized);
  }
  asciiToString128(text, out);
}

bool Parameter::fromString(const TChar* text, ParamValue& normalized) const {
  ParamValue value = 0.0;
  if (!parseNumber(text, value)) return false;
  normalized = std::clamp(value, 0.0, 1.0);
  return true;
}

RangeParameter::RangeParameter(const ParameterInfo& info, ParamValue min, ParamValue max)
    : Parameter(info), min_(min), max_(max) {}

ParamValue RangeParameter::toPlain(ParamValue normalized) const {
  if (info_.stepCount > 1) return min_ + stepOfNormalized(normalized, info_.stepCount);
  return min_ + normalized * (max_ - min_);
}

ParamValue RangeParameter::toNormalized(ParamValue plain) const {
  if (info_.stepCount > 1) return std::clamp((plain - min_) / info_.stepCount, 0.0, 1.0);
  const ParamValue span = max_ - min_;
  if (span == 0.0) return 0.0;
  return std::clamp((plain - min_) / span, 0.0, 1.0);
}

void RangeParameter::toString(ParamValue normalized, String128 out) const {
  char text[64];
  const ParamValue plain = toPlain(normalized);
  if (info_.stepCount > 1) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(plain));
  } else {
    std::snprintf(text, sizeof text, "%.4f", plain);
  }
  asciiToString128(text, out);
}

bool RangeParameter::fromString(const TChar* text, ParamValue& normalized) const {
  ParamValue plain = 0.0;
  if (!parseNumber(text, plain)) return false;
  normalized = toNormalized(plain);
  return true;
}

StringListParameter::StringListParameter(const ParameterInfo& info) : Parameter(info) {
  info_.flags |= ParameterInfo::kIsList;
  info_.stepCount = -1;
}

void StringListParameter::appendString(const std::u16string& label) {
  labels_.push_back(label);
  info_.stepCount = static_cast<int32>(labels_.size()) - 1;
}

ParamValue StringListParameter::toPlain(ParamValue normalized) const {
  if (info_.stepCount <= 0) return 0.0;
  return stepOfNormalized(normalized, info_.stepCount);
}

ParamValue StringListParameter::toNormalized(ParamValue plain) const {
  if (info_.stepCount <= 0) return 0.0;
  return std::clamp(plain / info_.stepCount, 0.0, 1.0);
}

void StringListParameter::toString(ParamValue normalized, String128 out) const {
  const auto index = static_cast<size_t>(toPlain(normalized));
  copyText16(out, 128, index < labels_.size() ? labels_[index].c_str() : u"");
}

bool StringListParameter::fromString(const TChar* text, ParamValue& normalized) const {
  if (text == nullptr) return false;
  const std::u16string wanted(text, static_cast<size_t>(boundedLength16(text, 128)));
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i] == wanted) {
      normalized = toNormalized(static_cast<ParamValue>(i));
      return true;
    }
  }
  return false;
}

}  // namespace Steinberg::Vst
