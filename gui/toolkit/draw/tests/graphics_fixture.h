// Tests that need the graphics runtime: it starts on the checks' own font
// configuration and stops after each test, with the image database.
#pragma once

#include <gtest/gtest.h>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"

class ZqGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqUseTestFonts();
    ASSERT_TRUE(ZqGraphicsStartup());
  }
  void TearDown() override {
    ZqImageDB::Shutdown();
    ZqGraphicsShutdown();
  }
};
