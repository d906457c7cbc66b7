#include "ui/controls/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/ui/AlignLayout.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/DefaultPath.h"

namespace velvorin {

namespace {

TSvgImageList* GMessageImages = nullptr;

struct TButtonInfo {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};
constexpr std::array<TButtonInfo, 16> ButtonInfos = {{{"Yes", "Yes", 6},
                                                       {"No", "No", 7},
                                                       {"OK", "OK", 1},
                                                       {"Abort", "Abort", 3},
                                                       {"Retry", "Retry", 4},
                                                       {"Ignore", "Ignore", 5},
                                                       {"All", "All", 12},
                                                       {"NoToAll", "No to All", 13},
                                                       {"YesToAll", "Yes to &All", 14},
                                                       {"Help", "Help", 0},
                                                       {"Close", "Close", 8},
                                                       {"Append", "Append", 100},
                                                       {"Group", "Group only", 101},
                                                       {"GroupAndContents", "Group and contents", 102},
                                                       {"Cancel", "Cancel", 2},
                                                       {"DoNotShowAgain", "Do not show again", 0}}};

QString Tr(const TTranslateProc& translate, const char* text) {
  return QString::fromStdString(translate ? translate(text) : std::string(text));
}

// A rectangle filled and stroked in the preview colours (the details frame).
class TDetailsFrame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::PreviewBackground));
    painter.setPen(GetStyleQColor(StyleColor::PreviewBorder));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
};

QSize MeasureText(const QFont& font, const QString& text, int width) {
  if (text.isEmpty()) return {0, 0};
  return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), 10000), Qt::TextWordWrap, text).size();
}

QString UniqueFormName() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (int i = 1; i <= 9999; ++i) {
    const QString name = QStringLiteral("TQDLMessageDialogForm%1").arg(i);
    bool taken = false;
    for (const QWidget* w : windows) taken = taken || w->objectName() == name;
    if (!taken) return name;
  }
  return {};
}

QWidget* MainForm() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MainForm")) return w;
  return nullptr;
}

// Centres over the main window, kept on its screen; without one, on the active
// window's screen or the primary screen.
void CenterMessageForm(QWidget* form) {
  if (QWidget* main = MainForm()) {
    const QRect area = main->screen() ? main->screen()->availableGeometry() : QRect();
    int left = main->x() + main->width() / 2 - form->width() / 2;
    int top = main->y() + main->height() / 2 - form->height() / 2;
    if (area.isValid()) {
      left = std::max(area.left(), std::min(left, area.right() - form->width()));
      top = std::max(area.top(), std::min(top, area.bottom() - form->height()));
    }
    form->move(left, top);
    return;
  }
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  form->move(r.left() + r.width() / 2 - form->width() / 2, r.top() + r.height() / 2 - form->height() / 2);
}

QWidget* CreateSymbol(TQDLMsgDlgType type, QWidget* parent) {
  const int index = MsgDlgImageIndex(type);
  if (GMessageImages && index < GMessageImages->Count()) {
    auto* glyph = new TQDLGlyph(parent);
    glyph->SetImages(GMessageImages);
    glyph->SetImageIndex(index);
    glyph->SetStretch(true);
    return glyph;
  }
  switch (type) {
    case TQDLMsgDlgType::Warning: return new TQDLWarningGlyph(parent);
    case TQDLMsgDlgType::Error: return new TQDLErrorGlyph(parent);
    case TQDLMsgDlgType::Confirmation: return new TQDLConfirmationGlyph(parent);
    default: return new TQDLInformationGlyph(parent);
  }
}

int ShowMessageDialog(TMessageForm* form, bool* doNotShowAgain) {
  const int result = ExecModal(*form);
  if (form->DoNotShowAgain && doNotShowAgain) *doNotShowAgain = form->DoNotShowAgain->isChecked();
  delete form;
  return result;
}

int RunMessageDialog(const std::string& msg, const std::string& details, TQDLMsgDlgType type,
                     TQDLMsgDlgButtons buttons, const TTranslateProc& translate, bool* doNotShowAgain) {
  TMessageForm* form = CreateMessageDialog(msg, details, type, buttons, DefaultButtonOf(buttons), translate,
                                           doNotShowAgain && *doNotShowAgain);
  return ShowMessageDialog(form, doNotShowAgain);
}

}  // namespace

TSvgImageList* MessageImageList() { return GMessageImages; }
void SetMessageImageList(TSvgImageList* images) { GMessageImages = images; }

TDialogUnits GetDialogUnits(const QFont& font) {
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetricsF metrics(font);
  return {int(std::lround(metrics.horizontalAdvance(letters) / 52)), int(std::lround(metrics.height()))};
}

const char* MsgDlgButtonName(TQDLMsgDlgBtn button) { return ButtonInfos.at(size_t(button)).Name; }
const char* MsgDlgButtonCaption(TQDLMsgDlgBtn button) { return ButtonInfos.at(size_t(button)).Caption; }
TModalResult MsgDlgButtonResult(TQDLMsgDlgBtn button) { return ButtonInfos.at(size_t(button)).Result; }

const char* MsgDlgCaption(TQDLMsgDlgType type) {
  switch (type) {
    case TQDLMsgDlgType::Warning: return "Warning";
    case TQDLMsgDlgType::Error: return "Error";
    case TQDLMsgDlgType::Information: return "Information";
    case TQDLMsgDlgType::Confirmation: return "Confirm";
  }
  return "";
}

int MsgDlgImageIndex(TQDLMsgDlgType type) {
  switch (type) {
    case TQDLMsgDlgType::Warning: return 2;
    case TQDLMsgDlgType::Error: return 3;
    case TQDLMsgDlgType::Information: return 1;
    case TQDLMsgDlgType::Confirmation: return 0;
  }
  return 1;
}

TQDLMsgDlgButtons MapStandardButtons(TMsgDlgButtons buttons) {
  static constexpr std::array<std::pair<TMsgDlgBtn, TQDLMsgDlgBtn>, 12> map = {{
      {TMsgDlgBtn::Yes, TQDLMsgDlgBtn::Yes}, {TMsgDlgBtn::No, TQDLMsgDlgBtn::No},
      {TMsgDlgBtn::OK, TQDLMsgDlgBtn::OK}, {TMsgDlgBtn::Cancel, TQDLMsgDlgBtn::Cancel},
      {TMsgDlgBtn::Abort, TQDLMsgDlgBtn::Abort}, {TMsgDlgBtn::Retry, TQDLMsgDlgBtn::Retry},
      {TMsgDlgBtn::Ignore, TQDLMsgDlgBtn::Ignore}, {TMsgDlgBtn::All, TQDLMsgDlgBtn::All},
      {TMsgDlgBtn::NoToAll, TQDLMsgDlgBtn::NoToAll}, {TMsgDlgBtn::YesToAll, TQDLMsgDlgBtn::YesToAll},
      {TMsgDlgBtn::Help, TQDLMsgDlgBtn::Help}, {TMsgDlgBtn::Close, TQDLMsgDlgBtn::Close},
  }};
  TQDLMsgDlgButtons result;
  for (const auto& [standard, own] : map)
    if (buttons.Contains(standard)) result.Include(own);
  return result;
}

TQDLMsgDlgBtn DefaultButtonOf(TQDLMsgDlgButtons buttons) {
  if (buttons.Contains(TQDLMsgDlgBtn::OK)) return TQDLMsgDlgBtn::OK;
  if (buttons.Contains(TQDLMsgDlgBtn::Yes)) return TQDLMsgDlgBtn::Yes;
  return TQDLMsgDlgBtn::Retry;
}

TMessageForm::TMessageForm(QWidget* parent) : QDialog(parent) { InitializeFramework(); }

std::vector<QPushButton*> TMessageForm::Buttons() const {
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : findChildren<QPushButton*>()) buttons.push_back(b);
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return buttons;
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

TMessageForm* CreateMessageDialog(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                                  TQDLMsgDlgButtons buttons, std::optional<TQDLMsgDlgBtn> defaultButton,
                                  const TTranslateProc& translate, bool doNotShowAgain) {
  auto* form = new TMessageForm();
  form->setObjectName(UniqueFormName());
  form->setWindowTitle(Tr(translate, MsgDlgCaption(dlgType)));
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
  auto* layout = new TAlignLayout(form);

  const TDialogUnits u = GetDialogUnits(form->font());
  const int hMargin = 2 * u.X, vMargin = u.Y, hSpacing = 6 * u.X / 4;
  const int buttonWidth = 101 * u.X / 8, buttonHeight = 11 * u.Y / 8, buttonSpacing = u.X;
  const QString message = QString::fromStdString(msg), detailText = QString::fromStdString(details);
  const int textLimit = (details.empty() ? 250 * u.X / 4 : 300 * u.X / 4) - 2 * hMargin - 32 - hSpacing;
  const QSize messageSize = MeasureText(form->font(), message, textLimit);
  const QSize detailsSize = MeasureText(form->font(), detailText, textLimit);
  const int textBlockWidth = messageSize.width() + hSpacing + 32;
  int buttonCount = 0;
  for (int b = 0; b <= int(TQDLMsgDlgBtn::Cancel); ++b) buttonCount += buttons.Contains(TQDLMsgDlgBtn(b));
  int buttonsWidth = buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;

  QWidget* symbol = CreateSymbol(dlgType, form);
  symbol->setObjectName(QStringLiteral("Image"));
  symbol->setGeometry(hMargin, vMargin, 32, 32);
  layout->AddWidget(symbol, TAlign::None);

  int bottom = 0;
  if (!message.isEmpty()) {
    auto* label = new QLabel(message, form);
    label->setObjectName(QStringLiteral("Message"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    int height = messageSize.height();
    if (details.empty()) height = std::max(height, 32);
    label->setFixedHeight(height);
    layout->AddWidget(label, TAlign::Top, QMargins(hMargin + hSpacing + 32, vMargin, hMargin - 1, 0));
    form->Message = label;
    bottom = vMargin + height;
  }
  if (!detailText.isEmpty()) {
    auto* frame = new TDetailsFrame(form);
    frame->setObjectName(QStringLiteral("DetailsFrame"));
    int height = detailsSize.height() + 2 * hSpacing;
    if (message.isEmpty()) height = std::max(height, 32);
    frame->setFixedHeight(height);
    const int top = message.isEmpty() ? vMargin : hSpacing;
    layout->AddWidget(frame, TAlign::Top, QMargins(hMargin + hSpacing + 32, top, hMargin, 0));
    auto* frameLayout = new TAlignLayout(frame);
    auto* label = new QLabel(detailText, frame);
    label->setObjectName(QStringLiteral("Details"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    frameLayout->AddWidget(label, TAlign::Client, QMargins(hSpacing, hSpacing, hSpacing, hSpacing));
    form->Frame = frame;
    form->Details = label;
    bottom += top + height;
  }

  const TQDLMsgDlgBtn cancel = buttons.Contains(TQDLMsgDlgBtn::Cancel) ? TQDLMsgDlgBtn::Cancel
                               : buttons.Contains(TQDLMsgDlgBtn::No)   ? TQDLMsgDlgBtn::No
                                                                       : TQDLMsgDlgBtn::OK;
  auto* row = new QWidget(form);
  row->setObjectName(QStringLiteral("ButtonLayout"));
  row->setFixedHeight(buttonHeight);
  auto* rowLayout = new TAlignLayout(row);
  for (int b = int(TQDLMsgDlgBtn::Cancel); b >= 0; --b) {
    const auto value = TQDLMsgDlgBtn(b);
    if (!buttons.Contains(value)) continue;
    auto* button = new QPushButton(Tr(translate, MsgDlgButtonCaption(value)), row);
    button->setObjectName(QString::fromLatin1(MsgDlgButtonName(value)));
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setAutoDefault(false);
    const TModalResult result = MsgDlgButtonResult(value);
    if (result != mrNone) QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
    rowLayout->AddWidget(button, TAlign::Right, QMargins(buttonSpacing, 0, 0, 0));
    if (defaultButton && value == *defaultButton) {
      button->setDefault(true);
      form->DefaultButton = button;
      form->setFocusProxy(button);
    }
    if (value == cancel) form->CancelButton = button;
  }
  if (buttons.Contains(TQDLMsgDlgBtn::DoNotShowAgain)) {
    auto* check = new QCheckBox(Tr(translate, "Do not show again"), row);
    check->setObjectName(QStringLiteral("DoNotShowAgain"));
    check->setChecked(doNotShowAgain);
    check->setFixedWidth(check->fontMetrics().horizontalAdvance(check->text()) + 24);
    rowLayout->AddWidget(check, TAlign::Left);
    form->DoNotShowAgain = check;
    buttonsWidth += int(std::lround(check->width() + buttonSpacing));
  }
  layout->AddWidget(row, TAlign::Bottom, QMargins(hMargin, 0, hMargin, vMargin));

  const int clientWidth = details.empty()
                              ? std::min(250 * u.X / 4, std::max(buttonsWidth, textBlockWidth) + 2 * hMargin)
                              : 300 * u.X / 4;
  const int clientHeight = bottom + buttonHeight + 2 * vMargin;
  form->setFixedSize(clientWidth, clientHeight);
  CenterMessageForm(form);
  return form;
}

int MessageDlg(const std::string& msg, TQDLMsgDlgType dlgType, TQDLMsgDlgButtons buttons,
               const TTranslateProc& translate) {
  return RunMessageDialog(msg, {}, dlgType, buttons, translate, nullptr);
}

int MessageDlgCheck(const std::string& msg, TQDLMsgDlgType dlgType, TQDLMsgDlgButtons buttons,
                    const TTranslateProc& translate, bool& doNotShowAgain) {
  return RunMessageDialog(msg, {}, dlgType, buttons, translate, &doNotShowAgain);
}

int MessageDlgDetails(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                      TQDLMsgDlgButtons buttons, const TTranslateProc& translate) {
  return RunMessageDialog(msg, details, dlgType, buttons, translate, nullptr);
}

int MessageDlgDetailsCheck(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                           TQDLMsgDlgButtons buttons, const TTranslateProc& translate, bool& doNotShowAgain) {
  return RunMessageDialog(msg, details, dlgType, buttons, translate, &doNotShowAgain);
}

int MessageDlgStd(const std::string& msg, TQDLMsgDlgType dlgType, TMsgDlgButtons buttons,
                  const TTranslateProc& translate) {
  return MessageDlgDetails(msg, {}, dlgType, MapStandardButtons(buttons), translate);
}

int MessageDlgDetailsStd(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                         TMsgDlgButtons buttons, const TTranslateProc& translate) {
  return MessageDlgDetails(msg, details, dlgType, MapStandardButtons(buttons), translate);
}

TInputQueryForm::TInputQueryForm(QWidget* parent) : QDialog(parent) { InitializeFramework(); }

void TInputQueryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

TInputQueryForm* CreateInputQueryForm(const std::string& caption, const std::vector<std::string>& prompts,
                                      const TTranslateProc& translate, const std::vector<std::string>& values) {
  if (values.size() < prompts.size()) throw std::logic_error("Length of value array must be >= length of prompt array");
  if (prompts.empty()) throw std::logic_error("Prompt array must not be empty");
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

  auto* form = new TInputQueryForm();
  form->setObjectName(QStringLiteral("InputQueryForm"));
  form->setWindowTitle(QString::fromStdString(caption));
  const TDialogUnits u = GetDialogUnits(form->font());
  const int hMargin = 2 * u.X, vMargin = u.Y, buttonWidth = 101 * u.X / 8, buttonHeight = 11 * u.Y / 8;
  const int buttonSpacing = u.X, editWidth = 70 * u.Y / 8;

  struct TPrompt {
    QString Text;
    bool Password;
  };
  std::vector<TPrompt> shown;
  int promptWidth = 0;
  for (const std::string& p : prompts) {
    QString text = QString::fromStdString(p);
    const bool password = text.size() >= 2 && text.at(0).unicode() < 32;
    if (password) text.remove(0, 1);
    shown.push_back({text, password});
    promptWidth = std::max(promptWidth, int(std::ceil(form->fontMetrics().horizontalAdvance(text) + u.X)));
  }
  const int clientWidth =
      std::max(std::min(int(std::lround(workArea.width() * 3.0 / 4)), promptWidth + editWidth + 2 * hMargin),
               2 * (hMargin + buttonWidth));

  auto* formLayout = new TAlignLayout(form);
  auto* row = new QWidget(form);
  row->setObjectName(QStringLiteral("ButtonLayout"));
  row->setFixedHeight(buttonHeight);
  auto* rowLayout = new TAlignLayout(row);
  formLayout->AddWidget(row, TAlign::Bottom, QMargins(hMargin, vMargin / 2, hMargin, vMargin));
  auto* scroll = new QScrollArea(form);
  scroll->setWidgetResizable(true);
  formLayout->AddWidget(scroll, TAlign::Client);
  auto* content = new QWidget();
  auto* contentLayout = new TAlignLayout(content);
  int rowsHeight = 0;
  QLineEdit* first = nullptr;
  for (size_t i = 0; i < shown.size(); ++i) {
    auto* line = new QWidget(content);
    auto* lineLayout = new TAlignLayout(line);
    auto* edit = new QLineEdit(QString::fromStdString(values[i]), line);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i));
    edit->setFixedWidth(editWidth);
    edit->setMaxLength(255);
    edit->selectAll();
    if (shown[i].Password) edit->setEchoMode(QLineEdit::Password);
    lineLayout->AddWidget(edit, TAlign::Right);
    auto* label = new QLabel(shown[i].Text, line);
    label->setObjectName(QStringLiteral("Prompt%1").arg(i));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lineLayout->AddWidget(label, TAlign::Client);
    const int height = edit->sizeHint().height();
    line->setFixedHeight(height);
    const int top = i == 0 ? vMargin : 0;
    contentLayout->AddWidget(line, TAlign::Top, QMargins(hMargin, top, hMargin, vMargin / 2));
    rowsHeight += top + height + vMargin / 2;
    if (!first) first = edit;
  }
  scroll->setWidget(content);
  scroll->setFrameShape(QFrame::NoFrame);
  // Added right to left: OK at the right end, Cancel left of it.
  for (auto [caption, result] : {std::pair{"OK", mrOk}, std::pair{"Cancel", mrCancel}}) {
    auto* button = new QPushButton(Tr(translate, caption), row);
    button->setObjectName(QString::fromLatin1(caption));
    button->setFixedSize(buttonWidth, buttonHeight);
    QObject::connect(button, &QPushButton::clicked, form, [form, result = result] { form->done(result); });
    if (result == mrOk) button->setDefault(true);
    rowLayout->AddWidget(button, TAlign::Right, QMargins(buttonSpacing, 0, 0, 0));
  }
  const int clientHeight =
      std::min(workArea.height() * 5 / 6, rowsHeight + vMargin / 2 + buttonHeight + vMargin);
  form->setFixedSize(clientWidth, clientHeight);
  if (first) first->setFocus();
  CenterMessageForm(form);
  return form;
}

bool InputQueryMulti(const std::string& caption, const std::vector<std::string>& prompts,
                     const TTranslateProc& translate, std::vector<std::string>& values) {
  TInputQueryForm* form = CreateInputQueryForm(caption, prompts, translate, values);
  const bool ok = ExecModal(*form) == mrOk;
  if (ok)
    for (size_t i = 0; i < prompts.size(); ++i)
      values[i] = form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->text().toStdString();
  delete form;
  return ok;
}

bool InputQuery(const std::string& caption, const std::string& prompt, const TTranslateProc& translate,
                std::string& value) {
  std::vector<std::string> values = {value};
  if (!InputQueryMulti(caption, {prompt}, translate, values)) return false;
  value = values[0];
  return true;
}

}  // namespace velvorin
