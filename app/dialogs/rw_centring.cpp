#include "app/dialogs/rw_centring.h"

namespace {

ZqRect Centred(const ZqRect& window, const ZqRect& reference) {
  const int32_t left = reference.left + (reference.Width() - window.Width()) / 2;
  const int32_t top = reference.top + (reference.Height() - window.Height()) / 2;
  return ZqRect(left, top, left + window.Width(), top + window.Height());
}

}  // namespace

ZqRect RwCentreRuleA(const ZqRect& window, const ZqRect& reference, const ZqRect& work) {
  ZqRect r = Centred(window, reference);
  if (r.right > work.right) r.Offset(work.right - r.right, 0);
  if (r.bottom > work.bottom) r.Offset(0, work.bottom - r.bottom);
  if (r.left < work.left) r.Offset(work.left - r.left, 0);
  if (r.top < work.top) r.Offset(0, work.top - r.top);
  return r;
}

ZqRect RwCentreRuleB(const ZqRect& window, const ZqRect& reference, const ZqRect& work) {
  ZqRect r = Centred(window, reference);
  if (r.left < work.left) {
    r.Offset(work.left - r.left, 0);
  } else if (r.right > work.right) {
    r.Offset(work.right - r.right, 0);
  }
  if (r.top < work.top) {
    r.Offset(0, work.top - r.top);
  } else if (r.bottom > work.bottom) {
    r.Offset(0, work.bottom - r.bottom);
  }
  return r;
}
