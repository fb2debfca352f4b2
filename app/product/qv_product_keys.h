// The preference-key rule of the product: the keys every variant shares
// stand under their own names in the one preferences file; every other key
// belongs to one variant and is stored under "<variant>.<key>", which with
// key paths is a member of the variant's own object.
#pragma once

#include "foundation/qv_string.h"

// True for the ten keys every variant shares.
bool QvIsSharedPreferenceKey(const QvString& key);
// The key as stored: the shared keys unchanged, any other prefixed with
// product and a dot.
QvString QvProductPreferenceKey(const QvString& product, const QvString& key);
