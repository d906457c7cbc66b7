/*
 * Keeps rendered previews as PNG data in one file, keyed by group, GUID, width and height, so they
 * last from one run to the next. The file starts with three magic bytes, a little-endian version
 * and a flag byte at offset 7, which is 1 while no record has been added. Records then follow back
 * to back, each a header (group, GUID, 16-bit width and height, 32-bit size) and then its data.
 * Initialize opens the file and rebuilds the in-memory index FEntries; the other methods work from
 * that index and read or write at fixed positions.
 */
#include "presets/previews/BitmapCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "services/Log.h"
#include "services/StreamHelper.h"

namespace velvorin {

namespace {

using Log = TLog<TBitmapCache>;

constexpr uint8_t Magic[3] = {'B', 'M', 'C'};
// Each pread and pwrite call moves at most 1 MiB, so a large record takes several calls.
constexpr size_t BlockSize = size_t(1) << 20;  // data moves in blocks of 1 MiB
constexpr uint8_t LastGroup = static_cast<uint8_t>(TBitmapCacheGroup::CustomShape);

// The least significant byte goes first: PutLE(P, 0x0102, 2) stores 02 01, and GetLE, walking from
// the last byte down, gives 0x0102 back.
void PutLE(uint8_t* P, uint64_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) P[i] = uint8_t(Value >> (8 * i));
}
uint64_t GetLE(const uint8_t* P, int Bytes) {
  uint64_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = v << 8 | P[i];
  return v;
}

// A GUID takes 16 bytes: D1, D2 and D3 in little-endian order and D4 as raw bytes, so the layout
// does not depend on the host's byte order.
void PutGUID(uint8_t* P, const TGUID& Id) {
  PutLE(P, Id.D1, 4);
  PutLE(P + 4, Id.D2, 2);
  PutLE(P + 6, Id.D3, 2);
  std::memcpy(P + 8, Id.D4, 8);
}
TGUID GetGUID(const uint8_t* P) {
  TGUID id;
  id.D1 = uint32_t(GetLE(P, 4));
  id.D2 = uint16_t(GetLE(P + 4, 2));
  id.D3 = uint16_t(GetLE(P + 6, 2));
  std::memcpy(id.D4, P + 8, 8);
  return id;
}

}  // namespace

TBitmapCache::~TBitmapCache() { CloseFile(); }

void TBitmapCache::CloseFile() {
  if (FCacheFile >= 0) ::close(FCacheFile);
  FCacheFile = -1;
}

int64_t TBitmapCache::FileSize() const {
  struct stat st {};
  if (::fstat(FCacheFile, &st) != 0) throw EReadError("Cannot read the preview cache's size");
  return st.st_size;
}

// pwrite may write fewer bytes than asked for, so the loop goes on until all are written. It
// retries on EINTR and throws once nothing more can be written.
void TBitmapCache::WriteAt(int64_t Position, const void* Data, size_t Count) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  while (Count > 0) {
    const ssize_t written = ::pwrite(FCacheFile, bytes, std::min(Count, BlockSize), Position);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw EWriteError("Cannot write the preview cache: " + std::string(std::strerror(errno)));
    bytes += written;
    Position += written;
    Count -= size_t(written);
  }
}

// Unlike WriteAt, this reports failure by returning false, and the end of the file (pread
// returning 0) counts as failure, so a record cut short reads as false.
bool TBitmapCache::ReadAt(int64_t Position, void* Data, size_t Count) {
  auto* bytes = static_cast<uint8_t*>(Data);
  while (Count > 0) {
    const ssize_t got = ::pread(FCacheFile, bytes, std::min(Count, BlockSize), Position);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    Position += got;
    Count -= size_t(got);
  }
  return true;
}

// The file is emptied down to the header alone, and the flag byte at offset 7 is set to 1 to mark
// that no record has been added yet.
void TBitmapCache::WriteFreshHeader() {
  if (::ftruncate(FCacheFile, 0) != 0) throw EWriteError("Cannot empty the preview cache");
  uint8_t header[HeaderSize];
  std::memcpy(header, Magic, 3);
  PutLE(header + 3, Version, 4);
  header[7] = 1;
  WriteAt(0, header, HeaderSize);
  FFresh = true;
}

// Width and height are stored in 16 bits each. The group sits at offset 0, the GUID at 1, width
// and height at 17 and 19, and the size at 21.
void TBitmapCache::WriteRecordHeader(int64_t Position, const TBitmapCacheEntry& Entry, uint32_t Size) {
  uint8_t record[RecordHeaderSize];
  record[0] = static_cast<uint8_t>(Entry.Group);
  PutGUID(record + 1, Entry.ID);
  PutLE(record + 17, Entry.Width, 2);
  PutLE(record + 19, Entry.Height, 2);
  PutLE(record + 21, Size, 4);
  WriteAt(Position, record, RecordHeaderSize);
}

// The records are walked from the end of the header: a record at position p with Size 40 is
// followed by the next one at p + RecordHeaderSize + 40. Entries read before a failure stay in
// FEntries, and Initialize removes them by calling Clear.
bool TBitmapCache::ReadRecords(int64_t FileSize) {
  int64_t position = HeaderSize;
  uint8_t record[RecordHeaderSize];
  while (position < FileSize) {
    if (FileSize - position < int64_t(RecordHeaderSize)) return false;
    if (!ReadAt(position, record, RecordHeaderSize)) return false;
    TBitmapCacheEntry entry;
    if (record[0] > LastGroup) return false;
    entry.Group = static_cast<TBitmapCacheGroup>(record[0]);
    entry.ID = GetGUID(record + 1);
    entry.Width = uint16_t(GetLE(record + 17, 2));
    entry.Height = uint16_t(GetLE(record + 19, 2));
    entry.Size = uint32_t(GetLE(record + 21, 4));
    entry.StreamPos = position + int64_t(RecordHeaderSize);
    // A slot past the end, or an empty one (left by a write cut short), is damage.
    if (entry.Size == 0 || int64_t(entry.Size) > FileSize - entry.StreamPos) return false;
    FEntries.push_back(entry);
    position = entry.StreamPos + entry.Size;
  }
  return true;
}

// This always returns true: a file that cannot be opened leaves previews uncached, and a foreign
// or damaged file starts empty. Earlier state is dropped first, so a second call starts over.
bool TBitmapCache::Initialize(const std::string& FileName) {
  CloseFile();
  FEntries.clear();
  try {
    FCacheFile = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (FCacheFile < 0) {
      // Without write access the file may still be ours: lift read-only and try again.
      struct stat st {};
      if (::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::chmod(FileName.c_str(), st.st_mode | S_IWUSR);
        FCacheFile = ::open(FileName.c_str(), O_RDWR | O_CLOEXEC);
      }
    }
    if (FCacheFile < 0) {
      Log::Warning("Cannot open %s: previews are not cached", FileName);
      return true;
    }
    const int64_t size = FileSize();
    uint8_t header[HeaderSize] = {};
    // The header is accepted only when it is complete, has the magic bytes and this Version, and
    // its flag byte is 0 or 1.
    const bool known = size >= int64_t(HeaderSize) && ReadAt(0, header, HeaderSize) &&
                       std::memcmp(header, Magic, 3) == 0 && GetLE(header + 3, 4) == Version && header[7] <= 1;
    if (!known) {
      // Too short, foreign or of another version: nothing in it can be read back.
      WriteFreshHeader();
      return true;
    }
    FFresh = header[7] == 1;
    if (FFresh) {
      // Nothing was added since it was made: whatever follows the header is stale.
      if (size > int64_t(HeaderSize)) WriteFreshHeader();
    } else if (!ReadRecords(size)) {
      Log::Warning("The preview cache %s is damaged and starts empty", FileName);
      Clear();
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to open the preview cache " + FileName);
    FEntries.clear();
    try {
      if (FCacheFile >= 0) WriteFreshHeader();
    } catch (const std::exception&) {
      CloseFile();
    }
  }
  return true;
}

int32_t TBitmapCache::IndexOf(TBitmapCacheGroup Group, const TGUID& ID, uint32_t Width, uint32_t Height) const {
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const TBitmapCacheEntry& e = FEntries[i];
    if (e.Group == Group && e.ID == ID && e.Width == Width && e.Height == Height) return int32_t(i);
  }
  return -1;
}

bool TBitmapCache::Usable(TBitmapCacheGroup Group, const TBitmapSurface* Bitmap) const {
  return Group != TBitmapCacheGroup::Deleted && Bitmap && !Bitmap->Empty() && FCacheFile >= 0;
}

bool TBitmapCache::Exists(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) {
  // Negative sizes are refused before the cast to uint32_t, which would turn -1 into 4294967295.
  return Size.cx >= 0 && Size.cy >= 0 && IndexOf(Group, ID, uint32_t(Size.cx), uint32_t(Size.cy)) >= 0;
}

std::vector<uint8_t> TBitmapCache::EncodePNG(const TBitmapSurface& Bitmap) {
  // The QImage wraps the surface's pixels without copying them, reading rows Width * 4 bytes apart
  // as ARGB32, and the PNG is written into memory through a QBuffer.
  const QImage image(Bitmap.Pixels.data(), Bitmap.Width, Bitmap.Height, Bitmap.Width * 4, QImage::Format_ARGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) throw EWriteError("Cannot encode a preview: " + writer.errorString().toStdString());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::unique_ptr<TBitmapSurface> TBitmapCache::DecodePNG(const std::vector<uint8_t>& Bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAllocationLimit(DecodeLimitMiB);
  const QSize size = reader.size();
  // The size is read from the image header before decoding, so an image whose ARGB32 pixels need
  // more than DecodeLimitMiB is refused; 4096 x 4096, for example, needs 64 MiB.
  if (!size.isValid() || int64_t(size.width()) * size.height() * 4 > (int64_t(DecodeLimitMiB) << 20)) return nullptr;
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(QImage::Format_ARGB32);
  auto surface = std::make_unique<TBitmapSurface>(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(surface->Scanline(y), image.constScanLine(y), size_t(image.width()) * 4);
  return surface;
}

bool TBitmapCache::Add(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) {
  if (!Usable(Group, Bitmap)) return false;
  // A key that is already present turns Add into Update.
  if (IndexOf(Group, ID, uint16_t(Bitmap->Width), uint16_t(Bitmap->Height)) >= 0) return Update(Group, ID, Bitmap);
  const std::vector<uint8_t> png = EncodePNG(*Bitmap);
  TBitmapCacheEntry entry;
  entry.Group = Group;
  entry.ID = ID;
  entry.Width = uint16_t(Bitmap->Width);
  entry.Height = uint16_t(Bitmap->Height);
  int32_t slot = -1;
  // The first deleted record big enough for the new PNG is taken, and it keeps its larger Size: a
  // 300-byte PNG in a 500-byte slot still leaves the next record at StreamPos + 500.
  for (size_t i = 0; i < FEntries.size() && slot < 0; ++i)
    if (FEntries[i].Group == TBitmapCacheGroup::Deleted && FEntries[i].Size >= png.size()) slot = int32_t(i);
  if (slot >= 0) {
    entry.Size = FEntries[size_t(slot)].Size;
    entry.StreamPos = FEntries[size_t(slot)].StreamPos;
  } else {
    entry.Size = uint32_t(png.size());
    // Otherwise the record goes at the current end of the file, with its data right after its
    // header.
    entry.StreamPos = FileSize() + int64_t(RecordHeaderSize);
  }
  const int64_t recordPos = entry.StreamPos - int64_t(RecordHeaderSize);
  // The size goes in last, so a write cut short leaves a record the next start rejects.
  WriteRecordHeader(recordPos, entry, 0);
  WriteAt(entry.StreamPos, png.data(), png.size());
  WriteRecordHeader(recordPos, entry, entry.Size);
  if (FFresh) {
    // The first record ever added clears the flag byte, so the next Initialize reads the records
    // instead of discarding them.
    const uint8_t used = 0;
    WriteAt(7, &used, 1);
    FFresh = false;
  }
  // The index changes only after each write has succeeded; a write that throws leaves FEntries as
  // it was.
  if (slot >= 0)
    FEntries[size_t(slot)] = entry;
  else
    FEntries.push_back(entry);
  return true;
}

std::unique_ptr<TBitmapSurface> TBitmapCache::Get(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) {
  if (FCacheFile < 0 || Size.cx < 0 || Size.cy < 0) return nullptr;
  const int32_t index = IndexOf(Group, ID, uint32_t(Size.cx), uint32_t(Size.cy));
  if (index < 0) return nullptr;
  const TBitmapCacheEntry& entry = FEntries[size_t(index)];
  // The slot was checked against the file's length when it was read or written.
  std::vector<uint8_t> bytes(entry.Size);
  if (!ReadAt(entry.StreamPos, bytes.data(), bytes.size())) throw EReadError("Cannot read the preview cache");
  std::unique_ptr<TBitmapSurface> surface = DecodePNG(bytes);
  // A record whose data does not decode, or decodes to other dimensions, stays in the index; the
  // caller gets nullptr and makes the preview again.
  if (!surface || surface->Width != entry.Width || surface->Height != entry.Height) {
    Log::Warning("A cached preview cannot be read; it is made again");
    return nullptr;
  }
  return surface;
}

bool TBitmapCache::Update(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) {
  if (!Usable(Group, Bitmap)) return false;
  const int32_t index = IndexOf(Group, ID, uint16_t(Bitmap->Width), uint16_t(Bitmap->Height));
  if (index < 0) return false;
  const std::vector<uint8_t> png = EncodePNG(*Bitmap);
  const TBitmapCacheEntry& entry = FEntries[size_t(index)];
  // A PNG that fits is written over the old data and the slot keeps its Size. A larger one goes
  // through Delete and then Add, which marks each stored size of this ID in the group as deleted
  // and stores only this size again.
  if (png.size() > entry.Size) {
    Delete(Group, ID);
    return Add(Group, ID, Bitmap);
  }
  WriteAt(entry.StreamPos, png.data(), png.size());
  return true;
}

bool TBitmapCache::Delete(TBitmapCacheGroup Group, const TGUID& ID) {
  if (Group == TBitmapCacheGroup::Deleted || FCacheFile < 0) return false;
  bool found = false;
  for (TBitmapCacheEntry& entry : FEntries) {
    // Each size stored for this Group and ID is marked. A zero is written over the record's group
    // byte on disk, and the space stays for Add to reuse.
    if (entry.Group != Group || !(entry.ID == ID)) continue;
    entry.Group = TBitmapCacheGroup::Deleted;
    const uint8_t freed = 0;
    WriteAt(entry.StreamPos - int64_t(RecordHeaderSize), &freed, 1);
    found = true;
  }
  return found;
}

bool TBitmapCache::Clear() {
  // Each entry is dropped and the file is cut back to a fresh header; the result is true even when
  // no file is open.
  FEntries.clear();
  if (FCacheFile >= 0) WriteFreshHeader();
  return true;
}

}  // namespace velvorin
