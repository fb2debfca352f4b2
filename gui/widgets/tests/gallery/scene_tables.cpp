// The tables scene: four grids of icon items, one for each place of the
// icon beside its label (the first with a selected, a hovered and a
// disabled item); a table with grid lines and a drawn sort chevron,
// scrolled across to a column edge, a row selected and one hovered; and a
// sortable table whose chevron is the two-frame image, sorted by its
// labels when a column header is clicked.
#include <cstring>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_widget.h"

namespace {

// Fills one backdrop with icon grids on the left and two tables on the right. Both tables start
// from the appearance Looks returns and take their rows from kAmps through Fill, which also hands
// each row a pointer to its Amp. ByLabel gets those pointers back when rows are compared, so the
// row data and the column ids given to AddColumn have to agree with what it expects. Selection and
// hover come from calls made on the widgets once they are laid out and filled.
constexpr uint32_t kFirstIcon = 1100;
constexpr uint32_t kSortChevron = 1061;
// What a check clicks: the column headers of the image-chevron table.
constexpr int32_t kSortedTableId = 92;
constexpr int32_t kLinedTableId = 91;

ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

void Grids(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 300, "Grids");
  // Placement codes in the order of names below, not in numeric order: 1 is above, 3 below, 4 left
  // and 2 right.
  const int32_t placements[] = {1, 3, 4, 2};
  const char* names[] = {"above", "below", "left", "right"};
  const char* labels[] = {"Circle", "Square", "Star"};
  for (int32_t k = 0; k < 4; ++k) {
    // Tops fall at 36, 120, 204 and 288, which leaves 10 pixels between grids 74 high.
    const int32_t y = 36 + k * 84;
    auto* grid = new ZqGridWidget(80 + k);
    grid->SetBounds(ZqRect::FromSize(16, y, 320, 74), false);
    grid->SetFillColor(kZqGalleryCell, false);
    grid->SetBorderColor(kZqGalleryLine, false);
    grid->SetItemSize(ZqPoint(96, 62));
    grid->SetPadding(2, 2);
    grid->SetMargins(5, 5);
    grid->SetColors(kZqGalleryInk, ZqColor(20, 20, 24), kZqGalleryHeading, kZqGalleryInk, ZqColor(70, 76, 88));
    grid->SetItemCornerRadius(k == 0 ? 6 : 0);
    grid->SetFont(ZqGallerySans(), 12);
    grid->SetIconLayout(ZqRect(), kZqImageFitted, placements[k], 4);
    const uint32_t icons[] = {kFirstIcon, kFirstIcon + 1, kFirstIcon + 4};
    // The remainder binds before the sum, so grids 0 and 2 show 1100, 1101 and 1104, and grids 1
    // and 3 show 1101, 1102 and 1105.
    for (int32_t i = 0; i < 3; ++i) grid->InsertItem(-1, labels[i], Art(icons[i] + k % 2), i, i + 1);
    backdrop->AddChild(grid, false);
    ZqGalleryCaption(backdrop, ZqRect::FromSize(338, y + 28, 50, 18), names[k]);
    // The other three grids show only the icon placement, so the item states below belong to the
    // first.
    if (k != 0) continue;
    grid->SelectItem(0, 0, false);
    // An assignment, which replaces all of the item's flags. It does not touch the selection made
    // on item 0.
    grid->GetItem(2)->flags = ZqGridWidget::kItemDisabled;
    // Asked for only now, as the rectangle depends on the bounds, item size, padding and margins
    // set above. The point 10 pixels in from its corner falls on item 1.
    const ZqRect hovered = grid->GetItemRect(1);
    grid->OnMouseMove(ZqPoint(hovered.left + 10, hovered.top + 10), 0);
  }
}

// Returned by value, so a caller can alter its own copy, as SortedTable does, without changing the
// other table.
ZqTableAppearance Looks() {
  ZqTableAppearance looks;
  looks.tableFill = ZqFill(kZqGalleryCell);
  looks.borderWidth = 1;
  looks.borderColor = kZqGalleryLine;
  looks.gridColor = kZqGalleryLine;
  looks.headerHeight = 24;
  ZqFont bold = ZqGalleryDejaVu();
  bold.weight = kZqWeightBold;
  looks.headerFont = bold;
  looks.headerTextSize = 11;
  looks.headerFill = ZqFill(ZqColor(20, 20, 24));
  looks.headerFillColors[0] = ZqColor(20, 20, 24);
  looks.headerFillColors[1] = ZqColor(60, 64, 72);
  looks.headerFillColors[2] = ZqColor(44, 48, 56);
  looks.headerTextColors[0] = kZqGalleryHeading;
  looks.headerTextColors[1] = kZqGalleryInk;
  looks.headerTextColors[2] = kZqGalleryInk;
  looks.chevronOffset = 10;
  // LinedTable works out its mouse positions from this height, with 22 written out there. A change
  // here must be made there too.
  looks.rowHeight = 22;
  looks.cellFont = ZqGallerySans();
  looks.cellTextSize = 12;
  looks.rowBackColors[1] = ZqColor(150, 110, 50);
  looks.rowBackColors[2] = ZqColor(62, 66, 76);
  looks.rowTextColors[0] = kZqGalleryInk;
  looks.rowTextColors[1] = ZqColor(20, 20, 24);
  looks.rowTextColors[2] = kZqGalleryInk;
  looks.scrollBarThickness = 10;
  looks.scrollBarColor = ZqColor(26, 28, 32);
  looks.thumbColor = kZqGalleryLine;
  looks.thumbHoverColor = kZqGalleryInk;
  return looks;
}

struct Amp {
  const char* name;
  const char* type;
  const char* gain;
  const char* level;
  const char* notes;
};

// Already in alphabetical order of name, so a first ascending sort by name leaves the rows where
// they are. The array has static storage, so pointers to its entries stay valid for as long as any
// table holds them.
constexpr Amp kAmps[] = {
    {"Brass Lantern", "Clean", "3.5", "-6 dB", "bright cap"},  {"Copper Vale", "Crunch", "6.0", "-9 dB", "mid push"},
    {"Ember Gate", "Lead", "8.5", "-12 dB", "tight bass"},     {"Flint Ridge", "Crunch", "5.5", "-8 dB", "warm"},
    {"Gale Tower", "Clean", "2.0", "-4 dB", "chimey"},         {"Hollow Pine", "Lead", "9.0", "-14 dB", "saturated"},
    {"Iron Meadow", "Bass", "4.0", "-7 dB", "round lows"},     {"Juniper Deck", "Clean", "3.0", "-5 dB", "glassy"},
};

// Orders rows by the text of the sort column.
class ByLabel : public ZqTableWidget::ISortComparator {
 public:
  // Compares text byte by byte, the gain included. That gives numeric order only while the gains
  // have one digit before the point: "10.0" would come before "2.0". Rows with the same type
  // compare as 0.
  int32_t Compare(ZqTableContentWidget*, void* first, void* second, int32_t column, void*) override {
    return std::strcmp(Field(first, column), Field(second, column));
  }

 private:
  static const char* Field(void* row, int32_t column) {
    const auto* amp = static_cast<const Amp*>(row);
    // These are the ids given to AddColumn, which start at 1, and not column indexes. Id 1 and any
    // id not listed fall to the name, so a new sortable column needs a case of its own.
    switch (column) {
      case 2:
        return amp->type;
      case 3:
        return amp->gain;
      default:
        return amp->name;
    }
  }
};

// At namespace scope because the table is given its address, and it must still exist when a header
// is clicked. It holds no state.
ByLabel gByLabel;

// The columns count may be at most 5, the size of labels. A smaller count uses the first ones, so
// a table's columns must follow the order name, type, gain, level, notes.
void Fill(ZqTableWidget* table, int32_t columns) {
  for (const Amp& amp : kAmps) {
    const char* labels[] = {amp.name, amp.type, amp.gain, amp.level, amp.notes};
    // The cast is there to pass the entry as plain row data. The entries are constant, so nothing
    // may write through that pointer; Field turns it back to const before reading.
    table->GetContent()->InsertRow(-1, labels, columns, const_cast<Amp*>(&amp));
  }
}

void LinedTable(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(400, 12), 340, "Table, grid lines, scrolled across");
  auto* table = new ZqTableWidget(kLinedTableId, Looks());
  table->SetBounds(ZqRect::FromSize(400, 36, 340, 170), false);
  backdrop->AddChild(table, false);
  // The widths add up to 120 + 90 + 70 + 70 + 120 = 470 in a table 340 wide, which is what leaves
  // something to scroll across.
  table->AddColumn(120, kZqTextLeft | kZqTextMiddle, 4, 1, "Name", kZqTextCenter | kZqTextMiddle);
  table->AddColumn(90, kZqTextLeft | kZqTextMiddle, 4, 2, "Type", kZqTextCenter | kZqTextMiddle);
  table->AddColumn(70, kZqTextRight | kZqTextMiddle, -4, 3, "Gain", kZqTextRight | kZqTextMiddle);
  table->AddColumn(70, kZqTextCenter | kZqTextMiddle, 0, 4, "Level", kZqTextCenter | kZqTextMiddle);
  table->AddColumn(120, kZqTextLeft | kZqTextMiddle, 4, 5, "Notes", kZqTextLeft | kZqTextMiddle);
  Fill(table, 5);
  ZqTableHeaderWidget* header = table->GetHeader();
  header->SetSortable(true);
  header->SetChevron(-1, 10);
  header->SetValue(1, kZqNotifyProgramValueChange, true);
  // Set before the position, so that the snapping applies to it. Column edges lie at 0, 120, 210,
  // 280 and 350, and the 130 asked for is on none of them.
  table->SetHScrollStep(1, 0, ZqScrollContainerWidget::kSnapElement, false);
  table->SetHScrollPosition(130, 0);
  ZqTableContentWidget* content = table->GetContent();
  // Rows are 22 high, so y = 2 * 22 + 5 = 49 presses row 2, "Ember Gate", and the move to 93
  // hovers row 4, "Gale Tower".
  content->OnMouseDown(ZqPoint(130, 2 * 22 + 5), kZqButtonLeft, 0);
  content->OnMouseMove(ZqPoint(130, 4 * 22 + 5), 0);
}

void SortedTable(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(400, 222), 340, "Sortable table, image chevron");
  ZqTableAppearance looks = Looks();
  looks.gridColor = ZqColor();
  looks.chevronImage = Art(kSortChevron);
  looks.chevronOffset = 6;
  auto* table = new ZqTableWidget(kSortedTableId, looks);
  table->SetBounds(ZqRect::FromSize(400, 246, 340, 140), false);
  backdrop->AddChild(table, false);
  table->AddColumn(130, kZqTextLeft | kZqTextMiddle, 6, 1, "Name", kZqTextLeft | kZqTextMiddle);
  table->AddColumn(100, kZqTextLeft | kZqTextMiddle, 6, 2, "Type", kZqTextLeft | kZqTextMiddle);
  table->AddColumn(80, kZqTextRight | kZqTextMiddle, -6, 3, "Gain", kZqTextLeft | kZqTextMiddle);
  // Sorting is switched on column by column here, where LinedTable does it for the whole header.
  // The columns must have been added by now, since each GetColumn result is used directly.
  for (int32_t c = 0; c < 3; ++c) table->GetHeader()->GetColumn(c)->SetSortable(true);
  Fill(table, 3);
  // No sort is asked for here, so the rows keep the order of kAmps until a header is clicked.
  table->SetSortComparator(&gByLabel);
}

void BuildTablesScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Grids(backdrop);
  LinedTable(backdrop);
  SortedTable(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("tables", 760, 400, BuildTablesScene);
