/*
 * Provides an in-memory fonts list, a text tool whose settings live in public fields, and a tools
 * registry that offers only that tool. Each text setter records a call string in Calls and, when a
 * messenger was given, sends TTextToolSettingsChangedMessage, so a test can check both what the
 * palette asked for and that the change was heard. Setters that go through Set do nothing when the
 * value is unchanged; ResetFont and SetFontColor always record. The registry hands back the same
 * tool from GetTools and GetActive.
 */
#pragma once
// A fonts service with three families and a text tool that keeps its settings and
// announces every change as the program's does, for the Text palette's tests and
// its gallery picture.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "document/fonts/interfaces/FontsManager.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/TextTool.h"

namespace velvorin::testing {

class TFakeFonts : public IFontsManager {
  using S = TFontsManagerFontStyle;

 public:
  // Listed as Gamma, Beta, Alpha, so index order differs from name order; Gamma lists no styles,
  // and Beta, the tool's default font, lists all four.
  std::vector<TFontsManagerFont> Fonts{{"Gamma", {}},
                                       {"Beta", {S::Regular, S::Bold, S::Italic, S::BoldItalic}},
                                       {"Alpha", {S::Regular, S::Bold}}};
  void Initialize() override {}
  int32_t Count() override { return int32_t(Fonts.size()); }
  // An unknown name makes IndexOf return -1; converted to size_t that is past the end, so at
  // throws std::out_of_range.
  TFontsManagerFont GetFont(const std::string& FaceName) override { return Fonts.at(size_t(IndexOf(FaceName))); }
  TFontsManagerFont GetFont(int32_t Index) override { return Fonts.at(size_t(Index)); }
  // Compares through QString ignoring case, so "beta" gives 1; no match gives -1.
  int32_t IndexOf(const std::string& FaceName) override {
    for (size_t i = 0; i < Fonts.size(); ++i)
      if (QString::fromStdString(Fonts[i].FaceName).compare(QString::fromStdString(FaceName), Qt::CaseInsensitive) == 0)
        return int32_t(i);
    return -1;
  }
};

// Keeps the settings; every change announces itself, and numeric changes log
// whether they merge.
class TFakeTextTool : public ITool, public ITextTool {
 public:
  explicit TFakeTextTool(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  TToolName Name() override { return TToolName::Text; }
  bool GetInUse() override { return false; }
  void Start() override {}
  void Apply() override {}
  void Cancel() override {}
  void Update(TTextLayer*) override {}
  // Replaces every field, Calls included, with a fresh tool's defaults but keeps the colour; Calls
  // then holds only "ResetFont", and the change is announced even when nothing differed.
  void ResetFont() override {
    const TColorRGB8 color = Color;
    *this = TFakeTextTool(FMessenger);
    Color = color;
    Changed("ResetFont");
  }
  std::string GetFont() override { return Font; }
  void SetFont(const std::string& Value) override { Set(Font, Value, "SetFont " + Value); }
  uint16_t GetFontSize() override { return Size; }
  void SetFontSize(uint16_t Value, bool MergeUndo) override { Set(Size, Value, Numeric("SetFontSize", Value, MergeUndo)); }
  TLayerFontStyle GetFontStyle() override { return Style; }
  void SetFontStyle(TLayerFontStyle Value) override { Set(Style, Value, "SetFontStyle " + std::to_string(int(Value))); }
  bool GetFontAntiAlias() override { return AntiAlias; }
  void SetFontAntiAlias(bool Value) override { Set(AntiAlias, Value, Flag("SetFontAntiAlias", Value)); }
  TColorRGB8 GetFontColor() override { return Color; }
  // Unlike the setters that use Set, this records and announces even when the colour is the same.
  void SetFontColor(const TColorRGB8& Value) override {
    Color = Value;
    Changed("SetFontColor");
  }
  bool GetFontStrikeout() override { return Strikeout; }
  void SetFontStrikeout(bool Value) override { Set(Strikeout, Value, Flag("SetFontStrikeout", Value)); }
  bool GetFontUnderline() override { return Underline; }
  void SetFontUnderline(bool Value) override { Set(Underline, Value, Flag("SetFontUnderline", Value)); }
  bool GetFontKerning() override { return Kerning; }
  void SetFontKerning(bool Value) override { Set(Kerning, Value, Flag("SetFontKerning", Value)); }
  bool GetFontAllCaps() override { return AllCaps; }
  void SetFontAllCaps(bool Value) override { Set(AllCaps, Value, Flag("SetFontAllCaps", Value)); }
  int16_t GetFontTracking() override { return Tracking; }
  void SetFontTracking(int16_t Value, bool MergeUndo) override {
    Set(Tracking, Value, Numeric("SetFontTracking", Value, MergeUndo));
  }
  uint16_t GetFontLeading() override { return Leading; }
  void SetFontLeading(uint16_t Value, bool MergeUndo) override {
    Set(Leading, Value, Numeric("SetFontLeading", Value, MergeUndo));
  }
  TLayerTextAlignment GetTextAlignment() override { return Alignment; }
  void SetTextAlignment(TLayerTextAlignment Value) override {
    Set(Alignment, Value, "SetTextAlignment " + std::to_string(int(Value)));
  }

  // Beta is in TFakeFonts and lists Italic, so the default font and style match one font entry.
  std::string Font = "Beta";
  uint16_t Size = 24;
  TLayerFontStyle Style = TLayerFontStyle::Italic;
  bool AntiAlias = true, Strikeout = false, Underline = true, Kerning = false, AllCaps = false;
  TColorRGB8 Color{30, 20, 10};
  int16_t Tracking = 3;
  uint16_t Leading = 120;
  TLayerTextAlignment Alignment = TLayerTextAlignment::Center;
  // One string per recorded change, oldest first; only ResetFont clears it.
  std::vector<std::string> Calls;

 private:
  template <class T>
  void Set(T& Field, const T& Value, const std::string& Call) {
    // An equal value returns here: no entry in Calls and no message.
    if (Field == Value) return;
    Field = Value;
    Changed(Call);
  }
  void Changed(const std::string& Call) {
    Calls.push_back(Call);
    // Without a messenger only Calls is written.
    if (FMessenger) FMessenger->Send<TTextToolSettingsChangedMessage>(this);
  }
  // Numeric("SetFontTracking", -5, false) gives "SetFontTracking -5 new"; with Merge true the tail
  // is " merge".
  static std::string Numeric(const char* Name, int Value, bool Merge) {
    return std::string(Name) + " " + std::to_string(Value) + (Merge ? " merge" : " new");
  }
  // Flag("SetFontKerning", true) gives "SetFontKerning on".
  static std::string Flag(const char* Name, bool Value) { return std::string(Name) + (Value ? " on" : " off"); }
  std::shared_ptr<IMessenger> FMessenger;
};

class TTextToolOnly : public ITools {
 public:
  explicit TTextToolOnly(std::shared_ptr<ITool> Tool) : FTool(std::move(Tool)) {}
  void Initialize() override {}
  // Session loading and saving succeed without reading or writing anything.
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {FTool}; }
  std::shared_ptr<ITool> GetActive() override { return FTool; }

 private:
  std::shared_ptr<ITool> FTool;
};

}  // namespace velvorin::testing
