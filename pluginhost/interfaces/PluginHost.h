#pragma once
// The plug-in host as the rest of the program sees it: the host service, the call
// session and its companions, the factory contract of every API block, and the
// program's own (internal) plug-ins.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumSet.h"

namespace velvorin {

class TDocumentData;
class THistoryItem;
class TPluginInterface;
class TPluginRegistry;

enum class TPluginHostFormatKind : uint8_t { Open, Save };

enum class TPluginHostSaveOption : uint8_t { Silent };
using TPluginHostSaveOptions = TEnumSet<TPluginHostSaveOption>;

enum class TPluginHostApplyOption : uint8_t { Silent, CreateUndo, ConvertTextLayer, ApplySelection };
using TPluginHostApplyOptions = TEnumSet<TPluginHostApplyOption>;

// What a call changed, collected while the plug-in works.
enum class TPluginHostApplyDetail : uint8_t {
  DocumentResized,
  LayerOrderChanged,
  SelectionChanged,
  SelectionsChanged,
  SelectionApplied,
  UndoChanged,
  DocumentReset,
  LayerChanged
};
using TPluginHostApplyDetails = TEnumSet<TPluginHostApplyDetail>;

struct TPluginHostApplyResult {
  bool Result = false;
  TPluginHostApplyDetails Details;
  static TPluginHostApplyResult Empty() { return {}; }
};

// One module file, or a folder searched for "*.plg" files (a name without extension).
struct TPluginRegisterItem {
  std::string FileName;
  bool ExceptionOnError = false;
};

// The state of the plug-in call in progress, shared by the host and every block.
class IPluginHostSession {
 public:
  virtual ~IPluginHostSession() = default;
  virtual void Initialize(TPluginInterface* PluginInterface) = 0;
  virtual void Release() = 0;
  virtual void Setup(const std::string& Name, const std::string& Caption, const std::string& FileName,
                     const std::string& NewUndoEntry, TPluginHostApplyOptions Options) = 0;
  virtual void Clear() = 0;
  virtual TPluginInterface* GetInterface() = 0;
  virtual TPluginHostApplyDetails GetDetails() = 0;
  // A value above the last detail is ignored.
  virtual void AddDetail(uint32_t Detail) = 0;
  void AddDetail(TPluginHostApplyDetail Detail) { AddDetail(static_cast<uint32_t>(Detail)); }
  virtual std::string GetName() = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetNewUndoEntry() = 0;
  // The first document handed over, now the caller's; null when none is left.
  virtual std::unique_ptr<TDocumentData> GetDocumentData() = 0;
  virtual void AddDocumentData(std::unique_ptr<TDocumentData> Value) = 0;
  virtual TPluginHostApplyOptions GetOptions() = 0;
  // The document the call works on (the one to save, the one a filter runs on); null
  // when the call names none. Cleared by Setup and Clear.
  virtual TDocumentData* GetTargetDocument() { return nullptr; }
  virtual void SetTargetDocument(TDocumentData* Document) { (void)Document; }
};

// The undo step a filter call prepares for its document.
class IPluginHostUndo {
 public:
  virtual ~IPluginHostUndo() = default;
  virtual void BeginAdd(TDocumentData* DocumentData) = 0;
  virtual void BeginEnd(bool Commit) = 0;
  virtual THistoryItem* GetItem() = 0;
  virtual void Changed() = 0;
};

// Limits a filter's result to the active selection after the call.
class IPluginHostSelection {
 public:
  virtual ~IPluginHostSelection() = default;
  virtual void Apply(TDocumentData* DocumentData, bool Apply) = 0;
};

// A small binary record per filter name, kept for the whole run.
class IPluginHostFilterData {
 public:
  virtual ~IPluginHostFilterData() = default;
  virtual void* Get(const std::string& Name, uint32_t Size) = 0;
  virtual bool Add(const std::string& Name, int32_t Size) = 0;
  virtual uint32_t Size(const std::string& Name) = 0;
  virtual uint32_t TotalSize() = 0;
};

// Keeps strings handed to plug-ins alive: 500 slots used in turn.
class IPluginHostStringBuffer {
 public:
  virtual ~IPluginHostStringBuffer() = default;
  virtual const char16_t* New(const std::string& Value) = 0;
  virtual void Clear() = 0;
};

// The factory of one API block record.
class IPluginHostBlock {
 public:
  virtual ~IPluginHostBlock() = default;
  virtual void Initialize(const std::shared_ptr<IPluginHostSession>& Session) = 0;
  virtual void Clear() = 0;
  virtual int32_t BlockId() = 0;
  virtual void* BlockPtr() = 0;
};

// The program's own plug-ins (the document reader and writer) add their entries
// straight to the registry.
class IPluginHostInternalPlugin {
 public:
  virtual ~IPluginHostInternalPlugin() = default;
  virtual void Register(TPluginRegistry& Registry) = 0;
};

class IPluginHost {
 public:
  virtual ~IPluginHost() = default;
  virtual void Initialize() = 0;
  virtual void Show() = 0;
  virtual void Release() = 0;
  virtual TPluginInterface* GetInterface() = 0;
  // The registry of GetInterface; null before Initialize.
  virtual TPluginRegistry* GetRegistry() = 0;
  virtual std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() = 0;
  // Raises the error "Invalid plugin %s" when an item marked ExceptionOnError gives
  // nothing.
  virtual void RegisterPlugins(const std::string& CacheFile, const std::vector<TPluginRegisterItem>& Items) = 0;
  virtual bool IsSupported(const std::string& Name) = 0;
  virtual bool SupportsFormat(TPluginHostFormatKind Kind, const std::string& FileName) = 0;
  virtual bool SupportsDocument(const std::string& Name, TDocumentData* Document) = 0;
  virtual std::unique_ptr<TDocumentData> OpenDocument(const std::string& FileName) = 0;
  virtual std::unique_ptr<TDocumentData> ImportDocument(const std::string& Name) = 0;
  virtual bool SaveDocument(TDocumentData* DocumentData, const std::string& FileName,
                            TPluginHostSaveOptions Options) = 0;
  virtual TPluginHostApplyResult ApplyFilter(TDocumentData* DocumentData, const std::string& Name,
                                             TPluginHostApplyOptions Options) = 0;
  virtual void ShowAbout(const std::string& Name) = 0;
  virtual void SendSelector(const std::string& Name, int32_t Selector) = 0;
  virtual bool UpdateMenu(const std::string& Name) = 0;

  // The first block factory of class T (or derived from it), else null.
  template <class T>
  std::shared_ptr<T> GetBlock() {
    for (const auto& block : GetBlocks())
      if (auto found = std::dynamic_pointer_cast<T>(block)) return found;
    return nullptr;
  }
};

}  // namespace velvorin
