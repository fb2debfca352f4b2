#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/qv_xml_node.h"

namespace {

// Good and broken documents parsed at once on several threads: each parse
// gets its own answer, and the per-thread error handlers do not cross.
TEST(QvXmlTextThreads, ParsesOnSeveralThreadsStayApart) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        const bool good = (i + t) % 2 == 0;
        const std::string text = good ? "<r n=\"" + std::to_string(t) + "\"><c>x</c></r>" : "<r><c></r>";
        QvBuffer buffer;
        buffer.Append(text.data(), text.size());
        QvXmlNode* root = nullptr;
        const bool parsed = QvXmlNode::ParseBuffer(buffer, &root);
        if (parsed != good) ++wrong;
        if (parsed && !root->GetAttribute("n").Equals(QvString(std::to_string(t).c_str()))) ++wrong;
        if (parsed) {
          QvBuffer out;
          if (!root->WriteToBuffer(out)) ++wrong;
        }
        delete root;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
