#pragma once
// The resources container: one file holding many standard files, each as a record of
// a name, a size and the file's bytes; names and contents may be enciphered.
//
// Layout (little-endian): a 26-byte header (22-byte id, version 2, reserved 0), then
// records: 32-bit length of what follows the first 6 bytes, 16-bit attributes, the
// 1032-byte info block (size 1032, 512 UTF-16 name units, content size), the content
// size again in plain, the content.
#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/EnumSet.h"

namespace velvorin {

enum class TResourcesStorageFileAttribute { InfoEncrypted, ContentEncrypted };
using TResourcesStorageFileAttributes = TEnumSet<TResourcesStorageFileAttribute>;

using TResourcesStorageId = std::array<char, 22>;

class ENotSupported : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A cipher working in place.
class TResourcesStorageEncryption {
 public:
  virtual ~TResourcesStorageEncryption() = default;
  virtual void Decrypt(uint8_t* Buffer, size_t Count) = 0;
  virtual void Encrypt(uint8_t* Buffer, size_t Count) = 0;
};

// The RCx stream cipher; every call starts from the state right after the key set-up.
class TResourcesStorageRC4Encryption : public TResourcesStorageEncryption {
 public:
  struct TRCxContext {
    std::array<uint8_t, 256> D{};
    uint8_t I = 0, J = 0, F = 0;
  };
  explicit TResourcesStorageRC4Encryption(const std::string& Secret);
  explicit TResourcesStorageRC4Encryption(const std::vector<uint8_t>& Key);
  void Decrypt(uint8_t* Buffer, size_t Count) override { Run(Buffer, Count, false); }
  void Encrypt(uint8_t* Buffer, size_t Count) override { Run(Buffer, Count, true); }

 private:
  void Run(uint8_t* Buffer, size_t Count, bool Encrypt) const;
  TRCxContext FRCxRegister;
};

// One key byte XORed over every byte, so any position can be read on its own.
class TResourcesStorageXorEncryption : public TResourcesStorageEncryption {
 public:
  explicit TResourcesStorageXorEncryption(const std::string& Secret);
  void Decrypt(uint8_t* Buffer, size_t Count) override { Run(Buffer, Count); }
  void Encrypt(uint8_t* Buffer, size_t Count) override { Run(Buffer, Count); }
  uint8_t Key() const { return FKey; }
  static uint8_t KeyOf(const std::u16string& Secret);

 private:
  void Run(uint8_t* Buffer, size_t Count) const;
  uint8_t FKey;
};

// A read-only stream over one stored file, with its own handle on the container file.
// Reads stop at the stored file's end.
class TResourcesStorageFile : public std::istream {
 public:
  TResourcesStorageFile(const std::string& ContainerFile, int64_t StartPos, uint32_t Size,
                        TResourcesStorageFileAttributes Attributes,
                        std::shared_ptr<TResourcesStorageXorEncryption> ContentEncryption);
  ~TResourcesStorageFile() override;

  // 0 when the container file could not be opened.
  uint32_t Size() const;
  // Stores nothing.
  size_t Write(const void*, size_t) { return 0; }
  [[noreturn]] void SetSize(int64_t) { throw ENotSupported("SetSize not supported"); }

 private:
  class TBuffer;
  std::unique_ptr<TBuffer> FBuffer;
};

class TResourcesStorage {
 public:
  enum class TOpenMode { Read, ReadWrite, Create };

  static TResourcesStorageId DefaultId();

  TResourcesStorage();
  explicit TResourcesStorage(const TResourcesStorageId& Id);
  ~TResourcesStorage();
  TResourcesStorage(const TResourcesStorage&) = delete;
  TResourcesStorage& operator=(const TResourcesStorage&) = delete;

  // False when already open, for a foreign or short header, a version below 2 or
  // any failure; the container stays closed then. Create writes the header into an
  // empty file.
  bool Open(const std::string& FileName, TOpenMode Mode);
  bool Close();
  bool IsResourcesStorage(const std::string& FileName);
  bool FileExists(const std::string& FileName) const;
  // Null for an unknown name.
  std::unique_ptr<TResourcesStorageFile> GetFile(const std::string& FileName) const;
  // Appends the whole input; false when closed, the name is present or does not fit
  // the 512 code units of the name field.
  bool AddFile(const std::string& FileName, std::istream& Input,
               TResourcesStorageFileAttributes Attributes);
  // Drops from the index every name that starts with path (case ignored).
  void Remove(const std::string& Path);
  std::vector<std::string> Files() const;
  bool Opened() const { return FStore >= 0; }
  const std::string& FileName() const { return FFileName; }

 private:
  struct TItem {
    int64_t Position = 0;
    uint32_t Size = 0;
    TResourcesStorageFileAttributes Attributes;
  };
  bool CheckHeader();
  void ReadIndex();

  TResourcesStorageId FId;
  std::string FFileName;
  int FStore = -1;
  std::map<std::string, TItem> FItems;
  std::unique_ptr<TResourcesStorageRC4Encryption> FInfoEncryption;
  std::shared_ptr<TResourcesStorageXorEncryption> FContentEncryption;
};

}  // namespace velvorin
