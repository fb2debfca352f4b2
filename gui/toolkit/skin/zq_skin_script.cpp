#include <string>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_load.h"

ZqWidget* ZqS_IncludeScript(const ZqSkinScriptAttributes& record, ZqS_WidgetCreateDelegate* delegate,
                            IZqS_XMLEngine* engine) {
  if (record.script[0] == 0) return nullptr;
  // The included file's folder holds only while it loads; the rest of the
  // including file goes on from its own.
  const std::string outerFolder = ZqS_GetBaseFolder();
  ZqWidget* loaded = nullptr;
  const int32_t result = ZqS_LoadSkin(engine, record.script, delegate, nullptr, false, &loaded);
  ZqS_SetBaseFolder(outerFolder.c_str());
  if (result != 0 || !loaded) return nullptr;

  const ZqSkinCommon& c = record.common;
  if (!record.useScriptLayout) {
    ZqS_ApplySkinLayout(loaded, c);
    loaded->SetBounds(ZqS_SkinBounds(c.left, c.top, c.width, c.height), false);
  }
  loaded->SetId(c.id);
  loaded->SetEnabled(c.enabled, false);
  loaded->SetVisible(c.visible, false);
  return loaded;
}
