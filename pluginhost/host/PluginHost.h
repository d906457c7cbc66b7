/*
 * Declares TPluginHost, the IPluginHost implementation that the container builds from its TInject
 * list, with its error type and two free helpers. The host owns the plug-in interface and
 * collector outright and shares every other service it is handed. Besides the public interface
 * methods, it declares private helpers that open and close a call, invoke a plug-in entry with a
 * selector, and look up registry items. A further lookup, FindFormatPlugin, is public here but is
 * not part of IPluginHost.
 */
#pragma once
// The plug-in host service: creates the plug-in interface, registers the modules at
// start-up, answers what exists and what it supports, and frames every call into a
// plug-in entry with the call session and the block factories.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

// These types can be declared without their headers because this header uses them only through
// pointers, references and smart pointers.
class IMessenger;
class ILocalization;
class TPluginCollector;
class TPluginMenuItems;
class TPluginRegistryItem;
class TPixelLayer;

// Carries only a message. It inherits every std::runtime_error constructor, so a handler for
// std::runtime_error also catches it.
class EPluginHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Entry names plug-ins may not register.
const std::vector<std::string>& DefaultBlacklist();
// The plug-in colour mode of a layer's pixel format and impasto data, as its
// ordinal; for tests and callers that only know the formats.
int PluginColorModeOf(int PixelColorFormat, bool HasImpasto);

class TPluginHost : public IPluginHost {
 public:
  using TInject = velvorin::TInject<TArrayOf<IPluginHostBlock>, IMessenger, ILocalization, IPluginHostStringBuffer,
                                    TPluginMenuItems, IPluginHostSession, IPluginHostUndo, IPluginHostSelection>;
  TPluginHost(std::vector<std::shared_ptr<IPluginHostBlock>> CustomBlocks, std::shared_ptr<IMessenger> Messenger,
              std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
              std::shared_ptr<TPluginMenuItems> MenuItems, std::shared_ptr<IPluginHostSession> Session,
              std::shared_ptr<IPluginHostUndo> Undo, std::shared_ptr<IPluginHostSelection> Selection);
  // Declared here and defined out of line because FCollector is a unique_ptr to the
  // forward-declared TPluginCollector. Its deleter needs the complete type, which only the source
  // file sees.
  ~TPluginHost() override;

  void Initialize() override;
  TPluginRegistry* GetRegistry() override;
  void Show() override;
  void Release() override;
  // Returns a non-owning pointer. It is null until FInterface is created and stays valid only
  // while this host still owns that object.
  TPluginInterface* GetInterface() override { return FInterface.get(); }
  // Returns the vector by value, so each caller gets its own list while the blocks themselves stay
  // shared.
  std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() override { return FCustomBlocks; }
  void RegisterPlugins(const std::string& CacheFile, const std::vector<TPluginRegisterItem>& Items) override;
  bool IsSupported(const std::string& Name) override;
  bool SupportsFormat(TPluginHostFormatKind Kind, const std::string& FileName) override;
  bool SupportsDocument(const std::string& Name, TDocumentData* Document) override;
  std::unique_ptr<TDocumentData> OpenDocument(const std::string& FileName) override;
  std::unique_ptr<TDocumentData> ImportDocument(const std::string& Name) override;
  bool SaveDocument(TDocumentData* DocumentData, const std::string& FileName, TPluginHostSaveOptions Options) override;
  TPluginHostApplyResult ApplyFilter(TDocumentData* DocumentData, const std::string& Name,
                                     TPluginHostApplyOptions Options) override;
  void ShowAbout(const std::string& Name) override;
  void SendSelector(const std::string& Name, int32_t Selector) override;
  bool UpdateMenu(const std::string& Name) override;

  TPluginRegistryItem* FindFormatPlugin(TPluginHostFormatKind Kind, const std::string& FileName);

 private:
  void BeginCall(const std::string& Name, const std::string& Caption, const std::string& FileName,
                 const std::string& NewUndoEntry, TPluginHostApplyOptions Options);
  void EndCall();
  bool CallPlugin(const TPluginRegistryItem& Item, uint32_t Selector);
  bool GuardedCall(const TPluginRegistryItem& Item, uint32_t Selector);
  void ConvertTextLayer(TDocumentData* DocumentData);
  void SearchFileStatus(const std::string& FileName);
  TPluginRegistryItem* Find(const std::string& Name);
  // The return type is deduced from the definition, so any use that needs the result type must
  // come after the definition.
  template <class TBody>
  auto InCall(const std::string& Name, const std::string& Caption, const std::string& FileName,
              const std::string& NewUndoEntry, TPluginHostApplyOptions Options, TBody&& Body);

  bool FInitialized = false;
  std::unique_ptr<TPluginInterface> FInterface;
  std::unique_ptr<TPluginCollector> FCollector;
  std::vector<std::shared_ptr<IPluginHostBlock>> FCustomBlocks;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<TPluginMenuItems> FMenuItems;
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
  std::shared_ptr<IPluginHostSelection> FSelection;
};

}  // namespace velvorin
