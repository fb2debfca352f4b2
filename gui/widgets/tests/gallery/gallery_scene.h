// The gallery's scenes: each is a function that builds a widget tree under
// the window's root, registered by name from a file of its own with
// ZQ_GALLERY_SCENE, so that a widget family adds its scene by adding one
// file to this folder.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/draw/zq_point.h"

class ZqRootWidget;

struct ZqGalleryScene {
  const char* name;
  ZqPoint size;  // the window's client size
  void (*build)(ZqRootWidget* root);
};

// In name order.
std::vector<ZqGalleryScene> ZqGalleryScenes();
// Null for a name no scene has.
const ZqGalleryScene* ZqFindGalleryScene(const std::string& name);

struct ZqGallerySceneRegistrar {
  explicit ZqGallerySceneRegistrar(const ZqGalleryScene& scene);
};

#define ZQ_GALLERY_SCENE(name, width, height, build) \
  static const ZqGallerySceneRegistrar kZqGalleryScene_##build({name, {width, height}, build})
