/*
 * Connects the program's plug-in selectors to one module-wide TMosfilHost. Registration creates
 * the host from the host block's handle and the stored settings, then registers the plug-in
 * itself, its about entry, a host-quit selector, the preferences page and one entry per filter
 * module. Host quit frees the page and then the host. About, execute and preferences calls for
 * filter items are passed on to the host, while calls that name the plug-in itself are answered
 * here or refused.
 */
#include "filter/MosfilFilter.h"

#include <memory>

#include "filter/MosfilHost.h"
#include "filter/MosfilPreferencesPage.h"

namespace velvorin::filter {

namespace {

// The plug-in's own name in its about entry and box: what it does, not whose format
// it serves.
constexpr const char* FilterHostTitle = "8BF Filter Host";
constexpr const char* FilterHostDetails = "An extension module that runs 8BF image filters.";

// Module-wide state: the program keeps this library loaded from registration to
// quit and calls it from one thread at a time.
std::unique_ptr<TMosfilHost> MosfilHost;

}  // namespace

TMosfilHost* TMosfilFilter::Host() { return MosfilHost.get(); }

void TMosfilFilter::FreeHostObject() { MosfilHost.reset(); }

void TMosfilFilter::Initialize() { FName = MosfilPluginName; }

int32_t TMosfilFilter::CreateHost() {
  // A second creation while a host exists fails rather than replacing the live object.
  if (MosfilHost) return PLG_RESULT_FAILED;
  try {
    auto host = std::make_unique<TMosfilHost>();
    host->HostHandle = Blocks().FHostBlock->GetHandle;
    host->LoadSettings(Blocks());
    // The global is set only after the settings load without throwing, so a failed creation leaves
    // no half-made host behind.
    MosfilHost = std::move(host);
    return PLG_RESULT_OK;
  } catch (...) {
    return PLG_RESULT_EXCEPTION;
  }
}

int32_t TMosfilFilter::FreeHost() {
  if (!MosfilHost) return PLG_RESULT_FAILED;
  try {
    // The global is emptied before the object is destroyed, so Host() already returns null while
    // the destructor runs.
    std::unique_ptr<TMosfilHost> host = std::move(MosfilHost);
    host.reset();
    return PLG_RESULT_OK;
  } catch (...) {
    return PLG_RESULT_EXCEPTION;
  }
}

int32_t TMosfilFilter::RegisterPlugin() {
  // Any creation failure, including a host that already exists, is returned as it is, and nothing
  // is registered.
  if (const int32_t created = CreateHost(); created != PLG_RESULT_OK) return created;
  TPluginRegisterBlock* reg = Blocks().FRegisterBlock;
  if (reg == nullptr) return PLG_RESULT_EXCEPTION;
  reg->SetProperties(PLG_PROPERTY_PERMANENT | PLG_PROPERTY_NO_CACHING);
  reg->RegisterDummy(MosfilPluginName);
  const char16_t* about = Helper()._WithDots(FilterHostTitle);
  reg->RegisterAbout(MosfilPluginName, about ? about : u"");
  reg->RegisterToSelector(MosfilPluginName, PLG_SELECTOR_HOST_QUIT);
  MosfilHost->RegisterPreferencesPage(Blocks(), Helper());
  MosfilHost->RegisterFilters(Blocks(), Helper());
  return PLG_RESULT_OK;
}

int32_t TMosfilFilter::ShowAbout(const std::string& Name) {
  // Any other name is a filter item. Its about box comes from the module, and the result is OK
  // even when no host exists.
  if (Name != FName) {
    if (MosfilHost) MosfilHost->AboutFilter(Name, Blocks());
    return PLG_RESULT_OK;
  }
  TPluginDialogsBlock* dialogs = Blocks().FDialogsBlock;
  if (dialogs == nullptr || dialogs->AboutDialog == nullptr) return PLG_RESULT_OK;
  const std::u16string title = [this] {
    const char16_t* t = Helper()._WithMajorVersion(FilterHostTitle);
    return std::u16string(t ? t : u"");
  }();
  const char16_t* details = Helper()._(FilterHostDetails);
  dialogs->AboutDialog(title.c_str(), u"ABOUT_DEFAULT_COPYRIGHT", details ? details : u"");
  return PLG_RESULT_OK;
}

int32_t TMosfilFilter::Execute(const std::string& Name, bool ShowDialog) {
  // The plug-in's own entry is registered as a dummy and cannot run.
  if (Name == FName) return PLG_RESULT_UNSUPPORTED;
  if (!MosfilHost) return PLG_RESULT_UNSUPPORTED;
  return MosfilHost->ExecuteFilterItem(Name, Blocks(), Helper(), ShowDialog);
}

int32_t TMosfilFilter::HandleSelector(const std::string& Name, uint32_t Selector) {
  switch (Selector) {
    case PLG_SELECTOR_HOST_QUIT:
      // The page is created with the host pointer, so it is freed before the host.
      FreePreferencesPage(MosfilPreferencesName);
      return FreeHost();
    case PLG_SELECTOR_PREFERENCES_CREATE: return CreatePreferencesPage(Name, MosfilHost.get(), Blocks());
    case PLG_SELECTOR_PREFERENCES_FREE: return FreePreferencesPage(Name);
    case PLG_SELECTOR_PREFERENCES_APPLY: return ApplyPreferencesPage(Name, Blocks());
    default: return PLG_RESULT_UNSUPPORTED;
  }
}

}  // namespace velvorin::filter
