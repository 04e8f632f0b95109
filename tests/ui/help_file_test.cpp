// Where the program finds its help: beside itself in the build folder, or in
// an installation's data folder.
#include "ui/help_file.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(HelpFile, BesideTheProgramOrInTheInstalledDataFolder) {
  const fs::path prefix = MakeTempDirectory("meridane-prefix");
  const fs::path bin = prefix / "bin";
  const fs::path installed = prefix / "share" / "meridane" / "Zentrik.chm";
  fs::create_directories(bin);
  EXPECT_EQ(LocateHelpFile(bin.string()), (bin / "Zentrik.chm").string()) << "none: the one beside, opening nothing";

  fs::create_directories(installed.parent_path());
  std::ofstream(installed) << "help";
  EXPECT_EQ(LocateHelpFile(bin.string()), installed.string());

  std::ofstream(bin / "Zentrik.chm") << "help";
  EXPECT_EQ(LocateHelpFile(bin.string()), (bin / "Zentrik.chm").string()) << "a build's own help comes first";
  fs::remove_all(prefix);
}

}  // namespace
