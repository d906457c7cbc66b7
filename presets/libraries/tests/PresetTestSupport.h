#pragma once
// Test helpers: in-memory standard files (so shipped files can lie under the
// program's standard folder without touching it), grey and stamp images with known
// pixels, a recording messenger and library files written through the updaters.
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/interfaces/Clipboard.h"
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "platform/AsciiText.h"
#include "platform/DisplayInformation.h"
#include "services/ApplicationFolders.h"
#include "services/StreamHelper.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin::testing {

// A file that cannot be opened reads as an empty vector rather than throwing, since the failed
// stream yields no characters.
inline std::vector<uint8_t> FileBytes(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
  // The parent folders are made first, so a path inside a fresh folder can be written; trunc
  // replaces an earlier file of the same name instead of appending to it.
  std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// A user data folder of this test's own, for as long as the object lives: test cases
// of one program run side by side and must not share (or remove) each other's files.
class TOwnUserDataFolder {
 public:
  TOwnUserDataFolder() {
    std::string folder = std::filesystem::temp_directory_path().string() + "/userdata-XXXXXX";
    // mkdtemp fills in the XXXXXX in place and creates the folder, so FFolder keeps the name that
    // was actually made; if mkdtemp fails, FFolder stays empty.
    if (::mkdtemp(folder.data())) FFolder = folder;
    ::setenv("XDG_DATA_HOME", FFolder.c_str(), 1);
    // This runs after the variable is set, with overwrite on, so the application folders are set
    // up while XDG_DATA_HOME names this test's folder.
    InitializeApplicationFolders();
  }
  ~TOwnUserDataFolder() {
    // The error_code overload keeps the destructor from throwing, for example when the folder is
    // already gone.
    std::error_code ec;
    std::filesystem::remove_all(FFolder, ec);
  }
  TOwnUserDataFolder(const TOwnUserDataFolder&) = delete;
  TOwnUserDataFolder& operator=(const TOwnUserDataFolder&) = delete;

 private:
  std::string FFolder;
};

// A fresh folder below the test program's temporary folder.
inline std::string FreshFolder(const std::string& Name) {
  // The process id keeps separate test programs apart, and the atomic counter keeps calls within
  // one program apart: two calls with "standard" in process 1234 give standard-1234-0 and
  // standard-1234-1. Leftovers from an earlier run with the same id are removed first.
  static std::atomic<int> counter{0};
  const auto folder = std::filesystem::temp_directory_path() / (Name + "-" + std::to_string(::getpid()) + "-" +
                                                                std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

// Files held in memory first, the disk second; GetFiles matches "*.ext" ignoring case.
class TMemoryResources : public IStandardResources {
 public:
  std::map<std::string, std::vector<uint8_t>> Files;

  void Initialize(const std::string&) override {}
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string& Folder, const std::string& Pattern) override {
    // Pattern is taken as "*" plus an extension: substr(1) drops the first character, so "*.XML"
    // is compared as ".xml". An empty Pattern makes substr throw std::out_of_range.
    const std::string ext = AsciiLowerCase(Pattern.substr(1));
    std::vector<std::string> result;
    const auto matches = [&](const std::string& Name) {
      return Name.size() >= ext.size() && AsciiLowerCase(Name.substr(Name.size() - ext.size())) == ext;
    };
    // A memory entry counts only when its parent path equals Folder exactly, so "/memory/l.xml" is
    // listed for "/memory" but not for "/". Memory entries come before disk files in the result.
    for (const auto& [name, bytes] : Files)
      if (std::filesystem::path(name).parent_path() == std::filesystem::path(Folder) && matches(name))
        result.push_back(name);
    std::error_code error;
    // The error_code form turns a folder that is missing on disk, such as one that exists only in
    // memory, into no disk entries instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Folder, error))
      if (entry.is_regular_file() && matches(entry.path().filename().string())) result.push_back(entry.path().string());
    return result;
  }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& Name) override { return Files.count(Name) || std::filesystem::exists(Name); }
  std::unique_ptr<std::istream> Load(const std::string& Name) override {
    // An in-memory entry hides a disk file of the same name, and its bytes are copied into the
    // returned stream. A disk file that cannot be opened gives nullptr.
    const auto found = Files.find(Name);
    if (found != Files.end())
      return std::make_unique<std::istringstream>(std::string(found->second.begin(), found->second.end()));
    auto file = std::make_unique<std::ifstream>(Name, std::ios::binary);
    if (!*file) return nullptr;
    return file;
  }
  bool Copy(const std::string&, const std::string&) override { return false; }
};

// Records every message by class name and first value.
class TKeepingMessenger : public IMessenger {
 public:
  int32_t SubscribeToMessage(TMessageClass, TMessageListener) override { return 0; }
  void Unsubscribe(TMessageClass, int32_t, bool) override {}
  void SendMessage(const void* Sender, TMessage* Message, bool Dispose) override {
    {
      std::lock_guard lock(FLock);
      Sent.push_back(Message);
    }
    // OnSend runs outside the lock, so a callback may call Of or Reset without deadlocking on the
    // non-recursive mutex.
    if (OnSend) OnSend(*Message);
    // With Dispose set, the messenger takes ownership and Owned keeps the message alive, so its
    // pointer in Sent stays valid. Without it, Sent points at a message the sender still owns.
    if (!Dispose) return;
    std::lock_guard lock(FLock);
    Owned.emplace_back(Message);
  }
  template <class TMsg>
  std::vector<const TMsg*> Of() {
    std::lock_guard lock(FLock);
    std::vector<const TMsg*> result;
    for (TMessage* m : Sent)
      if (typeid(*m) == typeid(TMsg)) result.push_back(static_cast<const TMsg*>(m));
    return result;
  }
  // Only the sent list is cleared; messages taken over earlier stay in Owned until the messenger
  // is destroyed.
  void Reset() {
    std::lock_guard lock(FLock);
    Sent.clear();
  }

  std::function<void(const TMessage&)> OnSend;
  std::vector<TMessage*> Sent;
  std::vector<std::unique_ptr<TMessage>> Owned;

 private:
  std::mutex FLock;
};

class TPresetLocalization : public ILocalization {
 public:
  void Initialize() override {}
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Text) override { return Text; }
  std::string TranslatePreset(const std::string& Text) override {
    // The surrounding '!' marks of a preset name are removed: "!Chalk!" becomes "Kreide" and
    // "!A4!" becomes "A4", while "A4" or a single "!" come back unchanged.
    if (Text.size() >= 2 && Text.front() == '!' && Text.back() == '!') {
      const std::string inner = Text.substr(1, Text.size() - 2);
      return inner == "Chalk" ? "Kreide" : inner;
    }
    return Text;
  }
  int32_t LanguageCode() override { return 0; }
  std::string LanguageFile() override { return {}; }
};

// Width x Height grey pixels: Seed + x + 3y (mod 256).
inline TPaintCoreBuffer GrayImage(int32_t Width, int32_t Height, int Seed = 0) {
  TPaintCoreBuffer b = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::Gray8);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) b.Row(y)[x] = uint8_t(Seed + x + 3 * y);
  return b;
}

inline TPaintCoreImagestamp StampImage(int32_t Width, int32_t Height, int32_t SegmentWidth, int32_t SegmentHeight,
                                       int32_t SegmentCount, int Seed = 0) {
  TPaintCoreImagestamp s = CreatePaintCoreImagestamp(Width, Height, SegmentWidth, SegmentHeight, SegmentCount);
  auto* p = static_cast<uint8_t*>(s.Stamp.Data);
  // Each byte of the stamp's buffer is set, byte i to (Seed + 7i) mod 256.
  for (int64_t i = 0; i < PaintCoreBufferSize(s.Stamp); ++i) p[i] = uint8_t(Seed + i * 7);
  return s;
}

inline std::vector<uint8_t> BufferBytes(const TPaintCoreBuffer& B) {
  const auto* p = static_cast<const uint8_t*>(B.Data);
  return p ? std::vector<uint8_t>(p, p + PaintCoreBufferSize(B)) : std::vector<uint8_t>{};
}

// The new-document presets' clipboard with nothing on it.
class TEmptyClipboard : public IClipboard {
 public:
  bool ClearData() override { return true; }
  TClipboardContent GetContent() override { return TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
};

// A screen whose size is not known (0 x 0 pixels).
class TUnknownScreen : public IDisplayInformation {
 public:
  TDisplayMode GetDisplayMode() override { return {}; }
};

// Different N give different ids: D1 carries all of N and the last D4 byte its low eight bits, so
// TestId(1) has D1 0x11110001 and D4 ending in 1.
inline TGUID TestId(uint32_t N) { return TGUID{0x11110000u + N, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, uint8_t(N)}}; }

}  // namespace velvorin::testing
