/*
 * Turns one keyboard event into a change of a text layer's lines and caret, and works out where
 * lines and the caret sit in document pixels using the layer's text renderer. Process asks KeyKind
 * for the key's kind, then hands it to one handler: navigation moves only the caret, while edit,
 * character and clipboard keys change the line vector the handler holds by reference. Each edit
 * converts the line to UTF-16, edits it there and stores it back as UTF-8. Each handler's return
 * value says how much to render again. The caret's line may lie past the last line, and EnsureLine
 * appends empty lines to reach it.
 */
#include "tools/text/KeyHandler.h"

#include <QChar>
#include <algorithm>
#include <cmath>

#include "platform/TextEncoding.h"
#include "platform/ui/Keys.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using Log = TLog<TTextToolKeyHandler>;
using N = TTextToolNavigationKey;
using E = TTextToolEditKey;

// Cuts by UTF-16 code units, with Units clamped to the line's length. For example, "héllo" with
// Units 2 gives "hé"; a negative Units gives an empty string.
std::string Utf8Prefix(const std::string& Line, int32_t Units) {
  const std::u16string wide = Utf8ToUtf16(Line);
  return Utf16ToUtf8(wide.substr(0, size_t(std::clamp<int32_t>(Units, 0, int32_t(wide.size())))));
}

}  // namespace

TTextToolNavigationKey NavigationKey(const TToolKeyboardEventData& Data) {
  switch (Data.Key) {
    case VK::Left:
      return N::Left;
    case VK::Right:
      return N::Right;
    case VK::Up:
      return N::Up;
    case VK::Down:
      return N::Down;
    case VK::End:
      return N::End;
    case VK::Home:
      return N::Home;
    default: return N::None;
  }
}

TTextToolEditKey EditKey(const TToolKeyboardEventData& Data) {
  switch (Data.Key) {
    case VK::Delete:
      return E::Delete;
    case VK::Tab:
      return E::Tab;
    case VK::Enter:
      return E::Return;
    case VK::Backspace:
      return E::Backspace;
    default: return E::None;
  }
}

// Only Ctrl is checked, so other held modifiers do not stop a match. Ctrl+Shift+C is still Copy.
TTextToolShortcutKey ShortcutKey(const TToolKeyboardEventData& Data) {
  if (!Data.Shift.Contains(TShiftStateItem::ssCtrl)) return TTextToolShortcutKey::None;
  switch (Data.Key) {
    case 'C':
      return TTextToolShortcutKey::Copy;
    case 'V':
      return TTextToolShortcutKey::Paste;
    case 'X':
      return TTextToolShortcutKey::Cut;
    default: return TTextToolShortcutKey::None;
  }
}

// Control, format and private-use characters, surrogate halves, unassigned code points and
// combining marks are rejected. Such key characters are never inserted.
bool IsTextCharacter(char16_t Character) {
  const QChar c(Character);
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return false;
    default: return Character != 0;
  }
}

// The order decides ties: a key that maps to navigation, edit or shortcut is never inserted as a
// character, even when it also carries a KeyChar.
TTextToolKeyKind KeyKind(const TToolKeyboardEventData& Data) {
  if (NavigationKey(Data) != N::None) return TTextToolKeyKind::Navigation;
  if (EditKey(Data) != E::None) return TTextToolKeyKind::Edit;
  if (ShortcutKey(Data) != TTextToolShortcutKey::None) return TTextToolKeyKind::Shortcut;
  if (IsTextCharacter(Data.KeyChar)) return TTextToolKeyKind::Character;
  return TTextToolKeyKind::None;
}

// --- geometry ---

TPoint GetLineOrigin(TLayerTextRenderer& Renderer, const TTextLayer& Layer, int32_t Index, bool WithAlignment) {
  const TFloatRect& at = Layer.Location();
  // The x value is the layer's left edge, minus the renderer's displacement, plus half its offset,
  // rounded up.
  int32_t x = int32_t(std::ceil(double(at.Left) - Renderer.Displacement() + Renderer.Offset() * 0.5));
  if (WithAlignment) {
    const auto& lines = Layer.TextData();
    // An index outside the lines counts as width 0, so only the alignment's offset for an empty
    // line is added.
    const float w = Index >= 0 && Index < int32_t(lines.size()) ? Renderer.TextWidth(lines[size_t(Index)]) : 0.0f;
    x += int32_t(std::ceil(Renderer.AlignmentOffset(w)));
  }
  const int32_t y = int32_t(std::floor(double(at.Top) + Renderer.Offset() + Renderer.FontHeight())) +
                    Index * int32_t(std::floor(Renderer.TextHeight("") + Renderer.LineSpacing()));
  return TPoint{x, y};
}

// The rectangle has zero height: top and bottom are both the baseline y, and its right edge is the
// origin plus the line width rounded up.
TRect GetLineRect(TLayerTextRenderer& Renderer, const TTextLayer& Layer, int32_t Index) {
  const TPoint o = GetLineOrigin(Renderer, Layer, Index, true);
  const auto& lines = Layer.TextData();
  const float w = Index >= 0 && Index < int32_t(lines.size()) ? Renderer.TextWidth(lines[size_t(Index)]) : 0.0f;
  return TRect{o.X, o.Y, o.X + int32_t(std::ceil(w)), o.Y};
}

// Returns 0 without a renderer or layer, or when the caret's line does not exist. Otherwise it
// returns the rendered width of the line's text before the caret, rounded to the nearest pixel.
int32_t TTextToolCaret::Left() const {
  if (!FRenderer || !FLayer || FLine < 0 || FLine >= int32_t(FLayer->TextData().size())) return 0;
  return int32_t(std::nearbyint(FRenderer->TextWidth(Utf8Prefix(FLayer->TextData()[size_t(FLine)], FCharacter))));
}

void TTextToolCaret::MoveTo(const TPoint& Pos) {
  Reset();
  if (!FRenderer || !FLayer || (Pos.X == 0 && Pos.Y == 0)) return;
  const TRect b = FLayer->Bounds();
  if (Pos.X < b.Left || Pos.X >= b.Right || Pos.Y < b.Top || Pos.Y >= b.Bottom) return;
  const auto& lines = FLayer->TextData();
  if (lines.empty()) return;
  // Each line owns the band from the previous edge down to its baseline plus half the line
  // spacing. A point below the last edge falls to the last line.
  int32_t line = int32_t(lines.size()) - 1;
  int32_t lower = 0;
  for (int32_t i = 0; i < int32_t(lines.size()); ++i) {
    const int32_t edge = GetLineOrigin(*FRenderer, *FLayer, i, true).Y + FRenderer->LineSpacing() / 2;
    if (lower <= Pos.Y && Pos.Y <= edge) {
      line = i;
      break;
    }
    lower = edge;
  }
  const std::u16string text = Utf8ToUtf16(lines[size_t(line)]);
  int32_t character = 0;
  int32_t left = b.Left;
  // A click selects character i when it is at or left of that character's midpoint: the width up
  // to and including i, minus half of i's own width. Example: left 100 and a first glyph 10 px
  // wide give boundary 105, so a click at 103 puts the caret before it. Past every midpoint, the
  // caret goes after the last character. An empty line gives character 0.
  for (int32_t i = 0; i < int32_t(text.size()); ++i) {
    const float upto = FRenderer->TextWidth(Utf16ToUtf8(text.substr(0, size_t(i) + 1)));
    const float one = FRenderer->TextWidth(Utf16ToUtf8(text.substr(size_t(i), 1)));
    const int32_t boundary = left + int32_t(std::ceil(upto - 0.5f * one));
    if (left <= Pos.X && Pos.X <= boundary) {
      character = i;
      break;
    }
    if (i == int32_t(text.size()) - 1) character = int32_t(text.size());
    if (i == 0) left = GetLineOrigin(*FRenderer, *FLayer, line, true).X;
  }
  MoveTo(line, character);
}

// Example: {"a", "b"} gives "a\r\nb", and an empty vector gives "".
std::string JoinTextLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\r\n" : "") + Lines[i];
  return text;
}

// --- key handler ---

std::u16string TTextToolKeyHandler::Line(int32_t Index) const {
  // An index outside the lines yields an empty string, so callers may read a missing line.
  return HasLine(Index) ? Utf8ToUtf16(FText[size_t(Index)]) : std::u16string();
}

// Index must name an existing line; nothing here checks it.
void TTextToolKeyHandler::SetLine(int32_t Index, const std::u16string& Value) { FText[size_t(Index)] = Utf16ToUtf8(Value); }

bool TTextToolKeyHandler::EnsureLine() {
  bool appended = false;
  while (!HasLine(FCaret.Line())) {
    FText.emplace_back();
    appended = true;
  }
  if (appended) FCaret.SetCharacter(0);
  return appended;
}

TTextToolChangedInfo TTextToolKeyHandler::Process(const TToolKeyboardEventData& Data) {
  switch (KeyKind(Data)) {
    case TTextToolKeyKind::Navigation: return Navigate(NavigationKey(Data));
    case TTextToolKeyKind::Edit: return Edit(EditKey(Data));
    case TTextToolKeyKind::Character: return InsertCharacter(Data.KeyChar);
    case TTextToolKeyKind::Shortcut: return Shortcut(ShortcutKey(Data));
    case TTextToolKeyKind::None: break;
  }
  // Reached only for keys KeyKind classifies as None. It logs the key code.
  Log::Warning("Unknown key kind (%d)", int(Data.Key));
  return TTextToolChangedInfo::NoChange();
}

// Every case returns NoChange because only the caret moves. Left at a line start wraps to the end
// of the previous line, and Right at a line end wraps to the start of the next. Up and Down keep
// the column, clamped to the target line: column 7 moving onto a 3-unit line lands at 3.
TTextToolChangedInfo TTextToolKeyHandler::Navigate(TTextToolNavigationKey Key) {
  const int32_t line = FCaret.Line(), character = FCaret.Character();
  switch (Key) {
    case N::Left:
      if (character == 0 && line > 0)
        FCaret.MoveTo(line - 1, int32_t(Line(line - 1).size()));
      else if (character > 0)
        FCaret.SetCharacter(character - 1);
      break;
    case N::Right: {
      if (!HasLine(line)) break;
      const int32_t length = int32_t(Line(line).size());
      if (character < length)
        FCaret.SetCharacter(character + 1);
      else if (HasLine(line + 1))
        FCaret.MoveTo(line + 1, 0);
      break;
    }
    case N::Up:
      if (line > 0) FCaret.MoveTo(line - 1, std::min(character, int32_t(Line(line - 1).size())));
      break;
    case N::Down:
      if (HasLine(line + 1)) FCaret.MoveTo(line + 1, std::min(character, int32_t(Line(line + 1).size())));
      break;
    case N::End: FCaret.SetCharacter(int32_t(Line(line).size())); break;
    case N::Home: FCaret.SetCharacter(0); break;
    case N::None: break;
  }
  return TTextToolChangedInfo::NoChange();
}

// The clipboard keys work on the whole text of the layer.
TTextToolChangedInfo TTextToolKeyHandler::Shortcut(TTextToolShortcutKey Key) {
  // Without a clipboard, every shortcut leaves text and caret untouched.
  if (!FClipboard) return TTextToolChangedInfo::NoChange();
  switch (Key) {
    case TTextToolShortcutKey::Copy:
      FClipboard->SetText(JoinTextLines(FText));
      return TTextToolChangedInfo::NoChange();
    // Cut takes every line, not a selection. It empties the text and returns the caret to 0, 0.
    case TTextToolShortcutKey::Cut:
      FClipboard->SetText(JoinTextLines(FText));
      FText.clear();
      FCaret.Reset();
      return TTextToolChangedInfo::Complete();
    case TTextToolShortcutKey::Paste: return Paste();
    case TTextToolShortcutKey::None: break;
  }
  return TTextToolChangedInfo::NoChange();
}

TTextToolChangedInfo TTextToolKeyHandler::Paste() {
  // Only text content is pasted. A lone LF in the clipboard text is not a break and stays inside
  // its line.
  if (FClipboard->GetContent() != TClipboardContent::Text) return TTextToolChangedInfo::NoChange();
  const std::string text = FClipboard->GetText();
  if (text.empty()) return TTextToolChangedInfo::NoChange();
  // Pieces between CR LF pairs; a final CR LF leaves an empty last piece.
  std::vector<std::u16string> pieces;
  for (size_t start = 0;;) {
    const size_t end = text.find("\r\n", start);
    pieces.push_back(Utf8ToUtf16(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  // An empty text gets one line first so the caret has a line to paste into.
  if (FText.empty()) {
    FText.emplace_back();
    FCaret.SetLine(0);
  }
  EnsureLine();
  const std::u16string line = Line(FCaret.Line());
  // A caret beyond the line's end inserts at the end.
  const size_t at = size_t(std::clamp<int32_t>(FCaret.Character(), 0, int32_t(line.size())));
  const std::u16string head = line.substr(0, at), tail = line.substr(at);
  if (pieces.size() == 1) {
    SetLine(FCaret.Line(), head + pieces[0] + tail);
    FCaret.SetCharacter(int32_t(head.size() + pieces[0].size()));
    return TTextToolChangedInfo::Complete();
  }
  // Example: pasting "ab\r\ncd" with the caret at 1 in "XY" leaves "Xab" and "cdY", with the caret
  // after "cd" on the new line.
  SetLine(FCaret.Line(), head + pieces[0]);
  int32_t index = FCaret.Line();
  for (size_t i = 1; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    FText.insert(FText.begin() + (++index), Utf16ToUtf8(last ? pieces[i] + tail : pieces[i]));
  }
  FCaret.MoveTo(index, int32_t(pieces.back().size()));
  return TTextToolChangedInfo::Complete();
}

// Inserts one code unit at the clamped caret position and advances the caret past it. The report
// covers only the current line.
TTextToolChangedInfo TTextToolKeyHandler::InsertCharacter(char16_t Character) {
  EnsureLine();
  std::u16string line = Line(FCaret.Line());
  const size_t at = size_t(std::clamp<int32_t>(FCaret.Character(), 0, int32_t(line.size())));
  line.insert(at, 1, Character);
  SetLine(FCaret.Line(), line);
  FCaret.SetCharacter(int32_t(at) + 1);
  return TTextToolChangedInfo::CurrentLine();
}

TTextToolChangedInfo TTextToolKeyHandler::Edit(TTextToolEditKey Key) {
  const int32_t line = FCaret.Line(), character = FCaret.Character();
  switch (Key) {
    // Inside a line, Delete removes the unit at the caret. At a line's end, it pulls the next line
    // up onto this one. The caret never moves.
    case E::Delete: {
      if (!HasLine(line)) return TTextToolChangedInfo::NoChange();
      std::u16string text = Line(line);
      if (character < int32_t(text.size())) {
        text.erase(size_t(character), 1);
        SetLine(line, text);
        return TTextToolChangedInfo::Complete();
      }
      if (!HasLine(line + 1)) return TTextToolChangedInfo::NoChange();
      SetLine(line, text + Line(line + 1));
      FText.erase(FText.begin() + line + 1);
      return TTextToolChangedInfo::Complete();
    }
    // Tab inserts two spaces. The caret advances by two from its unclamped position.
    case E::Tab:
      if (HasLine(line)) {
        std::u16string text = Line(line);
        text.insert(size_t(std::clamp<int32_t>(character, 0, int32_t(text.size()))), u"  ");
        SetLine(line, text);
      }
      FCaret.SetCharacter(character + 2);
      return TTextToolChangedInfo::CurrentLine();
    // Example: "hello" with the caret at 2 becomes "he" and "llo", with the caret at the start of
    // the new line. The caret moves before the insert, so its line is the insert index.
    case E::Return: {
      EnsureLine();
      std::u16string text = Line(FCaret.Line());
      const size_t at = size_t(std::clamp<int32_t>(FCaret.Character(), 0, int32_t(text.size())));
      const std::u16string tail = text.substr(at);
      SetLine(FCaret.Line(), text.substr(0, at));
      FCaret.MoveTo(FCaret.Line() + 1, 0);
      FText.insert(FText.begin() + FCaret.Line(), Utf16ToUtf8(tail));
      return TTextToolChangedInfo::Complete();
    }
    case E::Backspace: {
      if (line == 0 && character == 0) return TTextToolChangedInfo::NoChange();
      if (character == 0) {
        // The previous line's length is read before joining, so the caret lands on the seam. For
        // example, "ab" plus "cd" with the caret at (1, 0) gives "abcd" with the caret at (0, 2).
        const int32_t joined = int32_t(Line(line - 1).size());
        if (HasLine(line) && HasLine(line - 1)) SetLine(line - 1, Line(line - 1) + Line(line));
        if (HasLine(line)) FText.erase(FText.begin() + line);
        FCaret.MoveTo(line - 1, joined);
      } else {
        if (HasLine(line)) {
          std::u16string text = Line(line);
          if (character <= int32_t(text.size())) text.erase(size_t(character) - 1, 1);
          SetLine(line, text);
        }
        FCaret.SetCharacter(character - 1);
      }
      return TTextToolChangedInfo::Complete();
    }
    case E::None: break;
  }
  return TTextToolChangedInfo::NoChange();
}

}  // namespace velvorin
