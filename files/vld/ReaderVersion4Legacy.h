#pragma once
// Reads VLD files of the earlier version-4 layout (legacy blocks 0 and 2 to 15) into
// a new 8-bit document, layer by layer; the active layer links a layer's blocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "files/vld/ReaderBase.h"
#include "files/vld/TypesVersion4.h"

namespace velvorin {

class TPixelLayer;
class TTextLayer;

class TReaderVersion4Legacy : public TReaderBase {
 public:
  TReaderVersion4Legacy(TStream* Stream, TReaderBaseOptions Options) : TReaderBase(Stream, Options) {}

  std::unique_ptr<TDocumentData> ReadDocument(const std::string& FileName, const std::string& UndoCaption,
                                              int32_t HistoryCount, const std::string& AppName,
                                              bool& ReadResult) override;

  TDocumentData* Document() const { return FDocument.get(); }
  const TVLDFileHeader4& Header() const { return FHeader; }
  int32_t ActiveLayer() const { return FActiveLayer; }
  void SetActiveLayer(int32_t Value) { FActiveLayer = Value; }
  uint8_t Compression() const { return FCompression; }
  void SetCompression(uint8_t Value) { FCompression = Value; }
  std::vector<TPixelLayer*>& LayersToGroup() { return FLayersToGroup; }
  std::vector<TTextLayer*>& LayersToRender() { return FLayersToRender; }
  void StepProgressToNextSlice();

 protected:
  void RegisterBlocks() override;

 private:
  std::unique_ptr<TDocumentData> FDocument;
  TVLDFileHeader4 FHeader;
  int32_t FActiveLayer = 0;
  uint8_t FCompression = 0;
  std::vector<TPixelLayer*> FLayersToGroup;
  std::vector<TTextLayer*> FLayersToRender;
};

namespace vld4 {
// Legacy codes.
TTesselBlendMode BlendModeFromCode(uint8_t Code);
uint8_t OpacityFromByte(uint8_t Value);
int32_t FontSizeFromCode(uint8_t Code);
}  // namespace vld4

}  // namespace velvorin
