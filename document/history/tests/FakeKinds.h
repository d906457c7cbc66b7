#pragma once
// Data kinds over a small fake document, for testing the history on its own: a
// keyed value store, the document width as the snapshot kind, and kinds that only
// record the order in which they were restored.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/history/History.h"
#include "tessel/Logger.h"

namespace velvorin::history_testing {

struct TFakeDocument {
  std::map<int, int> Values;  // key -> value; a missing key is an absent object
  int Width = 100;
  bool Selected = false;
  bool FailValueRestores = false;
  std::vector<std::string> Calls;  // "kind/B" or "kind/F" per restore of a tracing kind

  TDocumentData* AsDocument() { return reinterpret_cast<TDocumentData*>(this); }
  static TFakeDocument& Of(TDocumentData* document) { return *reinterpret_cast<TFakeDocument*>(document); }
};

inline int LiveFakeData = 0;  // fake data objects alive

// Keyed values, first push of a key wins; restores capture missing keys into the
// snapshot and report the key's column as the changed area.
class TFakeValueData : public THistoryItemCustomData {
 public:
  explicit TFakeValueData(THistoryItem* owner) : THistoryItemCustomData(owner) { ++LiveFakeData; }
  ~TFakeValueData() override { --LiveFakeData; }

  void Push(TDocumentData* document, int key) {
    if (FItems.count(key)) return;
    auto& doc = TFakeDocument::Of(document);
    auto it = doc.Values.find(key);
    FItems[key] = it == doc.Values.end() ? std::nullopt : std::optional<int>(it->second);
  }
  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* document, THistoryItem* snapshot, TRestoreDirection direction) override {
    auto& doc = TFakeDocument::Of(document);
    if (doc.FailValueRestores) throw std::runtime_error("value restore failed");
    for (const auto& [key, value] : FItems) {
      if (snapshot) {
        auto& other = snapshot->Data<TFakeValueData>(THistoryItemData::LayerProperties);
        other.Push(document, key);
      }
      if (!FPopDirections.Contains(direction)) continue;
      if (value)
        doc.Values[key] = *value;
      else
        doc.Values.erase(key);
      UpdateRestoreOptions(TRect{key, 0, key + 1, 1}, {TRestoreOptionsFlag::Invalidate});
    }
  }

 private:
  std::map<int, std::optional<int>> FItems;
};

// The document width, the history's snapshot start.
class TFakeWidthData : public THistoryItemCustomData {
 public:
  explicit TFakeWidthData(THistoryItem* owner) : THistoryItemCustomData(owner) { ++LiveFakeData; }
  ~TFakeWidthData() override { --LiveFakeData; }
  void PushDocument(TDocumentData* document) override { FWidth = TFakeDocument::Of(document).Width; }
  bool GetHasData() const override { return FWidth >= 0; }
  void Clear() override { FWidth = -1; }
  void Restore(TDocumentData* document, THistoryItem* snapshot, TRestoreDirection direction) override {
    if (!FPopDirections.Contains(direction)) return;
    auto& doc = TFakeDocument::Of(document);
    const bool resized = doc.Width != FWidth;
    doc.Width = FWidth;
    UpdateRestoreOptions(TRect{0, 0, FWidth, 1},
                         resized ? TRestoreOptionsFlags{TRestoreOptionsFlag::Resize} : TRestoreOptionsFlags{});
  }

 private:
  int FWidth = -1;
};

// Whether a selection existed; pushes before a change, pops its flag.
class TFakeSelectedData : public THistoryItemCustomData {
 public:
  explicit TFakeSelectedData(THistoryItem* owner) : THistoryItemCustomData(owner) { ++LiveFakeData; }
  ~TFakeSelectedData() override { --LiveFakeData; }
  void PushDocument(TDocumentData* document) override {
    FValid = true;
    FSelected = TFakeDocument::Of(document).Selected;
  }
  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = false; }
  void Restore(TDocumentData* document, THistoryItem* snapshot, TRestoreDirection direction) override {
    if (snapshot && !snapshot->HasData(THistoryItemData::SelectionData))
      snapshot->GetData(THistoryItemData::SelectionData).PushDocument(document);
    if (FPopDirections.Contains(direction)) TFakeDocument::Of(document).Selected = FSelected;
  }

 private:
  bool FValid = false;
  bool FSelected = false;
};

// Records its restores in the document's call list; holds data once touched.
template <int Kind>
class TFakeTraceData : public THistoryItemCustomData {
 public:
  explicit TFakeTraceData(THistoryItem* owner) : THistoryItemCustomData(owner) { ++LiveFakeData; }
  ~TFakeTraceData() override { --LiveFakeData; }
  void PushDocument(TDocumentData*) override { FValid = true; }
  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = false; }
  void Restore(TDocumentData* document, THistoryItem*, TRestoreDirection direction) override {
    TFakeDocument::Of(document).Calls.push_back(std::to_string(Kind) +
                                                (direction == TRestoreDirection::Back ? "/B" : "/F"));
  }

 private:
  bool FValid = false;
};

template <size_t... I>
THistoryItemClassTable TraceClasses(std::index_sequence<I...>) {
  return THistoryItemClassTable{&MakeHistoryItemData<TFakeTraceData<int(I)>>...};
}

// Every kind traced.
inline const THistoryItemClassTable* TracingClasses() {
  static const THistoryItemClassTable classes = TraceClasses(std::make_index_sequence<HistoryItemDataCount>());
  return &classes;
}

// Values, width snapshot and selection flag; the rest missing.
inline const THistoryItemClassTable* FakeClasses() {
  static const THistoryItemClassTable classes = [] {
    THistoryItemClassTable table{};
    table[size_t(THistoryItemData::LayerProperties)] = &MakeHistoryItemData<TFakeValueData>;
    table[size_t(THistoryItemData::DocumentSnapshot)] = &MakeHistoryItemData<TFakeWidthData>;
    table[size_t(THistoryItemData::SelectionSnapshot)] = &MakeHistoryItemData<TFakeSelectedData>;
    table[size_t(THistoryItemData::SelectionData)] = &MakeHistoryItemData<TFakeSelectedData>;
    return table;
  }();
  return &classes;
}

struct TLogLine {
  TTesselLoggerSeverity Severity;
  std::string Message;
};

// Collects what the history logs.
struct TCollectingLogger : TTesselLogger {
  void Log(TTesselLoggerSeverity severity, const std::string& msg) override {
    std::lock_guard guard(Mutex);
    Lines.push_back({severity, msg});
  }
  int Count(const std::string& text) {
    std::lock_guard guard(Mutex);
    int n = 0;
    for (const auto& line : Lines)
      if (line.Message.find(text) != std::string::npos) ++n;
    return n;
  }
  std::mutex Mutex;
  std::vector<TLogLine> Lines;
};

}  // namespace velvorin::history_testing
