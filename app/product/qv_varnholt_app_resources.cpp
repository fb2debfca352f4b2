// QvVarnholtApp: the resource folder's picture bundles, pictures and fonts.
#include <cctype>
#include <cstring>
#include <mutex>

#include "app/product/qv_varnholt_app.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"

// Sorts the resource folder's entries by extension and hands them to the image database or the
// font loader. LoadResourceFile is called once per entry and returns true for ignored ones too, so
// the listing continues. A loose picture's scale comes from its name: "knob%2" gives 2, while
// "%2", "knob%" and "knob%2x" give 1.
int32_t QvPictureScaleFromName(const QvString& baseName) {
  const char* text = baseName.CStr();
  const char* percent = std::strrchr(text, '%');
  if (percent == nullptr || percent == text || percent[1] == 0) return 1;
  int64_t number = 0;
  for (const char* c = percent + 1; *c != 0; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c))) return 1;
    // A longer run of digits names no scale anyone draws at.
    if (number > 1000000) return 1;
    // The limit above is tested before this step, so number stays at or below 10000009 and fits
    // the int32_t result.
    number = number * 10 + (*c - '0');
  }
  return number != 0 ? static_cast<int32_t>(number) : 1;
}

bool QvVarnholtApp::LoadResourceFile(const QvString& folder, const QvString& name, bool isFolder, void*) {
  if (isFolder) return true;
  QvString base;
  QvString extension;
  QvPath::SplitExtension(name, base, extension, 3);
  const char* ext = extension.CStr();
  const QvString path = QvPath::Combine(folder, name);
  if (std::strcmp(ext, "imb") == 0) {
    ZqImageDB::Instance()->AddBundle(path.CStr());
  } else if (std::strcmp(ext, "png") == 0) {
    ZqImageDB* images = ZqImageDB::Instance();
    // Held across both calls, so no other holder of this lock can change the base folder before
    // the name is added.
    std::lock_guard<std::recursive_mutex> hold(images->Lock());
    images->SetBaseFolder(folder.CStr());
    images->AddImageFile(name.CStr(), QvPictureScaleFromName(base));
  } else if (std::strcmp(ext, "ttf") == 0 || std::strcmp(ext, "otf") == 0) {
    // Debian ships some faces as OpenType only.
    if (ZqGraphicsRunning()) ZqAddPrivateFontFile(path.CStr());
  }
  return true;
}
