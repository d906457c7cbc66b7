#pragma once
// Block 1009, the data access block: plug-ins read and write packed rows, columns
// and rectangles of a layer's pixels or impasto, of the copy the call keeps for undo,
// of the selection mask, of a saved selection, of the rendered document or of a
// scratch bitmap. The first write to a layer, the selection or a saved selection
// records it in the call's undo step.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Container.h"
#include "platform/EnumSet.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class ICheck;
class TDocumentData;
class TPixelLayer;
class TSelectionItem;
class TTesselBitmap;

// Largest buffer one row, column or area request may address: requests beyond it
// are refused before anything is copied.
inline constexpr int64_t MaxPluginDataRequestBytes = int64_t(1) << 32;

enum class TDataAccessOption : uint8_t { NeedUndo, Readonly, Temporary };
using TDataAccessOptions = TEnumSet<TDataAccessOption>;

// What the pixels of a data object belong to.
enum class TDataAccessTarget : uint8_t { None, Layer, Selection, Channel };

// The host side of one data object.
class TDataAccessData {
 public:
  TDataAccessData(TTesselBitmap* Bitmap, TDataAccessOptions Options, TDataAccessTarget Target,
                  TDocumentData* Document, TPixelLayer* Layer, TSelectionItem* Channel);
  ~TDataAccessData();
  TDataAccessData(const TDataAccessData&) = delete;
  TDataAccessData& operator=(const TDataAccessData&) = delete;

  TTesselBitmap* Bitmap() const { return FBitmap; }
  TDataAccessOptions& Options() { return FOptions; }
  TDataAccessTarget Target() const { return FTarget; }
  TDocumentData* Document() const { return FDocument; }
  TPixelLayer* Layer() const { return FLayer; }
  TSelectionItem* Channel() const { return FChannel; }
  bool IsImpasto() const;

 private:
  TTesselBitmap* FBitmap;  // owned with Temporary
  TDataAccessOptions FOptions;
  TDataAccessTarget FTarget;
  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TSelectionItem* FChannel;
};

class TPluginHostDataAccessBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<ICheck, IPluginHostSession, IPluginHostUndo>;
  TPluginHostDataAccessBlockFactory(std::shared_ptr<ICheck> Check, std::shared_ptr<IPluginHostSession> Session,
                                    std::shared_ptr<IPluginHostUndo> Undo);
  ~TPluginHostDataAccessBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_DATA_ACCESS; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginHostDataAccessBlockFactory* Instance();

  ICheck& Check() { return *FCheck; }
  IPluginHostSession& Session() { return *FSession; }
  IPluginHostUndo& Undo() { return *FUndo; }
  // A data object over Bitmap (null for a null or empty one), valid until the end of
  // the call; a Temporary bitmap is owned from here on.
  pPluginDataObject NewDataObject(std::unique_ptr<TTesselBitmap>& Owned, TTesselBitmap* Bitmap,
                                  TDataAccessOptions Options, TDataAccessTarget Target, TDocumentData* Document,
                                  TPixelLayer* Layer, TSelectionItem* Channel);
  // Before every write: the first write records what the data belongs to for undo.
  void PushUndoData(TDataAccessData& Data);
  bool CheckSizeAndMemory(int32_t Width, int32_t Height, int32_t BytesPerPixel);

 private:
  alignas(8) TPluginDataAccessBlock FBlock{};
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
  std::mutex FLock;  // plug-in threads may ask for data at the same time
  std::vector<std::unique_ptr<TDataAccessData>> FData;
};

// The host data of a live data object; null otherwise (the pixel fetcher reads
// through data objects too).
TDataAccessData* PluginData(const void* Data);

}  // namespace velvorin
