#include "gui/widgets/tests/gallery/gallery_scene.h"

#include <algorithm>
#include <cstring>

namespace {

// Filled during static initialisation, read only afterwards.
std::vector<ZqGalleryScene>& Registry() {
  static std::vector<ZqGalleryScene> scenes;
  return scenes;
}

}  // namespace

ZqGallerySceneRegistrar::ZqGallerySceneRegistrar(const ZqGalleryScene& scene) { Registry().push_back(scene); }

std::vector<ZqGalleryScene> ZqGalleryScenes() {
  std::vector<ZqGalleryScene> scenes = Registry();
  std::sort(scenes.begin(), scenes.end(),
            [](const ZqGalleryScene& a, const ZqGalleryScene& b) { return std::strcmp(a.name, b.name) < 0; });
  return scenes;
}

const ZqGalleryScene* ZqFindGalleryScene(const std::string& name) {
  for (const ZqGalleryScene& scene : Registry()) {
    if (name == scene.name) return &scene;
  }
  return nullptr;
}
