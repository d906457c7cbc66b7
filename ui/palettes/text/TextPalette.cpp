/*
 * Builds the Text palette's widgets and keeps them in step with the text tool in both directions.
 * A user change goes through Edit to one of the tool's setters. A message about the tool, the
 * session or the style preference is handed over to the frame, which then rereads every control
 * through UpdateControls. Both directions meet in TOwnWritesScope: the frame holds it while
 * writing its own controls, and Edit drops any control signal raised while Updating() is true, so
 * a refresh never writes back to the tool. For the numeric fields, FUndoNeeded records focus
 * changes, which decide whether a change starts a new undo step.
 */
#include "ui/palettes/text/TextPalette.h"

#include <QButtonGroup>
#include <QCollator>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "document/Layer.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "platform/Scope.h"
#include "platform/ui/SvgImageList.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StartupShutdown.h"
#include "tools/ToolsHelper.h"
#include "tools/interfaces/TextTool.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

namespace {

// The field glyphs (text height, added white space, line spacing) from the shared
// button images; the text colour's is the fill tool's picture.
constexpr int FieldGlyphs[] = {62, 65, 3};
constexpr int ColorGlyph = 13;

}  // namespace

TTextFrame::TTextFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("text"), QStringLiteral("Text")) {
  // The height is fixed at 145; only the width may vary, between 230 and 330.
  resize(230, 145);
  SetMinSize(QPoint(230, 145));
  SetMaxSize(QPoint(330, 145));
  SetExceptionKey("Palette.Text");
  FTools = Service<ITools>();
  FFontsManager = Service<IFontsManager>();
  FColorDialog = Service<IColorDialog>();
  FPreferences = Service<IPreferences>();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(2);
  FFontBox = new TQDLFontComboBox(this);
  FFontBox->setObjectName(QStringLiteral("FontBox"));
  FFontBox->setFixedHeight(22);
  FFontBox->SetDropDownWidth(240);
  column->addWidget(FFontBox);
  FStyleBox = new TQDLComboBox(this);
  FStyleBox->setObjectName(QStringLiteral("StyleBox"));
  FStyleBox->setFixedHeight(22);
  column->addWidget(FStyleBox);
  column->addWidget(new TQDLSeparator(this));

  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);
  // Each field takes three grid columns from Column: glyph, edit, unit. Row 0 thus holds size in
  // columns 0 to 2 and colour in 4 to 6, and row 1 holds tracking in 0 to 2 and leading in 4 to 6.
  // The stretch columns 3 and 7 take up the spare width.
  FSizeEdit = AddField(grid, 0, 0, FieldGlyphs[0], "Size", "px", 6, 500, 6);
  FSizeEdit->setObjectName(QStringLiteral("SizeEdit"));
  {
    // This glyph gets no "glyph" property, which is how UpdateImages tells it apart and gives it
    // ColorGlyph from the tool images.
    auto* glyph = new QLabel(this);
    glyph->setToolTip(Tr("Color"));
    glyph->setFixedSize(18, 18);
    FGlyphs.push_back(glyph);
    grid->addWidget(glyph, 0, 4);
    FColorPanel = new TQDLColorPanel(this);
    FColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    FColorPanel->setFixedSize(48, 22);
    FColorPanel->SetValue(0xFF000000);
    FColorPanel->OnClick = [this](TQDLColorPanel*) { ColorPanelClick(); };
    grid->addWidget(FColorPanel, 0, 5, 1, 2, Qt::AlignLeft);
  }
  FTrackingEdit = AddField(grid, 1, 0, FieldGlyphs[1], "Tracking", "px", -20, 500, 0);
  FTrackingEdit->setObjectName(QStringLiteral("TrackingEdit"));
  FLeadingEdit = AddField(grid, 1, 4, FieldGlyphs[2], "Leading", "%", 0, 500, 100);
  FLeadingEdit->setObjectName(QStringLiteral("LeadingEdit"));
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(7, 1);
  column->addLayout(grid);
  column->addWidget(new TQDLSeparator(this));

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  auto addButton = [&](const char* Name, const char* Hint, int Image) {
    TQDLSpeedButton* button = PaletteButton(this, Name, Tr(Hint), Image, QSize(24, 22), true);
    buttons->addWidget(button);
    return button;
  };
  // The toggle's setter is captured by value; each click passes the button's new checked state to
  // that member of the tool.
  for (const TTextToggle& toggle : TextToggles) {
    TQDLSpeedButton* button = addButton(toggle.Name, toggle.Hint, toggle.Image);
    connect(button, &QToolButton::clicked, this,
            [this, button, set = toggle.Set] { Edit([&](ITextTool& Tool) { (Tool.*set)(button->isChecked()); }); });
  }
  buttons->addStretch(1);
  // A QButtonGroup is exclusive by default, so only one alignment button stays checked.
  auto* alignGroup = new QButtonGroup(this);
  alignGroup->setObjectName(QStringLiteral("textframealign"));
  for (const TTextAlignButton& align : TextAlignButtons) {
    TQDLSpeedButton* button = addButton(align.Name, align.Hint, align.Image);
    alignGroup->addButton(button);
    connect(button, &QToolButton::clicked, this,
            [this, value = align.Alignment] { Edit([&](ITextTool& Tool) { Tool.SetTextAlignment(value); }); });
  }
  // Only the state before the first read; UpdateControls sets the alignment the tool reports.
  Btn(QStringLiteral("AlignLeftBtn"))->setChecked(true);
  column->addLayout(buttons);
  column->addStretch(1);

  // The style list depends on the family, so FillStyles reruns after SetFont and selects the
  // tool's style among the new choices.
  connect(FFontBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    // A negative index comes from a cleared box or a failed match, and there is no font to set.
    if (Index < 0) return;
    Edit([&](ITextTool& Tool) {
      Tool.SetFont(FFontBox->itemText(Index).toStdString());
      FillStyles();
    });
  });
  connect(FStyleBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (Index < 0) return;
    Edit([&](ITextTool& Tool) { Tool.SetFontStyle(StyleOfIndex(Index)); });
  });

  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  QAction* reset = FMenu->addAction(Tr("Reset Text"), this, [this] { ResetText(); });
  reset->setObjectName(QStringLiteral("MenuResetText"));
  // The menu works only while the palette is not blocked.
  connect(FMenu, &QMenu::aboutToShow, this, [this, reset] { reset->setEnabled(!Blocked()); });
  SetMenu(FMenu);

  TLiveFrame<TTextFrame>::Frame = this;
  // All flags start false, so any change before a field first gains focus merges into the last
  // undo step.
  FUndoNeeded.Init();
  // HandOver runs each refresh on the frame's own thread, since the announcements may come from
  // elsewhere.
  Subscribe({MessageClassOf<TStartupShutdownTaskExecutedMessage>(), MessageClassOf<TTextToolSettingsChangedMessage>(),
             MessageClassOf<TPreferencesEntryChangedMessage>(), MessageClassOf<TToolsResetMessage>()},
            [this](const void*, const TMessage& Message) {
              const std::type_info& type = typeid(Message);
              if (type == typeid(TStartupShutdownTaskExecutedMessage)) {
                // Only session start checks for a missing font; the other refreshes read the
                // settings as they are.
                if (static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() ==
                    TStartupShutdownTask::SessionInit)
                  HandOver([this] { UpdateControls(true); });
              } else if (type == typeid(TTextToolSettingsChangedMessage)) {
                // A setter called from this frame announces inside the frame's own
                // update; the refresh then only rewrites the controls.
                HandOver([this] { UpdateControls(false); });
              } else if (type == typeid(TPreferencesEntryChangedMessage)) {
                if (static_cast<const TPreferencesEntryChangedMessage&>(Message).Value() == TPreferencesEntry::Style)
                  HandOver([this] { UpdateImages(); });
              } else if (static_cast<const TToolsResetMessage&>(Message).Value() == TToolName::Text) {
                HandOver([this] { UpdateControls(false); });
              }
            });
  // InitControls must come first: UpdateControls can only select the tool's font once the font box
  // is filled.
  InitControls();
  UpdateImages();
  UpdateControls(true);
}

// The filter on the inner edit lets eventFilter see the field's focus changes.
TQDLComboTrackBar* TTextFrame::AddField(QGridLayout* Grid, int Row, int Column, int Glyph, const char* Hint,
                                        const char* Unit, int Min, int Max, int Value) {
  auto* glyph = new QLabel(this);
  glyph->setToolTip(Tr(Hint));
  glyph->setFixedSize(18, 18);
  glyph->setProperty("glyph", Glyph);
  FGlyphs.push_back(glyph);
  Grid->addWidget(glyph, Row, Column);
  auto* edit = new TQDLComboTrackBar(this);
  edit->setFixedSize(48, 22);
  edit->SetRange(Min, Max);
  edit->SetDecimals(0);
  edit->SetValue(Value);
  edit->Edit()->installEventFilter(this);
  Grid->addWidget(edit, Row, Column + 1);
  Grid->addWidget(new QLabel(Tr(Unit), this), Row, Column + 2);
  return edit;
}

// Finds the child button by object name; null when no child has that name.
TQDLSpeedButton* TTextFrame::Btn(const QString& Name) const { return findChild<TQDLSpeedButton*>(Name); }

std::shared_ptr<ITextTool> TTextFrame::Tool() const {
  // Null without a tools service or when no text tool is available; every caller then does
  // nothing.
  return FTools ? TToolsHelper(FTools).GetTool<ITextTool>() : nullptr;
}

template <class TCall>
void TTextFrame::Edit(TCall&& Call) {
  // Signals raised while the frame writes its own controls end here, so they never reach the tool.
  if (Updating()) return;
  const std::shared_ptr<ITextTool> tool = Tool();
  if (!tool) return;
  // The tool announces its changed settings during the call, and the refresh then only rewrites
  // the controls.
  TOwnWritesScope update(this);
  Call(*tool);
}

void TTextFrame::InitControls() {
  TOwnWritesScope update(this);
  FFontBox->SetPreviewText(Tr("Sample"));
  // The preview is on unless the preference says otherwise.
  FFontBox->SetShowPreview(FPreferences->GetValueAs<bool>(TPreferencesEntry::FontPreview, true));
  FillFonts();
  FFontBox->setEnabled(FFontBox->count() > 0);
  // Selecting the first font raises no edit, since the scope above is held; UpdateControls picks
  // the tool's font later.
  FFontBox->setCurrentIndex(FFontBox->count() > 0 ? 0 : -1);
  FSizeEdit->OnChange = [this](TQDLComboTrackBar* Edit) { NumberChanged(Edit, TTextFrameUndoEntry::Size); };
  FTrackingEdit->OnChange = [this](TQDLComboTrackBar* Edit) { NumberChanged(Edit, TTextFrameUndoEntry::Tracking); };
  FLeadingEdit->OnChange = [this](TQDLComboTrackBar* Edit) { NumberChanged(Edit, TTextFrameUndoEntry::Leading); };
}

void TTextFrame::FillFonts() {
  // Blocking the signals keeps clear() and refilling from reporting index changes.
  const QSignalBlocker block(FFontBox);
  FFontBox->clear();
  if (!FFontsManager) return;
  QStringList names;
  for (int32_t i = 0; i < FFontsManager->Count(); ++i)
    names.push_back(QString::fromStdString(FFontsManager->GetFont(i).FaceName));
  // Sorted by the user's locale, letter case kept apart.
  QCollator collator;
  // With case kept apart, two names that differ only in case stay distinct and sort in a fixed
  // order.
  collator.setCaseSensitivity(Qt::CaseSensitive);
  std::sort(names.begin(), names.end(), collator);
  for (const QString& name : names) FFontBox->AddFont(name);
}

void TTextFrame::FillStyles() {
  TOwnWritesScope update(this);
  const QSignalBlocker block(FStyleBox);
  FStyleBox->clear();
  const std::shared_ptr<ITextTool> tool = Tool();
  if (tool)
    for (const TTextStyleChoice& choice : TextStyleChoices(FFontsManager.get(), tool->GetFont()))
      FStyleBox->addItem(Tr(choice.Caption), int(choice.Style));
  FStyleBox->setEnabled(FStyleBox->count() > 0);
  // findData returns -1 when the family does not offer the tool's style, which leaves the box with
  // no selection.
  if (FStyleBox->count() > 0 && tool) FStyleBox->setCurrentIndex(StyleIndexOf(tool->GetFontStyle()));
}

int TTextFrame::StyleIndexOf(TLayerFontStyle Style) const { return FStyleBox->findData(int(Style)); }

TLayerFontStyle TTextFrame::StyleOfIndex(int Index) const {
  const QVariant style = FStyleBox->itemData(Index);
  // An index with no item gives invalid data, which falls back to Regular.
  return style.isValid() ? TLayerFontStyle(style.toInt()) : TLayerFontStyle::Regular;
}

void TTextFrame::UpdateImages() {
  TSharedResources* shared = TSharedResources::Instance();
  if (!shared) return;
  // The field glyphs carry their button image; the colour's has none.
  for (QLabel* glyph : FGlyphs) {
    const QVariant image = glyph->property("glyph");
    // Pixmaps are drawn at the screen's device pixel ratio, so they stay sharp on high-density
    // displays.
    glyph->setPixmap(image.isValid() ? shared->ButtonImages->Pixmap(image.toInt(), QSize(18, 18), devicePixelRatioF())
                                     : shared->ToolImages->Pixmap(ColorGlyph, QSize(18, 18), devicePixelRatioF()));
  }
}

void TTextFrame::UpdateControls(bool CheckFont) {
  const std::shared_ptr<ITextTool> tool = Tool();
  if (!tool) return;
  TOwnWritesScope update(this);
  if (CheckFont) ReplaceMissingFont(*tool, FFontsManager.get());
  const TTextSettings settings = ReadTextSettings(*tool);
  {
    const QSignalBlocker block(FFontBox);
    // MatchFixedString compares without letter case. A font not in the list gives -1, which clears
    // the box and disables it.
    const int index = FFontBox->findText(QString::fromStdString(settings.Font), Qt::MatchFixedString);
    FFontBox->setCurrentIndex(index);
    FFontBox->setEnabled(index >= 0);
  }
  // Follows the font box, because the choices depend on the tool's family.
  FillStyles();
  FSizeEdit->SetValue(settings.Size);
  FColorPanel->SetValue(ToAlphaColor(settings.Color));
  FTrackingEdit->SetValue(settings.Tracking);
  FLeadingEdit->SetValue(settings.Leading);
  for (size_t i = 0; i < TextToggles.size(); ++i)
    Btn(QString::fromLatin1(TextToggles[i].Name))->setChecked(settings.Toggles[i]);
  for (const TTextAlignButton& align : TextAlignButtons)
    Btn(QString::fromLatin1(align.Name))->setChecked(settings.Alignment == align.Alignment);
}

void TTextFrame::NumberChanged(TQDLComboTrackBar* Field, TTextFrameUndoEntry Entry) {
  if (Updating()) return;
  // SetTextNumber merges unless a focus change set the field's flag, and it clears the flag after
  // the call.
  Edit([&](ITextTool& Tool) { SetTextNumber(Tool, Entry, Field->Value(), FUndoNeeded); });
  // Also without a tool: the visit's next change merges.
  FUndoNeeded.Exclude(Entry);
}

bool TTextFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // Entering and leaving both mark the field, so the first change after either one starts a new
  // undo step.
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) {
    if (Watched == FSizeEdit->Edit()) FUndoNeeded.Include(TTextFrameUndoEntry::Size);
    if (Watched == FTrackingEdit->Edit()) FUndoNeeded.Include(TTextFrameUndoEntry::Tracking);
    if (Watched == FLeadingEdit->Edit()) FUndoNeeded.Include(TTextFrameUndoEntry::Leading);
  }
  return TPaletteFrame::eventFilter(Watched, Event);
}

void TTextFrame::ColorPanelClick() {
  if (Updating() || Blocked() || !FColorDialog) return;
  TColorRGB8 color = ToColorRGB8(FColorPanel->Value());
  // The dialog edits the local copy; on cancel, neither the panel nor the tool changes.
  if (!FColorDialog->Show(Tr("Select text color:").toStdString(), color)) return;
  // The panel shows the colour at once; the tool's announcement then refreshes it through
  // UpdateControls.
  FColorPanel->SetValue(ToAlphaColor(color));
  Edit([&](ITextTool& Tool) { Tool.SetFontColor(color); });
}

void TTextFrame::ResetText() {
  // The menu item is already disabled while blocked. This check also covers callers of the public
  // method.
  if (Blocked()) return;
  Edit([](ITextTool& Tool) { Tool.ResetFont(); });
}

}  // namespace velvorin
