#include "pluginhost/dialogs/PluginAboutForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "services/ApplicationFolders.h"
#include "ui/base/Styles.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"

namespace velvorin {

namespace {

// Style colours of the banner's ground and of its lines.
constexpr int BannerFillColor = 23;
constexpr int BannerStrokeColor = 26;

// Compares byte by byte, folding only a to z to upper case: "abc" matches "ABC", while any other
// byte, such as one of a multi-byte UTF-8 letter, must be equal.
bool SameTextAtoZ(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    auto fold = [](char C) { return C >= 'a' && C <= 'z' ? char(C - 32) : C; };
    if (fold(A[i]) != fold(B[i])) return false;
  }
  return true;
}

// Links open in the browser for web and mail addresses only.
void OpenLink(const QString& Link) {
  const QUrl url(Link);
  // Any other scheme, such as file, is ignored and nothing opens.
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("https") || scheme == QStringLiteral("http") || scheme == QStringLiteral("mailto"))
    QDesktopServices::openUrl(url);
}

}  // namespace

std::string PluginAboutCopyright(const std::string& Copyright) {
  if (!SameTextAtoZ(Copyright, PluginAboutDefaultCopyright)) return Copyright;
  return "Copyright \xC2\xA9 " + std::to_string(GetBuildYear()) + " the makers of Velvorin. All rights reserved.";
}

TPluginAboutForm::TPluginAboutForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint), OnLink(OpenLink) {
  setObjectName(QStringLiteral("PluginAboutForm"));
  setFixedSize(ClientWidth, ClientHeight);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("LogoImage"));
  logo->setGeometry(16, 8, 32, 32);
  logo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  logo->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* title = new TQDLLabel(QStringLiteral("Velvorin"), this);
  title->setObjectName(QStringLiteral("LogoTitle"));
  title->setGeometry(56, 8, 110, 32);
  title->setStyleSheet(QStringLiteral("font-size: 18pt;"));
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* tagline = new TQDLLabel(QStringLiteral("natural-media painting"), this);
  tagline->setObjectName(QStringLiteral("LogoSubtitle"));
  tagline->setGeometry(170, 16, 180, 26);
  // Half as strong as the text around it.
  const QColor text = tagline->palette().color(QPalette::WindowText);
  tagline->setStyleSheet(QStringLiteral("font-style: oblique; color: rgba(%1, %2, %3, 128);")
                             .arg(text.red())
                             .arg(text.green())
                             .arg(text.blue()));
  tagline->setAttribute(Qt::WA_TransparentForMouseEvents);

  FTitleLabel = new TQDLLabel(this);
  FTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
  FTitleLabel->setGeometry(8, 56, ClientWidth - 16, 22);
  FTitleLabel->setAlignment(Qt::AlignCenter);
  QFont bold = FTitleLabel->font();
  bold.setBold(true);
  FTitleLabel->setFont(bold);
  FCopyrightLabel = new TQDLLabel(this);
  FCopyrightLabel->setObjectName(QStringLiteral("CopyrightLabel"));
  FCopyrightLabel->setGeometry(8, 82, ClientWidth - 16, 35);
  FCopyrightLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FCopyrightLabel->setWordWrap(true);
  FCommentLabel = new TQDLHtmlLabel(this);
  FCommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  FCommentLabel->setGeometry(8, 121, ClientWidth - 16, ClientHeight - 121 - 8);
  FCommentLabel->SetWordWrap(true);
  // The handler reads OnLink at click time, so a handler set after construction is used, and an
  // empty one drops the click.
  FCommentLabel->SetOnLinkClick([this](TQDLHtmlLabel*, const QString& Link) {
    if (OnLink) OnLink(Link);
  });
  FCommentLabel->installEventFilter(this);
  for (QWidget* label : std::initializer_list<QWidget*>{FTitleLabel, FCopyrightLabel})
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool TPluginAboutForm::eventFilter(QObject* Watched, QEvent* Event) {
  // A click on the comment outside its links closes the box too.
  if (Watched == FCommentLabel && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    // The release is consumed and closes the box only when no link is under the pointer, so clicks
    // on links still reach the label.
    if (mouse->button() == Qt::LeftButton && FCommentLabel->LinkAt(mouse->position()) == nullptr) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TPluginAboutForm::SetTexts(const std::string& Title, const std::string& Copyright, const std::string& Comment) {
  FTitleLabel->setText(QString::fromStdString(Title));
  FCopyrightLabel->setText(QString::fromStdString(PluginAboutCopyright(Copyright)));
  // Only std::logic_error from SetText is caught; other exceptions pass to the caller.
  try {
    FCommentLabel->SetText(QString::fromStdString(Comment));
  } catch (const std::logic_error&) {
    // Broken markup is shown as the text it is.
    FCommentLabel->SetText(QString::fromStdString(Comment).toHtmlEscaped());
  }
  // Centred like the texts above it: a comment of one line is as wide as its text.
  const int room = ClientWidth - 16;
  // The comment is as wide as its hint plus two pixels, at most the room. With a room of 300 and a
  // hint of 100, the label is 102 wide and sits at x = 8 + 99 = 107.
  const int width = std::min(room, FCommentLabel->sizeHint().width() + 2);
  FCommentLabel->setGeometry(8 + (room - width) / 2, 121, width, ClientHeight - 121 - 8);
}

void TPluginAboutForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRect banner(0, 0, width(), BannerHeight);
  painter.fillRect(banner, GetStyleQColor(BannerFillColor));
  painter.setPen(GetStyleQColor(BannerStrokeColor));
  painter.drawLine(banner.topLeft(), banner.topRight());
  painter.drawLine(banner.bottomLeft(), banner.bottomRight());
  // The window has no frame of its own: a line around it.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPluginAboutForm::mouseReleaseEvent(QMouseEvent* Event) {
  // A click anywhere outside a link closes the box.
  if (Event->button() == Qt::LeftButton) accept();
}

void TPluginAboutFormAccess::Show(const std::string& Title, const std::string& Copyright, const std::string& Comment) {
  Log::Info("Showing");
  Synchronize([&] {
    TPluginAboutForm form(QApplication::activeWindow());
    form.SetTexts(Title, Copyright, Comment);
    // Without an active window the form has no parent and keeps the position Qt gives it.
    if (QWidget* parent = form.parentWidget())
      form.move(parent->geometry().center() - QPoint(form.width() / 2, form.height() / 2));
    ExecModal(form);
  });
}

}  // namespace velvorin
