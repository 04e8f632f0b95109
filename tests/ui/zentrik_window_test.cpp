#include "tests/ui/zentrik_window_test.h"

#include "platform/system_clock.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"
#include "settings/options.h"
#include "settings/stored_port_map.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace {

constexpr char kSection[] = "Options";

// theOptions outlives every test; each test starts from the defaults, as a
// fresh program does.
void ResetOptions() {
  const COptions defaults;
  theOptions.SetEvery(defaults.GetEvery());
  theOptions.SetPort(defaults.GetPort());
  theOptions.SetBaud(defaults.GetBaud());
  theOptions.SetParity(defaults.GetParity());
  theOptions.SetData(defaults.GetData());
  theOptions.SetStop(defaults.GetStop());
  theOptions.SetBuffSize(defaults.GetBuffSize());
  theOptions.SetIgnorCheckSumError(defaults.GetIgnorCheckSumError());
  theOptions.SetTimeCmd(defaults.GetTimeCmd());
  theOptions.SetZDAType(defaults.GetZDAType());
}

}  // namespace

ZentrikWindowTest::ZentrikWindowTest() {
  std::random_device random;
  const std::string name = "meridane-window-history-" + std::to_string(random()) + ".tsv";
  m_historyFile = (std::filesystem::temp_directory_path() / name).string();
  StartTestToolkit();
  AfxSetResourceHandle(&ZentrikResources());
  m_app.SetRegistryKey("Tarnwick");
  // As the program does when it loads its settings.
  SetUserPortMap(StoredPortMap());
  InstallClockBackend(&m_clock);
  ResetOptions();
}

ZentrikWindowTest::~ZentrikWindowTest() {
  Destroy();
  std::error_code ignored;
  std::filesystem::remove(m_historyFile, ignored);
  if (!m_bootTaskHistoryFile.empty()) std::filesystem::remove(m_bootTaskHistoryFile, ignored);
  InstallClockBackend(nullptr);
  SetUserPortMap({});
}

void ZentrikWindowTest::Store(const std::string& key, int value) { m_app.WriteProfileInt(kSection, key, value); }

void ZentrikWindowTest::Store(const std::string& key, const std::string& value) {
  m_app.WriteProfileString(kSection, key, value);
}

// Windows' registry keeps a number written as one apart from texts, and
// reads it only as a number; a settings file keeps both as text.
std::string ZentrikWindowTest::Stored(const std::string& key) {
  const std::string text = m_app.GetProfileString(kSection, key, "<none>");
  if (text != "<none>") return text;
  const int number = m_app.GetProfileInt(kSection, key, 0);
  if (number != m_app.GetProfileInt(kSection, key, 1)) return text;
  return std::to_string(number);
}

CZentrikDlg& ZentrikWindowTest::Start(int nStartShowCmd) {
  Destroy();
  m_pDialog = new CZentrikDlg;
  m_pDialog->m_nStartShowCmd = nStartShowCmd;
  m_pDialog->SetHistoryFile(m_historyFile, true);
  m_pDialog->SetBootTaskHistoryFile(m_bootTaskHistoryFile);
  m_pDialog->Create(IDD_ZENTRIK_DIALOG);
  m_app.m_pMainWnd = m_pDialog;
  if (nStartShowCmd == SW_SHOWNORMAL) m_pDialog->ShowWindow(SW_SHOWNORMAL);
  return *m_pDialog;
}

// The window clears the application's pointer when it goes, Exit included.
void ZentrikWindowTest::Destroy() {
  delete m_app.m_pMainWnd;
  m_pDialog = nullptr;
  ReleaseDeletedWindows();
}
