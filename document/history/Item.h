#pragma once
// One undo step's data: a container of at most one data object per kind, each of
// which captured one aspect of a document before the step changed it, the options
// that tell the view what a restore changed, and the fixed order in which the kinds
// are put back.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/EnumSet.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;
class THistoryItem;
class TTesselTileManager;

// Holds one reference on a tile manager and releases it when it goes, so captured
// tiles are released on every path (clear, destruction, exceptions).
class THistoryTileManagerRef {
 public:
  THistoryTileManagerRef() = default;
  // Adopts a reference the caller already holds (a new manager's own one).
  static THistoryTileManagerRef Adopt(TTesselTileManager* Manager);
  // Takes one more reference.
  static THistoryTileManagerRef Share(TTesselTileManager* Manager);
  THistoryTileManagerRef(THistoryTileManagerRef&& Other) noexcept : FManager(Other.FManager) { Other.FManager = nullptr; }
  THistoryTileManagerRef& operator=(THistoryTileManagerRef&& Other) noexcept;
  THistoryTileManagerRef(const THistoryTileManagerRef&) = delete;
  THistoryTileManagerRef& operator=(const THistoryTileManagerRef&) = delete;
  ~THistoryTileManagerRef() { Reset(); }

  TTesselTileManager* Get() const { return FManager; }
  TTesselTileManager* operator->() const { return FManager; }
  explicit operator bool() const { return FManager != nullptr; }
  void Reset();

 private:
  TTesselTileManager* FManager = nullptr;
};

// The data kinds; the ordinal indexes the class table.
enum class THistoryItemData : uint8_t {
  ActiveLayer,
  LayerProperties,
  PixelLayerData,
  LayerCreation,
  GroupLayerData,
  TextLayerData,
  LayerDeletion,
  LayerArrangement,
  DocumentSnapshot,
  SelectionSnapshot,
  ActiveSelection,
  SelectionsProperties,
  SelectionsData,
  SelectionsCreation,
  SelectionsDeletion,
  SelectionCreation,
  SelectionDeletion,
  SelectionData,
  ColorMode,
  ImpastoProperties,
  GuideData,
  GuideCreation,
  GuideSnapshot,
  GuideClear,
  PersGridProperties
};
constexpr int HistoryItemDataCount = 25;

enum class TRestoreDirection : uint8_t { Back, Forward };
using TRestoreDirections = TEnumSet<TRestoreDirection>;
inline constexpr TRestoreDirections RestoreBothDirections{TRestoreDirection::Back, TRestoreDirection::Forward};

enum class TRestoreOptionsFlag : uint8_t { Invalidate, UpdateViewport, Resize };
using TRestoreOptionsFlags = TEnumSet<TRestoreOptionsFlag>;

enum class TRestoreRepaintMode : uint8_t { Repaint, Invalidate };

// What one restore asks of the view.
struct THistoryItemRestoreOptions {
  TRect Area;  // union of the changed document rectangles; empty when nothing to repaint
  TRestoreRepaintMode RepaintMode = TRestoreRepaintMode::Repaint;
  bool UpdateViewport = false;
  bool UpdateSize = false;

  void Reset();
  // Grows Area by a non-empty NewArea; flags only ever set.
  void Update(const TRect& NewArea, TRestoreOptionsFlags Flags);
  void Append(const THistoryItemRestoreOptions& Options);
};

// The smallest rectangle holding both; an empty one does not count.
TRect UnionArea(const TRect& A, const TRect& B);

// Base of the data kinds. A kind captures with its own Push operations and puts the
// captured state back with Restore; see THistoryItem for the order.
class THistoryItemCustomData {
 public:
  explicit THistoryItemCustomData(THistoryItem* HistoryItem) : FHistoryItem(HistoryItem) {}
  virtual ~THistoryItemCustomData() = default;
  THistoryItemCustomData(const THistoryItemCustomData&) = delete;
  THistoryItemCustomData& operator=(const THistoryItemCustomData&) = delete;

  bool HasData() const { return GetHasData(); }
  virtual bool GetHasData() const = 0;
  // Drops the captured data (and the tile references it held); stays usable.
  virtual void Clear() = 0;
  // Nothing when nothing is captured. With a Snapshot, first copies the document's
  // current state of what this object holds into the snapshot's object of the kind
  // (when that does not hold it yet), then applies the captured state.
  virtual void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) = 0;
  // The capture of document-wide state, for the kinds that have one; the history
  // uses it to start its snapshot. The base captures nothing.
  virtual void PushDocument(TDocumentData* Document) {}

  // The directions in which the kinds that honour them pop; both when made.
  TRestoreDirections PopDirections() const { return FPopDirections; }
  void SetPopDirections(TRestoreDirections Value) { FPopDirections = Value; }
  THistoryItem* HistoryItem() const { return FHistoryItem; }

 protected:
  void UpdateRestoreOptions(const TRect& Area, TRestoreOptionsFlags Flags);

  // The restore of a keyed kind: per record, the capture of that key into the
  // snapshot's object of the kind when it lacks it, then, when Direction is among
  // the pop directions, the pop.
  template <class TKind, class TItems, class TCapture, class TPop>
  void RestoreRecords(const TItems& Items, THistoryItem* Snapshot, THistoryItemData Kind,
                      TRestoreDirection Direction, TCapture Capture, TPop Pop);

  THistoryItem* FHistoryItem;
  TRestoreDirections FPopDirections = RestoreBothDirections;
};

// Makes the data object of one kind for an item.
using THistoryItemDataFactory = std::unique_ptr<THistoryItemCustomData> (*)(THistoryItem* Owner);
using THistoryItemClassTable = std::array<THistoryItemDataFactory, HistoryItemDataCount>;

template <class T>
std::unique_ptr<THistoryItemCustomData> MakeHistoryItemData(THistoryItem* Owner) {
  return std::make_unique<T>(Owner);
}

// The classes of the program's data kinds, one per THistoryItemData value.
const THistoryItemClassTable& StandardHistoryItemClasses();

class THistoryItem {
 public:
  explicit THistoryItem(const THistoryItemClassTable* Classes = &StandardHistoryItemClasses());
  ~THistoryItem();
  THistoryItem(const THistoryItem&) = delete;
  THistoryItem& operator=(const THistoryItem&) = delete;

  const THistoryItemRestoreOptions& RestoreOptions() const { return FRestoreOptions; }
  THistoryItemRestoreOptions& RestoreOptions() { return FRestoreOptions; }
  void SetRestoreOptions(const THistoryItemRestoreOptions& Value) { FRestoreOptions = Value; }
  const THistoryItemClassTable* Classes() const { return FClasses; }

  // Clears every data object; the objects stay.
  void Clear();
  // The item has an object of the kind holding data; never makes one.
  bool HasData(THistoryItemData Data) const;
  // The object of the kind, made on first access. Raises std::logic_error when the
  // class table has no class for the kind.
  THistoryItemCustomData& GetData(THistoryItemData Data);
  // Whether the class table can make the kind.
  bool CanMake(THistoryItemData Data) const;
  // Restores the kinds in the fixed pass order. Every kind is restored even when
  // one raises; the first exception is raised again afterwards.
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction);

  template <class T>
  T& Data(THistoryItemData Kind) {
    return static_cast<T&>(GetData(Kind));
  }

 private:
  const THistoryItemClassTable* FClasses;
  THistoryItemRestoreOptions FRestoreOptions;
  std::array<std::unique_ptr<THistoryItemCustomData>, HistoryItemDataCount> FData;
};

template <class TKind, class TItems, class TCapture, class TPop>
void THistoryItemCustomData::RestoreRecords(const TItems& Items, THistoryItem* Snapshot, THistoryItemData Kind,
                                            TRestoreDirection Direction, TCapture Capture, TPop Pop) {
  for (const auto& [key, item] : Items) {
    if (Snapshot) {
      auto& other = Snapshot->Data<TKind>(Kind);
      if (!other.Contains(key)) Capture(other, key, item);
    }
    if (FPopDirections.Contains(Direction)) Pop(key, item);
  }
}

}  // namespace velvorin
