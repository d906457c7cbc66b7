/*
 * Implements the descriptor callbacks a filter module calls through two procedure tables. Each
 * free function finds the current suite through a process-wide pointer and forwards to it, so the
 * tables can hold plain function pointers. A writer collects typed byte values under keys. Closing
 * it hands the values to a fresh host handle, and a reader opened on that handle walks the keys
 * and copies values back out. No exception escapes a callback: Guarded turns exceptions, and calls
 * made while no suite exists, into the callback's failure value. Several value kinds can be
 * written but not read back.
 */
#include "filter/DescriptorSuite.h"

#include <atomic>
#include <cstring>

#include "filter/PSFilterHost.h"

namespace velvorin::filter {

namespace {

// The suite the callbacks forward to; each constructor makes the new suite current.
std::atomic<TDescriptorSuite*> CurrentSuite{nullptr};

constexpr TPIResult Ok = PIF_NO_ERROR;
constexpr TPIResult Bad = PIF_PARAMETER_ERROR;
// Keys a reader may be asked for in one list.
constexpr size_t MaxReaderKeys = 4096;

// Nothing raises through the module: every failure is a parameter error.
template <class TResult, class TBody>
TResult Guarded(TResult Failure, TBody&& Body) noexcept {
  try {
    TDescriptorSuite* suite = TDescriptorSuite::Current();
    return suite ? Body(*suite) : Failure;
  } catch (...) {
    return Failure;
  }
}

// Every typed put funnels through here. Bytes are stored in host order, so PutInteger of 1 stores
// 01 00 00 00 on a little-endian host.
TPIResult PutBytes(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, const void* Bytes, size_t Size) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.Put(Writer, Key, Type, Bytes, Size) ? Ok : Bad; });
}

TPIWriteDescriptor OpenWriterProc() { return Guarded(TPIWriteDescriptor{0}, [](TDescriptorSuite& S) { return S.OpenWriter(); }); }

// The host, the out pointer and the writer are all checked before a handle is made, so an unknown
// writer gets no handle. The handle is created with size zero; its address serves only as the key
// under which the suite keeps the values.
TPIResult CloseWriterProc(TPIWriteDescriptor Writer, TPIHandle* Descriptor) {
  return Guarded(Bad, [&](TDescriptorSuite& S) {
    TPSFilterHost* host = TPSFilterHost::Current();
    if (Descriptor == nullptr || host == nullptr || !S.IsWriter(Writer)) return Bad;
    *Descriptor = host->NewHandle(0);
    return *Descriptor && S.CloseWriter(Writer, *Descriptor) ? Ok : Bad;
  });
}

TPIResult PutInteger(TPIWriteDescriptor W, uint32_t Key, int32_t Value) {
  return PutBytes(W, Key, PIF_TYPE_INTEGER, &Value, 4);
}
TPIResult PutFloat(TPIWriteDescriptor W, uint32_t Key, const double* Value) {
  return Value ? PutBytes(W, Key, PIF_TYPE_FLOAT, Value, 8) : Bad;
}
TPIResult PutBoolean(TPIWriteDescriptor W, uint32_t Key, uint8_t Value) {
  return PutBytes(W, Key, PIF_TYPE_BOOLEAN, &Value, 1);
}
// Stores 12 bytes: the four-byte unit, then the eight-byte double.
TPIResult PutUnitFloat(TPIWriteDescriptor W, uint32_t Key, uint32_t Unit, const double* Value) {
  if (Value == nullptr) return Bad;
  uint8_t bytes[12];
  std::memcpy(bytes, &Unit, 4);
  std::memcpy(bytes + 4, Value, 8);
  return PutBytes(W, Key, PIF_TYPE_UNIT_FLOAT, bytes, sizeof bytes);
}
// The bytes of a module's handle under Type.
TPIResult PutHandle(TPIWriteDescriptor W, uint32_t Key, uint32_t Type, TPIHandle Handle) {
  // Copies HandleSize bytes from the locked handle. A null handle, a missing host or a lock that
  // yields null all fail with Bad.
  return Guarded(Bad, [&](TDescriptorSuite& S) {
    TPSFilterHost* host = TPSFilterHost::Current();
    void* data = host && Handle ? host->LockHandle(Handle) : nullptr;
    if (data == nullptr) return Bad;
    return S.Put(W, Key, Type, data, size_t(host->HandleSize(Handle))) ? Ok : Bad;
  });
}
TPIResult PutText(TPIWriteDescriptor W, uint32_t Key, TPIHandle Text) { return PutHandle(W, Key, PIF_TYPE_TEXT, Text); }
TPIResult PutAlias(TPIWriteDescriptor W, uint32_t Key, TPIHandle Alias) {
  return PutHandle(W, Key, PIF_TYPE_ALIAS, Alias);
}
TPIResult PutEnumerated(TPIWriteDescriptor W, uint32_t Key, uint32_t Type, uint32_t Value) {
  return PutBytes(W, Key, Type, &Value, 4);
}
TPIResult PutClass(TPIWriteDescriptor W, uint32_t Key, uint32_t Class) {
  return PutBytes(W, Key, PIF_TYPE_CLASS, &Class, 4);
}
TPIResult PutSimpleReference(TPIWriteDescriptor W, uint32_t Key, const void* Reference) {
  return Reference ? PutBytes(W, Key, PIF_TYPE_OBJECT, Reference, PIF_SIMPLE_REFERENCE_SIZE) : Bad;
}
// Nested descriptors are not kept.
TPIResult PutObject(TPIWriteDescriptor, uint32_t, uint32_t, TPIHandle) { return Bad; }
// For example, Text = {3, 'a', 'b', 'c'} stores "abc" under the same text type that PutText uses.
TPIResult PutString(TPIWriteDescriptor W, uint32_t Key, const uint8_t* Text) {
  // Length-prefixed: the characters without the length byte.
  return Text ? PutBytes(W, Key, PIF_TYPE_TEXT, Text + 1, Text[0]) : Bad;
}
// Only checks that the writer is open; the count itself is not stored.
TPIResult PutCount(TPIWriteDescriptor W, uint32_t, uint32_t) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.IsWriter(W) ? Ok : Bad; });
}

TPIReadDescriptor OpenReaderProc(TPIHandle Descriptor, const uint32_t* Keys) {
  return Guarded(TPIReadDescriptor{nullptr}, [&](TDescriptorSuite& S) { return S.OpenReader(Descriptor, Keys); });
}
TPIResult CloseReaderProc(TPIReadDescriptor Reader) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.CloseReader(Reader) ? Ok : Bad; });
}
// Advances through the keys chosen at open, making each one the current key for the Get calls that
// follow, and returns 0 once all are used. Key, Type and Flags may each be null. If at() were to
// miss, it would throw, and Guarded would return 0.
uint8_t GetKey(TPIReadDescriptor Reader, uint32_t* Key, uint32_t* Type, int32_t* Flags) {
  return Guarded(uint8_t{0}, [&](TDescriptorSuite& S) -> uint8_t {
    TDescriptorSuite::TReader* reader = S.Reader(Reader);
    if (reader == nullptr || reader->Next >= reader->Keys.size()) return 0;
    reader->CurrentKey = reader->Keys[reader->Next++];
    const TDescriptorValue& value = reader->Values->at(reader->CurrentKey);
    if (Key) *Key = reader->CurrentKey;
    if (Type) *Type = value.Type;
    if (Flags) *Flags = 0;
    return 1;
  });
}
// Copies at most the stored size. GetInteger on a stored boolean copies one byte and leaves the
// caller's other three bytes as they were, and GetBoolean on a stored integer copies only its
// first byte. Before the first GetKey the current key is 0, so this fails unless a value was put
// under key 0.
TPIResult GetBytes(TPIReadDescriptor Reader, void* Value, size_t Size) {
  return Guarded(Bad, [&](TDescriptorSuite& S) {
    TDescriptorSuite::TReader* reader = S.Reader(Reader);
    if (reader == nullptr || Value == nullptr) return Bad;
    auto it = reader->Values->find(reader->CurrentKey);
    if (it == reader->Values->end()) return Bad;
    std::memcpy(Value, it->second.Bytes.data(), std::min(Size, it->second.Bytes.size()));
    return Ok;
  });
}
TPIResult GetInteger(TPIReadDescriptor R, int32_t* V) { return GetBytes(R, V, 4); }
TPIResult GetFloat(TPIReadDescriptor R, double* V) { return GetBytes(R, V, 8); }
TPIResult GetBoolean(TPIReadDescriptor R, uint8_t* V) { return GetBytes(R, V, 1); }

// The values a module cannot read back here.
TPIResult GetUnitFloat(TPIReadDescriptor, uint32_t*, double*) { return Bad; }
TPIResult GetHandleValue(TPIReadDescriptor, TPIHandle*) { return Bad; }
TPIResult GetCode(TPIReadDescriptor, uint32_t*) { return Bad; }
TPIResult GetSimpleReference(TPIReadDescriptor, void*) { return Bad; }
TPIResult GetObject(TPIReadDescriptor, uint32_t*, TPIHandle*) { return Bad; }
TPIResult GetString(TPIReadDescriptor, uint8_t*) { return Bad; }
TPIResult GetPinnedInteger(TPIReadDescriptor, int32_t, int32_t, int32_t*) { return Bad; }
TPIResult GetPinnedFloat(TPIReadDescriptor, const double*, const double*, double*) { return Bad; }
TPIResult GetPinnedUnitFloat(TPIReadDescriptor, const double*, const double*, uint32_t*, double*) { return Bad; }

}  // namespace

// Some functions fill more than one slot: PutClass and PutObject each appear twice in the write
// table, and GetHandleValue and GetCode repeat in the read table.
TDescriptorSuite::TDescriptorSuite() {
  FWriteProcs = TPIWriteDescriptorProcs{0,         16,        OpenWriterProc, CloseWriterProc,    PutInteger, PutFloat,
                                        PutUnitFloat, PutBoolean, PutText,     PutAlias,        PutEnumerated, PutClass,
                                        PutSimpleReference, PutObject, PutCount, PutString, PutClass,  PutObject};
  FReadProcs = TPIReadDescriptorProcs{0,          18,          OpenReaderProc,     CloseReaderProc, GetKey,
                                      GetInteger, GetFloat,    GetUnitFloat,       GetBoolean,      GetHandleValue,
                                      GetHandleValue, GetCode, GetCode,            GetSimpleReference, GetObject,
                                      GetCode,    GetString,   GetPinnedInteger,   GetPinnedFloat,  GetPinnedUnitFloat};
  CurrentSuite.store(this);
}

// The compare-exchange clears the pointer only while it still names this suite, so destroying an
// older suite leaves a newer one current.
TDescriptorSuite::~TDescriptorSuite() {
  TDescriptorSuite* self = this;
  CurrentSuite.compare_exchange_strong(self, nullptr);
}

TDescriptorSuite* TDescriptorSuite::Current() { return CurrentSuite.load(); }

// Readers are dropped first because they point into the descriptor values cleared next.
void TDescriptorSuite::Clear() {
  FReaders.clear();
  FDescriptors.clear();
  FWriters.clear();
  FNextWriter = 1;
}

TPIWriteDescriptor TDescriptorSuite::OpenWriter() {
  // Tokens start at 1, so 0, which OpenWriterProc returns on failure, never names a writer.
  // Indexing creates an empty value map, so a writer closed without any Put yields an empty
  // descriptor.
  const TPIWriteDescriptor token = FNextWriter++;
  FWriters[token];
  return token;
}

// A descriptor already kept under the same handle address is replaced.
bool TDescriptorSuite::CloseWriter(TPIWriteDescriptor Writer, TPIHandle Descriptor) {
  auto it = FWriters.find(Writer);
  if (it == FWriters.end() || Descriptor == nullptr) return false;
  FDescriptors[Descriptor] = std::move(it->second);
  FWriters.erase(it);
  return true;
}

// Putting a key again replaces both its type and its bytes. Null Bytes is accepted only with Size
// 0, which stores an empty value.
bool TDescriptorSuite::Put(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, const void* Bytes, size_t Size) {
  auto it = FWriters.find(Writer);
  if (it == FWriters.end() || (Bytes == nullptr && Size > 0)) return false;
  TDescriptorValue& value = it->second[Key];
  value.Type = Type;
  value.Bytes.assign(static_cast<const uint8_t*>(Bytes), static_cast<const uint8_t*>(Bytes) + Size);
  return true;
}

// Keys is a zero-terminated list, read up to 4096 entries. Keys the descriptor lacks are dropped,
// and a key listed twice is reported twice. If nothing remains, including when the list is null,
// the reader walks every stored key in ascending order; asking only for a key that was never put
// yields all keys. The token is the reader's own address. Values points into a map node of
// FDescriptors, which stays in place while other descriptors are added.
TPIReadDescriptor TDescriptorSuite::OpenReader(TPIHandle Descriptor, const uint32_t* Keys) {
  auto it = Descriptor ? FDescriptors.find(Descriptor) : FDescriptors.end();
  if (it == FDescriptors.end()) return nullptr;
  auto reader = std::make_unique<TReader>();
  reader->Values = &it->second;
  for (size_t i = 0; Keys && i < MaxReaderKeys && Keys[i] != 0; ++i)
    if (it->second.contains(Keys[i])) reader->Keys.push_back(Keys[i]);
  if (reader->Keys.empty())
    for (const auto& [key, value] : it->second) reader->Keys.push_back(key);
  auto* token = reinterpret_cast<TPIReadDescriptor>(reader.get());
  FReaders[token] = std::move(reader);
  return token;
}

// A null or unknown reader returns false.
bool TDescriptorSuite::CloseReader(TPIReadDescriptor Reader) { return Reader && FReaders.erase(Reader) > 0; }

TDescriptorSuite::TReader* TDescriptorSuite::Reader(TPIReadDescriptor Reader) {
  auto it = FReaders.find(Reader);
  return it == FReaders.end() ? nullptr : it->second.get();
}

}  // namespace velvorin::filter
