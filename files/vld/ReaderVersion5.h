#pragma once
// The VLD version-5 reader: checks the header, creates the document and lets one
// processor per block ID fill it; finishes the active layer and text layers of the
// older text engine after the last block.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "files/vld/ReaderBase.h"
#include "files/vld/TypesVersion5.h"

namespace velvorin {

class TPixelLayer;
class TTextLayer;

class TReaderVersion5 : public TReaderBase {
 public:
  TReaderVersion5(TStream* Stream, TReaderBaseOptions Options);

  std::unique_ptr<TDocumentData> ReadDocument(const std::string& FileName, const std::string& UndoCaption,
                                              int32_t HistoryCount, const std::string& AppName,
                                              bool& ReadResult) override;

  TDocumentData* Document() const { return FDocument.get(); }
  const TVLDFileHeader5& Header() const { return FHeader; }
  std::map<uint32_t, TPixelLayer*>& LayerIDMapping() { return FLayerIDMapping; }
  std::vector<TPixelLayer*>& LayersToGroup() { return FLayersToGroup; }
  int32_t ActiveLayer() const { return FActiveLayer; }
  void SetActiveLayer(int32_t Value) { FActiveLayer = Value; }
  uint8_t FontEngineVersion() const { return FFontEngineVersion; }
  void SetFontEngineVersion(uint8_t Value) { FFontEngineVersion = Value; }
  // The layer mapped to the id, or null after logging "Layer %d not found" and
  // adding WrongBlockData.
  TPixelLayer* FindLayer(int32_t ID, const std::string& Processor);
  void StepProgressToNextSlice();
  // Marks the layer Warning and lists it for the user's notice.
  void ReportDamagedLayer(TPixelLayer& Layer);

 protected:
  void RegisterBlocks() override;
  // Reads the 24 bytes into Header; False when they are not a header this reader takes.
  virtual bool CheckHeader();
  void FinishDocument();

  TVLDFileHeader5 FHeader;

 private:
  using Log = TLog<TReaderVersion5>;
  std::unique_ptr<TDocumentData> FDocument;
  int32_t FActiveLayer = 0;
  std::map<uint32_t, TPixelLayer*> FLayerIDMapping;
  std::vector<TPixelLayer*> FLayersToGroup;
  uint8_t FFontEngineVersion = 1;
};

// Moves a text layer of the first text engine to where the current one draws it and
// renders it again. True when the layer was adjusted.
bool AdjustTextLayerForFontEngine(TTextLayer* Layer, uint8_t Version);

}  // namespace velvorin
