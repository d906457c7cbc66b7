#pragma once
// The filter host towards one filter module: loads it, fills the filter record and
// its callback tables, drives the selectors (parameters, prepare, start, continue
// until no data is asked for, finish), serves the module's data requests through
// the hooks a binding overrides, and maps the module's results. Requests are clipped
// to the image (the part outside is filled with the dummy plane value), buffer sizes
// are computed in 64 bits and capped, every callback answers an error code instead
// of letting anything raise through the module, and the parameters of the last run
// are kept as the host's own copy, so a repeated run hands the module live memory.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "filter/DescriptorSuite.h"
#include "filter/PIPLManager.h"
#include "filter/api/PIFilter.h"

namespace velvorin::filter {

// A failed run: the module reported an error, or the host could not serve it.
class EPhotoshopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest buffer one data request may need.
inline constexpr int64_t MaxFilterRequestBytes = int64_t(1) << 31;

// Bytes of a band or an area: growing leaves the new bytes as they are, since every
// user writes them before they are read (a zero fill would touch each page twice).
template <class T>
struct TUninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUninitialisedAllocator<U>;
  };
  TUninitialisedAllocator() = default;
  template <class U>
  TUninitialisedAllocator(const TUninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* P) noexcept {
    ::new (static_cast<void*>(P)) U;
  }
  template <class U, class... TArgs>
  void construct(U* P, TArgs&&... Args) {
    ::new (static_cast<void*>(P)) U(std::forward<TArgs>(Args)...);
  }
};
using TByteBuffer = std::vector<uint8_t, TUninitialisedAllocator<uint8_t>>;

// Band memory kept from run to run up to this size; a larger buffer (a module asking
// for the whole image at once) goes back at the end of its run.
inline constexpr size_t MaxKeptBufferBytes = size_t(16) << 20;

// Empties Buffer; its memory stays for the next use unless it is above the size kept.
template <class TBuffer>
void ForgetBuffer(TBuffer& Buffer) {
  if (Buffer.capacity() > MaxKeptBufferBytes)
    TBuffer().swap(Buffer);
  else
    Buffer.clear();
}

// One prepared data request and its buffer: the rectangle as asked (in sampled
// coordinates), the planes, the dummy planes around them and the bytes per sample.
struct TDataBlock {
  TByteBuffer Buffer;
  void* Data = nullptr;
  TPIRect32 Rect{};
  int16_t LoPlane = 0;
  int16_t HiPlane = 0;
  int16_t PreDummyPlanes = 0;
  int16_t PostDummyPlanes = 0;
  int32_t Rate = 0;
  uint8_t Bpc = 1;

  int32_t Width() const { return Rect.Right - Rect.Left; }
  int32_t Height() const { return Rect.Bottom - Rect.Top; }
  int32_t Planes() const { return HiPlane - LoPlane + 1; }
  // Samples per pixel in the buffer: the planes and the dummy planes around them.
  int32_t Samples() const { return PreDummyPlanes + Planes() + PostDummyPlanes; }
  bool Empty() const { return Rect.Top == 0 && Rect.Left == 0 && Rect.Bottom == 0 && Rect.Right == 0; }
};

// The memory a module asks for: buffers and handles share one kind of record, each
// kept with its size so the host can check and free them. The id a module holds is
// the record's address, whose first field is the data pointer (nil for 0 bytes).
struct TMacHandle {
  void* Pointer = nullptr;
  std::vector<uint8_t> Bytes;
};

// The function tables the filter record and the basic suite hand to a module; the
// host keeps its own copy of each, filled again before every run.
struct TPSFilterCallbackTables {
  TPIBufferProcs BufferProcs{};
  TPIHandleProcs HandleProcs{};
  TPIPropertyProcs PropertyProcs{};
  TPIImageServicesProcs ImageServicesProcs{};
  TPIChannelPortProcs ChannelPortProcs{};
  TPIResourceProcs ResourceProcs{};
  TPIBasicSuite BasicSuite{};
  TPIHandleSuite HandleSuite{};
  TPIPropertyProcs PropertySuite{};
};

// Fills the tables and the record's own callbacks (abort test, progress, advance
// state, host proc, events, colour services, pixel display, property).
void FillCallbackTables(TPSFilterCallbackTables& Tables);
void FillRecordCallbacks(TPIFilterRecord& Record);

// Largest buffer a module may ask for with a 64-bit size, and the cap of the 32-bit
// free-space answer.
inline constexpr int64_t MaxBufferSpace = 0x60BFFFFF;

class TPSFilterHost {
 public:
  TPSFilterHost();
  virtual ~TPSFilterHost();
  TPSFilterHost(const TPSFilterHost&) = delete;
  TPSFilterHost& operator=(const TPSFilterHost&) = delete;

  // The host the callbacks reach; null when none exists.
  static TPSFilterHost* Current();

  bool LoadPlugin(TPIPLManager& Manager);
  void UnloadPlugin();
  bool Loaded() const { return FEntryPoint != nullptr; }
  void ExecuteAbout();
  // True on success, false when cancelled; raises EPhotoshopError on any other failure.
  bool ExecuteFilter();

  // Run with the parameters of the last successful run instead of asking for them.
  bool ExecuteLastFilter = false;
  // The parameters of the last successful run, owned by the host (empty: none).
  std::vector<uint8_t> StoredParameters;
  bool HasStoredParameters = false;
  uint64_t HostHandle = 0;

  // Outward notifications; unassigned ones are skipped.
  std::function<void(int32_t Done, int32_t Total)> OnProgress;
  std::function<void(bool& Abort)> OnTestAbort;
  std::function<void()> OnAdvanceState;
  std::function<void(TPIColorServicesInfo& Info)> OnColorServices;
  std::function<void(const TPIPixelMap& Source, const TPIRect32& SrcRect, int32_t DstRow, int32_t DstCol,
                     void* PlatformContext)>
      OnDisplayPixels;
  std::function<TPIResult(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t& Simple, TPIHandle& Complex)>
      OnGetProperty;
  std::function<TPIResult(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t Simple, TPIHandle Complex)>
      OnSetProperty;

  // Callback services (the C callbacks forward here). Buffers and handles are one
  // kind of record; an unknown id is ignored, answers nil or 0, or -50 when resized.
  TPIHandle NewHandle(int64_t Size);
  void DisposeHandle(TPIHandle Handle);
  int32_t HandleSize(TPIHandle Handle);
  TPIResult SetHandleSize(TPIHandle Handle, int64_t Size);
  void* LockHandle(TPIHandle Handle);
  TPIResult AllocateBuffer(int64_t Size, TPIBufferID* Buffer);
  void* LockBuffer(TPIBufferID Buffer);
  void FreeBuffer(TPIBufferID Buffer);
  // Free memory for buffers: capped at MaxBufferSpace, or as it is.
  int64_t BufferSpace(bool Capped);
  // Plain blocks of the basic suite, kept so a wild pointer is refused and the end
  // of the run frees what the module left.
  int32_t AllocateBlock(size_t Size, void** Block);
  int32_t FreeBlock(void* Block);
  int32_t ReallocateBlock(void* Block, size_t Size, void** NewBlock);
  // A suite by name and version; nil when the host has none.
  const void* AcquireSuite(const std::string& Name, int32_t Version) const;
  TPIResult AdvanceState();
  void Progress(int32_t Done, int32_t Total);
  bool TestAbort();
  TPIResult GetProperty(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t& Simple, TPIHandle& Complex);
  TPIResult SetProperty(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t Simple, TPIHandle Complex);
  TPIResult ColorServices(TPIColorServicesInfo& Info);
  TPIResult DisplayPixels(const TPIPixelMap& Source, const TPIRect32& SrcRect, int32_t DstRow, int32_t DstCol,
                          void* PlatformContext);
  const TPIFilterRecord& FilterRecord() const { return FFilterRecord; }

 protected:
  virtual void GetImageSize(int32_t& Rows, int32_t& Columns);
  virtual void GetColors(uint8_t Foreground[3], uint8_t Background[3]);
  virtual TPIRect32 GetImageBounds();
  // Fills the samples of the pixels of Rect (inside Block.Rect and the image) into
  // Block.Data, laid out by Block's rectangle and samples.
  virtual void ReadData(TDataBlock& Block, const TPIRect32& Rect, int32_t Step);
  // Takes the samples of the pixels of Rect (inside Block.Rect and the image).
  virtual void WriteData(TDataBlock& Block, const TPIRect32& Rect);
  virtual void GetTileSize(int32_t& Height, int32_t& Width);
  virtual int32_t GetPlanes();
  // 0 for 8 bits a sample, 1 for 16.
  virtual int32_t GetDepth();
  virtual bool GetTransparencyLocked();
  virtual int64_t FreeMemory();
  // The two colours of the checkerboard under transparent pixels, as 0x00BBGGRR.
  virtual void GetCheckerColors(uint32_t& Color1, uint32_t& Color2);
  // Asks the user for a colour (red, green, blue), starting from Color; false when
  // not chosen.
  virtual bool ChooseColor(const std::string& Prompt, uint8_t Color[3]);

 private:
  TPIResult CallPlugin(int16_t Selector);
  void Check(TPIResult Result);
  void InitFilterRecord();
  // Serves Request from Cache when it covers it (false), else fills Cache anew (true):
  // from Source when given (a block holding the same samples), else from the image.
  bool Prepare(TDataBlock& Cache, const TDataBlock& Request, void*& Data, int32_t& ColumnBytes, int32_t& RowBytes,
               int32_t& PlaneBytes, const TDataBlock* Source);
  void WriteBack();
  TPIRect32 InRect() const;
  TPIRect32 OutRect() const;
  TPIRect32 MaskRect() const;
  void FreeRun();
  void InitSuites();
  void InitDocumentInfo(int32_t Planes);
  void SetChannel(TPIChannelDesc& Channel, int32_t Number, const char* Name);

  TPIPLManager* FManager = nullptr;
  void* FModule = nullptr;
  TPIFilterEntry FEntryPoint = nullptr;
  TPIFilterRecord FFilterRecord{};
  TPIAboutRecord FAboutRecord{};
  TPIBigDocument FBigDocument{};
  TPSFilterCallbackTables FTables;
  TPIDocumentInfo FDocumentInfo{};
  std::array<TPIChannelDesc, 4> FChannels{};
  TPIChannelDesc FEmptyChannel{};
  std::map<std::string, const void*> FSuites;
  std::map<void*, size_t> FBlocks;
  TDescriptorSuite FDescriptorSuite;
  TPIDescriptorParameters FDescriptorParameters{};
  TDataBlock FCachedInData;
  TDataBlock FCachedOutData;
  bool FHaveLastData = false;
  TPIRect32 FImageBounds{};
  uint8_t FErrorString[256] = {};
  bool FAbort = false;
  intptr_t FPluginData = 0;
  std::map<const void*, std::unique_ptr<TMacHandle>> FBuffers;
};

// The 16-bit result of a selector as the host reads it: 0 success, 1 cancelled,
// -1 error.
int32_t FilterResultKind(TPIResult Result);

}  // namespace velvorin::filter
