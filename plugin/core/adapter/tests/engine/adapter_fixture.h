// One adapter on the shared install root, with the engine calls it makes
// recorded; the install root is put right again after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/adapter_world.h"
#include "plugin/core/testing/engine_log.h"
#include "plugin/core/testing/test_mapping.h"

struct AdapterFixture : ::testing::Test {
  void TearDown() override {
    adapter->Stop();
    adapterworld::RestoreResources();
    adapterworld::RestoreCupboard();
  }
  // Starts the adapter and forgets the calls of the start.
  void StartQuietly() {
    ASSERT_EQ(adapter->Start(), 0);
    ASSERT_NE(adapter->GetHandle(), -1);
    enginelog::Calls().clear();
  }

  enginelog::Logged logged;
  testmapping::TestMapping mapping;
  testmapping::Dictionary dictionary;
  std::unique_ptr<K47CoreAdapter> adapter = std::make_unique<K47CoreAdapter>(adapterworld::kProduct, &mapping);
};
