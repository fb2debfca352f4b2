// The engine in a module that a host loads with dlopen and unloads again:
// it must start, render and shut down on every load, and its thread-locals
// must fit the little static TLS room the loader keeps for such modules.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using RenderEntry = int32_t (*)(const char*, const char*, const float*, float*, int32_t, int32_t*);

constexpr int32_t kFrames = 1000;  // not a multiple of the engine's block

// Bytes of thread-local storage a module may ask of the loader's static TLS
// room, which every module loaded with initial-exec TLS shares (glibc keeps
// a few hundred bytes of it).
constexpr uint64_t kStaticTlsBudget = 64;

struct TlsSearch {
  const char* path;
  uint64_t bytes = 0;
  bool found = false;
};

// The module's TLS segment size, from the loaded program headers.
int findTls(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<TlsSearch*>(data);
  if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, search->path) == nullptr) return 0;
  search->found = true;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_TLS) search->bytes += info->dlpi_phdr[i].p_memsz;
  }
  return 1;
}

std::vector<float> sine() {
  std::vector<float> in(kFrames);
  for (int32_t i = 0; i < kFrames; ++i) in[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / 48000.0));
  return in;
}

TEST(ModuleLoad, LoadsRendersAndUnloadsTwiceInARow) {
  const std::string bundle = IW_BUNDLE_DIR;
  const std::string database = bundle + "/model_database.bin";
  const std::string pack = bundle + "/image_pack.bin";
  const std::vector<float> in = sine();
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load + 1));
    void* module = dlopen(IW_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // The engine's own symbols stay inside the module.
    EXPECT_EQ(dlsym(module, "yq_init"), nullptr);
    auto render = reinterpret_cast<RenderEntry>(dlsym(module, "iw_moduleRender"));
    ASSERT_NE(render, nullptr) << dlerror();

    TlsSearch tls{IW_TEST_MODULE};
    dl_iterate_phdr(findTls, &tls);
    EXPECT_TRUE(tls.found);
    EXPECT_LE(tls.bytes, kStaticTlsBudget);

    std::vector<float> out(kFrames, 99.0f);
    int32_t latency = -1;
    EXPECT_EQ(render(database.c_str(), pack.c_str(), in.data(), out.data(), kFrames, &latency), 0);
    ASSERT_EQ(latency, 16);
    // The starter flow passes the signal on, one engine block late.
    float worst = 0.0f;
    for (int32_t i = 0; i < kFrames; ++i) {
      float expected = i < latency ? 0.0f : in[i - latency];
      worst = std::max(worst, std::fabs(out[i] - expected));
    }
    EXPECT_LT(worst, 1e-6f);
    EXPECT_EQ(dlclose(module), 0) << dlerror();
    // Unloaded for real, so that the next load starts the engine afresh.
    TlsSearch gone{IW_TEST_MODULE};
    dl_iterate_phdr(findTls, &gone);
    EXPECT_FALSE(gone.found);
  }
}

}  // namespace
