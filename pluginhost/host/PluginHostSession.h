#pragma once
// The call session: which entry is being called and with what, what the call
// changed, and the documents a plug-in handed over.
#include <memory>
#include <mutex>
#include <vector>

#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPluginHostSession : public IPluginHostSession {
 public:
  ~TPluginHostSession() override;

  void Initialize(TPluginInterface* PluginInterface) override;
  void Release() override;
  void Setup(const std::string& Name, const std::string& Caption, const std::string& FileName,
             const std::string& NewUndoEntry, TPluginHostApplyOptions Options) override;
  void Clear() override;
  TPluginInterface* GetInterface() override { return FInterface; }
  TPluginHostApplyDetails GetDetails() override;
  using IPluginHostSession::AddDetail;
  void AddDetail(uint32_t Detail) override;
  std::string GetName() override;
  std::string GetCaption() override;
  void SetCaption(const std::string& Value) override;
  std::string GetFileName() override;
  std::string GetNewUndoEntry() override;
  std::unique_ptr<TDocumentData> GetDocumentData() override;
  void AddDocumentData(std::unique_ptr<TDocumentData> Value) override;
  TPluginHostApplyOptions GetOptions() override;
  TDocumentData* GetTargetDocument() override;
  void SetTargetDocument(TDocumentData* Document) override;

 private:
  // Plug-in threads read and add details while the call runs.
  std::mutex FLock;
  TPluginInterface* FInterface = nullptr;
  TPluginHostApplyDetails FDetails;
  std::string FName;
  std::string FCaption;
  std::string FFileName;
  std::string FNewUndoEntry;
  TPluginHostApplyOptions FOptions;
  std::vector<std::unique_ptr<TDocumentData>> FDocumentData;
  TDocumentData* FTargetDocument = nullptr;
};

}  // namespace velvorin
