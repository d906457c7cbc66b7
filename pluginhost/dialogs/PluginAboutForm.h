#pragma once
// The about box of a plug-in: the program's banner, the plug-in's title, its
// copyright (or the program's notice) and a comment whose links open in the browser.
// A click anywhere else closes it.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "pluginhost/interfaces/PluginAboutForm.h"
#include "services/Log.h"

class QLabel;

namespace velvorin {

class TQDLHtmlLabel;
class TQDLLabel;

// The program's notice shown for the default copyright keyword, with the build year.
std::string PluginAboutCopyright(const std::string& Copyright);

class TPluginAboutForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 360;
  static constexpr int ClientHeight = 170;
  static constexpr int BannerHeight = 48;

  explicit TPluginAboutForm(QWidget* Parent = nullptr);
  void SetTexts(const std::string& Title, const std::string& Copyright, const std::string& Comment);

  TQDLLabel* TitleLabel() const { return FTitleLabel; }
  TQDLLabel* CopyrightLabel() const { return FCopyrightLabel; }
  TQDLHtmlLabel* CommentLabel() const { return FCommentLabel; }
  // Where links go; by default the desktop's browser, for web and mail addresses only.
  std::function<void(const QString&)> OnLink;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TQDLLabel* FTitleLabel = nullptr;
  TQDLLabel* FCopyrightLabel = nullptr;
  TQDLHtmlLabel* FCommentLabel = nullptr;
};

class TPluginAboutFormAccess : public IPluginAboutForm {
 public:
  using Log = TLog<TPluginAboutFormAccess>;
  void Show(const std::string& Title, const std::string& Copyright, const std::string& Comment) override;
};

}  // namespace velvorin
