/*
 * Connects the document plug-ins to the host. A thin adapter forwards the file name and finished
 * documents to the host's session, and RegisterVLDPlugin fills and adds a registry item. The font
 * check is a closure over the fonts manager that text-layer reading calls to correct a face and
 * style in place. Two small helpers convert layer font styles to the fonts manager's styles and to
 * printable names.
 */
#include "files/plugins/HostServices.h"

#include "document/Layer.h"
#include "platform/EnumNames.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// Forwards each call unchanged to the host session it holds.
class THostVLDPluginSession : public IVLDPluginSession {
 public:
  explicit THostVLDPluginSession(std::shared_ptr<IPluginHostSession> Session) : FSession(std::move(Session)) {}
  std::string GetFileName() override { return FSession->GetFileName(); }
  void AddDocumentData(std::unique_ptr<TDocumentData> Document) override {
    FSession->AddDocumentData(std::move(Document));
  }

 private:
  std::shared_ptr<IPluginHostSession> FSession;
};

struct TFontCheckLog {};
using Log = TLog<TFontCheckLog>;

TFontsManagerFontStyle FontStyleOf(TLayerFontStyle Style) {
  switch (Style) {
    case TLayerFontStyle::Regular: return TFontsManagerFontStyle::Regular;
    case TLayerFontStyle::Bold: return TFontsManagerFontStyle::Bold;
    case TLayerFontStyle::Italic: return TFontsManagerFontStyle::Italic;
    case TLayerFontStyle::BoldItalic: return TFontsManagerFontStyle::BoldItalic;
  }
  // Reached only for a value outside the four named styles.
  return TFontsManagerFontStyle::Regular;
}

const char* StyleName(TLayerFontStyle Style) {
  static constexpr const char* Names[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Looks up by the enum's integer value, with 0 giving "Regular" through 3 giving "BoldItalic".
  return Names[static_cast<int>(Style)];
}

}  // namespace

std::shared_ptr<IVLDPluginSession> MakeVLDPluginSession(std::shared_ptr<IPluginHostSession> Session) {
  // A null host session gives a null plug-in session, not an adapter wrapped around null.
  return Session ? std::make_shared<THostVLDPluginSession>(std::move(Session)) : nullptr;
}

void RegisterVLDPlugin(TPluginRegistry& Registry, const std::string& Name, TPLGMain Entry, TPluginKind Kind,
                       const std::string& FileDescription) {
  TPluginEntries entries{};
  entries[static_cast<size_t>(TPluginEntry::FileDescription)] = FileDescription;
  entries[static_cast<size_t>(TPluginEntry::FileExtension)] = "vld";
  TPluginColorModes modes;
  // Both loops are inclusive: every mode from 0 through RGBAImpasto16, and below every feature
  // from 0 through Metadata, is included.
  for (int mode = 0; mode <= static_cast<int>(TPluginColorMode::RGBAImpasto16); ++mode)
    modes.Include(static_cast<TPluginColorMode>(mode));
  TPluginFeatures features;
  for (int feature = 0; feature <= static_cast<int>(TPluginFeature::Metadata); ++feature)
    features.Include(static_cast<TPluginFeature>(feature));
  auto item = std::make_unique<TPluginRegistryItem>(
      Name, Entry, Kind, TPluginProperties{TPluginProperty::NoCaching, TPluginProperty::Internal}, TPluginSelectors{},
      modes, features, entries);
  Registry.Add(item);
}

TReaderValidateFontEvent MakeInstalledFontCheck(std::shared_ptr<IFontsManager> FontsManager) {
  // With no fonts manager the returned check is empty.
  if (!FontsManager) return {};
  // The lambda holds its own shared pointer, which keeps the manager alive as long as the check.
  // Font and Style are corrected through the caller's references.
  return [FontsManager](std::string& Font, TLayerFontStyle& Style) {
    const int32_t index = FontsManager->IndexOf(Font);
    if (index < 0) {
      Log::Warning("Font %s is not installed", Font);
      Font = TTextLayer::DefaultFont();
      Style = TLayerFontStyle::Regular;
      return false;
    }
    const TFontsManagerFontStyles offered = FontsManager->GetFont(index).Styles;
    if (offered.Contains(FontStyleOf(Style))) return true;
    Log::Warning("Font %s does not support style %s", Font, StyleName(Style));
    // Italic stays only when the face offers none of the four styles. A face offering Bold and
    // Italic that is asked for BoldItalic ends up Bold, the first match in the loop's order.
    Style = TLayerFontStyle::Italic;
    for (TLayerFontStyle candidate : {TLayerFontStyle::Regular, TLayerFontStyle::Bold, TLayerFontStyle::Italic,
                                      TLayerFontStyle::BoldItalic})
      if (offered.Contains(FontStyleOf(candidate))) {
        Style = candidate;
        break;
      }
    return true;
  };
}

}  // namespace velvorin
