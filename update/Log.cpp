/*
 * Writes the update library's log through a process-wide default logger that can be swapped, a
 * file logger that adds timestamped lines plus a header and a summary footer, download statistics,
 * and a failure code built from a hash of the message. TLogger fronts call logfacade::Info or
 * Debug, which reach whichever logger SetDefault last installed. The file logger drops Debug lines
 * unless its configured level is Debug, and it reopens the file for each line. FailureCode turns
 * the message into UTF-16 bytes and hashes them with HashLittle.
 */
#include "update/Log.h"

#include <sys/utsname.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/Format.h"
#include "platform/TextEncoding.h"

namespace velvorin::update {

namespace {

// A function-local static, so the slot holds a silent logger from its first use and Default()
// never dereferences an empty pointer.
std::unique_ptr<TDefaultLogger>& DefaultSlot() {
  static std::unique_ptr<TDefaultLogger> logger = std::make_unique<TDefaultLogger>();
  return logger;
}

// Local time of now in Fmt; strftime returns 0 when the text would not fit in 64 bytes, which
// gives an empty string.
std::string TimeText(const char* Fmt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const size_t n = std::strftime(text, sizeof text, Fmt, &local);
  return std::string(text, n);
}

std::string OperatingSystemText() {
  utsname name{};
  // Falls back to the bare platform name when uname fails.
  if (uname(&name) != 0) return "Linux";
  return Format("%s %s (%s)", name.sysname, name.release, name.version);
}

// "0.##": at most two decimals, trailing zeros dropped, C-locale separator.
std::string TwoDecimals(double Value) {
  std::string s = FixedText(Value, 2);
  // Zeros are stripped only after a decimal point, so "1.50" becomes "1.5" and "2.00" becomes "2",
  // while a whole number keeps its zeros.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

constexpr const char* LibraryVersion = "251010-6.0.0.138";

}  // namespace

namespace logfacade {
void SetDefault(std::unique_ptr<TDefaultLogger> Logger) {
  // An empty pointer is replaced by a silent logger, so Default() always has an object to return.
  DefaultSlot() = Logger ? std::move(Logger) : std::make_unique<TDefaultLogger>();
}
TDefaultLogger& Default() { return *DefaultSlot(); }
void Info(const std::string& Msg) { Default().Log(TLogMessageLevel::Info, Msg); }
void Debug(const std::string& Msg) { Default().Log(TLogMessageLevel::Debug, Msg); }
}  // namespace logfacade

TFileLogger::TFileLogger(const TKVRClient4DConfiguration& AConfiguration)
    : FLogLevel(AConfiguration.LogLevel), FLogFile(AConfiguration.LogFile) {}

void TFileLogger::Log(TLogMessageLevel Level, const std::string& Text) {
  // At Info level, Debug messages are dropped and Info text is written bare. At Debug level, each
  // entry gets a tag, for example "[12:00:00]\t[INFO] text".
  const bool debugLevel = FLogLevel == TKVRLogLevel::Debug;
  if (Level == TLogMessageLevel::Debug && !debugLevel) return;
  const std::string entry =
      debugLevel ? Format("[%s] %s", Level == TLogMessageLevel::Debug ? "DEBUG" : "INFO", Text)
                 : Text;
  WriteLine(Format("[%s]\t%s", TimeText("%H:%M:%S"), entry));
}

void TFileLogger::WriteLine(const std::string& Line) {
  // An empty log file name makes the file logger silent.
  if (FLogFile.empty()) return;
  try {
    std::ofstream file(FLogFile, std::ios::binary | std::ios::app);
    if (!file) return;
    file << Line << "\r\n";
  } catch (...) {
    // The log never makes an operation fail.
  }
}

void TFileLogger::WriteHeader(const TKVRClient4DConfiguration& AConfiguration) {
  // Only the part of LibraryVersion after its first '-' is shown.
  const std::string version = std::string(LibraryVersion).substr(std::string(LibraryVersion).find('-') + 1);
  WriteLine(Format("Velvorin Update Client %s (%d bit)", version, 64));
  WriteLine("");
  WriteLine(Format("Date:\t\t%s", TimeText("%Y-%m-%d")));
  WriteLine(Format("OS:\t\t%s", OperatingSystemText()));
  WriteLine("");
  WriteLine(Format("Version:\t%s", AConfiguration.CurrentVersion));
  WriteLine(Format("Temp Folder:\t%s", AConfiguration.TempFolder));
  WriteLine(Format("Update Url:\t%s", AConfiguration.UpdateUrl));
  WriteLine(Format("Channel:\t%s", AConfiguration.UpdateChannel));
  WriteLine("");
}

void TFileLogger::WriteFooter(const TStatistics& Statistics) {
  WriteLine("");
  WriteLine("Summary:");
  WriteLine(Format("\t\t%d files downloaded with a total size of %s", Statistics.FileCount(),
                   FormatSize(Statistics.DownloadedSize())));
}

void TStatistics::IncFile(const std::string& FileName) {
  std::error_code ec;
  // Only regular files whose size can be read are counted; a missing file changes neither counter.
  if (!std::filesystem::is_regular_file(FileName, ec)) return;
  const auto size = std::filesystem::file_size(FileName, ec);
  if (ec) return;
  IncFileCount();
  IncDownloadedSize(size);
}

std::string FormatSize(uint32_t Size) {
  // Integer division truncates below the MB range: 5000 gives "4 KB". Above it, 1572864 gives 1.5
  // and so "1.5 MB".
  if (Size < 1024) return Format("%u %s", Size, "bytes");
  if (Size < 1048576) return Format("%u %s", Size / 1024, "KB");
  if (Size < 1073741824) return TwoDecimals(Size / 1048576.0) + " MB";
  return TwoDecimals(Size / 1073741824.0) + " GB";
}

namespace {
inline uint32_t Rot(uint32_t X, int K) { return (X << K) | (X >> (32 - K)); }
inline void Mix(uint32_t& A, uint32_t& B, uint32_t& C) {
  A -= C; A ^= Rot(C, 4);  C += B;
  B -= A; B ^= Rot(A, 6);  A += C;
  C -= B; C ^= Rot(B, 8);  B += A;
  A -= C; A ^= Rot(C, 16); C += B;
  B -= A; B ^= Rot(A, 19); A += C;
  C -= B; C ^= Rot(B, 4);  B += A;
}
inline void Final(uint32_t& A, uint32_t& B, uint32_t& C) {
  C ^= B; C -= Rot(B, 14);
  A ^= C; A -= Rot(C, 11);
  B ^= A; B -= Rot(A, 25);
  C ^= B; C -= Rot(B, 16);
  A ^= C; A -= Rot(C, 4);
  B ^= A; B -= Rot(A, 14);
  C ^= B; C -= Rot(B, 24);
}
inline uint32_t Word(const uint8_t* K) {
  return K[0] | (uint32_t(K[1]) << 8) | (uint32_t(K[2]) << 16) | (uint32_t(K[3]) << 24);
}
}  // namespace

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal) {
  const auto* k = static_cast<const uint8_t*>(Key);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<uint32_t>(Length) + InitVal;
  // Blocks are mixed only while more than 12 bytes remain, so a key of exactly 12 or 24 bytes
  // leaves its last block for the tail and Final. A 13-byte key mixes one block and adds its last
  // byte to a.
  while (Length > 12) {
    a += Word(k);
    b += Word(k + 4);
    c += Word(k + 8);
    Mix(a, b, c);
    Length -= 12;
    k += 12;
  }
  // After the loop the length is 0 only for an empty key, which returns the seeded c without
  // Final.
  if (Length == 0) return c;
  // The tail is read byte by byte, so the hash never reads past the key.
  uint8_t tail[12] = {};
  for (size_t i = 0; i < Length; ++i) tail[i] = k[i];
  // Unused tail bytes stay zero, so a 5-byte tail adds bytes 0 to 3 to a and byte 4 alone to b.
  if (Length > 8) c += Word(tail + 8);
  if (Length > 4) b += Word(tail + 4);
  a += Word(tail);
  Final(a, b, c);
  return c;
}

std::string FailureCode(const std::string& Message) {
  // Each UTF-16 unit becomes two bytes, low byte first, so "A" hashes as 0x41 0x00 and a surrogate
  // pair as four bytes.
  const std::u16string units = Utf8ToUtf16(Message);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  // Eight upper-case hex digits, padded with leading zeros.
  return Format("%08X", HashLittle(bytes.data(), bytes.size(), 0));
}

}  // namespace velvorin::update
