/*
 * Reads and appends one container file of named resources. The file holds a 26-byte header with
 * the storage id and a version, then records laid end to end. Each record is a 6-byte prefix
 * (length, attribute bits), a 1032-byte info block (its own size, a name of up to 512 UTF-16LE
 * units, the content size), a 4-byte plain size and the content. Open checks the header, and
 * ReadIndex walks the records once into FItems, which maps each name to its content offset, size
 * and attributes. GetFile returns a stream over one content range, and AddFile appends a record
 * and indexes it.
 */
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
// CheckHeader accepts this version or any higher one.
constexpr uint16_t Version = 2;
constexpr size_t PrefixSize = 6;         // length and attributes
// Info block layout: a uint32 at offset 0, the 512 name units from offset 4, and the content size
// at 4 + 1024 = 1028.
constexpr size_t InfoSize = 1032;        // size, name, content size
constexpr size_t NameUnits = 512;
// A record's length counts every byte after its prefix. For example, 100 content bytes give 1036 +
// 100 = 1136.
constexpr size_t RecordOverhead = InfoSize + 4;  // info block and plain content size
constexpr size_t CopyChunk = 61440;

// Stored integers are little-endian whatever the host byte order.
uint16_t Get16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); }
uint32_t Get32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
         static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24;
}
void Put16(uint8_t* P, uint16_t V) {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
}
void Put32(uint8_t* P, uint32_t V) {
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(V >> (8 * i));
}

// Each UTF-16 unit becomes two bytes, low byte first; these bytes key the RC4-named cipher.
std::vector<uint8_t> Utf16LeBytes(const std::string& Text) {
  std::vector<uint8_t> bytes;
  for (const char16_t unit : Utf8ToUtf16(Text)) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// Reads exactly count bytes at offset; false on a short read or an error.
bool ReadAt(int Fd, void* Buffer, size_t Count, int64_t Offset) {
  auto* out = static_cast<uint8_t*>(Buffer);
  while (Count > 0) {
    // pread reads at an explicit offset, so no seek is needed and the descriptor's own offset is
    // left alone.
    const ssize_t n = ::pread(Fd, out, Count, Offset);
    // Zero means the file ended before Count bytes were read, and a negative value is an error.
    // Both return false, possibly with the buffer partly filled.
    if (n <= 0) return false;
    out += n;
    Count -= static_cast<size_t>(n);
    Offset += n;
  }
  return true;
}

bool WriteAt(int Fd, const void* Buffer, size_t Count, int64_t Offset) {
  const auto* in = static_cast<const uint8_t*>(Buffer);
  while (Count > 0) {
    const ssize_t n = ::pwrite(Fd, in, Count, Offset);
    // Writing past the end extends the file, which is how AddFile appends a record.
    if (n <= 0) return false;
    in += n;
    Count -= static_cast<size_t>(n);
    Offset += n;
  }
  return true;
}

int64_t FileSizeOf(int Fd) {
  struct stat info {};
  // This returns -1 when fstat fails. Each caller then either fails or finds no records, since -1
  // is below every size it compares against.
  return ::fstat(Fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
  if (Prefix.size() > Text.size()) return false;
  // Case is folded with std::tolower one byte at a time, so multi-byte UTF-8 letters match only
  // exactly.
  for (size_t i = 0; i < Prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(Text[i])) !=
        std::tolower(static_cast<unsigned char>(Prefix[i])))
      return false;
  return true;
}

}  // namespace

// --- ciphers ---------------------------------------------------------------------

TResourcesStorageRC4Encryption::TResourcesStorageRC4Encryption(const std::string& Secret)
    : TResourcesStorageRC4Encryption(Utf16LeBytes(Secret)) {}

// Builds a 256-entry permutation D from the key. Each entry of t is a key byte, taken cyclically,
// mixed with the low byte of a running hash h. A second pass then swaps D[i] with D[j], where j is
// driven by t. The final h also seeds the feedback byte F and the starting j, and t is zeroed
// afterwards.
TResourcesStorageRC4Encryption::TResourcesStorageRC4Encryption(const std::vector<uint8_t>& Key) {
  std::array<uint8_t, 256> t{};
  uint64_t h = 0;
  // An empty key gives a length of 1 so the modulo never divides by zero; t then comes from h
  // alone.
  const size_t length = Key.empty() ? 1 : Key.size();
  for (size_t i = 0; i < 256; ++i) {
    FRCxRegister.D[i] = static_cast<uint8_t>(i);
    t[i] = static_cast<uint8_t>((Key.empty() ? 0 : Key[i % length]) ^ (h & 0xFF));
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

// Because the state restarts on each call, a buffer must be deciphered in one call over the same
// bytes it was enciphered in. The info block is always handled whole, all 1032 bytes.
void TResourcesStorageRC4Encryption::Run(uint8_t* Buffer, size_t Count, bool Encrypt) const {
  TRCxContext c = FRCxRegister;  // every call from the same fresh state
  uint8_t x = c.I, y = c.J, f = c.F;
  for (size_t n = 0; n < Count; ++n) {
    x = static_cast<uint8_t>(x + 1);
    const uint8_t a = c.D[x];
    y = static_cast<uint8_t>(y + a);
    c.D[x] = static_cast<uint8_t>(c.D[y] ^ f);
    c.D[y] = static_cast<uint8_t>(a - f);
    const uint8_t k = c.D[static_cast<uint8_t>(a + c.D[x])];
    const uint8_t in = Buffer[n];
    Buffer[n] = static_cast<uint8_t>(in ^ k);
    // Both directions fold the plaintext byte into f: the input when enciphering and the output
    // when deciphering. This keeps the two keystreams equal byte for byte.
    f = static_cast<uint8_t>(f ^ (Encrypt ? in : Buffer[n]));
  }
}

// Folds the secret into one byte. A 5-bit left-rotating hash runs over the UTF-16 units, then a
// quarter of the sum of h and its shifted copies is cut to 8 bits.
uint8_t TResourcesStorageXorEncryption::KeyOf(const std::u16string& Secret) {
  uint32_t h = 0;
  for (const char16_t c : Secret) h = ((h << 5) | (h >> 27)) ^ c;
  const uint32_t s = (h & 0xFF) + (h >> 8) + (h >> 16) + (h >> 24);
  const uint8_t key = static_cast<uint8_t>((s / 4) & 0xFF);
  // The resulting key is never 0 or 255; those two results are replaced by fixed bytes.
  return key == 0 ? 42 : key == 255 ? 193 : key;
}

TResourcesStorageXorEncryption::TResourcesStorageXorEncryption(const std::string& Secret)
    : FKey(KeyOf(Utf8ToUtf16(Secret))) {}

// Every byte is XORed with the same key whatever its position. Any chunk at any offset can
// therefore be enciphered or deciphered on its own, as AddFile and TBuffer do.
void TResourcesStorageXorEncryption::Run(uint8_t* Buffer, size_t Count) const {
  for (size_t i = 0; i < Count; ++i) Buffer[i] ^= FKey;
}

// --- one stored file -------------------------------------------------------------

class TResourcesStorageFile::TBuffer : public std::streambuf {
 public:
  // Opens its own read-only descriptor, so each stream reads independently of the storage and of
  // other streams. If that open fails, the size becomes 0 and the first read reports end of file.
  TBuffer(const std::string& ContainerFile, int64_t StartPos, uint32_t Size,
          TResourcesStorageFileAttributes Attributes,
          std::shared_ptr<TResourcesStorageXorEncryption> Cipher)
      : FStream(::open(ContainerFile.c_str(), O_RDONLY | O_CLOEXEC)),
        FStartPos(StartPos),
        FSize(FStream >= 0 ? Size : 0),
        FDecipher(Attributes.Contains(TResourcesStorageFileAttribute::ContentEncrypted)),
        FCipher(std::move(Cipher)) {
    // The get area starts empty, so the first read calls underflow.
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
    // Reads at most one 16384-byte buffer and never more than remains. For example, a 20000-byte
    // file is read as 16384 and then 3616 bytes.
    const size_t count = static_cast<size_t>(std::min<int64_t>(left, FData.size()));
    const ssize_t n = ::pread(FStream, FData.data(), count, FStartPos + FCurrentPos);
    if (n <= 0) return traits_type::eof();
    if (FDecipher && FCipher) FCipher->Decrypt(reinterpret_cast<uint8_t*>(FData.data()), n);
    FCurrentPos += n;
    setg(FData.data(), FData.data(), FData.data() + n);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type Offset, std::ios_base::seekdir Dir,
                   std::ios_base::openmode Which) override {
    // The logical position is the read-ahead end minus the bytes not yet consumed. For example,
    // after a full 16384-byte read with 100 bytes taken, this gives 16384 - 16284 = 100.
    const int64_t current = FCurrentPos - (egptr() - gptr());
    // The end is measured from FSize, the stored file's length, not the container's.
    const int64_t base = Dir == std::ios_base::beg ? 0 : Dir == std::ios_base::cur ? current : FSize;
    return seekpos(pos_type(base + Offset), Which);
  }

  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override {
    // Only reading is supported; a request without the in flag fails with -1.
    if (!(Which & std::ios_base::in)) return pos_type(off_type(-1));
    const int64_t target = static_cast<int64_t>(Position);
    // Positions are relative to the stored file and may be anywhere from 0 to FSize inclusive.
    if (target < 0 || target > static_cast<int64_t>(FSize)) return pos_type(off_type(-1));
    FCurrentPos = target;
    // Drops the read-ahead so the next read refills from the new position.
    setg(FData.data(), FData.data(), FData.data());
    return Position;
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
    const std::string& ContainerFile, int64_t StartPos, uint32_t Size,
    TResourcesStorageFileAttributes Attributes,
    std::shared_ptr<TResourcesStorageXorEncryption> ContentEncryption)
    : std::istream(nullptr),
      FBuffer(std::make_unique<TBuffer>(ContainerFile, StartPos, Size, Attributes,
                                        std::move(ContentEncryption))) {
  // The base istream is built with no buffer and given FBuffer here, because members are
  // constructed after base classes.
  rdbuf(FBuffer.get());
}

TResourcesStorageFile::~TResourcesStorageFile() = default;

uint32_t TResourcesStorageFile::Size() const { return FBuffer->Size(); }

// --- the container ---------------------------------------------------------------

TResourcesStorageId TResourcesStorage::DefaultId() {
  // The id is zero-filled, then the text is copied without its terminator, so the bytes after it
  // stay zero.
  TResourcesStorageId id{};
  const char text[] = "VelvorinResources";
  std::memcpy(id.data(), text, sizeof text - 1);
  return id;
}

TResourcesStorage::TResourcesStorage() : TResourcesStorage(DefaultId()) {}

TResourcesStorage::TResourcesStorage(const TResourcesStorageId& Id)
    : FId(Id),
      FInfoEncryption(std::make_unique<TResourcesStorageRC4Encryption>(ResourcesKeyText())),
      FContentEncryption(std::make_shared<TResourcesStorageXorEncryption>(ResourcesKeyText())) {}

TResourcesStorage::~TResourcesStorage() { Close(); }

bool TResourcesStorage::Open(const std::string& FileName, TOpenMode Mode) {
  // A second Open on an open storage is refused; Close must be called first.
  if (Opened()) return false;
  const int flags = Mode == TOpenMode::Read        ? O_RDONLY
                    : Mode == TOpenMode::ReadWrite ? O_RDWR
                                                   : O_RDWR | O_CREAT;
  FStore = ::open(FileName.c_str(), flags | O_CLOEXEC, 0644);
  if (FStore < 0) return false;
  FFileName = FileName;
  try {
    // A new, empty file gets only the header and has no index to read. A Create over an existing
    // non-empty file is checked and indexed like ReadWrite.
    if (Mode == TOpenMode::Create && FileSizeOf(FStore) == 0) {
      uint8_t header[HeaderSize] = {};
      std::memcpy(header, FId.data(), FId.size());
      Put16(header + 22, Version);
      // The exception reaches the catch below, which closes the descriptor.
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
  // The index is cleared even when nothing is open; the result only tells whether a descriptor was
  // closed.
  FItems.clear();
  if (FStore < 0) return false;
  ::close(FStore);
  FStore = -1;
  FFileName.clear();
  return true;
}

bool TResourcesStorage::IsResourcesStorage(const std::string& FileName) {
  // A separate probe with the same id is used, so this storage's open file and index are left as
  // they are.
  TResourcesStorage probe(FId);
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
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
  // The id must match byte for byte, and the version at offset 22 must be at least Version.
  return std::memcmp(header, FId.data(), FId.size()) == 0 && Get16(header + 22) >= Version;
}

// Records are checked against the file: one that claims more bytes than remain, or a
// content larger than its record, is skipped, and nothing of it is ever read.
void TResourcesStorage::ReadIndex() {
  const int64_t fileSize = FileSizeOf(FStore);
  int64_t position = HeaderSize;
  // Positions chain from record to record. For example, a record at 26 with length 1136 puts the
  // next one at 26 + 6 + 1136 = 1168.
  while (position + static_cast<int64_t>(PrefixSize) <= fileSize) {
    uint8_t prefix[PrefixSize];
    if (!ReadAt(FStore, prefix, sizeof prefix, position)) break;
    const uint32_t length = Get32(prefix);
    const int64_t next = position + static_cast<int64_t>(PrefixSize) + length;
    if (next > fileSize) break;  // runs past the end: the rest cannot be found
    const int64_t start = position;
    position = next;
    // A record too short to hold the info block and plain size is skipped, but the walk still
    // moves past it.
    if (length < RecordOverhead) continue;

    std::array<uint8_t, InfoSize> info{};
    if (!ReadAt(FStore, info.data(), info.size(), start + PrefixSize)) break;
    // Only the two low attribute bits are used.
    const auto attributes = TResourcesStorageFileAttributes::FromBits(Get16(prefix + 4) & 3u);
    if (attributes.Contains(TResourcesStorageFileAttribute::InfoEncrypted))
      FInfoEncryption->Decrypt(info.data(), info.size());
    const uint32_t size = Get32(info.data() + 4 + NameUnits * 2);
    // The content size must fit in the record's spare bytes: a length of 1136 allows at most 100.
    if (size > length - RecordOverhead) continue;

    std::u16string name;
    for (size_t i = 0; i < NameUnits; ++i) {
      const char16_t unit = Get16(info.data() + 4 + 2 * i);
      // The name ends at the first zero unit or after 512 units.
      if (unit == 0) break;
      name.push_back(unit);
    }
    const std::string key = Utf16ToUtf8(name);
    if (key.empty() || FItems.count(key)) continue;  // the first record of a name serves
    // The content starts 1042 bytes into the record, past the prefix, the info block and the plain
    // size.
    FItems[key] = {start + static_cast<int64_t>(PrefixSize + RecordOverhead), size, attributes};
  }
}

bool TResourcesStorage::FileExists(const std::string& FileName) const {
  return FItems.count(FileName) != 0;
}

std::unique_ptr<TResourcesStorageFile> TResourcesStorage::GetFile(const std::string& FileName) const {
  const auto found = FItems.find(FileName);
  // Returns nullptr for a name not in the index. Lookups match the name exactly, case included.
  if (found == FItems.end()) return nullptr;
  // Each call opens a fresh stream with its own descriptor; the XOR cipher object is shared with
  // the storage.
  return std::make_unique<TResourcesStorageFile>(FFileName, found->second.Position,
                                                 found->second.Size, found->second.Attributes,
                                                 FContentEncryption);
}

bool TResourcesStorage::AddFile(const std::string& FileName, std::istream& Input,
                                TResourcesStorageFileAttributes Attributes) {
  const std::u16string name = Utf8ToUtf16(FileName);
  // AddFile refuses when nothing is open, when the name is already indexed, or when the name is
  // empty or longer than 512 UTF-16 units.
  if (!Opened() || FItems.count(FileName) || name.empty() || name.size() > NameUnits) return false;
  Input.clear();
  // The input must be seekable. Its size is measured by seeking to the end, and the content is
  // always copied from its start rather than from its current position.
  Input.seekg(0, std::ios::end);
  const std::streamoff inputSize = Input.tellg();
  Input.seekg(0, std::ios::beg);
  // The record length, 1036 plus the content size, must still fit in 32 bits.
  if (inputSize < 0 || inputSize > 0xFFFFFFFF - static_cast<std::streamoff>(RecordOverhead))
    return false;
  const auto size = static_cast<uint32_t>(inputSize);
  const uint16_t attributeBits = static_cast<uint16_t>(Attributes.Bits() & 3u);

  // Each record is appended at the container's current end.
  const int64_t start = FileSizeOf(FStore);
  // The prefix is first written with length 0. It is rewritten with the real length only after all
  // the content has been copied.
  uint8_t prefix[PrefixSize] = {};
  Put16(prefix + 4, attributeBits);
  std::array<uint8_t, InfoSize> info{};
  // The first field of the info block holds the block's own size.
  Put32(info.data(), InfoSize);
  for (size_t i = 0; i < name.size(); ++i) Put16(info.data() + 4 + 2 * i, name[i]);
  Put32(info.data() + 4 + NameUnits * 2, size);
  if (Attributes.Contains(TResourcesStorageFileAttribute::InfoEncrypted))
    FInfoEncryption->Encrypt(info.data(), info.size());
  // The size stored after the info block is never enciphered.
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
    Input.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(count));
    // If the input held fewer bytes than its measured size, AddFile returns false and the name is
    // not indexed.
    if (static_cast<size_t>(Input.gcount()) != count) return false;
    if (Attributes.Contains(TResourcesStorageFileAttribute::ContentEncrypted))
      FContentEncryption->Encrypt(chunk.data(), count);
    if (!WriteAt(FStore, chunk.data(), count, contentStart + copied)) return false;
    copied += static_cast<uint32_t>(count);
  }
  Put32(prefix, static_cast<uint32_t>(RecordOverhead + size));
  if (!WriteAt(FStore, prefix, sizeof prefix, start)) return false;
  FItems[FileName] = {contentStart, size, TResourcesStorageFileAttributes::FromBits(attributeBits)};
  return true;
}

void TResourcesStorage::Remove(const std::string& Path) {
  // Drops every indexed name that starts with Path, ignoring case: Remove("brushes/") drops
  // "Brushes/a.png". Only the index changes and the file is not written, so a later Open indexes
  // those records again.
  std::erase_if(FItems, [&](const auto& Item) { return StartsWithNoCase(Item.first, Path); });
}

std::vector<std::string> TResourcesStorage::Files() const {
  std::vector<std::string> names;
  for (const auto& item : FItems) names.push_back(item.first);
  return names;
}

}  // namespace velvorin
