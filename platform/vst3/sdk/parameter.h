// The host parameters a controller publishes: a plain parameter whose plain
// value is its normalised one, a range parameter between a minimum and a
// maximum, and a list parameter with one label per entry. Each keeps its
// normalised value, clamped to 0..1.
#pragma once

#include <string>
#include <vector>

#include "platform/vst3/edit_controller.h"

namespace Steinberg::Vst {

class Parameter {
 public:
  // The record as given; the value starts at its default.
  explicit Parameter(const ParameterInfo& info);
  Parameter(const TChar* title, ParamID id, const TChar* units = nullptr, ParamValue defaultNormalized = 0.0,
            int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId,
            const TChar* shortTitle = nullptr);
  virtual ~Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  const ParameterInfo& getInfo() const { return info_; }
  ParameterInfo& getInfo() { return info_; }

  ParamValue getNormalized() const { return normalized_; }
  // Clamps to 0..1. -> whether the value changed
  virtual bool setNormalized(ParamValue v);

  // Text of a normalised value into out (128 units with the terminator).
  virtual void toString(ParamValue normalized, String128 out) const;
  // The normalised value a text stands for; false when it reads as none.
  virtual bool fromString(const TChar* text, ParamValue& normalized) const;
  virtual ParamValue toPlain(ParamValue normalized) const { return normalized; }
  virtual ParamValue toNormalized(ParamValue plain) const { return plain; }

 protected:
  ParameterInfo info_{};
  ParamValue normalized_ = 0.0;
};

// Plain values from min to max. With more than one step the plain values
// are min + 0..steps, each taking an equal share of the normalised range.
class RangeParameter : public Parameter {
 public:
  RangeParameter(const ParameterInfo& info, ParamValue min, ParamValue max);

  ParamValue getMin() const { return min_; }
  ParamValue getMax() const { return max_; }

  void toString(ParamValue normalized, String128 out) const override;
  bool fromString(const TChar* text, ParamValue& normalized) const override;
  ParamValue toPlain(ParamValue normalized) const override;
  // A range with max = min has one value: normalised 0.
  ParamValue toNormalized(ParamValue plain) const override;

 private:
  ParamValue min_;
  ParamValue max_;
};

// One entry per label, plain values 0..entries - 1; the step count is
// entries - 1 and the record says it is a list.
class StringListParameter : public Parameter {
 public:
  explicit StringListParameter(const ParameterInfo& info);

  void appendString(const std::u16string& label);
  int32 entryCount() const { return static_cast<int32>(labels_.size()); }

  void toString(ParamValue normalized, String128 out) const override;
  bool fromString(const TChar* text, ParamValue& normalized) const override;
  ParamValue toPlain(ParamValue normalized) const override;
  ParamValue toNormalized(ParamValue plain) const override;

 private:
  std::vector<std::u16string> labels_;
};

// The plain step a normalised value falls on when there are steps + 1 of
// them: min(steps, trunc(v x (steps + 1))).
ParamValue stepOfNormalized(ParamValue normalized, int32 steps);

// ASCII text into a UTF-16 field of 128 units, cut to fit.
void asciiToString128(const char* text, String128 out);

}  // namespace Steinberg::Vst
