// Display delegates: what turns a parameter's real value into the text a
// host shows, and typed text back into a value. The number delegate
// writes a fixed count of decimals; the unit decorator wraps another
// delegate and adds a unit text after it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/aax/aax_string.h"

template <typename T>
class AAX_IDisplayDelegate {
 public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Clone() const = 0;
  // maxNumChars: the room the host has, in characters.
  virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const = 0;
  virtual bool ValueToString(T value, AAX_CString* valueString) const = 0;
  virtual bool StringToValue(const AAX_CString& valueString, T* value) const = 0;
};

// Precision decimals; Spacer spaces between the number and what follows.
template <typename T, int32_t Precision = 2, int32_t Spacer = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T> {
 public:
  AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override {
    if (!ValueToString(value, valueString)) return false;
    // The decimals go first when the host has less room.
    for (int32_t precision = Precision; precision > 0 && static_cast<int32_t>(valueString->Length()) > maxNumChars;
         --precision)
      Write(value, precision, valueString);
    return true;
  }
  bool ValueToString(T value, AAX_CString* valueString) const override {
    if (valueString == nullptr) return false;
    Write(value, Precision, valueString);
    return true;
  }
  bool StringToValue(const AAX_CString& valueString, T* value) const override {
    if (value == nullptr) return false;
    const char* text = valueString.Get();
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text) return false;
    *value = static_cast<T>(parsed);
    return true;
  }

 private:
  static void Write(T value, int32_t precision, AAX_CString* out) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%*s", static_cast<int>(precision), static_cast<double>(value),
                  static_cast<int>(Spacer), "");
    out->Set(text);
  }
};

template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T> {
 public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& delegate, const AAX_CString& unitString)
      : wrapped_(delegate.Clone()), unit_(unitString) {}
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
      : AAX_IDisplayDelegate<T>(), wrapped_(other.wrapped_->Clone()), unit_(other.unit_) {}
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;

  AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override {
    if (!wrapped_->ValueToString(value, maxNumChars, valueString)) return false;
    if (static_cast<int32_t>(valueString->Length() + unit_.Length()) <= maxNumChars) valueString->Append(unit_.Get());
    return true;
  }
  bool ValueToString(T value, AAX_CString* valueString) const override {
    if (!wrapped_->ValueToString(value, valueString)) return false;
    valueString->Append(unit_.Get());
    return true;
  }
  // The unit, when the text ends in it, is not part of the number.
  bool StringToValue(const AAX_CString& valueString, T* value) const override {
    const char* text = valueString.Get();
    const uint32_t length = valueString.Length();
    const uint32_t unit = unit_.Length();
    if (unit > 0 && length >= unit && std::strcmp(text + (length - unit), unit_.Get()) == 0) {
      const std::string number(text, length - unit);
      return wrapped_->StringToValue(AAX_CString(number.c_str()), value);
    }
    return wrapped_->StringToValue(valueString, value);
  }

 protected:
  const AAX_IDisplayDelegate<T>& Wrapped() const { return *wrapped_; }
  const AAX_CString& Unit() const { return unit_; }

 private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> wrapped_;
  AAX_CString unit_;
};
