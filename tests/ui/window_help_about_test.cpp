// The "Help" button, which looks for the help file where Linux installs it
// and opens it with the desktop's opener, and the about box from the
// context menu, which Qt makes.
#include "framework/shell_execute.h"
#include "framework/testing/popup_menu_recorder.h"
#include "res/resource_ids.h"
#include "tests/ui/qt_window_test.h"

#include "tests/support/scoped_environment.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const CMessageBoxRecorder::Box kAboutBox{"Meridane\nVersion 1.05.00", MB_OK | MB_ICONINFORMATION};

class WindowHelpAboutTest : public QtWindowTest {
 protected:
  WindowHelpAboutTest() {
    std::filesystem::current_path(std::getenv("HOME"));
    SetDesktopOpenHook([this](const std::string& path) {
      m_opened.push_back(path);
      return TRUE;
    });
  }
  ~WindowHelpAboutTest() override {
    SetDesktopOpenHook(nullptr);
    std::filesystem::current_path(m_previousDirectory);
  }

  const std::filesystem::path m_previousDirectory = std::filesystem::current_path();
  std::vector<std::string> m_opened;
};

// The current directory's file first; elsewhere (./run.sh starts the program
// in the source folder) the one that was built or installed with the program.
// Where there is none, Help once did nothing at all.
TEST_F(WindowHelpAboutTest, HelpOpensTheHelpFileHereOrTheProgramsAndAMissingOneSaysWhereItLooked) {
  Start();
  Click(IDC_HELP_BUTTON);
  EXPECT_TRUE(m_opened.empty());
  const std::filesystem::path folder(m_app.ProgramFolder());
  const CMessageBoxRecorder::Box whereItLooked{
      "No help file was found. Looked for:\n" + (std::filesystem::current_path() / "Zentrik.chm").string() + "\n" +
          (folder / "Zentrik.chm").string() + "\n" +
          (folder.parent_path() / "share" / "meridane" / "Zentrik.chm").string(),
      MB_ICONEXCLAMATION};
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{whereItLooked});
  m_boxes.Clear();

  const std::filesystem::path programsHelp = std::filesystem::path(m_app.ProgramFolder()) / "Zentrik.chm";
  std::ofstream(programsHelp) << "help";
  Click(IDC_HELP_BUTTON);
  std::filesystem::remove(programsHelp);
  EXPECT_EQ(m_opened, std::vector<std::string>{programsHelp.string()});

  const std::filesystem::path helpHere = std::filesystem::current_path() / "Zentrik.chm";
  std::ofstream(helpHere) << "help";
  Click(IDC_HELP_BUTTON);
  std::filesystem::remove(helpHere);
  EXPECT_EQ(m_opened, (std::vector<std::string>{programsHelp.string(), helpHere.string()}));
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The desktop's opener as a window manager alone runs it: xdg-open stays as
// long as the viewer it started, here a stand-in that stays until the test
// writes a line into its pipe.
class DesktopOpenerStandIn {
 public:
  DesktopOpenerStandIn() {
    std::ofstream(m_script) << "#!/bin/sh\nread line <" << m_close << "\n";
    std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);
    if (::mkfifo(m_close.c_str(), 0600) != 0) throw std::runtime_error("no pipe at " + m_close.string());
    setenv("PATH", (m_folder.string() + ":" + m_path.value_or("")).c_str(), 1);
  }
  ~DesktopOpenerStandIn() {
    if (!Running().empty()) CloseViewer();
    RestoreEnvironment("PATH", m_path);
    std::filesystem::remove_all(m_folder);
  }

  // The arguments of each stand-in running now, without the shell's own.
  std::vector<std::string> Running() const {
    std::vector<std::string> running;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream in(entry.path() / "cmdline");
      const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::string start = std::string("/bin/sh") + '\0' + m_script.string() + '\0';
      if (line.starts_with(start)) running.push_back(line.substr(start.size(), line.size() - start.size() - 1));
    }
    return running;
  }

  // Closes the viewer that runs, once it waits at its pipe, and waits until
  // it has ended.
  void CloseViewer() const {
    int pipe = -1;
    if (!QTest::qWaitFor([&] { return (pipe = ::open(m_close.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; })) {
      ADD_FAILURE() << "no viewer waits at " << m_close;
      return;
    }
    const std::string line = "close\n";
    if (::write(pipe, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ADD_FAILURE() << "no line written";
    ::close(pipe);
    if (!QTest::qWaitFor([this] { return Running().empty(); })) ADD_FAILURE() << "the viewer did not end";
  }

 private:
  const std::optional<std::string> m_path = EnvironmentValue("PATH");
  const std::filesystem::path m_folder = MakeTempDirectory("meridane-opener");
  const std::filesystem::path m_script = m_folder / "xdg-open";
  const std::filesystem::path m_close = m_folder / "close";
};

// Help pressed again while its viewer is open starts no second one; once
// the viewer is closed, Help opens it anew.
TEST_F(WindowHelpAboutTest, HelpStartsNoSecondViewerWhileTheFirstIsOpen) {
  SetDesktopOpenHook(nullptr);
  DesktopOpenerStandIn opener;
  const std::filesystem::path helpHere = std::filesystem::current_path() / "Zentrik.chm";
  std::ofstream(helpHere) << "help";
  const std::vector<std::string> viewer{"file://" + helpHere.string()};
  Start();
  Click(IDC_HELP_BUTTON);
  Click(IDC_HELP_BUTTON);
  Click(IDC_HELP_BUTTON);
  // Until its exec, a started opener still shows as this program.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !opener.Running().empty(); }));
  EXPECT_EQ(opener.Running(), viewer);

  opener.CloseViewer();
  // A press is turned away until the program has seen its viewer end.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    Click(IDC_HELP_BUTTON);
    return opener.Running() == viewer;
  }));
  Click(IDC_HELP_BUTTON);
  EXPECT_EQ(opener.Running(), viewer);
  std::filesystem::remove(helpHere);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The context menu stands for Windows' window menu, whose about line it
// has.
TEST_F(WindowHelpAboutTest, TheContextMenusAboutLineShowsTheAboutBox) {
  Start();
  CPopupMenuRecorder menus(IDM_ABOUTBOX);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20), Window().mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(&Window(), &request);
  ASSERT_EQ(menus.Menus().size(), 1U);
  EXPECT_EQ(menus.Menus().front().items.back(), (CPopupMenuRecorder::Item{"&About Zentrik...", IDM_ABOUTBOX}));
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox});
}

}  // namespace
