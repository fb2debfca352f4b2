#include "plugin/core/ir/fir_windowed_sinc.h"

#include "plugin/core/rate/fir_kernel.h"

int32_t FirWindowedSinc::Design(float* taps, uint32_t count, float x) const {
  // The host-rate converter's arithmetic: the sine in double and the sum in
  // double, which a million taps of about 1e-6 each need to add up to 1.
  const QvNSPB_FIR fir;
  fir.DesignSinc(taps, count, x);
  fir.ScaleToSum(taps, count, 1.0f);
  return 0;
}
