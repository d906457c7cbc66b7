/*
 * Holds one stroke's state: a copy of the paint settings, the brush data and its owner, the paper
 * data, per-step 16-bit opacity, grain and stroke opacity, and the active layer with its rounded
 * location. Setup fills it at a stroke's start, UpdateForPainting refreshes the per-step values,
 * and Clear empties it at the end, as the constructor and destructor also do.
 */
#include "paintcore/PaintData.h"

#include <cmath>

#include "document/DocumentData.h"
#include "document/Extender.h"

namespace velvorin {

// Maps percent to a 16-bit scale where 100 is 32768: 50 gives 16384, and 1 gives 327.68, rounded
// to 328.
uint16_t PercentTo16(int32_t Percent) { return static_cast<uint16_t>(std::nearbyint(Percent * 327.68)); }


TPaintCorePaintData::TPaintCorePaintData() : FBrushSettings(DefaultBrushSettings()) { Clear(); }

TPaintCorePaintData::~TPaintCorePaintData() { Clear(); }

void TPaintCorePaintData::Setup(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* BrushData,
                                TPaintCoreQuality Quality, TPaintCoreFeatures Features) {
  FSettings = Settings;
  FQuality = Quality;
  FPaperData = Features.Contains(TPaintCoreFeature::Grain) ? TPaintCorePaperData(FSettings.PaperData.Data())
                                                           : TPaintCorePaperData();
  FBrushData = BrushData;
  // The per-step values stay zero until the first UpdateForPainting.
  FOpacity = FGrain = FAngle = FStrokeOpacity = FImageStampIndex = 0;
  FFeatures = Features;
  FBrushSettings = FSettings.BrushSettings;
  Update();
}

// With no document or no active layer the cache is null and the location an empty rectangle.
void TPaintCorePaintData::Update() {
  if (FSettings.Document) {
    FCacheLayer = FSettings.Document->Layer()->Active();
    FCacheLayerLocation = FCacheLayer ? RoundRect(FCacheLayer->Location()) : TRect{};
  } else {
    FCacheLayer = nullptr;
    FCacheLayerLocation = TRect{};
  }
}

void TPaintCorePaintData::UpdateForPainting() {
  const TPaintCoreBrushSettings& s = FSettings.BrushSettings;
  // An absent feature gives 32768, the same as 100 percent.
  FOpacity = FFeatures.Contains(TPaintCoreFeature::Opacity) ? PercentTo16(s.Opacity_Opacity) : 32768;
  FGrain = FFeatures.Contains(TPaintCoreFeature::Grain) ? PercentTo16(s.Grain_Grain) : 32768;
  FStrokeOpacity = FFeatures.Contains(TPaintCoreFeature::StrokeAttribute) ? PercentTo16(s.Stroke_Opacity) : 32768;
  FAngle = 0;
  FImageStampIndex = 0;
  FBrushSettings = s;
  FPaperData.Update(s.Grain_Randomize != 0);
}

void TPaintCorePaintData::Clear() {
  // Ownership decides deletion: Stroke data is always deleted, Caller data only with the
  // ReleaseBrushData option, Engine data (the kept tip) never. The check reads FSettings before
  // the settings are reset below.
  const bool release = FBrushDataOwner == TBrushDataOwner::Stroke ||
                       (FBrushDataOwner == TBrushDataOwner::Caller &&
                        FSettings.Options.Contains(TPaintCorePaintSettingsOption::ReleaseBrushData));
  if (FBrushData && release) delete FBrushData;
  FBrushDataOwner = TBrushDataOwner::Caller;
  TPaintCorePaintSettingsHelper::Release(FSettings);
  FSettings = DefaultPaintSettings();
  FQuality = TPaintCoreQuality::Linear;
  FPaperData = TPaintCorePaperData();
  FBrushData = nullptr;
  FOpacity = FGrain = FAngle = FStrokeOpacity = FImageStampIndex = 0;
  FCacheLayer = nullptr;
  FCacheLayerLocation = TRect{};
}

void TPaintCorePaintData::RepaintDocument(TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) const {
  if (FSettings.RepaintDocument) FSettings.RepaintDocument(Axis, Area);
}

bool TPaintCorePaintData::TransparencyLocked() const {
  if (!FCacheLayer) return false;
  const TLayerLocking locking = FCacheLayer->Locking();
  return locking.Contains(TLayerLock::Transparency) || locking.Contains(TLayerLock::All);
}

void TPaintCorePaintData::PrepareLayer() {
  if (!FCacheLayer) return;
  if (FBrushSettings.Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color && !FCacheLayer->HasImpasto()) {
    FCacheLayer->AddImpasto();
    const TDocumentData* doc = FSettings.Document;
    // Adding impasto repaints the whole document; the rectangle is inclusive, so 800 by 600 gives
    // 0,0 to 799,599.
    RepaintDocument(PaintCoreNoAxis, TRect{0, 0, doc->Width() - 1, doc->Height() - 1});
  }
  if (ExpandLayer() && FCacheLayer->Style() == TLayerStyle::Pixel && !FCacheLayer->IsBackground()) ExtendLayer();
}

void TPaintCorePaintData::ExtendLayer() {
  TDocumentData* doc = FSettings.Document;
  TLayerExtender extender(doc, FCacheLayer->Index());
  // A selection limits the extension to its rounded bounds, otherwise the layer grows to the
  // document; after a change Update refreshes the cached location.
  const bool changed = doc->Selection()->IsPresent() ? extender.Extend(RoundRect(doc->Selection()->Location()))
                                                     : extender.ExtendToDocument();
  if (changed) Update();
}

}  // namespace velvorin
