#pragma once
// The Layers palette ("layers"): the layer stack of the active document with a picture
// per layer, the active layer's blend mode, opacity and locks, and the buttons and
// menus that add, duplicate, delete, merge, move and tag layers. The palette changes
// only which layer is active and whether a group is open itself; everything else it
// asks of the document commands (one undo step each), and the commands call it back
// through ILayersFrame once they ran. Row pictures come from the thumbnail worker,
// so a document of hundreds of large layers stays quick.
//
// Threads: main thread.
#include <QMenu>

#include "ui/palettes/layers/LayerThumbnails.h"
#include "ui/palettes/layers/LayersPaletteView.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

enum class TThumbnailSize : uint8_t;

class ICommandFactory;
class TLayersDialogHelper;
class IDocuments;
class IMenuCommandFactory;
class TCommandParameter;
class TQDLLayerViewItem;

class TLayersFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TLayersFrame(std::shared_ptr<TContainer> Container);
  ~TLayersFrame() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // SelectedItem: a layer ID (-1 none). AllItems rebuilds the rows, SelectedItem
  // refreshes one row, SelectedPreview its picture, AllPreviews every picture,
  // Selected selects the row.
  void Update(int32_t SelectedItem, TFrameUpdateOptions Options);
  // Shows a document (-1: none).
  void SetDocument(int32_t DocumentID);

  TLayersPaletteView* View() const { return FView; }
  TLayerThumbnails& Thumbnails() { return FThumbnails; }
  int32_t DocumentID() const { return FDocumentID; }
  QMenu* FrameMenu() const { return FFrameMenu; }
  // The menus of a pixel or text layer's row and of a group's row.
  QMenu* PixelMenu() const { return FPixelMenu; }
  QMenu* GroupMenu() const { return FGroupMenu; }

  // The user's actions, as the controls trigger them.
  void ToggleVisibility(int32_t LayerID);
  void ToggleExpanded(int32_t LayerID);
  void SetColorTag(int Tag);
  void NewLayer();
  void NewGroup();
  void DeleteLayer();
  void MoveLayer(bool Up);
  void MergeDown();
  // Grows the active layer to the whole canvas.
  void ExtendLayer();
  // The thumbnail size window; on OK every picture is made again at the new size.
  void ShowOptions();
  void SetThumbnailSize(TThumbnailSize Size);

 private:
  TDocumentData* Data() const;
  TPixelLayer* ActiveLayer() const;
  void Rebuild();
  void SelectActiveRow();
  void UpdateControls();
  void Run(const char* Command, std::unique_ptr<TCommandParameter> Parameter);
  void RunMenuCommand(const char* ClassName);
  void WireLayerView();
  // The layer of a row of the shown document (null for another's or a gone layer).
  TPixelLayer* LayerOf(const TQDLLayerViewItem* Item) const;
  // A row's thumbnail as the tree asks for it: the layer's picture from the worker
  // (black until it arrives), a folder for a group, a T for a text layer.
  QImage RowPicture(const TQDLLayerViewItem* Item);
  // The user chose a row: its layer becomes the active layer.
  void LayerChosen(const TQDLLayerViewItem* Item);
  void ProtectedClicked(TQDLLayerViewItem* Item);
  void MarkDocumentModified();
  // Asks before a layer goes; for a group also whether its members go with it.
  bool ConfirmDelete(const TPixelLayer& Layer, bool& DeleteGrouped) const;
  void Listen(const TMessage& Message);
  void BuildMenus();
  // Enables each entry of a menu as its button or the active layer allows.
  void UpdateMenuEntries(QMenu* Menu);
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  TLayersPaletteView* FView;
  TLayerThumbnails FThumbnails;
  QMenu* FFrameMenu = nullptr;
  QMenu* FPixelMenu = nullptr;
  QMenu* FGroupMenu = nullptr;
  int32_t FDocumentID = -1;
  bool FLayerOpacityUndoNeeded = true;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
  std::shared_ptr<TLayersDialogHelper> FDialogHelper;
};

class TLayersFrameAccess : public ILayersFrame {
 public:
  void Update(int32_t SelectedItem, TFrameUpdateOptions Options) override {
    if (TLayersFrame* frame = TLiveFrame<TLayersFrame>::Frame.data()) frame->Update(SelectedItem, Options);
  }
};
using TLayersFrameBlockablePalette = TFrameBlockablePalette<TLayersFrame>;

}  // namespace velvorin
