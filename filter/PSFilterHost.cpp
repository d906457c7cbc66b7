/*
 * Drives one filter module through a run over the host's image and serves the module's callbacks.
 * LoadPlugin opens the module and finds its entry point; ExecuteFilter fills the filter record,
 * then calls the parameter selector (or reuses stored parameters), prepare, start, a continue loop
 * and finish, answering each band the module requests through AdvanceState and Prepare and writing
 * finished output back with WriteBack. Handles, buffers and blocks the module allocates live in
 * maps that FreeRun empties at the start and end of each run. The image comes from GetImageSize,
 * ReadData, WriteData and their kin, and the callback functions reach this object through one
 * atomic current-host pointer.
 */
#include "filter/PSFilterHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "pluginhost/core/PluginFPUGuard.h"

namespace velvorin::filter {

namespace {

// Set by each constructor and read by the C callbacks; the last host built wins.
std::atomic<TPSFilterHost*> CurrentHost{nullptr};

// A cancellation: the module or the abort test asked to stop.
struct TFilterCancelled {};

// The x87 control word a run uses; all vector-unit exceptions are masked too.
constexpr uint16_t FilterControlWord = 0x133F;
// Runs whose continue selector never stops asking are ended here.
constexpr int32_t MaxContinueCalls = 1 << 22;
// The most dummy planes a request may ask for on either side.
constexpr int16_t MaxDummyPlanes = 16;
// The suites a module finds by name, each followed by its version.
const std::string HandleSuiteKey = std::string(PIF_HANDLE_SUITE_NAME) + "1";
// AcquireSuite looks up a name followed by version digits, so these keys answer requests for
// version 1.
const std::string PropertySuiteKey = std::string(PIF_PROPERTY_SUITE_NAME) + "1";

// A rect is empty unless height and width are both positive; Top 5 with Bottom 5 is empty.
bool EmptyRect(const TPIRect32& R) { return !(R.Top < R.Bottom && R.Left < R.Right); }

// Strict comparisons: rects that only share an edge do not intersect.
bool Intersects(const TPIRect32& A, const TPIRect32& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// An empty block whose buffer memory stays for the next run's bands.
void ForgetBlock(TDataBlock& Block) {
  // The buffer is moved aside so resetting the block to its defaults does not release the
  // allocation.
  TByteBuffer buffer = std::move(Block.Buffer);
  ForgetBuffer(buffer);
  Block = TDataBlock{};
  Block.Buffer = std::move(buffer);
}

// Whether two requests ask for the same samples laid out alike.
bool SameRequest(const TDataBlock& A, const TDataBlock& B) {
  // Rate is left out; the caller checks the input step separately.
  return A.Rect.Top == B.Rect.Top && A.Rect.Left == B.Rect.Left && A.Rect.Bottom == B.Rect.Bottom &&
         A.Rect.Right == B.Rect.Right && A.LoPlane == B.LoPlane && A.HiPlane == B.HiPlane &&
         A.PreDummyPlanes == B.PreDummyPlanes && A.PostDummyPlanes == B.PostDummyPlanes && A.Bpc == B.Bpc;
}

// Shifts the rate right 16 bits: 0x10000 gives step 1, 0x20000 step 2; zero and 0x8000 both give
// 1.
int32_t StepOf(int32_t Rate) { return Rate == 0 ? 1 : std::max(1, Rate >> 16); }

TPIRect32 Widen(const TPIRect& R) { return TPIRect32{R.Top, R.Left, R.Bottom, R.Right}; }
TPIRect Narrow(const TPIRect32& R) {
  // Clamps each side into the record's 16-bit coordinates: 40000 becomes 32767.
  auto n = [](int32_t V) { return static_cast<int16_t>(std::clamp<int32_t>(V, INT16_MIN, INT16_MAX)); };
  return TPIRect{n(R.Top), n(R.Left), n(R.Bottom), n(R.Right)};
}

// Disjoint rects yield the all-zero rect, which EmptyRect treats as empty.
TPIRect32 Intersect(const TPIRect32& A, const TPIRect32& B) {
  TPIRect32 r{std::max(A.Top, B.Top), std::max(A.Left, B.Left), std::min(A.Bottom, B.Bottom), std::min(A.Right, B.Right)};
  return EmptyRect(r) ? TPIRect32{} : r;
}

// The image bounds in a request's sampled coordinates.
TPIRect32 Sampled(const TPIRect32& Bounds, int32_t Step) {
  // Top and left round down, bottom and right up, so a partly covered sample still counts: bounds
  // 0..101 at step 2 give 0..51.
  auto up = [Step](int32_t V) { return (V + Step - 1) / Step; };
  return TPIRect32{Bounds.Top / Step, Bounds.Left / Step, up(Bounds.Bottom), up(Bounds.Right)};
}

// Codes not listed share one generic message, the same text ExecuteFilter throws when a run fails.
std::string ErrorText(TPIResult Result) {
  switch (Result) {
    case -108: return "Ran out of memory [not enough room in heap zone]";
    case PIF_BAD_PARAMETERS: return "The plug-in received an erroneous parameter block.";
    case PIF_BAD_MODE: return "The plug-in does not support the current color mode.";
    case PIF_CANNOT_SERVE: return "The plug-in requires services not provided by this host.";
    case PIF_NO_PROPERTY: return "A requested property could not be found.";
    default: return "Unknown plug-in error.";
  }
}

}  // namespace

// Sorts a result into 0 for success, 1 for a user cancel or any positive code, -1 for any other
// negative code; Check and ExecuteFilter branch on it.
int32_t FilterResultKind(TPIResult Result) {
  if (Result == PIF_NO_ERROR) return 0;
  if (Result == PIF_USER_CANCELED || Result > 0) return 1;
  return -1;
}

TPSFilterHost::TPSFilterHost() { CurrentHost.store(this); }

TPSFilterHost::~TPSFilterHost() {
  UnloadPlugin();
  FreeRun();
  TPSFilterHost* self = this;
  // Clears the current pointer only if it still names this host, so destroying an older host
  // leaves a newer one current.
  CurrentHost.compare_exchange_strong(self, nullptr);
}

TPSFilterHost* TPSFilterHost::Current() { return CurrentHost.load(); }

bool TPSFilterHost::LoadPlugin(TPIPLManager& Manager) {
  UnloadPlugin();
  FManager = &Manager;
  // Resets the module's private data before anything can fail, so a value stored by an earlier
  // module never reaches this one.
  Manager.PluginData = 0;
  const std::string entry = Manager.Entrypoint();
  // An entry-point property that is present but empty ends the load here.
  if (entry.empty()) return false;
  // RTLD_NOW resolves every symbol at open time, so missing imports fail here rather than mid-run;
  // RTLD_LOCAL keeps the module's symbols out of later lookups.
  FModule = dlopen(Manager.PluginName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (FModule == nullptr) return false;
  FEntryPoint = reinterpret_cast<TPIFilterEntry>(dlsym(FModule, entry.c_str()));
  // Without the entry symbol the module is closed again, leaving FModule null.
  if (FEntryPoint == nullptr) UnloadPlugin();
  return FEntryPoint != nullptr;
}

void TPSFilterHost::UnloadPlugin() {
  if (FModule) dlclose(FModule);
  FModule = nullptr;
  FEntryPoint = nullptr;
}

TPIResult TPSFilterHost::CallPlugin(int16_t Selector) {
  // Without an entry point or manager every selector answers that the host cannot serve it.
  if (FEntryPoint == nullptr || FManager == nullptr) return PIF_CANNOT_SERVE;
  int16_t result = 0;
  // The module's data word round-trips through the manager, so what the module stores on one
  // selector is handed back on the next, across runs of the same manager too.
  intptr_t data = static_cast<intptr_t>(FManager->PluginData);
  // Only the about selector gets the about record; every other selector gets the filter record.
  void* record = Selector == PIF_SELECTOR_ABOUT ? static_cast<void*>(&FAboutRecord) : &FFilterRecord;
  FEntryPoint(Selector, record, &data, &result);
  FManager->PluginData = static_cast<uint64_t>(data);
  return result;
}

// Turns a selector's result into control flow: cancels throw the cancellation marker, errors throw
// with ErrorText, and a set abort flag cancels even after a successful result.
void TPSFilterHost::Check(TPIResult Result) {
  switch (FilterResultKind(Result)) {
    case 1: throw TFilterCancelled{};
    case -1: throw EPhotoshopError(ErrorText(Result));
    default: break;
  }
  if (FAbort) throw TFilterCancelled{};
}

// A fresh record each time; the keeper restores the floating-point state on return, and the result
// is ignored.
void TPSFilterHost::ExecuteAbout() {
  FAboutRecord = TPIAboutRecord{};
  FAboutRecord.PlatformData = reinterpret_cast<void*>(static_cast<uintptr_t>(HostHandle));
  TPluginFPUStateKeeper keeper;
  CallPlugin(PIF_SELECTOR_ABOUT);
}

// Frees a run's allocations: descriptor suite, cached bands (keeping their memory), every handle
// and buffer, the suite table, and every registered block, released with free since each came from
// malloc or realloc.
void TPSFilterHost::FreeRun() {
  FDescriptorSuite.Clear();
  FDescriptorParameters.Descriptor = nullptr;
  ForgetBlock(FCachedInData);
  ForgetBlock(FCachedOutData);
  FHaveLastData = false;
  FBuffers.clear();
  FSuites.clear();
  for (const auto& [block, size] : FBlocks) std::free(block);
  FBlocks.clear();
}

bool TPSFilterHost::ExecuteFilter() {
  // The caller's floating-point state comes back on every path.
  TPluginFPUStateKeeper keeper;
  // Starts from the caller's state and changes only the control word and the exception masks, so
  // other MXCSR bits carry over.
  TPluginFPUState state = TPluginFPUState::Current();
  state.ControlWord = FilterControlWord;
  state.MXCSR |= MXCSRExceptionMask;
  state.Apply();

  // Frees leftovers of an earlier interrupted run before the record is rebuilt.
  FreeRun();
  FAbort = false;
  bool cancelled = false, failed = false;
  std::string error;
  InitFilterRecord();
  try {
    // A repeated run skips the parameter selector when the last successful run left parameters.
    if (ExecuteLastFilter && HasStoredParameters) {
      // A fresh handle with the host's copy: the last run's memory is long gone.
      FFilterRecord.Parameters = NewHandle(static_cast<int64_t>(StoredParameters.size()));
      // A handle's first word is its data pointer, so dereferencing it reaches the bytes; with
      // zero bytes the pointer is null and no copy happens.
      if (!StoredParameters.empty()) std::memcpy(*FFilterRecord.Parameters, StoredParameters.data(), StoredParameters.size());
    } else {
      Check(CallPlugin(PIF_SELECTOR_PARAMETERS));
    }
    Check(CallPlugin(PIF_SELECTOR_PREPARE));
    Check(CallPlugin(PIF_SELECTOR_START));
    Progress(0, 1);
    // Runs while the module requests any input, output or mask band; each pass serves the current
    // requests, then lets the module process them and set the next. A module that clears all three
    // rects in start skips the loop.
    for (int32_t calls = 0; !EmptyRect(InRect()) || !EmptyRect(OutRect()) || !EmptyRect(MaskRect()); ++calls) {
      // After 4194304 continue calls the run fails with the generic message.
      if (calls >= MaxContinueCalls) throw EPhotoshopError("Unknown plug-in error.");
      Check(AdvanceState());
      Check(CallPlugin(PIF_SELECTOR_CONTINUE));
    }
    // The last output band is written before finish, since AdvanceState writes a band back only
    // when the next one is requested.
    WriteBack();
    Progress(1, 1);
    // Finish bypasses Check, so a set abort flag alone no longer cancels here.
    const TPIResult finish = CallPlugin(PIF_SELECTOR_FINISH);
    if (FilterResultKind(finish) == 1) throw TFilterCancelled{};
    if (FilterResultKind(finish) == -1) throw EPhotoshopError(ErrorText(finish));
  } catch (const TFilterCancelled&) {
    cancelled = true;
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  } catch (...) {
    failed = true;
  }
  // Parameters are kept only after a clean run; a cancelled or failed run leaves the earlier
  // stored copy untouched.
  if (!cancelled && !failed) {
    // The module's parameters stay the host's own copy for a repeated run.
    const TPIHandle parameters = FFilterRecord.Parameters;
    // Found only if the module left a host-allocated handle in the record; a handle it freed or
    // never set clears the stored copy.
    const auto found = parameters ? FBuffers.find(parameters) : FBuffers.end();
    HasStoredParameters = found != FBuffers.end();
    StoredParameters = HasStoredParameters ? found->second->Bytes : std::vector<uint8_t>{};
  }
  // Cleared before FreeRun releases the run's handles, so the record never points at freed memory.
  FFilterRecord.Parameters = nullptr;
  FreeRun();
  // The failure text is reduced to the generic message; cancel returns false, success true.
  if (failed) throw EPhotoshopError("Unknown plug-in error.");
  return !cancelled;
}

// Queries the image first, then rebuilds the record from zero, so no field of a previous run
// survives.
void TPSFilterHost::InitFilterRecord() {
  int32_t rows = 0, columns = 0, tileHeight = 0, tileWidth = 0;
  GetImageSize(rows, columns);
  GetTileSize(tileHeight, tileWidth);
  const int32_t planes = GetPlanes();
  const int32_t depth = GetDepth();
  FImageBounds = GetImageBounds();
  // Black and white in case GetColors leaves a colour unset.
  uint8_t fg[3] = {0, 0, 0}, bg[3] = {255, 255, 255};
  GetColors(fg, bg);

  FFilterRecord = TPIFilterRecord{};
  FBigDocument = TPIBigDocument{};
  FillCallbackTables(FTables);
  InitSuites();
  std::memset(FErrorString, 0, sizeof FErrorString);

  TPIFilterRecord& r = FFilterRecord;
  FillRecordCallbacks(r);
  // The short fields cap at 32767 rows or columns; the full size goes into the big-document block
  // below.
  r.ImageSize = TPIPoint{static_cast<int16_t>(std::min(rows, 32767)), static_cast<int16_t>(std::min(columns, 32767))};
  r.Planes = static_cast<int16_t>(planes);
  r.FilterRect = Narrow(FImageBounds);
  for (int c = 0; c < 3; ++c) {
    r.Foreground[c] = fg[c];
    r.Background[c] = bg[c];
  }
  // Capped so the value fits the record's 32-bit fields.
  const int64_t space = BufferSpace(true);
  r.MaxSpace = static_cast<int32_t>(space);
  r.BufferSpace = static_cast<int32_t>(space);
  // Packs the third component into bits 16..23, the second into 8..15, the first into 0..7:
  // foreground (10, 20, 30) becomes 0x1E140A.
  r.BackColor = uint32_t(bg[2]) << 16 | uint32_t(bg[1]) << 8 | bg[0];
  r.ForeColor = uint32_t(fg[2]) << 16 | uint32_t(fg[1]) << 8 | fg[0];
  r.HostSig = PIF_HOST_SIGNATURE;
  // Depth code 1 selects 16-bit samples, any other value 8-bit, matching bpc and Depth below.
  r.ImageMode = depth == 1 ? PIF_MODE_RGB48 : PIF_MODE_RGB;
  r.ImageHRes = r.ImageVRes = 0x480000;
  r.WholeSize = r.ImageSize;
  r.PlatformData = reinterpret_cast<void*>(static_cast<uintptr_t>(HostHandle));
  r.BufferProcs = &FTables.BufferProcs;
  r.ResourceProcs = &FTables.ResourceProcs;
  r.HandleProcs = &FTables.HandleProcs;
  r.FilterCase = planes == 4 ? (GetTransparencyLocked() ? 6 : 4) : 1;
  r.DummyPlaneValue = -1;
  r.CannotUndo = 1;
  r.InputPadding = r.OutputPadding = r.MaskPadding = -3;
  r.InputRate = r.MaskRate = 0x10000;
  // With four planes the last is the transparency mask, so the record reports three layer planes
  // plus one mask plane.
  r.InTransparencyMask = planes == 4 ? 1 : 0;
  r.InLayerPlanes = static_cast<int16_t>(planes - r.InTransparencyMask);
  r.OutLayerPlanes = r.InLayerPlanes;
  r.OutTransparencyMask = r.InTransparencyMask;
  const int32_t bpc = depth == 1 ? 2 : 1;
  // Interleaved samples: a pixel takes planes times bytes per sample, so 4 planes at 16 bits give
  // 8 column bytes and 2 plane bytes.
  r.InColumnBytes = r.OutColumnBytes = planes * bpc;
  r.InPlaneBytes = r.OutPlaneBytes = bpc;
  r.InTileHeight = r.OutTileHeight = static_cast<int16_t>(tileHeight);
  r.InTileWidth = r.OutTileWidth = static_cast<int16_t>(tileWidth);
  r.ImageServicesProcs = &FTables.ImageServicesProcs;
  r.PropertyProcs = &FTables.PropertyProcs;
  r.ChannelPortProcs = &FTables.ChannelPortProcs;
  r.SSPBasic = &FTables.BasicSuite;
  r.ErrorString = FErrorString;
  // Points at the descriptor suite's write and read procedures and carries no descriptor until the
  // module sets one.
  FDescriptorParameters = TPIDescriptorParameters{0, 1, 0, nullptr, FDescriptorSuite.WriteProcs(),
                                                  FDescriptorSuite.ReadProcs()};
  r.DescriptorParameters = &FDescriptorParameters;
  r.Depth = depth == 1 ? 16 : 8;
  // The 32-bit block carries the uncapped size and filter rect for modules using 32-bit
  // coordinates.
  FBigDocument.ImageSize32 = TPIPoint32{rows, columns};
  FBigDocument.WholeSize32 = FBigDocument.ImageSize32;
  FBigDocument.FilterRect32 = FImageBounds;
  r.BigDocumentData = &FBigDocument;
  InitDocumentInfo(planes);
  r.DocumentInfo = &FDocumentInfo;
}

// Rebuilt every run and cleared by FreeRun, so suite pointers are found only during a run.
void TPSFilterHost::InitSuites() {
  FSuites.clear();
  FSuites[HandleSuiteKey] = &FTables.HandleSuite;
  FSuites[PropertySuiteKey] = &FTables.PropertySuite;
  // Listed only so the end of the run forgets them with the rest.
  FSuites["_DescriptorSuiteWriteProcs"] = FDescriptorSuite.WriteProcs();
  // These keys end in a letter while every looked-up key ends in version digits, so no
  // AcquireSuite call returns them.
  FSuites["_DescriptorSuiteReadProcs"] = FDescriptorSuite.ReadProcs();
}

// Port carries the channel number itself, not an address.
void TPSFilterHost::SetChannel(TPIChannelDesc& Channel, int32_t Number, const char* Name) {
  Channel = TPIChannelDesc{};
  Channel.Port = reinterpret_cast<void*>(static_cast<intptr_t>(Number));
  Channel.Bounds = FImageBounds;
  Channel.Depth = FFilterRecord.Depth;
  // The whole image is one tile.
  Channel.TileSize = TPIPoint32{FImageBounds.Bottom - FImageBounds.Top, FImageBounds.Right - FImageBounds.Left};
  // Every channel of the target chains is a target channel.
  Channel.Target = 1;
  // Channels 1 to 3 are shown; the alpha channel, 4, is not.
  Channel.Shown = Number < 4 ? 1 : 0;
  switch (Number) {
    case 0: Channel.ChannelType = 7; break;
    case 4: Channel.ChannelType = 16; break;
    case 5: Channel.ChannelType = 19; break;
    default: Channel.ChannelType = static_cast<int16_t>(Number); break;
  }
  Channel.Name = Name;
}

// Red, Green and Blue are chained through Next as the target composite; alpha stays unchained and
// is offered as target transparency only with four planes.
void TPSFilterHost::InitDocumentInfo(int32_t Planes) {
  FDocumentInfo = TPIDocumentInfo{};
  FDocumentInfo.MaxVersion = 1;
  FDocumentInfo.ImageMode = PIF_MODE_RGB;
  FDocumentInfo.Depth = FFilterRecord.Depth;
  FDocumentInfo.Bounds = FImageBounds;
  FDocumentInfo.HResolution = FDocumentInfo.VResolution = 0x480000;
  static const char* const Names[] = {"Red", "Green", "Blue", "Alpha"};
  // Channels number from 1, so red is 1 and alpha 4.
  for (int32_t i = 0; i < 4; ++i) SetChannel(FChannels[size_t(i)], i + 1, Names[i]);
  FChannels[0].Next = &FChannels[1];
  FChannels[1].Next = &FChannels[2];
  FDocumentInfo.TargetCompositeChannels = &FChannels[0];
  FDocumentInfo.TargetTransparency = Planes == 4 ? &FChannels[3] : nullptr;
  // The layer mask, merged channels, alpha channels and selection all share this one zeroed
  // descriptor.
  FEmptyChannel = TPIChannelDesc{};
  FDocumentInfo.TargetLayerMask = FDocumentInfo.MergedCompositeChannels = FDocumentInfo.MergedTransparency =
      FDocumentInfo.AlphaChannels = FDocumentInfo.Selection = &FEmptyChannel;
  // Kept in the suite map with the other per-run objects, so FreeRun's clear drops them too.
  FSuites["_TargetCompositeChannelsRed"] = &FChannels[0];
  FSuites["_TargetCompositeChannelsGreen"] = &FChannels[1];
  FSuites["_TargetCompositeChannelsBlue"] = &FChannels[2];
  if (Planes == 4) FSuites["_TargetCompositeChannelsAlpha"] = &FChannels[3];
}

// A module that sets the 32-bit flag has its requests read from the big-document rects; otherwise
// the record's 16-bit rects are widened.
TPIRect32 TPSFilterHost::InRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.InRect32 : Widen(FFilterRecord.InRect);
}
TPIRect32 TPSFilterHost::OutRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.OutRect32 : Widen(FFilterRecord.OutRect);
}
TPIRect32 TPSFilterHost::MaskRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.MaskRect32 : Widen(FFilterRecord.MaskRect);
}

// Serves the module's current band requests; the continue loop calls it before each continue
// selector, and the module may call it through the record. Exceptions end here as result codes, so
// a broken request becomes a parameter error instead of unwinding through the module.
TPIResult TPSFilterHost::AdvanceState() {
  try {
    if (OnAdvanceState) OnAdvanceState();
    TPIFilterRecord& r = FFilterRecord;
    // Bytes per sample come from the record's mode as it stands now.
    const uint8_t bpc = r.ImageMode == PIF_MODE_RGB48 ? 2 : 1;
    bool inputRead = false;
    if (!EmptyRect(InRect())) {
      TDataBlock request;
      request.Rect = InRect();
      request.LoPlane = r.InLoPlane, request.HiPlane = r.InHiPlane;
      request.PreDummyPlanes = r.InPreDummyPlanes, request.PostDummyPlanes = r.InPostDummyPlanes;
      request.Rate = r.InputRate, request.Bpc = bpc;
      // True only when Prepare filled a new buffer; a band served from the cached one reports
      // false.
      inputRead = Prepare(FCachedInData, request, r.InData, r.InColumnBytes, r.InRowBytes, r.InPlaneBytes, nullptr);
    }
    if (!EmptyRect(OutRect())) {
      // Captured before WriteBack, which clears the flag and writes the previous output band into
      // the image.
      const bool wroteBack = FHaveLastData;
      const TPIRect32 written = FCachedOutData.Rect;
      WriteBack();
      TDataBlock request;
      request.Rect = OutRect();
      request.LoPlane = r.OutLoPlane, request.HiPlane = r.OutHiPlane;
      request.PreDummyPlanes = r.OutPreDummyPlanes, request.PostDummyPlanes = r.OutPostDummyPlanes;
      // Output bands are never subsampled.
      request.Rate = 0, request.Bpc = bpc;
      // An output band asking for the samples the input band just read takes a copy of
      // them instead of reading the image again, unless the write-back above changed
      // pixels of it in between.
      const bool sameAsInput = inputRead && StepOf(FCachedInData.Rate) == 1 && SameRequest(request, FCachedInData) &&
                               !(wroteBack && Intersects(written, request.Rect));
      Prepare(FCachedOutData, request, r.OutData, r.OutColumnBytes, r.OutRowBytes, r.OutPlaneBytes,
              sameAsInput ? &FCachedInData : nullptr);
      // Marks the band for writing back at the next request or after the loop.
      FHaveLastData = true;
    }
    return PIF_NO_ERROR;
  } catch (const std::bad_alloc&) {
    return PIF_OUT_OF_MEMORY;
  } catch (...) {
    return PIF_BAD_PARAMETERS;
  }
}

// Fills Cache for Request and points Data and the three byte strides at it. Returns true only when
// a new buffer was filled, false when the cached one already covers the request.
bool TPSFilterHost::Prepare(TDataBlock& Cache, const TDataBlock& Request, void*& Data, int32_t& ColumnBytes,
                            int32_t& RowBytes, int32_t& PlaneBytes, const TDataBlock* Source) {
  // Planes the image has, dummy counts in reason: anything else is a broken request.
  if (Request.LoPlane < 0 || Request.HiPlane < Request.LoPlane || Request.HiPlane >= FFilterRecord.Planes ||
      Request.PreDummyPlanes < 0 || Request.PostDummyPlanes < 0 || Request.PreDummyPlanes > MaxDummyPlanes ||
      Request.PostDummyPlanes > MaxDummyPlanes)
    throw EPhotoshopError("The plug-in received an erroneous parameter block.");
  const int32_t step = StepOf(Request.Rate);
  // Reuse needs the same rate, planes, dummy counts and sample size, and a rect inside the cached
  // one.
  const bool covered = !Cache.Buffer.empty() && Request.Rect.Top >= Cache.Rect.Top &&
                       Request.Rect.Left >= Cache.Rect.Left && Request.Rect.Bottom <= Cache.Rect.Bottom &&
                       Request.Rect.Right <= Cache.Rect.Right && Request.Rate == Cache.Rate &&
                       Request.LoPlane == Cache.LoPlane && Request.HiPlane == Cache.HiPlane &&
                       Request.PreDummyPlanes == Cache.PreDummyPlanes &&
                       Request.PostDummyPlanes == Cache.PostDummyPlanes && Request.Bpc == Cache.Bpc;
  const int64_t samples = Request.Samples();
  if (covered) {
    // Offset of the request's first pixel in the cached band: cache at (0,0) with width 100,
    // request at row 10, column 20, 3 one-byte samples gives (10*100+20)*3 = 3060.
    const int64_t offset = ((int64_t(Request.Rect.Top) - Cache.Rect.Top) * Cache.Width() +
                            (int64_t(Request.Rect.Left) - Cache.Rect.Left)) *
                           samples * Cache.Bpc;
    Data = Cache.Buffer.data() + offset;
    // Strides stay those of the cached band, so the module steps over whole cached rows.
    ColumnBytes = static_cast<int32_t>(samples * Cache.Bpc);
    RowBytes = Cache.Width() * ColumnBytes;
    PlaneBytes = Cache.Bpc;
    return false;
  }
  const int64_t width = int64_t(Request.Rect.Right) - Request.Rect.Left;
  const int64_t height = int64_t(Request.Rect.Bottom) - Request.Rect.Top;
  const int64_t rowBytes = width * samples * Request.Bpc;
  // Row bytes are checked first so height times row bytes cannot overflow; an empty rect is
  // refused like an oversized one.
  if (width <= 0 || height <= 0 || rowBytes > MaxFilterRequestBytes || height > MaxFilterRequestBytes / rowBytes)
    throw EPhotoshopError("Ran out of memory [not enough room in heap zone]");
  // The buffer's memory is kept from request to request.
  TByteBuffer buffer = std::move(Cache.Buffer);
  // The assignment would replace the kept buffer, so it is moved back in afterwards.
  Cache = Request;
  Cache.Buffer = std::move(buffer);
  // Samples outside the image, and dummy planes, hold the dummy plane value; a request
  // inside the image without dummy planes is all read from the image.
  const TPIRect32 inside = Intersect(Request.Rect, Sampled(FImageBounds, step));
  const bool allRead = Request.PreDummyPlanes == 0 && Request.PostDummyPlanes == 0 && !EmptyRect(inside) &&
                       inside.Top == Request.Rect.Top && inside.Left == Request.Rect.Left &&
                       inside.Bottom == Request.Rect.Bottom && inside.Right == Request.Rect.Right;
  const size_t bytes = static_cast<size_t>(rowBytes * height);
  // A copy from the input band needs neither fill nor read: SameRequest guarantees the same rect,
  // planes and sample size, so the byte count matches.
  if (Source != nullptr) {
    Cache.Buffer.resize(bytes);
    std::memcpy(Cache.Buffer.data(), Source->Buffer.data(), bytes);
  } else if (allRead) {
    Cache.Buffer.resize(bytes);
  } else {
    // Every byte starts at the dummy value cut to a byte; the default -1 fills 0xFF, so 16-bit
    // samples read 65535.
    Cache.Buffer.assign(bytes, static_cast<uint8_t>(FFilterRecord.DummyPlaneValue));
  }
  Cache.Data = Cache.Buffer.data();
  // Only the part inside the image is read, at the request's step.
  if (Source == nullptr && !EmptyRect(inside)) ReadData(Cache, inside, step);
  Data = Cache.Data;
  ColumnBytes = static_cast<int32_t>(samples * Request.Bpc);
  RowBytes = static_cast<int32_t>(rowBytes);
  PlaneBytes = Request.Bpc;
  return true;
}

void TPSFilterHost::WriteBack() {
  // The flag is cleared before writing, so each output band is written at most once.
  if (!FHaveLastData) return;
  FHaveLastData = false;
  // Output is never subsampled, so it clips against the plain image bounds.
  const TPIRect32 inside = Intersect(FCachedOutData.Rect, FImageBounds);
  if (!EmptyRect(inside)) WriteData(FCachedOutData, inside);
}

// A handle is the buffer's address, whose first member is the data pointer, so handles and buffers
// share one map and either free call releases either kind; allocation failure gives null.
TPIHandle TPSFilterHost::NewHandle(int64_t Size) {
  TPIBufferID buffer = nullptr;
  return AllocateBuffer(Size, &buffer) == PIF_NO_ERROR ? reinterpret_cast<TPIHandle>(buffer) : nullptr;
}

// Unknown handles are ignored.
void TPSFilterHost::DisposeHandle(TPIHandle Handle) { FBuffers.erase(Handle); }

int32_t TPSFilterHost::HandleSize(TPIHandle Handle) {
  auto it = FBuffers.find(Handle);
  return it == FBuffers.end() ? 0 : static_cast<int32_t>(it->second->Bytes.size());
}

// Resizing can move the bytes, so the stored pointer is refreshed and an earlier lock result goes
// stale; size zero leaves a null pointer.
TPIResult TPSFilterHost::SetHandleSize(TPIHandle Handle, int64_t Size) {
  auto it = FBuffers.find(Handle);
  if (it == FBuffers.end() || Size < 0) return PIF_PARAMETER_ERROR;
  if (Size > MaxFilterRequestBytes) return PIF_OUT_OF_MEMORY;
  it->second->Bytes.resize(static_cast<size_t>(Size));
  it->second->Pointer = Size > 0 ? it->second->Bytes.data() : nullptr;
  return PIF_NO_ERROR;
}

void* TPSFilterHost::LockHandle(TPIHandle Handle) {
  auto it = FBuffers.find(Handle);
  return it == FBuffers.end() ? nullptr : it->second->Pointer;
}

// *Buffer is null on every failure. Memory is zero-filled and a zero-size buffer has a null data
// pointer; the map owns the buffer, keyed by the address handed out.
TPIResult TPSFilterHost::AllocateBuffer(int64_t Size, TPIBufferID* Buffer) {
  if (Buffer == nullptr) return PIF_PARAMETER_ERROR;
  *Buffer = nullptr;
  if (Size < 0) return PIF_PARAMETER_ERROR;
  if (Size > MaxFilterRequestBytes) return PIF_OUT_OF_MEMORY;
  auto buffer = std::make_unique<TMacHandle>();
  buffer->Bytes.assign(static_cast<size_t>(Size), 0);
  buffer->Pointer = Size > 0 ? buffer->Bytes.data() : nullptr;
  static_assert(offsetof(TMacHandle, Pointer) == 0, "a handle is the address of its data pointer");
  *Buffer = reinterpret_cast<TPIBufferID>(buffer.get());
  FBuffers[buffer.get()] = std::move(buffer);
  return PIF_NO_ERROR;
}

void* TPSFilterHost::LockBuffer(TPIBufferID Buffer) {
  auto it = FBuffers.find(Buffer);
  return it == FBuffers.end() ? nullptr : it->second->Pointer;
}

void TPSFilterHost::FreeBuffer(TPIBufferID Buffer) { FBuffers.erase(Buffer); }

int64_t TPSFilterHost::BufferSpace(bool Capped) {
  // Negative free memory reports as 0; a capped answer never exceeds MaxBufferSpace.
  const int64_t space = std::max<int64_t>(FreeMemory(), 0);
  return Capped ? std::min(space, MaxBufferSpace) : space;
}

int32_t TPSFilterHost::AllocateBlock(size_t Size, void** Block) {
  if (Block == nullptr) return PIF_PARAMETER_ERROR;
  *Block = nullptr;
  if (Size > size_t(MaxFilterRequestBytes)) return PIF_OUT_OF_MEMORY;
  // At least one byte, so a zero-size request still gets a distinct pointer to register; the map
  // records the requested size.
  void* block = std::malloc(std::max<size_t>(Size, 1));
  if (block == nullptr) return PIF_OUT_OF_MEMORY;
  FBlocks[block] = Size;
  *Block = block;
  return 0;
}

int32_t TPSFilterHost::FreeBlock(void* Block) {
  // Pointers the host did not hand out are ignored and still answer 0.
  auto it = FBlocks.find(Block);
  if (it != FBlocks.end()) {
    std::free(it->first);
    FBlocks.erase(it);
  }
  return 0;
}

int32_t TPSFilterHost::ReallocateBlock(void* Block, size_t Size, void** NewBlock) {
  if (NewBlock == nullptr) return PIF_PARAMETER_ERROR;
  *NewBlock = nullptr;
  // A null block behaves as an allocation.
  if (Block == nullptr) return AllocateBlock(Size, NewBlock);
  auto it = FBlocks.find(Block);
  if (it == FBlocks.end()) return PIF_PARAMETER_ERROR;
  if (Size > size_t(MaxFilterRequestBytes)) return PIF_OUT_OF_MEMORY;
  void* block = std::realloc(Block, std::max<size_t>(Size, 1));
  if (block == nullptr) return PIF_OUT_OF_MEMORY;
  // The old entry goes only after realloc succeeds, so on failure the block stays registered and
  // valid.
  FBlocks.erase(it);
  FBlocks[block] = Size;
  *NewBlock = block;
  return 0;
}

const void* TPSFilterHost::AcquireSuite(const std::string& Name, int32_t Version) const {
  // Version is appended as decimal digits: a request for a name with version 1 finds the key
  // ending in 1, and any other version misses.
  auto it = FSuites.find(Name + std::to_string(Version));
  return it == FSuites.end() ? nullptr : it->second;
}

TPIResult TPSFilterHost::GetProperty(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t& Simple,
                                     TPIHandle& Complex) {
  // Without a hook every property is reported missing.
  return OnGetProperty ? OnGetProperty(Signature, Key, Index, Simple, Complex) : TPIResult{PIF_NO_PROPERTY};
}

TPIResult TPSFilterHost::SetProperty(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t Simple,
                                     TPIHandle Complex) {
  return OnSetProperty ? OnSetProperty(Signature, Key, Index, Simple, Complex) : TPIResult{PIF_NO_PROPERTY};
}

TPIResult TPSFilterHost::ColorServices(TPIColorServicesInfo& Info) {
  // The hook sees the request before it is answered.
  if (OnColorServices) OnColorServices(Info);
  // Starts as cancelled, so an unknown selector, a declined chooser or a special colour other than
  // 0 or 1 reports a cancel.
  TPIResult result = PIF_USER_CANCELED;
  auto put = [&Info](const uint8_t Color[3]) {
    for (int c = 0; c < 3; ++c) Info.ColorComponents[c] = Color[c];
    Info.ColorComponents[3] = 0;
  };
  if (Info.Selector == PIF_COLOR_CHOOSE) {
    uint8_t color[3];
    // The starting colour is clamped into bytes: 300 becomes 255, -5 becomes 0.
    for (int c = 0; c < 3; ++c) color[c] = static_cast<uint8_t>(std::clamp<int32_t>(Info.ColorComponents[c], 0, 255));
    const uint8_t* prompt = Info.SelectorParameter.PickerPrompt;
    // The prompt is length-prefixed: its first byte counts the characters after it.
    const std::string text = prompt ? std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]) : std::string();
    if (ChooseColor(text, color)) {
      put(color);
      result = PIF_NO_ERROR;
    }
  } else if (Info.Selector == PIF_COLOR_GET_SPECIAL) {
    uint8_t fg[3] = {0, 0, 0}, bg[3] = {255, 255, 255};
    GetColors(fg, bg);
    const int32_t id = Info.SelectorParameter.SpecialColorID;
    if (id == 0 || id == 1) {
      // ID 0 is the foreground, 1 the background.
      put(id == 0 ? fg : bg);
      result = PIF_NO_ERROR;
    }
  }
  // Rewritten on every path, whatever the selector.
  Info.InfoSize = sizeof(TPIColorServicesInfo);
  Info.ResultGamutInfoValid = Info.ResultInGamut = 0;
  Info.ReservedSourceSpaceInfo = Info.ReservedResultSpaceInfo = nullptr;
  Info.Reserved = nullptr;
  return result;
}

// Converts a rect of the module's pixel map into 3-byte pixels, compositing 4-byte pixels over a
// checkerboard, then copies them clipped into the drawing context. A null context is refused
// before the hook runs.
TPIResult TPSFilterHost::DisplayPixels(const TPIPixelMap& Source, const TPIRect32& SrcRect, int32_t DstRow,
                                       int32_t DstCol, void* PlatformContext) {
  if (PlatformContext == nullptr) return PIF_PARAMETER_ERROR;
  if (OnDisplayPixels) OnDisplayPixels(Source, SrcRect, DstRow, DstCol, PlatformContext);
  const auto& target = *static_cast<const TPIDrawingContext*>(PlatformContext);
  const int64_t width = int64_t(SrcRect.Right) - SrcRect.Left, height = int64_t(SrcRect.Bottom) - SrcRect.Top;
  // Only pixels of the source map, and a picture of sane size.
  if (width <= 0 || height <= 0 || SrcRect.Left < Source.Bounds.Left || SrcRect.Top < Source.Bounds.Top ||
      SrcRect.Right > Source.Bounds.Right || SrcRect.Bottom > Source.Bounds.Bottom || Source.BaseAddr == nullptr ||
      width * height > MaxFilterRequestBytes / 3 || target.Pixels == nullptr || target.Width < 0 ||
      target.Height < 0 || target.RowBytes < 3 * int64_t(target.Width))
    return PIF_PARAMETER_ERROR;
  // Validated above: both fit in 32 bits and their product is bounded.
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  std::vector<uint8_t> bitmap(size_t(w) * h * 3, 0);
  const int32_t colBytes = Source.ColBytes;
  if (colBytes == 4) {
    uint32_t color1 = 0, color2 = 0xFFFFFF;
    GetCheckerColors(color1, color2);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // 8-pixel squares alternating by column and row: on row 0, x 0..7 take color1 and x 8..15
        // color2.
        const uint32_t color = ((x / 8) & 1) == ((y / 8) & 1) ? color1 : color2;
        uint8_t* px = &bitmap[(size_t(y) * w + x) * 3];
        // Bits 16..23 go to the first byte, then 8..15, then 0..7.
        px[0] = uint8_t(color >> 16), px[1] = uint8_t(color >> 8), px[2] = uint8_t(color);
      }
  }
  // Address of the rect's first pixel, relative to the map's own bounds.
  const auto* first = static_cast<const uint8_t*>(Source.BaseAddr) +
                      (int64_t(SrcRect.Top) - Source.Bounds.Top) * Source.RowBytes +
                      (int64_t(SrcRect.Left) - Source.Bounds.Left) * colBytes;
  // Other column sizes leave the picture as filled above.
  if (colBytes == 1 || colBytes == 3 || colBytes == 4)
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* src = first + int64_t(y) * Source.RowBytes;
      uint8_t* px = &bitmap[size_t(y) * w * 3];
      for (int32_t x = 0; x < w; ++x, src += colBytes, px += 3) {
        if (colBytes == 1) {
          px[0] = px[1] = px[2] = src[0];
        } else if (colBytes == 3) {
          // Three-byte source pixels are stored in reverse byte order.
          px[0] = src[2], px[1] = src[1], px[2] = src[0];
        } else {
          const int32_t a = src[3];
          for (int32_t c = 0; c < 3; ++c) {
            const int32_t board = px[c], value = src[2 - c];
            // Moves the board toward the value by alpha over 256: board 255, value 0, alpha 128
            // gives (65280 - 32640) >> 8 = 127; alpha 0 and 255 take board or value exactly.
            px[c] = a == 0 ? uint8_t(board) : a == 255 ? uint8_t(value) : uint8_t((board * 256 + (value - board) * a) >> 8);
          }
        }
      }
    }
  // A plain copy into the module's picture, clipped to it.
  for (int32_t y = 0; y < h; ++y) {
    // Rows and columns outside the target are skipped one by one, so a partly off-target rect
    // still draws its visible part.
    const int64_t ty = int64_t(DstRow) + y;
    if (ty < 0 || ty >= target.Height) continue;
    for (int32_t x = 0; x < w; ++x) {
      const int64_t tx = int64_t(DstCol) + x;
      if (tx < 0 || tx >= target.Width) continue;
      std::memcpy(target.Pixels + ty * target.RowBytes + tx * 3, &bitmap[(size_t(y) * w + x) * 3], 3);
    }
  }
  return PIF_NO_ERROR;
}

void TPSFilterHost::Progress(int32_t Done, int32_t Total) {
  if (OnProgress) OnProgress(Done, Total);
}

bool TPSFilterHost::TestAbort() {
  if (!OnTestAbort) return false;
  // The hook writes FAbort by reference; while it stays set, Check cancels after the next
  // selector.
  OnTestAbort(FAbort);
  return FAbort;
}

// The defaults from here on describe an empty image: zero size, empty bounds, three planes, depth
// code 0 (8-bit), no reading or writing, and free memory equal to MaxBufferSpace.
void TPSFilterHost::GetImageSize(int32_t& Rows, int32_t& Columns) { Rows = Columns = 0; }
// Only the foreground is set; the background keeps the caller's value.
void TPSFilterHost::GetColors(uint8_t Foreground[3], uint8_t[3]) { Foreground[0] = Foreground[1] = Foreground[2] = 0; }
TPIRect32 TPSFilterHost::GetImageBounds() { return TPIRect32{}; }
void TPSFilterHost::ReadData(TDataBlock&, const TPIRect32&, int32_t) {}
void TPSFilterHost::WriteData(TDataBlock&, const TPIRect32&) {}
// The default tile is the whole image.
void TPSFilterHost::GetTileSize(int32_t& Height, int32_t& Width) { GetImageSize(Height, Width); }
int32_t TPSFilterHost::GetPlanes() { return 3; }
int32_t TPSFilterHost::GetDepth() { return 0; }
bool TPSFilterHost::GetTransparencyLocked() { return false; }
int64_t TPSFilterHost::FreeMemory() { return MaxBufferSpace; }
void TPSFilterHost::GetCheckerColors(uint32_t& Color1, uint32_t& Color2) {
  Color1 = 0x000000;
  Color2 = 0xFFFFFF;
}
// No colour chooser by default, so choosing a colour answers cancelled.
bool TPSFilterHost::ChooseColor(const std::string&, uint8_t[3]) { return false; }

}  // namespace velvorin::filter
