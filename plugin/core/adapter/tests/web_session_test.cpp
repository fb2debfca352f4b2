// The web-service session lives from the engine library's start to its
// exit; until it opens and after it closed, update checks are refused.
#include "plugin/core/adapter/k47_web_session.h"

#include <gtest/gtest.h>

#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"

namespace {

TEST(K47WebSession, OpensOnceAndClosesWithTheLibrary) {
  QvUpdateManager* manager = QvUpdateManager::GetInstance();
  manager->Start();
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);

  K47OpenWebSession("Vorn", 0x01020000);
  K47OpenWebSession("Vorn", 0x01020000);
  EXPECT_EQ(RwWeb::GetSessionCount(), 1);
  EXPECT_TRUE(QvUpdateManager::IsWebSessionOpen());

  K47CloseWebSession();
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);
  EXPECT_FALSE(QvUpdateManager::IsWebSessionOpen());
  // The manager was shut down with it.
  EXPECT_FALSE(manager->IsRunning());
  K47CloseWebSession();
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);
}

}  // namespace
