// The plain C functions a filter module calls back through the filter record, its
// tables and the basic suite. Each reaches the one current host; with none, each
// answers what a missing host answers. Nothing raises through the module's frames:
// every failure becomes the function's error answer.
#include <cstring>
#include <string>

#include "filter/PSFilterHost.h"

namespace velvorin::filter {

namespace {

// Every entry point funnels through here: it looks up the current host on each call and answers
// Failure when there is none or when anything throws, so no exception unwinds into the module's C
// frames.
template <class TResult, class TBody>
TResult Guarded(TResult Failure, TBody&& Body) noexcept {
  try {
    TPSFilterHost* host = TPSFilterHost::Current();
    return host ? Body(*host) : Failure;
  } catch (...) {
    return Failure;
  }
}

// For callbacks without an answer.
template <class TBody>
void Quietly(TBody&& Body) noexcept {
  // Wraps a body with no answer; the dummy 0 is discarded.
  Guarded(0, [&](TPSFilterHost& H) {
    Body(H);
    return 0;
  });
}

constexpr TPIResult ParameterError = PIF_PARAMETER_ERROR;
// With no host, result-returning callbacks answer that the service is unavailable, while the abort
// test just below answers 1 so a running module stops.
constexpr TPIResult NoHost = PIF_CANNOT_SERVE;

// Record callbacks.
uint8_t TestAbortProc() { return Guarded(uint8_t{1}, [](TPSFilterHost& H) { return uint8_t(H.TestAbort() ? 1 : 0); }); }
void ProgressProc(int32_t Done, int32_t Total) { Quietly([&](TPSFilterHost& H) { H.Progress(Done, Total); }); }
TPIResult AdvanceStateProc() { return Guarded(NoHost, [](TPSFilterHost& H) { return H.AdvanceState(); }); }
// Host-specific calls and event processing are accepted and ignored.
void HostProc(int16_t, intptr_t*) {}
void ProcessEventProc(void*) {}
TPIResult GetPropertyProc(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t* Simple, TPIHandle* Complex) {
  // Copies in and out through locals, so either pointer may be null and the host never keeps the
  // module's addresses.
  return Guarded(NoHost, [&](TPSFilterHost& H) {
    intptr_t simple = Simple ? *Simple : 0;
    TPIHandle complex = Complex ? *Complex : nullptr;
    const TPIResult result = H.GetProperty(Signature, Key, Index, simple, complex);
    if (Simple) *Simple = simple;
    if (Complex) *Complex = complex;
    return result;
  });
}
TPIResult SetPropertyProc(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t Simple, TPIHandle Complex) {
  return Guarded(NoHost, [&](TPSFilterHost& H) { return H.SetProperty(Signature, Key, Index, Simple, Complex); });
}
TPIResult ColorServicesProc(TPIColorServicesInfo* Info) {
  // A null info block is a parameter error rather than a dereference.
  return Guarded(NoHost, [&](TPSFilterHost& H) { return Info ? H.ColorServices(*Info) : ParameterError; });
}
TPIResult DisplayPixelsProc(const TPIPixelMap* Source, const TPIRect32* SrcRect, int32_t DstRow, int32_t DstCol,
                            void* PlatformContext) {
  return Guarded(NoHost, [&](TPSFilterHost& H) {
    if (Source == nullptr || SrcRect == nullptr) return ParameterError;
    return H.DisplayPixels(*Source, *SrcRect, DstRow, DstCol, PlatformContext);
  });
}

// Buffers.
TPIResult AllocateBufferProc(int32_t Size, TPIBufferID* Buffer) {
  // The 32-bit size goes straight through; AllocateBuffer refuses negative sizes.
  return Guarded(ParameterError, [&](TPSFilterHost& H) { return H.AllocateBuffer(Size, Buffer); });
}
TPIResult AllocateBuffer64Proc(int64_t Size, TPIBufferID* Buffer) {
  return Guarded(ParameterError, [&](TPSFilterHost& H) {
    // Sizes at or above MaxBufferSpace are refused here, with the out pointer cleared.
    if (Size >= MaxBufferSpace) {
      if (Buffer) *Buffer = nullptr;
      return ParameterError;
    }
    return H.AllocateBuffer(Size, Buffer);
  });
}
// The move-allowed flag is ignored; the data pointer of a live buffer is returned, null for
// unknown IDs.
void* LockBufferProc(TPIBufferID Buffer, uint8_t) {
  return Guarded(static_cast<void*>(nullptr), [&](TPSFilterHost& H) { return H.LockBuffer(Buffer); });
}
// Locking only reads the stored pointer, so unlocking has nothing to undo.
void UnlockBufferProc(TPIBufferID) {}
void FreeBufferProc(TPIBufferID Buffer) { Quietly([&](TPSFilterHost& H) { H.FreeBuffer(Buffer); }); }
int32_t BufferSpaceProc() {
  // Capped answer, so it fits the 32-bit return; the 64-bit variant below is uncapped.
  return Guarded(int32_t{0}, [](TPSFilterHost& H) { return static_cast<int32_t>(H.BufferSpace(true)); });
}
int64_t BufferSpace64Proc() { return Guarded(int64_t{0}, [](TPSFilterHost& H) { return H.BufferSpace(false); }); }
void ReserveBufferSpaceProc(int32_t) {}

// Handles.
TPIHandle NewHandleProc(int32_t Size) {
  return Guarded(TPIHandle{nullptr}, [&](TPSFilterHost& H) { return H.NewHandle(Size); });
}
void DisposeHandleProc(TPIHandle Handle) { Quietly([&](TPSFilterHost& H) { H.DisposeHandle(Handle); }); }
int32_t GetHandleSizeProc(TPIHandle Handle) {
  return Guarded(int32_t{0}, [&](TPSFilterHost& H) { return H.HandleSize(Handle); });
}
TPIResult SetHandleSizeProc(TPIHandle Handle, int32_t Size) {
  return Guarded(ParameterError, [&](TPSFilterHost& H) { return H.SetHandleSize(Handle, Size); });
}
void* LockHandleProc(TPIHandle Handle, uint8_t) {
  return Guarded(static_cast<void*>(nullptr), [&](TPSFilterHost& H) { return H.LockHandle(Handle); });
}
void UnlockHandleProc(TPIHandle) {}
void RecoverSpaceProc(int32_t) {}
// Not wrapped itself: locking goes through LockHandleProc. OldLock reports 0 when locking and 1
// when unlocking; Address gets the data pointer or null.
void SetHandleLockProc(TPIHandle Handle, uint8_t Lock, void** Address, uint8_t* OldLock) {
  if (OldLock) *OldLock = Lock ? 0 : 1;
  if (Address) *Address = Lock ? LockHandleProc(Handle, 0) : nullptr;
}

// Resources a module would keep with the document: none.
int16_t CountResourcesProc(uint32_t) { return 0; }
TPIHandle GetResourceProc(uint32_t, int16_t) { return nullptr; }
void DeleteResourceProc(uint32_t, int16_t) {}
// Accepted but not kept, so the count stays 0 and lookups find nothing.
TPIResult AddResourceProc(uint32_t, TPIHandle) { return PIF_NO_ERROR; }

// Interpolation and channel ports are not served.
TPIResult ImageServiceProc(void*, void*, void*, void*, int16_t) { return PIF_OUT_OF_MEMORY; }
// Channel ports are refused as unservable; the image services above report out of memory.
TPIResult ReadPixelsProc(void*, void*, void*, void*, void*) { return NoHost; }
TPIResult WriteBasePixelsProc(void*, void*, void*) { return NoHost; }
TPIResult ReadPortForWritePortProc(void**, void*) { return NoHost; }

// The basic suite.
// Suite names longer than this are no name the host knows.
constexpr size_t MaxSuiteName = 256;

int32_t AcquireSuiteProc(const char* Name, int32_t Version, const void** Suite) {
  // Cleared before the host check, so a missing host also leaves null.
  if (Suite) *Suite = nullptr;
  return Guarded(int32_t{PIF_SUITE_NOT_FOUND}, [&](TPSFilterHost& H) {
    if (Name == nullptr || Suite == nullptr) return int32_t{PIF_SUITE_NOT_FOUND};
    // strnlen stops at MaxSuiteName bytes, so an unterminated name is never read past that.
    const void* found = H.AcquireSuite(std::string(Name, strnlen(Name, MaxSuiteName)), Version);
    *Suite = found;
    return found ? int32_t{0} : int32_t{PIF_SUITE_NOT_FOUND};
  });
}
// Suites are not counted, so release always succeeds.
int32_t ReleaseSuiteProc(const char*, int32_t) { return 0; }
// Reports every pair of names unequal.
uint8_t IsEqualProc(const char*, const char*) { return 0; }
int32_t AllocateBlockProc(size_t Size, void** Block) {
  return Guarded(int32_t{PIF_OUT_OF_MEMORY}, [&](TPSFilterHost& H) { return H.AllocateBlock(Size, Block); });
}
int32_t FreeBlockProc(void* Block) {
  // Freeing with no host answers 0.
  return Guarded(int32_t{0}, [&](TPSFilterHost& H) { return H.FreeBlock(Block); });
}
int32_t ReallocateBlockProc(void* Block, size_t Size, void** NewBlock) {
  return Guarded(int32_t{PIF_OUT_OF_MEMORY}, [&](TPSFilterHost& H) { return H.ReallocateBlock(Block, Size, NewBlock); });
}
int32_t UndefinedProc() { return 0; }

}  // namespace

void FillCallbackTables(TPSFilterCallbackTables& T) {
  // In each table the second number matches the count of procedures that follow: 8 buffer, 8
  // handle, 2 property, 6 image-service, 3 port and 4 resource procedures. The filter record
  // points into T, so T must outlive the run.
  T.BufferProcs = TPIBufferProcs{2,
                                 8,
                                 AllocateBufferProc,
                                 LockBufferProc,
                                 UnlockBufferProc,
                                 FreeBufferProc,
                                 BufferSpaceProc,
                                 ReserveBufferSpaceProc,
                                 AllocateBuffer64Proc,
                                 BufferSpace64Proc};
  // The eighth handle slot is DisposeHandleProc again.
  T.HandleProcs = TPIHandleProcs{1, 8, NewHandleProc, DisposeHandleProc, GetHandleSizeProc, SetHandleSizeProc,
                                 LockHandleProc, UnlockHandleProc, RecoverSpaceProc, DisposeHandleProc};
  T.PropertyProcs = TPIPropertyProcs{1, 2, GetPropertyProc, SetPropertyProc};
  T.ImageServicesProcs = TPIImageServicesProcs{1, 6, ImageServiceProc, ImageServiceProc, ImageServiceProc,
                                               ImageServiceProc, ImageServiceProc, ImageServiceProc};
  T.ChannelPortProcs = TPIChannelPortProcs{1, 3, ReadPixelsProc, WriteBasePixelsProc, ReadPortForWritePortProc};
  T.ResourceProcs = TPIResourceProcs{3, 4, CountResourcesProc, GetResourceProc, DeleteResourceProc, AddResourceProc};
  T.BasicSuite = TPIBasicSuite{AcquireSuiteProc, ReleaseSuiteProc,    IsEqualProc,  AllocateBlockProc,
                               FreeBlockProc,    ReallocateBlockProc, UndefinedProc};
  // The handle suite reuses the handle procedures plus SetHandleLockProc and carries no version or
  // count.
  T.HandleSuite = TPIHandleSuite{NewHandleProc,     DisposeHandleProc, SetHandleLockProc,
                                 GetHandleSizeProc, SetHandleSizeProc, RecoverSpaceProc};
  // The property suite shares the property procedures, count included.
  T.PropertySuite = T.PropertyProcs;
}

void FillRecordCallbacks(TPIFilterRecord& R) {
  R.AbortProc = TestAbortProc;
  R.ProgressProc = ProgressProc;
  R.HostProc = HostProc;
  R.ProcessEvent = ProcessEventProc;
  R.DisplayPixels = DisplayPixelsProc;
  R.AdvanceState = AdvanceStateProc;
  // The record's older property slot gets the same getter as the property procedures.
  R.GetPropertyObsolete = GetPropertyProc;
  R.ColorServices = ColorServicesProc;
}

}  // namespace velvorin::filter
