/*
 * Builds the preset manager dialog, its session entry for view styles, and the object that opens
 * it. A type combo box picks one of six selector frames in a stacked widget. The page's bottom
 * buttons and popup menu pass the frame's selection to that page's helper service, always through
 * ExecuteAction. FUpdateCount is raised while the window changes itself, so signal handlers and
 * actions that fire during those changes return at once. View styles live in one process-wide
 * object: the session entry loads and saves it under fixed keys, new windows apply it to their
 * frames, and menu choices write back into it.
 */
#include "ui/dialogs/presets/PresetManagerForm.h"

#include <QApplication>
#include <QPushButton>
#include <optional>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "services/Log.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "platform/ui/SvgImageList.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"

namespace velvorin {

namespace {

using TPage = TPresetSelectorPreset;
using V = TQDLPresetViewStyle;

// Combo box index i stands for Pages[i], and PageCaptions lists its captions in the same order.
// ShowPreset sets the box index to int(Page), so this order must also match the enum's numeric
// values.
constexpr TPage Pages[] = {TPage::Brushes, TPage::Paper, TPage::Imagestamp,
                           TPage::Captured, TPage::Gradient, TPage::CustomShape};
constexpr const char* PageCaptions[] = {"Brushes", "Paper", "Imagestamp", "Captured", "Gradient", "Custom Shape"};

// The session keys of the seven styles, and where each lives.
struct TStyleKey {
  // The session key under which the style is saved and loaded.
  const char* Key;
  // Pointer to a style field; styles.*key.Style reads or assigns that field of the shared styles
  // object.
  TQDLPresetViewStyle TPresetManagerViewStyles::*Style;
};
// LoadValues and SaveValues both walk this one table, so every key that is saved is also read
// back.
constexpr TStyleKey StyleKeys[] = {
    {"PresetManager.CategoryViewStyle", &TPresetManagerViewStyles::Category},
    {"PresetManager.VariantViewStyle", &TPresetManagerViewStyles::Variant},
    {"PresetManager.PaperViewStyle", &TPresetManagerViewStyles::Paper},
    {"PresetManager.ImagestampViewStyle", &TPresetManagerViewStyles::Imagestamp},
    {"PresetManager.CapturedViewStyle", &TPresetManagerViewStyles::Captured},
    {"PresetManager.GradientViewStyle", &TPresetManagerViewStyles::Gradient},
    {"PresetManager.CustomShapeViewStyle", &TPresetManagerViewStyles::CustomShape},
};

// The speed buttons of the bottom rows: name suffix, image of the shared button
// images, hint.
struct TSpeedButtonRow {
  const char* Name;
  // Index into the shared button image list; ButtonImage gives a null icon when that list is
  // absent.
  int Image;
  const char* Hint;
};
// Each entry is built twice, prefixed "Primary" and "Secondary", which gives names such as
// PrimaryMoveUpBtn that the constructor's bind calls look up.
constexpr TSpeedButtonRow SpeedButtons[] = {
    {"MoveUpBtn", 2, "Move up"}, {"MoveDownBtn", 3, "Move down"}, {"RenameBtn", 61, "Rename preset"},
    {"DeleteBtn", 6, "Delete preset"}};

// The menu of one page: key, caption, and what a click does ("-" a separator).
struct TMenuRow {
  const char* Key;
  const char* Caption;
  // Null for a separator row (caption "-") and for a submenu heading.
  std::function<void(TPresetManagerForm&)> Click;
};

// Gives a null QIcon when the shared resources or their button image list are missing; the menu
// button then falls back to a drawn arrow.
QIcon ButtonImage(int Index) {
  TSharedResources* shared = TSharedResources::Instance();
  return shared && shared->ButtonImages ? shared->ButtonImages->Icon(Index) : QIcon();
}

}  // namespace

// --- the session's styles ---

TPresetManagerViewStyles& TPresetManagerViewStyles::Current() {
  // Function-local static: a single instance per process, built on first use and shared by the
  // session entry and every window.
  static TPresetManagerViewStyles styles;
  return styles;
}

// Brushes, and any value outside the listed cases, fall through to Variant; the Brushes page keeps
// Category separately, and callers reach it directly.
TQDLPresetViewStyle& TPresetManagerViewStyles::Of(TPresetSelectorPreset Page) {
  switch (Page) {
    case TPage::Paper: return Paper;
    case TPage::Imagestamp: return Imagestamp;
    case TPage::Captured: return Captured;
    case TPage::Gradient: return Gradient;
    case TPage::CustomShape: return CustomShape;
    case TPage::Brushes: break;
  }
  return Variant;
}

// Only keys that are present and non-empty change a style; EnumFromNameDef gets the current value
// as its default. If an exception escapes, styles assigned before it keep their new values and
// false is returned.
bool TPresetManagerSession::LoadValues(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    TPresetManagerViewStyles& styles = TPresetManagerViewStyles::Current();
    for (const TStyleKey& key : StyleKeys) {
      const auto it = Values->find(key.Key);
      // A name that is no style keeps the style as it was.
      if (it != Values->end() && !it->second.empty())
        styles.*key.Style = EnumFromNameDef(it->second, styles.*key.Style);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Writes all seven keys every time, replacing any values already in the map.
bool TPresetManagerSession::SaveValues(TSessionValues* Values) {
  if (!Values) return false;
  try {
    const TPresetManagerViewStyles& styles = TPresetManagerViewStyles::Current();
    for (const TStyleKey& key : StyleKeys) (*Values)[key.Key] = EnumName(styles.*key.Style);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Each service is resolved on its own. The window checks the messenger, localization, error
// handler and helpers for null before it calls them; Presets and Preview are only passed on to the
// frames.
TPresetManagerFormServices TPresetManagerFormServices::From(TContainer& Container) {
  TPresetManagerFormServices s;
  s.Messenger = Container.Resolve<IMessenger>();
  s.Presets = Container.Resolve<IPresets>();
  s.Preview = Container.Resolve<IPresetPreview>();
  s.Localization = Container.Resolve<ILocalization>();
  s.ErrorHandler = Container.Resolve<IErrorHandler>();
  s.ImportExport = Container.Resolve<IPresetManagerImportExportHelper>();
  s.Brushes = Container.Resolve<IPresetManagerBrushesHelper>();
  s.Paper = Container.Resolve<IPresetManagerPaperHelper>();
  s.Imagestamp = Container.Resolve<IPresetManagerImagestampHelper>();
  s.Captured = Container.Resolve<IPresetManagerCapturedHelper>();
  s.Gradient = Container.Resolve<IPresetManagerGradientHelper>();
  s.CustomShape = Container.Resolve<IPresetManagerCustomShapeHelper>();
  return s;
}

// --- the window ---

TPresetManagerForm::TPresetManagerForm(TPresetManagerFormServices Services, QWidget* Parent)
    : QDialog(Parent), FServices(std::move(Services)) {
  setObjectName(QStringLiteral("PresetManagerForm"));
  // Without a localization service the English text is shown as written.
  const auto tr = [this](const char* Text) {
    return QString::fromStdString(FServices.Localization ? FServices.Localization->TranslateText(Text) : Text);
  };
  setWindowTitle(tr("Preset Manager"));
  // No border icons: OK and Esc close the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Starts at 632 by 550 and can shrink no further than 520 by 450.
  resize(ClientWidth, ClientHeight);
  setMinimumSize(520, 450);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 8, 0);
  outer->setSpacing(0);

  auto* content = new QVBoxLayout();
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);
  auto* top = new QHBoxLayout();
  top->setContentsMargins(8, 8, 16, 8);
  top->setSpacing(4);
  auto* label = new QLabel(tr("Preset type:"), this);
  label->setObjectName(QStringLiteral("Label1"));
  top->addWidget(label);
  FPresetBox = new TQDLComboBox(this);
  FPresetBox->setObjectName(QStringLiteral("PresetBox"));
  FPresetBox->setFixedSize(200, 22);
  for (const char* caption : PageCaptions) FPresetBox->addItem(tr(caption));
  top->addWidget(FPresetBox);
  FMenuBtn = new TQDLPopupMenuButton(this);
  FMenuBtn->setObjectName(QStringLiteral("MenuBtn"));
  FMenuBtn->setFixedSize(21, 20);
  FMenuBtn->setIcon(ButtonImage(16));
  FMenuBtn->setIconSize(QSize(16, 16));
  // A missing image gives the button a down arrow, so it is never blank.
  if (FMenuBtn->icon().isNull()) FMenuBtn->setArrowType(Qt::DownArrow);
  top->addWidget(FMenuBtn);
  top->addStretch(1);
  content->addLayout(top);

  FSelectorLayout = new QStackedWidget(this);
  FSelectorLayout->setObjectName(QStringLiteral("SelectorLayout"));
  FSelectorLayout->setContentsMargins(8, 0, 16, 0);
  content->addWidget(FSelectorLayout, 1);

  FBottomLayout = new QWidget(this);
  FBottomLayout->setObjectName(QStringLiteral("BottomLayout"));
  // 22 for the button height plus the row's 2 top and 8 bottom margins set below, giving 32
  // pixels.
  FBottomLayout->setFixedHeight(22 + 2 + 8);
  auto* bottom = new QHBoxLayout(FBottomLayout);
  bottom->setContentsMargins(8, 2, 16, 8);
  bottom->setSpacing(0);
  // Builds both button rows with the same four buttons. The primary row gets a 4-pixel right
  // margin to keep the two rows apart.
  for (const char* prefix : {"Primary", "Secondary"}) {
    auto* row = new QWidget(FBottomLayout);
    row->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Layout"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, std::string(prefix) == "Primary" ? 4 : 0, 0);
    buttons->setSpacing(0);
    for (const TSpeedButtonRow& b : SpeedButtons) {
      auto* button = new TQDLTransparentSpeedButton(row);
      button->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(b.Name));
      button->setFixedSize(23, 22);
      button->setIcon(ButtonImage(b.Image));
      button->setIconSize(QSize(16, 16));
      button->setToolTip(tr(b.Hint));
      buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // The secondary row is hidden on every page but Brushes; see ShowPreset.
    const bool primary = std::string(prefix) == "Primary";
    // The primary row keeps to the left when it is alone on the page.
    if (primary)
      bottom->addWidget(row, 0, Qt::AlignLeft);
    else
      bottom->addWidget(row, 1);
    (primary ? FPrimaryLayout : FSecondaryLayout) = row;
  }
  content->addWidget(FBottomLayout);
  outer->addLayout(content, 1);

  auto* column = new QVBoxLayout();
  column->setContentsMargins(0, 6, 0, 8);
  column->setSpacing(0);
  // Gap is the space above each button: OK sits at the top, Import 15 pixels below it, and Export
  // 5 pixels below Import.
  const auto addButton = [&](const char* Name, const char* Caption, int Gap) {
    auto* button = new QPushButton(tr(Caption), this);
    button->setObjectName(QString::fromLatin1(Name));
    button->setFixedSize(100, 22);
    column->addSpacing(Gap);
    column->addWidget(button);
    return button;
  };
  QPushButton* ok = addButton("OkBtn", "OK", 0);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Runs through ExecuteAction, so an error is reported and a click during another action is
  // ignored.
  connect(addButton("ImportBtn", "Import...", 15), &QPushButton::clicked, this, [this] {
    ExecuteAction([this] {
      if (FServices.ImportExport) FServices.ImportExport->ImportPresets();
    });
  });
  // Export works out the preset kind and the selected id before it hands the work to
  // ExecuteAction.
  connect(addButton("ExportBtn", "Export...", 5), &QPushButton::clicked, this, [this] { Export(); });
  column->addStretch(1);
  outer->addLayout(column);

  // Button looks the name up among the speed buttons built above, as prefix plus row name; the
  // click then runs through ExecuteAction.
  const auto bind = [this](const char* Name, std::function<void()> Action) {
    connect(Button(Name), &QAbstractButton::clicked, this, [this, Action] { ExecuteAction(Action); });
  };
  bind("PrimaryMoveUpBtn", [this] { Arrange(false, true); });
  bind("PrimaryMoveDownBtn", [this] { Arrange(false, false); });
  bind("PrimaryRenameBtn", [this] { Rename(false); });
  bind("PrimaryDeleteBtn", [this] { Delete(false); });
  bind("SecondaryMoveUpBtn", [this] { Arrange(true, true); });
  bind("SecondaryMoveDownBtn", [this] { Arrange(true, false); });
  bind("SecondaryRenameBtn", [this] { Rename(true); });
  bind("SecondaryDeleteBtn", [this] { Delete(true); });

  // The menus have to exist first, because ShowPreset inside CreateSelectorFrames attaches
  // PageMenu(Page) to the menu button. The raised count makes ExecuteAction ignore anything the
  // frames trigger while they are built and styled.
  CreateMenus();
  ++FUpdateCount;
  CreateSelectorFrames();
  --FUpdateCount;
  // Connected only after the frames exist. It skips index changes the window makes itself
  // (ShowPreset raises the count) and the -1 index of an empty box.
  connect(FPresetBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (FUpdateCount != 0 || Index < 0) return;
    ++FUpdateCount;
    ShowPreset(Pages[Index]);
    --FUpdateCount;
  });
  // Either selector message re-evaluates the Rename and Delete buttons, with UpdateButtons run
  // through Synchronize.
  if (FServices.Messenger)
    FMessageSubscriptions.Subscribe(*FServices.Messenger,
                                    MakeListener<TMessage>([this](const void*, const TMessage&) {
                                      Synchronize([this] { UpdateButtons(); });
                                    }),
                                    {MessageClassOf<TBrushesSelectorChangedMessage>(),
                                     MessageClassOf<TPresetSelectorChangedMessage>()});
  ok->setFocus();
}

// Unsubscribes under the same condition that subscribed in the constructor.
TPresetManagerForm::~TPresetManagerForm() {
  if (FServices.Messenger) FMessageSubscriptions.Unsubscribe(*FServices.Messenger);
}

// Each page gets one frame: a brush selector for Brushes and a generic preset selector for the
// rest. Adding a frame to the stacked widget makes the stacked widget its parent.
void TPresetManagerForm::CreateSelectorFrames() {
  const TPresetSelectorServices services{FServices.Messenger, FServices.Presets, FServices.Preview};
  for (TPage page : Pages) {
    QWidget* frame = page == TPage::Brushes ? static_cast<QWidget*>(new TBrushSelectorFrame(services, true))
                                            : new TPresetSelectorFrame(services, page, true);
    FSelectorLayout->addWidget(frame);
    FSelectorFrames[page] = frame;
  }
  // Starts on Brushes, then applies the session's styles to all frames.
  ShowPreset(TPage::Brushes);
  ApplySessionStyles();
}

// A frame that does not implement the selector interface is left unstyled.
void TPresetManagerForm::ApplySessionStyles() {
  TPresetManagerViewStyles& styles = TPresetManagerViewStyles::Current();
  if (auto* brushes = dynamic_cast<IBrushesSelector*>(Frame(TPage::Brushes))) {
    brushes->SetCategoryViewStyle(styles.Category);
    brushes->SetVariantViewStyle(styles.Variant);
  }
  for (TPage page : {TPage::Paper, TPage::Imagestamp, TPage::Captured, TPage::Gradient, TPage::CustomShape})
    if (auto* selector = dynamic_cast<IPresetSelector*>(Frame(page))) selector->SetViewStyle(styles.Of(page));
}

// Null for a page that has no frame.
QWidget* TPresetManagerForm::Frame(TPresetSelectorPreset Page) const {
  const auto it = FSelectorFrames.find(Page);
  return it == FSelectorFrames.end() ? nullptr : it->second;
}

// Recursive findChild by object name. Callers use the result without a null check, so every name
// passed must be one created in the constructor.
QAbstractButton* TPresetManagerForm::Button(const char* Name) const {
  return findChild<QAbstractButton*>(QString::fromLatin1(Name));
}

// The raised count keeps the box's index signal from calling back into ShowPreset. Export is
// disabled on CustomShape, which has no export kind, and the menu button switches to the page's
// own menu.
void TPresetManagerForm::ShowPreset(TPresetSelectorPreset Page) {
  ++FUpdateCount;
  FPresetBox->setCurrentIndex(int(Page));
  --FUpdateCount;
  if (QWidget* frame = Frame(Page)) FSelectorLayout->setCurrentWidget(frame);
  Button("ExportBtn")->setEnabled(Page != TPage::CustomShape);
  FSecondaryLayout->setVisible(Page == TPage::Brushes);
  UpdateButtons();
  FMenuBtn->setMenu(PageMenu(Page));
}

// An index outside Pages, such as -1, counts as Brushes.
TPresetSelectorPreset TPresetManagerForm::GetCurrentPreset() const {
  const int index = FPresetBox->currentIndex();
  return index >= 0 && index < int(std::size(Pages)) ? Pages[index] : TPage::Brushes;
}

// A frame without IPresetSelector gives a default TGUID.
TGUID TPresetManagerForm::GetSelectedPreset() const {
  auto* selector = dynamic_cast<IPresetSelector*>(Frame(GetCurrentPreset()));
  return selector ? selector->GetValue() : TGUID{};
}

// Meaningful on the Brushes page; other frames give a default TGUID unless they implement
// IBrushesSelector.
TGUID TPresetManagerForm::GetSelectedCategory() const {
  auto* selector = dynamic_cast<IBrushesSelector*>(Frame(GetCurrentPreset()));
  return selector ? selector->GetCategory() : TGUID{};
}

TGUID TPresetManagerForm::GetSelectedVariant() const {
  auto* selector = dynamic_cast<IBrushesSelector*>(Frame(GetCurrentPreset()));
  return selector ? selector->GetVariant() : TGUID{};
}

// Brushes has no item helper; its operations go through FServices.Brushes, which has its own
// interface.
IPresetManagerItemHelper* TPresetManagerForm::PageHelper(TPresetSelectorPreset Page) const {
  switch (Page) {
    case TPage::Paper: return FServices.Paper.get();
    case TPage::Imagestamp: return FServices.Imagestamp.get();
    case TPage::Captured: return FServices.Captured.get();
    case TPage::Gradient: return FServices.Gradient.get();
    case TPage::CustomShape: return FServices.CustomShape.get();
    case TPage::Brushes: break;
  }
  return nullptr;
}

// Every Rename and Delete button starts disabled. On Brushes the primary row acts on the selected
// category and the secondary row on the variant; on other pages only the primary row is set, and
// the move buttons are never touched here.
void TPresetManagerForm::UpdateButtons() {
  const TPage page = GetCurrentPreset();
  bool primaryRename = false, primaryDelete = false, secondaryRename = false, secondaryDelete = false;
  if (page == TPage::Brushes) {
    if (const auto& brushes = FServices.Brushes) {
      const TGUID category = GetSelectedCategory(), variant = GetSelectedVariant();
      primaryRename = brushes->CanRename(category);
      primaryDelete = brushes->CanDelete(category);
      secondaryRename = brushes->CanRename(variant);
      secondaryDelete = brushes->CanDelete(variant);
    }
  } else if (IPresetManagerItemHelper* helper = PageHelper(page)) {
    const TGUID item = GetSelectedPreset();
    primaryRename = helper->CanRename(item);
    primaryDelete = helper->CanDelete(item);
  }
  Button("PrimaryRenameBtn")->setEnabled(primaryRename);
  Button("PrimaryDeleteBtn")->setEnabled(primaryDelete);
  Button("SecondaryRenameBtn")->setEnabled(secondaryRename);
  Button("SecondaryDeleteBtn")->setEnabled(secondaryDelete);
}

// A nonzero count means another action or a self-update is running, so the new one is dropped, not
// queued. A std::exception is logged and shown, the count is restored, and the buttons are then
// refreshed from the new selection.
void TPresetManagerForm::ExecuteAction(const std::function<void()>& Action) {
  if (FUpdateCount != 0) return;
  ++FUpdateCount;
  try {
    Action();
  } catch (const std::exception& e) {
    TLog<TPresetManagerForm>::Error(e.what());
    if (FServices.ErrorHandler) FServices.ErrorHandler->ShowError(TErrorCode::ExecuteCommand, false, e.what());
  }
  --FUpdateCount;
  UpdateButtons();
}

// On Brushes, Secondary picks the variant and primary the category. Other pages have only a
// primary item, so Secondary does nothing there.
void TPresetManagerForm::Rename(bool Secondary) {
  const TPage page = GetCurrentPreset();
  if (page == TPage::Brushes) {
    if (!FServices.Brushes) return;
    if (Secondary)
      FServices.Brushes->RenameVariant(GetSelectedVariant());
    else
      FServices.Brushes->RenameCategory(GetSelectedCategory());
  } else if (IPresetManagerItemHelper* helper = PageHelper(page)) {
    if (!Secondary) helper->Rename(GetSelectedPreset());
  }
}

void TPresetManagerForm::Delete(bool Secondary) {
  const TPage page = GetCurrentPreset();
  if (page == TPage::Brushes) {
    if (!FServices.Brushes) return;
    if (Secondary)
      FServices.Brushes->DeleteVariant(GetSelectedVariant());
    else
      FServices.Brushes->DeleteCategory(GetSelectedCategory());
  } else if (IPresetManagerItemHelper* helper = PageHelper(page)) {
    if (!Secondary) helper->Delete(GetSelectedPreset());
  }
}

// Moves the item one place; Up picks OneUp, otherwise OneDown. The page and row are chosen the
// same way as in Rename.
void TPresetManagerForm::Arrange(bool Secondary, bool Up) {
  const TPage page = GetCurrentPreset();
  if (page == TPage::Brushes) {
    if (!FServices.Brushes) return;
    const auto position = Up ? TBrushLibraryArrangePosition::OneUp : TBrushLibraryArrangePosition::OneDown;
    if (Secondary)
      FServices.Brushes->ArrangeVariant(GetSelectedVariant(), position);
    else
      FServices.Brushes->ArrangeCategory(GetSelectedCategory(), position);
  } else if (IPresetManagerItemHelper* helper = PageHelper(page)) {
    if (!Secondary)
      helper->Arrange(GetSelectedPreset(),
                      Up ? TPresetLibraryArrangePosition::OneUp : TPresetLibraryArrangePosition::OneDown);
  }
}

// CustomShape has no exporter kind and returns here. Brushes exports the selected variant, not the
// category. The id is captured before the action runs.
void TPresetManagerForm::Export() {
  const TPage page = GetCurrentPreset();
  std::optional<TPresetsExporterPreset> kind;
  switch (page) {
    case TPage::Brushes: kind = TPresetsExporterPreset::Brush; break;
    case TPage::Paper: kind = TPresetsExporterPreset::Paper; break;
    case TPage::Imagestamp: kind = TPresetsExporterPreset::Imagestamp; break;
    case TPage::Captured: kind = TPresetsExporterPreset::Captured; break;
    case TPage::Gradient: kind = TPresetsExporterPreset::Gradient; break;
    case TPage::CustomShape: break;
  }
  if (!kind) return;
  const TGUID id = page == TPage::Brushes ? GetSelectedVariant() : GetSelectedPreset();
  ExecuteAction([this, kind, id] {
    if (FServices.ImportExport) FServices.ImportExport->ExportPreset(*kind, id);
  });
}

// Brushes styles go through SetBrushStyle instead.
void TPresetManagerForm::SetPageStyle(TQDLPresetViewStyle Style) {
  const TPage page = GetCurrentPreset();
  if (page == TPage::Brushes) return;
  if (auto* selector = dynamic_cast<IPresetSelector*>(Frame(page))) selector->SetViewStyle(Style);
  // The value asked for is kept, even when the frame ignored it.
  TPresetManagerViewStyles::Current().Of(page) = Style;
}

// Category picks the category list; otherwise the variant list. The session style is kept even
// when no brush frame exists.
void TPresetManagerForm::SetBrushStyle(bool Category, TQDLPresetViewStyle Style) {
  auto* brushes = dynamic_cast<IBrushesSelector*>(Frame(TPage::Brushes));
  if (Category) {
    if (brushes) brushes->SetCategoryViewStyle(Style);
    TPresetManagerViewStyles::Current().Category = Style;
  } else {
    if (brushes) brushes->SetVariantViewStyle(Style);
    TPresetManagerViewStyles::Current().Variant = Style;
  }
}

// Null for a page that has no menu.
QMenu* TPresetManagerForm::PageMenu(TPresetSelectorPreset Page) const {
  const auto it = FMenus.find(Page);
  return it == FMenus.end() ? nullptr : it->second;
}

// Keys are the row keys of the menu table, including separators and submenu headings.
QAction* TPresetManagerForm::MenuItem(const char* Key) const {
  const auto it = FItems.find(Key);
  return it == FItems.end() ? nullptr : it->second;
}

// run wraps a row's action in ExecuteAction. brushes binds a brush-helper member taking one TGUID,
// and Category picks whether it gets the selected category or the selected variant.
void TPresetManagerForm::CreateMenus() {
  using F = TPresetManagerForm;
  const auto run = [](std::function<void(F&)> Action) {
    return [Action](F& Form) { Form.ExecuteAction([&Form, Action] { Action(Form); }); };
  };
  const auto brushes = [run](void (IPresetManagerBrushesHelper::*Operation)(const TGUID&), bool Category) {
    return run([Operation, Category](F& Form) {
      if (Form.FServices.Brushes)
        (Form.FServices.Brushes.get()->*Operation)(Category ? Form.GetSelectedCategory() : Form.GetSelectedVariant());
    });
  };
  const auto style = [](TQDLPresetViewStyle Style) { return [Style](F& Form) { Form.SetPageStyle(Style); }; };
  const auto brushStyle = [](bool Category, TQDLPresetViewStyle Style) {
    return [Category, Style](F& Form) { Form.SetBrushStyle(Category, Style); };
  };
  const auto rename = run([](F& Form) { Form.Rename(false); });
  const auto remove = run([](F& Form) { Form.Delete(false); });
  // Making and editing presets of a page, beside the rename and delete of every page.
  const auto paperSave = run([](F& Form) {
    if (Form.FServices.Paper) Form.FServices.Paper->SaveAs(Form.GetSelectedPreset());
  });
  const auto capturedGenerate = run([](F& Form) {
    if (Form.FServices.Captured) Form.FServices.Captured->Generate();
  });
  const auto gradientEdit = run([](F& Form) {
    if (Form.FServices.Gradient) Form.FServices.Gradient->Edit(Form.GetSelectedPreset());
  });
  const auto gradientSave = run([](F& Form) {
    if (Form.FServices.Gradient) Form.FServices.Gradient->SaveAs(Form.GetSelectedPreset());
  });
  using B = IPresetManagerBrushesHelper;
  const std::vector<std::pair<TPage, std::vector<TMenuRow>>> menus = {
      {TPage::Brushes,
       {{"MenuBrushesRenameVariant", "Rename Variant...", brushes(&B::RenameVariant, false)},
        {"MenuBrushesMoveVariant", "Move Variant...", brushes(&B::MoveVariant, false)},
        {"MenuBrushesDeleteVariant", "Delete Variant", brushes(&B::DeleteVariant, false)},
        {"MenuBrushesSetDefaultVariant", "Set Default Variant", brushes(&B::SetDefaultVariant, false)},
        {"MenuBrushesSaveVariant", "Save Variant...", brushes(&B::SaveVariantAs, false)},
        {"MenuBrushesSeparator1", "-", nullptr},
        {"MenuBrushesRenameCategory", "Rename Category...", brushes(&B::RenameCategory, true)},
        {"MenuBrushesDeleteCategory", "Delete Category", brushes(&B::DeleteCategory, true)},
        {"MenuBrushesSeparator2", "-", nullptr},
        {"MenuBrushesCategoryView", "Category View", nullptr},
        {"MenuBrushesCategoryViewList", "List", brushStyle(true, V::List)},
        {"MenuBrushesCategoryViewThumbnail", "Thumbnail", brushStyle(true, V::Icons)},
        {"MenuBrushesVariantView", "Variant View", nullptr},
        {"MenuBrushesVariantViewList", "List", brushStyle(false, V::List)},
        {"MenuBrushesVariantViewThumbnail", "Thumbnail", brushStyle(false, V::Icons)},
        {"MenuBrushesVariantViewStrokeThumbnail", "Stroke Thumbnail", brushStyle(false, V::Detailed)},
        {"MenuBrushesSeparator3", "-", nullptr},
        {"MenuBrushesRestoreDefaultVariant", "Restore Default Variant", brushes(&B::RestoreDefaultVariant, false)},
        {"MenuBrushesRestoreAllDefaultVariants", "Restore All Default Variants", run([](F& Form) {
           if (Form.FServices.Brushes) Form.FServices.Brushes->RestoreAllDefaultVariants();
         })}}},
      {TPage::Paper,
       {{"MenuPaperRename", "Rename Paper...", rename},
        {"MenuPaperDelete", "Delete Paper", remove},
        {"MenuPaperSave", "Save Paper...", paperSave},
        {"MenuPaperSeparator1", "-", nullptr},
        {"MenuPaperViewList", "List", style(V::List)},
        {"MenuPaperViewThumbnail", "Thumbnail", style(V::Icons)}}},
      {TPage::Imagestamp,
       {{"MenuImagestampRename", "Rename Imagestamp...", rename},
        {"MenuImagestampDelete", "Delete Imagestamp", remove},
        {"MenuImagestampSeparator1", "-", nullptr},
        {"MenuImagestampViewList", "List", style(V::List)},
        {"MenuImagestampViewThumbnail", "Thumbnail", style(V::Icons)}}},
      {TPage::Captured,
       {{"MenuCapturedRename", "Rename Captured...", rename},
        {"MenuCapturedDelete", "Delete Captured", remove},
        {"MenuCapturedGenerate", "Generate Captured...", capturedGenerate},
        {"MenuCapturedSeparator1", "-", nullptr},
        {"MenuCapturedViewList", "List", style(V::List)},
        {"MenuCapturedViewThumbnail", "Thumbnail", style(V::Icons)}}},
      {TPage::Gradient,
       {{"MenuGradientRename", "Rename Gradient...", rename},
        {"MenuGradientDelete", "Delete Gradient", remove},
        {"MenuGradientEdit", "Edit Gradient...", gradientEdit},
        {"MenuGradientSave", "Save Gradient...", gradientSave},
        {"MenuGradientSeparator1", "-", nullptr},
        {"MenuGradientViewList", "List", style(V::List)},
        {"MenuGradientViewThumbnail", "Thumbnail", style(V::Icons)}}},
      {TPage::CustomShape,
       {{"MenuCustomShapeRename", "Rename Custom Shape...", rename},
        {"MenuCustomShapeDelete", "Delete Custom Shape", remove},
        {"MenuCustomShapeSeparator1", "-", nullptr},
        {"MenuCustomShapeViewList", "List", style(V::List)},
        {"MenuCustomShapeViewThumbnail", "Thumbnail", style(V::Icons)}}},
  };
  // A row without Click becomes a submenu heading on the top menu, and later rows go into that
  // submenu until the next separator. So "Category View" holds List and Thumbnail, "Variant View"
  // holds three rows, and Separator3 returns to the top menu.
  for (const auto& [page, rows] : menus) {
    auto* menu = new TQDLPopupMenu(this);
    menu->setObjectName(QString::fromStdString(EnumName(page) + "PopupMenu"));
    QMenu* target = menu;
    for (const TMenuRow& row : rows) {
      const std::string key = row.Key;
      const QString caption =
          QString::fromStdString(FServices.Localization ? FServices.Localization->TranslateText(row.Caption) : row.Caption);
      // Compares the untranslated caption, so a translated "-" still marks a separator.
      if (std::string(row.Caption) == "-") {
        target = menu;
        // Separators are also stored under their keys, so MenuItem finds them too.
        FItems[key] = menu->addSeparator();
        continue;
      }
      if (!row.Click) {  // a submenu: the rows up to the next separator go under it
        auto* submenu = new TQDLPopupMenu(menu);
        auto* item = new TQDLMenuItem(caption, menu);
        item->SetSubMenu(submenu);
        menu->addAction(item);
        FItems[key] = item;
        target = submenu;
        continue;
      }
      // A checkable item has no action group, so PreparePageMenu sets the check marks by hand each
      // time the menu opens.
      auto* item = new TQDLMenuItem(caption, target);
      item->setObjectName(QString::fromStdString(key));
      // Only the view items carry a check mark.
      item->setCheckable(caption == QStringLiteral("List") || key.find("View") != std::string::npos);
      const auto click = row.Click;
      // Click is copied into the slot, so it stays valid after the table is gone.
      connect(item, &QAction::triggered, this, [this, click] { click(*this); });
      target->addAction(item);
      FItems[key] = item;
    }
    // Enabled and checked states are worked out again each time the menu opens, never cached.
    connect(menu, &QMenu::aboutToShow, this, [this, page = page] { PreparePageMenu(page); });
    FMenus[page] = menu;
  }
}

// States are read from the current selection and the frame's actual style, not from the session
// styles.
void TPresetManagerForm::PreparePageMenu(TPresetSelectorPreset Page) {
  const auto set = [this](const char* Key, bool Enabled) {
    if (QAction* item = MenuItem(Key)) item->setEnabled(Enabled);
  };
  const auto check = [this](const char* Key, bool Checked) {
    if (QAction* item = MenuItem(Key)) item->setChecked(Checked);
  };
  if (Page == TPage::Brushes) {
    const auto& helper = FServices.Brushes;
    const TGUID variant = GetSelectedVariant(), category = GetSelectedCategory();
    // Move Variant follows the delete permission, Set Default follows CanSave, and Save needs only
    // a non-default variant id.
    const bool deleteVariant = helper && helper->CanDelete(variant);
    set("MenuBrushesRenameVariant", helper && helper->CanRename(variant));
    set("MenuBrushesDeleteVariant", deleteVariant);
    set("MenuBrushesMoveVariant", deleteVariant);
    set("MenuBrushesSetDefaultVariant", helper && helper->CanSave(variant));
    set("MenuBrushesSaveVariant", helper && !(variant == TGUID{}));
    set("MenuBrushesRenameCategory", helper && helper->CanRename(category));
    set("MenuBrushesDeleteCategory", helper && helper->CanDelete(category));
    auto* brushes = dynamic_cast<IBrushesSelector*>(Frame(TPage::Brushes));
    // With no brush frame, both lists show as List.
    const V categoryStyle = brushes ? brushes->GetCategoryViewStyle() : V::List;
    const V variantStyle = brushes ? brushes->GetVariantViewStyle() : V::List;
    check("MenuBrushesCategoryViewList", categoryStyle == V::List);
    // Any style other than List checks Thumbnail, so a Detailed category style shows as Thumbnail.
    check("MenuBrushesCategoryViewThumbnail", categoryStyle != V::List);
    check("MenuBrushesVariantViewList", variantStyle == V::List);
    check("MenuBrushesVariantViewThumbnail", variantStyle == V::Icons);
    check("MenuBrushesVariantViewStrokeThumbnail", variantStyle == V::Detailed);
    return;
  }
  // The keys are built from the enum name: for example, Paper gives "MenuPaper" + "Rename" =
  // "MenuPaperRename". EnumName must produce the same spellings as the table.
  const std::string prefix = "Menu" + EnumName(Page);
  IPresetManagerItemHelper* helper = PageHelper(Page);
  const TGUID item = GetSelectedPreset();
  set((prefix + "Rename").c_str(), helper && helper->CanRename(item));
  set((prefix + "Delete").c_str(), helper && helper->CanDelete(item));
  // Pages without a Save or Edit row, such as Imagestamp, have no such key, so MenuItem returns
  // null and set does nothing.
  for (const char* suffix : {"Save", "Edit"}) set((prefix + suffix).c_str(), helper && !(item == TGUID{}));
  auto* selector = dynamic_cast<IPresetSelector*>(Frame(Page));
  const V style = selector ? selector->GetViewStyle() : V::List;
  check((prefix + "ViewList").c_str(), style == V::List);
  // As on the Brushes page, any style other than List checks Thumbnail.
  check((prefix + "ViewThumbnail").c_str(), style != V::List);
}

// The primary row takes half the bottom area's width, so a 600-pixel bottom area gives it 300
// pixels. The secondary row stretches over the rest.
void TPresetManagerForm::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  FPrimaryLayout->setFixedWidth(FBottomLayout->width() / 2);
}

// --- the access objects ---

void TPresetManagerFormAccess::Show() {
  // Returns without showing anything once the container has been released.
  TLog<TPresetManagerFormAccess>::Info("Showing");
  const auto container = FContainer.lock();
  if (!container) return;
  // Services are resolved once per Show, so each window gets a fresh set.
  const TPresetManagerFormServices services = TPresetManagerFormServices::From(*container);
  Synchronize([&services] {
    // The window lives on the stack, parented to the active window, and is destroyed as soon as
    // ExecModal returns.
    TPresetManagerForm window(services, QApplication::activeWindow());
    ExecModal(window);
  });
}

}  // namespace velvorin
