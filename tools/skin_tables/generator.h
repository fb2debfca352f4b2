// Everything iw_skin_tables writes for one variant, made in memory first so
// that a refusal writes nothing: the tables (.cpp and .json), one panel per
// skin entry, the variant's filled pages and the panels' tooltips.
#pragma once

#include <map>
#include <string>

#include "tools/skin_tables/page_source.h"
#include "tools/skin_tables/panel_writer.h"

namespace iw::skin {

// File name -> contents.
using Outputs = std::map<std::string, std::string>;

bool generate(const Json::Value& models, const std::string& variantDir, PageSource& pages, const ArtIds& art,
              Outputs& out, std::string& error);

// Reads an art manifest's "entries" ({id, name}) into names -> ids.
bool readArt(const std::string& path, ArtIds& art, std::string& error);

}  // namespace iw::skin
