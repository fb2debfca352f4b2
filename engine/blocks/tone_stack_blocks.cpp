// The tone stacks: passive treble/middle/bass networks as one order-5
// direct-form-I section in double precision, its coefficients designed every
// sample from the smoothed control positions. A block holds no component
// values: the program sends a design table whose elements weight fixed
// lists of monomials in the three controls, one polynomial per coefficient.
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

namespace {

constexpr uint32_t kArm = 9000;
// Share of the old value kept per sample in the control glide: 0.9976 closes about 63 percent of a
// gap in some 416 samples, 0.98347 in some 60.
constexpr double kSlowGlide = 0.9976000189781189;
constexpr double kFastGlide = 0.9834700226783752;
constexpr double kFraction = 2147483647.0;

// Coefficient areas, 64-bit words. Table element e sits at word e.
struct FullCoef {
  double target[3];
  int64_t passThrough;
  int64_t mode;
  double table[140];  // elements 5..144
  double b[6];
  double a[5];
};

struct StackCoef {
  double target[3];
  int64_t passThrough;
  int64_t mode;
  double table[96];  // elements 5..100
  int64_t controlScale;  // input network only: 1 = controls in dB
  double b[6];
  double a[5];
};

struct ToneState {
  double smooth[3];
  double xh[5];
  double yh[5];
};

// In 8-byte words: 3 + 1 + 1 + 140 + 6 + 5 = 156, or 1248 bytes; 113 words make 904 and 13 make
// 104. The descriptors at the end pass the same numbers, so both change together.
static_assert(sizeof(FullCoef) == 1248 && sizeof(StackCoef) == 904 && sizeof(ToneState) == 104);

// Element e of the design table.
template <typename Coef>
inline const double* elements(const Coef* c) {
  return c->table - 5;
}

template <typename Coef>
void clearFilter(Coef* c, ToneState* st) {
  for (double& v : c->b) v = 0.0;
  for (double& v : c->a) v = 0.0;
  for (double& v : st->xh) v = 0.0;
  for (double& v : st->yh) v = 0.0;
}

// Ends the filter in the middle of a block: b[0] = 1 with all else zero makes filterSample return
// its input, so the remaining samples pass unchanged until the next block takes the copying path.
template <typename Coef>
void toPassThrough(Coef* c, ToneState* st) {
  c->passThrough = 1;
  c->mode = 0;
  clearFilter(c, st);
  c->b[0] = 1.0;
}

// Starts as pass-through with a zeroed table; arm alone clears the flag, so the signal stays dry
// until kArm arrives.
template <typename Coef>
void toneInit(TorsaCore_Block_Ctx* ctx) {
  Coef* c = spb::coefOf<Coef>(ctx);
  *c = Coef{};
  c->passThrough = 1;
  c->b[0] = 1.0;
  *spb::stateOf<ToneState>(ctx) = ToneState{};
}

void fullInit(TorsaCore_Block_Ctx* ctx) { toneInit<FullCoef>(ctx); }
void stackInit(TorsaCore_Block_Ctx* ctx) { toneInit<StackCoef>(ctx); }
// Clears the histories and the smoothed controls but leaves table, mode and coefficients, so an
// armed block goes on filtering while its controls glide from zero to their targets.
void fullReset(TorsaCore_Block_Ctx* ctx) { *spb::stateOf<ToneState>(ctx) = ToneState{}; }

template <typename Coef>
void setTarget(TorsaCore_Block_Ctx* ctx, Coef* c, int k, double v) {
  c->target[k] = v;
  if (spb::immediate(ctx)) spb::stateOf<ToneState>(ctx)->smooth[k] = v;
}

// Clearing matters because design writes only as many coefficients as the mode's order: after mode
// 1 (order 4), mode 12 (order 2) would otherwise keep the old b[3], b[4], a[2] and a[3]. A mode
// that reaches the default case of the design switch leaves the zeros, and the output is zero.
template <typename Coef>
void arm(TorsaCore_Block_Ctx* ctx, Coef* c, int64_t mode) {
  c->mode = mode;
  clearFilter(c, spb::stateOf<ToneState>(ctx));
  c->passThrough = 0;
}

inline double fraction(const TorsaCore_Block_Ctx* ctx) { return static_cast<double>(spb::paramInt(ctx)) / kFraction; }

void fullSetParam(TorsaCore_Block_Ctx* ctx) {
  FullCoef* c = spb::coefOf<FullCoef>(ctx);
  const uint32_t i = ctx->paramIndex;
  if (i >= 2 && i <= 4) {
    setTarget(ctx, c, static_cast<int>(i - 2), static_cast<double>(spb::paramFloat(ctx)));
  } else if (i == kArm) {
    arm(ctx, c, spb::paramInt(ctx));
  } else if (i >= 5 && i <= 144) {
    c->table[i - 5] = fraction(ctx);
    // A table being rewritten is not a design: the dry signal passes until
    // the next arming.
    c->passThrough = 1;
  }
}

// Unlike in fullSetParam, a table write here leaves the filter running; the new weight takes
// effect at the first design of the next block. With noMid the value sent to kArm is ignored and
// the mode is 11.
void stackSetParamAs(TorsaCore_Block_Ctx* ctx, bool noMid) {
  StackCoef* c = spb::coefOf<StackCoef>(ctx);
  const uint32_t i = ctx->paramIndex;
  if (i >= 2 && i <= 4) {
    setTarget(ctx, c, static_cast<int>(i - 2), static_cast<double>(spb::paramFloat(ctx)));
  } else if (i == kArm) {
    arm(ctx, c, noMid ? 11 : spb::paramInt(ctx));
  } else if (i >= 5 && i <= 100) {
    c->table[i - 5] = fraction(ctx);
  }
}

void stackSetParam(TorsaCore_Block_Ctx* ctx) { stackSetParamAs(ctx, false); }
void noMidSetParam(TorsaCore_Block_Ctx* ctx) { stackSetParamAs(ctx, true); }

// Linear controls on 2..4 or controls in dB on 5..7, never both: the scale
// on 8 decides which set is listened to.
void inputNetworkSetParam(TorsaCore_Block_Ctx* ctx) {
  StackCoef* c = spb::coefOf<StackCoef>(ctx);
  const uint32_t i = ctx->paramIndex;
  // Changing the scale converts nothing: the targets keep their old values, and controls sent for
  // the unselected set are dropped. The scale therefore has to come before the controls it applies
  // to.
  if (i == 8) {
    c->controlScale = spb::paramInt(ctx) != 0 ? 1 : 0;
  } else if (i >= 2 && i <= 4) {
    if (c->controlScale == 0) setTarget(ctx, c, static_cast<int>(i - 2), static_cast<double>(spb::paramFloat(ctx)));
  } else if (i >= 5 && i <= 7) {
    if (c->controlScale == 1)
      setTarget(ctx, c, static_cast<int>(i - 5), static_cast<double>(spb::lin(spb::paramFloat(ctx))));
  } else if (i == kArm) {
    arm(ctx, c, 11);
  } else if (i >= 9 && i <= 104) {
    // Indices are shifted by four against the other stacks, as 5..8 are taken here: parameter 9
    // fills element 5 and parameter 104 element 100.
    c->table[i - 9] = fraction(ctx);
    c->passThrough = 1;
  }
}

// ---- monomial lists ----------------------------------------------------------

inline void k6(double x, double y, double* m) {
  m[0] = x * y;
  m[1] = y * y;
  m[2] = x * x;
  m[3] = x;
  m[4] = y;
  m[5] = 1.0;
}

// The six k6 terms times z squared, then times z, then alone: m[7] is y * y * z and m[17] the
// constant. The order is part of the table's format, since weight k multiplies term k.
inline void k18(double x, double y, double z, double* m) {
  double base[6];
  k6(x, y, base);
  const double zf[3] = {z * z, z, 1.0};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 6; ++k) m[6 * j + k] = base[k] * zf[j];
}

inline void k10(double x, double y, double z, double* m) {
  const double m2[10] = {x * y * z, y * y * z, x * y, y * y, y * z, x * z, x, y, z, 1.0};
  std::memcpy(m, m2, sizeof m2);
}

inline void k15(double x, double y, double z, double* m) {
  const double base[5] = {x * y, y * y, x, y, 1.0};
  const double zf[3] = {z * z, z, 1.0};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 5; ++k) m[5 * j + k] = base[k] * zf[j];
}

inline void k25(double x, double y, double z, double* m) {
  const double x2 = x * x, y2 = y * y, z2 = z * z;
  const double m2[25] = {x2 * y2,     x2 * y * z2, x2 * y * z, x2 * y, x2 * z2, x2 * z, x2,
                         x * y2 * z2, x * y2 * z,  x * y2,     x * y * z2, x * y * z, x * y, x * z2,
                         x * z,       x,           y2 * z2,    y2 * z, y2, y * z2, y * z,
                         y,           z2,          z,          1.0};
  std::memcpy(m, m2, sizeof m2);
}

// Each term has the factor x, so a first control at zero makes all b coefficients zero and no new
// input gets through. In k15b the factor y does the same for the second control.
inline void k9(double x, double y, double z, double* m) {
  const double y2 = y * y, z2 = z * z;
  const double m2[9] = {x * y2 * z2, x * y2 * z, x * y2, x * y * z2, x * y * z, x * y, x * z2, x * z, x};
  std::memcpy(m, m2, sizeof m2);
}

inline void k15b(double x, double y, double z, double* m) {
  const double x2 = x * x, y2 = y * y, z2 = z * z;
  const double m2[15] = {x2 * y2 * z, x2 * y2, x2 * y * z2, x2 * y * z, x2 * y, x * y2 * z, x * y2, x * y * z2,
                         x * y * z,   x * y,   y2 * z,      y2,         y * z2, y * z,      y};
  std::memcpy(m, m2, sizeof m2);
}

inline void k9n(double x, double z, double* m) {
  const double x2 = x * x, z2 = z * z;
  const double m2[9] = {x2 * z2, x2 * z, x * z2, z2, x2, x * z, x, z, 1.0};
  std::memcpy(m, m2, sizeof m2);
}

// The same nine monomials as k9n, with places 1 and 2 and places 3 and 4 exchanged. Numerator and
// denominator weights follow different orders, so one list cannot serve both.
inline void k9d(double x, double z, double* m) {
  const double x2 = x * x, z2 = z * z;
  const double m2[9] = {x2 * z2, x * z2, x2 * z, x2, z2, x * z, x, z, 1.0};
  std::memcpy(m, m2, sizeof m2);
}

inline double dot(const double* m, const double* w, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += m[k] * w[k];
  return s;
}

// 1/D0, or D0 itself when it is too close to zero to invert.
inline double normaliser(double d0) {
  // The test is made in single precision. For D0 = 0 the factor is 0 and every coefficient becomes
  // zero, where 1 / D0 would put infinities into the filter.
  const float f = static_cast<float>(d0);
  return (f > -0.00001f && f < 0.00001f) ? d0 : 1.0 / d0;
}

// One design: D0 from the denominator list at element d0At, then a1..a[order]
// from the same list at aAt[k], b0..b[order] from the numerator list at bAt[k].
inline void design(const double* el, const double* den, int denLen, int d0At, const int* aAt, const double* num,
                   int numLen, const int* bAt, int order, double* b, double* a) {
  // One factor scales both polynomials so that the leading denominator coefficient becomes 1 and
  // need not be stored: a[0] is a1, the weight of the previous output.
  const double r = normaliser(dot(den, el + d0At, denLen));
  for (int k = 0; k < order; ++k) a[k] = dot(den, el + aAt[k], denLen) * r;
  for (int k = 0; k <= order; ++k) b[k] = dot(num, el + bAt[k], numLen) * r;
}

// Rewrites of the smoothed controls some modes make before designing.
inline void rewrite(int64_t mode, double* s, bool fiveOrder) {
  if (mode == 3) s[1] = 1.0;
  if (mode == 4) s[1] = s[0];
  if (mode == 6) {
    if (s[0] < 0.001) s[0] = 0.001;
    if (s[1] < 0.001) s[1] = 0.001;
  }
  if (fiveOrder && (mode == 7 || mode == 9)) s[1] = s[2];
}

// Returns false when the mode sends the block back to pass-through.
bool designFull(FullCoef* c, ToneState* st) {
  // First elements of each coefficient's weight list. For modes 1 to 4 and 6, five numerator lists
  // of 10 fill 5..54 and five denominator lists of 18 fill 55..144, exactly the table's end; a
  // longer list or a higher start would read past it.
  static constexpr int kA4[4] = {73, 91, 109, 127}, kB4[5] = {5, 15, 25, 35, 45};
  static constexpr int kA3[3] = {91, 109, 127}, kB3[4] = {5, 20, 35, 50};
  static constexpr int kA12[2] = {57, 82}, kB12[3] = {5, 14, 23};
  static constexpr int kA13[2] = {75, 100}, kB13[3] = {5, 20, 35};
  const int64_t mode = c->mode;
  const double* el = elements(c);
  double* s = st->smooth;
  double den[25], num[25];
  switch (mode) {
    case 1: case 2: case 3: case 4: case 6:
      rewrite(mode, s, false);
      k18(s[0], s[1], s[2], den);
      k10(s[0], s[1], s[2], num);
      design(el, den, 18, 55, kA4, num, 10, kB4, 4, c->b, c->a);
      return true;
    case 11:
      k18(s[0], s[1], s[2], den);
      k15(s[0], s[1], s[2], num);
      design(el, den, 18, 73, kA3, num, 15, kB3, 3, c->b, c->a);
      return true;
    case 12:
      k25(s[0], s[1], s[2], den);
      k9(s[0], s[1], s[2], num);
      design(el, den, 25, 32, kA12, num, 9, kB12, 2, c->b, c->a);
      return true;
    case 13:
      k25(s[0], s[1], s[2], den);
      k15b(s[0], s[1], s[2], num);
      design(el, den, 25, 50, kA13, num, 15, kB13, 2, c->b, c->a);
      return true;
    case 0: case 5: case 7: case 8: case 9: case 10:
      return false;
    default:
      return true;  // no design: the filter keeps its coefficients
  }
}

bool designStack(StackCoef* c, ToneState* st) {
  // Order 5 uses the whole table: six lists of 10 at 5..64, then six of 6 at 65..100. Mode 11 is
  // order 4, with five lists of 9 at 5..49 and five at 50..94.
  static constexpr int kA5[5] = {71, 77, 83, 89, 95}, kB5[6] = {5, 15, 25, 35, 45, 55};
  static constexpr int kA4[4] = {59, 68, 77, 86}, kB4[5] = {5, 14, 23, 32, 41};
  const int64_t mode = c->mode;
  const double* el = elements(c);
  double* s = st->smooth;
  double den[9], num[10];
  switch (mode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
      rewrite(mode, s, true);
      k6(s[0], s[1], den);
      k10(s[0], s[1], s[2], num);
      design(el, den, 6, 65, kA5, num, 10, kB5, 5, c->b, c->a);
      return true;
    case 11:
      k9d(s[0], s[2], den);
      k9n(s[0], s[2], num);
      design(el, den, 9, 50, kA4, num, 9, kB4, 4, c->b, c->a);
      return true;
    case 0: case 10:
      return false;
    default:
      return true;
  }
}

inline double filterSample(const double* b, const double* a, ToneState* st, double x) {
  double y = b[0] * x;
  for (int k = 0; k < 5; ++k) y += b[k + 1] * st->xh[k] - a[k] * st->yh[k];
  // Shifted from the oldest end so that no value is overwritten before it has moved on. yh keeps
  // the double-precision output, not the float the caller writes, so rounding to float does not
  // feed back.
  for (int k = 4; k > 0; --k) {
    st->xh[k] = st->xh[k - 1];
    st->yh[k] = st->yh[k - 1];
  }
  st->xh[0] = x;
  st->yh[0] = y;
  return y;
}

template <typename Coef, bool (*Design)(Coef*, ToneState*)>
void toneProcess(TorsaCore_Block_Ctx* ctx, bool full) {
  Coef* c = spb::coefOf<Coef>(ctx);
  ToneState* st = spb::stateOf<ToneState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  if (c->passThrough == 1) {
    for (double& v : st->xh) v = 0.0;
    for (double& v : st->yh) v = 0.0;
    for (int32_t i = 0; i < n; ++i) out[i] = in[i];
    return;
  }
  // The design is a function of the smoothed controls alone (the table and
  // mode stand still while a block runs), and once the controls have glided
  // to their targets they repeat exactly from sample to sample: a design for
  // the same controls as the last one is then taken as it stands, with the
  // controls rewritten as that design left them.
  double designedFrom[3], designedTo[3];
  // Local to the call, so each block's first sample designs afresh and picks up table and mode
  // changes made between blocks.
  bool designed = false;
  for (int32_t i = 0; i < n; ++i) {
    if (designed && std::memcmp(designedFrom, st->smooth, sizeof designedFrom) == 0) {
      // Skipping a design must not skip its rewrite. In mode 3 with target[1] at 0, the design
      // leaves smooth[1] at 1 and the glide takes it to 0.9976; without this copy the next step
      // would give 0.9952 and the match would be lost.
      std::memcpy(st->smooth, designedTo, sizeof designedTo);
    } else {
      std::memcpy(designedFrom, st->smooth, sizeof designedFrom);
      designed = Design(c, st);
      if (designed) {
        std::memcpy(designedTo, st->smooth, sizeof designedTo);
      } else {
        toPassThrough(c, st);
      }
    }
    // Mode 11 glides fast in the stack blocks only; the full block also has a mode 11 but keeps
    // the slow glide.
    const double beta = (!full && c->mode == 11) ? kFastGlide : kSlowGlide;
    const double pull = 1.0 - beta;
    // Runs after the design, so this sample's coefficients come from the controls as the previous
    // sample left them.
    for (int k = 0; k < 3; ++k) st->smooth[k] = beta * st->smooth[k] + pull * c->target[k];
    out[i] = static_cast<float>(filterSample(c->b, c->a, st, static_cast<double>(in[i])));
  }
}

void fullProcess(TorsaCore_Block_Ctx* ctx) { toneProcess<FullCoef, designFull>(ctx, true); }
void stackProcess(TorsaCore_Block_Ctx* ctx) { toneProcess<StackCoef, designStack>(ctx, false); }

}  // namespace

TorsaCore_Block_Desc* spb_getToneStackFull(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2082, "QvSPB_ToneStackFull", "ToneStackFullLoading", 1, 1, 1248, 104, 0, 0, 0);
  desc.init = fullInit;
  desc.reset = fullReset;
  desc.setParam = fullSetParam;
  desc.process = fullProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getToneStack(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2051, "QvSPB_ToneStack", "ToneStack", 1, 1, 904, 104, 0, 0, 0);
  desc.init = stackInit;
  desc.setParam = stackSetParam;
  desc.process = stackProcess;
  return &desc;
}

// Shares init and process with the plain stack; the behaviour differs through noMidSetParam, which
// arms mode 11 whatever value is sent.
TorsaCore_Block_Desc* spb_getToneStackNoMid(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2056, "QvSPB_ToneStackNoMid", "ToneStackNoMid", 1, 1, 904, 104, 0, 0, 0);
  desc.init = stackInit;
  desc.setParam = noMidSetParam;
  desc.process = stackProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getToneStackInputNetwork(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2057, "QvSPB_ToneStackInputNetwork", "ToneStackInputNetwork", 1, 1, 904, 104, 0, 0, 0);
  desc.init = stackInit;
  desc.setParam = inputNetworkSetParam;
  desc.process = stackProcess;
  return &desc;
}
