/*
 * Checks how COptions loads and saves: on a first run, over stored, partial and corrupt files,
 * with a store that cannot be reached and with no application object. Most tests set a known
 * record, let Load or Save act, and compare the whole record, so a change to a field that should
 * have been left alone shows as well. Where the bytes on disk matter, the fixture first moves the
 * application object to a file this process has not opened.
 */
#include "framework/message_box.h"
#include "settings/options.h"
#include "tests/settings/options_record.h"
#include "tests/settings/settings_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using OptionsTest = SettingsTest;

TEST_F(OptionsTest, FirstRunKeepsEveryDefault) {
  EXPECT_TRUE(m_app->IsProfileReadable()) << "a missing file is no fault";
  COptions options;
  options.Load();
  EXPECT_EQ(OptionsRecord::Of(options), kDefaultRecord);
  EXPECT_EQ(options.GetSaveFile(), (Home() / "Meridane.log").string());
  EXPECT_EQ(OptionsRecord::Of(theOptions), kDefaultRecord);
}

// The stored record is already in reach when options is constructed, so seeing the defaults there
// proves that only Load reads.
TEST_F(OptionsTest, ConstructionReadsNothingAndLoadReadsEveryStoredValue) {
  COptions saved;
  kRecordA.ApplyTo(saved);
  saved.Save();
  ReadFromDiskCopy();

  COptions options;
  EXPECT_EQ(OptionsRecord::Of(options), kDefaultRecord);
  options.Load();
  EXPECT_EQ(OptionsRecord::Of(options), kRecordA);
}

TEST_F(OptionsTest, SaveWritesTheElevenValuesUnderTheirFieldNames) {
  COptions options;
  kRecordA.ApplyTo(options);
  options.Save();
  // Saving B over A with the same object shows that each value is replaced: a line left from A
  // would break the exact comparison below.
  kRecordB.ApplyTo(options);
  options.Save();

  EXPECT_EQ(StoredLines(SettingsFile()), kRecordB.FileLines());
  ReadFromDiskCopy();
  COptions loaded;
  loaded.Load();
  EXPECT_EQ(OptionsRecord::Of(loaded), kRecordB);
}

// One settings file and the edit it should make to the record held before Load. An empty change
// means that Load must leave every field as it was.
struct StoredCase {
  const char* what;
  const char* file;
  void (*change)(OptionsRecord&);
};

// Starts from kRecordA and not from the defaults, to tell "keeps the current value" from "falls
// back to the default". With nBuffSize=12abc stored, for example, the result must be 2048, not
// 1024.
TEST_F(OptionsTest, LoadTakesWhatIsStoredAndKeepsTheCurrentValueOfTheRest) {
  const StoredCase cases[] = {
      {"nothing stored", "", [](OptionsRecord&) {}},
      {"some values stored", "[Options]\nsBaud=19200\nnBuffSize=512\nIgnorCheckSumError=0\n",
       [](OptionsRecord& r) {
         r.baud = "19200";
         r.buffSize = 512;
         r.ignorCheckSumError = 0;
       }},
      {"nEvery of 0", "[Options]\nnEvery=0\n", [](OptionsRecord& r) { r.every = 0; }},
      {"nEvery of 5000", "[Options]\nnEvery=5000\n", [](OptionsRecord& r) { r.every = 5000; }},
      {"nTimeCmd above 2", "[Options]\nnTimeCmd=3\n", [](OptionsRecord& r) { r.timeCmd = 3; }},
      {"empty sPort", "[Options]\nsPort=\n", [](OptionsRecord& r) { r.port = ""; }},
      {"a long text in place of nEvery", "[Options]\nnEvery=every ten minutes, or so the user typed\n",
       [](OptionsRecord&) {}},
      {"12abc in place of nBuffSize", "[Options]\nnBuffSize=12abc\n", [](OptionsRecord&) {}},
      {"values of another section", "[Ports]\nnEvery=3\nsPort=/dev/ttyACM0\n", [](OptionsRecord&) {}},
  };
  for (const StoredCase& c : cases) {
    WriteSettingsFile(c.file);
    COptions options;
    kRecordA.ApplyTo(options);
    options.Load();
    OptionsRecord expected = kRecordA;
    c.change(expected);
    EXPECT_EQ(OptionsRecord::Of(options), expected) << c.what;
  }
}

TEST_F(OptionsTest, ACorruptFileLoadsNothingAndTheNextSaveMakesItWhole) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20070714);
  std::string binary(4096, '\0');
  for (char& byte : binary) byte = static_cast<char>(random());
  const std::string cases[] = {
      binary,
      // A value of a type Qt does not know, in Qt's own notation, and a file
      // cut short in a section header.
      "[Options]\nnEvery=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xff\\0garbage)\n[Opt",
  };
  for (const std::string& corrupt : cases) {
    WriteSettingsFile(corrupt);
    COptions options;
    kRecordA.ApplyTo(options);
    options.Load();
    // Nothing may be taken from a damaged file, not even in part: all eleven fields must still be
    // those of kRecordA.
    EXPECT_EQ(OptionsRecord::Of(options), kRecordA) << corrupt;

    kRecordB.ApplyTo(options);
    options.Save();
    ReadFromDiskCopy();
    COptions reloaded;
    reloaded.Load();
    EXPECT_EQ(OptionsRecord::Of(reloaded), kRecordB) << corrupt;
  }
}

TEST_F(OptionsTest, AStoreThatCannotBeReachedKeepsTheValuesShowsNoBoxAndSaysSoOnStandardError) {
  std::filesystem::create_directories(SettingsFile());  // a directory where the file belongs
  std::vector<std::string> shown;
  // The hook stands in for the message box and notes each text. It refers to the local vector, so
  // it has to be taken out again before the test ends.
  SetMessageBoxHook([&shown](const std::string& text, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  COptions options;
  kRecordA.ApplyTo(options);
  options.Load();
  // Capturing starts after Load, so the text compared below comes from Save alone. The exact match
  // also demands one message for the whole save, not one for each of the eleven values.
  testing::internal::CaptureStderr();
  options.Save();
  const std::string said = testing::internal::GetCapturedStderr();
  SetMessageBoxHook(nullptr);

  EXPECT_EQ(OptionsRecord::Of(options), kRecordA);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(said, "Zentrik: the settings could not be saved to " + SettingsFile().string() + "\n");
  EXPECT_FALSE(m_app->IsProfileReadable());
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
  EXPECT_EQ(m_app->WriteProfileInt("Options", "nEvery", 1), FALSE);
}

TEST_F(OptionsTest, WithoutAnApplicationObjectLoadAndSaveDoNothing) {
  m_app.reset();
  COptions options;
  kRecordA.ApplyTo(options);
  options.Load();
  options.Save();
  EXPECT_EQ(OptionsRecord::Of(options), kRecordA);
  // The fixture creates the home directory but not the config directory, so its existence would
  // betray a write.
  EXPECT_FALSE(std::filesystem::exists(ConfigHome()));
}

}  // namespace
