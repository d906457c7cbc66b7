/*
 * Builds the widgets that list presets for the selectors. A single-library frame uses one preset
 * view, and the brush frame uses a category view plus a variant view that lists the selected
 * category's variants. Views pull their content through callbacks for count, id at an index, item
 * text and preview. A selection made by the user goes out as a messenger message. Library messages
 * are handed to the main thread and reselect, update or rebuild the views. Change callbacks are
 * attached only after the first build, so building never counts as a user choice. The factory
 * picks the frame class by preset kind.
 */
#include "ui/dialogs/presets/PresetSelectorFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/Thread.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "services/Log.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PresetView.h"
#include "ui/dialogs/presets/MenuSelectorFrame.h"
#include "ui/dialogs/presets/PresetImages.h"
#include "ui/dialogs/presets/ToolSelectorFrame.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

namespace {

using Source = TQDLPresetViewItemPreviewSource;

// Takes over the surface and writes the image's size to the out parameter.
QImage Picture(std::unique_ptr<TBitmapSurface> Surface, QSize& Size) {
  QImage image = PresetImage(Surface.get());
  Size = image.size();
  return image;
}

// The item library's two message classes.
template <class TItemChanged, class TActiveChanged>
std::vector<TMessageClass> Classes() {
  // Item-changed first, then active-changed. These are the two classes the single-library frame
  // handles.
  return {MessageClassOf<TItemChanged>(), MessageClassOf<TActiveChanged>()};
}

std::vector<TMessageClass> MessageClassesOf(TPresetSelectorPreset Preset) {
  using P = TPresetSelectorPreset;
  switch (Preset) {
    case P::Paper: return Classes<TPaperItemChangedMessage, TPaperLibraryActiveChangedMessage>();
    case P::Imagestamp: return Classes<TImagestampItemChangedMessage, TImagestampLibraryActiveChangedMessage>();
    case P::Captured: return Classes<TCapturedItemChangedMessage, TCapturedLibraryActiveChangedMessage>();
    case P::Gradient: return Classes<TGradientItemChangedMessage, TGradientLibraryActiveChangedMessage>();
    case P::CustomShape: return Classes<TCustomShapeItemChangedMessage, TCustomShapeLibraryActiveChangedMessage>();
    // The brush frame subscribes to its own brush message classes.
    case P::Brushes: return {};
  }
  return {};
}

// Runs a reaction to a library message on the main thread, whoever sent it.
template <class F>
void OnMainThread(F&& Reaction) {
  Synchronize(std::function<void()>(std::forward<F>(Reaction)));
}

// Every view starts in the List style.
TQDLPresetView* MakeView(QWidget* Parent, const char* Name) {
  auto* view = new TQDLPresetView(Parent);
  view->setObjectName(QString::fromLatin1(Name));
  view->SetStyle(TQDLPresetViewStyle::List);
  return view;
}

}  // namespace

// --- one library ---

TPresetSelectorFrame::TPresetSelectorFrame(TPresetSelectorServices Services, TPresetSelectorPreset Preset,
                                           bool Messaging, QWidget* Parent)
    : QWidget(Parent), FServices(std::move(Services)), FPreset(Preset) {
  setObjectName(QStringLiteral("PresetSelectorFrame"));
  resize(320, 240);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPresetView = MakeView(this, "PresetView");
  layout->addWidget(FPresetView);
  // The selection starts at the library's active item, so the first SelectItem matches the
  // library.
  if (IPresetLibraryBase* library = Library()) FSelectedPreset = library->GetActiveItem();
  FPresetView->OnGetItemsCount = [this] { return int(ItemCount()); };
  // An index outside the current item count is logged and gets an empty id.
  FPresetView->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    if (Index >= 0 && size_t(Index) < ItemCount()) {
      ID = ItemId(size_t(Index));
      return;
    }
    TLog<TPresetSelectorFrame>::Error("Invalid create preset index %d", Index);
    ID = {};
  };
  FPresetView->OnUpdateItem = [this](TQDLPresetViewItem* Item) { UpdatePresetItem(Item); };
  // The source is ignored: every source is painted with the same preview settings.
  FPresetView->OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source, QSize& Size) -> QImage {
    IPresetPreview* preview = FServices.PresetPreview.get();
    if (!preview) return {};
    using P = TPresetSelectorPreset;
    switch (FPreset) {
      case P::Paper: return Picture(preview->GetPaperPreview(Item->ID, FPreviewSettings), Size);
      case P::Imagestamp: return Picture(preview->GetImagestampPreview(Item->ID, FPreviewSettings), Size);
      case P::Captured: return Picture(preview->GetCapturedPreview(Item->ID, FPreviewSettings), Size);
      case P::Gradient: return Picture(preview->GetGradientPreview(Item->ID, FPreviewSettings), Size);
      case P::CustomShape: return Picture(preview->GetCustomShapePreview(Item->ID, FPreviewSettings), Size);
      case P::Brushes: return {};
    }
    return {};
  };
  FPresetView->BuildItems();
  FPresetView->SelectItem(FSelectedPreset);
  FPresetView->ScrollToSelected();
  // Connected after the first selection: building is not a choice of the user.
  FPresetView->OnChange = [this](TQDLPresetView*) { PresetViewChange(); };
  // Without Messaging or a messenger the frame never follows library changes.
  if (Messaging && FServices.Messenger)
    FMessageSubscriptions.Subscribe(
        *FServices.Messenger,
        MakeListener<TMessage>([this](const void*, const TMessage& Message) {
          // The identifier and content are copied out of the message before the reaction is handed
          // on, so the reaction does not hold the message.
          if (const auto* active = dynamic_cast<const TPresetLibraryActiveChangedMessage*>(&Message)) {
            const TGUID id = active->Value();
            OnMainThread([this, id] { FPresetView->SelectItem(id); });
          } else if (const auto* item = dynamic_cast<const TPresetItemChangedMessage*>(&Message)) {
            const TGUID id = item->ValueA();
            const TPresetItemChangedContent content = item->ValueB();
            OnMainThread([this, id, content] { ItemChanged(id, content); });
          }
        }),
        MessageClassesOf(Preset));
}

// The views are child widgets destroyed after this body. Clearing OnChange keeps their teardown
// from calling back into the frame.
TPresetSelectorFrame::~TPresetSelectorFrame() {
  if (FServices.Messenger) FMessageSubscriptions.Unsubscribe(*FServices.Messenger);
  FPresetView->OnChange = nullptr;
}

// Brushes have no single library, so this returns null for them.
IPresetLibraryBase* TPresetSelectorFrame::Library() const {
  IPresets* presets = FServices.Presets.get();
  if (!presets) return nullptr;
  using P = TPresetSelectorPreset;
  switch (FPreset) {
    case P::Paper: return presets->Paper().get();
    case P::Imagestamp: return presets->Imagestamp().get();
    case P::Captured: return presets->Captured().get();
    case P::Gradient: return presets->Gradient().get();
    case P::CustomShape: return presets->CustomShape().get();
    case P::Brushes: return nullptr;
  }
  return nullptr;
}

namespace {

// Visits the typed library of a preset kind.
template <class F>
auto WithItems(IPresets& Presets, TPresetSelectorPreset Preset, F&& Visit) {
  using P = TPresetSelectorPreset;
  // Each branch passes a differently typed library, so Visit is generic and must give the same
  // result type for all of them.
  switch (Preset) {
    case P::Paper: return Visit(Presets.Paper().get());
    case P::Imagestamp: return Visit(Presets.Imagestamp().get());
    case P::Captured: return Visit(Presets.Captured().get());
    case P::Gradient: return Visit(Presets.Gradient().get());
    case P::CustomShape: return Visit(Presets.CustomShape().get());
    case P::Brushes: break;
  }
  // Brushes visit a null paper library, so the visitor's null branch produces the default result.
  return Visit(static_cast<IPaperLibrary*>(nullptr));
}

}  // namespace

// Zero when there is no presets service or no library.
size_t TPresetSelectorFrame::ItemCount() const {
  if (!FServices.Presets) return 0;
  return WithItems(*FServices.Presets, FPreset, [](auto* L) { return L ? L->Items().size() : size_t(0); });
}

// An index past the end gives an empty id. The item list is fetched anew on each call.
TGUID TPresetSelectorFrame::ItemId(size_t Index) const {
  return WithItems(*FServices.Presets, FPreset, [Index](auto* L) {
    if (!L) return TGUID{};
    const auto items = L->Items();
    return Index < items.size() ? items[Index]->Id() : TGUID{};
  });
}

std::string TPresetSelectorFrame::ItemName(const TGUID& Id) const {
  if (!FServices.Presets) return {};
  try {
    // A null library or an unknown id gives an empty name.
    return WithItems(*FServices.Presets, FPreset, [&Id](auto* L) {
      const auto item = L ? L->GetItem(Id) : nullptr;
      return item ? item->GetName() : std::string();
    });
  } catch (const std::exception&) {
    // A lookup that fails is a missing name.
    return {};
  }
}

// An empty name is logged as invalid and the item's text is left as it was.
void TPresetSelectorFrame::UpdatePresetItem(TQDLPresetViewItem* Item) {
  const std::string name = ItemName(Item->ID);
  if (name.empty()) {
    TLog<TPresetSelectorFrame>::Error("Invalid update preset %s", PresetViewItemIDToString(Item->ID));
    return;
  }
  Item->setText(QString::fromStdString(TFormHelper::TranslatePreset(name)));
}

void TPresetSelectorFrame::PresetViewChange() {
  // Sent on every change event, even when the identifier stays.
  FSelectedPreset = FPresetView->GetSelectedID();
  if (FServices.Messenger) FServices.Messenger->Send<TPresetSelectorChangedMessage>(this, FSelectedPreset);
}

TQDLPresetViewStyle TPresetSelectorFrame::GetViewStyle() { return FPresetView->Style(); }

// Detailed is ignored for single libraries, so the view keeps its previous style.
void TPresetSelectorFrame::SetViewStyle(TQDLPresetViewStyle Value) {
  if (Value != TQDLPresetViewStyle::Detailed) FPresetView->SetStyle(Value);
}

// For example, 5 items with row 3 current, and one is deleted: 4 remain and row 2 is selected.
// With row 0 current the clamp keeps 0. Additions do not lower the count, so they keep the view's
// own selection, and an emptied list selects nothing.
void TPresetSelectorFrame::RebuildItems() {
  const int count = FPresetView->ItemCount();
  const int index = FPresetView->currentRow();
  FPresetView->RebuildItems();
  // A deletion selects the item before the one that went.
  if (FPresetView->ItemCount() < count && FPresetView->ItemCount() > 0)
    FPresetView->SelectItem(FPresetView->Item(std::clamp(index - 1, 0, FPresetView->ItemCount() - 1)));
}

// Data changes are ignored here.
void TPresetSelectorFrame::ItemChanged(const TGUID& Id, TPresetItemChangedContent Content) {
  switch (Content) {
    case TPresetItemChangedContent::Name: FPresetView->UpdateItem(Id, {TQDLPresetViewUpdateOption::Properties}); break;
    case TPresetItemChangedContent::Delete:
    case TPresetItemChangedContent::Add:
    case TPresetItemChangedContent::Arrange: RebuildItems(); break;
    case TPresetItemChangedContent::Data: break;
  }
}

// --- brushes ---

TBrushSelectorFrame::TBrushSelectorFrame(TPresetSelectorServices Services, bool Messaging, QWidget* Parent)
    : QWidget(Parent), FServices(std::move(Services)) {
  // Two views side by side: categories on the left with a width set in resizeEvent, variants on
  // the right taking the stretch.
  setObjectName(QStringLiteral("BrushSelectorFrame"));
  resize(320, 240);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);  // the two lists' facing margins of 4
  FCategoryView = MakeView(this, "CategoryView");
  FVariantView = MakeView(this, "VariantView");
  layout->addWidget(FCategoryView);
  layout->addWidget(FVariantView, 1);
  // The category callbacks capture this library pointer and keep using it. The variant callbacks
  // look the category up again on each call through SelectedCategory.
  const auto brushes = FServices.Presets ? FServices.Presets->Brushes() : nullptr;
  if (brushes) {
    FSelectedCategory = brushes->GetActiveCategory();
    FSelectedVariant = brushes->GetActiveVariant();
  }

  // Zero categories without a brush library.
  FCategoryView->OnGetItemsCount = [brushes] { return brushes ? int(brushes->Categories().size()) : 0; };
  FCategoryView->OnCreateItem = [brushes](int Index, TQDLPresetViewItemID& ID) {
    if (brushes && Index >= 0 && size_t(Index) < brushes->Categories().size()) {
      ID = brushes->Categories()[size_t(Index)]->Id();
      return;
    }
    TLog<TBrushSelectorFrame>::Error("Invalid create category index %d", Index);
    ID = {};
  };
  FCategoryView->OnUpdateItem = [brushes](TQDLPresetViewItem* Item) {
    const auto category = brushes ? brushes->GetCategory(Item->ID) : nullptr;
    if (!category) {
      TLog<TBrushSelectorFrame>::Error("Invalid update category %s", PresetViewItemIDToString(Item->ID));
      return;
    }
    Item->setText(QString::fromStdString(TFormHelper::TranslatePreset(category->GetName())));
  };
  // Categories only have a small preview. Any other source is logged and gives an empty image.
  FCategoryView->OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source S, QSize& Size) -> QImage {
    if (S != Source::SmallPreview) {
      TLog<TBrushSelectorFrame>::Error("Unsupported category preview source");
      return {};
    }
    if (!FServices.PresetPreview) return {};
    return Picture(FServices.PresetPreview->GetBrushCategoryPreview(Item->ID, FPreviewSettings), Size);
  };
  // The variant count follows FSelectedCategory. Without such a category it is logged and reads as
  // zero.
  FVariantView->OnGetItemsCount = [this] {
    const auto category = SelectedCategory();
    if (!category) {
      TLog<TBrushSelectorFrame>::Error("Invalid category to get variant count");
      return 0;
    }
    return int(category->Variants().size());
  };
  FVariantView->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    const auto category = SelectedCategory();
    if (category && Index >= 0 && size_t(Index) < category->Variants().size()) {
      ID = category->Variants()[size_t(Index)]->Id();
      return;
    }
    TLog<TBrushSelectorFrame>::Error("Invalid create variant index %d", Index);
    ID = {};
  };
  FVariantView->OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    const auto category = SelectedCategory();
    if (!category) {
      TLog<TBrushSelectorFrame>::Error("Invalid update variant");
      return;
    }
    const auto variant = category->GetVariant(Item->ID);
    if (!variant) {
      TLog<TBrushSelectorFrame>::Error("Invalid update variant %s", PresetViewItemIDToString(Item->ID));
      return;
    }
    Item->setText(QString::fromStdString(TFormHelper::TranslatePreset(variant->GetName())));
  };
  FVariantView->OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source S, QSize& Size) -> QImage {
    if (!FServices.PresetPreview) return {};
    // The large preview uses the stroke settings, and every other source uses the plain preview
    // settings.
    const TPreviewSettings& settings = S == Source::BigPreview ? FPreviewStrokeSettings : FPreviewSettings;
    return Picture(FServices.PresetPreview->GetBrushVariantPreview(Item->ID, settings), Size);
  };
  // The list opens at once and fills in: sample strokes not in the cache are painted on
  // the list's own thread over a plain page, and kept in the cache for the next time.
  FVariantView->SetBackgroundPreviews(true);
  // The placeholder is the stroke preview's size, filled with its fill colour, and is shown until
  // the painted image arrives.
  QImage& page = FVariantView->PreviewPlaceholders[size_t(Source::BigPreview)];
  page = QImage(FPreviewStrokeSettings.Size.cx, FPreviewStrokeSettings.Size.cy, QImage::Format_ARGB32);
  page.fill(QColor::fromRgba(FPreviewStrokeSettings.Fill));
  // Only large previews get a job. Size is set now, before the job runs, so the view can lay the
  // item out at once.
  FVariantView->OnPrepareItemPreview = [this](TQDLPresetViewItem* Item, Source S, QSize& Size) -> TQDLPresetViewPreviewJob {
    if (S != Source::BigPreview || !FServices.PresetPreview) return nullptr;
    IPresetPreview::TSurfaceJob paint = FServices.PresetPreview->PrepareBrushVariantPreview(Item->ID, FPreviewStrokeSettings);
    if (!paint) return nullptr;
    Size = QSize(FPreviewStrokeSettings.Size.cx, FPreviewStrokeSettings.Size.cy);
    std::weak_ptr<IPresetPreview> service = FServices.PresetPreview;
    // The job copies the id and settings and holds the service weakly, so a service gone by store
    // time makes the store a no-op.
    return [paint = std::move(paint), service, id = Item->ID, settings = FPreviewStrokeSettings]() -> QImage {
      std::shared_ptr<TBitmapSurface> surface = paint();
      Queue([service, id, settings, surface] {
        if (const auto owner = service.lock()) owner->StoreBrushVariantPreview(id, settings, *surface);
      });
      return PresetImage(surface.get());
    };
  };

  // Both views are built and selected before OnChange is set, so the initial selection sends
  // nothing.
  FCategoryView->BuildItems();
  FCategoryView->SelectItem(FSelectedCategory);
  FCategoryView->ScrollToSelected();
  // BuildVariants uses FSelectedCategory, which is already set from the library above.
  BuildVariants();
  FCategoryView->OnChange = [this](TQDLPresetView*) { CategoryViewChange(); };
  FVariantView->OnChange = [this](TQDLPresetView*) { VariantViewChange(); };

  if (Messaging && FServices.Messenger)
    FMessageSubscriptions.Subscribe(
        *FServices.Messenger,
        MakeListener<TMessage>([this](const void*, const TMessage& Message) {
          // Within the selected category only the variant moves. Otherwise selecting the category
          // triggers CategoryViewChange, which takes that category's own active variant.
          if (const auto* active = dynamic_cast<const TBrushLibraryActiveChangedMessage*>(&Message)) {
            const TGUID category = active->ValueA(), variant = active->ValueB();
            OnMainThread([this, category, variant] {
              if (category == FSelectedCategory)
                FVariantView->SelectItem(variant);
              else
                FCategoryView->SelectItem(category);  // its change moves the variant list
            });
          } else if (const auto* changed = dynamic_cast<const TBrushCategoryChangedMessage*>(&Message)) {
            const TGUID id = changed->ValueA();
            const auto content = changed->ValueB();
            OnMainThread([this, id, content] {
              using C = TBrushCategoryChangedContent;
              // A new category or a reordering rebuilds the category list. An added variant
              // rebuilds the variant list only for the shown category, and Remove changes nothing
              // here.
              switch (content) {
                case C::Name: FCategoryView->UpdateItem(id, {TQDLPresetViewUpdateOption::Properties}); break;
                case C::Delete: Reindex(*FCategoryView); break;
                case C::New: FCategoryView->RebuildItems(); break;
                case C::Add:
                  if (id == FSelectedCategory) FVariantView->RebuildItems();
                  break;
                case C::Arrange: FCategoryView->RebuildItems(); break;
                case C::Remove: break;
              }
            });
          } else if (const auto* variant = dynamic_cast<const TBrushVariantChangedMessage*>(&Message)) {
            const TGUID id = variant->ValueA();
            const auto content = variant->ValueB();
            OnMainThread([this, id, content] {
              using C = TBrushVariantChangedContent;
              // Delete and Move reselect the item before the old current row. Other variant
              // changes are ignored.
              switch (content) {
                case C::Name: FVariantView->UpdateItem(id, {TQDLPresetViewUpdateOption::Properties}); break;
                case C::Delete:
                case C::Move: Reindex(*FVariantView); break;
                case C::Arrange: FVariantView->RebuildItems(); break;
                default: break;
              }
            });
          }
        }),
        {MessageClassOf<TBrushLibraryActiveChangedMessage>(), MessageClassOf<TBrushCategoryChangedMessage>(),
         MessageClassOf<TBrushVariantChangedMessage>()});
}

// As in the single-library frame, the change callbacks are cleared before the child views go away.
TBrushSelectorFrame::~TBrushSelectorFrame() {
  if (FServices.Messenger) FMessageSubscriptions.Unsubscribe(*FServices.Messenger);
  FCategoryView->OnChange = nullptr;
  FVariantView->OnChange = nullptr;
}

// Looked up on each call, so an unknown or deleted category gives null.
std::shared_ptr<IBrushCategory> TBrushSelectorFrame::SelectedCategory() const {
  const auto brushes = FServices.Presets ? FServices.Presets->Brushes() : nullptr;
  return brushes ? brushes->GetCategory(FSelectedCategory) : nullptr;
}

void TBrushSelectorFrame::BuildVariants() {
  // OnChange is held aside while the list is rebuilt, so building does not send a change. It is
  // put back afterwards, even when it was empty during construction.
  const auto change = std::move(FVariantView->OnChange);
  FVariantView->OnChange = nullptr;
  FVariantView->BuildItems();
  FVariantView->SelectItem(FSelectedVariant);
  FVariantView->ScrollToSelected();
  FVariantView->OnChange = change;
}

// Repeated change events for the same category do nothing, so the variant list is not rebuilt
// needlessly.
void TBrushSelectorFrame::CategoryViewChange() {
  const TGUID id = FCategoryView->GetSelectedID();
  if (id == FSelectedCategory) return;
  FSelectedCategory = id;
  const auto category = SelectedCategory();
  // The new category's active variant becomes the selection, or an empty id if the category is
  // gone.
  FSelectedVariant = category ? category->GetActiveVariant() : TGUID{};
  BuildVariants();
  SendChanged();
}

void TBrushSelectorFrame::VariantViewChange() {
  const TGUID id = FVariantView->GetSelectedID();
  if (id == FSelectedVariant) return;
  FSelectedVariant = id;
  SendChanged();
}

// Both ids go out together, so a receiver always gets a consistent category and variant pair.
void TBrushSelectorFrame::SendChanged() {
  if (FServices.Messenger)
    FServices.Messenger->Send<TBrushesSelectorChangedMessage>(this, FSelectedCategory, FSelectedVariant);
}

// Unlike RebuildItems, this reselects whenever the list is not empty. For example, with row 0
// current the first item is selected again.
void TBrushSelectorFrame::Reindex(TQDLPresetView& View) {
  const int index = View.currentRow();
  View.RebuildItems();
  if (View.ItemCount() > 0) View.SelectItem(View.Item(std::clamp(index - 1, 0, View.ItemCount() - 1)));
}

TQDLPresetViewStyle TBrushSelectorFrame::GetCategoryViewStyle() { return FCategoryView->Style(); }

// Detailed is ignored for categories, while the variant view accepts all three styles.
void TBrushSelectorFrame::SetCategoryViewStyle(TQDLPresetViewStyle Value) {
  if (Value != TQDLPresetViewStyle::Detailed) FCategoryView->SetStyle(Value);
}

TQDLPresetViewStyle TBrushSelectorFrame::GetVariantViewStyle() { return FVariantView->Style(); }
void TBrushSelectorFrame::SetVariantViewStyle(TQDLPresetViewStyle Value) { FVariantView->SetStyle(Value); }

// For example, a width of 400 gives a category list of 196. A frame narrower than 8 gives 0
// instead of a negative width.
void TBrushSelectorFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The category list takes half the frame less its right margin.
  FCategoryView->setFixedWidth(std::max(0, width() / 2 - 4));
}

namespace {

// The main window's menu bar: the one main menu among the top-level windows.
const QMenuBar* MainMenuBar() {
  // Returns the first main menu found among the top-level windows, or null when none has one.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (const auto* bar = window->findChild<TQDLMainMenu*>()) return bar;
  return nullptr;
}

}  // namespace

// Both frame kinds get the same messenger, presets and preview services, and only Brushes gets the
// two-list frame.
QWidget* TPresetSelectorFrameFactory::CreatePresetSelector(QWidget* Parent, TPresetSelectorPreset Preset,
                                                           bool Messaging) {
  const TPresetSelectorServices services{FMessenger, FPresets, FPreview};
  if (Preset == TPresetSelectorPreset::Brushes) return new TBrushSelectorFrame(services, Messaging, Parent);
  return new TPresetSelectorFrame(services, Preset, Messaging, Parent);
}

// The shortcuts helper is copied into the lambda, so lookups keep working as long as the lambda
// lives.
QWidget* TPresetSelectorFrameFactory::CreateMenuSelector(QWidget* Parent) {
  return new TMenuSelectorFrame(
      MainMenuBar(), [helper = FShortcuts](const TQDLMenuItem* Item) { return helper->GetShortcutId(Item); }, Parent);
}

QWidget* TPresetSelectorFrameFactory::CreateToolSelector(QWidget* Parent) {
  return new TToolSelectorFrame(FTools, FShortcutsEditor, Parent);
}

}  // namespace velvorin
