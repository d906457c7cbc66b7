/*
 * Builds a report container in a temporary file and sends it to the report service in two steps.
 * First a GET on the report's address, whose answer decides whether the service wants this report,
 * then a POST of the container and the masked, Base64-encoded message. The container is a fixed
 * header followed by tagged blocks, each holding a zlib stream whose length is patched in after
 * compression. The header's block count is rewritten once the blocks are written. Comments go to
 * their own address and need no container. Exceptions in both methods are logged and turn into a
 * false result.
 */
#include "services/errors/ErrorReportUploader.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/Base64.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/WebClient.h"

namespace velvorin {

namespace {

using Log = TLog<TErrorReportUploader>;
// Input slice size and output buffer size for deflate; larger content is simply compressed in
// several pieces.
constexpr size_t PieceSize = 1048576;
constexpr uint64_t MaxScreenshotSize = 1048576;

std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

void PutU32(std::ostream& Out, uint32_t Value) {
  // Little-endian: 0x12345678 is written as the bytes 78 56 34 12.
  for (int i = 0; i < 4; ++i) Out.put(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// Always 14 bytes, so WriteContainer can overwrite it at offset 0 after the blocks without moving
// them.
void WriteHeader(std::ostream& Out, uint8_t BlockCount) {
  Out.write("VNR", 3);
  Out.put(1);
  Out.put(0);
  PutU32(Out, 0);
  PutU32(Out, 0);
  Out.put(static_cast<char>(BlockCount));
}

// Tag, length (patched once the compressed size is known), raw size, zlib stream.
void WriteBlock(std::fstream& Out, const char* Tag, const std::string& Content) {
  // Remembered so the length field at start + 3 can be patched once the compressed size is known.
  const std::streampos start = Out.tellp();
  Out.write(Tag, 3);
  PutU32(Out, 0);
  PutU32(Out, static_cast<uint32_t>(Content.size()));
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("Cannot start compression");
  std::vector<unsigned char> out(PieceSize);
  size_t offset = 0;
  int status = Z_OK;
  do {
    const size_t piece = std::min(PieceSize, Content.size() - offset);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Content.data() + offset));
    stream.avail_in = static_cast<uInt>(piece);
    offset += piece;
    // Only the last piece asks for Z_FINISH. For example, 2.5 MiB of content goes in as 1, 1 and
    // 0.5 MiB. Empty content makes the first pass final.
    const int flush = offset == Content.size() ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled output buffer means deflate may have more to write, so it is called
    // again with the same flush.
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      status = deflate(&stream, flush);
      Out.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  } while (status != Z_STREAM_END);
  deflateEnd(&stream);
  const std::streampos end = Out.tellp();
  Out.seekp(start + std::streamoff(3));
  // The stored length covers everything after the tag and the length field. For example, 100
  // compressed bytes make a 111-byte block, and 104 is stored.
  PutU32(Out, static_cast<uint32_t>(end - start - 7));
  // Back to the end so the next block is appended after this one.
  Out.seekp(end);
}

std::string ReadAll(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A unique, private, empty file in the temporary folder.
std::string NewTemporaryFile() {
  std::string name = GetTempFolder() + "VelvorinReport-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("Cannot create a temporary file");
  // Only the name is kept; WriteContainer reopens the file by name and NewReport removes it.
  close(fd);
  return name;
}

}  // namespace

std::string ErrorReportServiceAddress() {
  const char* address = std::getenv("VELVORIN_REPORT_SERVER");
  return address ? std::string(address) : std::string();
}

std::string TErrorReportUploader::Address(const char* Kind, const std::string& ID) const {
  // Trailing slashes are dropped: endpoint "E//" with ID "AB12" gives
  // "E/report/velvorin/<version>/ab12".
  std::string endpoint = FApiEndpoint;
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  return Format("%s/%s/%s/%s/%s", endpoint, Kind, "velvorin", GetVersion(), AsciiLowerCase(ID));
}

void TErrorReportUploader::WriteContainer(const TErrorReportData& Data, const std::string& FileName) {
  // Readable as well as writable, because WriteBlock seeks back to patch lengths.
  std::fstream out(FileName, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot write " + FileName);
  // Placeholder with a count of 0, so the blocks start at their final offset.
  WriteHeader(out, 0);
  std::string text = "\xEF\xBB\xBF";
  // Masked again here: a report may reach the uploader without passing the generator.
  const TReportPrivacy privacy = TReportPrivacy::OfThisProcess({});
  for (const std::string& line : Data.GetContent(ReportedContents())) text += MaskPrivateText(line, privacy) + "\r\n";
  WriteBlock(out, "ERD", text);
  uint8_t blocks = 1;
  std::error_code ec;
  if (Data.HasContent(TErrorReportDataContent::Screenshot)) {
    const auto size = std::filesystem::file_size(Data.Screenshot, ec);
    // A screenshot whose size cannot be read, is 0 or exceeds the limit is skipped, and the count
    // stays 1.
    if (!ec && size > 0 && size <= MaxScreenshotSize) {
      WriteBlock(out, "SCN", ReadAll(Data.Screenshot));
      ++blocks;
    }
  }
  out.seekp(0);
  WriteHeader(out, blocks);
  out.flush();
  // The stream's error state sticks, so this catches any earlier write that failed.
  if (!out) throw std::runtime_error("Cannot write " + FileName);
}

bool TErrorReportUploader::NewReport(const TErrorReportData& Data) {
  std::string container;
  bool uploaded = false;
  try {
    container = NewTemporaryFile();
    WriteContainer(Data, container);
    const std::string url = ReportUrl(Data.ID);
    Log::Verbose("Report Url: %s", url);
    const THttpResponse answer = TWebClient().Get(url);
    if (answer.StatusCode != 200) {
      Log::Warning("Unexpected server response: %d (%s)", answer.StatusCode, answer.StatusText);
    } else {
      Log::Verbose("Server response: %s", answer.Body);
      // The service asks for the report with "upload" anywhere in the body, in any case. Any other
      // body ends with false.
      if (AsciiLowerCase(answer.Body).find("upload") != std::string::npos && std::filesystem::exists(container)) {
        const THttpResponse posted = TWebClient().Post(
            url, {{"ErrorReport", "", container, "application/vlerr"}, {"error", EncodeBase64(MaskPrivateText(Data.Msg, TReportPrivacy::OfThisProcess({}))), "", ""}});
        uploaded = posted.StatusCode == 200;
        if (uploaded) Log::Info("Report successfully uploaded");
        else Log::Warning("Report upload failed: %d (%s)", posted.StatusCode, posted.StatusText);
      }
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to upload report");
    uploaded = false;
  }
  std::error_code ec;
  // Removed on every path; a removal error is ignored through ec.
  if (!container.empty()) std::filesystem::remove(container, ec);
  return uploaded;
}

bool TErrorReportUploader::AddComment(const std::string& ReportID, const std::string& Comment) {
  // Blank or whitespace-only input returns false without any request.
  if (Trimmed(ReportID).empty() || Trimmed(Comment).empty()) return false;
  try {
    const std::string url = CommentUrl(ReportID);
    Log::Verbose("Comment Url: %s", url);
    const THttpResponse posted = TWebClient().Post(url, {{"text", EncodeBase64(Trimmed(Comment)), "", ""}});
    if (posted.StatusCode == 200) {
      Log::Info("Comment successfully added");
      return true;
    }
    Log::Warning("Adding comment failed: %d (%s)", posted.StatusCode, posted.StatusText);
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to add comment");
  }
  return false;
}

}  // namespace velvorin
