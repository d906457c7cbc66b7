/*
 * Builds and runs message boxes and input queries as fixed-size dialogs measured in dialog units
 * taken from the form's font. CreateMessageDialog measures the text, places the symbol, message,
 * optional details frame and a right-aligned button row, picks the default and cancel buttons and
 * centres the form. RunMessageDialog runs it modally and reads the do-not-show-again box before
 * deleting it. CreateInputQueryForm stacks one label-and-edit row per prompt in a scroll area
 * above OK and Cancel, and InputQueryMulti copies the edits back only on OK.
 */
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

// Set through SetMessageImageList; while it is null, CreateSymbol falls back to the vector glyphs.
TSvgImageList* GMessageImages = nullptr;

struct TButtonInfo {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};
// Indexed by the button's enumeration value in MsgDlgButtonName, MsgDlgButtonCaption and
// MsgDlgButtonResult, so the rows must stay in that order, and at() throws for a value past the
// last row. The result is what the form's done receives when the button is clicked.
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

QString Tr(const TTranslateProc& Translate, const char* Text) {
  // Without a translate procedure the English caption is shown.
  return QString::fromStdString(Translate ? Translate(Text) : std::string(Text));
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
    // The half-pixel offset puts the 1-pixel border on whole pixels inside the widget.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
};

QSize MeasureText(const QFont& Font, const QString& Text, int Width) {
  if (Text.isEmpty()) return {0, 0};
  // Word-wrapped at Width (at least 1) with room for up to 10000 pixels of height; empty text
  // measures 0 x 0, so the caller can leave its block out.
  return QFontMetrics(Font).boundingRect(QRect(0, 0, std::max(Width, 1), 10000), Qt::TextWordWrap, Text).size();
}

// Buttons in dialog units, but never lower than the style draws a button: a fixed
// height below that cuts off its frame.
int ButtonHeight(const TDialogUnits& Units, QWidget* Form) {
  QPushButton probe(QStringLiteral("OK"), Form);
  // The probe button's size hint is the style's minimum: with Y = 16 the dialog-unit height is 22,
  // and a style whose hint is 25 gets 25.
  return std::max(11 * Units.Y / 8, probe.sizeHint().height());
}

QString UniqueFormName() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  // Tries TQDLMessageDialogForm1, 2 and so on, and returns the first name no top-level window
  // carries, so open message boxes keep distinct names; past 9999 the name is empty.
  for (int i = 1; i <= 9999; ++i) {
    const QString name = QStringLiteral("TQDLMessageDialogForm%1").arg(i);
    bool taken = false;
    for (const QWidget* w : windows) taken = taken || w->objectName() == name;
    if (!taken) return name;
  }
  return {};
}

QWidget* MainForm() {
  // Matched by object name among the top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MainForm")) return w;
  return nullptr;
}

// Centres over the main window, kept on its screen; without one, on the active
// window's screen or the primary screen.
void CenterMessageForm(QWidget* Form) {
  if (QWidget* main = MainForm()) {
    const QRect area = main->screen() ? main->screen()->availableGeometry() : QRect();
    int left = main->x() + main->width() / 2 - Form->width() / 2;
    int top = main->y() + main->height() / 2 - Form->height() / 2;
    if (area.isValid()) {
      // Clamped to the main window's screen: with an area 0..1919 wide and a 400-wide form whose
      // centred left is 1700, left becomes 1919 - 400 = 1519.
      left = std::max(area.left(), std::min(left, area.right() - Form->width()));
      top = std::max(area.top(), std::min(top, area.bottom() - Form->height()));
    }
    Form->move(left, top);
    return;
  }
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  // Uses the full screen geometry rather than the available area; with no screen at all a 1024 x
  // 768 rectangle is assumed.
  const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  Form->move(r.left() + r.width() / 2 - Form->width() / 2, r.top() + r.height() / 2 - Form->height() / 2);
}

QWidget* CreateSymbol(TQDLMsgDlgType Type, QWidget* Parent) {
  const int index = MsgDlgImageIndex(Type);
  // The image list is used only when it holds the type's index; otherwise the type's vector glyph
  // draws the symbol, Information for any type not listed.
  if (GMessageImages && index < GMessageImages->Count()) {
    auto* glyph = new TQDLGlyph(Parent);
    glyph->SetImages(GMessageImages);
    glyph->SetImageIndex(index);
    glyph->SetStretch(true);
    return glyph;
  }
  switch (Type) {
    case TQDLMsgDlgType::Warning: return new TQDLWarningGlyph(Parent);
    case TQDLMsgDlgType::Error: return new TQDLErrorGlyph(Parent);
    case TQDLMsgDlgType::Confirmation: return new TQDLConfirmationGlyph(Parent);
    default: return new TQDLInformationGlyph(Parent);
  }
}

int ShowMessageDialog(TMessageForm* Form, bool* DoNotShowAgain) {
  const int result = ExecModal(*Form);
  // Read before the delete, because the check box is destroyed with the form; a null pointer means
  // the caller does not want the state.
  if (Form->DoNotShowAgain && DoNotShowAgain) *DoNotShowAgain = Form->DoNotShowAgain->isChecked();
  delete Form;
  return result;
}

int RunMessageDialog(const std::string& Msg, const std::string& Details, TQDLMsgDlgType Type,
                     TQDLMsgDlgButtons Buttons, const TTranslateProc& Translate, bool* DoNotShowAgain) {
  // The box starts checked only when the caller passed a pointer to true.
  TMessageForm* form = CreateMessageDialog(Msg, Details, Type, Buttons, DefaultButtonOf(Buttons), Translate,
                                           DoNotShowAgain && *DoNotShowAgain);
  return ShowMessageDialog(form, DoNotShowAgain);
}

}  // namespace

TSvgImageList* MessageImageList() { return GMessageImages; }
void SetMessageImageList(TSvgImageList* Images) { GMessageImages = Images; }

TDialogUnits GetDialogUnits(const QFont& Font) {
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetricsF metrics(Font);
  // X is the rounded average advance of the 52 letters and Y the font height: if the letters span
  // 364 pixels, X = 7.
  return {int(std::lround(metrics.horizontalAdvance(letters) / 52)), int(std::lround(metrics.height()))};
}

const char* MsgDlgButtonName(TQDLMsgDlgBtn Button) { return ButtonInfos.at(size_t(Button)).Name; }
const char* MsgDlgButtonCaption(TQDLMsgDlgBtn Button) { return ButtonInfos.at(size_t(Button)).Caption; }
TModalResult MsgDlgButtonResult(TQDLMsgDlgBtn Button) { return ButtonInfos.at(size_t(Button)).Result; }

const char* MsgDlgCaption(TQDLMsgDlgType Type) {
  switch (Type) {
    case TQDLMsgDlgType::Warning: return "Warning";
    case TQDLMsgDlgType::Error: return "Error";
    case TQDLMsgDlgType::Information: return "Information";
    case TQDLMsgDlgType::Confirmation: return "Confirm";
  }
  return "";
}

int MsgDlgImageIndex(TQDLMsgDlgType Type) {
  switch (Type) {
    case TQDLMsgDlgType::Warning: return 2;
    case TQDLMsgDlgType::Error: return 3;
    case TQDLMsgDlgType::Information: return 1;
    case TQDLMsgDlgType::Confirmation: return 0;
  }
  // Values outside the four types use the Information image.
  return 1;
}

TQDLMsgDlgButtons MapStandardButtons(TMsgDlgButtons Buttons) {
  static constexpr std::array<std::pair<TMsgDlgBtn, TQDLMsgDlgBtn>, 12> map = {{
      {TMsgDlgBtn::Yes, TQDLMsgDlgBtn::Yes}, {TMsgDlgBtn::No, TQDLMsgDlgBtn::No},
      {TMsgDlgBtn::OK, TQDLMsgDlgBtn::OK}, {TMsgDlgBtn::Cancel, TQDLMsgDlgBtn::Cancel},
      {TMsgDlgBtn::Abort, TQDLMsgDlgBtn::Abort}, {TMsgDlgBtn::Retry, TQDLMsgDlgBtn::Retry},
      {TMsgDlgBtn::Ignore, TQDLMsgDlgBtn::Ignore}, {TMsgDlgBtn::All, TQDLMsgDlgBtn::All},
      {TMsgDlgBtn::NoToAll, TQDLMsgDlgBtn::NoToAll}, {TMsgDlgBtn::YesToAll, TQDLMsgDlgBtn::YesToAll},
      {TMsgDlgBtn::Help, TQDLMsgDlgBtn::Help}, {TMsgDlgBtn::Close, TQDLMsgDlgBtn::Close},
  }};
  TQDLMsgDlgButtons result;
  // Only these twelve standard buttons carry over; any other member of the set is dropped.
  for (const auto& [standard, own] : map)
    if (Buttons.Contains(standard)) result.Include(own);
  return result;
}

TQDLMsgDlgBtn DefaultButtonOf(TQDLMsgDlgButtons Buttons) {
  if (Buttons.Contains(TQDLMsgDlgBtn::OK)) return TQDLMsgDlgBtn::OK;
  if (Buttons.Contains(TQDLMsgDlgBtn::Yes)) return TQDLMsgDlgBtn::Yes;
  // Retry is the fallback even when the set lacks it, and then no button matches in
  // CreateMessageDialog, so none becomes the default.
  return TQDLMsgDlgBtn::Retry;
}

TMessageForm::TMessageForm(QWidget* Parent) : QDialog(Parent) { InitializeFramework(); }

std::vector<QPushButton*> TMessageForm::Buttons() const {
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : findChildren<QPushButton*>()) buttons.push_back(b);
  // Sorted by x so callers get the row left to right, whatever order the children were created in.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* A, QPushButton* B) { return A->x() < B->x(); });
  return buttons;
}

// Escape and the title bar's close button cancel; on a question without a Cancel
// button they answer No, an answer the question offers, rather than a Cancel it has no
// button for. Never 0, the answer of a warning the user switched off.
void TMessageForm::reject() {
  // Clicking the No button yields the result that button's own handler passes to done; with OK as
  // the cancel button the result is still mrCancel.
  if (CancelButton && CancelButton->objectName() == QStringLiteral("No")) CancelButton->click();
  else done(mrCancel);
}

TMessageForm* CreateMessageDialog(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                                  TQDLMsgDlgButtons Buttons, std::optional<TQDLMsgDlgBtn> DefaultButton,
                                  const TTranslateProc& Translate, bool DoNotShowAgain) {
  auto* form = new TMessageForm();
  form->setObjectName(UniqueFormName());
  form->setWindowTitle(Tr(Translate, MsgDlgCaption(DlgType)));
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
  auto* layout = new TAlignLayout(form);

  const TDialogUnits u = GetDialogUnits(form->font());
  const int hMargin = 2 * u.X, vMargin = u.Y, hSpacing = 6 * u.X / 4;
  // With X = 7: hMargin 14, hSpacing 10 and a button width of 88.
  const int buttonWidth = 101 * u.X / 8, buttonHeight = ButtonHeight(u, form), buttonSpacing = u.X;
  const QString message = QString::fromStdString(Msg), detailText = QString::fromStdString(Details);
  // The width left for text beside the 32-pixel symbol: with X = 7 and no details, 437 - 28 - 32 -
  // 10 = 367 pixels.
  const int textLimit = (Details.empty() ? 250 * u.X / 4 : 300 * u.X / 4) - 2 * hMargin - 32 - hSpacing;
  const QSize messageSize = MeasureText(form->font(), message, textLimit);
  const QSize detailsSize = MeasureText(form->font(), detailText, textLimit);
  const int textBlockWidth = messageSize.width() + hSpacing + 32;
  int buttonCount = 0;
  // Counts values up to Cancel only; the do-not-show-again check box is measured and added
  // separately below.
  for (int b = 0; b <= int(TQDLMsgDlgBtn::Cancel); ++b) buttonCount += Buttons.Contains(TQDLMsgDlgBtn(b));
  int buttonsWidth = buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;

  QWidget* symbol = CreateSymbol(DlgType, form);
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
    // A message without details is at least as tall as the symbol.
    if (Details.empty()) height = std::max(height, 32);
    label->setFixedHeight(height);
    layout->AddWidget(label, TAlign::Top, QMargins(hMargin + hSpacing + 32, vMargin, hMargin - 1, 0));
    form->Message = label;
    bottom = vMargin + height;
  }
  if (!detailText.isEmpty()) {
    auto* frame = new TDetailsFrame(form);
    frame->setObjectName(QStringLiteral("DetailsFrame"));
    // Adds hSpacing above and below the details text, matching the label's margins inside the
    // frame.
    int height = detailsSize.height() + 2 * hSpacing;
    if (message.isEmpty()) height = std::max(height, 32);
    frame->setFixedHeight(height);
    // Directly under the message with a gap of hSpacing, or at the top margin when there is no
    // message.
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

  // Cancel, else No, else OK becomes CancelButton, and reject clicks it only when it is the No
  // button.
  const TQDLMsgDlgBtn cancel = Buttons.Contains(TQDLMsgDlgBtn::Cancel) ? TQDLMsgDlgBtn::Cancel
                               : Buttons.Contains(TQDLMsgDlgBtn::No)   ? TQDLMsgDlgBtn::No
                                                                       : TQDLMsgDlgBtn::OK;
  auto* row = new QWidget(form);
  row->setObjectName(QStringLiteral("ButtonLayout"));
  row->setFixedHeight(buttonHeight);
  auto* rowLayout = new TAlignLayout(row);
  // Added from Cancel downwards with right alignment, so each new button sits left of the previous
  // one: the row reads in enumeration order with Cancel at the right end.
  for (int b = int(TQDLMsgDlgBtn::Cancel); b >= 0; --b) {
    const auto value = TQDLMsgDlgBtn(b);
    if (!Buttons.Contains(value)) continue;
    auto* button = new QPushButton(Tr(Translate, MsgDlgButtonCaption(value)), row);
    button->setObjectName(QString::fromLatin1(MsgDlgButtonName(value)));
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setAutoDefault(false);
    const TModalResult result = MsgDlgButtonResult(value);
    // A button whose result is mrNone does not close the form when clicked.
    if (result != mrNone) QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
    rowLayout->AddWidget(button, TAlign::Right, QMargins(buttonSpacing, 0, 0, 0));
    if (DefaultButton && value == *DefaultButton) {
      button->setDefault(true);
      form->DefaultButton = button;
      // The default button also takes the focus when the form receives it.
      form->setFocusProxy(button);
    }
    if (value == cancel) form->CancelButton = button;
  }
  if (Buttons.Contains(TQDLMsgDlgBtn::DoNotShowAgain)) {
    auto* check = new QCheckBox(Tr(Translate, "Do not show again"), row);
    check->setObjectName(QStringLiteral("DoNotShowAgain"));
    check->setChecked(DoNotShowAgain);
    check->setFixedWidth(check->fontMetrics().horizontalAdvance(check->text()) + 24);
    rowLayout->AddWidget(check, TAlign::Left);
    form->DoNotShowAgain = check;
    // The check box widens the row's required width, which sets the client width only when there
    // are no details.
    buttonsWidth += int(std::lround(check->width() + buttonSpacing));
  }
  layout->AddWidget(row, TAlign::Bottom, QMargins(hMargin, 0, hMargin, vMargin));

  // Without details the form fits its widest part, up to 250 units: two 88-pixel buttons give 183,
  // a 200-pixel message gives 242, so the width is min(437, 242 + 28) = 270. With details it is
  // always 300 units.
  const int clientWidth = Details.empty()
                              ? std::min(250 * u.X / 4, std::max(buttonsWidth, textBlockWidth) + 2 * hMargin)
                              : 300 * u.X / 4;
  // Below the text come a vMargin gap, the button row and a vMargin bottom margin.
  const int clientHeight = bottom + buttonHeight + 2 * vMargin;
  form->setFixedSize(clientWidth, clientHeight);
  CenterMessageForm(form);
  return form;
}

// The four entry points differ only in passing details and a pointer for the check box state, and
// all take the default button from DefaultButtonOf.
int MessageDlg(const std::string& Msg, TQDLMsgDlgType DlgType, TQDLMsgDlgButtons Buttons,
               const TTranslateProc& Translate) {
  return RunMessageDialog(Msg, {}, DlgType, Buttons, Translate, nullptr);
}

int MessageDlgCheck(const std::string& Msg, TQDLMsgDlgType DlgType, TQDLMsgDlgButtons Buttons,
                    const TTranslateProc& Translate, bool& DoNotShowAgain) {
  return RunMessageDialog(Msg, {}, DlgType, Buttons, Translate, &DoNotShowAgain);
}

int MessageDlgDetails(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                      TQDLMsgDlgButtons Buttons, const TTranslateProc& Translate) {
  return RunMessageDialog(Msg, Details, DlgType, Buttons, Translate, nullptr);
}

int MessageDlgDetailsCheck(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                           TQDLMsgDlgButtons Buttons, const TTranslateProc& Translate, bool& DoNotShowAgain) {
  return RunMessageDialog(Msg, Details, DlgType, Buttons, Translate, &DoNotShowAgain);
}

int MessageDlgStd(const std::string& Msg, TQDLMsgDlgType DlgType, TMsgDlgButtons Buttons,
                  const TTranslateProc& Translate) {
  // The Std variants convert a standard button set and never show the check box.
  return MessageDlgDetails(Msg, {}, DlgType, MapStandardButtons(Buttons), Translate);
}

int MessageDlgDetailsStd(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                         TMsgDlgButtons Buttons, const TTranslateProc& Translate) {
  return MessageDlgDetails(Msg, Details, DlgType, MapStandardButtons(Buttons), Translate);
}

TInputQueryForm::TInputQueryForm(QWidget* Parent) : QDialog(Parent) { InitializeFramework(); }

void TInputQueryForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    // Escape closes with mrCancel before QDialog's own handling sees the key.
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(Event);
}

TInputQueryForm* CreateInputQueryForm(const std::string& Caption, const std::vector<std::string>& Prompts,
                                      const TTranslateProc& Translate, const std::vector<std::string>& Values) {
  // Every prompt needs a value; extra values are ignored.
  if (Values.size() < Prompts.size()) throw std::logic_error("Length of value array must be >= length of prompt array");
  if (Prompts.empty()) throw std::logic_error("Prompt array must not be empty");
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  // The work area bounds the form: at most three quarters of its width and five sixths of its
  // height.
  const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

  auto* form = new TInputQueryForm();
  form->setObjectName(QStringLiteral("InputQueryForm"));
  form->setWindowTitle(QString::fromStdString(Caption));
  const TDialogUnits u = GetDialogUnits(form->font());
  const int hMargin = 2 * u.X, vMargin = u.Y, buttonWidth = 101 * u.X / 8, buttonHeight = ButtonHeight(u, form);
  // The edit width follows the font height: Y = 16 gives 140 pixels.
  const int buttonSpacing = u.X, editWidth = 70 * u.Y / 8;

  struct TPrompt {
    QString Text;
    bool Password;
  };
  std::vector<TPrompt> shown;
  int promptWidth = 0;
  for (const std::string& p : Prompts) {
    QString text = QString::fromStdString(p);
    // A prompt whose first character is a control code (below 32) and that has more text after it
    // becomes a password row, and the marker character is removed before display.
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
  // The button row is docked at the bottom and the scroll area fills the rest, so a long prompt
  // list scrolls while the buttons stay in view.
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
    // Values[i] is the edit's starting text, selected so that typing replaces it; input is limited
    // to 255 characters.
    auto* edit = new QLineEdit(QString::fromStdString(Values[i]), line);
    // The name Edit<i> is how InputQueryMulti finds the edit again.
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
    // Accumulates each row's top margin, its height and the half-margin gap below it, for the form
    // height.
    rowsHeight += top + height + vMargin / 2;
    if (!first) first = edit;
  }
  scroll->setWidget(content);
  scroll->setFrameShape(QFrame::NoFrame);
  // Added right to left: OK at the right end, Cancel left of it.
  for (auto [caption, result] : {std::pair{"OK", mrOk}, std::pair{"Cancel", mrCancel}}) {
    auto* button = new QPushButton(Tr(Translate, caption), row);
    button->setObjectName(QString::fromLatin1(caption));
    button->setFixedSize(buttonWidth, buttonHeight);
    QObject::connect(button, &QPushButton::clicked, form, [form, result = result] { form->done(result); });
    if (result == mrOk) button->setDefault(true);
    rowLayout->AddWidget(button, TAlign::Right, QMargins(buttonSpacing, 0, 0, 0));
  }
  const int clientHeight =
      std::min(workArea.height() * 5 / 6, rowsHeight + vMargin / 2 + buttonHeight + vMargin);
  form->setFixedSize(clientWidth, clientHeight);
  // Prompts is never empty here, so the first prompt's edit exists and takes the focus.
  if (first) first->setFocus();
  CenterMessageForm(form);
  return form;
}

bool InputQueryMulti(const std::string& Caption, const std::vector<std::string>& Prompts,
                     const TTranslateProc& Translate, std::vector<std::string>& Values) {
  TInputQueryForm* form = CreateInputQueryForm(Caption, Prompts, Translate, Values);
  // Values is written only on OK; on Cancel or Escape the caller's strings stay as they were.
  const bool ok = ExecModal(*form) == mrOk;
  if (ok)
    for (size_t i = 0; i < Prompts.size(); ++i)
      Values[i] = form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->text().toStdString();
  delete form;
  return ok;
}

bool InputQuery(const std::string& Caption, const std::string& Prompt, const TTranslateProc& Translate,
                std::string& Value) {
  std::vector<std::string> values = {Value};
  if (!InputQueryMulti(Caption, {Prompt}, Translate, values)) return false;
  // Value changes only when the query was confirmed.
  Value = values[0];
  return true;
}

}  // namespace velvorin
