#pragma once
// File digests (SHA-256, MD5 as lower-case hex) and the per-cycle digest cache. While
// a cache exists it is the process-wide provider the binary checker asks.
#include <map>
#include <string>

namespace velvorin::update {

enum class THashCacheDigest { SHA256, MD5 };

// Lower-case hexadecimal text of a digest.
std::string ToHex(const unsigned char* Data, size_t Length);

// Empty text when the file cannot be read.
std::string GetFileHash(const std::string& FileName,
                        THashCacheDigest Kind = THashCacheDigest::SHA256);
// Of everything an open descriptor holds, read from offset 0 (the offset is left alone).
std::string GetDescriptorHash(int Descriptor, THashCacheDigest Kind = THashCacheDigest::SHA256);
// Through the installed cache when there is one, else computed afresh.
std::string GetCachedFileHash(const std::string& FileName);

class TCache {
 public:
  TCache();  // installs itself as the provider
  ~TCache();
  TCache(const TCache&) = delete;
  TCache& operator=(const TCache&) = delete;
  void Clear();
  // The stored digest, or computed and stored; not refreshed within a cycle.
  std::string Get(THashCacheDigest Kind, const std::string& FileName);

 private:
  std::map<THashCacheDigest, std::map<std::string, std::string>> FData;
};

}  // namespace velvorin::update
