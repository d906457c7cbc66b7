/*
 * Runs a save as a fixed sequence: WriteDocument registers the processors once, checks memory,
 * writes the header, numbers the layers by stack index and then runs the property list followed by
 * the data list. Each processor writes its block straight into the writer's stream at the current
 * position. RunList remembers that position and rewinds and truncates to it when a processor
 * returns false or throws, so a failed block leaves nothing while later blocks still run. Progress
 * items added during the property blocks size the progress bar for the data blocks.
 */
#include "files/vld/WriterVersion5.h"

#include "document/DocumentData.h"
#include "files/vld/TypesVersion5.h"
#include "files/vld/WriterVersion5Blocks.h"
#include "platform/TypeName.h"

namespace velvorin {

// The descriptor precedes the data, so the caller must know the full size beforehand; blocks whose
// size is known only after writing use FinishBlock instead.
void TWriterVersion5BaseBlock::WriteBlock(uint32_t ID, const void* Buffer, uint32_t Count, uint32_t ExtraSize) {
  const TVLDBlockDescription5 descriptor{ID, Count + ExtraSize};
  Out().WriteBuffer(&descriptor, sizeof descriptor);
  if (Count) Out().WriteBuffer(Buffer, Count);
}

TStream& TWriterVersion5BaseBlock::Out() { return *FWriter->Stream(); }

// Each closure keeps its own counter and steps the writer once every Count/20 calls. Example:
// Count 200 gives a limit of 10, so 20 steps over 200 calls; a Count below 20 gives a limit of 0,
// so every call steps. The 20 matches the 20 steps per item in WriteData.
TVersion5WriterProgressEvent TWriterVersion5DataBaseBlock::GetDataProgressEvent(int32_t Count) {
  TWriterVersion5* writer = FWriter;
  const int32_t limit = Count / 20;
  return [writer, limit, counter = int32_t(0)]() mutable {
    if (++counter >= limit) {
      counter = 0;
      writer->StepProgress();
    }
  };
}

TVersion5WriterProgressEvent TWriterVersion5DataBaseBlock::GetDataProgressEvent(const TTesselBitmap& Bitmap) {
  return GetDataProgressEvent(Bitmap.Height());
}

void WriteVersion5Header(TStream& Stream, TDocumentData& Document) {
  TVLDFileHeader5 header;
  header.DocumentWidth = uint32_t(Document.Width());
  header.DocumentHeight = uint32_t(Document.Height());
  header.Resolution = uint32_t(Document.Dpi());
  // Any mode other than RGB16 is stored as the 8-bit mode.
  header.ColorMode = Document.Mode() == TTesselColorMode::RGB16 ? VLDColorMode16 : VLDColorMode8;
  Stream.WriteBuffer(&header, sizeof header);
}

TWriterVersion5::TWriterVersion5(TStream* Stream, TWriterBaseOptions Options) : TWriterBase(Stream, Options) {}

// The order of pushes is the order of blocks in the file.
void TWriterVersion5::RegisterBlocks() {
  auto property = [this](auto Processor) { FPropertyProcessor.push_back(std::move(Processor)); };
  property(std::make_unique<TWriterVersion5CreatorIDBlock>(this));
  property(std::make_unique<TWriterVersion5ThumbnailBlock>(this));
  property(std::make_unique<TWriterVersion5DocLayerInfoBlock>(this));
  property(std::make_unique<TWriterVersion5LayerPropsBlock>(this));
  property(std::make_unique<TWriterVersion5GuidesBlock>(this));
  property(std::make_unique<TWriterVersion5ImpastoPropsBlock>(this));
  property(std::make_unique<TWriterVersion5SelectionPropsBlock>(this));
  property(std::make_unique<TWriterVersion5PrintPropsBlock>(this));
  property(std::make_unique<TWriterVersion5ImagePropsBlock>(this));
  property(std::make_unique<TWriterVersion5EventVersionExBlock>(this));
  property(std::make_unique<TWriterVersion5ExifPropsBlock>(this));
  property(std::make_unique<TWriterVersion5PerspectiveGridPropsBlock>(this));
  property(std::make_unique<TWriterVersion5MirrorPaintingPropsBlock>(this));
  property(std::make_unique<TWriterVersion5FontEngineBlock>(this));
  property(std::make_unique<TWriterVersion5TextDataBlock>(this));
  FDataProcessor.push_back(std::make_unique<TWriterVersion5LayerDataBlock>(this));
  FDataProcessor.push_back(std::make_unique<TWriterVersion5SelectionDataBlock>(this));
  FDataProcessor.push_back(std::make_unique<TWriterVersion5EventDataExBlock>(this));
  FDataProcessor.push_back(std::make_unique<TWriterVersion5ImageDataBlock>(this));
}

int32_t TWriterVersion5::LayerID(const TPixelLayer* Layer) const {
  const auto it = FLayerIDMapping.find(Layer);
  return it == FLayerIDMapping.end() ? -1 : it->second;
}

// Low when the physical check for 65536 fails, or when the virtual check for width × height × b
// fails, with b 3 for RGB8, 6 for RGB16 and 0 for any other mode. Example: 20000 × 20000 RGB16
// needs 2,400,000,000.
bool TWriterVersion5::CheckLowMemory() {
  if (!CheckMemory(TWriterBaseMemory::Physical, 65536)) return true;
  const int64_t b = FDocument->Mode() == TTesselColorMode::RGB8 ? 3 : FDocument->Mode() == TTesselColorMode::RGB16 ? 6 : 0;
  // In 64 bits: a large document must not wrap to a small or negative need.
  return !CheckMemory(TWriterBaseMemory::Virtual, int64_t(FDocument->Width()) * FDocument->Height() * b);
}

bool TWriterVersion5::WriteHeader() {
  if (!FDocument || !Stream()) return false;
  WriteVersion5Header(*Stream(), *FDocument);
  return true;
}

// An empty list counts as failure. Processors after a failed one still run, and the result is
// false if any failed.
bool TWriterVersion5::RunList(TWriterVersion5BlockList& List) {
  bool ok = !List.empty();
  for (auto& processor : List) {
    const int64_t start = Stream()->Position();
    bool done = false;
    try {
      done = processor->Process();
    } catch (const std::exception& e) {
      SetError(TWriterBaseError::Exception, e.what());
    }
    if (!done) {
      // Nothing of a failed block stays in the file.
      try {
        // A failed rewind is swallowed so that the remaining processors still get their turn.
        RewindStream(*Stream(), start);
      } catch (const std::exception&) {
      }
      ok = false;
    }
  }
  return ok;
}

bool TWriterVersion5::WriteProperties() { return RunList(FPropertyProcessor); }

bool TWriterVersion5::WriteData() {
  // FProgressItems is counted while the property blocks run, so this must follow WriteProperties.
  InitProgress(FProgressItems * 20);
  return RunList(FDataProcessor);
}

bool TWriterVersion5::WriteDocument(TDocumentData* Document) {
  const std::string name = TypeNameOf<TWriterVersion5>();
  FDocument = Document;
  if (!FDocument) {
    SetError(TWriterBaseError::InvalidDocument, name);
    return false;
  }
  // Registering only once keeps repeated WriteDocument calls from adding the processors twice.
  if (!FRegistered) {
    FRegistered = true;
    RegisterBlocks();
  }
  // Set before WriteHeader, since a subclass's header choice and the blocks read it.
  FHasLowMemory = CheckLowMemory();
  bool headerOk = false;
  try {
    headerOk = WriteHeader();
  } catch (const std::exception& e) {
    SetError(TWriterBaseError::Exception, e.what());
  }
  if (!headerOk) {
    // Also set after a header exception, after the exception's own message.
    SetError(TWriterBaseError::BlockError, name);
    return false;
  }
  FLayerIDMapping.clear();
  // Rebuilt on each save, before any block asks LayerID for an id.
  for (int32_t i = 0; i < FDocument->Layer()->Count(); ++i) FLayerIDMapping[FDocument->Layer()->GetLayer(i)] = i;
  // Data blocks are skipped when a property block failed.
  if (WriteProperties() && WriteData()) return true;
  SetError(TWriterBaseError::BlockError, name);
  return false;
}

}  // namespace velvorin
