// iw_skin_tables MODELS_JSON VARIANT_DIR PAGES_DIR ART_MANIFEST OUT_DIR
// The variant's control and skin tables, model panels and filled pages,
// written into OUT_DIR; a refusal prints file, key and reason and writes
// nothing.
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/skin_tables/generator.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: iw_skin_tables MODELS_JSON VARIANT_DIR PAGES_DIR ART_MANIFEST OUT_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  Json::Value models;
  Json::CharReaderBuilder b;
  std::string error;
  if (!in || !Json::parseFromStream(b, in, &models, &error)) {
    std::fprintf(stderr, "%s: cannot be read %s\n", argv[1], error.c_str());
    return 1;
  }
  iw::skin::ArtIds art;
  iw::skin::FolderPages pages(argv[3]);
  iw::skin::Outputs out;
  if (!iw::skin::readArt(argv[4], art, error) ||
      !iw::skin::generate(models, argv[2], pages, art, out, error)) {
    std::fprintf(stderr, "iw_skin_tables: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(argv[5]);
  for (const auto& [name, text] : out) {
    const std::string path = std::string(argv[5]) + "/" + name;
    const std::string temp = path + ".tmp";
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, path);
  }
  return 0;
}
