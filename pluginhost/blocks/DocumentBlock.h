#pragma once
// Block 1007, the document block: plug-ins list the open documents, take the active
// one, create new ones, and read or change a document's size, name, modified flag and
// resolution, repaint or close it and read the colour at a point.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class ICheck;
class IDocument;
class IDocuments;
class ILocalization;
class IPreferences;
class TDocumentData;

// One row of the table CreateNew reads its ColorFormat from.
struct TPluginDocumentCreateInfo {
  TTesselColorMode ColorMode = TTesselColorMode::None;
  bool AddLayer = false;
  bool Transparent = false;
};

class TPluginDocumentBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IDocuments, IPluginHostStringBuffer, ILocalization, IPreferences, ICheck,
                                    IPluginHostSession>;
  TPluginDocumentBlockFactory(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                              std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences,
                              std::shared_ptr<ICheck> Check, std::shared_ptr<IPluginHostSession> Session);
  ~TPluginDocumentBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_DOCUMENT; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginDocumentBlockFactory* Instance();

  IDocuments& Documents() { return *FDocuments; }
  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  IPluginHostSession& Session() { return *FSession; }
  // The window showing Document; null when none does (a document made in this call).
  std::shared_ptr<IDocument> WindowOf(const TDocumentData* Document);
  // The given name, else "Untitled %d" with the next new-document number.
  std::string ValidateFileName(const char16_t* FileName);
  // Size supported and memory there for Width x Height in that mode.
  bool CheckSizeAndFreeMemory(int32_t Width, int32_t Height, TTesselColorMode ColorMode);
  static bool GetCreateInfo(uint32_t ColorFormat, TPluginDocumentCreateInfo& Info);
  pPluginDocumentObject CreateNew(const char16_t* Name, int32_t Width, int32_t Height, uint32_t ColorFormat);

 private:
  alignas(8) TPluginDocumentBlock FBlock{};
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IPluginHostSession> FSession;
};

}  // namespace velvorin
