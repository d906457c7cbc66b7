#pragma once
// The welcome message window: a message laid out from its description (title and
// text as simple HTML, an optional banner, and placed cards, buttons, images, labels
// and shapes, each of which may carry a link). A link closes the window, names a
// menu command to run afterwards, or opens a web page. Messages come from a file
// downloaded from outside: only menu commands of an allow-list run, only http and
// https pages open, and embedded images are bounded in size.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "commands/interfaces/Command.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/welcome/WelcomeMessageContent.h"
#include "ui/mainwindow/interfaces/WelcomeMessageForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace velvorin {

class ICommandFactory;
class ILocalization;
class TQDLHtmlLabel;
class TSvgImageList;

// The menu commands a message may run: ones that show something, never ones that
// change or close anything.
bool IsWelcomeMenuCommandAllowed(const std::string& ClassName);

// Limits on an embedded image: its Base64 text, its decoded bytes, its pixels.
constexpr size_t MaxWelcomeImageBase64 = 4 << 20;
constexpr size_t MaxWelcomeImageBytes = 3 << 20;
constexpr int MaxWelcomeImageSide = 2048;

// Content colours hold red in the lowest byte.
QColor WelcomeColor(uint32_t Color);

class TWelcomeMessageForm : public QDialog {
  Q_OBJECT
 public:
  // The bottom bar holds a full-height button with its margin below.
  static constexpr int ClientWidth = 610, ClientHeight = 380, BottomHeight = 40, BannerHeight = 48;

  TWelcomeMessageForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICommandFactory> CommandFactory,
                      QWidget* Parent = nullptr);
  ~TWelcomeMessageForm() override;

  // Lays the message out; it must outlive the window.
  void SetContent(const TVLWelcomeMessage& Content);
  void SetIsHideable(bool Value);
  bool DoNotShowAgain() const;
  const std::string& RunCommand() const { return FRunCommand; }
  TVLWelcomeMessageLanguage Language() const { return FLanguage; }
  void SetLanguage(TVLWelcomeMessageLanguage Value) { FLanguage = Value; }

  // Runs a link as a click would.
  void RunLink(const std::string& Link);
  // The text of a content text as shown ("&&" to "&", "<a>" to a link, "%s" the name).
  QString TextOf(const TVLWelcomeMessageText& Text) const;
  QWidget* ContentArea() const { return FBackground; }

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  using Log = TLog<TWelcomeMessageForm>;
  void AddShapes();
  void AddImages();
  void AddCards();
  void AddButtons();
  void AddLabels();
  QPixmap DecodeImage(const TVLWelcomeMessageImage& Image);

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  const TVLWelcomeMessage* FContent = nullptr;
  bool FIsHideable = false;
  TVLWelcomeMessageLanguage FLanguage = TVLWelcomeMessageLanguage::English;
  int FDefaultFontSize = 0;
  std::string FRunCommand;
  QWidget* FBackground = nullptr;
  TQDLHtmlLabel* FTitleLabel = nullptr;
  TQDLHtmlLabel* FTextLabel = nullptr;
  QWidget* FBottom = nullptr;
  QPushButton* FOkButton = nullptr;
  QCheckBox* FDoNotShowAgainBox = nullptr;
  QWidget* FBanner = nullptr;
  std::unique_ptr<TSvgImageList> FGlyphList;
};

class TWelcomeMessageFormAccess : public IWelcomeMessageForm {
 public:
  using TInject = velvorin::TInject<ILocalization, ICommandFactory>;
  TWelcomeMessageFormAccess(std::shared_ptr<ILocalization> Localization,
                            std::shared_ptr<ICommandFactory> CommandFactory)
      : FLocalization(std::move(Localization)), FCommandFactory(std::move(CommandFactory)) {}
  bool Show(const TVLWelcomeMessage& Message, bool Hideable, bool& DoNotShowAgain, std::string& RunCommand) override;

 private:
  using Log = TLog<TWelcomeMessageFormAccess>;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

}  // namespace velvorin
