// Commands no window takes go on to the application object: the help key's
// command reaches CWinApp::OnHelp through the application's message map.
#include "framework/message_map.h"
#include "framework/shell_execute.h"
#include "framework/win_app.h"
#include "tests/framework/test_dialog.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CHelpingApp : public CWinApp {
 public:
  const CMessageMap& GetMessageMap() const override {
    // Built on the first call and shared by later ones. It can name a handler inherited from
    // CWinApp beside one of its own.
    static const CMessageMapOf<CHelpingApp> map{
        OnCommand(ID_HELP, &CWinApp::OnHelp),
        OnCommand(test_dialog::kOther, &CHelpingApp::OnOther),
    };
    return map;
  }
  void OnOther() { m_bOther = true; }
  bool m_bOther = false;
};

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    // The hook records the path and reports success, so the tests see what would have been opened.
    // It captures this fixture, so the destructor has to take it out again.
    SetDesktopOpenHook([this](const std::string& path) {
      opened.push_back(path);
      return TRUE;
    });
  }
  ~ApplicationTest() override {
    SetDesktopOpenHook(nullptr);
    std::filesystem::remove(helpFile);
  }

  void PressF1() { QTest::keyClick(&dialog.Widget(), Qt::Key_F1); }

  CHelpingApp app;
  CTestDialog dialog;
  // The initialiser calls app.ApplicationName(), so app must stay declared above this member.
  const std::filesystem::path helpFile =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / (app.ApplicationName() + ".HLP");
  std::vector<std::string> opened;
};

TEST_F(ApplicationTest, TheHelpKeyOpensTheHelpFileNamedAfterTheExecutableOrTheOneTheProgramSet) {
  std::ofstream(helpFile) << "help";
  PressF1();
  EXPECT_EQ(opened, std::vector<std::string>{helpFile.string()});

  const std::filesystem::path chm = helpFile.parent_path() / "ProgramHelp.chm";
  std::ofstream(chm) << "help";
  app.m_strHelpFilePath = chm.string();
  PressF1();
  std::filesystem::remove(chm);
  // The list is not cleared between the two key presses, so it holds the default file first and
  // then the one set in m_strHelpFilePath.
  EXPECT_EQ(opened, (std::vector<std::string>{helpFile.string(), chm.string()}));
}

// Relies on no help file being left behind, which is why the fixture's destructor removes it;
// removing a file that does not exist is no error there.
TEST_F(ApplicationTest, AMissingHelpFileShowsNothing) {
  PressF1();
  EXPECT_TRUE(opened.empty());
}

TEST_F(ApplicationTest, AControlsNotificationStaysWithItsWindow) {
  // The application's map has an entry for this same id, so m_bOther would turn true if the
  // notification were passed on.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(test_dialog::kOther, BN_CLICKED));
  EXPECT_FALSE(app.m_bOther);
}

}  // namespace
