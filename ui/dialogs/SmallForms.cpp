/*
 * Builds the about window and the options dialog shown before an event recording is saved. The
 * about window places its logo and labels at fixed positions, paints its own background, and
 * closes on a left click. Its labels ignore the mouse so that clicks on them still reach the
 * window. TAboutFormAccess creates the window on the main thread and runs it modally. The events
 * dialog offers two exclusive protection choices and a presets box, and Protection and
 * EmbedPresets read them back after the dialog closes.
 */
#include "ui/dialogs/SmallForms.h"

#include <QButtonGroup>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Format.h"
#include "platform/ui/ModalPolicy.h"
#include "services/ApplicationFolders.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/RadioButton.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

using namespace DialogMetrics;

// --- About ---

TAboutForm::TAboutForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("AboutForm"));
  // The untranslated format is set as the title first, so that it serves as the source text when
  // the form is set up for the localization.
  setWindowTitle(QStringLiteral("About %s"));
  QLabel* logo = NewLogoLabel(this, 160);
  logo->setGeometry(40, 95, 160, 160);
  // Without this the logo would catch the click, and mouseReleaseEvent would never close the
  // window.
  logo->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* name = new TQDLLabel(QStringLiteral("Velvorin"), this);
  name->setObjectName(QStringLiteral("NameLabel"));
  name->setStyleSheet(QStringLiteral("font-size: 34px; font-weight: bold; color: #EBEBF0;"));
  name->setGeometry(220, 90, 292, 44);
  FVersionLabel = new TQDLLabel(this);
  FVersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  FVersionLabel->setGeometry(220, 138, 292, 16);
  FCopyrightLabel = new TQDLLabel(QStringLiteral("Natural-media painting. All rights reserved by its makers."), this);
  FCopyrightLabel->setObjectName(QStringLiteral("CopyrightLabel"));
  FCopyrightLabel->setGeometry(220, 158, 292, 40);
  FCopyrightLabel->setWordWrap(true);
  FCopyrightLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QWidget* label : std::initializer_list<QWidget*>{name, FVersionLabel, FCopyrightLabel}) {
    // Light text on the picture in either style.
    if (label != name) label->setStyleSheet(QStringLiteral("color: #EBEBF0;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  TFormHelper::SetupForm(this, Localization);
  // Reads the title as it stands after setup and fills the program name into its placeholder, with
  // "About %s" passed as the source format.
  setWindowTitle(QString::fromStdString(
      FormatTranslated(windowTitle().toStdString(), "About %s", std::string("Velvorin"))));
  FVersionLabel->setText(QString::fromStdString(VersionText()));
  setFixedSize(ClientWidth, ClientHeight);
}

std::string TAboutForm::VersionText() const {
  constexpr const char* source = "Version %s";
  // The one argument is the version and PlatformText joined by an underscore.
  return FormatTranslated(TFormHelper::Translate(this, source), source,
                          Format("%s_%s", GetVersion().c_str(), PlatformText));
}

void TAboutForm::paintEvent(QPaintEvent*) {
  // The picture: a deep canvas-blue ground with a soft light from the upper left.
  QPainter painter(this);
  // The diagonal runs from the top-left corner to the bottom-right corner, from the lighter blue
  // to the darker one.
  QLinearGradient ground(0, 0, width(), height());
  ground.setColorAt(0, QColor(40, 62, 96));
  ground.setColorAt(1, QColor(16, 22, 36));
  painter.fillRect(rect(), ground);
  // At 520 x 350 the light is centred at (130, 122.5) with a radius of 234, and it fades from
  // faint white to transparent.
  QRadialGradient light(QPointF(width() * 0.25, height() * 0.35), width() * 0.45);
  light.setColorAt(0, QColor(255, 255, 255, 40));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(rect(), light);
}

void TAboutForm::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) accept();
}

void TAboutForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CenterOnMainForm(this);
}

void TAboutFormAccess::Show() {
  Log::Info("Showing");
  RunOnMainThread([&] {
    // The form lives only inside the lambda, so it is destroyed as soon as the modal run returns.
    TAboutForm form(FLocalization, MainFormWidget());
    ExecModal(form);
  });
}

// --- Save events options ---

TSaveEventsForm::TSaveEventsForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TDialogForm("SaveEventsForm", "Events Options", 423, 111, std::move(Localization), Parent) {
  // The group and the box stay left of the dialog's button column, with a margin on each side.
  const int width = ButtonLeft(423) - 2 * Margin;
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Protection"), this), "GroupBox1", Margin, Margin, width, 68);
  FNoProtectionBtn = new TQDLRadioButton(QStringLiteral("No protection"), group);
  FNoProtectionBtn->setObjectName(QStringLiteral("NoProtectionBtn"));
  FNoProtectionBtn->setGeometry(10, 20, width - 20, RowHeight);
  FPlaybackOnlyBtn = new TQDLRadioButton(QStringLiteral("Only allow playback"), group);
  FPlaybackOnlyBtn->setObjectName(QStringLiteral("PlaybackOnlyBtn"));
  FPlaybackOnlyBtn->setGeometry(10, 44, width - 20, RowHeight);
  // The group makes the two radio buttons exclusive, and No protection starts checked.
  auto* buttons = new QButtonGroup(this);
  buttons->addButton(FNoProtectionBtn);
  buttons->addButton(FPlaybackOnlyBtn);
  FNoProtectionBtn->setChecked(true);
  // The box sits 6 pixels below the 68-pixel protection group and is indented 10 pixels.
  FEmbedPresetsBox = Place(new TQDLCheckBox(QStringLiteral("Save presets into events file"), this), "EmbedPresetsBox",
                           Margin + 10, Margin + 68 + 6, width - 10);
  FinishSetup();
}

TEventsProtectionKind TSaveEventsForm::Protection() const {
  // Any state other than No protection being checked reads as Full.
  return FNoProtectionBtn->isChecked() ? TEventsProtectionKind::None : TEventsProtectionKind::Full;
}

bool TSaveEventsForm::EmbedPresets() const { return FEmbedPresetsBox->isChecked(); }

}  // namespace velvorin
