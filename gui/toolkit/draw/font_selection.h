// The font a draw context currently draws with: the resolved face is kept
// while the same ZqFont is selected again, only the size changes.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/font_resolver.h"
#include "gui/toolkit/draw/zq_font.h"

class ZqFontSelection {
 public:
  // Returns true when the font had to be resolved anew.
  bool Select(const ZqFont& font, int32_t size);
  void Clear();

  bool HasFace() const { return hasFace_; }
  const ZqFontFace& Face() const { return face_; }
  const ZqFont& Font() const { return font_; }
  int32_t Size() const { return size_; }
  // In pixels; without a face the design values count as one, so each is the
  // text size.
  float Ascent() const { return Scaled(face_.ascent); }
  float Descent() const { return Scaled(face_.descent); }
  float LineSpacing() const { return Scaled(face_.height); }
  // How many times a font was resolved.
  uint32_t Resolutions() const { return resolutions_; }

 private:
  float Scaled(double design) const;

  ZqFont font_;
  ZqFontFace face_;
  bool hasFace_ = false;
  int32_t size_ = 0;
  uint32_t resolutions_ = 0;
};
