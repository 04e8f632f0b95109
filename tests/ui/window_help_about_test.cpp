// The "Help" button and the about box, from its button and from the
// window menu.
#include "framework/shell_execute.h"
#include "framework/testing/popup_menu_recorder.h"
#include "res/resource_ids.h"
#include "tests/ui/zentrik_window_test.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const CMessageBoxRecorder::Box kAboutBox{"Meridane\nVersion 1.05.00", MB_OK | MB_ICONINFORMATION};

class WindowHelpAboutTest : public ZentrikWindowTest {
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

TEST_F(WindowHelpAboutTest, TheAboutButtonAndTheWindowMenuShowTheSameBox) {
  Start();
  Click(IDC_ABOUT);
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox});

  m_boxes.Clear();
  CPopupMenuRecorder menus(IDM_ABOUTBOX);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20), Window().mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(&Window(), &request);
  ASSERT_EQ(menus.Menus().size(), 1U);
  EXPECT_EQ(menus.Menus().front().items.back(), (CPopupMenuRecorder::Item{"&About Zentrik...", IDM_ABOUTBOX}));
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox});

  m_boxes.Clear();
  Dialog().SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 0x3);
  EXPECT_EQ(m_boxes.Boxes(), std::vector<CMessageBoxRecorder::Box>{kAboutBox}) << "the low four bits are the system's";
}

TEST_F(WindowHelpAboutTest, TheWindowMenusOtherCommandsKeepTheirEffect) {
  Start();
  Dialog().SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(Window().isVisible());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
