#include "filter/PSFilterHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "pluginhost/core/PluginFPUGuard.h"

namespace velvorin::filter {

namespace {

std::atomic<TPSFilterHost*> CurrentHost{nullptr};

// A cancellation: the module or the abort test asked to stop.
struct TFilterCancelled {};

// The x87 control word a run uses; all vector-unit exceptions are masked too.
constexpr uint16_t FilterControlWord = 0x133F;
// Runs whose continue selector never stops asking are ended here.
constexpr int32_t MaxContinueCalls = 1 << 22;
// The most dummy planes a request may ask for on either side.
constexpr int16_t MaxDummyPlanes = 16;
// The buffer-space answer: free memory, at most this.
constexpr int64_t MaxBufferSpace = 0x60BFFFFF;

// Every callback answers an error code when something goes wrong: nothing may
// raise through the module's frames.
template <class TResult, class TBody>
TResult Guarded(TResult Failure, TBody&& Body) noexcept {
  try {
    TPSFilterHost* host = TPSFilterHost::Current();
    return host ? Body(*host) : Failure;
  } catch (...) {
    return Failure;
  }
}

uint8_t TestAbortProc() { return Guarded(uint8_t{0}, [](TPSFilterHost& H) { return uint8_t(H.TestAbort() ? 1 : 0); }); }
void ProgressProc(int32_t Done, int32_t Total) {
  Guarded(0, [&](TPSFilterHost& H) {
    H.Progress(Done, Total);
    return 0;
  });
}
TPIResult AdvanceStateProc() {
  return Guarded(TPIResult{PIF_CANNOT_SERVE}, [](TPSFilterHost& H) { return H.AdvanceState(); });
}
void HostProc(int16_t, intptr_t*) {}
void ProcessEventProc(void*) {}

TPIHandle NewHandleProc(int32_t Size) {
  return Guarded(TPIHandle{nullptr}, [&](TPSFilterHost& H) { return H.NewHandle(Size); });
}
void DisposeHandleProc(TPIHandle Handle) {
  Guarded(0, [&](TPSFilterHost& H) {
    H.DisposeHandle(Handle);
    return 0;
  });
}
int32_t GetHandleSizeProc(TPIHandle Handle) {
  return Guarded(int32_t{0}, [&](TPSFilterHost& H) { return H.HandleSize(Handle); });
}
TPIResult SetHandleSizeProc(TPIHandle Handle, int32_t Size) {
  return Guarded(TPIResult{PIF_OUT_OF_MEMORY}, [&](TPSFilterHost& H) { return H.SetHandleSize(Handle, Size); });
}
void* LockHandleProc(TPIHandle Handle, uint8_t) {
  return Guarded(static_cast<void*>(nullptr), [&](TPSFilterHost& H) { return H.LockHandle(Handle); });
}
void UnlockHandleProc(TPIHandle) {}

TPIResult AllocateBufferProc(int32_t Size, TPIBufferID* Buffer) {
  return Guarded(TPIResult{PIF_OUT_OF_MEMORY}, [&](TPSFilterHost& H) { return H.AllocateBuffer(Size, Buffer); });
}
void* LockBufferProc(TPIBufferID Buffer, uint8_t) {
  return Guarded(static_cast<void*>(nullptr), [&](TPSFilterHost& H) { return H.LockBuffer(Buffer); });
}
void UnlockBufferProc(TPIBufferID) {}
void FreeBufferProc(TPIBufferID Buffer) {
  Guarded(0, [&](TPSFilterHost& H) {
    H.FreeBuffer(Buffer);
    return 0;
  });
}
int32_t BufferSpaceProc() {
  return Guarded(int32_t{0}, [](TPSFilterHost& H) {
    return static_cast<int32_t>(std::min<int64_t>(H.FilterRecord().BufferSpace, MaxBufferSpace));
  });
}

bool EmptyRect(const TPIRect32& R) { return !(R.Top < R.Bottom && R.Left < R.Right); }

TPIRect32 Widen(const TPIRect& R) { return TPIRect32{R.Top, R.Left, R.Bottom, R.Right}; }
TPIRect Narrow(const TPIRect32& R) {
  auto n = [](int32_t V) { return static_cast<int16_t>(std::clamp<int32_t>(V, INT16_MIN, INT16_MAX)); };
  return TPIRect{n(R.Top), n(R.Left), n(R.Bottom), n(R.Right)};
}

TPIRect32 Intersect(const TPIRect32& A, const TPIRect32& B) {
  TPIRect32 r{std::max(A.Top, B.Top), std::max(A.Left, B.Left), std::min(A.Bottom, B.Bottom), std::min(A.Right, B.Right)};
  return EmptyRect(r) ? TPIRect32{} : r;
}

// The image bounds in a request's sampled coordinates.
TPIRect32 Sampled(const TPIRect32& Bounds, int32_t Step) {
  auto up = [Step](int32_t V) { return (V + Step - 1) / Step; };
  return TPIRect32{Bounds.Top / Step, Bounds.Left / Step, up(Bounds.Bottom), up(Bounds.Right)};
}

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
  CurrentHost.compare_exchange_strong(self, nullptr);
}

TPSFilterHost* TPSFilterHost::Current() { return CurrentHost.load(); }

bool TPSFilterHost::LoadPlugin(TPIPLManager& Manager) {
  UnloadPlugin();
  FManager = &Manager;
  Manager.PluginData = 0;
  const std::string entry = Manager.Entrypoint();
  if (entry.empty()) return false;
  FModule = dlopen(Manager.PluginName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (FModule == nullptr) return false;
  FEntryPoint = reinterpret_cast<TPIFilterEntry>(dlsym(FModule, entry.c_str()));
  if (FEntryPoint == nullptr) UnloadPlugin();
  return FEntryPoint != nullptr;
}

void TPSFilterHost::UnloadPlugin() {
  if (FModule) dlclose(FModule);
  FModule = nullptr;
  FEntryPoint = nullptr;
}

TPIResult TPSFilterHost::CallPlugin(int16_t Selector) {
  if (FEntryPoint == nullptr || FManager == nullptr) return PIF_CANNOT_SERVE;
  int16_t result = 0;
  intptr_t data = static_cast<intptr_t>(FManager->PluginData);
  void* record = Selector == PIF_SELECTOR_ABOUT ? static_cast<void*>(&FAboutRecord) : &FFilterRecord;
  FEntryPoint(Selector, record, &data, &result);
  FManager->PluginData = static_cast<uint64_t>(data);
  return result;
}

void TPSFilterHost::Check(TPIResult Result) {
  switch (FilterResultKind(Result)) {
    case 1: throw TFilterCancelled{};
    case -1: throw EPhotoshopError(ErrorText(Result));
    default: break;
  }
  if (FAbort) throw TFilterCancelled{};
}

void TPSFilterHost::ExecuteAbout() {
  FAboutRecord = TPIAboutRecord{};
  FAboutRecord.PlatformData = reinterpret_cast<void*>(static_cast<uintptr_t>(HostHandle));
  TPluginFPUStateKeeper keeper;
  CallPlugin(PIF_SELECTOR_ABOUT);
}

void TPSFilterHost::FreeRun() {
  FDescriptorSuite.Clear();
  FDescriptorParameters.Descriptor = nullptr;
  FCachedInData = TDataBlock{};
  FCachedOutData = TDataBlock{};
  FHaveLastData = false;
  FHandles.clear();
  FBuffers.clear();
}

bool TPSFilterHost::ExecuteFilter() {
  // The caller's floating-point state comes back on every path.
  TPluginFPUStateKeeper keeper;
  TPluginFPUState state = TPluginFPUState::Current();
  state.ControlWord = FilterControlWord;
  state.MXCSR |= MXCSRExceptionMask;
  state.Apply();

  FreeRun();
  FAbort = false;
  bool cancelled = false, failed = false;
  std::string error;
  InitFilterRecord();
  try {
    if (ExecuteLastFilter && HasStoredParameters) {
      // A fresh handle with the host's copy: the last run's memory is long gone.
      FFilterRecord.Parameters = NewHandle(static_cast<int64_t>(StoredParameters.size()));
      if (!StoredParameters.empty()) std::memcpy(*FFilterRecord.Parameters, StoredParameters.data(), StoredParameters.size());
    } else {
      Check(CallPlugin(PIF_SELECTOR_PARAMETERS));
    }
    Check(CallPlugin(PIF_SELECTOR_PREPARE));
    Check(CallPlugin(PIF_SELECTOR_START));
    Progress(0, 1);
    for (int32_t calls = 0; !EmptyRect(InRect()) || !EmptyRect(OutRect()) || !EmptyRect(MaskRect()); ++calls) {
      if (calls >= MaxContinueCalls) throw EPhotoshopError("Unknown plug-in error.");
      Check(AdvanceState());
      Check(CallPlugin(PIF_SELECTOR_CONTINUE));
    }
    WriteBack();
    Progress(1, 1);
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
  if (!cancelled && !failed) {
    // The module's parameters stay the host's own copy for a repeated run.
    const TPIHandle parameters = FFilterRecord.Parameters;
    const auto found = parameters ? FHandles.find(parameters) : FHandles.end();
    HasStoredParameters = found != FHandles.end();
    StoredParameters = HasStoredParameters ? found->second->Bytes : std::vector<uint8_t>{};
  }
  FFilterRecord.Parameters = nullptr;
  FreeRun();
  if (failed) throw EPhotoshopError("Unknown plug-in error.");
  return !cancelled;
}

void TPSFilterHost::InitFilterRecord() {
  int32_t rows = 0, columns = 0, tileHeight = 0, tileWidth = 0;
  GetImageSize(rows, columns);
  GetTileSize(tileHeight, tileWidth);
  const int32_t planes = GetPlanes();
  const int32_t depth = GetDepth();
  FImageBounds = GetImageBounds();
  uint8_t fg[3] = {0, 0, 0}, bg[3] = {255, 255, 255};
  GetColors(fg, bg);

  FFilterRecord = TPIFilterRecord{};
  FBigDocument = TPIBigDocument{};
  FBufferProcs = TPIBufferProcs{1, 5, AllocateBufferProc, LockBufferProc, UnlockBufferProc, FreeBufferProc,
                                BufferSpaceProc};
  FHandleProcs = TPIHandleProcs{1, 6, NewHandleProc, DisposeHandleProc, GetHandleSizeProc, SetHandleSizeProc,
                                LockHandleProc, UnlockHandleProc};
  std::memset(FErrorString, 0, sizeof FErrorString);

  TPIFilterRecord& r = FFilterRecord;
  r.AbortProc = TestAbortProc;
  r.ProgressProc = ProgressProc;
  r.ImageSize = TPIPoint{static_cast<int16_t>(std::min(rows, 32767)), static_cast<int16_t>(std::min(columns, 32767))};
  r.Planes = static_cast<int16_t>(planes);
  r.FilterRect = Narrow(FImageBounds);
  for (int c = 0; c < 3; ++c) {
    r.Foreground[c] = fg[c];
    r.Background[c] = bg[c];
  }
  const int64_t space = std::min(FreeMemory(), MaxBufferSpace);
  r.MaxSpace = static_cast<int32_t>(space);
  r.BufferSpace = static_cast<int32_t>(space);
  r.BackColor = uint32_t(bg[2]) << 16 | uint32_t(bg[1]) << 8 | bg[0];
  r.ForeColor = uint32_t(fg[2]) << 16 | uint32_t(fg[1]) << 8 | fg[0];
  r.HostSig = PIF_HOST_SIGNATURE;
  r.HostProc = HostProc;
  r.ImageMode = depth == 1 ? PIF_MODE_RGB48 : PIF_MODE_RGB;
  r.ImageHRes = r.ImageVRes = 0x480000;
  r.WholeSize = r.ImageSize;
  r.PlatformData = reinterpret_cast<void*>(static_cast<uintptr_t>(HostHandle));
  r.BufferProcs = &FBufferProcs;
  r.ProcessEvent = ProcessEventProc;
  r.HandleProcs = &FHandleProcs;
  r.FilterCase = planes == 4 ? (GetTransparencyLocked() ? 6 : 4) : 1;
  r.DummyPlaneValue = -1;
  r.AdvanceState = AdvanceStateProc;
  r.CannotUndo = 1;
  r.InputPadding = r.OutputPadding = r.MaskPadding = -3;
  r.InputRate = r.MaskRate = 0x10000;
  r.InTransparencyMask = planes == 4 ? 1 : 0;
  r.InLayerPlanes = static_cast<int16_t>(planes - r.InTransparencyMask);
  r.OutLayerPlanes = r.InLayerPlanes;
  r.OutTransparencyMask = r.InTransparencyMask;
  const int32_t bpc = depth == 1 ? 2 : 1;
  r.InColumnBytes = r.OutColumnBytes = planes * bpc;
  r.InPlaneBytes = r.OutPlaneBytes = bpc;
  r.InTileHeight = r.OutTileHeight = static_cast<int16_t>(tileHeight);
  r.InTileWidth = r.OutTileWidth = static_cast<int16_t>(tileWidth);
  r.ErrorString = FErrorString;
  FDescriptorParameters = TPIDescriptorParameters{0, 1, 0, nullptr, FDescriptorSuite.WriteProcs(),
                                                  FDescriptorSuite.ReadProcs()};
  r.DescriptorParameters = &FDescriptorParameters;
  r.Depth = depth == 1 ? 16 : 8;
  FBigDocument.ImageSize32 = TPIPoint32{rows, columns};
  FBigDocument.WholeSize32 = FBigDocument.ImageSize32;
  FBigDocument.FilterRect32 = FImageBounds;
  r.BigDocumentData = &FBigDocument;
}

TPIRect32 TPSFilterHost::InRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.InRect32 : Widen(FFilterRecord.InRect);
}
TPIRect32 TPSFilterHost::OutRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.OutRect32 : Widen(FFilterRecord.OutRect);
}
TPIRect32 TPSFilterHost::MaskRect() const {
  return FBigDocument.PluginUsing32BitCoordinates ? FBigDocument.MaskRect32 : Widen(FFilterRecord.MaskRect);
}

TPIResult TPSFilterHost::AdvanceState() {
  try {
    TPIFilterRecord& r = FFilterRecord;
    const uint8_t bpc = r.ImageMode == PIF_MODE_RGB48 ? 2 : 1;
    if (!EmptyRect(InRect())) {
      TDataBlock request;
      request.Rect = InRect();
      request.LoPlane = r.InLoPlane, request.HiPlane = r.InHiPlane;
      request.PreDummyPlanes = r.InPreDummyPlanes, request.PostDummyPlanes = r.InPostDummyPlanes;
      request.Rate = r.InputRate, request.Bpc = bpc;
      Prepare(FCachedInData, request, r.InData, r.InColumnBytes, r.InRowBytes, r.InPlaneBytes, true);
    }
    if (!EmptyRect(OutRect())) {
      WriteBack();
      TDataBlock request;
      request.Rect = OutRect();
      request.LoPlane = r.OutLoPlane, request.HiPlane = r.OutHiPlane;
      request.PreDummyPlanes = r.OutPreDummyPlanes, request.PostDummyPlanes = r.OutPostDummyPlanes;
      request.Rate = 0, request.Bpc = bpc;
      Prepare(FCachedOutData, request, r.OutData, r.OutColumnBytes, r.OutRowBytes, r.OutPlaneBytes, false);
      FHaveLastData = true;
    }
    return PIF_NO_ERROR;
  } catch (const std::bad_alloc&) {
    return PIF_OUT_OF_MEMORY;
  } catch (...) {
    return PIF_BAD_PARAMETERS;
  }
}

void TPSFilterHost::Prepare(TDataBlock& Cache, const TDataBlock& Request, void*& Data, int32_t& ColumnBytes,
                            int32_t& RowBytes, int32_t& PlaneBytes, bool Input) {
  // Planes the image has, dummy counts in reason: anything else is a broken request.
  if (Request.LoPlane < 0 || Request.HiPlane < Request.LoPlane || Request.HiPlane >= FFilterRecord.Planes ||
      Request.PreDummyPlanes < 0 || Request.PostDummyPlanes < 0 || Request.PreDummyPlanes > MaxDummyPlanes ||
      Request.PostDummyPlanes > MaxDummyPlanes)
    throw EPhotoshopError("The plug-in received an erroneous parameter block.");
  const int32_t step = Request.Rate == 0 ? 1 : std::max(1, Request.Rate >> 16);
  const bool covered = !Cache.Buffer.empty() && Request.Rect.Top >= Cache.Rect.Top &&
                       Request.Rect.Left >= Cache.Rect.Left && Request.Rect.Bottom <= Cache.Rect.Bottom &&
                       Request.Rect.Right <= Cache.Rect.Right && Request.Rate == Cache.Rate &&
                       Request.LoPlane == Cache.LoPlane && Request.HiPlane == Cache.HiPlane &&
                       Request.PreDummyPlanes == Cache.PreDummyPlanes &&
                       Request.PostDummyPlanes == Cache.PostDummyPlanes && Request.Bpc == Cache.Bpc;
  const int64_t samples = Request.Samples();
  if (covered) {
    const int64_t offset = ((int64_t(Request.Rect.Top) - Cache.Rect.Top) * Cache.Width() +
                            (int64_t(Request.Rect.Left) - Cache.Rect.Left)) *
                           samples * Cache.Bpc;
    Data = Cache.Buffer.data() + offset;
    ColumnBytes = static_cast<int32_t>(samples * Cache.Bpc);
    RowBytes = Cache.Width() * ColumnBytes;
    PlaneBytes = Cache.Bpc;
    return;
  }
  const int64_t width = int64_t(Request.Rect.Right) - Request.Rect.Left;
  const int64_t height = int64_t(Request.Rect.Bottom) - Request.Rect.Top;
  const int64_t rowBytes = width * samples * Request.Bpc;
  if (width <= 0 || height <= 0 || rowBytes > MaxFilterRequestBytes || height > MaxFilterRequestBytes / rowBytes)
    throw EPhotoshopError("Ran out of memory [not enough room in heap zone]");
  // The buffer's memory is kept from request to request.
  std::vector<uint8_t> buffer = std::move(Cache.Buffer);
  Cache = Request;
  Cache.Buffer = std::move(buffer);
  // Samples outside the image, and dummy planes, hold the dummy plane value.
  Cache.Buffer.assign(static_cast<size_t>(rowBytes * height), static_cast<uint8_t>(FFilterRecord.DummyPlaneValue));
  Cache.Data = Cache.Buffer.data();
  const TPIRect32 inside = Intersect(Request.Rect, Sampled(FImageBounds, step));
  if (!EmptyRect(inside)) ReadData(Cache, inside, step);
  (void)Input;
  Data = Cache.Data;
  ColumnBytes = static_cast<int32_t>(samples * Request.Bpc);
  RowBytes = static_cast<int32_t>(rowBytes);
  PlaneBytes = Request.Bpc;
}

void TPSFilterHost::WriteBack() {
  if (!FHaveLastData) return;
  FHaveLastData = false;
  const TPIRect32 inside = Intersect(FCachedOutData.Rect, FImageBounds);
  if (!EmptyRect(inside)) WriteData(FCachedOutData, inside);
}

TPIHandle TPSFilterHost::NewHandle(int64_t Size) {
  if (Size < 0 || Size > MaxFilterRequestBytes) return nullptr;
  auto handle = std::make_unique<TMacHandle>();
  handle->Bytes.assign(static_cast<size_t>(Size), 0);
  handle->Pointer = handle->Bytes.data();
  auto* address = reinterpret_cast<TPIHandle>(&handle->Pointer);
  FHandles[address] = std::move(handle);
  return address;
}

void TPSFilterHost::DisposeHandle(TPIHandle Handle) { FHandles.erase(Handle); }

int32_t TPSFilterHost::HandleSize(TPIHandle Handle) {
  auto it = FHandles.find(Handle);
  return it == FHandles.end() ? 0 : static_cast<int32_t>(it->second->Bytes.size());
}

TPIResult TPSFilterHost::SetHandleSize(TPIHandle Handle, int64_t Size) {
  auto it = FHandles.find(Handle);
  if (it == FHandles.end()) return PIF_BAD_PARAMETERS;
  if (Size < 0 || Size > MaxFilterRequestBytes) return PIF_OUT_OF_MEMORY;
  it->second->Bytes.resize(static_cast<size_t>(Size));
  it->second->Pointer = it->second->Bytes.data();
  return PIF_NO_ERROR;
}

void* TPSFilterHost::LockHandle(TPIHandle Handle) {
  auto it = FHandles.find(Handle);
  return it == FHandles.end() ? nullptr : it->second->Pointer;
}

TPIResult TPSFilterHost::AllocateBuffer(int64_t Size, TPIBufferID* Buffer) {
  if (Buffer == nullptr) return PIF_BAD_PARAMETERS;
  *Buffer = nullptr;
  if (Size < 0 || Size > MaxFilterRequestBytes) return PIF_OUT_OF_MEMORY;
  auto buffer = std::make_unique<TMacHandle>();
  buffer->Bytes.assign(static_cast<size_t>(Size), 0);
  buffer->Pointer = buffer->Bytes.data();
  *Buffer = reinterpret_cast<TPIBufferID>(buffer.get());
  FBuffers[buffer.get()] = std::move(buffer);
  return PIF_NO_ERROR;
}

void* TPSFilterHost::LockBuffer(TPIBufferID Buffer) {
  auto it = FBuffers.find(Buffer);
  return it == FBuffers.end() ? nullptr : it->second->Pointer;
}

void TPSFilterHost::FreeBuffer(TPIBufferID Buffer) { FBuffers.erase(Buffer); }

void TPSFilterHost::Progress(int32_t Done, int32_t Total) {
  if (OnProgress) OnProgress(Done, Total);
}

bool TPSFilterHost::TestAbort() { return FAbort; }

void TPSFilterHost::GetImageSize(int32_t& Rows, int32_t& Columns) { Rows = Columns = 0; }
void TPSFilterHost::GetColors(uint8_t Foreground[3], uint8_t[3]) { Foreground[0] = Foreground[1] = Foreground[2] = 0; }
TPIRect32 TPSFilterHost::GetImageBounds() { return TPIRect32{}; }
void TPSFilterHost::ReadData(TDataBlock&, const TPIRect32&, int32_t) {}
void TPSFilterHost::WriteData(TDataBlock&, const TPIRect32&) {}
void TPSFilterHost::GetTileSize(int32_t& Height, int32_t& Width) { GetImageSize(Height, Width); }
int32_t TPSFilterHost::GetPlanes() { return 3; }
int32_t TPSFilterHost::GetDepth() { return 0; }
bool TPSFilterHost::GetTransparencyLocked() { return false; }
int64_t TPSFilterHost::FreeMemory() { return MaxBufferSpace; }

}  // namespace velvorin::filter
