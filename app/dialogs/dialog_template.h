// Dialog templates as code tables: the dialog's style, caption, font and
// size, and its items, each with the window class the dialog layers name
// ("Button", "Edit", "SysListView32", ...), its id, its Win32 style bits,
// its text and its rectangle, all in dialog units. Modules list theirs in
// their module record; message boxes build one at run time.
#pragma once

#include <cstdint>

struct QvDlgItemTemplate {
  const char* className;
  int32_t id;
  uint32_t style;
  // The caption; for an icon static "#32516" names an icon by number. A
  // tab control lists its pages separated by backslashes.
  const char* text;
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;
};

struct QvDlgTemplate {
  uint32_t id;
  uint32_t style;
  const char* caption;
  const char* fontFace;  // "MS Shell Dlg"; null or empty is the same
  int32_t fontPoints;    // 8
  int16_t cx;
  int16_t cy;
  const QvDlgItemTemplate* items;
  uint32_t itemCount;
  // The resource name a tab page is found by; null for a template known
  // only by its number.
  const char* name = nullptr;
};

struct QvModuleRecord;

// The template of module with this id; null when it has none.
const QvDlgTemplate* QvFindDialogTemplate(const QvModuleRecord* module, uint32_t id);
// The template of module with this resource name, compared without case.
const QvDlgTemplate* QvFindDialogTemplateByName(const QvModuleRecord* module, const char* name);
