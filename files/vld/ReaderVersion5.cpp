/*
 * Drives a version-5 read. CheckHeader reads and tests the header at offset 0, and ReadDocument
 * builds the document from the header's size, resolution and colour mode. ParseBlocks then hands
 * each block to the processors that RegisterBlocks installs. Those processors share this reader's
 * layer-id map, the queue of layers waiting for a group, the active-layer index and the
 * font-engine version. FinishDocument uses the last two once every block is done, and the map and
 * queue are emptied after a read that returns normally.
 */
#include "files/vld/ReaderVersion5.h"

#include "document/DocumentData.h"
#include "files/vld/ReaderVersion5Blocks.h"

namespace velvorin {

TReaderVersion5::TReaderVersion5(TStream* Stream, TReaderBaseOptions Options) : TReaderBase(Stream, Options) {}

// Each processor gets this reader; the lambda hands its block ID and the processor itself on to
// Register.
void TReaderVersion5::RegisterBlocks() { RegisterVersion5ReaderBlocks(*this, [this](uint32_t ID, auto P) { Register(ID, std::move(P)); }); }

// An entry in the map may be null, because GeneralLayer maps ids whose layer it could not create.
// Such an id counts as not found too.
TPixelLayer* TReaderVersion5::FindLayer(int32_t ID, const std::string& Processor) {
  const auto it = FLayerIDMapping.find(uint32_t(ID));
  if (it != FLayerIDMapping.end() && it->second) return it->second;
  Log::Warning("Layer %d not found", ID);
  SetError(TReaderBlocksError::WrongBlockData, Processor);
  return nullptr;
}

// Twenty steps make one layer's slice, matching the count × 20 progress range that the
// DocLayerInfo block sets.
void TReaderVersion5::StepProgressToNextSlice() {
  for (int i = 0; i < 20; ++i) StepProgress();
}

void TReaderVersion5::ReportDamagedLayer(TPixelLayer& Layer) {
  // Options returns a set by value, so the changed set has to be written back with SetOptions.
  TLayerOptions options = Layer.Options();
  options.Include(TLayerOption::Warning);
  Layer.SetOptions(options);
  AddMessage(TReaderBaseMessage::DamagedLayers, Layer.Name());
}

bool TReaderVersion5::CheckHeader() {
  TStream* stream = Stream();
  // A stream shorter than the header is refused before anything is read. The header is always read
  // from offset 0, wherever the stream stood.
  if (!stream || stream->Size() < int64_t(sizeof FHeader)) return false;
  stream->SetPosition(0);
  stream->ReadBuffer(&FHeader, sizeof FHeader);
  return HasVLDMagic(FHeader.ID) && FHeader.Version == 5 && FHeader.ColorMode <= 3;
}

std::unique_ptr<TDocumentData> TReaderVersion5::ReadDocument(const std::string& FileName,
                                                             const std::string& UndoCaption, int32_t HistoryCount,
                                                             const std::string& AppName, bool& ReadResult) {
  ReadResult = false;
  if (!CheckHeader()) return nullptr;
  if (!IsSizeOk(FHeader.DocumentWidth, FHeader.DocumentHeight)) return nullptr;
  // Colour mode 16 gives a 16-bit document; any other accepted mode (0 to 3) gives 8-bit.
  const TTesselColorMode mode = FHeader.ColorMode == VLDColorMode16 ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8;
  FDocument = std::make_unique<TDocumentData>(FileName, int32_t(FHeader.DocumentWidth),
                                              int32_t(FHeader.DocumentHeight), int32_t(FHeader.Resolution), mode,
                                              UndoCaption, HistoryCount, true, AppName);
  TTesselDocument* engine = FDocument->Data();
  // The update bracket must close on every path. The catch ends it before rethrowing, so an
  // exception from a processor does not leave the engine inside an update.
  engine->BeginUpdate();
  try {
    ReadResult = ParseBlocks();
    FinishDocument();
  } catch (...) {
    engine->EndUpdate();
    throw;
  }
  engine->EndUpdate();
  // A failed parse drops the partial document, so the caller gets null with ReadResult false.
  if (!ReadResult) FDocument.reset();
  // The map and the group queue hold layer pointers of this document; they are emptied here so
  // none is left over for a later read.
  FLayerIDMapping.clear();
  FLayersToGroup.clear();
  // Moving leaves FDocument empty, so the reader keeps no hold on the returned document.
  return std::move(FDocument);
}

void TReaderVersion5::FinishDocument() {
  // The active index is applied on every finish, before any text-layer work.
  FDocument->Layer()->SetActiveIndex(FActiveLayer);
  if (FFontEngineVersion == vld::FontEngineVersion) return;
  bool adjusted = false;
  // The adjusting call comes before || so it still runs for every renderable text layer after an
  // earlier one has already set adjusted.
  for (int32_t i = 0; i < FDocument->Layer()->Count(); ++i) {
    auto* text = dynamic_cast<TTextLayer*>(FDocument->Layer()->GetLayer(i));
    if (text && MayRenderTextLayer(*text, FDocument->Width(), FDocument->Height()))
      adjusted = AdjustTextLayerForFontEngine(text, FFontEngineVersion) || adjusted;
  }
  if (adjusted) AddMessage(TReaderBaseMessage::TextLayerConvert);
}

bool AdjustTextLayerForFontEngine(TTextLayer* Layer, uint8_t Version) {
  if (!Layer || Version == vld::FontEngineVersion) return false;
  // For engine 1 the corner moves by a quarter of the font size. Size 20 gives q = 5, so left
  // moves 5 / 2.5 = 2 to the left and top moves by 5 - 20, that is 15 upward.
  if (Version == 1) {
    const TFloatRect location = Layer->Location();
    const float size = float(Layer->FontSize());
    const float q = static_cast<float>(double(size) / 4);
    const float left = static_cast<float>(double(location.Left) - double(q) / 2.5);
    const float top = static_cast<float>(double(location.Top) + double(q) - double(size));
    Layer->SetLocation(TFloatRect{left, top, left, top});
  }
  try {
    Layer->UpdateText();
  } catch (const std::exception& e) {
    TLog<TReaderVersion5>::Warning("Text layer %s not rendered: %s", Layer->Name(), e.what());
  }
  // True for any older version, even when rendering threw and was only logged.
  return true;
}

}  // namespace velvorin
