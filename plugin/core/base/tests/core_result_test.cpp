/*
 * Runs FromEngine over a table of engine codes and their expected core codes, one named test for
 * each pair.
 */
#include "plugin/core/base/core_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EngineCodeCase {
  int32_t engine;
  int32_t core;
};

class CoreResultFromEngine : public ::testing::TestWithParam<EngineCodeCase> {};

TEST_P(CoreResultFromEngine, MapsBelowTheCoreRange) {
  EXPECT_EQ(QvCoreResult::FromEngine(GetParam().engine), GetParam().core);
}

// The pair -999999 and -1000000 straddles the limit: the first is still shifted, the second
// already becomes the engine fault code.
INSTANTIATE_TEST_SUITE_P(Codes, CoreResultFromEngine,
                         ::testing::Values(EngineCodeCase{0, 0}, EngineCodeCase{7, 0},
                                           EngineCodeCase{-1, -1000001},
                                           EngineCodeCase{-21, -1000021},
                                           EngineCodeCase{-999999, -1999999},
                                           EngineCodeCase{-1000000, -5},
                                           EngineCodeCase{-2000000, -5}),
                         [](const ::testing::TestParamInfo<EngineCodeCase>& info) {
                           // Test names may not hold a minus sign, so it is spelled out; 64 bits
                           // let any int32_t be negated.
                           int64_t code = info.param.engine;
                           return std::string(code < 0 ? "CodeMinus" : "Code") + std::to_string(code < 0 ? -code : code);
                         });

}  // namespace
