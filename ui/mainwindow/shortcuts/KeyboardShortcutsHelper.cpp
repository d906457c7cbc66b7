/*
 * Connects raw key input, the shortcut set and the menu bar. A key press becomes a TKeyPress
 * (KeyPressFromEvent). GetKey resolves a layout character to a virtual key, and GetShortcut folds
 * in the modifiers, giving the value the set is searched by. The other way, UpdateMenu groups the
 * set by id and walks the menu tree, giving each item Qt key sequences and a display text spelled
 * by TMenuService.
 */
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"

#include <QMenu>
#include <QMenuBar>
#include <QString>

#include "ui/mainwindow/shortcuts/IdHelper.h"

namespace velvorin {

namespace {

// Letters, digits, white space, punctuation, separators and symbols, but no
// control characters.
bool IsPrintable(char16_t C) {
  const QChar c(C);
  // Control characters are ruled out before the other tests, so a control code never counts as
  // printable.
  if (c.category() == QChar::Other_Control) return false;
  return c.isLetterOrNumber() || c.isSpace() || c.isPunct() || c.isSymbol() || c.category() == QChar::Separator_Space ||
         c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

TKeyboardShortcutsHelper::TKeyboardShortcutsHelper(std::shared_ptr<IKeyboardShortcuts> Shortcuts,
                                                   std::shared_ptr<TMenuService> MenuService)
    : FShortcuts(std::move(Shortcuts)), FMenuService(std::move(MenuService)) {}

uint16_t TKeyboardShortcutsHelper::GetKey(uint16_t Key, char16_t KeyChar, TShiftState) {
  // A key Qt could already name wins outright; only layout keys (Key 0) are looked up by
  // character.
  if (Key != 0) return Key;
  // A missing or unprintable character yields Key, which is 0 here, meaning no usable key.
  if (KeyChar == 0 || !IsPrintable(KeyChar)) return Key;
  // Layout key names use capitals, so 'q' becomes 'Q' before the search; only ASCII letters are
  // folded.
  if (KeyChar >= u'a' && KeyChar <= u'z') KeyChar = static_cast<char16_t>(KeyChar - u'a' + u'A');
  const std::u16string text(1, KeyChar);
  for (uint16_t code = FirstLayoutKey; code <= LastLayoutKey; ++code)
    if (FMenuService->KeyNames().Name(code) == text) return code;
  // When no layout key carries the character, its code point is used as the key, for example 0x51
  // for 'Q'.
  return KeyChar;
}

TShortCut TKeyboardShortcutsHelper::GetShortcut(uint16_t Key, TShiftState Shift) {
  // Bits above the key mask are cleared, so only the modifier flags set below can appear there.
  TShortCut value = Key & ShortCutKeyMask;
  if (Shift.Contains(TShiftStateItem::ssShift)) value |= ShortCutShift;
  if (Shift.Contains(TShiftStateItem::ssAlt)) value |= ShortCutAlt;
  if (Shift.Contains(TShiftStateItem::ssCtrl)) value |= ShortCutCtrl;
  if (Shift.Contains(TShiftStateItem::ssCommand)) value |= ShortCutCommand;
  return value;
}

TKeyboardShortcutId TKeyboardShortcutsHelper::GetShortcutId(const TQDLMenuItem* MenuItem) {
  return GetMenuShortcutId(MenuItem);
}

std::string TKeyboardShortcutsHelper::ShortcutToText(TShortCut Shortcut) {
  // A value inside the layout range is a bare layout key and is shown by the layout's own name
  // instead of the menu service's spelling.
  if (Shortcut >= FirstLayoutKey && Shortcut <= LastLayoutKey)
    return QString::fromStdU16String(FMenuService->KeyNames().Name(Shortcut)).toStdString();
  const QString text = QString::fromStdString(FMenuService->ShortCutToText(Shortcut));
  const qsizetype open = text.indexOf(u'(');
  if (open >= 0 && text.contains(u')')) {
    // Takes everything after the first '(' and strips trailing ')'s: "Ctrl+(93)" gives "93", which
    // is then replaced by the character with that code, giving "Ctrl+]". Anything after the ')'
    // makes toInt fail and the text is kept.
    QString number = text.mid(open + 1);
    while (number.endsWith(u')')) number.chop(1);
    bool ok = false;
    const auto code = static_cast<uint16_t>(number.toInt(&ok));
    if (ok && code != 0) {
      QString replaced = text;
      replaced.replace(QStringLiteral("(%1)").arg(number), QString(QChar(code)));
      return replaced.toStdString();
    }
  }
  QString replaced = text;
  replaced.replace(QStringLiteral("Oem \\"), QStringLiteral(">"));
  return replaced.toStdString();
}

void TKeyboardShortcutsHelper::SetItemShortcuts(QAction* Item, const std::vector<TShortCut>& Shortcuts) {
  QList<QKeySequence> sequences;
  for (TShortCut shortcut : Shortcuts)
    if (QKeySequence sequence = FMenuService->ToKeySequence(shortcut); !sequence.isEmpty()) sequences.append(sequence);
  Item->setShortcuts(sequences);
  Item->setProperty(ShortCutTextProperty,
                    Shortcuts.empty() ? QString() : QString::fromStdString(ShortcutToText(Shortcuts.front())));
}

void TKeyboardShortcutsHelper::UpdateItems(const QList<QAction*>& Items,
                                           const std::multimap<TKeyboardShortcutId, TShortCut>& Set) {
  for (QAction* item : Items) {
    if (QMenu* menu = item->menu()) {
      // Sub-menu items only recurse, so the item that opens a sub-menu never gets a shortcut of
      // its own.
      UpdateItems(menu->actions(), Set);
      continue;
    }
    if (item->isSeparator() || item->text() == QLatin1String("-")) continue;
    // Every shortcut of the item's target works; the first one is shown.
    std::vector<TShortCut> values;
    const auto [first, last] = Set.equal_range(GetShortcutIdOfName(item->objectName().toStdString()));
    for (auto it = first; it != last; ++it) values.push_back(it->second);
    // An item whose id has no entries gets an empty list, which removes any shortcut it had
    // before.
    SetItemShortcuts(item, values);
  }
}

void TKeyboardShortcutsHelper::UpdateMenu(QMenuBar* MainMenu) {
  // Nothing to do for a missing or empty bar; the set is not even read.
  if (!MainMenu || MainMenu->actions().isEmpty()) return;
  std::multimap<TKeyboardShortcutId, TShortCut> set;
  // multimap keeps entries with equal ids in insertion order, so the first shortcut an item shows
  // is the first one for its id in the set.
  for (const TKeyboardShortcut& shortcut : FShortcuts->GetShortcuts()) set.emplace(shortcut.Id, shortcut.Value);
  UpdateItems(MainMenu->actions(), set);
}

bool TKeyboardShortcutsHelper::IsSupportedShortcut(TShortCut Shortcut) {
  return FShortcuts->FindShortcut(Shortcut) >= 0;
}

TShiftState ShiftStateFromModifiers(Qt::KeyboardModifiers Modifiers) {
  TShiftState shift;
  if (Modifiers & Qt::ShiftModifier) shift.Include(TShiftStateItem::ssShift);
  if (Modifiers & Qt::ControlModifier) shift.Include(TShiftStateItem::ssCtrl);
  if (Modifiers & Qt::AltModifier) shift.Include(TShiftStateItem::ssAlt);
  // Qt's Meta modifier stands for the Command flag of the shortcut set.
  if (Modifiers & Qt::MetaModifier) shift.Include(TShiftStateItem::ssCommand);
  return shift;
}

TKeyPress KeyPressFromEvent(const QKeyEvent& Event) {
  TKeyPress press;
  press.Shift = ShiftStateFromModifiers(Event.modifiers());
  // The keypad flag lets the keypad's keys map to their own virtual keys rather than the main
  // block's.
  press.Key = VirtualKeyFromQtKey(Event.key(), Event.modifiers() & Qt::KeypadModifier);
  if (press.Key != 0) return press;
  // Qt names the keys of printable characters by the character (capitals for
  // letters); the layout decides which virtual key that is.
  if (Event.key() >= 0x20 && Event.key() <= 0xFFFF)
    press.KeyChar = static_cast<char16_t>(Event.key());
  else if (!Event.text().isEmpty())
    press.KeyChar = Event.text().at(0).unicode();
  return press;
}

}  // namespace velvorin
