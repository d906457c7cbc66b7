/*
 * Implements the program's layers on top of the engine's bitmap layer: pixel layers, text layers
 * rendered through one process-wide renderer, and group layers. A group keeps a list of its
 * members, and each member points back through FMaster. LinkLayer and UnlinkLayer keep both sides
 * in step, and a destroyed member or group unlinks itself. Hiding a group records each member's
 * visibility so that showing it restores them. Text is held as a list of lines, which the free
 * helpers split from and join into CR/LF text.
 */
#include "document/Layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "services/StreamHelper.h"
#include "tessel/Document.h"
#include "tessel/ItemList.h"

namespace velvorin {

namespace {

// fetch_add returns the old value, so IDs start at 0 and stay distinct across threads.
std::atomic<int32_t> LayerIDCounter{0};

TTextLayer::TTextRenderer& TextRenderer() {
  // Function-local statics give one renderer and one default font name for the whole process, made
  // on first use.
  static TTextLayer::TTextRenderer renderer;
  return renderer;
}

std::string& DefaultFontStore() {
  static std::string name = TTextLayer::DefaultFontName;
  return name;
}

// Every character at or below the space counts, control characters included.
bool IsTrimmed(char16_t C) { return C <= u' '; }

std::u16string Trim(std::u16string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && IsTrimmed(S[b])) ++b;
  while (e > b && IsTrimmed(S[e - 1])) --e;
  return std::u16string(S.substr(b, e - b));
}

}  // namespace

int32_t NewLayerID() { return LayerIDCounter.fetch_add(1); }

// ---- TPixelLayer ------------------------------------------------------------------

TPixelLayer::TPixelLayer(int32_t ID, TTesselLayerCollection* LayerCollection)
    : TTesselBitmapLayer(LayerCollection), FID(ID) {}

TPixelLayer::~TPixelLayer() {
  if (FMaster) FMaster->UnlinkLayer(this);
}

bool TPixelLayer::IsBackground() const {
  const TTesselColorFormat f = Pixel()->ColorFormat();
  return FStyle == TLayerStyle::Pixel && (f == TTesselColorFormat::RGB8 || f == TTesselColorFormat::RGB16);
}

bool TPixelLayer::IsExtendable() const {
  if (IsBackground()) return false;
  const TTesselLayerCollection* collection = LayerCollection();
  const TTesselDocument* document = collection ? collection->Document() : nullptr;
  // A non-background layer that belongs to no document can grow.
  if (!document) return true;
  const TFloatRect& l = Location();
  return !(l.Left == 0 && l.Top == 0 && Pixel()->Width() == document->Width() &&
           Pixel()->Height() == document->Height());
}

void TPixelLayer::SetOpacity(uint8_t Value) {
  if (Value == FOpacity) return;
  // Opacity is a percentage clamped to 100. 50 maps to 127.5, which rounds to 128, and 100 maps to
  // 255.
  FOpacity = Value > 100 ? 100 : Value;
  // Halves to even, as the current rounding mode does.
  Pixel()->SetMasterAlpha(static_cast<uint8_t>(std::nearbyint(double(FOpacity) * 2.55)));
}

TTesselBlendMode TPixelLayer::BlendMode() const { return Pixel()->BlendMode(); }

void TPixelLayer::SetBlendMode(TTesselBlendMode Value) {
  if (Pixel()->BlendMode() != Value) Pixel()->SetBlendMode(Value);
}

TRect TPixelLayer::Bounds() const {
  const TFloatRect& l = Location();
  // Rounds outward to whole pixels: (0.5, 1.2, 10.3, 20.0) gives (0, 1, 11, 20).
  return TRect{int32_t(std::floor(l.Left)), int32_t(std::floor(l.Top)), int32_t(std::ceil(l.Right)),
               int32_t(std::ceil(l.Bottom))};
}

bool TPixelLayer::IsTransparencyLocked() const {
  const TTesselColorFormat f = Pixel()->ColorFormat();
  // Only a bitmap with alpha can have its transparency locked, and the All lock counts as well.
  return (f == TTesselColorFormat::RGBA8 || f == TTesselColorFormat::RGBA16) &&
         (FLocking.Contains(TLayerLock::Transparency) || FLocking.Contains(TLayerLock::All));
}

void TPixelLayer::SetVisible(bool Value) {
  if (Value == Visible()) return;
  InsideUpdate(*this, [&] {
    TTesselBitmapLayer::SetVisible(Value);
    // Showing a grouped member also shows its group; hiding a member leaves the group alone.
    if (Value && FOptions.Contains(TLayerOption::Grouped) && FMaster) FMaster->SetVisible(true);
  });
}

// ---- TTextLayer -------------------------------------------------------------------

void TTextLayer::SetTextRenderer(TTextRenderer Renderer) { TextRenderer() = std::move(Renderer); }
bool TTextLayer::HasTextRenderer() { return static_cast<bool>(TextRenderer()); }
std::string TTextLayer::DefaultFont() { return DefaultFontStore(); }
void TTextLayer::SetDefaultFontName(const std::string& Value) { DefaultFontStore() = Value; }

TTextLayer::TTextLayer(int32_t ID, TTesselLayerCollection* LayerCollection) : TPixelLayer(ID, LayerCollection) {
  FStyle = TLayerStyle::Text;
  SetDefaults();
}

// A layer made as text may have been converted to another style, so these overrides check FStyle
// before falling back to the pixel rules.
bool TTextLayer::IsExtendable() const { return FStyle == TLayerStyle::Text ? false : TPixelLayer::IsExtendable(); }

bool TTextLayer::IsTransparencyLocked() const {
  return FStyle == TLayerStyle::Text ? true : TPixelLayer::IsTransparencyLocked();
}

void TTextLayer::SetDefaults() {
  FFontName = DefaultFont();
  FFontSize = 8;
  FFontStyle = TLayerFontStyle::Regular;
  FFontOptions = TLayerFontOptions{TLayerFontOption::AntiAlias};
  FFontColor = TColorRGB8{0, 0, 0};
  FFontLeading = 100;
  FFontTracking = 0;
  FTextData.clear();
  FTextAlignment = TLayerTextAlignment::Left;
  FDisplacement = 0;
}

void TTextLayer::UpdateText() {
  if (FStyle != TLayerStyle::Text) throw EInvalidOpException("Layer must be text to update text");
  // The renderer is called through a copy taken here, and the Warning option is cleared only after
  // it returns.
  const TTextRenderer renderer = TextRenderer();
  if (!renderer) throw EInvalidOpException("Font engine must be initialized to update text");
  renderer(*this);
  FOptions.Exclude(TLayerOption::Warning);
}

void TTextLayer::UpdateName() {
  std::vector<std::u16string> lines;
  bool allEmpty = true;
  for (const std::string& line : FTextData) {
    lines.push_back(Trim(Utf8ToUtf16(line)));
    if (!lines.back().empty()) allEmpty = false;
  }
  // Text made only of blank lines, or no lines at all, keeps the old name.
  if (allEmpty) return;
  constexpr size_t MaxLength = 25;
  std::u16string collected;
  collected.reserve(50);
  // Lines are joined with single spaces until 25 code units are reached; "Hello" and "  world "
  // give "Hello world".
  for (const std::u16string& line : lines) {
    collected += line;
    collected += u' ';
    if (collected.size() >= MaxLength) break;
  }
  // Trimming before the cut keeps leading blanks from using up the 25 units; trimming after it
  // keeps the name from ending in a space.
  SetName(Utf16ToUtf8(Trim(Trim(collected).substr(0, MaxLength))));
}

bool TTextLayer::ConvertTo(TLayerStyle NewStyle) {
  // Converting to a group or to the current style is refused; any other conversion resets the font
  // and text settings.
  if (NewStyle == FStyle || NewStyle == TLayerStyle::Group) return false;
  SetDefaults();
  FStyle = NewStyle;
  return true;
}

void SetTextData(std::vector<std::string>& Lines, const std::string& Text) {
  Lines.clear();
  std::string current;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      // CR, LF and CR LF each end a line, and the last piece is always pushed: "a\nb" gives two
      // lines, "a\n" gives "a" and "", and empty text gives one empty line.
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      Lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  Lines.push_back(current);
}

std::string GetTextData(const std::vector<std::string>& Lines) {
  std::string text;
  // Every line, the last included, ends in CR LF, so ["a"] gives "a\r\n", which SetTextData splits
  // back into "a" and an empty line.
  for (const std::string& line : Lines) text += line + "\r\n";
  return text;
}

void CopyTextData(const std::vector<std::string>& Source, std::vector<std::string>& Target) {
  // Without this check, clearing Target would also empty Source.
  if (&Source == &Target) return;
  Target.clear();
  Target.insert(Target.end(), Source.begin(), Source.end());
}

// ---- TGroupLayer ------------------------------------------------------------------

TGroupLayer::TGroupLayer(int32_t ID, TTesselLayerCollection* LayerCollection) : TPixelLayer(ID, LayerCollection) {
  FStyle = TLayerStyle::Group;
  FExpanded = true;
}

// UnlinkLayer erases each member from the list, so this loop ends, unlinking the last member
// first.
TGroupLayer::~TGroupLayer() {
  while (!FLinkedLayers.empty()) UnlinkLayer(FLinkedLayers.back());
}

void TGroupLayer::LinkLayer(TPixelLayer* Layer, bool CustomIndex) {
  if (!Layer || Layer == this) return;
  // A layer belongs to one group at a time, so it leaves its old group first.
  if (Layer->FMaster) Layer->FMaster->UnlinkLayer(Layer);
  Layer->FOptions.Include(TLayerOption::Grouped);
  if (FExpanded)
    Layer->FOptions.Include(TLayerOption::Expanded);
  else
    Layer->FOptions.Exclude(TLayerOption::Expanded);
  Layer->FMaster = this;
  FLinkedLayers.push_back(Layer);
  if (Color().Valid) Layer->SetColor(Color());
  // Records the member's own visibility; if the group is hidden, the member is then hidden through
  // the engine's setter, bypassing the member override.
  FLinkedVisibility[Layer->ID()] = Layer->Visible();
  if (!Visible()) Layer->TTesselBitmapLayer::SetVisible(false);
  if (CustomIndex) UpdateLinkedLayerIndex(Layer);
}

void TGroupLayer::UpdateLinkedLayerIndex(TPixelLayer* Layer) {
  const auto it = std::find(FLinkedLayers.begin(), FLinkedLayers.end(), Layer);
  if (it == FLinkedLayers.end()) return;
  const int64_t i = it - FLinkedLayers.begin();
  // With the group at index 10 and the layer at 7, k is 2, and the layer moves to list slot 2 when
  // that slot exists and differs from its current one.
  const int64_t k = int64_t(Index()) - Layer->Index() - 1;
  if (k < 0 || k == i || k >= int64_t(FLinkedLayers.size())) return;
  FLinkedLayers.erase(it);
  FLinkedLayers.insert(FLinkedLayers.begin() + k, Layer);
}

void TGroupLayer::UnlinkLayer(TPixelLayer* Layer) {
  if (!Layer) return;
  const auto it = std::find(FLinkedLayers.begin(), FLinkedLayers.end(), Layer);
  if (it != FLinkedLayers.end()) FLinkedLayers.erase(it);
  FLinkedVisibility.erase(Layer->ID());
  // A layer listed with another master keeps that master, but its options are cleared either way.
  if (Layer->FMaster == this) Layer->FMaster = nullptr;
  Layer->FOptions.Exclude(TLayerOption::Grouped).Exclude(TLayerOption::Expanded);
}

void TGroupLayer::UnlinkAll() {
  // Resets each member directly rather than through UnlinkLayer, then empties both lists once.
  for (TPixelLayer* layer : FLinkedLayers) {
    layer->FMaster = nullptr;
    layer->FOptions.Exclude(TLayerOption::Grouped).Exclude(TLayerOption::Expanded);
  }
  FLinkedVisibility.clear();
  FLinkedLayers.clear();
}

void TGroupLayer::SetVisible(bool Value) {
  if (Value == Visible()) return;
  InsideUpdate(*this, [&] {
    TTesselBitmapLayer::SetVisible(Value);
    for (TPixelLayer* layer : FLinkedLayers) {
      if (!Value) {
        // Hiding records each member's state before hiding it; showing restores that state, or
        // shows a member that has no record.
        FLinkedVisibility[layer->ID()] = layer->Visible();
        layer->TTesselBitmapLayer::SetVisible(false);
      } else {
        const auto it = FLinkedVisibility.find(layer->ID());
        layer->TTesselBitmapLayer::SetVisible(it == FLinkedVisibility.end() ? true : it->second);
      }
    }
  });
}

void TGroupLayer::SetExpanded(bool Value) {
  if (Value == FExpanded) return;
  FExpanded = Value;
  for (TPixelLayer* layer : FLinkedLayers) {
    if (Value)
      layer->FOptions.Include(TLayerOption::Expanded);
    else
      layer->FOptions.Exclude(TLayerOption::Expanded);
  }
}

int32_t TGroupLayer::LowIndex() const {
  int32_t low = Index();
  for (const TPixelLayer* layer : FLinkedLayers) low = std::min(low, layer->Index());
  return low;
}

bool TGroupLayer::GetLinkedLayerVisibility(const TPixelLayer* Layer) const {
  if (!Layer) return false;
  // The remembered visibility stands only while the group hides its members; a
  // member hidden or shown since being linked to a visible group reads as it is.
  if (Visible()) return Layer->Visible();
  // A null layer reads as hidden, and a member with no record reads as it currently is.
  const auto it = FLinkedVisibility.find(Layer->ID());
  return it != FLinkedVisibility.end() ? it->second : Layer->Visible();
}

TRect TGroupLayer::Bounds() const {
  TRect r;
  bool any = false;
  for (const TPixelLayer* layer : FLinkedLayers) {
    const TRect b = layer->Bounds();
    // The union of the members' non-empty bounds, not counting the group's own bitmap; with no
    // such members the result is an empty rectangle.
    if (b.IsEmpty()) continue;
    if (!any) {
      r = b;
      any = true;
    } else {
      r = TRect{std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
                std::max(r.Bottom, b.Bottom)};
    }
  }
  return any ? r : TRect{};
}

}  // namespace velvorin
