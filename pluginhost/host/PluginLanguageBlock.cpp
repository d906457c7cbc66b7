/*
 * Fills block 1004 with function pointers that plug-ins call to translate their texts. Those are
 * plain functions, so they reach the factory through a process-wide atomic pointer. The
 * constructor sets that pointer, and the destructor clears it only if it still points at that
 * instance. Translations come from the localization service and are stored in the shared string
 * ring, so a returned pointer lives until the ring wraps. Initialize runs at each call start: it
 * sets the default source back to 0 and refills the block.
 */
#include "pluginhost/host/PluginLanguageBlock.h"

#include "pluginhost/core/PluginCallGuard.h"
#include "pluginhost/core/PluginText.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

namespace {

std::atomic<TPluginLanguageBlockFactory*> LanguageBlockFactory{nullptr};

// Translation failures must not reach plug-in code either: a failing translation
// gives null, logged like the other blocks' failures.
const char16_t* TranslateFrom(const char* FunctionName, const char* Value, uint32_t Source) {
  if (Value == nullptr) return nullptr;
  return PluginGuardedCall<TPluginLanguageBlock>(FunctionName, static_cast<const char16_t*>(nullptr), [&] {
    TPluginLanguageBlockFactory* factory = LanguageBlockFactory.load();
    if (factory == nullptr) throw std::logic_error("No language block");
    return factory->StringBuffer().New(factory->Localization().Translate(PluginName(Value), Source));
  });
}

const char16_t* Translate(const char* Value) {
  TPluginLanguageBlockFactory* factory = LanguageBlockFactory.load();
  // Translate uses the source last set by SetDefaultOwner. Without a factory it passes 0, and
  // TranslateFrom then fails inside the guard and returns null.
  return TranslateFrom("Translate", Value, factory ? factory->DefaultSource.load() : 0);
}

const char16_t* TranslateEx(const char* Value, uint32_t Source) { return TranslateFrom("TranslateEx", Value, Source); }

int32_t SetDefaultOwner(uint32_t Source) {
  TPluginLanguageBlockFactory* factory = LanguageBlockFactory.load();
  // SetDefaultOwner runs unguarded, so it reports a missing factory as PLG_RESULT_EXCEPTION
  // instead of throwing.
  if (factory == nullptr) return PLG_RESULT_EXCEPTION;
  factory->DefaultSource = Source;
  return PLG_RESULT_OK;
}

}  // namespace

TPluginLanguageBlockFactory::TPluginLanguageBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                         std::shared_ptr<ILocalization> Localization)
    : FStringBuffer(std::move(StringBuffer)), FLocalization(std::move(Localization)) {
  // The most recently constructed factory is the one the plug-in functions reach.
  LanguageBlockFactory.store(this);
}

TPluginLanguageBlockFactory::~TPluginLanguageBlockFactory() {
  TPluginLanguageBlockFactory* self = this;
  // compare_exchange clears the pointer only if it still refers to this object, so destroying an
  // older factory does not unhook a newer one.
  LanguageBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginLanguageBlockFactory* TPluginLanguageBlockFactory::Instance() { return LanguageBlockFactory.load(); }

void TPluginLanguageBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  // Resetting the source here is why every call starts from source 0 again, whatever the previous
  // call set.
  DefaultSource = 0;
  FBlock.BlockVersion = 2;
  FBlock.CurrentID = FLocalization->LanguageCode();
  FBlock.Translate = &Translate;
  FBlock.TranslateEx = &TranslateEx;
  FBlock.SetDefaultOwner = &SetDefaultOwner;
}

}  // namespace velvorin
