#pragma once
// What the tool option tests share: an eraser that keeps its options and counts its
// resets, a tools registry of such tools, and a command factory that runs actions at
// once unless it is told the interface is blocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "commands/interfaces/Command.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "platform/ui/tests/TestApplication.h"
#include "tools/interfaces/EraserTool.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "tools/interfaces/SelectionTransformTool.h"
#include "tools/interfaces/ShapeTool.h"
#include "tools/interfaces/TextTool.h"
#include "tools/interfaces/Tools.h"
#include "testing/ImmediateCommandFactory.h"
#include "testing/SilentDialogs.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "services/interfaces/Messenger.h"
#include "ui/tooloptions/PresetBoxBinding.h"

namespace velvorin::tooloptions_testing {

// Each of the six setters stores its value and then increments Sets through the comma operator, so
// Sets counts writes rather than changes: setting Size to 30 twice leaves Sets at 2 even though
// Size never moved.
class TFakeEraser : public ITool, public IEraserTool, public IToolReset {
 public:
  TToolName Name() override { return TToolName::Eraser; }
  bool GetInUse() override { return InUse; }
  TEraserToolProfile GetProfile() override { return Profile; }
  void SetProfile(TEraserToolProfile Value) override { Profile = Value, ++Sets; }
  uint16_t GetSize() override { return Size; }
  void SetSize(uint16_t Value) override { Size = Value, ++Sets; }
  bool GetSizePressure() override { return SizePressure; }
  void SetSizePressure(bool Value) override { SizePressure = Value, ++Sets; }
  uint8_t GetOpacity() override { return Opacity; }
  void SetOpacity(uint8_t Value) override { Opacity = Value, ++Sets; }
  bool GetOpacityPressure() override { return OpacityPressure; }
  void SetOpacityPressure(bool Value) override { OpacityPressure = Value, ++Sets; }
  bool GetImpasto() override { return Impasto; }
  void SetImpasto(bool Value) override { Impasto = Value, ++Sets; }
  // Reset increments Resets and restores only Size to its default of 30; profile, opacity, the
  // pressure flags and impasto keep whatever a test or panel last set.
  void Reset() override {
    ++Resets;
    Size = 30;
  }

  TEraserToolProfile Profile = TEraserToolProfile::Soft;
  uint16_t Size = 30;
  bool SizePressure = false;
  uint8_t Opacity = 100;
  bool OpacityPressure = false;
  bool Impasto = false;
  bool InUse = false;
  // Both counters start at zero, so a test can compare them directly after one action.
  int Sets = 0, Resets = 0;
};

// A tool without options of its own and without a reset.
class TPlainTool : public ITool {
 public:
  // The name is fixed at construction and GetInUse is always false, so a panel never sees this
  // tool as busy.
  explicit TPlainTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

// Tests fill Tools by hand; Initialize, LoadFrom and SaveTo do nothing and report success, so
// session handling never changes the map.
class TFakeTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  // The tools come back in the map's key order, sorted by TToolName, not in the order a test
  // inserted them.
  std::vector<std::shared_ptr<ITool>> GetTools() override {
    std::vector<std::shared_ptr<ITool>> tools;
    for (auto& [name, tool] : Tools) tools.push_back(tool);
    return tools;
  }
  // GetActive resolves Active through GetTool, so it yields nullptr while Active is Unknown or
  // names a tool that is not in the map.
  std::shared_ptr<ITool> GetActive() override { return GetTool(Active); }
  void SetActive(TToolName Name) override { Active = Name; }
  // find is used instead of operator[], so asking for an absent name returns nullptr without
  // inserting an empty entry.
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    const auto it = Tools.find(Name);
    return it == Tools.end() ? nullptr : it->second;
  }
  std::map<TToolName, std::shared_ptr<ITool>> Tools;
  TToolName Active = TToolName::Unknown;
};

using testing::TImmediateCommandFactory;

// Only Content is kept; opacity always reads 100, tolerance 0 and contiguous true, and their
// setters discard what they are given.
class TFakePaintBucket : public ITool, public IPaintBucketTool {
 public:
  TToolName Name() override { return TToolName::PaintBucket; }
  bool GetInUse() override { return false; }
  TPaintBucketToolContent GetContent() override { return Content; }
  void SetContent(TPaintBucketToolContent Value) override { Content = Value; }
  uint8_t GetOpacity() override { return 100; }
  void SetOpacity(uint8_t) override {}
  uint8_t GetTolerance() override { return 0; }
  void SetTolerance(uint8_t) override {}
  bool GetContiguous() override { return true; }
  void SetContiguous(bool) override {}
  TPaintBucketToolContent Content = TPaintBucketToolContent::ForegroundColor;
};

// A shape tool that keeps its options.
class TFakeShapeTool : public ITool, public IShapeTool {
 public:
  TToolName Name() override { return TToolName::Shape; }
  bool GetInUse() override { return false; }
  bool GetNewLayer() override { return NewLayer; }
  void SetNewLayer(bool Value) override { NewLayer = Value; }
  TShapeToolShape GetShape() override { return Shape; }
  void SetShape(TShapeToolShape Value) override { Shape = Value; }
  uint8_t GetOpacity() override { return Opacity; }
  void SetOpacity(uint8_t Value) override { Opacity = Value; }
  bool GetAntiAlias() override { return AntiAlias; }
  void SetAntiAlias(bool Value) override { AntiAlias = Value; }
  bool GetFill() override { return Fill; }
  void SetFill(bool Value) override { Fill = Value; }
  uint8_t GetLineWidth() override { return LineWidth; }
  void SetLineWidth(uint8_t Value) override { LineWidth = Value; }
  uint8_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(uint8_t Value) override { CornerRadius = Value; }
  uint8_t GetPolygonPoints() override { return PolygonPoints; }
  void SetPolygonPoints(uint8_t Value) override { PolygonPoints = Value; }

  bool NewLayer = false;
  TShapeToolShape Shape = TShapeToolShape::Line;
  // Defaults: opacity 100, line width 3, corner radius 10, five polygon points, with anti-aliasing
  // and fill on.
  uint8_t Opacity = 100, LineWidth = 3, CornerRadius = 10, PolygonPoints = 5;
  bool AntiAlias = true, Fill = true;
};

// A text tool that keeps its settings, records how each size change asked for undo
// and announces its changes as the real one does.
class TFakeTextTool : public ITool, public ITextTool {
 public:
  // The messenger defaults to null, in which case Changed sends nothing.
  explicit TFakeTextTool(std::shared_ptr<IMessenger> Messenger = nullptr) : FMessenger(std::move(Messenger)) {}
  TToolName Name() override { return TToolName::Text; }
  bool GetInUse() override { return false; }
  void Start() override {}
  // Apply and Cancel only count their calls; neither touches the settings.
  void Apply() override { ++Applied; }
  void Cancel() override { ++Cancelled; }
  void Update(TTextLayer*) override {}
  void ResetFont() override {}
  std::string GetFont() override { return Font; }
  void SetFont(const std::string& Value) override { Font = Value, Changed(); }
  uint16_t GetFontSize() override { return Size; }
  // Each call appends its MergeUndo flag to SizeMerges in call order, so after two calls the
  // vector holds both flags in the order they were passed.
  void SetFontSize(uint16_t Value, bool MergeUndo) override {
    Size = Value;
    SizeMerges.push_back(MergeUndo);
    Changed();
  }
  TLayerFontStyle GetFontStyle() override { return Style; }
  void SetFontStyle(TLayerFontStyle Value) override { Style = Value, Changed(); }
  bool GetFontAntiAlias() override { return AntiAlias; }
  void SetFontAntiAlias(bool Value) override { AntiAlias = Value, Changed(); }
  TColorRGB8 GetFontColor() override { return Color; }
  void SetFontColor(const TColorRGB8& Value) override { Color = Value, Changed(); }
  // Strikeout, underline, kerning, all caps, tracking and leading read fixed values (false, 0,
  // 100), ignore writes and send no message.
  bool GetFontStrikeout() override { return false; }
  void SetFontStrikeout(bool) override {}
  bool GetFontUnderline() override { return false; }
  void SetFontUnderline(bool) override {}
  bool GetFontKerning() override { return false; }
  void SetFontKerning(bool) override {}
  bool GetFontAllCaps() override { return false; }
  void SetFontAllCaps(bool) override {}
  int16_t GetFontTracking() override { return 0; }
  void SetFontTracking(int16_t, bool) override {}
  uint16_t GetFontLeading() override { return 100; }
  void SetFontLeading(uint16_t, bool) override {}
  TLayerTextAlignment GetTextAlignment() override { return Alignment; }
  void SetTextAlignment(TLayerTextAlignment Value) override { Alignment = Value, Changed(); }

  std::string Font = "Sans";
  uint16_t Size = 24;
  TLayerFontStyle Style = TLayerFontStyle::Regular;
  bool AntiAlias = true;
  TColorRGB8 Color{};
  TLayerTextAlignment Alignment = TLayerTextAlignment::Left;
  std::vector<bool> SizeMerges;
  int Applied = 0, Cancelled = 0;

 private:
  // The message goes out after the field is stored and names this tool as sender, so a listener
  // that reads the tool back sees the new value.
  void Changed() {
    if (FMessenger) FMessenger->Send<TTextToolSettingsChangedMessage>(this);
  }
  std::shared_ptr<IMessenger> FMessenger;
};

// Either transform tool: keeps the values it is given.
template <class I, TToolName ToolName>
class TFakeTransformTool : public ITool, public I {
 public:
  // The tool name comes from the template argument, so one body serves both the layer and the
  // selection transform interfaces.
  TToolName Name() override { return ToolName; }
  bool GetInUse() override { return false; }
  TFloatPoint GetScale() override { return Scale; }
  void SetScale(const TFloatPoint& Value) override { Scale = Value; }
  TFloatPoint GetSkew() override { return Skew; }
  void SetSkew(const TFloatPoint& Value) override { Skew = Value; }
  float GetAngle() override { return Angle; }
  void SetAngle(float Value) override { Angle = Value; }
  void Apply() override { ++Applied; }
  void Cancel() override { ++Cancelled; }

  // Scale starts at (1, 1), skew at (0, 0) and angle at 0, an untransformed state.
  TFloatPoint Scale{1, 1}, Skew{0, 0};
  float Angle = 0;
  int Applied = 0, Cancelled = 0;
};
// Only Start differs between the two interfaces; this one takes a mode, which is ignored.
class TFakeLayerTransformTool : public TFakeTransformTool<ILayerTransformTool, TToolName::LayerTransform> {
 public:
  void Start(TLayerTransformToolMode) override {}
};
class TFakeSelectionTransformTool : public TFakeTransformTool<ISelectionTransformTool, TToolName::SelectionTransform> {
 public:
  void Start() override {}
};

// A font list of (face, styles) pairs in the given order.
class TFakeFonts : public IFontsManager {
 public:
  void Initialize() override {}
  int32_t Count() override { return int32_t(Fonts.size()); }
  // IndexOf gives -1 for an unknown face; converted to size_t that is the largest index, so at
  // throws std::out_of_range instead of reading outside the vector.
  TFontsManagerFont GetFont(const std::string& FaceName) override { return Fonts.at(size_t(IndexOf(FaceName))); }
  // A negative or too large index throws std::out_of_range from at.
  TFontsManagerFont GetFont(int32_t Index) override { return Fonts.at(size_t(Index)); }
  // Linear search in list order; with duplicate face names the first one wins.
  int32_t IndexOf(const std::string& FaceName) override {
    for (size_t i = 0; i < Fonts.size(); ++i)
      if (Fonts[i].FaceName == FaceName) return int32_t(i);
    return -1;
  }
  std::vector<TFontsManagerFont> Fonts;
};

// Answers with Answer when set, as a cancelled dialog otherwise.
class TFakeColorDialog : public IColorDialog {
 public:
  using IColorDialog::Show;
  // Every call is counted and its caption recorded, even when cancelled; Color is only overwritten
  // when Answer holds a value.
  bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions) override {
    ++Shown;
    LastCaption = Caption;
    if (!Answer) return false;
    Color = *Answer;
    return true;
  }
  std::optional<TColorRGB8> Answer;
  std::string LastCaption;
  int Shown = 0;
};

// Three presets 1, 2, 3 named "First", "Second", "Third"; 2 is active.
// Pictures are flat tiles, darker for higher identifiers.
struct TFakePresets {
  TGUID Active{2};
  int Sets = 0;
  std::vector<TGUID> Asked;
  // The callbacks capture this, so the TFakePresets must outlive any binding that keeps the
  // returned source.
  TPresetBoxSource Source() {
    TPresetBoxSource source;
    source.Kind = "gradient";
    source.Ids = [] { return std::vector<TGUID>{TGUID{1}, TGUID{2}, TGUID{3}}; };
    source.Name = [](const TGUID& Id, std::string& Name) {
      static const char* names[] = {"First", "Second", "Third"};
      // Identifiers outside 1..3 report no name and leave Name as it was.
      if (Id.D1 < 1 || Id.D1 > 3) return false;
      Name = names[Id.D1 - 1];
      return true;
    };
    source.GetActive = [this] { return Active; };
    // Every call counts, whether or not the identifier is listed or already active.
    source.SetActive = [this](const TGUID& Id) { Active = Id, ++Sets; };
    source.Preview = [this](const TGUID& Id, const TPreviewSettings& Settings) {
      Asked.push_back(Id);
      // Every byte of the surface is filled with 40 × D1, so id 1 gives 40, id 2 gives 80, id 3
      // gives 120; each preview request is recorded in Asked first.
      auto surface = std::make_unique<TBitmapSurface>(std::max(1, Settings.Size.cx), std::max(1, Settings.Size.cy));
      std::fill(surface->Pixels.begin(), surface->Pixels.end(), uint8_t(40 * Id.D1));
      return surface;
    };
    return source;
  }
};

// The message and notification boxes asked for, with their kinds; every box answers OK.
class TRecordedDialogs : public testing::TSilentDialogs {
 public:
  // Texts and Types grow together, one entry per box, so equal indices describe the same box.
  TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons) override {
    Texts.push_back(Message);
    Types.push_back(Type);
    return mrOk;
  }
  TModalResult NotificationBox(const std::string& Message, const std::string& Details, TMsgDlgType Type,
                               TMsgDlgButtons) override {
    // A notification is recorded as its message and details joined by " | ", so "Saved" with
    // details "3 files" becomes "Saved | 3 files".
    Texts.push_back(Message + " | " + Details);
    Types.push_back(Type);
    return mrOk;
  }
  std::vector<std::string> Texts;
  std::vector<TMsgDlgType> Types;
};

// Keeps styles and sizes per kind as the program's service does, and records what the
// boxes asked of it.
class TFakeSelectorHelper : public IPresetManagerSelectorHelper {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void ShowPopupMenu(QWidget* Owner, TPresetManagerSelector Selector) override { Menus.push_back({Owner, Selector}); }
  // A selector with no stored style reads as List.
  TQDLPresetViewStyle GetStyle(TPresetManagerSelector Selector) override {
    const auto it = Styles.find(Selector);
    return it == Styles.end() ? TQDLPresetViewStyle::List : it->second;
  }
  void SetStyle(TPresetManagerSelector Selector, TQDLPresetViewStyle Value) override { Styles[Selector] = Value; }
  TPresetSelectorSize GetSize(TPresetManagerSelector Selector) override {
    const auto it = Sizes.find(Selector);
    // A selector with no stored size reads as 255 by 226.
    return it == Sizes.end() ? TPresetSelectorSize{255, 226} : it->second;
  }
  void SetSize(TPresetManagerSelector Selector, TPresetSelectorSize Value) override { Sizes[Selector] = Value; }
  TSize GetMinSize(TPresetManagerSelector Selector) override {
    // The Category selector needs at least 340 by 156; every other selector needs 185 by 120.
    return Selector == TPresetManagerSelector::Category ? TSize{340, 156} : TSize{185, 120};
  }
  // AsCommand only records the selector; nothing else changes.
  void AsCommand(TPresetManagerSelector Selector) override { Commands.push_back(Selector); }
  // The hint is "Hint " followed by EnumName of the selector.
  std::string GetHint(TPresetManagerSelector Selector) override { return std::string("Hint ") + EnumName(Selector); }

  std::map<TPresetManagerSelector, TQDLPresetViewStyle> Styles;
  std::map<TPresetManagerSelector, TPresetSelectorSize> Sizes;
  std::vector<std::pair<QWidget*, TPresetManagerSelector>> Menus;
  std::vector<TPresetManagerSelector> Commands;
};

// A named item without data; papers add their adjustments.
template <class TItemBase>
class TFakeItem : public TItemBase {
 public:
  // Read-only is always false and GetData always null; only the identifier and the name are real.
  TFakeItem(TGUID Id, std::string Name) : FId(Id), FName(std::move(Name)) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override { FName = Value; }
  bool IsReadOnly() override { return false; }
  std::shared_ptr<TPaintCoreBuffer> GetData() override { return nullptr; }

 private:
  TGUID FId;
  std::string FName;
};

class TFakePaperItem : public TFakeItem<IPaperItem> {
 public:
  using TFakeItem::TFakeItem;
  std::shared_ptr<TPaintCoreBuffer> GetRawData() override { return nullptr; }
  float GetScale() override { return Scale; }
  int16_t GetContrast() override { return Contrast; }
  int16_t GetBrightness() override { return Brightness; }
  bool GetInvert() override { return Invert; }
  // Defaults: scale 1, contrast and brightness 0, not inverted; AdjustActiveItem in the paper
  // library writes these fields.
  float Scale = 1.0f;
  int16_t Contrast = 0, Brightness = 0;
  bool Invert = false;
};

// Items with ids {1}, {2}, {3}; the active item is announced with the library's message.
template <class TLibraryBase, class TItemBase, class TActiveMessage, class TItem = TFakeItem<TItemBase>>
class TFakeItemLibrary : public TLibraryBase {
 public:
  // Three items are built with identifiers 1, 2, 3 and names "Chalk", "Sponge", "Canvas" in that
  // order; Active starts at 1.
  explicit TFakeItemLibrary(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {
    const char* names[] = {"Chalk", "Sponge", "Canvas"};
    for (uint32_t i = 0; i < 3; ++i) List.push_back(std::make_shared<TItem>(TGUID{i + 1}, names[i]));
  }
  bool LoadPresets(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void Clear() override {}
  TGUID GetActiveItem() override { return Active; }
  // An identifier that is not in List is ignored: no change, no count, no message; setting the
  // already active item still counts and sends.
  void SetActiveItem(const TGUID& Value) override {
    if (!GetItem(Value)) return;
    Active = Value;
    ++Sets;
    if (FMessenger) FMessenger->Send<TActiveMessage>(this, Value);
  }
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID&) override {}
  // Builds a new vector of base-interface pointers sharing ownership with List.
  std::vector<std::shared_ptr<TItemBase>> Items() override { return {List.begin(), List.end()}; }
  std::shared_ptr<TItemBase> GetItem(const TGUID& Value) override { return Find(Value); }
  // The flag is ignored; the result is null until a test sets ActiveData.
  std::shared_ptr<const TPaintCoreBuffer> GetActiveItemData(bool) override { return ActiveData; }
  TGUID AddItem(const TGUID&, const std::string&, const TPaintCoreBuffer&) override { return {}; }

  // The active item's data as a test sets it (the sizes only).
  std::shared_ptr<TPaintCoreBuffer> ActiveData;

  // Find returns the item's own type rather than the interface, so the paper library can write the
  // adjustment fields.
  std::shared_ptr<TItem> Find(const TGUID& Value) {
    for (const auto& item : List)
      if (item->Id() == Value) return item;
    return nullptr;
  }

  std::vector<std::shared_ptr<TItem>> List;
  TGUID Active{1};
  int Sets = 0;

 protected:
  std::shared_ptr<IMessenger> FMessenger;
};

using TFakeCapturedLibrary = TFakeItemLibrary<ICapturedLibrary, ICapturedItem, TCapturedLibraryActiveChangedMessage>;

class TFakePaperLibrary
    : public TFakeItemLibrary<IPaperLibrary, IPaperItem, TPaperLibraryActiveChangedMessage, TFakePaperItem> {
 public:
  using TFakeItemLibrary::AddItem;
  using TFakeItemLibrary::TFakeItemLibrary;
  // Adds nothing and returns an empty identifier.
  TGUID AddItem(const TGUID&, const std::string&, const TPaintCoreBuffer&, float, int16_t, int16_t, bool) override {
    return {};
  }
  // Writes the four adjustments into the active item and then announces a data change for it; if
  // Active matches no item nothing is written, counted or sent.
  void AdjustActiveItem(float Scale, int16_t Contrast, int16_t Brightness, bool Invert) override {
    const auto item = Find(Active);
    if (!item) return;
    item->Scale = Scale, item->Contrast = Contrast, item->Brightness = Brightness, item->Invert = Invert;
    ++Adjusts;
    if (FMessenger) FMessenger->Send<TPaperItemChangedMessage>(this, Active, TPresetItemChangedContent::Data);
  }
  int Adjusts = 0;
};

// Pictures of a grey shade by the id's first number, with a darker frame.
class TShadePreview : public IPresetPreview {
 public:
  // Border pixels are 60; inside, grey is 90 + 50 × (D1 mod 4) + ((x + y) mod 16) × 3, since % and
  // * bind left to right: for D1 = 1 at x = 3, y = 4 that is 90 + 50 + 21 = 161. Each pixel takes
  // four bytes, the first three grey and the fourth 255.
  static std::unique_ptr<TBitmapSurface> Shade(const TGUID& Id, const TPreviewSettings& Settings) {
    const int width = std::max(1, Settings.Size.cx), height = std::max(1, Settings.Size.cy);
    auto surface = std::make_unique<TBitmapSurface>(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        const auto grey = uint8_t(edge ? 60 : 90 + 50 * (Id.D1 % 4) + (x + y) % 16 * 3);
        uint8_t* p = &surface->Pixels[size_t(y * width + x) * 4];
        p[0] = p[1] = p[2] = grey;
        p[3] = 255;
      }
    return surface;
  }
  // The brush preview is shaded by its second identifier; the first is ignored.
  std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID&, const TGUID& V, const TPreviewSettings& S) override {
    return Shade(V, S);
  }
  // Every other preview kind is shaded by its one identifier, so one id gives the same picture in
  // any kind.
  std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID& I, const TPreviewSettings& S) override {
    return Shade(I, S);
  }
};

}  // namespace velvorin::tooloptions_testing
