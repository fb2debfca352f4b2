/*
 * Looks up a class id by category in a small factory whose class list the test chooses. The search
 * walks the entries by index and gives the first exact match, passing over entries whose
 * information is refused. Category fields may be filled to the last byte, so the comparison has to
 * work without a terminator.
 */
#include "platform/vst3/hosting/factory_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Steinberg::Hosting {
namespace {

// A factory listing classes by category; an empty category is a class whose
// information the factory refuses.
class ListedFactory : public IPluginFactory {
 public:
  explicit ListedFactory(std::vector<std::string> categories) : categories_(std::move(categories)) {}
  tresult queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  // The factory lives on the test's stack, so counting is a formality and release deletes nothing.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult getFactoryInfo(PFactoryInfo*) override { return kResultOk; }
  int32 countClasses() override { return static_cast<int32>(categories_.size()); }
  tresult getClassInfo(int32 index, PClassInfo* info) override {
    const std::string& category = categories_[static_cast<size_t>(index)];
    if (category.empty()) return kResultFalse;
    *info = PClassInfo{};
    // Fills the whole id with index + 1, so its first byte tells which entry was found.
    std::memset(info->cid, index + 1, sizeof(TUID));
    // The whole field, with no NUL after it when the name fills it.
    std::memcpy(info->category, category.data(), std::min(category.size(), sizeof info->category));
    return kResultOk;
  }
  tresult createInstance(FIDString, FIDString, void**) override { return kNotImplemented; }

 private:
  std::vector<std::string> categories_;
};

TEST(FactoryClasses, TheFirstClassOfTheCategoryWinsAndRefusedEntriesAreSkipped) {
  ListedFactory factory({"", "Component Controller Class", "Audio Module Class", "Audio Module Class"});
  TUID cid{};
  ASSERT_TRUE(findClassOfCategory(&factory, "Audio Module Class", cid));
  // Entry 0 is refused and entry 1 has another category, so entry 2 wins with bytes of 2 + 1 = 3.
  // The duplicate behind it would give 4.
  EXPECT_EQ(cid[0], 3);
}

TEST(FactoryClasses, APrefixOrAFullFieldIsNoMatch) {
  // Exactly as long as the field, which leaves no room for a NUL.
  const std::string full(PClassInfo::kCategorySize, 'A');
  ListedFactory factory({"Audio Module Class Extra", full});
  TUID cid{};
  EXPECT_FALSE(findClassOfCategory(&factory, "Audio Module Class", cid));
  EXPECT_TRUE(findClassOfCategory(&factory, full.c_str(), cid));
  EXPECT_FALSE(findClassOfCategory(nullptr, "Audio Module Class", cid));
}

}  // namespace
}  // namespace Steinberg::Hosting
