#pragma once
// The base of the VLD readers: the block walk with its error set, the table of block
// processors keyed by block ID, the reader options, the messages for the user,
// progress, font validation and the size and memory checks that every bitmap a
// file asks for must pass before it is made.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/TextRenderBound.h"
#include "files/vld/TypesVersion5.h"
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "services/Log.h"
#include "services/StreamHelper.h"
#include "services/interfaces/Check.h"
#include "tessel/Impasto.h"

namespace velvorin {


enum class TReaderBlocksError : uint8_t { Exception, InvalidStream, InvalidBlock, UnsupportedBlock, WrongBlockData, Abort };
VELVORIN_ENUM_NAMES(TReaderBlocksError, "Exception", "InvalidStream", "InvalidBlock", "UnsupportedBlock",
                    "WrongBlockData", "Abort");
using TReaderBlocksErrors = TEnumSet<TReaderBlocksError>;

enum class TReaderBaseOption : uint8_t { Legacy, Events, TextEx, PersGrid, MirrorPainting, Exif, Mode16Bit };
using TReaderBaseOptions = TEnumSet<TReaderBaseOption>;

// Notes for the user. DamagedLayers lists layers whose pixels could not be read (they
// open blank); DamagedExif says the metadata was dropped.
enum class TReaderBaseMessage : uint8_t {
  MissingFont,
  TextLayerConvert,
  UnsupportedEvents,
  UnsupportedCreator,
  DamagedLayers,
  DamagedExif
};
using TReaderBaseMessages = std::map<TReaderBaseMessage, std::vector<std::string>>;

using TReaderProgressEvent = std::function<void(uint8_t Percent)>;
using TReaderValidateFontEvent = std::function<bool(std::string& Font, TLayerFontStyle& Style)>;

// A window on the block's data bytes: reads end at the block's end (or the file's,
// when the block claims more than the file holds).
class TBlockStream : public TStream {
 public:
  TBlockStream(TStream& Base, int64_t Start, int64_t Length) : FBase(Base), FStart(Start), FLength(Length) {}
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return FLength; }

 private:
  TStream& FBase;
  int64_t FStart;
  int64_t FLength;
  int64_t FPosition = 0;
};

class TReaderBase;

class TReaderBaseBlockProcessor {
 public:
  explicit TReaderBaseBlockProcessor(TReaderBase* Reader) : FBase(Reader) {}
  virtual ~TReaderBaseBlockProcessor() = default;
  // Data holds exactly the block's bytes, positioned at the first.
  virtual void Process(const TVLDBlockDescription5& Block, TStream& Data) = 0;

 protected:
  TReaderBase* FBase;
};

class TReaderBase {
 public:
  TReaderBase(TStream* Stream, TReaderBaseOptions Options);
  virtual ~TReaderBase() = default;
  TReaderBase(const TReaderBase&) = delete;
  TReaderBase& operator=(const TReaderBase&) = delete;

  // The caller owns the document; null on failure.
  virtual std::unique_ptr<TDocumentData> ReadDocument(const std::string& FileName, const std::string& UndoCaption,
                                                      int32_t HistoryCount, const std::string& AppName,
                                                      bool& ReadResult) = 0;

  TStream* Stream() const { return FStream; }
  TReaderBlocksErrors Errors() const { return FErrors; }
  TReaderBaseOptions Options() const { return FOptions; }
  bool HasOption(TReaderBaseOption Option) const { return FOptions.Contains(Option); }
  const TReaderBaseMessages& Messages() const { return FMessages; }
  void SetOnProgress(TReaderProgressEvent Handler) { FOnProgress = std::move(Handler); }
  void SetOnValidateFont(TReaderValidateFontEvent Handler) { FOnValidateFont = std::move(Handler); }
  // Asked for every bitmap the file sizes and for the running total; optional.
  void SetCheck(std::shared_ptr<ICheck> Check) { FCheck = std::move(Check); }

  // Walks all blocks; True when only InvalidBlock and WrongBlockData were met.
  bool ParseBlocks();
  bool GetSucceeded() const;
  void SetError(TReaderBlocksError NewError, const std::string& Msg);
  void AddMessage(TReaderBaseMessage Key, const std::string& Text = {});
  bool HasMessage(TReaderBaseMessage Key) const { return FMessages.contains(Key); }
  void InitProgress(int32_t Steps);
  void StepProgress();
  bool ValidateFont(std::string& Font, TLayerFontStyle& Style);
  // The document side (width or height) and bitmap checks; a refusal is logged.
  bool IsSizeOk(int64_t Width, int64_t Height) const;
  // Width x Height of Format may be made: each side within the allowed document side
  // and the memory for it, added to what the file asked for so far, available.
  bool ReserveBitmap(int64_t Width, int64_t Height, TTesselColorFormat Format);
  // Memory for a buffer of Bytes, counted like a bitmap.
  bool ReserveMemory(int64_t Bytes);
  // Whether a text layer may be rendered again from its text, as an older file asks:
  // the largest picture its font size, lines, tracking and leading can give stays
  // within twice the document's sides (4096 pixels at least) and the memory check.
  // When not, the layer keeps the pixels the file stored, is marked Warning and listed
  // as damaged.
  bool MayRenderTextLayer(TTextLayer& Layer, int32_t DocumentWidth, int32_t DocumentHeight);
  // A layer or selection position from a file, kept far enough from the int32 limits
  // that the location, its size and every offset drawn from it stay representable.
  static int32_t BoundedPosition(int32_t Value);

 protected:
  void Register(uint32_t ID, std::unique_ptr<TReaderBaseBlockProcessor> Processor);
  virtual void RegisterBlocks() = 0;
  void ClearMessages() { FMessages.clear(); }

 private:
  using Log = TLog<TReaderBase>;
  void ProcessBlock(const TVLDBlockDescription5& Block, TStream& Data);

  TStream* FStream;
  TReaderBlocksErrors FErrors;
  TReaderBaseOptions FOptions;
  std::map<uint32_t, std::unique_ptr<TReaderBaseBlockProcessor>> FProcessor;
  TReaderBaseMessages FMessages;
  int32_t FProgressSteps = 0;
  int32_t FProgressStep = 0;
  TReaderProgressEvent FOnProgress;
  TReaderValidateFontEvent FOnValidateFont;
  std::shared_ptr<ICheck> FCheck;
  int64_t FReserved = 0;
  bool FRegistered = false;
};

// The impasto lighting read from a file; the light tables are rebuilt only when a
// value differs from what the document has, as rebuilding them takes a while.
void SetImpastoLighting(TTesselImpasto& Impasto, const float (&Values)[5], bool Visible);

// Without a check service: the largest side and the most memory one file may ask for.
inline constexpr int64_t ReaderMaxSide = 100000;
inline constexpr int64_t ReaderMaxMemory = int64_t(16) << 30;
// Positions beyond this many pixels from the origin are brought back to it: a float
// holds every integer up to 2^24 exactly, far past any document side.
inline constexpr int32_t ReaderMaxPosition = 1 << 24;

}  // namespace velvorin
