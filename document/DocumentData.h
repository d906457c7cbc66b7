#pragma once
// The root of one open document: the engine document (size, resolution, colour
// mode, layers, guides, grid, selection mask, impasto lighting) and everything the
// program works on it through: layer, grid and selection access, saved selections,
// the undo history, the event list, Exif data, statistics, tool and print settings.
#include <cstdint>
#include <memory>
#include <string>

#include "document/Exif.h"
#include "document/GridAccess.h"
#include "document/LayerAccess.h"
#include "document/PrintSettings.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "document/Statistics.h"
#include "document/ToolSettings.h"
#include "document/interfaces/HistoryFactory.h"
#include "files/events/Events.h"
#include "tessel/Document.h"

namespace velvorin {

class THistory;

// The undo history is made by document/history, which builds on the document, through
// the factory that library sets when it registers; until then (and in programs without
// it) documents are made without history and History() is null. Any thread: a
// document keeps the factory it was made with.
void SetDocumentHistoryFactory(std::shared_ptr<IDocumentHistoryFactory> Factory);
std::shared_ptr<IDocumentHistoryFactory> GetDocumentHistoryFactory();

class TDocumentData {
 public:
  // UndoCaption and HistoryCount are for the undo history; AppName goes into the Exif
  // data. With UpdateNewCount and a file name that does not exist, the process-wide
  // count of new documents rises by one.
  TDocumentData(const std::string& FileName, int32_t Width, int32_t Height, int32_t Dpi, TTesselColorMode Mode,
                const std::string& UndoCaption, int32_t HistoryCount, bool UpdateNewCount, const std::string& AppName);
  virtual ~TDocumentData();
  TDocumentData(const TDocumentData&) = delete;
  TDocumentData& operator=(const TDocumentData&) = delete;

  // Documents created so far as new (untitled) ones.
  static int32_t NewCount();

  TTesselDocument* Data() const { return FData.get(); }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  TDocumentDataStatistics* Statistics() const { return FStatistics.get(); }
  TDocumentDataToolSettings* ToolSettings() const { return FToolSettings.get(); }
  TDocumentDataPrintSettings* PrintSettings() const { return FPrintSettings.get(); }
  TLayerAccess* Layer() const { return FLayer.get(); }
  TGridAccess* Grid() const { return FGrid.get(); }
  TEvents* Events() const { return FEvents.get(); }
  // The undo history (document/history/History.h); null when the program does not
  // link the history library.
  THistory* History() const { return FHistory.get(); }
  TSelectionAccess* Selection() const { return FSelection.get(); }
  TSelections* Selections() const { return FSelections.get(); }
  TExif* Exif() const { return FExif.get(); }

  int32_t Width() const { return GetValue(0); }
  int32_t Height() const { return GetValue(1); }
  int32_t Dpi() const { return GetValue(2); }
  // Adjusts the engine document (firing its OnAdjust) only when the value changes.
  void SetDpi(int32_t Value) { SetValue(2, Value); }
  TTesselColorMode Mode() const { return FData->ColorMode(); }
  TRect Bounds() const { return TRect{0, 0, Width(), Height()}; }

  // Format at the depth of the document's colour mode.
  TTesselColorFormat ToColorFormat(TTesselColorFormat Format) const {
    return TTesselDocument::AdjustColorFormat(Mode(), Format);
  }

 private:
  // 0 width, 1 height, 2 DPI; -1 for other indexes.
  int32_t GetValue(int Index) const;
  void SetValue(int Index, int32_t Value);

  // Declared so that a constructor that raises part-way frees what it made in the
  // reverse order of creation.
  std::unique_ptr<TDocumentDataStatistics> FStatistics;
  std::unique_ptr<TDocumentDataToolSettings> FToolSettings;
  std::unique_ptr<TDocumentDataPrintSettings> FPrintSettings;
  std::unique_ptr<TTesselDocument> FData;
  struct THistoryDeleter {
    std::shared_ptr<IDocumentHistoryFactory> Factory;
    void operator()(THistory* History) const { Factory->FreeHistory(History); }
  };
  std::unique_ptr<THistory, THistoryDeleter> FHistory;
  std::unique_ptr<TLayerAccess> FLayer;
  std::unique_ptr<TGridAccess> FGrid;
  std::unique_ptr<TSelectionAccess> FSelection;
  std::unique_ptr<TEvents> FEvents;
  std::unique_ptr<TSelections> FSelections;
  std::unique_ptr<TExif> FExif;
  std::string FFileName;
  bool FModified = false;
};

// Work's Boolean result, Work run inside one update bracket of the document's engine
// document (closed also when Work raises), so observers see one change.
template <class TWork>
bool InsideDocumentUpdate(TDocumentData& Document, TWork Work) {
  bool result = false;
  InsideUpdate(*Document.Data(), [&] { result = Work(); });
  return result;
}

}  // namespace velvorin
