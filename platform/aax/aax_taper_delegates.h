// Taper delegates: the mapping between a parameter's real value and the
// host's normalised 0..1 position. The state taper counts whole steps; the
// linear taper is a straight line (RealPrecision 0: real values are not
// rounded).
#pragma once

#include <cmath>
#include <cstdint>

template <typename T>
class AAX_ITaperDelegate {
 public:
  virtual ~AAX_ITaperDelegate() = default;
  // Returns a new object that the caller owns; AAX_CParameter puts it in a unique_ptr.
  virtual AAX_ITaperDelegate* Clone() const = 0;
  virtual T GetMinimumValue() const = 0;
  virtual T GetMaximumValue() const = 0;
  virtual T ConstrainRealValue(T value) const = 0;
  virtual T NormalizedToReal(double normalizedValue) const = 0;
  virtual double RealToNormalized(T realValue) const = 0;
};

template <typename T>
class AAX_CStateTaperDelegate : public AAX_ITaperDelegate<T> {
 public:
  // Expects minValue not above maxValue; unlike the linear taper, this one does not sort its ends.
  AAX_CStateTaperDelegate(T minValue, T maxValue) : min_(minValue), max_(maxValue) {}
  AAX_CStateTaperDelegate* Clone() const override { return new AAX_CStateTaperDelegate(*this); }
  T GetMinimumValue() const override { return min_; }
  T GetMaximumValue() const override { return max_; }
  T ConstrainRealValue(T value) const override { return value < min_ ? min_ : (value > max_ ? max_ : value); }
  T NormalizedToReal(double normalizedValue) const override {
    // Worked in double, so the width of a large integer range cannot overflow T.
    const double real = static_cast<double>(min_) + normalizedValue * (static_cast<double>(max_) - min_);
    // Rounds to the nearest step, halves upwards: on 0..4, 0.6 gives 2.4 and so 2, while 0.625
    // gives 2.5 and so 3.
    return ConstrainRealValue(static_cast<T>(std::floor(real + 0.5)));
  }
  double RealToNormalized(T realValue) const override {
    // A range of a single value would divide by zero below.
    if (max_ == min_) return 0.0;
    return (static_cast<double>(ConstrainRealValue(realValue)) - min_) / (static_cast<double>(max_) - min_);
  }

 private:
  T min_;
  T max_;
};

// RealPrecision is the number of steps per unit: 1000 keeps three decimals, so 0.12345 becomes
// 0.123.
template <typename T, int32_t RealPrecision = 1000>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T> {
 public:
  AAX_CLinearTaperDelegate(T minValue, T maxValue) : min_(minValue), max_(maxValue) {}
  AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
  T GetMinimumValue() const override { return min_; }
  T GetMaximumValue() const override { return max_; }
  T ConstrainRealValue(T value) const override {
    // The range may run downwards, so the ends are sorted before clamping.
    const T lo = min_ < max_ ? min_ : max_;
    const T hi = min_ < max_ ? max_ : min_;
    T v = value < lo ? lo : (value > hi ? hi : value);
    if (RealPrecision > 0) v = static_cast<T>(std::round(static_cast<double>(v) * RealPrecision) / RealPrecision);
    return v;
  }
  T NormalizedToReal(double normalizedValue) const override {
    // On -60..0, 0.25 gives -45; on the downward range 10..0 it gives 7.5.
    return ConstrainRealValue(
        static_cast<T>(static_cast<double>(min_) + normalizedValue * (static_cast<double>(max_) - min_)));
  }
  double RealToNormalized(T realValue) const override {
    if (max_ == min_) return 0.0;
    // The signs cancel on a downward range: 7.5 on 10..0 is -2.5 / -10, or 0.25.
    return (static_cast<double>(ConstrainRealValue(realValue)) - min_) / (static_cast<double>(max_) - min_);
  }

 private:
  T min_;
  T max_;
};
