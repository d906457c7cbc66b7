/*
 * Test doubles for the clipboard commands. The system clipboard keeps text and an image under one
 * mutex, and each setter drops the other kind of content and bumps a change counter, as a real
 * clipboard would. The text tool's Update puts a fixed font, size and colour on any text layer it
 * is given. The log installs itself as the default logger for as long as it exists and collects
 * every line under a lock, so lines written from other threads can be searched afterwards.
 */
#pragma once
// A system clipboard in memory that counts its changes like the real one, a text
// tool that stamps its font on pasted text, and a log sink that several threads may
// write to.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "commands/SystemClipboard.h"
#include "tessel/Logger.h"
#include "tools/interfaces/TextTool.h"

namespace velvorin::command_testing {

class TFakeSystemClipboard : public ISystemClipboard {
 public:
  bool HasText() override {
    std::lock_guard lock(FLock);
    return !FText.empty();
  }
  std::string GetText() override {
    std::lock_guard lock(FLock);
    return FText;
  }
  void SetText(const std::string& Text) override {
    std::lock_guard lock(FLock);
    // Setting text discards any image and counts as both a change and a set.
    FText = Text, FImage = QImage(), ++FChangeCount, ++FSets;
  }
  bool HasImage() override {
    std::lock_guard lock(FLock);
    return !FImage.isNull();
  }
  QImage GetImage() override {
    std::lock_guard lock(FLock);
    return FImage;
  }
  void SetImage(const QImage& Image) override {
    std::lock_guard lock(FLock);
    // Setting an image clears the text, mirroring SetText.
    FImage = Image, FText.clear(), ++FChangeCount, ++FSets;
  }
  // The counter is atomic, so it is read here without taking the lock.
  uint32_t ChangeCount() override { return FChangeCount; }
  // What another program does: puts something there.
  void ChangeFromOutside(const std::string& Text, const QImage& Image) {
    std::lock_guard lock(FLock);
    FText = Text, FImage = Image, ++FChangeCount;
  }
  int32_t Sets() const { return FSets; }

 private:
  std::mutex FLock;
  std::string FText;
  QImage FImage;
  // Starts at 1, so a count read before any write is not zero.
  std::atomic<uint32_t> FChangeCount{1};
  std::atomic<int32_t> FSets{0};
};

// Gives a pasted text layer its font and colour.
class TFakeTextTool : public ITool, public ITextTool {
 public:
  TToolName Name() override { return TToolName::Text; }
  bool GetInUse() override { return false; }
  void Start() override {}
  void Apply() override {}
  void Cancel() override {}
  void Update(TTextLayer* Layer) override {
    // A null layer is ignored.
    if (!Layer) return;
    Layer->SetFontName(FFont);
    Layer->SetFontSize(FSize);
    Layer->SetFontColor(FColor);
  }
  void ResetFont() override {}
  std::string GetFont() override { return FFont; }
  void SetFont(const std::string& Value) override { FFont = Value; }
  uint16_t GetFontSize() override { return FSize; }
  void SetFontSize(uint16_t Value, bool) override { FSize = Value; }
  TLayerFontStyle GetFontStyle() override { return TLayerFontStyle::Regular; }
  void SetFontStyle(TLayerFontStyle) override {}
  bool GetFontAntiAlias() override { return true; }
  void SetFontAntiAlias(bool) override {}
  TColorRGB8 GetFontColor() override { return FColor; }
  void SetFontColor(const TColorRGB8& Value) override { FColor = Value; }
  bool GetFontStrikeout() override { return false; }
  void SetFontStrikeout(bool) override {}
  bool GetFontUnderline() override { return false; }
  void SetFontUnderline(bool) override {}
  bool GetFontKerning() override { return false; }
  void SetFontKerning(bool) override {}
  bool GetFontAllCaps() override { return false; }
  void SetFontAllCaps(bool) override {}
  int16_t GetFontTracking() override { return 0; }
  void SetFontTracking(int16_t, bool) override {}
  uint16_t GetFontLeading() override { return 100; }
  void SetFontLeading(uint16_t, bool) override {}
  TLayerTextAlignment GetTextAlignment() override { return TLayerTextAlignment::Left; }
  void SetTextAlignment(TLayerTextAlignment) override {}

  // These defaults are what the paste test expects on pasted text, for example the font "Pasted
  // Face".
  std::string FFont = "Pasted Face";
  uint16_t FSize = 31;
  TColorRGB8 FColor{1, 2, 3};
};

// Every logged line while it exists; safe for lines from pool threads.
class TThreadSafeLog {
 public:
  // The sink keeps a pointer back to this object. The destructor installs a new default logger, so
  // later lines no longer reach the sink's owner.
  TThreadSafeLog() { TTesselLogger::SetDefault(new TSink(this)); }
  ~TThreadSafeLog() { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  bool Contains(const std::string& Part) {
    std::lock_guard lock(FLock);
    for (const auto& line : FLines)
      if (line.find(Part) != std::string::npos) return true;
    return false;
  }

 private:
  struct TSink : TTesselLogger {
    explicit TSink(TThreadSafeLog* Owner) : Owner(Owner) {}
    // Each line is appended under the owner's mutex, the same lock that Contains takes, so lines
    // from pool threads and searches never overlap.
    void Log(TTesselLoggerSeverity, const std::string& Msg) override {
      std::lock_guard lock(Owner->FLock);
      Owner->FLines.push_back(Msg);
    }
    TThreadSafeLog* Owner;
  };
  std::mutex FLock;
  std::vector<std::string> FLines;
};

}  // namespace velvorin::command_testing
