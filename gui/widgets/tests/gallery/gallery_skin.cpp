#include "gui/widgets/tests/gallery/gallery_skin.h"

#include <dirent.h>

#include <algorithm>
#include <vector>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"

const char* ZqGallerySkinFolder() { return IW_GALLERY_SKIN_DIR; }

bool ZqLoadGallerySkin(const std::string& folder) {
  const std::string bundle = folder + "/gallery.imb";
  ZqImageDB::Instance()->AddBundle(bundle.c_str());
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> fonts;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0) fonts.push_back(folder + "/" + name);
  }
  closedir(dir);
  // Sorted, so that every run registers the faces in the same order.
  std::sort(fonts.begin(), fonts.end());
  bool ok = !fonts.empty();
  for (const std::string& font : fonts) ok = ZqAddPrivateFontFile(font.c_str()) && ok;
  // Every scene's pictures come from the bundle; the background proves it
  // was read.
  return ok && ZqImageDB::Instance()->GetImage(1199) != nullptr;
}

ZqFont ZqGallerySans() { return ZqFont("Liberation Sans", kZqFamilyVariable); }
ZqFont ZqGalleryDejaVu() { return ZqFont("DejaVu Sans", kZqFamilyVariable); }
ZqFont ZqGalleryMono() { return ZqFont("Liberation Mono", kZqFamilyFixed); }
