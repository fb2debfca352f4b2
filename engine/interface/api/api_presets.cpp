// The preset image entries: a DSP or the whole flow written out as an image
// and applied back, with the instance busy for the whole of each call.
#include <cstring>

#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_preset_image.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/api/notify.h"

namespace {

// Holds the instance busy: entries on it from elsewhere answer -307 while
// the images are read or rebuilt; rendering goes on.
struct Busy {
  TorsaCore_Instance* instance;
  // The state found on entry, put back by the destructor rather than assuming a fixed one.
  int32_t was;
  // Members are initialized before the body runs, so the old state is saved before BUSY replaces
  // it. Reading it after the store would save BUSY and leave the instance busy for good.
  explicit Busy(TorsaCore_Instance* i) : instance(i), was(i->state.load()) { i->state.store(TORSACORE_STATE_BUSY); }
  // Runs at the closing brace of the block that holds the object, on success and failure alike.
  ~Busy() { instance->state.store(was); }
};

bool validDsp(int32_t dsp) { return dsp == 0 || dsp == 1; }

}  // namespace

extern "C" {

TorsaCore_Result yq_writePresetFlow(int32_t index, int32_t dsp, TorsaCore_Dsp_Image* out, size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // A null or empty buffer is not an error but a call with nothing to do, so this test precedes
  // the length and DSP tests.
  if (!out || size == 0) return api_leaveLocked(&held, TORSACORE_NOTHING_DONE);
  // A short buffer is never written past its end.
  if (size < TORSACORE_DSP_IMAGE_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  if (!validDsp(dsp)) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  {
    // The inner block makes Busy end before api_leaveLocked. At function scope the destructor
    // would run after the return expression, so the state would be restored once the lock had
    // already been given up.
    Busy busy(held.instance);
    TorsaCore_Image_Dsp image;
    r = preset_writeDsp(held.instance, dsp, &image);
    // Bytes go to the caller only if the flow was read into the local image first; if that fails,
    // out is left untouched.
    if (r >= 0) r = image_writeDsp(&image, out->bytes, TORSACORE_DSP_IMAGE_BYTES);
  }
  return api_leaveLocked(&held, r);
}

TorsaCore_Result yq_loadPresetFlow(int32_t index, int32_t dsp, const TorsaCore_Dsp_Image* image, size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!image || size == 0) return api_leaveLocked(&held, TORSACORE_NOTHING_DONE);
  if (size < TORSACORE_DSP_IMAGE_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  if (!validDsp(dsp)) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  {
    Busy busy(held.instance);
    TorsaCore_Image_Dsp decoded;
    r = image_readDsp(image->bytes, TORSACORE_DSP_IMAGE_BYTES, &decoded);
    // The whole image is decoded before anything is applied, so an image that cannot be read
    // leaves the flow as it was.
    if (r >= 0) r = preset_applyFlow(held.instance, dsp, &decoded);
    if (r >= 0) {
      // Follows the apply, so the subscription is made against the newly loaded flow.
      meter_subscribeDspPaths(held.instance, dsp);
      // The notice gets the caller's image, not the decoded form, and its result becomes the
      // answer. An error from it therefore does not mean that the flow was left unchanged.
      r = notify_dspFlowLoaded(held.instance, dsp, image);
    }
  }
  return api_leaveLocked(&held, r);
}

TorsaCore_Result yq_writePreset(int32_t index, TorsaCore_Preset_Image* out, size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out || size == 0) return api_leaveLocked(&held, TORSACORE_NOTHING_DONE);
  // A larger buffer is accepted, but only the first TORSACORE_PRESET_IMAGE_BYTES bytes are used.
  if (size < TORSACORE_PRESET_IMAGE_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  {
    Busy busy(held.instance);
    TorsaCore_Image_Preset image;
    r = preset_write(held.instance, &image);
    if (r >= 0) r = image_writePreset(&image, out->bytes, TORSACORE_PRESET_IMAGE_BYTES);
  }
  return api_leaveLocked(&held, r);
}

TorsaCore_Result yq_loadPreset(int32_t index, const TorsaCore_Preset_Image* image, size_t size, uint8_t resetFirst) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!image || size == 0) return api_leaveLocked(&held, TORSACORE_NOTHING_DONE);
  if (size < TORSACORE_PRESET_IMAGE_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  {
    Busy busy(held.instance);
    TorsaCore_Image_Preset decoded;
    r = image_readPreset(image->bytes, TORSACORE_PRESET_IMAGE_BYTES, &decoded);
    // Any nonzero resetFirst counts as true. As with a single DSP, decoding has to succeed before
    // this touches the instance.
    if (r >= 0) r = preset_apply(held.instance, &decoded, resetFirst != 0);
    if (r >= 0) {
      meter_subscribeDspPaths(held.instance, 0);
      r = notify_presetLoaded(held.instance, image);
    }
  }
  return api_leaveLocked(&held, r);
}

}  // extern "C"
