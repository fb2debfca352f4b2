#include "gui/toolkit/draw/graphics_runtime.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/draw/font_resolver.h"

namespace {

std::mutex gLock;
int gStartCount = 0;
PangoFontMap* gFontMap = nullptr;
// A configuration of our own, never the process's default: a host draws with
// fontconfig and cairo too, so our private fonts must not show up in its
// lists, and shutting down must not pull its configuration or cairo's caches
// away from under it (resetting cairo's static data while a font of the
// host's lived aborted the process).
FcConfig* gConfig = nullptr;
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

// One configuration per configuration file the environment names, made at
// the first start-up that names it and kept for the process: the font map
// keeps a reference of its own past its end, so a configuration made anew per
// start-up would be lost each time.
FcConfig* ConfigForEnvironment() {
  static auto* configs = new std::map<std::string, FcConfig*>;  // never freed, as the configurations
  const char* file = getenv("FONTCONFIG_FILE");
  const std::string key = file ? file : "";
  if (auto it = configs->find(key); it != configs->end()) return it->second;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config) configs->emplace(key, config);
  return config;
}

int ApplicationFontCount() {
  FcFontSet* set = FcConfigGetFonts(gConfig, FcSetApplication);
  return set ? set->nfont : 0;
}

}  // namespace

// fontconfig keeps parts of a configuration it parsed behind encoded
// pointers, so a leak checker finds the configurations that live to the end
// of the process (ours, and the default one the font map's thread loads)
// unreachable. They are never torn down on purpose, since a host shares the
// default one; the leak checker of sanitised builds is told so. Nothing
// calls this outside those builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

bool ZqGraphicsStartup() {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount > 0) {
    ++gStartCount;
    return true;
  }
  gConfig = ConfigForEnvironment();
  if (!gConfig) return false;
  gFontMap = pango_cairo_font_map_new();
  if (!gFontMap || !PANGO_IS_FC_FONT_MAP(gFontMap)) {
    if (gFontMap) g_object_unref(gFontMap);
    gFontMap = nullptr;
    return false;
  }
  // The font map reads the configuration on a thread of its own; asking for
  // it waits until that is done, so that a quick shut-down never pulls the
  // configuration away from under it.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(gFontMap), gConfig);
  pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(gFontMap));
  gStartCount = 1;
  gRunning.store(true, std::memory_order_release);
  return true;
}

void ZqGraphicsShutdown() {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount == 0) return;
  if (--gStartCount > 0) return;
  gRunning.store(false, std::memory_order_release);
  ReleaseFontMap(gFontMap);
  gFontMap = nullptr;
  ZqResetFaceTable();
  ZqResetFontResolver();
  // The private fonts go with the last user. cairo's and fontconfig's
  // process-wide caches stay: they are shared with the host.
  FcConfigAppFontClear(gConfig);
  gConfig = nullptr;
}

bool ZqGraphicsRunning() { return gRunning.load(std::memory_order_acquire); }

bool ZqAddPrivateFontFile(const char* path) {
  std::lock_guard<std::mutex> hold(gLock);
  if (gStartCount == 0 || !path || !*path) return false;
  const int before = ApplicationFontCount();
  // fontconfig accepts a file it can read but finds no face in; only a file
  // that added a face counts as a font.
  if (!FcConfigAppFontAddFile(gConfig, reinterpret_cast<const FcChar8*>(path))) return false;
  if (ApplicationFontCount() <= before) return false;
  if (PANGO_IS_FC_FONT_MAP(gFontMap)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(gFontMap));
  return true;
}

PangoFontMap* ZqGraphicsFontMap() {
  std::lock_guard<std::mutex> hold(gLock);
  return gFontMap;
}

FcConfig* ZqGraphicsFontConfig() {
  std::lock_guard<std::mutex> hold(gLock);
  return gConfig;
}
