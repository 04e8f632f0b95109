// Where a run keeps its history on Windows: by the account it runs as, the
// user's own folder or, for LOCAL SERVICE (the boot task's account), the
// boot task's in ProgramData, with the rights every copy of that folder
// gets. Wine runs nothing as LOCAL SERVICE, so the rule is tried on the
// accounts' SIDs; and Wine keeps no rights on files (it maps them to Unix
// modes), so the rights are read back from the descriptor that the program
// and the installer make the folder with.
#include "platform/state_folder.h"
#include "platform/win32/boot_task_folder.h"
#include "platform/win32/process_account.h"
#include "sync/sync_history.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's life, as the CRT reads it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    _putenv_s(name, value.c_str());
  }
  ~ScopedVariable() { _putenv_s(m_name, m_old ? m_old->c_str() : ""); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class StateFolderTest : public testing::Test {
 protected:
  fs::path m_folder = fs::temp_directory_path() / ("meridane-state-" + std::to_string(GetCurrentProcessId()));
  ScopedVariable m_programData{"ProgramData", (m_folder / "ProgramData").string()};
  ScopedVariable m_localAppData{"LOCALAPPDATA", (m_folder / "Local").string()};

  void SetUp() override { fs::create_directories(m_folder / "ProgramData"); }
  void TearDown() override { fs::remove_all(m_folder); }
};

TEST_F(StateFolderTest, OnlyLocalServicesRunsKeepTheBootTasksHistory) {
  const std::string bootTask = (m_folder / "ProgramData" / "Meridane").string();
  const std::string own = (m_folder / "Local" / "Meridane").string();
  EXPECT_EQ(BootTaskStateFolder(), bootTask);
  struct Case {
    const char* account;
    std::string sid;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"LOCAL SERVICE", kBootTaskAccountSid, bootTask},
      {"SYSTEM", "S-1-5-18", own},
      {"NETWORK SERVICE", "S-1-5-20", own},
      {"this process's", ProcessUserSid(), own},
      {"an unreadable token's", "", own},
  };
  for (const Case& c : cases) EXPECT_EQ(StateFolderOf(c.sid), c.folder) << c.account;
  ASSERT_NE(ProcessUserSid(), kBootTaskAccountSid);
  EXPECT_EQ(StateFolder(), own);
  EXPECT_EQ(SyncHistoryPath(), own + "\\history.tsv");
  EXPECT_EQ(BootTaskHistoryPath(), bootTask + "\\history.tsv") << "shown beside this user's own";
}

TEST_F(StateFolderTest, TheBootTasksFolderIsMadeInProgramDataAndTakesItsLines) {
  EXPECT_FALSE(HistoryIsThere(BootTaskHistoryPath()));
  const SyncRecord line{std::chrono::sys_days{std::chrono::January / 4 / 2027} + std::chrono::hours(13),
                        "COM3",
                        "$GPRMC",
                        kHistoryOk,
                        153,
                        std::nullopt};
  ASSERT_EQ(AppendSyncRecord(line, BootTaskHistoryPath()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(BootTaskStateFolder()));
  ASSERT_EQ(ReadSyncHistory(BootTaskHistoryPath()).size(), 1U);
  EXPECT_EQ(MakeStateFolder(BootTaskStateFolder()), std::nullopt) << "there already";

  // Nowhere but in ProgramData: where it is missing, so is the folder.
  fs::remove_all(m_folder / "ProgramData");
  const std::optional<std::string> failure = MakeStateFolder(BootTaskStateFolder());
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->starts_with(BootTaskStateFolder() + ": ")) << *failure;
}

// Protected, so that nothing of ProgramData's comes down (it lets every user
// create files there); four entries, each for the folder and all in it.
TEST(BootTaskFolderRights, LetLocalServiceAndAdministratorsWriteAndEveryUserRead) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(
      ConvertStringSecurityDescriptorToSecurityDescriptorA(kBootTaskFolderRights, SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
  EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "no inherited entries";
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
  EXPECT_EQ(owner, nullptr) << "the account that makes it owns it";
  BOOL present = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present && dacl != nullptr);
  ACL_SIZE_INFORMATION size{};
  ASSERT_TRUE(GetAclInformation(dacl, &size, sizeof size, AclSizeInformation));

  constexpr DWORD kWrites = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                            FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;
  struct Expected {
    WELL_KNOWN_SID_TYPE who;
    const char* name;
    DWORD mask;
  };
  const std::vector<Expected> expected = {
      {WinLocalSystemSid, "SYSTEM", FILE_ALL_ACCESS},
      {WinBuiltinAdministratorsSid, "Administrators", FILE_ALL_ACCESS},
      // Read, write, append, delete: ReplaceFile's new file and rename
      // when the history is cut to its bound; not the rights themselves.
      {WinLocalServiceSid, "LOCAL SERVICE",
       FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE},
      {WinBuiltinUsersSid, "Users", FILE_GENERIC_READ | FILE_GENERIC_EXECUTE},
  };
  ASSERT_EQ(size.AceCount, expected.size());
  for (DWORD i = 0; i < size.AceCount; ++i) {
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &entry));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    EXPECT_TRUE(IsWellKnownSid(sid, expected[i].who)) << expected[i].name;
    EXPECT_EQ(allowed->Mask, expected[i].mask) << expected[i].name;
    EXPECT_EQ(allowed->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << expected[i].name;
  }
  const auto* users = [&] {
    void* entry = nullptr;
    GetAce(dacl, 3, &entry);
    return static_cast<const ACCESS_ALLOWED_ACE*>(entry);
  }();
  EXPECT_EQ(users->Mask & kWrites, 0U) << "the users write nothing there";
  LocalFree(descriptor);
}

}  // namespace
