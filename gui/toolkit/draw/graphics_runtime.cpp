#include "gui/toolkit/draw/graphics_runtime.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <mutex>

#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/draw/font_resolver.h"

namespace {

std::mutex gLock;
int gStartCount = 0;
PangoFontMap* gFontMap = nullptr;
std::atomic<bool> gRunning{false};

// The font map's fontconfig thread holds it while it finishes a font sort
// it was given: wait (a little) until that lets go too. False when something
// still holds it.
bool ReleaseFontMap(PangoFontMap* map) {
  GWeakRef weak;
  g_weak_ref_init(&weak, map);
  g_object_unref(map);
  bool gone = false;
  for (int waited = 0; waited < 2000; ++waited) {
    GObject* alive = static_cast<GObject*>(g_weak_ref_get(&weak));
    if (!alive) {
      gone = true;
      break;
    }
    g_object_unref(alive);
    g_usleep(1000);
  }
  g_weak_ref_clear(&weak);
  return gone;
}

int ApplicationFontCount() {
  FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
  return set ? set->nfont : 0;
}

}  // namespace

bool ZqGraphicsStartup() {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount > 0) {
    ++gStartCount;
    return true;
  }
  if (!FcInit()) return false;
  gFontMap = pango_cairo_font_map_new();
  if (!gFontMap) {
    FcFini();
    return false;
  }
  // The font map reads the configuration on a thread of its own; asking for
  // it waits until that is done, so that a quick shut-down never pulls the
  // configuration away from under it.
  if (PANGO_IS_FC_FONT_MAP(gFontMap)) pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(gFontMap));
  gStartCount = 1;
  gRunning.store(true, std::memory_order_release);
  return true;
}

void ZqGraphicsShutdown() {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount == 0) return;
  if (--gStartCount > 0) return;
  gRunning.store(false, std::memory_order_release);
  const bool released = ReleaseFontMap(gFontMap);
  gFontMap = nullptr;
  ZqResetFaceTable();
  ZqResetFontResolver();
  // Every cache cairo and fontconfig keep goes too, so that a process that
  // loads and unloads the plug-in many times does not grow; but only once
  // no font of the font map can still use them.
  if (released) {
    cairo_debug_reset_static_data();
    FcFini();
  }
}

bool ZqGraphicsRunning() { return gRunning.load(std::memory_order_acquire); }

bool ZqAddPrivateFontFile(const char* path) {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount == 0 || !path || !*path) return false;
  const int before = ApplicationFontCount();
  // fontconfig accepts a file it can read but finds no face in; only a file
  // that added a face counts as a font.
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path))) return false;
  if (ApplicationFontCount() <= before) return false;
  if (PANGO_IS_FC_FONT_MAP(gFontMap)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(gFontMap));
  return true;
}

PangoFontMap* ZqGraphicsFontMap() {
  std::lock_guard<std::mutex> hold(gLock);
  return gFontMap;
}
