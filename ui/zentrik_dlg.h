// The program's main window: a modeless dialog from template
// IDD_ZENTRIK_DIALOG with the synchronisation settings and results at the
// top, the serial line settings in the middle and the NMEA monitor at the
// bottom. It fills its drop-down boxes from theOptions, copies them back and
// saves them, adds the tray icon and runs the synchronisation timer. Start-up
// makes it on the heap; only the Exit command ends it, and then it deletes
// itself. Every other close request hides it.
#pragma once

#include "framework/dialog.h"
#include "framework/resources.h"
#include "framework/win_types.h"
#include "nmea/capture_scan.h"
#include "nmea/sync_failure.h"
#include "platform/session_instance.h"
#include "res/resource_ids.h"
#include "serial/receiver_search.h"
#include "sync/time_sync.h"
#include "ui/dig_str_combo.h"
#include "ui/history_dlg.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Another start of the program asks the running window to come forward.
constexpr UINT WM_SHOW_REQUEST = WM_USER + 6;

// The name of the message by which the installer and the uninstaller ask the
// running program to end, as Exit does, before they replace or remove its
// files (installer/meridane.nsi broadcasts it).
inline constexpr char kExitRequestName[] = "Tarnwick.Zentrik.Exit";

// The window's one timer: automatic synchronisation.
constexpr UINT_PTR SYNC_TIMER_ID = 1;
// The interval's bounds in minutes: at least one synchronisation a day.
constexpr int kMinEvery = 1;
constexpr int kMaxEvery = 1440;

class CZentrikDlg : public CDialog {
 public:
  CZentrikDlg();
  ~CZentrikDlg() override;

  const CMessageMap& GetMessageMap() const override;
  // Close requests and the messages of the serial link and the tray icon,
  // ahead of the message map.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Hides the window unless start-up asked for it shown, adds the about item
  // to the window menu, sets icons and title, adds the tray icon, fills the
  // controls from the stored settings and starts the synchronisation timer.
  BOOL OnInitDialog() override;

  // Reloads the settings and puts them into every control. A stored setting
  // that none of its box's items has, or an interval out of its bounds,
  // gives way to the setting's default; the status line and standard error
  // name them and the settings file, once, and no box waits for the user.
  void FillControls();
  // Reads the controls into theOptions and saves it. An interval that does
  // not pass the exchange leaves the stored interval as it was. FALSE when
  // the Port box holds a typed name that names no port: it is not stored,
  // and stays there for the user to correct.
  BOOL StoreSettings();
  // Enables or disables the three ZDA mode buttons.
  void EnableZDAModes(BOOL bEnable);
  // "baud=%s parity=%s data=%s stop=%s" from the four line-setting boxes as
  // they stand, stored or not.
  std::string FormatLineParams();
  // 1 when "GPZDA" (letter case as written) occurs in the detected-commands
  // list or in the buffer field, else 0.
  int IsZdaDetected() const;

  // The Exit command: stores and saves the controls, then closes the window,
  // which ends the program. The window object is gone once the outermost
  // handler of the window has returned.
  void OnExit();
  // Every WM_CLOSE: after Exit, removes the tray icon, closes the port, stops
  // the timer and ends the message loop with code 0; the window is deleted
  // as soon as no handler of it is running. Otherwise it only takes the
  // window off the screen.
  void HandleClose();
  // Takes the window off the screen. Where the desktop refused the tray icon
  // a hidden window could never be brought back, so it is minimised instead.
  void HideToTray();

  // Keeps the session's claim for as long as the window lives: while it
  // does, no other copy of the program runs in the session.
  void HoldSessionClaim(std::unique_ptr<SessionClaim> pClaim) { m_pSessionClaim = std::move(pClaim); }

  // The history file (sync/sync_history.h) that the History window shows
  // and, with `bRecord`, where every synchronisation of the window leaves
  // its line: the demonstration's stand-in clock leaves none. Set before
  // Create.
  void SetHistoryFile(const std::string& sPath, bool bRecord) {
    m_sHistoryFile = sPath;
    m_bRecordHistory = bRecord;
  }
  // The boot task's history (sync/sync_history.h), which a refused setting
  // of the clock and the History window show too; none where empty. Set
  // before Create.
  void SetBootTaskHistoryFile(const std::string& sPath) { m_sBootTaskHistoryFile = sPath; }
  // The history window; nullptr until the user first opens it.
  CHistoryDlg* GetHistoryWindow() const { return m_pHistoryDlg.get(); }

  // SW_SHOWNORMAL, or SW_HIDE to start hidden; set before Create.
  int m_nStartShowCmd = SW_SHOWNORMAL;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // WindowProc's dispatch to the handlers.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  // After each handler: deletes the closed window once none is running.
  void EndHandler();

  void OnHide();
  // The Port box: COM1 to COM16 and the ports present, with `sSelected`
  // among them when it names a port.
  void FillPortList(const std::string& sSelected);
  void AddPort(const std::string& sPort, const std::string& sShown, const std::string& sTip);
  // Selects the item of port `sPort`; false when the list has none.
  bool SelectPort(const std::string& sPort);
  // The port the box stands for: its chosen item's, or a name typed into it.
  std::string ChosenPort();
  // Puts the chosen port into theOptions, or tells why a typed name cannot
  // be and leaves it selected in the box: false then.
  bool StorePort();
  void OnDropDownPort();
  void OnSelChangeSetting();
  void FocusHideAfterListChoice();
  void OnSelChangePort();
  // The Port list's last item, "Find receiver...": a search of every serial
  // port present, its progress on the status line, and at its end the
  // best receiver's port, line and sentence in the boxes, as if chosen
  // there (stored with the other settings, as a choice is). A
  // synchronisation due meanwhile waits for its end. While a capture or a
  // synchronisation reads a port, a box says the search did not start.
  void StartFind();
  void OnFindProgress();
  void OnFindDone();
  void ShowFoundSettings(const PortFinding& best);
  // Shows `sStatus` on the status line alone, leaving every other control as
  // the user left it.
  void ShowStatus(const std::string& sStatus);
  // A port that reads the receiver through gpsd has no line of ours to set:
  // the line boxes are off while it is chosen, and their tip says why.
  void ShowLineSettingsUse();
  void OnSelChangeTimeCmd();
  void OnIgnoreCheckSum();
  void OnSetNmeaDefaults();

  // Shows a box of the window's unless one is open already (its nested loop
  // handles ticks and results meanwhile, which would pile boxes up): FALSE
  // when it was not shown.
  BOOL TellInBox(const std::string& sText, UINT nType);

  // Synchronisation: "Sync Now", the timer, and the reader's two answers.
  void OnSyncNow();
  void OnSyncTimer(UINT_PTR nIDEvent);
  // Asks the serial link for a synchronisation read with the kind, port and
  // line of the boxes as they stand, and shows `szStartText` as the status;
  // `bAskedByUser` for "Sync Now", false for the timer.
  void StartSync(const char* szStartText, bool bAskedByUser);
  // A start whose port could not be opened or configured (`sFailure`, the
  // box's text): the failed result, and the box where it is news.
  void OnSyncPortFailed(const std::string& sFailure, bool bAskedByUser);
  // After a capture's start on the port `sPort`: the box that says the port
  // could not be had, and why, when the serial link could not open or
  // configure it.
  void ShowPortFailure(const std::string& sPort);
  void OnSyncFound();
  void OnSyncFailed();
  // A failure's result replaces the last in full: "Null" readings, and no
  // sentence of an earlier run in the buffer.
  void ClearStaleResult();
  // A result: `sStatus` on the status line and in the tray icon's tip, with
  // the local clock's reading now as its time stamp. A failure while the
  // window is hidden is also told beside the tray icon.
  void ShowResult(const std::string& sStatus, bool bFailed);
  // A result with its parts given: the status, "Synchronized at:" (empty
  // for a failure), the tip, and what a failure is told by beside the tray
  // icon: once, until a result that is no failure, or one told otherwise.
  void ShowResultParts(const std::string& sStatus, const std::string& sSyncTime, const std::string& sTip,
                       bool bFailed, const std::string& sFailureTold);
  // The system refused this user the clock (`sRefusal`, exit 3's status):
  // where the boot task's history has a line, the boot task is what sets
  // the clock, and its last result and when are the result shown, after
  // the refusal.
  void ShowRefusal(const std::string& sRefusal);
  // While a synchronisation reads: what it has seen so far, on the status
  // line and in the tray icon's tip, until its result replaces it.
  void ShowSyncProgress(const SyncFailure& seen);
  // The result's line in the history, for the run on the port and kind it
  // was started with.
  void RecordInHistory(const char* szResult, const std::optional<std::chrono::milliseconds>& step,
                       const std::optional<std::chrono::milliseconds>& mayBeLate);

  // The NMEA monitor. "Read Port" starts a capture, and pressed while one
  // runs stops it, keeping what came; while a search runs, it is refused.
  void OnReadPort();
  void StopCapture();
  // What the capture has received so far, under the waiting notice; or a
  // synchronisation's progress.
  void OnReadProgress();
  void OnMonitorDone();
  void OnMonitorFailed();
  // Closes the capture's run, then starts the synchronisation it held back.
  void EndCapture();
  // The received bytes under their header in the buffer field, analysed.
  void ShowCapture();
  // Puts `bytes` into the buffer field, in their visible form.
  void ShowInBuffer(const std::string& bytes);
  // Tallies the buffer's bytes into the kinds seen and the error percentage.
  void ScanCapture();
  // The detected-commands list from the kinds seen.
  void BuildCommandList();
  void OnSaveToFile();

  // The tray icon, showing the window again, help and the about box.
  void OnTrayNotify(WPARAM wParam, LPARAM lParam);
  // Shows the window, restored, in the foreground, with the focus on "Hide":
  // the tray icon's double click, and another start of the program.
  void BringForward();
  void ShowTrayMenu();
  void OnOpen();
  // The history window, made on first use, read anew and shown.
  void OnShowHistory();
  void OnHelpButton();
  void OnAbout();
  void OnSysCommand(UINT nID, LPARAM lParam);
  void ShowAboutBox();

  HICON m_hIcon = LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
  int m_nEvery = 10;
  CDigStrCombo m_cbPort;
  // The Port box's items: the port each stands for and the name it shows.
  struct PortItem {
    std::string sName;
    std::string sShown;
  };
  std::vector<PortItem> m_ports;
  // The port the box stood for before "Find receiver..." was chosen.
  std::string m_sLastPort;
  // The search that "Find receiver..." runs, while it runs.
  std::unique_ptr<CReceiverSearch> m_pSearch;
  std::size_t m_nSearchPorts = 0;
  CDigStrCombo m_cbBaud;
  CDigStrCombo m_cbParity;
  CDigStrCombo m_cbData;
  CDigStrCombo m_cbStop;
  CDigStrCombo m_cbBuffSize;
  CDigStrCombo m_cbTimeCmd;
  std::string m_sBuffer;
  // The bytes the buffer field shows in their visible form, as they came:
  // what "Save to File" writes while the field still shows them.
  std::string m_sBufferBytes;
  std::string m_sHistoryFile;
  std::string m_sBootTaskHistoryFile;
  bool m_bRecordHistory = false;
  // Whether a history that could not be written was said already.
  bool m_bHistoryFailureTold = false;
  // The port and kind of the synchronisation last started.
  std::string m_sSyncPort;
  std::string m_sSyncKind;
  // Whether the buffer field shows the sentence of a synchronisation, which
  // the next failure takes away, rather than a capture, which stays.
  bool m_bBufferShowsSentence = false;
  // The port the last "Read Port" read.
  std::string m_sMonitorPort;
  std::string m_sCommands;
  std::string m_sZDADetected = "No";
  // Every sentence kind the monitor has seen since the window was made.
  std::set<std::string> m_setCommands;
  // The sentence prefixes the monitor counts.
  std::vector<std::string> m_saPrefixes = MonitorPrefixes();
  int m_nErrors = 0;
  int m_nZDAType = 0;
  CTimeSync m_TimeSync;
  std::string m_sStatus;
  std::string m_sSyncTime;
  std::string m_sTimeBefore;
  std::string m_sTimeAfter;
  BOOL m_bExiting = FALSE;
  // Set by the close after Exit: the window is to be deleted.
  bool m_bClosed = false;
  // How many calls of WindowProc are running, nested loops counted.
  int m_nHandlersRunning = 0;
  // Whether a capture of "Read Port" holds the port, and its size and time
  // limit.
  bool m_bCaptureRunning = false;
  int m_nCaptureSize = 0;
  int m_nCaptureTimeout = 0;
  // The start text of a synchronisation refused while a capture held the
  // port, or held back while a search listened to the ports; nullptr when
  // none waits.
  const char* m_szSyncAfterCapture = nullptr;
  // Whether the user asked for that synchronisation ("Sync Now").
  bool m_bSyncAfterCaptureAsked = false;
  int m_bIgnoreCheckSum = 0;
  // Whether the desktop took the tray icon at the window's start.
  BOOL m_bTrayIconAdded = FALSE;
  // The failure last told by a box or beside the tray icon; empty once a
  // synchronisation succeeds.
  std::string m_sFailureTold;
  BOOL m_bBoxOpen = FALSE;
  // The history window, once the user has opened it.
  std::unique_ptr<CHistoryDlg> m_pHistoryDlg;
  // Last, so that it goes first: its requests to come forward end before
  // the window does.
  std::unique_ptr<SessionClaim> m_pSessionClaim;
};
