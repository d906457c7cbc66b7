/*
 * Builds the welcome message dialog from a TVLWelcomeMessage and turns its links into actions. The
 * constructor creates the fixed parts: title and text labels on a content area, a hidden banner,
 * and a bottom bar with OK and a hidden check box. SetContent then sizes the window, places those
 * parts and adds the shapes, images, cards, buttons and labels of the content, in that order.
 * Every clickable element ends in RunLink, which closes the window, records an allowed menu
 * command in FRunCommand, or asks the command factory to open an http or https address.
 * TWelcomeMessageFormAccess runs one such window modally on the main thread and copies back the
 * check box state and the recorded command.
 */
#include "ui/mainwindow/forms/WelcomeMessageForm.h"

#include <QBuffer>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <exception>

#include "commands/interfaces/Command.h"
#include "commands/DialogCommands.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "services/Application.h"
#include "services/interfaces/Localization.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/forms/WelcomeGlyphs.h"

namespace velvorin {

namespace {

// These are exact, case-sensitive class names, and IsWelcomeMenuCommandAllowed accepts only these
// 14 strings.
constexpr std::array<const char*, 14> AllowedMenuCommands = {
    "TAboutCommand",         "TBetaPortalCommand",        "TCheckForUpdatesCommand", "TGetSupportCommand",
    "TImportPresetsCommand", "TKeyboardShortcutsCommand", "TNewDocumentCommand",     "TOnlineHelpCommand",
    "TOpenDocumentCommand",  "TPenCalibrationCommand",    "TPreferencesCommand",     "TPresetManagerCommand",
    "TSendFeedbackCommand",  "TSystemInformationCommand"};

// A language code in this list switches the message text to German in the constructor; any other
// code, or no localization, keeps English.
constexpr std::array<int, 5> GermanLanguageCodes = {1031, 2055, 3079, 4103, 5127};

// A filled and outlined rectangle of a message.
class TShape : public QWidget {
 public:
  TShape(QWidget* Parent, QColor Fill, QColor Border) : QWidget(Parent), FFill(Fill), FBorder(Border) {
    // Clicks pass through the shape to whatever lies beneath it, so a shape never swallows a click
    // meant for the content.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), FFill);
    // A fully transparent border colour means no outline is drawn at all.
    if (FBorder.alpha() == 0) return;
    painter.setPen(FBorder);
    // The half-pixel offset and the size shrunk by one keep the one-pixel pen inside the widget: a
    // 100 x 40 shape gets its outline along pixels 0 and 99 across and 0 and 39 down.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }

 private:
  QColor FFill, FBorder;
};

// The content area: the message's background colour, or the window's.
class TBackground : public QWidget {
 public:
  using QWidget::QWidget;
  // Fill stays an invalid QColor until SetContent assigns the message's background fill.
  QColor Fill;

 protected:
  void paintEvent(QPaintEvent*) override {
    // With no fill set nothing is painted, so the dialog's own background shows through.
    if (!Fill.isValid()) return;
    QPainter(this).fillRect(rect(), Fill);
  }
};

// An image of a message that runs its link when clicked.
class TClickableImage : public QLabel {
 public:
  using QLabel::QLabel;
  // AddImages sets this handler; while it is empty, a mouse release does nothing.
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (OnClick) OnClick();
  }
};

}  // namespace

// std::find compares each const char* entry with the std::string by value, so only an exact,
// case-sensitive name passes; "taboutcommand" does not.
bool IsWelcomeMenuCommandAllowed(const std::string& ClassName) {
  return std::find(AllowedMenuCommands.begin(), AllowedMenuCommands.end(), ClassName) != AllowedMenuCommands.end();
}

// Swaps the lowest and third bytes and keeps the top and second bytes. For example, 0x00FF8040
// becomes 0x004080FF, so the red from the lowest byte lands in bits 16..23 before ToQColor.
QColor WelcomeColor(uint32_t Color) {
  return ToQColor((Color & 0xFF00FF00u) | ((Color & 0xFFu) << 16) | ((Color >> 16) & 0xFFu));
}

TWelcomeMessageForm::TWelcomeMessageForm(std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<ICommandFactory> CommandFactory, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint),
      FLocalization(std::move(Localization)),
      FCommandFactory(std::move(CommandFactory)),
      FGlyphList(std::make_unique<TSvgImageList>()) {
  setObjectName(QStringLiteral("WelcomeMessageForm"));
  // The language is chosen once here. SetLanguage can still change it before SetContent, because
  // TextOf reads FLanguage on every call.
  if (FLocalization &&
      std::count(GermanLanguageCodes.begin(), GermanLanguageCodes.end(), FLocalization->LanguageCode()) > 0)
    FLanguage = TVLWelcomeMessageLanguage::German;

  auto* background = new TBackground(this);
  background->setObjectName(QStringLiteral("Background"));
  // FBackground is kept as a plain QWidget; SetContent casts it back to TBackground to set the
  // fill.
  FBackground = background;

  FTitleLabel = new TQDLHtmlLabel(FBackground);
  FTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
  // The default pixel size is read before the title font is changed, so the title ends up one
  // pixel larger than the default and bold.
  FDefaultFontSize = QFontInfo(FTitleLabel->font()).pixelSize();
  QFont title = FTitleLabel->font();
  title.setBold(true);
  title.setPixelSize(FDefaultFontSize + 1);
  FTitleLabel->setFont(title);
  // Title and text start at fixed positions for the 610 x 380 default. SetContent moves them down
  // by 14 for a banner and re-centres the title.
  FTitleLabel->setGeometry(8, 4, 594, 26);
  FTextLabel = new TQDLHtmlLabel(FBackground);
  FTextLabel->setObjectName(QStringLiteral("TextLabel"));
  FTextLabel->setGeometry(12, 46, 586, 292);
  // Both labels pass the clicked href to RunLink, so links inside the title and text run their own
  // addresses. AddLabels differs: its labels run the label's Url instead.
  for (TQDLHtmlLabel* label : {FTitleLabel, FTextLabel})
    label->SetOnLinkClick([this](TQDLHtmlLabel*, const QString& Link) { RunLink(Link.toStdString()); });

  FBanner = new QWidget(this);
  FBanner->setObjectName(QStringLiteral("BannerBackground"));
  // autoFillBackground with the palette's Window role lets the banner paint the title bar colour
  // without a paintEvent.
  FBanner->setAutoFillBackground(true);
  QPalette banner = FBanner->palette();
  banner.setColor(QPalette::Window, GetStyleQColor(StyleColor::TitleBarBackground));
  FBanner->setPalette(banner);
  NewLogoLabel(FBanner, 32)->move(16, 8);
  QLabel* product = NewLabel(FBanner, "LogoTitle", 56, 8, 140, 32, false, 18);
  product->setText(QString::fromUtf8(ProductName));
  product->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The product name is fixed to its measured width plus 4 so the tagline can start 10 pixels
  // after it. With the name at x 56 and 100 wide, the tagline sits at x 166.
  product->setFixedWidth(product->fontMetrics().horizontalAdvance(product->text()) + 4);
  QLabel* tagline = NewLabel(FBanner, "LogoSubtitle", product->x() + product->width() + 10, 12, 300, 28);
  tagline->setText(QStringLiteral("Natural media painting"));
  tagline->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* opacity = new QGraphicsOpacityEffect(tagline);
  opacity->setOpacity(0.5);
  tagline->setGraphicsEffect(opacity);
  // The banner stays hidden until SetContent finds a header in the message.
  FBanner->hide();

  FBottom = new QWidget(this);
  FBottom->setObjectName(QStringLiteral("BottomLayout"));
  FOkButton = new TQDLButton(FBottom);
  FOkButton->setObjectName(QStringLiteral("OkBtn"));
  FOkButton->setText(QStringLiteral("OK"));
  FOkButton->setDefault(true);
  // OK closes the dialog as Accepted; RunLink's Close and menu command links do the same.
  connect(FOkButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  FDoNotShowAgainBox = new TQDLCheckBox(QStringLiteral("Do not show again"), FBottom);
  FDoNotShowAgainBox->setObjectName(QStringLiteral("DoNotShowAgainBox"));
  // The check box is shown only by SetIsHideable(true).
  FDoNotShowAgainBox->hide();

  // The glyphs are drawn once here in the foreground colour; AddCards takes its pixmaps from this
  // list.
  FillWelcomeGlyphs(*FGlyphList, GetStyleQColor(StyleColor::Foreground));
  TFormHelper::SetupForm(this, FLocalization);
  // This is only a starting size; SetContent fixes the final size from the content.
  resize(ClientWidth, ClientHeight);
}

TWelcomeMessageForm::~TWelcomeMessageForm() = default;

void TWelcomeMessageForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CenterOnMainForm(this);
}

void TWelcomeMessageForm::SetIsHideable(bool Value) {
  FIsHideable = Value;
  FDoNotShowAgainBox->setVisible(Value);
}

// DoNotShowAgain is false for any message that is not hideable, whatever state the box holds.
bool TWelcomeMessageForm::DoNotShowAgain() const { return FIsHideable && FDoNotShowAgainBox->isChecked(); }

QString TWelcomeMessageForm::TextOf(const TVLWelcomeMessageText& Text) const {
  // GetText picks the text for FLanguage. An empty result skips translation and comes back as an
  // empty string.
  const std::string raw = Text.GetText(FLanguage);
  QString text = QString::fromStdString(FLocalization && !raw.empty() ? FLocalization->TranslateText(raw) : raw);
  // The replacements run in order: "&&" collapses to "&", a bare "<a>" gets an empty href so the
  // label treats it as a link, and "%s" or "%S" becomes the product name.
  text.replace(QStringLiteral("&&"), QStringLiteral("&"));
  text.replace(QStringLiteral("<a>"), QStringLiteral("<a href=\"\">"));
  text.replace(QStringLiteral("%s"), QString::fromUtf8(ProductName), Qt::CaseInsensitive);
  return text;
}

void TWelcomeMessageForm::SetContent(const TVLWelcomeMessage& Content) {
  // Only a pointer is kept, because link handlers read the content again at click time; the
  // message must therefore outlive the window.
  FContent = &Content;
  setWindowTitle(TextOf(Content.Caption));
  for (auto [label, text] :
       {std::pair{FTitleLabel, TextOf(Content.Title)}, std::pair{FTextLabel, TextOf(Content.Text)}}) {
    try {
      label->SetText(text);
    } catch (const std::exception& e) {
      // Markup the label cannot read is shown without its tags.
      Log::Warning("Unreadable message markup: %s", e.what());
      label->SetText(StripHtmlTags(text).toHtmlEscaped());
    }
    // A label with empty text is hidden rather than left as an empty widget.
    label->setVisible(!text.isEmpty());
  }
  // A size of 0 or less keeps the default font.
  if (Content.Text.Size > 0) {
    QFont font = FTextLabel->font();
    font.setPixelSize(Content.Text.Size);
    FTextLabel->setFont(font);
  }

  int width = ClientWidth, height = ClientHeight;
  const TVLWelcomeMessageBackground& background = Content.Background;
  if (background.Width > 0) width = background.Width;
  // Background.Height counts the content area alone, and the bottom bar is added to it: a height
  // of 300 gives a 340-high window before any banner.
  if (background.Height > 0) height = background.Height + BottomHeight;
  // A zero fill leaves the background unset, so the window colour shows.
  if (background.Fill != 0) static_cast<TBackground*>(FBackground)->Fill = WelcomeColor(background.Fill);
  int top = 0;
  // A header puts the banner above the content. The height grows by 48 (300 + 40 + 48 = 388 in the
  // example above), the content area starts at 48, and the title and text move down 14 within it,
  // the text losing 14 of its height.
  if (background.Header) {
    FBanner->show();
    height += BannerHeight;
    top = BannerHeight;
    FTitleLabel->move(FTitleLabel->x(), FTitleLabel->y() + 14);
    FTextLabel->setGeometry(FTextLabel->x(), FTextLabel->y() + 14, FTextLabel->width(), FTextLabel->height() - 14);
  }
  // The size is fixed so the dialog cannot be resized; every child below is placed from width and
  // height.
  setFixedSize(width, height);
  FBanner->setGeometry(0, 0, width, BannerHeight);
  // The content area fills the space from top down to the bottom bar; without a banner, top is 0.
  FBackground->setGeometry(0, top, width, height - top - BottomHeight);
  FBottom->setGeometry(0, height - BottomHeight, width, BottomHeight);
  // OK sits 8 pixels from the right and bottom edges: for a width of 610 it is at (502, 8) within
  // the 40-high bar.
  FOkButton->setGeometry(width - 8 - 100, BottomHeight - 8 - 24, 100, 24);
  FDoNotShowAgainBox->adjustSize();
  // The check box is centred on the OK button's row: a 20-high box lands at y 10.
  FDoNotShowAgainBox->move(8, BottomHeight - 8 - 24 + (24 - FDoNotShowAgainBox->height()) / 2);
  // The title stands centred over the message.
  const int titleWidth = std::min(width - 16, FTitleLabel->sizeHint().width());
  // The title width is capped at 16 less than the window width: a 200-wide title in a 610 window
  // starts at x 205.
  FTitleLabel->setGeometry((width - titleWidth) / 2, FTitleLabel->y(), titleWidth, FTitleLabel->height());

  // This order sets the stacking. Shapes and images lower themselves beneath all siblings made so
  // far, so images end up under shapes, later shapes under earlier ones, and cards, buttons and
  // labels on top.
  AddShapes();
  AddImages();
  AddCards();
  AddButtons();
  AddLabels();
}

void TWelcomeMessageForm::AddShapes() {
  for (size_t i = 0; i < FContent->Shapes.size(); ++i) {
    const TVLWelcomeMessageShape& s = FContent->Shapes[i];
    auto* shape = new TShape(FBackground, WelcomeColor(s.Fill), WelcomeColor(s.Border));
    shape->setObjectName(QStringLiteral("Shape%1").arg(i));
    // Coordinates are relative to the content area, so under a banner they shift down with it.
    shape->setGeometry(s.Left, s.Top, s.Width, s.Height);
    shape->lower();
  }
}

QPixmap TWelcomeMessageForm::DecodeImage(const TVLWelcomeMessageImage& Image) {
  QByteArray bytes;
  // Base64 text takes precedence over raw Data whenever it is non-empty.
  if (!Image.DataBase64.empty()) {
    // The text length is checked before decoding, so oversized input is never decoded; the limit
    // is 4 << 20, that is 4194304 characters.
    if (Image.DataBase64.size() > MaxWelcomeImageBase64) {
      Log::Error("Failed to load bitmap: %d characters of Base64 are too many", int(Image.DataBase64.size()));
      return {};
    }
    // AbortOnBase64DecodingErrors makes any invalid character fail the whole decode instead of
    // being skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(Image.DataBase64),
                                       QByteArray::AbortOnBase64DecodingErrors | QByteArray::Base64Encoding);
    if (!decoded) {
      Log::Error("Failed to load bitmap: the Base64 text is damaged");
      return {};
    }
    bytes = *decoded;
  } else {
    bytes = QByteArray(reinterpret_cast<const char*>(Image.Data.data()), qsizetype(Image.Data.size()));
  }
  // Missing image data is not an error: a null pixmap is returned without a log.
  if (bytes.isEmpty()) return {};
  // Decoded bytes are limited to 3 << 20, that is 3145728, and the same limit applies to raw Data.
  if (size_t(bytes.size()) > MaxWelcomeImageBytes) {
    Log::Error("Failed to load bitmap: %d bytes are too many", int(bytes.size()));
    return {};
  }
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  // size() reads only the image header, so images wider or taller than 2048, or of unknown size,
  // are refused before any pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > MaxWelcomeImageSide || size.height() > MaxWelcomeImageSide) {
    Log::Error("Failed to load bitmap: unreadable or larger than %d pixels a side", MaxWelcomeImageSide);
    return {};
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    Log::Error("Failed to load bitmap: %s", reader.errorString().toStdString());
    return {};
  }
  return QPixmap::fromImage(image);
}

void TWelcomeMessageForm::AddImages() {
  for (size_t i = 0; i < FContent->Images.size(); ++i) {
    const TVLWelcomeMessageImage& image = FContent->Images[i];
    auto* control = new TClickableImage(FBackground);
    control->setObjectName(QStringLiteral("Image%1").arg(i));
    // DecodeImage returns a null pixmap on any failure; the control is then 0 x 0 and hidden.
    const QPixmap pixmap = DecodeImage(image);
    control->setPixmap(pixmap);
    control->setGeometry(image.Left, image.Top, pixmap.width(), pixmap.height());
    control->setCursor(Qt::PointingHandCursor);
    // The lambda captures the index, not a reference; the Url is read from FContent and passed
    // through TextOf at click time.
    control->OnClick = [this, i] { RunLink(TextOf(FContent->Images[i].Url).toStdString()); };
    control->setVisible(!pixmap.isNull());
    // The image is lowered beneath every sibling made so far, including the shapes.
    control->lower();
  }
}

void TWelcomeMessageForm::AddCards() {
  for (size_t i = 0; i < FContent->Cards.size(); ++i) {
    const TVLWelcomeMessageCard& card = FContent->Cards[i];
    auto* button = new TQDLButton(FBackground);
    button->setObjectName(QStringLiteral("Card%1").arg(i));
    button->setGeometry(card.Left, card.Top, card.Width, card.Height);
    button->setCursor(Qt::PointingHandCursor);
    // Auto-default is turned off so Enter keeps going to OK.
    button->setAutoDefault(false);
    // The glyph above the caption, the two centred in the card together.
    const bool hasGlyph = card.GlyphIndex >= 0 && card.GlyphIndex < WelcomeGlyphCount;
    QLabel* caption = NewLabel(button, "CardCaption", 4, 0, card.Width - 8, card.Height);
    caption->setText(TextOf(card.Caption));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont underlined = caption->font();
    underlined.setUnderline(true);
    caption->setFont(underlined);
    // The caption ignores the mouse so clicks reach the card button beneath it.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The height of the caption, word-wrapped at the label's width, decides the vertical centring.
    const int textHeight =
        caption->fontMetrics()
            .boundingRect(QRect(0, 0, card.Width - 8, card.Height), Qt::TextWordWrap, caption->text())
            .height();
    // The glyph is 32 high plus an 8 gap. For a 120-high card with 20 of text, the block is 60 and
    // top is 30, so the glyph sits at y 30 and the caption at y 70, 50 high; a block taller than
    // the card starts at 0.
    const int blockHeight = textHeight + (hasGlyph ? 32 + 8 : 0);
    const int top = std::max(0, (card.Height - blockHeight) / 2);
    caption->setGeometry(4, top + (hasGlyph ? 40 : 0), card.Width - 8, card.Height - top - (hasGlyph ? 40 : 0));
    if (hasGlyph) {
      auto* glyph = new QLabel(button);
      glyph->setObjectName(QStringLiteral("CardGlyph"));
      // The glyph pixmap is requested at 32 x 32 for this window's device pixel ratio.
      glyph->setPixmap(FGlyphList->Pixmap(card.GlyphIndex, QSize(32, 32), devicePixelRatioF()));
      glyph->setGeometry((card.Width - 32) / 2, top, 32, 32);
      glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Like the images, the lambda captures only the index and reads the card's Url at click time.
    connect(button, &QPushButton::clicked, this, [this, i] { RunLink(TextOf(FContent->Cards[i].Url).toStdString()); });
  }
}

void TWelcomeMessageForm::AddButtons() {
  for (size_t i = 0; i < FContent->Buttons.size(); ++i) {
    const TVLWelcomeMessageButton& entry = FContent->Buttons[i];
    auto* button = new TQDLButton(FBackground);
    button->setObjectName(QStringLiteral("Button%1").arg(i));
    button->setText(TextOf(entry.Caption));
    // The height never goes below 24, so a Height of 10 becomes 24.
    button->setGeometry(entry.Left, entry.Top, entry.Width, std::max(entry.Height, 24));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, i] { RunLink(TextOf(FContent->Buttons[i].Url).toStdString()); });
  }
}

void TWelcomeMessageForm::AddLabels() {
  for (size_t i = 0; i < FContent->Labels.size(); ++i) {
    const TVLWelcomeMessageLabel& entry = FContent->Labels[i];
    auto* label = new TQDLHtmlLabel(FBackground);
    label->setObjectName(QStringLiteral("Label%1").arg(i));
    label->setGeometry(entry.Left, entry.Top, entry.Width, entry.Height);
    try {
      // Markup that throws is only logged; no tag-stripped fallback is set for these labels.
      label->SetText(TextOf(entry.Caption));
    } catch (const std::exception& e) {
      Log::Warning("Unreadable message markup: %s", e.what());
    }
    // A link in a label runs the label's own address.
    label->SetOnLinkClick(
        [this, i](TQDLHtmlLabel*, const QString&) { RunLink(TextOf(FContent->Labels[i].Url).toStdString()); });
  }
}

void TWelcomeMessageForm::RunLink(const std::string& Link) {
  // ClassifyUrl decides the kind of link; RunLink adds only the allow-list and scheme checks on
  // top.
  const TVLWelcomeMessageUrlAction action = ClassifyUrl(Link);
  switch (action.Kind) {
    case TVLWelcomeMessageUrlKind::Nothing:
      return;
    case TVLWelcomeMessageUrlKind::Close:
      // Close accepts the dialog and leaves FRunCommand empty.
      done(QDialog::Accepted);
      return;
    case TVLWelcomeMessageUrlKind::MenuCommand:
      // Commands off the allow-list are refused with a warning, and the window stays open.
      if (!IsWelcomeMenuCommandAllowed(action.Value)) {
        Log::Warning("Refused to run the menu command %s from a message", action.Value);
        return;
      }
      // The command is not run here. Its name is kept for the caller, who reads it through
      // RunCommand after the modal loop ends.
      FRunCommand = action.Value;
      done(QDialog::Accepted);
      return;
    case TVLWelcomeMessageUrlKind::OpenAddress: {
      const QString lower = QString::fromStdString(action.Value).toLower();
      if (!lower.startsWith(QStringLiteral("http://")) && !lower.startsWith(QStringLiteral("https://"))) break;
      // Without a command factory, the address is dropped silently.
      if (FCommandFactory)
        FCommandFactory->Execute(CommandNameText(TCommandName::ShowWebsite),
                                 std::make_unique<TShowWebsiteCommandParameter>(action.Value), TCommandOptions{});
      return;
    }
    case TVLWelcomeMessageUrlKind::Refused:
      break;
  }
  // This is reached for refused links and for addresses that are not http or https; the window
  // stays open.
  Log::Warning("Refused to open %s from a message", Link);
}

bool TWelcomeMessageFormAccess::Show(const TVLWelcomeMessage& Message, bool Hideable, bool& DoNotShowAgain,
                                     std::string& RunCommand) {
  Log::Info("Showing");
  bool doNotShowAgain = false;
  std::string runCommand;
  // The form is created, shown and read entirely inside the main-thread call. The out-parameters
  // are written from locals afterwards, so they hold false and empty if the lambda never sets
  // them.
  const bool shown = RunOnMainThread([&] {
    TWelcomeMessageForm form(FLocalization, FCommandFactory);
    form.SetContent(Message);
    form.SetIsHideable(Hideable);
    ExecModal(form);
    doNotShowAgain = form.DoNotShowAgain();
    runCommand = form.RunCommand();
  });
  DoNotShowAgain = doNotShowAgain;
  RunCommand = runCommand;
  return shown;
}

}  // namespace velvorin
