#include "services/Translation.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

#include "platform/Format.h"
#include "services/Hash.h"

namespace velvorin {

namespace {

constexpr size_t SkippedBytes = 923;
// Source, hash and length: the smallest entry.
constexpr uint64_t MinEntrySize = 4 + 8 + 2;
// What may follow the entries inside a compressed stream before its end (and with
// it the checksum) must be reached.
constexpr uint64_t MaxTrailingBytes = 64u << 20;

// Reads the zlib stream that runs from the source's position to its end.
class TZDecompressionStream : public TStream {
 public:
  explicit TZDecompressionStream(TStream& Source) : FSource(Source) {
    if (inflateInit(&FZ) != Z_OK) throw EReadError("Cannot start decompression");
  }
  ~TZDecompressionStream() override { inflateEnd(&FZ); }

  size_t Read(void* Buffer, size_t Count) override {
    FZ.next_out = static_cast<Bytef*>(Buffer);
    FZ.avail_out = static_cast<uInt>(std::min<size_t>(Count, 1u << 30));
    const uInt wanted = FZ.avail_out;
    while (FZ.avail_out > 0 && !FEnded) {
      if (FZ.avail_in == 0) {
        FZ.avail_in = static_cast<uInt>(FSource.Read(FInput.data(), FInput.size()));
        FZ.next_in = FInput.data();
        if (FZ.avail_in == 0) throw EReadError("Compressed data ends too early");
      }
      const int result = inflate(&FZ, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        FEnded = true;
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        throw EReadError(Format("Damaged compressed data (%s)", FZ.msg ? FZ.msg : "zlib error"));
      }
    }
    const size_t got = wanted - FZ.avail_out;
    FTotal += got;
    return got;
  }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    if (Offset == 0 && Origin == TSeekOrigin::Current) return static_cast<int64_t>(FTotal);
    throw EStreamError("A decompression stream cannot seek");
  }
  int64_t Size() override { return -1; }

  // Reads to the end of the zlib stream, so that its checksum is verified.
  void Finish() {
    uint8_t scratch[4096];
    uint64_t trailing = 0;
    while (!FEnded) {
      trailing += Read(scratch, sizeof scratch);
      if (trailing > MaxTrailingBytes) throw EReadError("Too much data after the entries");
    }
  }

 private:
  TStream& FSource;
  z_stream FZ{};
  std::vector<uint8_t> FInput = std::vector<uint8_t>(65536);
  bool FEnded = false;
  uint64_t FTotal = 0;
};

}  // namespace

bool TTranslation::IsHeaderValid(const uint8_t* Header, size_t Size) {
  return Header && Size >= 4 && std::memcmp(Header, "VNF\r", 4) == 0;
}

uint64_t TTranslation::TextHash(const std::string& Text) { return XXHash64(Utf8ToUtf16(Text), 0); }

size_t TTranslation::Count() const {
  size_t n = 0;
  for (const auto& [source, table] : FItems) n += table.size();
  return n;
}

void TTranslation::Clear() { FItems.clear(); }

bool TTranslation::Load(TStream* Stream) {
  if (!Stream) return false;
  FItems.clear();
  TStreamHelper in(*Stream);
  FCode = -1;
  uint8_t header[HeaderSize] = {};
  const size_t got = Stream->Read(header, sizeof header);
  if (!IsHeaderValid(header, got)) return false;
  if (got < sizeof header) throw EReadError("Language file header is truncated");
  const int32_t code = in.ReadInteger();
  if (Stream->Remaining() >= 0 && Stream->Remaining() < static_cast<int64_t>(SkippedBytes + 5)) {
    throw EReadError("Language file header is truncated");
  }
  Stream->Seek(SkippedBytes, TSeekOrigin::Current);
  const uint32_t count = in.ReadCardinal();
  const uint8_t compressed = in.ReadByte();

  std::unordered_map<uint32_t, TTable> items;
  const auto readEntries = [&](TStream& Source) {
    TStreamHelper entries(Source);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entrySource = entries.ReadCardinal();
      const uint64_t hash = entries.ReadUInt64();
      std::string text = entries.ReadString();
      items[entrySource][hash] = std::move(text);
    }
  };
  if (compressed == 0) {
    // Every entry takes at least 14 bytes: a larger count is a damaged file.
    const int64_t rest = Stream->Remaining();
    if (rest >= 0 && static_cast<uint64_t>(count) * MinEntrySize > static_cast<uint64_t>(rest)) {
      throw EReadError(Format("Language file announces %u entries in %lld bytes", count,
                              static_cast<long long>(rest)));
    }
    readEntries(*Stream);
  } else {
    TZDecompressionStream z(*Stream);
    readEntries(z);
    z.Finish();
  }
  FItems = std::move(items);
  FCode = code;
  return count != 0;
}

bool TTranslation::Load(const std::string& FileName) {
  struct stat st;
  if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  TFileStream file(FileName, TFileMode::OpenRead);
  return Load(&file);
}

std::string TTranslation::FormatArguments(std::string_view Text) {
  constexpr std::string_view conversions = "diouxXeEfFgGaAcspn", lengths = "hlLqjzt", between = "-+ #0'.123456789";
  std::string arguments;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '%') continue;
    if (i + 1 < Text.size() && Text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::string argument;
    size_t j = i + 1;
    for (; j < Text.size(); ++j) {
      const char c = Text[j];
      if (c == '*' || lengths.find(c) != std::string_view::npos)
        argument += c;  // a '*' takes an argument of its own, a length changes the type
      else if (between.find(c) == std::string_view::npos)
        break;
    }
    // A lone '%' before anything else is text, not a conversion.
    if (j < Text.size() && conversions.find(Text[j]) != std::string_view::npos) arguments += argument + Text[j] + ' ';
    i = j - 1;
  }
  return arguments;
}

std::string TTranslation::Translate(const TTranslationSources& Sources, const std::string& Text) const {
  if (Text.empty() || Sources.empty() || FItems.empty()) return Text;
  const uint64_t hash = TextHash(Text);
  std::string arguments;  // read once a translation is found
  bool argumentsRead = false;
  for (const uint32_t source : Sources) {
    const auto table = FItems.find(source);
    if (table == FItems.end()) continue;
    const auto found = table->second.find(hash);
    if (found == table->second.end()) continue;
    if (!argumentsRead) arguments = FormatArguments(Text), argumentsRead = true;
    // Texts are also formats: a translation that would take other arguments than the
    // English text is not used, so a faulty language file cannot crash a Format call.
    if (FormatArguments(found->second) == arguments) return found->second;
  }
  return Text;
}

}  // namespace velvorin
