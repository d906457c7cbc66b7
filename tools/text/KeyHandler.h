#pragma once
// The text editing model: the caret in a text layer's lines, the key classification,
// and the key handler that turns one key into a change of the lines and of the caret
// with a report of what to render again. Characters and caret positions count UTF-16
// code units of a line; the lines stay UTF-8 in the layer. The caret's pixel geometry
// (its x offset, placing it from a point, the lines' origins) reads the layer's text
// renderer. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "commands/interfaces/Clipboard.h"
#include "document/Layer.h"
#include "document/fonts/LayerTextRenderer.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TTextToolKeyKind : uint8_t { None, Navigation, Edit, Character, Shortcut };
enum class TTextToolNavigationKey : uint8_t { None, Left, Right, Up, Down, End, Home };
enum class TTextToolEditKey : uint8_t { None, Delete, Tab, Return, Backspace };
enum class TTextToolShortcutKey : uint8_t { None, Copy, Paste, Cut };

TTextToolNavigationKey NavigationKey(const TToolKeyboardEventData& Data);
TTextToolEditKey EditKey(const TToolKeyboardEventData& Data);
TTextToolShortcutKey ShortcutKey(const TToolKeyboardEventData& Data);
// A printable character: a letter, digit, number, blank, punctuation, separator or symbol.
bool IsTextCharacter(char16_t Character);
TTextToolKeyKind KeyKind(const TToolKeyboardEventData& Data);

enum class TTextToolChangedArea : uint8_t { None, Complete, CurrentLine, Custom };

struct TTextToolChangedInfo {
  TTextToolChangedArea Area = TTextToolChangedArea::None;
  TRect Data{};
  static TTextToolChangedInfo NoChange() { return {}; }
  static TTextToolChangedInfo Complete() { return {TTextToolChangedArea::Complete, {}}; }
  static TTextToolChangedInfo CurrentLine() { return {TTextToolChangedArea::CurrentLine, {}}; }
  static TTextToolChangedInfo Custom(const TRect& R) { return {TTextToolChangedArea::Custom, R}; }
  bool IsChanged() const {
    return Area != TTextToolChangedArea::None && !(Area == TTextToolChangedArea::Custom && Data.IsEmpty());
  }
};

// Line geometry of a text layer in document pixels: a line's start on its baseline
// (with or without the alignment's shift), and its extent along the baseline.
TPoint GetLineOrigin(TLayerTextRenderer& Renderer, const TTextLayer& Layer, int32_t Index, bool WithAlignment);
TRect GetLineRect(TLayerTextRenderer& Renderer, const TTextLayer& Layer, int32_t Index);

class TTextToolCaret {
 public:
  TTextToolCaret(TLayerTextRenderer* Renderer, TTextLayer* Layer) : FRenderer(Renderer), FLayer(Layer) {}
  void Reset() { MoveTo(0, 0); }
  void MoveTo(int32_t Line, int32_t Character) {
    FLine = Line;
    FCharacter = Character;
  }
  // From a document position inside the layer's bounds; line 0, character 0 otherwise.
  void MoveTo(const TPoint& Pos);
  int32_t Line() const { return FLine; }
  int32_t Character() const { return FCharacter; }
  void SetLine(int32_t Value) { FLine = Value; }
  void SetCharacter(int32_t Value) { FCharacter = Value; }
  // The caret's x offset from its line's origin.
  int32_t Left() const;
  TLayerTextRenderer* Renderer() const { return FRenderer; }

 private:
  TLayerTextRenderer* FRenderer;
  TTextLayer* FLayer;
  int32_t FLine = 0;
  int32_t FCharacter = 0;
};

class TTextToolKeyHandler {
 public:
  // Clipboard may be null: the clipboard keys then change nothing.
  TTextToolKeyHandler(TTextToolCaret& Caret, std::vector<std::string>& Text, IClipboard* Clipboard = nullptr)
      : FCaret(Caret), FText(Text), FClipboard(Clipboard) {}
  TTextToolChangedInfo Process(const TToolKeyboardEventData& Data);

 private:
  TTextToolChangedInfo Navigate(TTextToolNavigationKey Key);
  TTextToolChangedInfo Edit(TTextToolEditKey Key);
  TTextToolChangedInfo InsertCharacter(char16_t Character);
  TTextToolChangedInfo Shortcut(TTextToolShortcutKey Key);
  TTextToolChangedInfo Paste();
  // Appends empty lines until the caret's line exists; True when it appended any.
  bool EnsureLine();
  bool HasLine(int32_t Index) const { return Index >= 0 && Index < int32_t(FText.size()); }
  std::u16string Line(int32_t Index) const;
  void SetLine(int32_t Index, const std::u16string& Value);

  TTextToolCaret& FCaret;
  std::vector<std::string>& FText;
  IClipboard* FClipboard;
};

// The lines joined with CR LF, without a break after the last one.
std::string JoinTextLines(const std::vector<std::string>& Lines);

}  // namespace velvorin
