// A plug-in parameter as the host sees it: id, name, type, steps, a taper
// between its real value and the host's 0..1, and a display delegate for
// its text. The value is atomic, so the render thread may set it while the
// host reads it. A value the plug-in sets is posted to the host through
// the manager's notices; a value the host sets is not posted back.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/aax/aax_display_delegates.h"
#include "platform/aax/aax_string.h"
#include "platform/aax/aax_taper_delegates.h"
#include "platform/aax/aax_types.h"
#include "platform/aax/parameter_notices.h"
#include "platform/aax/synchronized_values.h"

// The view without a value type that lets the manager keep whole and real parameters in one list.
// Callers find out the value type from the bool the typed accessors return.
class AAX_IParameter {
 public:
  // Counts the terminating zero, so an id has at most 31 characters.
  static constexpr uint32_t kIdBytes = 32;
  virtual ~AAX_IParameter() = default;

  virtual AAX_CParamID Identifier() const = 0;
  virtual const AAX_CString& Name() const = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(uint32_t steps) = 0;

  // Plug-in side: the real value, constrained by the taper. Each is false
  // for a parameter of the other value type.
  virtual bool GetValueAsInt32(int32_t* value) const = 0;
  virtual bool GetValueAsFloat(float* value) const = 0;
  virtual bool SetValueWithInt32(int32_t value) = 0;
  virtual bool SetValueWithFloat(float value) = 0;
  // The value as a synchronised render value.
  virtual AAX_StandInValue GetSynchronizedValue() const = 0;

  // Host side.
  virtual double GetNormalizedValue() const = 0;
  virtual void SetNormalizedValue(double normalizedValue) = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  virtual double GetMinimumReal() const = 0;
  virtual double GetMaximumReal() const = 0;
  virtual bool GetValueString(AAX_CString* valueString) const = 0;
  virtual bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const = 0;
  virtual bool GetValueStringFromNormalized(double normalizedValue, int32_t maxNumChars,
                                            AAX_CString* valueString) const = 0;
  // On false, normalizedValue is left as it was.
  virtual bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const = 0;
  virtual void Touch() = 0;
  virtual void Release() = 0;
  virtual bool IsTouched() const = 0;

  // The manager's: where plug-in changes are posted, and under which index.
  virtual void SetNotices(AAX_CParameterNotices* notices, uint32_t index) = 0;
};

// Holds one value of type T, stored as the real value; normalised positions are worked out by the
// taper on each call. The delegates are cloned, so the caller's may be temporaries.
template <typename T>
class AAX_CParameter : public AAX_IParameter {
 public:
  AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                 const AAX_ITaperDelegate<T>& taperDelegate, const AAX_IDisplayDelegate<T>& displayDelegate,
                 bool automatable = true)
      : name_(name),
        taper_(taperDelegate.Clone()),
        display_(displayDelegate.Clone()),
        default_(taper_->ConstrainRealValue(defaultValue)),
        value_(default_),
        automatable_(automatable) {
    // Longer ids are cut: the rest of the array stays zero.
    const char* text = identifier != nullptr ? identifier : "";
    // One byte is held back for the terminator: a 40-character id keeps its first 31. Two ids that
    // differ only after that point become the same id, and the manager refuses the second.
    const size_t length = std::min<size_t>(std::strlen(text), kIdBytes - 1);
    std::memcpy(id_, text, length);
  }
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;

  AAX_CParamID Identifier() const override { return id_; }
  const AAX_CString& Name() const override { return name_; }
  AAX_EParameterType GetType() const override { return type_; }
  void SetType(AAX_EParameterType type) override { type_ = type; }
  uint32_t GetNumberOfSteps() const override { return steps_; }
  void SetNumberOfSteps(uint32_t steps) override { steps_ = steps; }
  bool IsAutomatable() const { return automatable_; }

  bool GetValueAsInt32(int32_t* value) const override { return Get(value); }
  bool GetValueAsFloat(float* value) const override { return Get(value); }
  bool SetValueWithInt32(int32_t value) override { return SetFromPlugIn(value); }
  bool SetValueWithFloat(float value) override { return SetFromPlugIn(value); }
  AAX_StandInValue GetSynchronizedValue() const override;

  double GetNormalizedValue() const override { return taper_->RealToNormalized(value_.load()); }
  // The taper constrains the position, so 1.5 stores the upper end of the range. The change is
  // counted but not posted.
  void SetNormalizedValue(double normalizedValue) override {
    value_.store(taper_->NormalizedToReal(normalizedValue));
    if (notices_ != nullptr) notices_->CountChange();
  }
  double GetNormalizedDefaultValue() const override { return taper_->RealToNormalized(default_); }
  double GetMinimumReal() const override { return static_cast<double>(taper_->GetMinimumValue()); }
  double GetMaximumReal() const override { return static_cast<double>(taper_->GetMaximumValue()); }
  bool GetValueString(AAX_CString* valueString) const override {
    return display_->ValueToString(value_.load(), valueString);
  }
  bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const override {
    return display_->ValueToString(value_.load(), maxNumChars, valueString);
  }
  // Shows the text for a position without moving the parameter. The position is first brought to a
  // value the parameter can take: on a state taper of 0..4, 0.6 gives the text of 2.
  bool GetValueStringFromNormalized(double normalizedValue, int32_t maxNumChars,
                                    AAX_CString* valueString) const override {
    return display_->ValueToString(taper_->NormalizedToReal(normalizedValue), maxNumChars, valueString);
  }
  bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const override {
    T value{};
    // The null test comes first, so nothing is parsed without a place for the result. A parsed
    // value outside the range is constrained by the taper below: 9 on 0..4 gives 1.0.
    if (normalizedValue == nullptr || !display_->StringToValue(valueString, &value)) return false;
    *normalizedValue = taper_->RealToNormalized(value);
    return true;
  }
  void Touch() override { touched_ = true; }
  void Release() override { touched_ = false; }
  bool IsTouched() const override { return touched_; }
  // Until this is called, changes are stored but neither counted nor posted.
  void SetNotices(AAX_CParameterNotices* notices, uint32_t index) override {
    notices_ = notices;
    index_ = index;
  }

  const AAX_IDisplayDelegate<T>& DisplayDelegate() const { return *display_; }

 private:
  template <typename U>
  bool Get(U* value) const {
    // No conversion between types: a whole parameter asked for a float returns false. The branch
    // must be if constexpr, so that the unused half is dropped for the other type.
    if constexpr (std::is_same_v<T, U>) {
      if (value == nullptr) return false;
      *value = value_.load();
      return true;
    } else {
      return false;
    }
  }
  // Stores and posts the constrained value, not the one passed in: 9 on a state taper of 0..4
  // stores 4 and posts 1.0. The store comes before the post, so the value is in place when the
  // notice goes out.
  template <typename U>
  bool SetFromPlugIn(U value) {
    if constexpr (std::is_same_v<T, U>) {
      const T real = taper_->ConstrainRealValue(value);
      value_.store(real);
      if (notices_ != nullptr) notices_->Post(index_, taper_->RealToNormalized(real));
      return true;
    } else {
      return false;
    }
  }

  // Zero-filled, which supplies the terminator after the constructor's memcpy.
  char id_[kIdBytes] = {};
  AAX_CString name_;
  // Must stay declared before default_ and value_: members are initialised in declaration order,
  // and default_ is computed through taper_, then value_ from default_.
  std::unique_ptr<AAX_ITaperDelegate<T>> taper_;
  std::unique_ptr<AAX_IDisplayDelegate<T>> display_;
  T default_;
  std::atomic<T> value_;
  bool automatable_;
  // type_ and steps_ are plain members, to be set before other threads read them. The value
  // conversions do not use either; the taper alone decides which values are possible.
  AAX_EParameterType type_ = AAX_eParameterType_Continuous;
  uint32_t steps_ = 128;
  std::atomic<bool> touched_{false};
  // Not owned; it points into the manager that holds this parameter.
  AAX_CParameterNotices* notices_ = nullptr;
  // The parameter's position in the manager's list, sent with each notice.
  uint32_t index_ = 0;
};

// Defined only for int32_t and float, so a parameter of another type would not link. Full
// specialisations are ordinary functions and need inline to sit in a header that several sources
// include.
template <>
inline AAX_StandInValue AAX_CParameter<int32_t>::GetSynchronizedValue() const {
  return AAX_StandInValue::Int32(value_.load());
}
template <>
inline AAX_StandInValue AAX_CParameter<float>::GetSynchronizedValue() const {
  return AAX_StandInValue::Float(value_.load());
}
