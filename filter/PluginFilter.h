/*
 * Declares the per-call plug-in base. TPluginFilterBlocks holds the block pointers of the call,
 * TPluginFilterHelper reads them through a reference, and TPluginFilter owns both objects. The
 * helper is destroyed before the blocks it refers to. A subclass overrides the virtual operations
 * and sets FName. PlgMain<T> builds that subclass, runs Initialize then Dispatch, and turns any
 * exception into the exception result.
 */
#pragma once
// The reusable plug-in base of the filter host: the blocks of one call, the helper
// over them and the dispatch of PLGMain selectors to virtual operations. One object
// lives for one PLGMain call.
#include <cstdint>
#include <memory>
#include <string>

#include "pluginhost/api/PluginApi.h"

namespace velvorin::filter {

// Setup fills every field from one main block. A null field means the host offered no such block;
// only blocks this code calls into are typed.
struct TPluginFilterBlocks {
  TPluginMainBlock* FMainBlock = nullptr;
  TPluginHostBlock* FHostBlock = nullptr;
  TPluginRegisterBlock* FRegisterBlock = nullptr;
  TPluginLanguageBlock* FLanguageBlock = nullptr;
  TPluginDialogsBlock* FDialogsBlock = nullptr;
  void* FDocumentBlock = nullptr;
  void* FLayerBlock = nullptr;
  void* FDataAccessBlock = nullptr;
  TPluginMemoryBlock* FMemoryBlock = nullptr;
  void* FSelectionBlock = nullptr;
  void* FAreaIteratorBlock = nullptr;
  TPluginFileOpenSaveBlock* FFileLoadSaveBlock = nullptr;
  void* FDialogManagerBlock = nullptr;
  void* FMenuItemBlock = nullptr;
  void* FPixelFetcherBlock = nullptr;
  void* FSelectionChannelBlock = nullptr;
  void* FGuidesBlock = nullptr;
  void* FConvertBlock = nullptr;

  void Setup(void* Data);
  void* GetBlock(int32_t ID) const;
};

// The values index FatalError's message table, so their order must match it.
enum class TFatalError : uint8_t { Unknown, Reading, Writing };

class TPluginFilterHelper {
 public:
  // Only a reference is kept, so the blocks object must outlive the helper.
  explicit TPluginFilterHelper(TPluginFilterBlocks& Blocks) : FBlocks(Blocks) {}

  bool IsSupportedHost() const;
  // The translation through the language block; null without one.
  const char16_t* _(const char* Value);
  const char16_t* _WithDots(const char* Value);
  const char16_t* _WithMajorVersion(const char* Value);
  void ErrorMsg(const char* Msg);
  void ErrorMsg(const char* Msg, const char* Arg);
  int32_t FatalError(TFatalError Error);
  TPluginSize MaxDocumentSize() const;

 private:
  const char16_t* Keep(std::u16string Text);

  TPluginFilterBlocks& FBlocks;
  std::u16string FStringBuffer;
};

class TPluginFilter {
 public:
  TPluginFilter();
  virtual ~TPluginFilter() = default;
  TPluginFilter(const TPluginFilter&) = delete;
  TPluginFilter& operator=(const TPluginFilter&) = delete;

  virtual void Initialize() {}
  // Each operation answers unsupported until a subclass overrides it.
  virtual int32_t RegisterPlugin() { return PLG_RESULT_UNSUPPORTED; }
  virtual int32_t ShowAbout(const std::string& Name) { return PLG_RESULT_UNSUPPORTED; }
  virtual int32_t Execute(const std::string& Name, bool ShowDialog) { return PLG_RESULT_UNSUPPORTED; }
  virtual int32_t HandleSelector(const std::string& Name, uint32_t Selector) { return PLG_RESULT_UNSUPPORTED; }
  // Overriding this replaces the "VL" 8.x host check that Dispatch applies before any operation.
  virtual bool IsSupported() { return FHelper->IsSupportedHost(); }
  virtual int32_t Dispatch(const char* Name, uint32_t Selector, void* Data);

  TPluginFilterBlocks& Blocks() { return *FBlocks; }
  TPluginFilterHelper& Helper() { return *FHelper; }
  const std::string& PluginName() const { return FName; }

  // Creates one object of the class, dispatches the call and frees it; no exception
  // leaves.
  template <class TClass>
  static int32_t PlgMain(const char* Name, uint32_t Selector, void* Data) noexcept {
    try {
      TClass plugin;
      // Initialize runs before Dispatch calls Setup, so every block is still null at this point.
      plugin.Initialize();
      return plugin.Dispatch(Name, Selector, Data);
    } catch (...) {
      return PLG_RESULT_EXCEPTION;
    }
  }

 protected:
  // Hashed into the translation owner on each Dispatch.
  std::string FName;

 private:
  void SetTranslationOwner();

  std::unique_ptr<TPluginFilterBlocks> FBlocks;
  std::unique_ptr<TPluginFilterHelper> FHelper;
};

}  // namespace velvorin::filter
