// Builds the widget of one row of the product's table, or null for rows
// whose widgets are not built (yet): the skin engine's standard widget
// stands in for those.
#pragma once

#include <cstdint>

#include "ui/factory/k47_product_widget_row.h"

class ZqWidget;

ZqWidget* K47BuildProductWidget(K47ProductWidget widget, int32_t id);
