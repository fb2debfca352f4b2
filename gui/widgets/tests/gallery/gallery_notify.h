// What the gallery prints of the notifications a scene's widgets send: one
// JSON line each, {"code": "!bp_", "id": 5, "value": 0}, the ticks left out;
// a list's or tree's notification about a row or item adds its id as
// "item".
#pragma once

class ZqRootWidget;

void ZqPrintNotifications(ZqRootWidget* root);
// Before the port goes: what its end tells the tree is not the scene's.
void ZqStopPrintingNotifications(ZqRootWidget* root);
