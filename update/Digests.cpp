/*
 * Hashes files and open descriptors through OpenSSL's EVP interface in 1 MiB chunks and renders
 * the digest as lower-case hex, returning empty text on any read or digest failure. A TCache
 * registers itself in Provider when constructed and clears it when destroyed, but only if it is
 * still the registered one. GetCachedFileHash therefore goes through the most recently created
 * live cache, and hashes afresh when there is none.
 */
#include "update/Digests.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <memory>
#include <vector>

namespace velvorin::update {

namespace {
// The cache GetCachedFileHash consults; null while no TCache exists.
TCache* Provider = nullptr;
}  // namespace

std::string ToHex(const unsigned char* Data, size_t Length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(Length * 2);
  for (size_t i = 0; i < Length; ++i) {
    // The high nibble comes first, so byte 0xA7 becomes "a7" and every byte yields exactly two
    // characters.
    text.push_back(digits[Data[i] >> 4]);
    text.push_back(digits[Data[i] & 15]);
  }
  return text;
}

std::string GetFileHash(const std::string& FileName, THashCacheDigest Kind) {
  std::ifstream file(FileName, std::ios::binary);
  if (!file) return std::string();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Any kind other than MD5 selects SHA-256.
  const EVP_MD* md = Kind == THashCacheDigest::MD5 ? EVP_md5() : EVP_sha256();
  if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) return std::string();
  std::vector<char> buffer(1 << 20);
  // The final partial chunk is still hashed: gcount is read before the stream's end-of-file state
  // stops the loop.
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = file.gcount();
    if (got > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
  }
  // bad() separates a real read error from the normal end of file, which only sets eof and fail.
  if (file.bad()) return std::string();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::string();
  return ToHex(digest, length);
}

std::string GetDescriptorHash(int Descriptor, THashCacheDigest Kind) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const EVP_MD* md = Kind == THashCacheDigest::MD5 ? EVP_md5() : EVP_sha256();
  if (Descriptor < 0 || !context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) return std::string();
  std::vector<char> buffer(1 << 20);
  for (off_t offset = 0;;) {
    const ssize_t got = pread(Descriptor, buffer.data(), buffer.size(), offset);
    // An interrupted read retries at the same offset. Any other error gives empty text rather than
    // a digest of partial content.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::string();
    if (got == 0) break;
    EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
    offset += got;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::string();
  return ToHex(digest, length);
}

std::string GetCachedFileHash(const std::string& FileName) {
  if (Provider) return Provider->Get(THashCacheDigest::SHA256, FileName);
  return GetFileHash(FileName);
}

TCache::TCache() { Provider = this; }
TCache::~TCache() {
  // Destroying an older cache after a newer one was created leaves the newer one installed.
  if (Provider == this) Provider = nullptr;
}
void TCache::Clear() { FData.clear(); }

std::string TCache::Get(THashCacheDigest Kind, const std::string& FileName) {
  auto& names = FData[Kind];
  auto found = names.find(FileName);
  if (found != names.end()) return found->second;
  // An unreadable file also stores empty text, so later asks in the same cycle return it without
  // retrying until Clear.
  return names[FileName] = GetFileHash(FileName, Kind);
}

}  // namespace velvorin::update
