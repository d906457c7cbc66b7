/*
 * Builds the application's six SVG image lists from the program's own icon resources and keeps
 * them in one process-wide instance. The first instance constructed becomes the global one and
 * stays so until it is destroyed. The container gets a pointer to it but never deletes it. After
 * Initialize has colour-prepared every list through the glyph service, each style-change message
 * re-colours them all in the style's foreground colour. The static prepare and update helpers
 * always go through the global instance's glyph service, so they work on any list, including lists
 * this class does not own. The file also makes the open and save dialogs for preset packages.
 */
#include "ui/controls/SharedResources.h"

#include <QFile>
#include <QFileDialog>

#include "platform/Container.h"
#include "platform/Scope.h"
#include "platform/ui/MessageManager.h"
#include "platform/ui/SvgImageList.h"
#include "services/Log.h"
#include "ui/controls/GlyphImages.h"

namespace velvorin {

namespace {
// The global instance: set by the first constructor, cleared by that instance's destructor.
TSharedResources* GShared = nullptr;

// Each entry is both the item's name in its list and the base name of its SVG resource.
const QStringList ButtonItems = {
    "Image", "Portrait", "Sort Up", "Sort Down", "Folder", "File", "Trash", "File Copy", "Merge Documents",
    "Settings", "Opacity", "Move", "Lock", "Rubber Stamp", "Zoom In", "Zoom Out", "Settings1", "Free Hand Line",
    "Line", "Symmetry", "Symmetry Vertical", "Symmetry Horizontal", "Symmetry Dual", "Save", "Cut", "Clipboard",
    "U Turn to Left", "U Turn to Right", "Selection New", "Selection Union", "Send Backward",
    "Selection Intersect", "Rounded Square1", "Filled Circle1", "Data Transfer", "Free Hand Line1", "Polyline",
    "Done", "Unavailable", "Rounded Square", "Restore Down", "Line1", "Rectangular", "Square", "Filled Circle",
    "Pentagon", "Flower", "Gradient Linear", "Gradient Radial", "Gradient Square", "Gradient Biliniear",
    "Gradient Spiral", "Gradient Conical", "Align Left", "Align Center", "Align Right", "Profile Soft",
    "Profile Hard", "Profile Square", "Goal", "Visa Stamp", "Rename", "Font Size", "Strikethrough", "Underline",
    "Kerning", "Uppercase", "Opened Folder", "Property", "Original Size", "No Rotation", "Swap Paths",
    "No Search", "Pause Squared", "Stop Squared", "Start", "Comments", "Resize", "Contrast", "Brightness",
    "Upward Arrow"};
const QStringList HistoryItems = {"Select Name", "Paint", "Move", "Select None", "Fantasy", "Lasso Tool",
                                  "Crop", "Perspective Grid", "Type", "Gradient Tool", "Rectangle", "Erase",
                                  "Rubber Stamp", "Color Dropper", "Fill Color", "Search", "Hand", "Rotate"};
const QStringList ToolItems = {"Paint", "Move", "Select None", "Fantasy", "Lasso Tool", "Crop", "Perspective Grid",
                               "Type", "Gradient Tool", "Rectangle", "Erase", "Rubber Stamp", "Color Dropper",
                               "Fill Color", "Search", "Hand", "Rotate", "Snap To Center", "Play"};
const QStringList ExpressionItems = {"Do Not Disturb", "Goal", "Dice", "Navigation",
                                     "Sync", "Severity", "Up 2", "Curved Arrow Downward"};
const QStringList ProfileItems = {"MediumProfile",     "DullProfile",       "LinearProfile",
                                  "WatercolorProfile", "1PixelEdgeProfile", "SoftProfile"};
const QStringList MessageItems = {"Confirmation", "Information", "Warning", "Error"};
}  // namespace

QString BuiltInIconSvg(const QString& Name) {
  QFile file(QStringLiteral(":/icons/%1.svg").arg(Name));
  // A name with no icon resource falls back to the Undefined drawing, and only if that also fails
  // to open is an empty string returned.
  if (!file.open(QIODevice::ReadOnly)) file.setFileName(QStringLiteral(":/paths/Undefined.svg"));
  if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

std::unique_ptr<QFileDialog> CreatePresetsImportDialog(QWidget* Parent) {
  auto dialog = std::make_unique<QFileDialog>(Parent, QStringLiteral("Import Presets"));
  dialog->setObjectName(QStringLiteral("PresetsImportDialog"));
  dialog->setDefaultSuffix(QStringLiteral("pbv"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  // The dialog is a plain QFileDialog that the caller owns through the unique_ptr, and this option
  // is switched off explicitly.
  dialog->setOption(QFileDialog::ReadOnly, false);
  return dialog;
}

std::unique_ptr<QFileDialog> CreatePresetsExportDialog(QWidget* Parent) {
  auto dialog = std::make_unique<QFileDialog>(Parent, QStringLiteral("Export Preset"));
  dialog->setObjectName(QStringLiteral("PresetsExportDialog"));
  dialog->setDefaultSuffix(QStringLiteral("pbv"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // Clearing DontConfirmOverwrite leaves the overwrite prompt on.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  return dialog;
}

TSvgImageList* CreateBuiltInImageList(const QString& Name, const QStringList& Items, QObject* Parent) {
  auto* list = new TSvgImageList(Parent);
  list->setObjectName(Name);
  {
    // The size, the render flag and every item are set inside one update scope of the list.
    TUpdateScope update(*list);
    list->SetSize(18, 18);
    list->SetAlwaysRender(true);
    // Items keep the order of the name list, so an index into a list matches a position in its
    // name list.
    for (const QString& item : Items) list->Add(item, BuiltInIconSvg(item));
  }
  return list;
}

TSharedResources::TSharedResources(std::shared_ptr<IGlyphImages> GlyphImages, QObject* Parent)
    : QObject(Parent), FGlyphImages(std::move(GlyphImages)) {
  setObjectName(QStringLiteral("SharedResources"));
  ButtonImages = CreateBuiltInImageList(QStringLiteral("ButtonImages"), ButtonItems, this);
  HistoryImages = CreateBuiltInImageList(QStringLiteral("HistoryImages"), HistoryItems, this);
  ToolImages = CreateBuiltInImageList(QStringLiteral("ToolImages"), ToolItems, this);
  ExpressionImages = CreateBuiltInImageList(QStringLiteral("ExpressionImages"), ExpressionItems, this);
  ProfileImages = CreateBuiltInImageList(QStringLiteral("ProfileImages"), ProfileItems, this);
  MessageImages = CreateBuiltInImageList(QStringLiteral("MessageImages"), MessageItems, this);
  // The subscription id is kept so the destructor can unsubscribe; otherwise a later style change
  // would call StyleChanged on a deleted object.
  FMessageId = TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>(
      [this](const TStyleChangedMessage&) { StyleChanged(); });
  // A second instance still builds its own lists and subscribes, but the global pointer keeps
  // pointing at the first.
  if (!GShared) GShared = this;
}

TSharedResources::~TSharedResources() {
  TDefaultMessageManager::Instance().Unsubscribe(FMessageId);
  if (GShared == this) GShared = nullptr;
}

TSharedResources* TSharedResources::Create(TContainer& Container) {
  // When an instance already exists it is returned as is, and it is not registered with this
  // container again.
  if (GShared) return GShared;
  auto* shared = new TSharedResources(Container.Resolve<IGlyphImages>());
  // The container holds it without owning it: Destroy frees it on the main thread.
  Container.RegisterInstance<ISharedResources>(std::shared_ptr<ISharedResources>(shared, [](ISharedResources*) {}));
  return shared;
}

// This deletes only the global instance, and the destructor then clears the pointer, so a second
// call deletes nullptr and does nothing.
void TSharedResources::Destroy() { delete GShared; }

TSharedResources* TSharedResources::Instance() { return GShared; }

void TSharedResources::Initialize() {
  // Initialize and StyleChanged read the same foreground colour; the first prepares the lists and
  // the second only updates lists that are already prepared.
  const TAlphaColor color = GetStyleColor(StyleColor::Foreground);
  for (TSvgImageList* list : {ButtonImages, HistoryImages, ToolImages, ExpressionImages, ProfileImages, MessageImages})
    PrepareImageList(*list, color);
}

void TSharedResources::StyleChanged() {
  const TAlphaColor color = GetStyleColor(StyleColor::Foreground);
  for (TSvgImageList* list : {ButtonImages, HistoryImages, ToolImages, ExpressionImages, ProfileImages, MessageImages})
    UpdateImageList(*list, color);
}

void TSharedResources::PrepareImageList(TSvgImageList& ImageList, TAlphaColor FillColor) {
  // The check is on the global instance and not on this, so a static call made before Create, or
  // after Destroy, is logged and has no effect.
  if (GShared && GShared->FGlyphImages)
    GShared->FGlyphImages->Prepare(ImageList, FillColor);
  else
    TLog<TSharedResources>::Error("Cannot prepare imagelist %s", ImageList.objectName().toStdString());
}

void TSharedResources::UpdateImageList(TSvgImageList& ImageList, TAlphaColor FillColor) {
  if (GShared && GShared->FGlyphImages)
    GShared->FGlyphImages->Update(ImageList, FillColor);
  else
    TLog<TSharedResources>::Error("Cannot update imagelist %s", ImageList.objectName().toStdString());
}

}  // namespace velvorin
