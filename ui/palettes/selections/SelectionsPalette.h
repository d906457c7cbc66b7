#pragma once
// The Selections palette ("selections"): the saved selections of the active document,
// each with a picture of its mask and its name. Choosing a row makes that saved
// selection the active one; the buttons load, save, make, delete, duplicate and rename
// saved selections through the document commands, which call the palette back
// through ISelectionsFrame.
//
// Threads: main thread.
#include <QImage>
#include <QMenu>
#include <map>

#include "tessel/Types.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/selections/SelectionsPaletteModel.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

enum class TThumbnailSize : uint8_t;

class ICommandFactory;
class TSelectionsDialogHelper;
class IDocuments;
class TDocumentData;
class TSelections;
class TQDLSelectionView;
class TQDLSpeedButton;

// The picture of a saved selection's mask inside Bound: the mask white on black at
// its place in the document (at least 4 x 4 pixels), null for an unknown id.
QImage RenderSelectionThumbnail(TDocumentData& Data, int32_t SelectionID, TSize Bound);

class TSelectionsFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TSelectionsFrame(std::shared_ptr<TContainer> Container);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void Update(int32_t SelectedItem, TFrameUpdateOptions Options);
  void SetDocument(int32_t DocumentID);

  TQDLSelectionView* SelectionView() const { return FView; }
  TQDLSpeedButton* Btn(const char* Name) const;
  void NewSelection();
  void SaveSelection();
  void LoadSelection();
  void DeleteSelection();
  // The thumbnail size window; on OK every picture is made again at the new size.
  void ShowOptions();
  void SetThumbnailSize(TThumbnailSize Size);

 private:
  TDocumentData* Data() const;
  TSelections* Selections() const;
  void Rebuild();
  void UpdateButtons();
  void RowChanged(int Row);
  std::string NameFormat() const;
  void Run(TSelectionsCommand Command);
  QImage Thumbnail(int32_t SelectionID);

  TQDLSelectionView* FView;
  std::map<std::string, TQDLSpeedButton*> FButtons;
  QMenu* FMenu;
  std::map<std::pair<int32_t, int32_t>, QImage> FThumbnails;
  int32_t FDocumentID = -1;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<TSelectionsDialogHelper> FDialogHelper;
};

class TSelectionsFrameAccess : public ISelectionsFrame {
 public:
  void Update(int32_t SelectedItem, TFrameUpdateOptions Options) override {
    if (TSelectionsFrame* frame = TLiveFrame<TSelectionsFrame>::Frame.data()) frame->Update(SelectedItem, Options);
  }
};
using TSelectionsFrameBlockablePalette = TFrameBlockablePalette<TSelectionsFrame>;

}  // namespace velvorin
