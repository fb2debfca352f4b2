/*
 * Reads page templates and fills them with a variant's data by plain text replacement, then parses
 * the filled page to collect its widget ids. Filling works in three passes: repeated blocks are
 * expanded, amp names are put in, and a search for leftover tokens refuses the page if one
 * remains. Only the id check looks at the page as XML.
 */
#include "tools/skin_tables/page_source.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "foundation/qv_buffer.h"
#include "foundation/qv_xml_node.h"

namespace iw::skin {

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Goes on after the inserted text, so a replacement that holds the searched text, such as "&" to
// "&amp;", does not loop. from must not be empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::string escaped(const std::string& s) {
  // The ampersand goes first; later, it would turn the "&lt;" just made into "&amp;lt;".
  return replaceAll(replaceAll(replaceAll(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// Walks the element and all below it. Only ids of exactly four characters are kept, since only
// those are codes a placeholder can match.
void collect(const QvXmlNode& n, std::set<uint32_t>& ids) {
  const QvString id = n.GetAttribute("id");
  if (std::string(id.CStr()).size() == 4) ids.insert(fourCC(id.CStr()));
  for (uint32_t i = 0; i < n.GetChildCount(); ++i) collect(*n.GetChild(i), ids);
}

}  // namespace

bool FolderPages::Read(const std::string& page, std::string& text) {
  // An existing ".in" file wins over the plain page, even when it is empty.
  return readFile(dir_ + "/" + page + ".in", text) || readFile(dir_ + "/" + page, text);
}

bool fillPage(const std::string& page, const std::string& text, const VariantTables& t, std::string& out,
              std::string& error) {
  // The body match is the shortest one, so a block ends at the first end marker and blocks cannot
  // nest. The markers' indentation and line ends are dropped with them.
  static const std::regex repeat(R"([ \t]*<!--@repeat (\w+)-->\n([\s\S]*?)[ \t]*<!--@end-->\n)");
  static const std::regex token("@([A-Z0-9_]+)@");
  out.clear();
  auto begin = std::sregex_iterator(text.begin(), text.end(), repeat);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out += text.substr(last, static_cast<size_t>(m.position(0)) - last);
    last = static_cast<size_t>(m.position(0) + m.length(0));
    if (m[1] != "PEDAL_COUNT" || t.pedals.empty()) {
      error = page + ": the repeated block " + m[1].str() + " has no count";
      return false;
    }
    const int32_t count = static_cast<int32_t>(t.pedals.size());
    const int32_t width = kPageWidth / count;
    for (int32_t i = 0; i < count; ++i) {
      char nn[16];
      std::snprintf(nn, sizeof nn, "%02d", i + 1);
      std::string block = replaceAll(m[2].str(), "@NN@", nn);
      block = replaceAll(block, "@WIDTH@", std::to_string(width));
      // With six pedals, the third slot gets @NN@ 03, @WIDTH@ 200 and @LEFT@ 400.
      out += replaceAll(block, "@LEFT@", std::to_string(i * width));
    }
  }
  out += text.substr(last);
  for (size_t n = 0; n < t.ampNames.size(); ++n) {
    out = replaceAll(out, "@AMP_NAME_" + std::to_string(n + 1) + "@", escaped(t.ampNames[n]));
  }
  std::smatch left;
  if (std::regex_search(out, left, token)) {
    error = page + ": token " + left[0].str() + " has no value";
    return false;
  }
  return true;
}

bool pageIds(const std::string& xml, std::set<uint32_t>& ids) {
  QvBuffer buffer;
  if (!buffer.Append(xml.data(), xml.size())) return false;
  QvXmlNode* root = nullptr;
  if (!QvXmlNode::ParseBuffer(buffer, &root)) return false;
  std::unique_ptr<QvXmlNode> owned(root);
  collect(*root, ids);
  return true;
}

}  // namespace iw::skin
