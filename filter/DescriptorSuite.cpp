#include "filter/DescriptorSuite.h"

#include <atomic>
#include <cstring>

#include "filter/PSFilterHost.h"

namespace velvorin::filter {

namespace {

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

TPIResult PutBytes(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, const void* Bytes, size_t Size) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.Put(Writer, Key, Type, Bytes, Size) ? Ok : Bad; });
}

TPIWriteDescriptor OpenWriterProc() { return Guarded(TPIWriteDescriptor{0}, [](TDescriptorSuite& S) { return S.OpenWriter(); }); }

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
TPIResult PutText(TPIWriteDescriptor W, uint32_t Key, TPIHandle Text) {
  return Guarded(Bad, [&](TDescriptorSuite& S) {
    TPSFilterHost* host = TPSFilterHost::Current();
    void* data = host && Text ? host->LockHandle(Text) : nullptr;
    if (data == nullptr) return Bad;
    return S.Put(W, Key, PIF_TYPE_TEXT, data, size_t(host->HandleSize(Text))) ? Ok : Bad;
  });
}
TPIResult PutString(TPIWriteDescriptor W, uint32_t Key, const char* Text) {
  if (Text == nullptr) return Bad;
  return PutBytes(W, Key, PIF_TYPE_TEXT, Text, strnlen(Text, 65536));
}
TPIResult PutCount(TPIWriteDescriptor W, uint32_t, uint32_t) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.IsWriter(W) ? Ok : Bad; });
}

TPIReadDescriptor OpenReaderProc(TPIHandle Descriptor, const uint32_t* Keys) {
  return Guarded(TPIReadDescriptor{nullptr}, [&](TDescriptorSuite& S) { return S.OpenReader(Descriptor, Keys); });
}
TPIResult CloseReaderProc(TPIReadDescriptor Reader) {
  return Guarded(Bad, [&](TDescriptorSuite& S) { return S.CloseReader(Reader) ? Ok : Bad; });
}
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

}  // namespace

TDescriptorSuite::TDescriptorSuite() {
  FWriteProcs = TPIWriteDescriptorProcs{0, 8, OpenWriterProc, CloseWriterProc, PutInteger, PutFloat,
                                        PutBoolean, PutText, PutString, PutCount};
  FReadProcs = TPIReadDescriptorProcs{0, 6, OpenReaderProc, CloseReaderProc, GetKey, GetInteger, GetFloat, GetBoolean};
  CurrentSuite.store(this);
}

TDescriptorSuite::~TDescriptorSuite() {
  TDescriptorSuite* self = this;
  CurrentSuite.compare_exchange_strong(self, nullptr);
}

TDescriptorSuite* TDescriptorSuite::Current() { return CurrentSuite.load(); }

void TDescriptorSuite::Clear() {
  FReaders.clear();
  FDescriptors.clear();
  FWriters.clear();
  FNextWriter = 1;
}

TPIWriteDescriptor TDescriptorSuite::OpenWriter() {
  const TPIWriteDescriptor token = FNextWriter++;
  FWriters[token];
  return token;
}

bool TDescriptorSuite::CloseWriter(TPIWriteDescriptor Writer, TPIHandle Descriptor) {
  auto it = FWriters.find(Writer);
  if (it == FWriters.end() || Descriptor == nullptr) return false;
  FDescriptors[Descriptor] = std::move(it->second);
  FWriters.erase(it);
  return true;
}

bool TDescriptorSuite::Put(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, const void* Bytes, size_t Size) {
  auto it = FWriters.find(Writer);
  if (it == FWriters.end() || (Bytes == nullptr && Size > 0)) return false;
  TDescriptorValue& value = it->second[Key];
  value.Type = Type;
  value.Bytes.assign(static_cast<const uint8_t*>(Bytes), static_cast<const uint8_t*>(Bytes) + Size);
  return true;
}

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

bool TDescriptorSuite::CloseReader(TPIReadDescriptor Reader) { return Reader && FReaders.erase(Reader) > 0; }

TDescriptorSuite::TReader* TDescriptorSuite::Reader(TPIReadDescriptor Reader) {
  auto it = FReaders.find(Reader);
  return it == FReaders.end() ? nullptr : it->second.get();
}

}  // namespace velvorin::filter
