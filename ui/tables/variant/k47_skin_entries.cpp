#include "ui/tables/variant/k47_skin_entries.h"

#include <vector>

namespace {

// The three tables' records, made from the generated data by the module's
// static initialisation; the records' strings go with them at unload.
class SkinTables {
 public:
  SkinTables() {
    const bool built = Build(kK47VariantTables.pedals, kK47VariantTables.pedalCount, pedals_) &&
                       Build(kK47VariantTables.posts, kK47VariantTables.postCount, posts_) &&
                       Build(kK47VariantTables.amps, kK47VariantTables.ampCount, amps_);
    if (!built) {
      // A table half made is no table: what was built goes again.
      pedals_.clear();
      posts_.clear();
      amps_.clear();
    }
  }

  K47SkinTable Pedals() const { return {pedals_.data(), pedals_.size()}; }
  K47SkinTable Posts() const { return {posts_.data(), posts_.size()}; }
  K47SkinTable Amps() const { return {amps_.data(), amps_.size()}; }

 private:
  static bool Build(const K47SkinEntryData* data, size_t count, std::vector<K47PedalSkinEntry>& out) {
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const K47SkinEntryData& d = data[i];
      out.push_back({d.selector, d.second, QvString(d.skinFile), d.placeholder, d.rowCount, d.rows});
      if (out.back().skinFile.IsEmpty()) return false;
    }
    return true;
  }

  std::vector<K47PedalSkinEntry> pedals_, posts_, amps_;
};

const SkinTables kTables;

}  // namespace

K47SkinTable K47PedalTable() {
  return kTables.Pedals();
}
K47SkinTable K47PostTable() {
  return kTables.Posts();
}
K47SkinTable K47AmpTable() {
  return kTables.Amps();
}
