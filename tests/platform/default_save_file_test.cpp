// Where a capture goes by default on Windows: the root's file where it can be
// written, else the same name in the Documents folder. The decision alone,
// with both answers of the system, so that each branch runs on any machine.
#include "platform/default_save_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChooseWindowsSaveFile, TakesTheRootWhereItCanBeWrittenElseTheDocumentsFolder) {
  struct Case {
    bool canWriteRoot;
    std::string documents;
    std::string expected;
  };
  const Case cases[] = {
      {true, R"(C:\Users\ann\Documents)", R"(C:\Meridane.log)"},
      {false, R"(C:\Users\ann\Documents)", R"(C:\Users\ann\Documents\Meridane.log)"},
      {false, R"(D:\Docs\)", R"(D:\Docs\Meridane.log)"},
      {false, R"(\\server\home\ann\Documents)", R"(\\server\home\ann\Documents\Meridane.log)"},
      {false, "", R"(C:\Meridane.log)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseWindowsSaveFile(c.canWriteRoot, c.documents), c.expected)
        << "root writable: " << c.canWriteRoot << ", documents: " << c.documents;
  }
}

}  // namespace
