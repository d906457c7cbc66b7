#pragma once
// The program's main window, offscreen, with its real open-documents service and
// document windows; what lies beyond the window (dialogs, tools) is a small fake.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/Container.h"
#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "testing/OneTool.h"
#include "testing/SilentDialogs.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/Styles.h"
#include "ui/controls/DocumentArea.h"
#include "ui/mainwindow/DocumentFrame.h"
#include "ui/mainwindow/Documents.h"
#include "ui/mainwindow/MainForm.h"

namespace velvorin::testing {

inline TQtApplication& MainWindowApplication() {
  static int argc = 1;
  static char name[] = "mainwindow_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// Answers each question from a list (then mrNone) and keeps the questions.
class TAnsweringDialogs : public TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TMsgDlgType, TMsgDlgButtons) override {
    Questions.push_back(Message);
    if (Answers.empty()) return mrNone;
    const TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::deque<TModalResult> Answers;
  std::vector<std::string> Questions;
};

class MainWindowTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    MainWindowApplication();
    SetStyleType(TQDLFMXStyleType::Dark);
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<ITools>(Tools);
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<IDocumentArea>(std::make_shared<TDocumentAreaAccess>());
    Form = std::make_unique<TMainForm>(Container);
    Form->setWindowState(Qt::WindowNoState);
    Form->resize(1000, 700);
    Form->show();
    Settle();
  }
  void TearDown() override {
    // Windows of documents left open go without questions.
    for (const auto& document : Documents->GetAll())
      if (document->Data()) document->Data()->SetModified(false);
    Documents->CloseAll();
    Form.reset();
    DocumentTest::TearDown();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Opens a white document of that size in a new window.
  std::shared_ptr<IDocument> Open(const std::string& Name, int32_t W = 300, int32_t H = 200) {
    auto data = std::make_unique<TDocumentData>(QDir::tempPath().toStdString() + "/" + Name, W, H, 72,
                                                TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
    data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    auto document = Documents->New(data);
    Settle();
    return document;
  }
  TQDLDocumentArea& Area() const { return *Form->DocumentArea(); }
  TDocumentFrame* Frame(const std::shared_ptr<IDocument>& Document) const { return Documents->Frame(Document->ID()); }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  std::shared_ptr<TOneTool> Tools = std::make_shared<TOneTool>();
  std::shared_ptr<TMainFormDocuments> Documents = std::make_shared<TMainFormDocuments>(Container, Messenger);
  std::unique_ptr<TMainForm> Form;
};

}  // namespace velvorin::testing
