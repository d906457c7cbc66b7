/*
 * Implements the per-call plug-in base. Setup gathers the host's blocks for one PLGMain call. The
 * helper turns those blocks into translated text, error dialogs and host queries. Dispatch calls
 * Setup first, then checks the host, then sets the translation owner, and only then routes the
 * selector to a virtual operation. Text returned by _WithDots and _WithMajorVersion lives in one
 * helper buffer, so each such call replaces what an earlier returned pointer showed.
 */
#include "filter/PluginFilter.h"

#include "pluginhost/core/PluginText.h"
#include "platform/TextEncoding.h"
#include "services/Hash.h"

namespace velvorin::filter {

namespace {

std::u16string Copy(const char16_t* Text) {
  // Strings the host returns are read with the same bounds as the host reads ours.
  return Text == nullptr ? std::u16string() : Utf8ToUtf16(PluginText(Text));
}

}  // namespace

void TPluginFilterBlocks::Setup(void* Data) {
  *this = TPluginFilterBlocks{};
  FMainBlock = static_cast<TPluginMainBlock*>(Data);
  // Helpers test each block for null before use, so a bare or empty main block is handled
  // downstream.
  if (FMainBlock == nullptr || FMainBlock->GetBlock == nullptr) return;
  FHostBlock = static_cast<TPluginHostBlock*>(GetBlock(PLG_BLOCK_HOST));
  FRegisterBlock = static_cast<TPluginRegisterBlock*>(GetBlock(PLG_BLOCK_REGISTER));
  FLanguageBlock = static_cast<TPluginLanguageBlock*>(GetBlock(PLG_BLOCK_LANGUAGE));
  FDialogsBlock = static_cast<TPluginDialogsBlock*>(GetBlock(PLG_BLOCK_DIALOGS));
  FDocumentBlock = GetBlock(PLG_BLOCK_DOCUMENT);
  FLayerBlock = GetBlock(PLG_BLOCK_LAYER);
  FDataAccessBlock = GetBlock(PLG_BLOCK_DATA_ACCESS);
  FMemoryBlock = static_cast<TPluginMemoryBlock*>(GetBlock(PLG_BLOCK_MEMORY));
  FSelectionBlock = GetBlock(PLG_BLOCK_SELECTION);
  FAreaIteratorBlock = GetBlock(PLG_BLOCK_AREA_ITERATOR);
  FFileLoadSaveBlock = static_cast<TPluginFileOpenSaveBlock*>(GetBlock(PLG_BLOCK_FILE_OPEN_SAVE));
  FDialogManagerBlock = GetBlock(PLG_BLOCK_DIALOG_MANAGER);
  FMenuItemBlock = GetBlock(PLG_BLOCK_MENU_ITEM);
  FPixelFetcherBlock = GetBlock(PLG_BLOCK_PIXEL_FETCHER);
  FSelectionChannelBlock = GetBlock(PLG_BLOCK_SELECTION_CHANNEL);
  FGuidesBlock = GetBlock(PLG_BLOCK_GUIDES);
  FConvertBlock = GetBlock(PLG_BLOCK_CONVERT);
}

void* TPluginFilterBlocks::GetBlock(int32_t ID) const {
  return FMainBlock != nullptr && FMainBlock->GetBlock != nullptr ? FMainBlock->GetBlock(ID) : nullptr;
}

bool TPluginFilterHelper::IsSupportedHost() const {
  const TPluginHostBlock* host = FBlocks.FHostBlock;
  // Only an ID starting "VL" with a version from 8000 to 8999 passes.
  return host != nullptr && host->GetID[0] == 'V' && host->GetID[1] == 'L' && host->GetVersion >= 8000 &&
         host->GetVersion <= 8999;
}

const char16_t* TPluginFilterHelper::_(const char* Value) {
  if (FBlocks.FLanguageBlock == nullptr || FBlocks.FLanguageBlock->Translate == nullptr) return nullptr;
  return FBlocks.FLanguageBlock->Translate(Value);
}

const char16_t* TPluginFilterHelper::Keep(std::u16string Text) {
  // The pointer stays valid only until the next Keep on this helper.
  FStringBuffer = std::move(Text);
  return FStringBuffer.c_str();
}

const char16_t* TPluginFilterHelper::_WithDots(const char* Value) {
  const char16_t* text = _(Value);
  // A null translation stays null rather than becoming a bare "...".
  return text == nullptr ? nullptr : Keep(Copy(text) + u"...");
}

const char16_t* TPluginFilterHelper::_WithMajorVersion(const char* Value) {
  const char16_t* text = _(Value);
  if (text == nullptr) return nullptr;
  // Version 8123 / 1000 gives 8, so the result reads like "Name 8.0". Without a host block the
  // major number is 0.
  const int32_t major = FBlocks.FHostBlock ? FBlocks.FHostBlock->GetVersion / 1000 : 0;
  return Keep(Copy(text) + u" " + Utf8ToUtf16(std::to_string(major)) + u".0");
}

void TPluginFilterHelper::ErrorMsg(const char* Msg) {
  if (FBlocks.FDialogsBlock == nullptr || FBlocks.FDialogsBlock->ErrorDialog == nullptr) return;
  // A missing translation copies as empty text, so the dialog still opens, with no message.
  const std::u16string text = Copy(_(Msg));
  FBlocks.FDialogsBlock->ErrorDialog(text.c_str());
}

void TPluginFilterHelper::ErrorMsg(const char* Msg, const char* Arg) {
  if (FBlocks.FDialogsBlock == nullptr || FBlocks.FDialogsBlock->ErrorDialog == nullptr) return;
  // The one "%s" of the translated message takes the translated argument; the
  // message is never used as a format of its own.
  std::u16string text = Copy(_(Msg));
  const std::u16string arg = Copy(_(Arg));
  // Only the first "%s" is replaced, and a message without one is shown unchanged.
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, arg);
  FBlocks.FDialogsBlock->ErrorDialog(text.c_str());
}

int32_t TPluginFilterHelper::FatalError(TFatalError Error) {
  static const char* const Messages[] = {"ERRORMESSAGE_UNKNOWNERROR", "ERRORMESSAGE_READERROR",
                                         "ERRORMESSAGE_WRITEERROR"};
  // The enum value indexes the table (Unknown 0, Reading 1, Writing 2), so the table must follow
  // the enum's order. The exception result is returned so callers can pass it straight back.
  ErrorMsg(Messages[static_cast<int>(Error)]);
  return PLG_RESULT_EXCEPTION;
}

TPluginSize TPluginFilterHelper::MaxDocumentSize() const {
  // Without a host block or its function, the size is reported as 0 by 0.
  if (FBlocks.FHostBlock == nullptr || FBlocks.FHostBlock->GetMaxDocumentSize == nullptr) return TPluginSize{0, 0};
  return FBlocks.FHostBlock->GetMaxDocumentSize();
}

TPluginFilter::TPluginFilter()
    : FBlocks(std::make_unique<TPluginFilterBlocks>()), FHelper(std::make_unique<TPluginFilterHelper>(*FBlocks)) {}

void TPluginFilter::SetTranslationOwner() {
  if (FBlocks->FLanguageBlock == nullptr || FBlocks->FLanguageBlock->SetDefaultOwner == nullptr) return;
  // The owner is a hash of FName's bytes, so it depends on the name a subclass sets.
  FBlocks->FLanguageBlock->SetDefaultOwner(SuperFastHash(FName.data(), static_cast<int64_t>(FName.size())));
}

int32_t TPluginFilter::Dispatch(const char* Name, uint32_t Selector, void* Data) {
  FBlocks->Setup(Data);
  // An unsupported host gets no calls from this object beyond the GetBlock lookups in Setup.
  if (!IsSupported()) return PLG_RESULT_UNSUPPORTED;
  SetTranslationOwner();
  // Registration returns before Name is read.
  if (Selector == PLG_SELECTOR_REGISTER) return RegisterPlugin();
  const std::string name = velvorin::PluginName(Name);
  switch (Selector) {
    case PLG_SELECTOR_ABOUT: return ShowAbout(name);
    case PLG_SELECTOR_EXECUTE: return Execute(name, true);
    case PLG_SELECTOR_EXECUTE_SILENT: return Execute(name, false);
    default: return HandleSelector(name, Selector);
  }
}

}  // namespace velvorin::filter
