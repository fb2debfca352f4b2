// A template's list-initialisation records, put into its list boxes and
// combo boxes as the dialog opens: {uint16 control id; uint16 message;
// uint32 length; the item's UTF-8 text}, little-endian, ended by a record
// with control id 0. 0x0401 adds to a list box, 0x0403 to a combo box,
// 0x1234 appends a text-only item to an extended combo box; other messages
// mean nothing to our controls and are passed over.
#pragma once

#include <cstdint>

class QvDlgWindow;

// False when a record could not be applied (no such list, or a record
// longer than the data): the walk stops there.
bool QvDlgApplyListInit(QvDlgWindow* window, const uint8_t* bytes, uint32_t size);
