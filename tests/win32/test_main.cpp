// Every Windows test program starts here. The tests built for Windows read
// and set no files of the user, and settings only under their own program's
// key (tests/ui/private_settings.h), so unlike on Linux there is no private
// home to make.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
