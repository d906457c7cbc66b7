/*
 * Walks a VLD file as a sequence of fixed-size block headers, each followed by its data. Each
 * block goes to the processor registered for its ID, which reads it through a TBlockStream clipped
 * to that block. The loop then jumps to the next header, whatever the processor consumed.
 * Processors report back through SetError, AddMessage and the reservation checks. These checks
 * keep one running memory total for the whole file.
 */
#include "files/vld/ReaderBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Scope.h"

namespace velvorin {

size_t TBlockStream::Read(void* Buffer, size_t Count) {
  // A position at or past the block's end leaves nothing to read: with FLength 10 and FPosition
  // 12, left is 0 and Read returns 0.
  const int64_t left = std::max<int64_t>(0, FLength - FPosition);
  const size_t want = size_t(std::min<int64_t>(left, int64_t(Count)));
  if (want == 0) return 0;
  // The base stream is shared with the block walk, so it is moved back to this window's position
  // only when some other read has moved it.
  if (FBase.Position() != FStart + FPosition) FBase.SetPosition(FStart + FPosition);
  const size_t got = FBase.Read(Buffer, want);
  FPosition += int64_t(got);
  return got;
}

int64_t TBlockStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t base = Origin == TSeekOrigin::Beginning ? 0 : Origin == TSeekOrigin::Current ? FPosition : FLength;
  const int64_t target = base + Offset;
  // Seeking past the end is allowed; later reads then return nothing.
  if (target < 0) throw EStreamError("Seek before the start of the block");
  FPosition = target;
  return FPosition;
}

TReaderBase::TReaderBase(TStream* Stream, TReaderBaseOptions Options) : FStream(Stream), FOptions(Options) {
  if (FStream) FStream->SetPosition(0);
}

void TReaderBase::Register(uint32_t ID, std::unique_ptr<TReaderBaseBlockProcessor> Processor) {
  // A second registration for the same ID replaces the first processor.
  FProcessor[ID] = std::move(Processor);
}

bool TReaderBase::GetSucceeded() const {
  TReaderBlocksErrors rest = FErrors;
  rest.Exclude(TReaderBlocksError::InvalidBlock);
  rest.Exclude(TReaderBlocksError::WrongBlockData);
  return rest.Empty();
}

void TReaderBase::SetError(TReaderBlocksError NewError, const std::string& Msg) {
  FErrors.Include(NewError);
  if (Msg.empty())
    Log::Warning("SetError: %s", EnumName(NewError));
  else
    Log::Warning("SetError: %s (%s)", EnumName(NewError), Msg);
}

void TReaderBase::AddMessage(TReaderBaseMessage Key, const std::string& Text) {
  auto& list = FMessages[Key];
  // The key is created even for empty text, so HasMessage can report a note that carries no names.
  if (!Text.empty()) list.push_back(Text);
}

void TReaderBase::InitProgress(int32_t Steps) {
  FProgressSteps = Steps;
  FProgressStep = 0;
}

void TReaderBase::StepProgress() {
  if (FProgressSteps < 1 || !FOnProgress) return;
  ++FProgressStep;
  // With 3 steps the calls report 33, 67 and 100; further calls stay at 100 through the min below.
  const double percent = std::nearbyint(double(FProgressStep) * 100.0 / FProgressSteps);
  FOnProgress(static_cast<uint8_t>(std::min(100.0, percent)));
}

bool TReaderBase::ValidateFont(std::string& Font, TLayerFontStyle& Style) {
  if (!FOnValidateFont) return true;
  const std::string asked = Font;
  // The handler may rewrite Font and Style with a substitute, so the name the file asked for is
  // kept aside first.
  if (FOnValidateFont(Font, Style)) return true;
  // The user is told which fonts were replaced, each once.
  const auto& missing = FMessages[TReaderBaseMessage::MissingFont];
  if (std::find(missing.begin(), missing.end(), asked) == missing.end()) AddMessage(TReaderBaseMessage::MissingFont, asked);
  return false;
}

bool TReaderBase::IsSizeOk(int64_t Width, int64_t Height) const {
  if (Width < 1 || Height < 1 || Width > ReaderMaxSide || Height > ReaderMaxSide) {
    Log::Warning("Unsupported size: %lldx%lld", static_cast<long long>(Width), static_cast<long long>(Height));
    return false;
  }
  // Both sides are at most ReaderMaxSide here, so the int32 casts keep their values.
  return !FCheck || FCheck->IsSizeOk(int32_t(Width), int32_t(Height));
}

bool TReaderBase::ReserveMemory(int64_t Bytes) {
  if (Bytes < 0) return false;
  // FReserved grows only when the request is granted, so a refused bitmap costs nothing against
  // later ones.
  const int64_t total = FReserved + Bytes;
  if (total > ReaderMaxMemory || (FCheck && !FCheck->IsMemoryOk(TCheckMemory::Virtual, total))) {
    Log::Warning("Not enough memory available: %lld > %lld", static_cast<long long>(total),
                 static_cast<long long>(FReserved));
    return false;
  }
  FReserved = total;
  return true;
}

bool TReaderBase::MayRenderTextLayer(TTextLayer& Layer, int32_t DocumentWidth, int32_t DocumentHeight) {
  const TTextRenderBound bound = TextRenderBound(Layer);
  bool fits = TextRenderFits(bound, DocumentWidth, DocumentHeight);
  if (!fits)
    Log::Warning("Text layer %s not rendered: up to %s pixels", Layer.Name(), TextRenderSize(bound));
  else
    fits = ReserveMemory(TextRenderBytes(bound));
  if (fits) return true;
  TLayerOptions options = Layer.Options();
  options.Include(TLayerOption::Warning);
  Layer.SetOptions(options);
  AddMessage(TReaderBaseMessage::DamagedLayers, Layer.Name());
  return false;
}

int32_t TReaderBase::BoundedPosition(int32_t Value) {
  if (Value >= -ReaderMaxPosition && Value <= ReaderMaxPosition) return Value;
  Log::Warning("Position %d out of range", Value);
  // A value of 20000000 becomes 16777216, keeping its sign.
  return Value < 0 ? -ReaderMaxPosition : ReaderMaxPosition;
}

bool TReaderBase::ReserveBitmap(int64_t Width, int64_t Height, TTesselColorFormat Format) {
  // An empty bitmap needs no memory; it is refused only when the other side is negative.
  if (Width == 0 || Height == 0) return Width >= 0 && Height >= 0;
  // With both sides at most 100000, the product stays far within int64 before the memory check.
  return IsSizeOk(Width, Height) && ReserveMemory(Width * Height * ColorFormatBpp(Format));
}

void TReaderBase::ProcessBlock(const TVLDBlockDescription5& Block, TStream& Data) {
  const auto it = FProcessor.find(Block.ID);
  if (it == FProcessor.end()) {
    Log::Warning("Unknown block %d", Block.ID);
    return;
  }
  it->second->Process(Block, Data);
}

bool TReaderBase::ParseBlocks() {
  FErrors = {};
  if (!FRegistered) {
    FRegistered = true;
    // Registration happens here rather than in the constructor, because a virtual call made during
    // construction would not reach the derived reader.
    RegisterBlocks();
  }
  if (!FStream) {
    SetError(TReaderBlocksError::InvalidStream, {});
    return GetSucceeded();
  }
  try {
    const int64_t size = FStream->Size();
    // Only a complete header is read; trailing bytes shorter than one header are ignored.
    while (FStream->Position() <= size - int64_t(sizeof(TVLDBlockDescription5))) {
      TVLDBlockDescription5 block;
      FStream->ReadBuffer(&block, sizeof block);
      const int64_t start = FStream->Position();
      // The processor's window is clipped to the file's end, so a block claiming too many bytes
      // cannot make it read past the file.
      TBlockStream data(*FStream, start, std::min<int64_t>(block.Size, size - start));
      ProcessBlock(block, data);
      // Only Abort stops the walk; the other errors let the remaining blocks still be read.
      if (FErrors.Contains(TReaderBlocksError::Abort)) {
        Log::Warning("Aborting block parsing");
        break;
      }
      // Blocks only move forward; one claiming more than the file holds is the last.
      FStream->SetPosition(std::min<int64_t>(start + int64_t(block.Size), size));
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to parse blocks");
    SetError(TReaderBlocksError::Exception, {});
  }
  return GetSucceeded();
}

void SetImpastoLighting(TTesselImpasto& Impasto, const float (&Values)[5], bool Visible) {
  Impasto.SetVisible(Visible);
  const float current[5] = {Impasto.LightPositionX(), Impasto.LightPositionY(), Impasto.Highlight(),
                            Impasto.Diffuse(), Impasto.Specular()};
  // The bytes are compared, so only values identical bit for bit to the current ones skip the
  // rebuild.
  if (Impasto.Initialized() && std::memcmp(current, Values, sizeof current) == 0) return;
  // Inside an update each setter only stores its value; the tables are built once.
  {
    TUpdateScope update(Impasto);
    Impasto.SetLightPositionX(Values[0]);
    Impasto.SetLightPositionY(Values[1]);
    Impasto.SetHighlight(Values[2]);
    Impasto.SetDiffuse(Values[3]);
    Impasto.SetSpecular(Values[4]);
  }
  // Calculate runs after the scope has closed, building the tables from all five new values at
  // once.
  Impasto.Calculate();
}

}  // namespace velvorin
