#pragma once
// HTTP GET of one server file into one local file, over libcurl. Everything from the
// server is outside input: HTTPS with certificate checks (plain HTTP only to a
// loopback address, for tests), redirects only to HTTPS, time-outs and a size cap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Url.h"
#include "update/Log.h"
#include "update/api/Client.h"

namespace velvorin::update {

// Process-wide transfer limits; tests shorten them and name their own test CA.
struct TDownloadPolicy {
  long ConnectTimeoutSeconds = 20;
  // Slower than this for LowSpeedTimeSeconds ends the transfer: a server trickling a
  // byte a second must not hold a download open.
  long LowSpeedBytesPerSecond = 1024;
  long LowSpeedTimeSeconds = 20;
  // Per file: a base allowance plus the capped size at the lowest average speed
  // accepted, never more than the ceiling.
  long BaseTimeoutSeconds = 60;
  long LowestAverageBytesPerSecond = 32 * 1024;
  long TotalTimeoutSeconds = 1800;
  std::string CertificateAuthorityFile;  // empty: the system's trust store
};
TDownloadPolicy& DownloadPolicy();

using velvorin::IsAllowedUrl;

// Seconds a transfer of at most MaxSize bytes may take (MaxSize 0: size unknown).
long TransferTimeLimit(const TDownloadPolicy& Policy, uint64_t MaxSize);
// The address as libcurl itself reads it: no user part, and plain HTTP only to a
// loopback host. Guards against a second parser reading the address differently.
bool IsAllowedByTransferParser(const std::string& Url);

// Base and name joined with one "/".
std::string JoinUrl(const std::string& Base, const std::string& Name);

class TDownloader {
 public:
  TDownloader(std::string AUserAgent, bool AHandleRedirects);
  // Only status 200 succeeds; a failed download leaves no file. MaxSize 0: no cap.
  bool GetFile(const std::string& AUrl, const std::string& AFileName,
               const std::vector<TKVRStringPair>& Headers, uint64_t MaxSize = 0);
  bool GetFile(const std::string& AUrl, const std::string& AFileName, const std::string& AHash,
               const std::vector<TKVRStringPair>& Headers, uint64_t MaxSize = 0);

 private:
  TLogger<TDownloader> FLog;
  std::string FUserAgent;
  bool FHandleRedirects;
  // Empty on success, else why the transfer failed.
  std::string Transfer(const std::string& AUrl, const std::string& AFileName,
                       const std::vector<TKVRStringPair>& Headers, uint64_t MaxSize);
};

}  // namespace velvorin::update
