// Every Windows test program starts here. The tests built for Windows read
// and set no settings and no files of the user, so unlike on Linux there is
// no private home to make.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
