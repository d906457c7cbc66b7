#include "services/ResourcesStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/TextEncoding.h"
#include "services/CipherKeys.h"

namespace velvorin {

namespace {

constexpr size_t HeaderSize = 26;
constexpr uint16_t Version = 2;
constexpr size_t PrefixSize = 6;         // length and attributes
constexpr size_t InfoSize = 1032;        // size, name, content size
constexpr size_t NameUnits = 512;
constexpr size_t RecordOverhead = InfoSize + 4;  // info block and plain content size
constexpr size_t CopyChunk = 61440;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> Utf16LeBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (const char16_t unit : Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// Reads exactly count bytes at offset; false on a short read or an error.
bool ReadAt(int fd, void* buffer, size_t count, int64_t offset) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = ::pread(fd, out, count, offset);
    if (n <= 0) return false;
    out += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool WriteAt(int fd, const void* buffer, size_t count, int64_t offset) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = ::pwrite(fd, in, count, offset);
    if (n <= 0) return false;
    in += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

int64_t FileSizeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

// --- ciphers ---------------------------------------------------------------------

TResourcesStorageRC4Encryption::TResourcesStorageRC4Encryption(const std::string& secret)
    : TResourcesStorageRC4Encryption(Utf16LeBytes(secret)) {}

TResourcesStorageRC4Encryption::TResourcesStorageRC4Encryption(const std::vector<uint8_t>& key) {
  std::array<uint8_t, 256> t{};
  uint64_t h = 0;
  const size_t length = key.empty() ? 1 : key.size();
  for (size_t i = 0; i < 256; ++i) {
    FRCxRegister.D[i] = static_cast<uint8_t>(i);
    t[i] = static_cast<uint8_t>((key.empty() ? 0 : key[i % length]) ^ (h & 0xFF));
    h = ((h + 257u * t[i]) % 2147483647u) + 1;
  }
  FRCxRegister.I = 0;
  FRCxRegister.J = 0;
  FRCxRegister.F = static_cast<uint8_t>((h >> 8) & 0xFF);
  uint8_t j = static_cast<uint8_t>(h & 0xFF);
  for (size_t i = 0; i < 256; ++i) {
    j = static_cast<uint8_t>(j + FRCxRegister.D[i] + t[i]);
    std::swap(FRCxRegister.D[i], FRCxRegister.D[j]);
  }
  t.fill(0);
}

void TResourcesStorageRC4Encryption::Run(uint8_t* buffer, size_t count, bool encrypt) const {
  TRCxContext c = FRCxRegister;  // every call from the same fresh state
  uint8_t x = c.I, y = c.J, f = c.F;
  for (size_t n = 0; n < count; ++n) {
    x = static_cast<uint8_t>(x + 1);
    const uint8_t a = c.D[x];
    y = static_cast<uint8_t>(y + a);
    c.D[x] = static_cast<uint8_t>(c.D[y] ^ f);
    c.D[y] = static_cast<uint8_t>(a - f);
    const uint8_t k = c.D[static_cast<uint8_t>(a + c.D[x])];
    const uint8_t in = buffer[n];
    buffer[n] = static_cast<uint8_t>(in ^ k);
    f = static_cast<uint8_t>(f ^ (encrypt ? in : buffer[n]));
  }
}

uint8_t TResourcesStorageXorEncryption::KeyOf(const std::u16string& secret) {
  uint32_t h = 0;
  for (const char16_t c : secret) h = ((h << 5) | (h >> 27)) ^ c;
  const uint32_t s = (h & 0xFF) + (h >> 8) + (h >> 16) + (h >> 24);
  const uint8_t key = static_cast<uint8_t>((s / 4) & 0xFF);
  return key == 0 ? 42 : key == 255 ? 193 : key;
}

TResourcesStorageXorEncryption::TResourcesStorageXorEncryption(const std::string& secret)
    : FKey(KeyOf(Utf8ToUtf16(secret))) {}

void TResourcesStorageXorEncryption::Run(uint8_t* buffer, size_t count) const {
  for (size_t i = 0; i < count; ++i) buffer[i] ^= FKey;
}

// --- one stored file -------------------------------------------------------------

class TResourcesStorageFile::TBuffer : public std::streambuf {
 public:
  TBuffer(const std::string& containerFile, int64_t startPos, uint32_t size,
          TResourcesStorageFileAttributes attributes,
          std::shared_ptr<TResourcesStorageXorEncryption> cipher)
      : FStream(::open(containerFile.c_str(), O_RDONLY | O_CLOEXEC)),
        FStartPos(startPos),
        FSize(FStream >= 0 ? size : 0),
        FDecipher(attributes.Contains(TResourcesStorageFileAttribute::ContentEncrypted)),
        FCipher(std::move(cipher)) {
    setg(FData.data(), FData.data(), FData.data());
  }
  ~TBuffer() override {
    if (FStream >= 0) ::close(FStream);
  }
  uint32_t Size() const { return FSize; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Never past the stored file's end: the next record is not this file's.
    const int64_t left = static_cast<int64_t>(FSize) - FCurrentPos;
    if (left <= 0) return traits_type::eof();
    const size_t count = static_cast<size_t>(std::min<int64_t>(left, FData.size()));
    const ssize_t n = ::pread(FStream, FData.data(), count, FStartPos + FCurrentPos);
    if (n <= 0) return traits_type::eof();
    if (FDecipher && FCipher) FCipher->Decrypt(reinterpret_cast<uint8_t*>(FData.data()), n);
    FCurrentPos += n;
    setg(FData.data(), FData.data(), FData.data() + n);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override {
    const int64_t current = FCurrentPos - (egptr() - gptr());
    const int64_t base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? current : FSize;
    return seekpos(pos_type(base + offset), which);
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    const int64_t target = static_cast<int64_t>(position);
    if (target < 0 || target > static_cast<int64_t>(FSize)) return pos_type(off_type(-1));
    FCurrentPos = target;
    setg(FData.data(), FData.data(), FData.data());
    return position;
  }

 private:
  int FStream;
  int64_t FStartPos;
  int64_t FCurrentPos = 0;  // of the end of the read-ahead
  uint32_t FSize;
  bool FDecipher;
  std::shared_ptr<TResourcesStorageXorEncryption> FCipher;
  std::array<char, 16384> FData{};
};

TResourcesStorageFile::TResourcesStorageFile(
    const std::string& containerFile, int64_t startPos, uint32_t size,
    TResourcesStorageFileAttributes attributes,
    std::shared_ptr<TResourcesStorageXorEncryption> contentEncryption)
    : std::istream(nullptr),
      FBuffer(std::make_unique<TBuffer>(containerFile, startPos, size, attributes,
                                        std::move(contentEncryption))) {
  rdbuf(FBuffer.get());
}

TResourcesStorageFile::~TResourcesStorageFile() = default;

uint32_t TResourcesStorageFile::Size() const { return FBuffer->Size(); }

// --- the container ---------------------------------------------------------------

TResourcesStorageId TResourcesStorage::DefaultId() {
  TResourcesStorageId id{};
  const char text[] = "VelvorinResources";
  std::memcpy(id.data(), text, sizeof text - 1);
  return id;
}

TResourcesStorage::TResourcesStorage() : TResourcesStorage(DefaultId()) {}

TResourcesStorage::TResourcesStorage(const TResourcesStorageId& id)
    : FId(id),
      FInfoEncryption(std::make_unique<TResourcesStorageRC4Encryption>(ResourcesKeyText())),
      FContentEncryption(std::make_shared<TResourcesStorageXorEncryption>(ResourcesKeyText())) {}

TResourcesStorage::~TResourcesStorage() { Close(); }

bool TResourcesStorage::Open(const std::string& fileName, TOpenMode mode) {
  if (Opened()) return false;
  const int flags = mode == TOpenMode::Read        ? O_RDONLY
                    : mode == TOpenMode::ReadWrite ? O_RDWR
                                                   : O_RDWR | O_CREAT;
  FStore = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
  if (FStore < 0) return false;
  FFileName = fileName;
  try {
    if (mode == TOpenMode::Create && FileSizeOf(FStore) == 0) {
      uint8_t header[HeaderSize] = {};
      std::memcpy(header, FId.data(), FId.size());
      Put16(header + 22, Version);
      if (!WriteAt(FStore, header, sizeof header, 0)) throw std::runtime_error("header");
      return true;
    }
    if (!CheckHeader()) {
      Close();
      return false;
    }
    ReadIndex();
    return true;
  } catch (...) {
    Close();
    return false;
  }
}

bool TResourcesStorage::Close() {
  FItems.clear();
  if (FStore < 0) return false;
  ::close(FStore);
  FStore = -1;
  FFileName.clear();
  return true;
}

bool TResourcesStorage::IsResourcesStorage(const std::string& fileName) {
  TResourcesStorage probe(FId);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  probe.FStore = fd;
  const bool good = probe.CheckHeader();
  probe.Close();
  return good;
}

bool TResourcesStorage::CheckHeader() {
  uint8_t header[HeaderSize];
  if (FileSizeOf(FStore) < static_cast<int64_t>(HeaderSize) ||
      !ReadAt(FStore, header, sizeof header, 0))
    return false;
  return std::memcmp(header, FId.data(), FId.size()) == 0 && Get16(header + 22) >= Version;
}

// Records are checked against the file: one that claims more bytes than remain, or a
// content larger than its record, is skipped, and nothing of it is ever read.
void TResourcesStorage::ReadIndex() {
  const int64_t fileSize = FileSizeOf(FStore);
  int64_t position = HeaderSize;
  while (position + static_cast<int64_t>(PrefixSize) <= fileSize) {
    uint8_t prefix[PrefixSize];
    if (!ReadAt(FStore, prefix, sizeof prefix, position)) break;
    const uint32_t length = Get32(prefix);
    const int64_t next = position + static_cast<int64_t>(PrefixSize) + length;
    if (next > fileSize) break;  // runs past the end: the rest cannot be found
    const int64_t start = position;
    position = next;
    if (length < RecordOverhead) continue;

    std::array<uint8_t, InfoSize> info{};
    if (!ReadAt(FStore, info.data(), info.size(), start + PrefixSize)) break;
    const auto attributes = TResourcesStorageFileAttributes::FromBits(Get16(prefix + 4) & 3u);
    if (attributes.Contains(TResourcesStorageFileAttribute::InfoEncrypted))
      FInfoEncryption->Decrypt(info.data(), info.size());
    const uint32_t size = Get32(info.data() + 4 + NameUnits * 2);
    if (size > length - RecordOverhead) continue;

    std::u16string name;
    for (size_t i = 0; i < NameUnits; ++i) {
      const char16_t unit = Get16(info.data() + 4 + 2 * i);
      if (unit == 0) break;
      name.push_back(unit);
    }
    const std::string key = Utf16ToUtf8(name);
    if (key.empty() || FItems.count(key)) continue;  // the first record of a name serves
    FItems[key] = {start + static_cast<int64_t>(PrefixSize + RecordOverhead), size, attributes};
  }
}

bool TResourcesStorage::FileExists(const std::string& fileName) const {
  return FItems.count(fileName) != 0;
}

std::unique_ptr<TResourcesStorageFile> TResourcesStorage::GetFile(const std::string& fileName) const {
  const auto found = FItems.find(fileName);
  if (found == FItems.end()) return nullptr;
  return std::make_unique<TResourcesStorageFile>(FFileName, found->second.Position,
                                                 found->second.Size, found->second.Attributes,
                                                 FContentEncryption);
}

bool TResourcesStorage::AddFile(const std::string& fileName, std::istream& input,
                                TResourcesStorageFileAttributes attributes) {
  const std::u16string name = Utf8ToUtf16(fileName);
  if (!Opened() || FItems.count(fileName) || name.empty() || name.size() > NameUnits) return false;
  input.clear();
  input.seekg(0, std::ios::end);
  const std::streamoff inputSize = input.tellg();
  input.seekg(0, std::ios::beg);
  if (inputSize < 0 || inputSize > 0xFFFFFFFF - static_cast<std::streamoff>(RecordOverhead))
    return false;
  const auto size = static_cast<uint32_t>(inputSize);
  const uint16_t attributeBits = static_cast<uint16_t>(attributes.Bits() & 3u);

  const int64_t start = FileSizeOf(FStore);
  uint8_t prefix[PrefixSize] = {};
  Put16(prefix + 4, attributeBits);
  std::array<uint8_t, InfoSize> info{};
  Put32(info.data(), InfoSize);
  for (size_t i = 0; i < name.size(); ++i) Put16(info.data() + 4 + 2 * i, name[i]);
  Put32(info.data() + 4 + NameUnits * 2, size);
  if (attributes.Contains(TResourcesStorageFileAttribute::InfoEncrypted))
    FInfoEncryption->Encrypt(info.data(), info.size());
  uint8_t plainSize[4];
  Put32(plainSize, size);
  if (!WriteAt(FStore, prefix, sizeof prefix, start) ||
      !WriteAt(FStore, info.data(), info.size(), start + PrefixSize) ||
      !WriteAt(FStore, plainSize, sizeof plainSize, start + PrefixSize + InfoSize))
    return false;

  const int64_t contentStart = start + static_cast<int64_t>(PrefixSize + RecordOverhead);
  std::vector<uint8_t> chunk(CopyChunk);
  uint32_t copied = 0;
  while (copied < size) {
    const size_t count = std::min<size_t>(CopyChunk, size - copied);
    input.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(count));
    if (static_cast<size_t>(input.gcount()) != count) return false;
    if (attributes.Contains(TResourcesStorageFileAttribute::ContentEncrypted))
      FContentEncryption->Encrypt(chunk.data(), count);
    if (!WriteAt(FStore, chunk.data(), count, contentStart + copied)) return false;
    copied += static_cast<uint32_t>(count);
  }
  Put32(prefix, static_cast<uint32_t>(RecordOverhead + size));
  if (!WriteAt(FStore, prefix, sizeof prefix, start)) return false;
  FItems[fileName] = {contentStart, size, TResourcesStorageFileAttributes::FromBits(attributeBits)};
  return true;
}

void TResourcesStorage::Remove(const std::string& path) {
  std::erase_if(FItems, [&](const auto& item) { return StartsWithNoCase(item.first, path); });
}

std::vector<std::string> TResourcesStorage::Files() const {
  std::vector<std::string> names;
  for (const auto& item : FItems) names.push_back(item.first);
  return names;
}

}  // namespace velvorin
