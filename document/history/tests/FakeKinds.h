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
  static TFakeDocument& Of(TDocumentData* Document) { return *reinterpret_cast<TFakeDocument*>(Document); }
};

inline int LiveFakeData = 0;  // fake data objects alive

// Keyed values, first push of a key wins; restores capture missing keys into the
// snapshot and report the key's column as the changed area.
class TFakeValueData : public THistoryItemCustomData {
 public:
  explicit TFakeValueData(THistoryItem* Owner) : THistoryItemCustomData(Owner) { ++LiveFakeData; }
  ~TFakeValueData() override { --LiveFakeData; }

  void Push(TDocumentData* Document, int Key) {
    if (FItems.count(Key)) return;
    auto& doc = TFakeDocument::Of(Document);
    auto it = doc.Values.find(Key);
    FItems[Key] = it == doc.Values.end() ? std::nullopt : std::optional<int>(it->second);
  }
  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override {
    auto& doc = TFakeDocument::Of(Document);
    if (doc.FailValueRestores) throw std::runtime_error("value restore failed");
    for (const auto& [key, value] : FItems) {
      if (Snapshot) {
        auto& other = Snapshot->Data<TFakeValueData>(THistoryItemData::LayerProperties);
        other.Push(Document, key);
      }
      if (!FPopDirections.Contains(Direction)) continue;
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
  explicit TFakeWidthData(THistoryItem* Owner) : THistoryItemCustomData(Owner) { ++LiveFakeData; }
  ~TFakeWidthData() override { --LiveFakeData; }
  void PushDocument(TDocumentData* Document) override { FWidth = TFakeDocument::Of(Document).Width; }
  bool GetHasData() const override { return FWidth >= 0; }
  void Clear() override { FWidth = -1; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override {
    if (!FPopDirections.Contains(Direction)) return;
    auto& doc = TFakeDocument::Of(Document);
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
  explicit TFakeSelectedData(THistoryItem* Owner) : THistoryItemCustomData(Owner) { ++LiveFakeData; }
  ~TFakeSelectedData() override { --LiveFakeData; }
  void PushDocument(TDocumentData* Document) override {
    FValid = true;
    FSelected = TFakeDocument::Of(Document).Selected;
  }
  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = false; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override {
    if (Snapshot && !Snapshot->HasData(THistoryItemData::SelectionData))
      Snapshot->GetData(THistoryItemData::SelectionData).PushDocument(Document);
    if (FPopDirections.Contains(Direction)) TFakeDocument::Of(Document).Selected = FSelected;
  }

 private:
  bool FValid = false;
  bool FSelected = false;
};

// Records its restores in the document's call list; holds data once touched.
template <int Kind>
class TFakeTraceData : public THistoryItemCustomData {
 public:
  explicit TFakeTraceData(THistoryItem* Owner) : THistoryItemCustomData(Owner) { ++LiveFakeData; }
  ~TFakeTraceData() override { --LiveFakeData; }
  void PushDocument(TDocumentData*) override { FValid = true; }
  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = false; }
  void Restore(TDocumentData* Document, THistoryItem*, TRestoreDirection Direction) override {
    TFakeDocument::Of(Document).Calls.push_back(std::to_string(Kind) +
                                                (Direction == TRestoreDirection::Back ? "/B" : "/F"));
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
  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override {
    std::lock_guard guard(Mutex);
    Lines.push_back({Severity, Msg});
  }
  int Count(const std::string& Text) {
    std::lock_guard guard(Mutex);
    int n = 0;
    for (const auto& line : Lines)
      if (line.Message.find(Text) != std::string::npos) ++n;
    return n;
  }
  std::mutex Mutex;
  std::vector<TLogLine> Lines;
};

}  // namespace velvorin::history_testing
