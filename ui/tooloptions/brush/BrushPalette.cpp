/*
 * Builds the Brush palette: a preview label on top and a scroll area whose sections are made on
 * first show or first request. Subscribed messages refresh every section and request a new preview
 * on the main thread. The menu's rows reach the preset-manager services through RunMenuAction,
 * falling back to the brush library when a service is absent. The session keeps the style, the
 * folded sections and the shared category history, and the factory resolves every service from the
 * container.
 */
#include "ui/tooloptions/brush/BrushPalette.h"

#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/interfaces/Command.h"
#include "platform/Thread.h"
#include "platform/TypeName.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/palettes/interfaces/CustomPalettes.h"
#include "services/interfaces/StartupShutdown.h"
#include "services/interfaces/Localization.h"
#include "ui/base/Common.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/ViewRows.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/brush/BrushCloneColorLink.h"
#include "ui/tooloptions/brush/BrushNames.h"
#include "ui/tooloptions/brush/BrushPresetPickers.h"
#include "ui/tooloptions/brush/BrushPreview.h"
#include "ui/tooloptions/brush/BrushSectionFrame.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

namespace velvorin {

namespace {

// Passes the length explicitly, so the view needs no terminating null.
QString FromView(std::string_view Value) { return QString::fromUtf8(Value.data(), int(Value.size())); }

// Unlike the category history's split, empty names are dropped: "a,,b," gives "a" and "b", and ""
// gives nothing.
std::vector<std::string> SplitNames(const std::string& Text) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i <= Text.size(); ++i)
    if (i == Text.size() || Text[i] == ',') {
      if (i > start) names.push_back(Text.substr(start, i - start));
      start = i + 1;
    }
  return names;
}

}  // namespace

TBrushFrame::TBrushFrame(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<TBrushSettingsHelper> Settings,
                         std::shared_ptr<TBrushTypeHelper> Types, std::shared_ptr<TBrushMethodHelper> Methods,
                         std::shared_ptr<IColors> Colors, QWidget* Owner, TBrushPickerFactory Pickers)
    : TQDLDockFrame(Owner),
      FMessenger(std::move(Messenger)),
      FSettings(std::move(Settings)),
      FColors(std::move(Colors)),
      FTypes(std::move(Types)),
      FMethods(std::move(Methods)),
      FPickers(std::move(Pickers)) {
  setObjectName(QStringLiteral("BrushFrame"));
  SetIdent(QStringLiteral("brush"));
  SetText(QString::fromStdString(GetTitle()));
  SetMinSize(QPoint(300, 200));
  // One history is shared by every section model made later, so LoadSession can fill it before any
  // section exists.
  FCategoryHistory = std::make_shared<TBrushCategoryHistory>();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FPreviewLabel = new QLabel(this);
  FPreviewLabel->setObjectName(QStringLiteral("BrushPreviewImage"));
  // 12 pixels more than the stroke for the 6 and 6 vertical margins: 64 + 12 = 76.
  FPreviewLabel->setFixedHeight(PreviewHeight + 12);
  FPreviewLabel->setContentsMargins(8, 6, 8, 6);
  FPreviewLabel->setAlignment(Qt::AlignCenter);
  outer->addWidget(FPreviewLabel);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("BrushSections"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSectionsContent = new QWidget(scroll);
  auto* column = new QVBoxLayout(FSectionsContent);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The trailing stretch keeps the sections packed at the top; MakeSections inserts everything
  // before it.
  column->addStretch(1);
  scroll->setWidget(FSectionsContent);
  outer->addWidget(scroll, 1);

  // FStyle starts as Compact, so this call is not skipped by SetStyle's equality check and raises
  // the minimum width to 330.
  SetStyle(TBrushFrameStyle::Default);
  BuildMenu();

  // Restarted by each width change, so a preview is rendered only once the width has stayed put
  // for ResizeDelay.
  FResizeTimer = new QTimer(this);
  FResizeTimer->setSingleShot(true);
  FResizeTimer->setInterval(ResizeDelay);
  connect(FResizeTimer, &QTimer::timeout, this, [this] { RequestPreview(); });

  // Once the frame is destroyed FAlive is gone and expired() is true, so a picture arriving later
  // touches no member.
  std::weak_ptr<int> alive = FAlive;
  FPreview = std::make_unique<TBrushPreview>([this, alive](const QImage& Picture) {
    if (alive.expired()) return;
    FPreviewLabel->setPixmap(QPixmap::fromImage(Picture));
    ++FPreviewsShown;
  });
  if (FMessenger) {
    TMessageListener listener;
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    FMessageSubscriptions.Subscribe(
        *FMessenger, listener,
        {MessageClassOf<TStartupShutdownTaskExecutedMessage>(), MessageClassOf<TBrushLibraryActiveChangedMessage>(),
         MessageClassOf<TBrushVariantChangedMessage>(), MessageClassOf<TCapturedLibraryActiveChangedMessage>(),
         MessageClassOf<TPaperLibraryActiveChangedMessage>(), MessageClassOf<TGradientLibraryActiveChangedMessage>(),
         MessageClassOf<TImagestampLibraryActiveChangedMessage>(), MessageClassOf<TPaletteLayoutLoadedMessage>()});
  }
  FCloneColorLink = std::make_unique<TBrushCloneColorLink>(FMessenger, FSettings, FColors);
  // The destructor clears this registration only while it still points here.
  TLiveFrame<TBrushFrame>::Frame = this;
  // Requested before layout: RequestPreview falls back to a fixed width while the label has none.
  RequestPreview();
}

void TBrushFrame::MakeSections() {
  // Sections are made once; later calls return at once.
  if (!FSections.empty()) return;
  auto* column = static_cast<QVBoxLayout*>(FSectionsContent->layout());
  // The stretch is the last item. Each header goes to stretch+2k and its frame to stretch+2k+1,
  // keeping section order: with the stretch at 0, section 0 takes 0 and 1, section 1 takes 2 and
  // 3, and the stretch ends last.
  const int stretch = column->count() - 1;
  for (const TBrushSection& section : BrushSections()) {
    auto* header = new QToolButton(FSectionsContent);
    header->setObjectName(FromView(section.Name) + QStringLiteral("Header"));
    header->setText(QString::fromStdString(TranslateText(std::string(section.Title))));
    header->setCheckable(true);
    header->setChecked(true);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(24);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto* frame = new TBrushSectionFrame(
        std::make_unique<TBrushSectionModel>(section, FSettings, FTypes, FMethods, FCategoryHistory), FSectionsContent,
        FPickers);
    // Using frame as the connection's context drops the connection when the frame is destroyed.
    connect(header, &QToolButton::toggled, frame, [header, frame](bool Open) {
      header->setArrowType(Open ? Qt::DownArrow : Qt::RightArrow);
      frame->setVisible(Open);
    });
    column->insertWidget(stretch + 2 * int(FSections.size()), header);
    column->insertWidget(stretch + 2 * int(FSections.size()) + 1, frame);
    FHeaders.push_back(header);
    FSections.push_back(frame);
    // Unchecking after insertion fires toggled, which hides the frame and turns the arrow to the
    // right.
    if (FFolded.count(std::string(section.Name))) header->setChecked(false);
  }
  // From here on the headers hold the fold state; SetSectionOpen and SectionOpen choose between
  // FFolded and the headers by whether FSections is empty.
  FFolded.clear();
  // The texts of a frame made after the palette's set-up are translated as the palette's were.
  if (FLocalized) {
    const uint32_t source = TranslationSourceOf(objectName());
    TranslateWidgetTree(FSectionsContent,
                        [source](const std::string& Text) { return TFormHelper::TranslateSource(Text, source); });
  }
}

void TBrushFrame::SetupTexts(std::shared_ptr<ILocalization> Localization) {
  TFormHelper::SetupFrame(this, std::move(Localization));
  FLocalized = true;
}

const std::vector<TBrushSectionFrame*>& TBrushFrame::Sections() {
  MakeSections();
  return FSections;
}

void TBrushFrame::showEvent(QShowEvent* Event) {
  // Only the first show makes the sections; later shows go straight to the base class.
  if (FSections.empty()) {
    MakeSections();
    // Children made while their parent shows wait for a show of their own.
    for (size_t i = 0; i < FSections.size(); ++i) {
      FHeaders[i]->show();
      // A folded section's frame stays hidden while its header is shown.
      FSections[i]->setVisible(FHeaders[i]->isChecked());
    }
  }
  TQDLDockFrame::showEvent(Event);
}

TBrushFrame::~TBrushFrame() {
  if (TLiveFrame<TBrushFrame>::Frame == this) TLiveFrame<TBrushFrame>::Frame = nullptr;
  if (FMessenger) FMessageSubscriptions.Unsubscribe(*FMessenger);
  // FPreview is always made in the constructor; stopping it here ends work before the members it
  // reports to are destroyed.
  FPreview->Stop();
  FBlockOverlay.Hide();
}

void TBrushFrame::BlockPalette(const TBlockExceptions&) {
  // The exceptions are ignored; the whole palette is covered, and UpdateMenu disables every row
  // while blocked.
  FBlockOverlay.Show();
  if (QMenu* menu = Menu()) menu->close();
}

void TBrushFrame::UnblockPalette() { FBlockOverlay.Hide(); }

void TBrushFrame::SaveVariant() {
  IBrushLibrary* library = FSettings ? FSettings->BrushLibrary() : nullptr;
  // Acts only when the active id resolves to a variant; with no helper, library or variant nothing
  // happens.
  if (library && library->GetVariant(library->GetActiveVariant()))
    library->SetDefaultVariant(library->GetActiveVariant());
}

void TBrushFrame::RestoreVariant() {
  IBrushLibrary* library = FSettings ? FSettings->BrushLibrary() : nullptr;
  if (library && library->GetVariant(library->GetActiveVariant()))
    library->RestoreDefaultVariant(library->GetActiveVariant());
}

TGUID TBrushFrame::ActiveVariant() const {
  IBrushLibrary* library = FSettings ? FSettings->BrushLibrary() : nullptr;
  // An empty TGUID when there is no settings helper or library.
  return library ? library->GetActiveVariant() : TGUID{};
}

void TBrushFrame::SetMenuServices(TBrushPaletteMenuServices Services) {
  FMenuServices = std::move(Services);
  UpdateMenu();
}

void TBrushFrame::BuildMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("BrushPaletteMenu"));
  // A "-" caption makes a separator named by Key; any other makes a translated action. Each click
  // runs under GuardFramework, and the object names are what UpdateMenu's findChild looks up.
  auto row = [this, menu](const char* Key, const char* Caption, std::function<void()> Click) {
    if (std::string_view(Caption) == "-") {
      menu->addSeparator()->setObjectName(QString::fromUtf8(Key));
      return;
    }
    QAction* action = menu->addAction(QString::fromStdString(TranslateText(Caption)));
    action->setObjectName(QString::fromUtf8(Key));
    connect(action, &QAction::triggered, this,
            [Click = std::move(Click)] { GuardFramework("TBrushFrame", Click); });
  };
  // A reference to the member, not a copy: the menu is built in the constructor before
  // SetMenuServices, and the rows see whatever services are set later.
  auto& s = FMenuServices;
  // The variant is the one active when the row is chosen, not when the menu was built.
  row("MenuCaptureBrush", "Capture Brush...", [this, &s] {
    if (s.Captured) RunMenuAction([&s] { s.Captured->Capture(); });
  });
  row("MenuCaptureImagestamp", "Capture Imagestamp...", [this, &s] {
    if (s.Imagestamp) RunMenuAction([&s] { s.Imagestamp->Capture(); });
  });
  row("MenuSeparator1", "-", nullptr);
  row("MenuSaveVariant", "Save Variant...", [this, &s] {
    if (s.Brushes) RunMenuAction([this, &s] { s.Brushes->SaveVariantAs(ActiveVariant()); });
  });
  row("MenuVariantAsCommand", "Variant as Command...", [this, &s] {
    if (s.CustomPalettes)
      RunMenuAction([&s] { s.CustomPalettes->AddCommand(TCustomPaletteAction::SelectBrush); });
  });
  row("MenuSeparator2", "-", nullptr);
  row("MenuSetDefaultVariant", "Set Default Variant...", [this, &s] {
    if (s.Brushes)
      RunMenuAction([this, &s] { s.Brushes->SetDefaultVariant(ActiveVariant()); });
    else
      RunMenuAction([this] { SaveVariant(); });
  });
  row("MenuRestoreVariant", "Restore Default Variant", [this, &s] {
    if (s.Brushes)
      RunMenuAction([this, &s] { s.Brushes->RestoreDefaultVariant(ActiveVariant()); });
    else
      RunMenuAction([this] { RestoreVariant(); });
  });
  row("MenuSeparator3", "-", nullptr);
  // Opens its own window: straight to the command, not through the menu's action wrapper.
  row("MenuPresetManager", "Preset Manager...", [this, &s] {
    // FUpdateCount is shared with RunMenuAction, so this is refused while another menu action
    // runs, and the scope keeps a nested choice out while the command executes.
    if (FUpdateCount > 0 || !s.Commands) return;
    const TCountScope update(FUpdateCount);
    s.Commands->Execute(std::string("ShowPresetManager"), std::unique_ptr<TCommandParameter>());
  });
  // Enablement is recomputed each time the menu opens, for the variant active then.
  connect(menu, &QMenu::aboutToShow, this, [this] { GuardFramework("TBrushFrame", [this] { UpdateMenu(); }); });
  SetMenu(menu);
  UpdateMenu();
}

void TBrushFrame::UpdateMenu() {
  QMenu* menu = Menu();
  if (!menu) return;
  const auto& s = FMenuServices;
  const TGUID variant = ActiveVariant();
  // A blocked palette offers nothing.
  const bool free = !Blocked();
  auto enable = [menu, free](const char* Key, bool Value) {
    if (auto* action = menu->findChild<QAction*>(QString::fromUtf8(Key))) action->setEnabled(free && Value);
  };
  enable("MenuCaptureBrush", s.Captured && s.Captured->CanCapture());
  enable("MenuCaptureImagestamp", s.Imagestamp && s.Imagestamp->CanCapture());
  enable("MenuSaveVariant", s.Brushes != nullptr);
  enable("MenuVariantAsCommand", s.CustomPalettes != nullptr);
  // Without the brushes helper the row stays enabled, because it falls back to SaveVariant.
  enable("MenuSetDefaultVariant", s.Brushes ? s.Brushes->CanSave(variant) : true);
  enable("MenuRestoreVariant", true);
  enable("MenuPresetManager", s.Commands != nullptr);
}

void TBrushFrame::RunMenuAction(const std::function<void()>& Action) {
  // A second action chosen while one is running returns at once.
  if (FUpdateCount > 0) return;
  const TCountScope update(FUpdateCount);
  // With a command factory the action runs through it; otherwise it is simply called.
  if (FMenuServices.Commands)
    FMenuServices.Commands->Execute(false, Action);
  else
    Action();
}

void TBrushFrame::SetStyle(TBrushFrameStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Compact allows 230 pixels of width, Default 330; the height minimum stays 200.
  SetMinSize(QPoint(Value == TBrushFrameStyle::Compact ? 230 : 330, 200));
}

void TBrushFrame::resizeEvent(QResizeEvent* Event) {
  TQDLDockFrame::resizeEvent(Event);
  // Only width changes count, and only after the layout has loaded. The last size is updated every
  // time, so the first live resize compares against the size the layout placed.
  if (FResizeLive && Event->size().width() != FResizeLastSize.width()) FResizeTimer->start();
  FResizeLastSize = Event->size();
}

std::string TBrushFrame::GetTitle() { return TranslateText("Brush"); }

TBrushSectionFrame* TBrushFrame::Section(const std::string& Name) {
  MakeSections();
  // Index i of BrushSections matches FSections[i] because MakeSections pushes in that order.
  const auto& sections = BrushSections();
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i].Name == Name) return FSections[i];
  return nullptr;
}

void TBrushFrame::SetSectionOpen(const std::string& Name, bool Open) {
  // Before the sections exist the fold is only recorded, and MakeSections applies it.
  if (FSections.empty()) {
    if (Open)
      FFolded.erase(Name);
    else
      FFolded.insert(Name);
    return;
  }
  const auto& sections = BrushSections();
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i].Name == Name) FHeaders[i]->setChecked(Open);
}

bool TBrushFrame::SectionOpen(const std::string& Name) const {
  const auto& sections = BrushSections();
  // Before the sections exist, a name is open only if it names a real section and is not in
  // FFolded.
  if (FSections.empty())
    return FFolded.count(Name) == 0 &&
           std::any_of(sections.begin(), sections.end(), [&Name](const TBrushSection& S) { return S.Name == Name; });
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i].Name == Name) return FHeaders[i]->isChecked();
  return false;
}

void TBrushFrame::UpdateControls() {
  for (TBrushSectionFrame* section : FSections)
    if (section->Model().UpdateCount == 0) section->UpdateControls();
  RequestPreview();
}

void TBrushFrame::RequestPreview() {
  TBrushPreviewRequest request;
  if (FSettings) FSettings->GetSettings(request.Settings);
  if (FColors) request.Color = FColors->GetForegroundColor();
  // The stroke fills the preview's width inside its margins.
  const int width = FPreviewLabel->contentsRect().width();
  // Uses the label's contents width when it is over 40, otherwise 260, and never less than 120:
  // width 0 gives 260, 100 gives 120, 300 gives 300.
  request.Size = QSize(std::max(120, width > 40 ? width : 260), PreviewHeight);
  FPreview->Request(request);
}

void TBrushFrame::MessageListener(const void*, const TMessage& Message) {
  // A loaded layout only makes resizing live; it triggers no update.
  if (dynamic_cast<const TPaletteLayoutLoadedMessage*>(&Message)) {
    FResizeLive = true;
    return;
  }
  // Of the start-up tasks only SessionInit refreshes the palette.
  if (const auto* task = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&Message))
    if (task->Value() != TStartupShutdownTask::SessionInit) return;
  // A variant change refreshes only for Settings, Input or Presets content.
  if (const auto* changed = dynamic_cast<const TBrushVariantChangedMessage*>(&Message))
    if (changed->ValueB() != TBrushVariantChangedContent::Settings &&
        changed->ValueB() != TBrushVariantChangedContent::Input &&
        changed->ValueB() != TBrushVariantChangedContent::Presets)
      return;
  // Any message not filtered out above, such as a library's active change, refreshes the palette.
  // Off the main thread the update is handed to Synchronize, and alive is checked when it runs.
  std::weak_ptr<int> alive = FAlive;
  auto update = [this, alive] {
    if (!alive.expired()) GuardFramework("TBrushFrame", [this] { UpdateControls(); });
  };
  if (IsMainThread())
    update();
  else
    Synchronize(update);
}

bool TBrushFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto style = Values->find("Brush.Style"); style != Values->end()) {
    const QString name = QString::fromStdString(style->second);
    // An unknown style text leaves the style unchanged.
    if (name.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0) SetStyle(TBrushFrameStyle::Default);
    if (name.compare(QStringLiteral("Compact"), Qt::CaseInsensitive) == 0) SetStyle(TBrushFrameStyle::Compact);
  }
  if (const auto history = Values->find("Brush.CategoryHistory"); history != Values->end())
    FCategoryHistory->LoadFromString(history->second);
  const auto it = Values->find("Brush.Folded");
  // Without the key the folding stays as it is. Otherwise every section is opened first and then
  // only the listed ones are folded, so the saved list replaces the current state.
  if (it == Values->end()) return true;
  for (const TBrushSection& section : BrushSections()) SetSectionOpen(std::string(section.Name), true);
  for (const std::string& name : SplitNames(it->second)) SetSectionOpen(name, false);
  return true;
}

bool TBrushFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  std::string folded;
  for (const TBrushSection& section : BrushSections())
    if (!SectionOpen(std::string(section.Name))) folded += (folded.empty() ? "" : ",") + std::string(section.Name);
  (*Values)["Brush.Folded"] = folded;
  (*Values)["Brush.Style"] = FStyle == TBrushFrameStyle::Compact ? "Compact" : "Default";
  (*Values)["Brush.CategoryHistory"] = FCategoryHistory->SaveToString();
  return true;
}

TQDLDockFrame* TBrushFrameFactory::Create() {
  TContainer& c = *FContainer;
  // These services are copied into the picker factory lambda below and serve every picker row the
  // sections make.
  TBrushPresetServices pickers;
  pickers.Settings = c.Resolve<TBrushSettingsHelper>();
  pickers.Preview = c.Resolve<IPresetPreview>();
  pickers.Captured = c.Resolve<ICapturedLibrary>();
  pickers.Imagestamps = c.Resolve<IImagestampLibrary>();
  pickers.Papers = c.Resolve<IPaperLibrary>();
  pickers.Gradients = c.Resolve<IGradientLibrary>();
  pickers.Colors = c.Resolve<IColors>();
  pickers.SelectorHelper = c.Resolve<IPresetManagerSelectorHelper>();
  TBrushPaletteMenuServices menu;
  menu.Commands = c.Resolve<ICommandFactory>();
  menu.Captured = c.Resolve<IPresetManagerCapturedHelper>();
  menu.Imagestamp = c.Resolve<IPresetManagerImagestampHelper>();
  menu.Brushes = c.Resolve<IPresetManagerBrushesHelper>();
  menu.CustomPalettes = c.Resolve<IManageCustomPalettesHelper>();
  const auto localization = c.Resolve<ILocalization>();
  // Made with no owner widget.
  auto* frame = new TBrushFrame(
      c.Resolve<IMessenger>(), pickers.Settings, c.Resolve<TBrushTypeHelper>(), c.Resolve<TBrushMethodHelper>(),
      pickers.Colors, nullptr,
      [pickers](TBrushPresetPicker Picker, QWidget* Parent, std::function<void()>& Refresh) -> QWidget* {
        return MakeBrushPickerRow(pickers, Picker, Parent, Refresh);
      });
  // The services go in after construction because the menu was built in the constructor;
  // SetupTexts then sets FLocalized, so sections made later are translated too.
  frame->SetMenuServices(std::move(menu));
  frame->SetupTexts(localization);
  return frame;
}

}  // namespace velvorin
