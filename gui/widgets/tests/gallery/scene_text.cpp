// The text scene: the alignment grid, word wrapping, trimming with and
// without an ellipsis, path shortening and disabled text.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"

namespace {

// Lays out text labels in five sections, each built by its own function at fixed coordinates on a
// shared backdrop. Most labels come from ZqGalleryLabel with their alignment flags, and a font,
// overflow mode or disabled state is then set on the widget it returns. No section reads anything
// from another, so their order matters only for the order of the children. The paragraph below
// carries a line break of its own, so the wrapped text shows both forced and automatic breaks.
constexpr const char* kParagraph =
    "The preamp warms its valves before the first chord rings out. Gain stages stack soft clipping into a tone "
    "stack that shapes bass, middle and treble.\nPresence and depth settle the power section.";

void AlignmentGrid(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 300, "Alignment");
  const char* names[3][3] = {{"top left", "top centre", "top right"},
                             {"middle left", "middle centre", "middle right"},
                             {"bottom left", "bottom centre", "bottom right"}};
  // Rows pick the vertical flag and columns the horizontal one, in the same order as names. Row 1,
  // column 2 is "middle right", at 216, 88.
  const uint8_t vertical[3] = {kZqTextTop, kZqTextMiddle, kZqTextBottom};
  const uint8_t horizontal[3] = {kZqTextLeft, kZqTextCenter, kZqTextRight};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const ZqRect cell = ZqRect::FromSize(16 + column * 100, 36 + row * 52, 96, 48);
      ZqGalleryLabel(backdrop, cell, names[row][column], vertical[row] | horizontal[column]);
    }
  }
}

void Wrapping(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(336, 12), 288, "Wrapping");
  ZqGalleryLabel(backdrop, ZqRect::FromSize(336, 36, 288, 100), kParagraph, kZqTextMultiLine);
  // The second line is one long word with no space to break at.
  ZqGalleryLabel(backdrop, ZqRect::FromSize(336, 142, 140, 48), "one over-wide\nPresencedepthmaster",
                 kZqTextMultiLine | kZqTextCenter);
  ZqTextWidget* mono = ZqGalleryLabel(backdrop, ZqRect::FromSize(484, 142, 140, 48), "Liberation Mono wraps here",
                                      kZqTextMultiLine | kZqTextRight | kZqTextBottom);
  mono->SetFont(ZqGalleryMono());
}

void Trimming(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 200), 300, "Trimming");
  const char* text = "Presence, depth and master volume";
  // This label and the next have the same text, size and alignment and differ only in the second
  // argument of SetOverflowMode, so the two can be compared directly.
  ZqTextWidget* ellipsis = ZqGalleryLabel(backdrop, ZqRect::FromSize(16, 224, 150, 24), text, kZqTextMiddle);
  ellipsis->SetOverflowMode(kZqTextOverflowTrim, 1);
  ZqTextWidget* cut = ZqGalleryLabel(backdrop, ZqRect::FromSize(16, 252, 150, 24), text, kZqTextMiddle);
  cut->SetOverflowMode(kZqTextOverflowTrim, 0);
  ZqTextWidget* centred =
      ZqGalleryLabel(backdrop, ZqRect::FromSize(16, 280, 150, 24), text, kZqTextMiddle | kZqTextCenter);
  // Uses the no-overflow mode with the same text in the same width, to set beside the trimmed
  // ones.
  centred->SetOverflowMode(kZqTextOverflowNone, 1);
  ZqTextWidget* right =
      ZqGalleryLabel(backdrop, ZqRect::FromSize(170, 224, 146, 24), text, kZqTextMiddle | kZqTextRight);
  right->SetOverflowMode(kZqTextOverflowTrim, 1);
  // Trimmed, it starts at the left edge like the others: no right margin.
  right->SetTextOffsets(0, 0);
  // The counterpart to the label above it: same width and alignment, but text short enough to be
  // left whole.
  ZqGalleryLabel(backdrop, ZqRect::FromSize(170, 252, 146, 24), "fits: no trim", kZqTextMiddle | kZqTextRight);
  // The escapes are UTF-8 bytes. A hex escape runs on through any hex digits after it; the "t" is
  // not one, so it ends the escape. A letter from a to f there would need the string split.
  ZqTextWidget* dejavu =
      ZqGalleryLabel(backdrop, ZqRect::FromSize(170, 280, 146, 24), "DejaVu Sans \xE2\x80\x94 \xC3\xA9t\xC3\xA9",
                     kZqTextMiddle | kZqTextCenter);
  dejavu->SetFont(ZqGalleryDejaVu());
}

void Paths(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(336, 200), 288, "Paths");
  // One path with forward slashes, one with backslashes (each written twice in the source) and a
  // short one.
  const char* paths[] = {"/usr/share/ironwake/skins/british/crunch/plexi.json",
                         "C:\\Presets\\Ironwake\\Amps\\British\\clean.json", "/home/player/short.json"};
  for (int k = 0; k < 3; ++k) {
    // Shortened paths start at the left edge whatever the alignment.
    ZqTextWidget* path = ZqGalleryLabel(backdrop, ZqRect::FromSize(336, 224 + 28 * k, 220, 24), paths[k],
                                        kZqTextMiddle | (k == 2 ? kZqTextCenter : kZqTextLeft));
    // The same mode for all three. Only the third is centred.
    path->SetOverflowMode(kZqTextOverflowPath, 1);
  }
}

void Disabled(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 316), 300, "Disabled");
  ZqGalleryLabel(backdrop, ZqRect::FromSize(16, 340, 150, 24), "enabled", kZqTextMiddle);
  ZqTextWidget* off = ZqGalleryLabel(backdrop, ZqRect::FromSize(170, 340, 146, 24), "disabled", kZqTextMiddle);
  // This label is disabled itself, unlike the one in the panel below, where only the parent is.
  off->SetEnabled(false, false);
  // A disabled parent dims the text of its children too.
  auto* panel = new ZqPanelWidget(0, ZqRect::FromSize(336, 316, 288, 48), kZqGalleryCell);
  panel->disabledColor = ZqColor();
  backdrop->AddChild(panel, false);
  // Placed relative to the panel: 8 + 272 + 8 fills its 288 width and 12 + 24 + 12 its 48 height.
  ZqGalleryLabel(panel, ZqRect::FromSize(8, 12, 272, 24), "inside a disabled panel", kZqTextMiddle | kZqTextCenter);
  panel->SetEnabled(false, false);
}

// The sections must be kept apart by hand. The alignment grid ends at 36 + 2 * 52 + 48 = 188,
// above the headings at 200, and the trimming and path labels end at 304, above the last section
// at 316.
void BuildTextScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  AlignmentGrid(backdrop);
  Wrapping(backdrop);
  Trimming(backdrop);
  Paths(backdrop);
  Disabled(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("text", 640, 380, BuildTextScene);
