#pragma once
// The VLD version-5 writer: the header, then the property blocks and the data
// blocks, each written by one block processor of two ordered lists.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "files/vld/WriterBase.h"
#include "files/vld/WriterData.h"

namespace velvorin {

class TPixelLayer;
class TTesselBitmap;
class TWriterVersion5;

class TWriterVersion5BlockProcessor {
 public:
  explicit TWriterVersion5BlockProcessor(TWriterVersion5* Writer) : FWriter(Writer) {}
  virtual ~TWriterVersion5BlockProcessor() = default;
  virtual bool Process() = 0;

 protected:
  TWriterVersion5* FWriter;
};

class TWriterVersion5BaseBlock : public TWriterVersion5BlockProcessor {
 public:
  using TWriterVersion5BlockProcessor::TWriterVersion5BlockProcessor;

 protected:
  // The descriptor {ID, Count + ExtraSize} and Count bytes; the caller writes the
  // ExtraSize bytes itself.
  void WriteBlock(uint32_t ID, const void* Buffer, uint32_t Count, uint32_t ExtraSize = 0);
  TStream& Out();
};

class TWriterVersion5DataBaseBlock : public TWriterVersion5BaseBlock {
 public:
  using TWriterVersion5BaseBlock::TWriterVersion5BaseBlock;

 protected:
  // About 20 writer progress steps over Count calls.
  TVersion5WriterProgressEvent GetDataProgressEvent(int32_t Count);
  TVersion5WriterProgressEvent GetDataProgressEvent(const TTesselBitmap& Bitmap);
};

using TWriterVersion5BlockList = std::vector<std::unique_ptr<TWriterVersion5BlockProcessor>>;

class TWriterVersion5 : public TWriterBase {
 public:
  TWriterVersion5(TStream* Stream, TWriterBaseOptions Options);

  bool WriteDocument(TDocumentData* Document) override;

  bool HasLowMemory() const { return FHasLowMemory; }
  TDocumentData* Document() const { return FDocument; }
  int32_t ProgressItems() const { return FProgressItems; }
  void AddProgressItem() { ++FProgressItems; }
  // The stack index of the layer, -1 for none or a layer not in the document.
  int32_t LayerID(const TPixelLayer* Layer) const;

 protected:
  // Fills the two lists; subclasses add their own processors after calling it.
  virtual void RegisterBlocks();
  virtual bool WriteHeader();
  bool WriteProperties();
  bool WriteData();

  TWriterVersion5BlockList FPropertyProcessor;
  TWriterVersion5BlockList FDataProcessor;

 private:
  bool RunList(TWriterVersion5BlockList& List);
  bool CheckLowMemory();

  std::map<const TPixelLayer*, int32_t> FLayerIDMapping;
  TDocumentData* FDocument = nullptr;
  bool FHasLowMemory = false;
  int32_t FProgressItems = 0;
  bool FRegistered = false;
};

// The 24-byte header of a version-5 file of the document.
void WriteVersion5Header(TStream& Stream, TDocumentData& Document);

}  // namespace velvorin
