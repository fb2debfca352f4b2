// The Win32 style bits templates carry, as the dialog layers spell them.
#pragma once

#include <cstdint>

// Any window.
constexpr uint32_t kQvWsPopup = 0x80000000u;
constexpr uint32_t kQvWsChild = 0x40000000u;
constexpr uint32_t kQvWsVisible = 0x10000000u;
constexpr uint32_t kQvWsDisabled = 0x08000000u;
// Two bits, one of them kQvWsBorder: a window with only a border also gives a nonzero AND, so a
// caption test must compare the whole value.
constexpr uint32_t kQvWsCaption = 0x00C00000u;
constexpr uint32_t kQvWsBorder = 0x00800000u;
constexpr uint32_t kQvWsVScroll = 0x00200000u;
constexpr uint32_t kQvWsSysMenu = 0x00080000u;
constexpr uint32_t kQvWsGroup = 0x00020000u;
constexpr uint32_t kQvWsTabStop = 0x00010000u;
// Dialogs.
constexpr uint32_t kQvDsSetFont = 0x40u;
constexpr uint32_t kQvDsModalFrame = 0x80u;
// Buttons.
constexpr uint32_t kQvBsPushButton = 0x0u;
constexpr uint32_t kQvBsDefPushButton = 0x1u;
constexpr uint32_t kQvBsCheckBox = 0x2u;
constexpr uint32_t kQvBsAutoCheckBox = 0x3u;
constexpr uint32_t kQvBsRadioButton = 0x4u;
constexpr uint32_t kQvBs3State = 0x5u;
constexpr uint32_t kQvBsAuto3State = 0x6u;
constexpr uint32_t kQvBsGroupBox = 0x7u;
constexpr uint32_t kQvBsAutoRadioButton = 0x9u;
// Button types are numbers, not flags: 0x3 holds the bits of both 0x1 and 0x2. Mask first, then
// compare: 0x50010001 & 0xF is 0x1, a default push button.
constexpr uint32_t kQvBsTypeMask = 0xFu;
constexpr uint32_t kQvBsNotify = 0x4000u;
constexpr uint32_t kQvBsMultiLine = 0x2000u;
constexpr uint32_t kQvBsVCenter = 0x0C00u;
// Statics.
constexpr uint32_t kQvSsLeft = 0x0u;
constexpr uint32_t kQvSsCenter = 0x1u;
constexpr uint32_t kQvSsRight = 0x2u;
constexpr uint32_t kQvSsIcon = 0x3u;
constexpr uint32_t kQvSsWhiteRect = 0x6u;
constexpr uint32_t kQvSsBitmap = 0xEu;
constexpr uint32_t kQvSsEtchedHorz = 0x10u;
// Static types are numbers too and need five bits, as 0x10 does not fit the buttons' mask.
constexpr uint32_t kQvSsTypeMask = 0x1Fu;
constexpr uint32_t kQvSsRealSizeImage = 0x800u;
// Edits.
constexpr uint32_t kQvEsMultiLine = 0x4u;
constexpr uint32_t kQvEsPassword = 0x20u;
constexpr uint32_t kQvEsReadOnly = 0x800u;
// The low bits change meaning with the class: 0x2000 is also kQvBsMultiLine on a button, so read
// them only once the control's kind is known.
constexpr uint32_t kQvEsNumber = 0x2000u;
// Combo boxes.
constexpr uint32_t kQvCbsDropDown = 0x2u;
// Contains the bit of kQvCbsDropDown, so test for equality, not for a bit.
constexpr uint32_t kQvCbsDropDownList = 0x3u;
constexpr uint32_t kQvCbsSort = 0x100u;
// List boxes.
constexpr uint32_t kQvLbsNotify = 0x1u;
// List views.
constexpr uint32_t kQvLvsReport = 0x1u;
constexpr uint32_t kQvLvsSingleSel = 0x4u;
constexpr uint32_t kQvLvsShowSelAlways = 0x8u;
// Trackbars.
constexpr uint32_t kQvTbsVert = 0x2u;
// Up-down controls.
constexpr uint32_t kQvUdsAutoBuddy = 0x10u;
