/*
 * Downloads one URL into one local file with libcurl. The address must pass two parsers, the body
 * streams through a size-capped sink, and the time limits come from the process-wide policy.
 * Transfer returns a failure text. GetFile turns that text into a bool and deletes the file on
 * failure. The hashed overload also removes a file whose SHA-256 hex differs from the expected
 * text.
 */
#include "update/Downloader.h"

#include <curl/curl.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/Url.h"
#include "update/Digests.h"

namespace velvorin::update {

namespace {

void GlobalInit() {
  static std::once_flag once;
  // curl_global_init must run once per process before any handle. call_once makes concurrent first
  // transfers wait for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TSink {
  FILE* File = nullptr;
  uint64_t Written = 0;
  // Zero means no cap.
  uint64_t MaxSize = 0;
  bool TooLarge = false;
};

size_t WriteBody(char* Data, size_t Size, size_t Count, void* User) {
  auto* sink = static_cast<TSink*>(User);
  const size_t bytes = Size * Count;
  // Example: MaxSize 1000, Written 900 and 200 new bytes gives 1100 > 1000, so the chunk is
  // refused. Returning fewer bytes than offered makes libcurl abort with a write error, and
  // TooLarge lets Transfer report the real reason.
  if (sink->MaxSize && sink->Written + bytes > sink->MaxSize) {
    sink->TooLarge = true;
    return 0;  // ends the transfer
  }
  sink->Written += bytes;
  // A short fwrite also returns less than bytes, which libcurl likewise treats as a write failure.
  return std::fwrite(Data, 1, bytes, sink->File);
}

}  // namespace

TDownloadPolicy& DownloadPolicy() {
  // Built once on first use. Returning a mutable reference lets tests change fields that every
  // later transfer reads.
  static TDownloadPolicy policy = [] {
    TDownloadPolicy p;
    // A staging server's own CA, trusted besides nothing else; whoever sets the
    // environment of the program controls it anyway.
    if (const char* ca = std::getenv("VELVORIN_UPDATE_CA_FILE"); ca && *ca) p.CertificateAuthorityFile = ca;
    return p;
  }();
  return policy;
}

long TransferTimeLimit(const TDownloadPolicy& Policy, uint64_t MaxSize) {
  // Example: MaxSize 10485760 at 32768 B/s gives 320 s, plus the 60 s base makes 380 s, below the
  // 1800 s ceiling. An unknown size or a non-positive speed gets the ceiling.
  if (MaxSize == 0 || Policy.LowestAverageBytesPerSecond <= 0) return Policy.TotalTimeoutSeconds;
  const uint64_t bySize = MaxSize / static_cast<uint64_t>(Policy.LowestAverageBytesPerSecond);
  // A negative base counts as zero.
  const uint64_t limit = static_cast<uint64_t>(std::max(0L, Policy.BaseTimeoutSeconds)) + bySize;
  return static_cast<long>(std::min<uint64_t>(limit, static_cast<uint64_t>(Policy.TotalTimeoutSeconds)));
}

bool IsAllowedByTransferParser(const std::string& Url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, Url.c_str(), 0) != CURLUE_OK) return false;
  auto part = [&](CURLUPart Part) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(url.get(), Part, &text, 0) == CURLUE_OK && text) value = text;
    curl_free(text);
    return value;
  };
  // Any user name or password embedded in the address refuses it.
  if (!part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty()) return false;
  const std::string scheme = part(CURLUPART_SCHEME);
  if (scheme == "https") return true;
  // Plain HTTP passes only when IsLoopbackHost accepts the host. Every other scheme fails.
  return scheme == "http" && IsLoopbackHost(part(CURLUPART_HOST));
}

std::string JoinUrl(const std::string& Base, const std::string& Name) {
  if (!Base.empty() && Base.back() == '/') return Base + Name;
  return Base + "/" + Name;
}

TDownloader::TDownloader(std::string AUserAgent, bool AHandleRedirects)
    : FUserAgent(std::move(AUserAgent)), FHandleRedirects(AHandleRedirects) {}

std::string TDownloader::Transfer(const std::string& AUrl, const std::string& AFileName,
                                  const std::vector<TKVRStringPair>& Headers, uint64_t MaxSize) {
  if (!IsAllowedUrl(AUrl) || !IsAllowedByTransferParser(AUrl)) return "Address refused: only HTTPS is allowed";
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return "Cannot start a transfer";
  // "wb" truncates any existing file, and the file exists before any network activity starts.
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(AFileName.c_str(), "wb"), std::fclose);
  if (!file) return "Cannot create " + AFileName;
  TSink sink{file.get(), 0, MaxSize, false};
  curl_slist* headerList = nullptr;
  // Each header is sent as "Name: value".
  for (const auto& [name, value] : Headers) headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headerList, curl_slist_free_all);
  const TDownloadPolicy& policy = DownloadPolicy();
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, AUrl.c_str());
  // Only HTTPS and HTTP are allowed for the first request. Redirects, when followed at all, may
  // only go to HTTPS, at most five hops.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, FHandleRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!policy.CertificateAuthorityFile.empty())
    curl_easy_setopt(h, CURLOPT_CAINFO, policy.CertificateAuthorityFile.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, FUserAgent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, policy.ConnectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, policy.LowSpeedBytesPerSecond);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, policy.LowSpeedTimeSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, TransferTimeLimit(policy, MaxSize));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // libcurl can then refuse at once when the server announces a larger size. The sink still
  // enforces the cap while the body arrives.
  if (MaxSize) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxSize));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Order matters. Flushing first surfaces buffered write errors. TooLarge is checked before code
  // because the refused chunk also produces a curl error. The status is checked last, so an error
  // page that downloaded fine still fails.
  if (std::fflush(file.get()) != 0) return "Cannot write " + AFileName;
  if (sink.TooLarge) return "The file is larger than expected";
  if (code != CURLE_OK) return curl_easy_strerror(code);
  if (status != 200) return "Status " + std::to_string(status);
  return std::string();
}

bool TDownloader::GetFile(const std::string& AUrl, const std::string& AFileName,
                          const std::vector<TKVRStringPair>& Headers, uint64_t MaxSize) {
  std::string failure;
  try {
    // An exception from the transfer becomes failure text, so none escapes and the file is still
    // removed below.
    failure = Transfer(AUrl, AFileName, Headers, MaxSize);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  const bool ok = failure.empty();
  if (!ok) {
    FLog.Debug("Failed to get file: %s", failure);
    std::error_code ec;
    // A failed or partial download leaves no file behind.
    std::filesystem::remove(AFileName, ec);
  }
  FLog.Info("Getting file \"%s\": %s", AUrl, logfacade::ToResult(ok));
  return ok;
}

bool TDownloader::GetFile(const std::string& AUrl, const std::string& AFileName,
                          const std::string& AHash, const std::vector<TKVRStringPair>& Headers,
                          uint64_t MaxSize) {
  if (!GetFile(AUrl, AFileName, Headers, MaxSize)) return false;
  // The comparison is exact text, so AHash must be lower-case hex SHA-256.
  const bool match = GetFileHash(AFileName) == AHash;
  FLog.Debug("Downloaded file hash check: %s", match ? "-1" : "0");
  if (!match) {
    std::error_code ec;
    std::filesystem::remove(AFileName, ec);
  }
  return match;
}

}  // namespace velvorin::update
