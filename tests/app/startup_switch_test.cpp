/*
 * Checks that the switch is found by the exact, case-sensitive end of the command line, whatever
 * stands before it, with one table of lines and expected answers.
 */
#include "app/startup_switch.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpSwitchTest, OnlyTheLastSevenCharactersCount) {
  struct Case {
    const char* commandLine;
    bool hidden;
  };
  for (const Case each : {
           // "ZentrikStartUp" counts without a space before the switch, while one trailing space
           // or quote shifts the last seven characters and "tartUp" has only six.
           Case{"/usr/bin/Zentrik StartUp", true},
           Case{"/usr/bin/Zentrik /StartUp", true},
           Case{"/usr/bin/Zentrik -StartUp", true},
           Case{"/usr/bin/ZentrikStartUp", true},
           Case{"StartUp", true},
           Case{"/usr/bin/Zentrik", false},
           Case{"/usr/bin/Zentrik startup", false},
           Case{"/usr/bin/Zentrik STARTUP", false},
           Case{"/usr/bin/Zentrik StartUp ", false},
           Case{"/usr/bin/Zentrik \"StartUp\"", false},
           Case{"/usr/bin/Zentrik StartUp now", false},
           Case{"/usr/bin/Zentrik StartUpX", false},
           Case{"tartUp", false},
           Case{"", false},
       }) {
    EXPECT_EQ(HasStartUpSwitch(each.commandLine), each.hidden) << '"' << each.commandLine << '"';
  }
}

}  // namespace
