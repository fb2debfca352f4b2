// The value field shown while its control is hovered: its look, and its
// width fitted to the widest text its values take.
#pragma once

class ZqDrawContext;
class ZqWidget;

// Border, corners and fill of a hover field; a text field also gets its
// text size and colour and, with fit, a width for its widest value text;
// a text edit stays active after editing.
// measure: a context to measure texts with (fitting many fields makes one
// and shares it); null makes one.
void K47StyleHoverField(ZqWidget* field, bool fit, ZqDrawContext* measure = nullptr);
// Width = the widest value text (of the range's ends when it has 5 steps or
// more, else of every value) and extra, when given, measured in the
// field's font, plus 10, rounded up to even; centred where the field was,
// kept inside the parent. The value stays as it was.
void K47FitValueField(ZqWidget* field, const char* extra, ZqDrawContext* measure = nullptr);
// A plain text widget draws its text, not its value: a field of that kind
// gets its formatted value written as its text (redrawn when it changed).
// Text edits and other widgets draw their values themselves and are left
// alone.
void K47ShowValueAsText(ZqWidget* field);
// Whether widget is a text widget that draws its text (no text edit).
bool K47IsPlainTextWidget(const ZqWidget* widget);
