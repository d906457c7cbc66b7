/*
 * Lists every tool whose shortcut is allowed, walking the enum values the ToolImages table covers,
 * and keeps the chosen one. Each listed tool gets a fresh id in FMapping, and the preset view's
 * callbacks read that vector for the row count, ids, names and 16-pixel pictures. FSelectedTool
 * starts at the active tool. The initial row is selected before OnChange is attached, so only
 * later selections update FSelectedTool.
 */
#include "ui/dialogs/presets/ToolSelectorFrame.h"

#include <QVBoxLayout>

#include "platform/EnumNames.h"
#include "platform/ui/SvgImageList.h"
#include "presets/libraries/PresetId.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"

namespace velvorin {

namespace {

// The picture of each tool, in TToolName order.
constexpr int ToolImages[] = {0, 15, 14, 0, 0, 12, 16, 1, 2, 3, 4, 5, 13, 6, 9, 8, 7, 0, 0, 10, 11};
constexpr int PreviewSide = 16;

}  // namespace

// An index past the table's 21 entries falls back to picture 0 instead of reading past the array.
int ToolImageIndex(TToolName Tool) {
  const auto index = size_t(Tool);
  return index < std::size(ToolImages) ? ToolImages[index] : 0;
}

TToolSelectorFrame::TToolSelectorFrame(std::shared_ptr<ITools> Tools,
                                       std::shared_ptr<IKeyboardShortcutsEditorHelper> ToolHelper, QWidget* Parent)
    : QWidget(Parent), FTools(std::move(Tools)), FToolHelper(std::move(ToolHelper)) {
  setObjectName(QStringLiteral("ToolSelectorFrame"));
  resize(320, 240);
  // Only enum values below the table's length are considered; 21 entries minus the 4 refused tools
  // gives the 17 rows the tests expect.
  for (size_t i = 0; i < std::size(ToolImages); ++i) {
    const auto tool = TToolName(i);
    if (IsToolShortcutAllowed(tool)) FMapping.emplace_back(CreateId(), tool);
  }
  // With no tools service or no active tool the selection stays Unknown, and no row is selected.
  const std::shared_ptr<ITool> active = FTools ? FTools->GetActive() : nullptr;
  FSelectedTool = active ? active->Name() : TToolName::Unknown;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPresetView = new TQDLPresetView(this);
  FPresetView->setObjectName(QStringLiteral("PresetView"));
  FPresetView->SetStyle(TQDLPresetViewStyle::List);
  layout->addWidget(FPresetView);
  FPresetView->OnGetItemsCount = [this] { return int(FMapping.size()); };
  FPresetView->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    // An index outside FMapping yields an empty id rather than reading past the vector.
    ID = Index >= 0 && size_t(Index) < FMapping.size() ? FMapping[size_t(Index)].first : TGUID{};
  };
  FPresetView->OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    const TToolName tool = ToolOf(Item->ID);
    // Without the helper the row shows the enum's own name.
    const std::string name = FToolHelper ? FToolHelper->GetToolName(tool) : EnumName(tool);
    Item->setText(QString::fromStdString(name));
  };
  FPresetView->OnGetItemPreview = [this](TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource,
                                         QSize& Size) -> QImage {
    const TSharedResources* shared = TSharedResources::Instance();
    // With no shared resources or no tool images the preview is empty and Size is left untouched.
    if (!shared || !shared->ToolImages) return {};
    const QImage image =
        shared->ToolImages->Pixmap(ToolImageIndex(ToolOf(Item->ID)), QSize(PreviewSide, PreviewSide)).toImage();
    Size = image.size();
    return image;
  };
  FPresetView->BuildItems();
  // Each tool appears once in FMapping, so at most one row is selected.
  for (const auto& [id, tool] : FMapping)
    if (tool == FSelectedTool) FPresetView->SelectItem(id);
  FPresetView->ScrollToSelected();
  FPresetView->OnChange = [this](TQDLPresetView* Sender) {
    FSelectedTool = ToolOf(Sender->GetSelectedID());
  };
}

// A linear search; an id from no row maps to Unknown.
TToolName TToolSelectorFrame::ToolOf(const TGUID& Id) const {
  for (const auto& [id, tool] : FMapping)
    if (id == Id) return tool;
  return TToolName::Unknown;
}

// Enum order, which is also row order, so a position here is a row index.
std::vector<TToolName> TToolSelectorFrame::Tools() const {
  std::vector<TToolName> tools;
  for (const auto& pair : FMapping) tools.push_back(pair.second);
  return tools;
}

}  // namespace velvorin
