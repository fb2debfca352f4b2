// ZqTableHeaderWidget (id '!hdr', type 'rdio'): the strip of column titles
// above a table's body. It is a radio group of COLUMN_HEADER buttons, one a
// column, so that exactly one column is the sort column and the header's
// value is its index. Each column header shows a label and, while it is the
// sort column of a sortable header, a chevron: a triangle it draws, or the
// two-frame image child '!chv'. Pressing the sort column again reverses its
// direction. New column headers are clones of a template with the common
// look. The strip stands in a scroll container without bars and follows
// the body's horizontal scrolling.
#pragma once

#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_table_appearance.h"
#include "gui/widgets/zq_toggle_widget.h"

class ZqImageWidget;
class ZqTableWidget;

class ZqTableHeaderWidget : public ZqRadioWidget {
 public:
  class COLUMN_HEADER : public ZqRadioButtonWidget {
   public:
    COLUMN_HEADER(int32_t chevronSize, int32_t chevronOffset);
    COLUMN_HEADER(ZqImage* chevronImage, int32_t chevronOffset);
    COLUMN_HEADER();
    ~COLUMN_HEADER() override;

    ZqWidget* Clone(bool deep) const override;
    void CopyFrom(const ZqWidget* source, bool deep) override;
    void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
    void Draw(ZqDrawContext& context, const ZqRect& clip) override;
    void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;

    // size 0: no triangle; negative: from the height. offset: the centre's
    // distance from the right edge. Hides a chevron image.
    void SetChevron(int32_t size, int32_t offset);
    void SetChevronImage(ZqImage* image, int32_t offset);
    // Label and triangle in text[0]; pressed in fill[1] and text[1], hover
    // in fill[2] and text[2].
    void SetChevronColors(const ZqColor text[3], const ZqColor fill[3]);
    void SetFont(const ZqFont& font, int32_t textSize);
    void SetWidth(int32_t width);
    void SetSortable(bool sortable);
    bool IsSortable() const { return sortable_ != 0; }
    // 0 ascending (the chevron points down), 1 descending.
    int32_t GetSortDirection() const { return direction_; }
    bool IsDescending() const;
    void SetUserData(void* data) { userData_ = data; }
    void* GetUserData() const { return userData_; }
    void ClearUserData() { userData_ = nullptr; }
    ZqImageWidget* GetChevronImageWidget() const { return chevron_; }
    int32_t GetChevronSize() const { return chevronSize_; }
    int32_t GetChevronOffset() const { return chevronOffset_; }
    bool UsesChevronImage() const { return useImage_ != 0; }
    // The drawn triangle's size for the current height; 0 for none.
    int32_t ChevronDrawSize() const;

   private:
    void UpdateChevronVisibility();

    int32_t sortable_ = 0;
    int32_t direction_ = 0;
    ZqImageWidget* chevron_ = nullptr;
    int32_t chevronSize_ = 0;
    int32_t chevronOffset_ = 0;
    uint8_t useImage_ = 0;  // the image shows instead of the triangle
    void* userData_ = nullptr;
  };

  ZqTableHeaderWidget(ZqTableWidget* table, const ZqTableAppearance& appearance);
  ~ZqTableHeaderWidget() override;

  // The strip's fill; the table takes its colour when it is solid.
  void SetFillColor(ZqColor color, bool redraw) override;
  void SetFill(const ZqFill& fill, bool redraw) override;

  COLUMN_HEADER* AddColumn(int32_t width, int32_t columnId, const char* label, uint8_t alignment);
  void LayoutColumns();
  int32_t GetColumnCount() const { return columns_.Count(); }
  COLUMN_HEADER* GetColumn(int32_t index) const;
  COLUMN_HEADER* GetTemplate() const { return template_; }
  int32_t GetColumnId(int32_t index) const;
  void* GetColumnUserData(int32_t index) const;
  bool IsColumnDescending(int32_t index) const;

  // On the template and every column header.
  void SetChevron(int32_t size, int32_t offset);
  void SetChevronImage(ZqImage* image, int32_t offset);
  void SetChevronColors(const ZqColor text[3], const ZqColor fill[3]);
  void SetFont(const ZqFont& font, int32_t textSize);
  void SetSortable(bool sortable);

 private:
  ZqTableWidget* table_;
  ZqArray<COLUMN_HEADER*> columns_;  // the headers themselves are children
  COLUMN_HEADER* template_ = nullptr;
};
