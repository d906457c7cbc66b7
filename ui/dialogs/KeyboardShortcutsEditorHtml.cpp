/*
 * Builds the keyboard-shortcut overview page as one HTML string by appending tab-indented lines to
 * a member buffer. Generate is the only entry point. It clears the buffer, keeps a pointer to the
 * caller's shortcut list for the length of the call, and writes the head. It then writes three
 * sections (menu commands walked from the menu bar, the allowed tools, the custom commands) and
 * the foot, hands the buffer out and resets both members. Every row goes through WriteCommandRow,
 * and its shortcut cell comes from ShortcutCell, which looks the list up by id and kind. Names are
 * escaped when a row is written; shortcut texts are escaped when the cell is made.
 */
#include "ui/dialogs/KeyboardShortcutsEditorHtml.h"

#include <QMenu>
#include <QMenuBar>
#include <array>
#include <utility>

#include "ui/controls/MenuItem.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"

namespace velvorin {

namespace {

// Each written line ends with CR LF, whatever the platform.
constexpr const char* LineBreak = "\r\n";
// Used for any shortcut cell without text: no matching shortcut, no shortcuts helper, or a helper
// that returns an empty text.
constexpr const char* EmptyCell = "&nbsp;";

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
  // The search resumes just past the inserted text, so a replacement that itself contains From is
  // not scanned again: in "&x", replacing "&" by "&amp;" at 0 resumes at 5, past the new
  // ampersand, and stops.
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
}

// The caption as the page shows it, with accelerator marks removed.
std::string TextOf(const TQDLMenuItem* Item) { return StripAccelerators(Item->text().toStdString()); }

// The item's sub-menu entries; none for a plain item.
QList<QAction*> SubEntriesOf(const TQDLMenuItem* Item) {
  return Item->menu() ? Item->menu()->actions() : QList<QAction*>{};
}

// A plain "-" caption counts as a separator, just as a real Qt separator action does.
bool IsSeparator(const TQDLMenuItem* Item) { return Item->isSeparator() || Item->text() == QLatin1String("-"); }

}  // namespace

// Each single '&' is dropped and the character after it kept; a lone '&' at the very end is
// dropped as well.
std::string StripAccelerators(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '&') {
      result += Text[i];
    } else if (i + 1 < Text.size() && Text[i + 1] == '&') {
      result += '&';
      ++i;
    }
  }
  return result;
}

std::string EscapeHtml(const std::string& Text) {
  // The ampersand first, so the entities written after it stay whole.
  static const std::array<std::pair<const char*, const char*>, 11> entities = {{{"&", "&amp;"},
                                                                                {"\"", "&quot;"},
                                                                                {"<", "&lt;"},
                                                                                {">", "&gt;"},
                                                                                {"ä", "&auml;"},
                                                                                {"Ä", "&Auml;"},
                                                                                {"ö", "&ouml;"},
                                                                                {"Ö", "&Ouml;"},
                                                                                {"ü", "&uuml;"},
                                                                                {"Ü", "&Uuml;"},
                                                                                {"ß", "&szlig;"}}};
  std::string result = Text;
  // Each pair is applied over the whole result before the next one, in table order.
  for (const auto& [from, to] : entities) ReplaceAll(result, from, to);
  return result;
}

// Actions that are not TQDLMenuItem (qobject_cast gives null) are skipped; the order of the rest
// is kept.
std::vector<const TQDLMenuItem*> MenuItemsOf(const QList<QAction*>& Actions) {
  std::vector<const TQDLMenuItem*> items;
  for (const QAction* action : Actions)
    if (const auto* item = qobject_cast<const TQDLMenuItem*>(action)) items.push_back(item);
  return items;
}

bool IsCommandItem(const TQDLMenuItem* Item) {
  // Only items whose shortcut mode is Dynamic get a row, and a separator is excluded even when its
  // mode is Dynamic.
  return Item->ShortCutMode() == TShortCutMode::Dynamic && !IsSeparator(Item);
}

TKeyboardShortcutsEditorHtml::TKeyboardShortcutsEditorHtml(
    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IKeyboardShortcutsHelper> ShortcutsHelper,
    std::shared_ptr<IKeyboardShortcutsEditorHelper> EditorHelper)
    : FLocalization(std::move(Localization)),
      FShortcutsHelper(std::move(ShortcutsHelper)),
      FEditorHelper(std::move(EditorHelper)) {}

std::string TKeyboardShortcutsEditorHtml::Translate(const char* Text) const {
  // Without a localization service the source text is used unchanged.
  return FLocalization ? FLocalization->TranslateText(Text) : std::string(Text);
}

void TKeyboardShortcutsEditorHtml::Line(int Tabs, const std::string& Text) {
  // The tabs only indent the produced HTML source; they do not affect the rendered page.
  FData.append(size_t(Tabs), '\t');
  FData += Text;
  FData += LineBreak;
}

// Needs FShortcuts to be set, which only Generate does. The first entry that matches both id and
// kind decides the cell, and later duplicates are ignored.
std::string TKeyboardShortcutsEditorHtml::ShortcutCell(TKeyboardShortcutId Id, TKeyboardShortcutKind Kind) const {
  for (const TKeyboardShortcut& shortcut : *FShortcuts) {
    if (shortcut.Id != Id || shortcut.Kind != Kind) continue;
    const std::string text = FShortcutsHelper ? FShortcutsHelper->ShortcutToText(shortcut.Value) : std::string();
    return text.empty() ? std::string(EmptyCell) : EscapeHtml(text);
  }
  return EmptyCell;
}

// Opens html, head, body and the one table that every later row goes into; WriteFoot closes them
// in reverse order.
void TKeyboardShortcutsEditorHtml::WriteHead(const std::string& Title) {
  Line(0, "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  Line(0, "<html>");
  Line(1, "<head>");
  Line(2, "<meta http-equiv=\"content-type\" content=\"text/html;charset=utf-8\">");
  Line(2, "<meta name=\"generator\" content=\"Velvorin\">");
  Line(2, "<title>" + EscapeHtml(Title) + "</title>");
  // The shortcutcols class gives the name, spacer and shortcut cells of command rows their bottom
  // border.
  Line(2,
       "<style type=\"text/css\" media=\"screen\"><!-- .shortcutcols {border-bottom: thin solid gray }.superscript { "
       "font-size:small; vertical-align:super; }body{font-family:Arial, Helvetica, Geneva, Swiss, SunSans-Normal} -->");
  Line(2, "</style>");
  Line(1, "</head>");
  Line(1, "<body bgcolor=\"#ffffff\">");
  Line(2, "<h1>" + EscapeHtml(Title) + "</h1>");
  Line(2, "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
}

// The title row spans all five table columns. The first header spans the indent and name columns,
// then comes an empty 75-wide column, then the shortcut column.
void TKeyboardShortcutsEditorHtml::WriteSectionHeading(const std::string& Title, const std::string& Column1,
                                                       const std::string& Column2) {
  Line(2, "<tr>");
  Line(3, "<td colspan=\"5\">");
  Line(3, "<h2>&nbsp;</h2><h2>" + EscapeHtml(Title) + "</h2>");
  Line(3, "</td>");
  Line(2, "</tr>");
  Line(2, "<tr>");
  Line(3, "<th colspan=\"3\" align=\"left\">" + EscapeHtml(Column1) + "</th>");
  Line(3, "<th width=\"75\"></th>");
  Line(3, "<th align=\"left\">" + EscapeHtml(Column2) + "</th>");
  Line(2, "</tr>");
}

// A grey row across all five columns names a top-level menu.
void TKeyboardShortcutsEditorHtml::WriteMenuTitleRow(const std::string& Name) {
  Line(2, "<tr>");
  Line(3, "<td colspan=\"5\" bgcolor=\"#cccccc\">" + EscapeHtml(Name) + "</td>");
  Line(2, "</tr>");
}

// A sub-menu title is indented by one 40-wide cell and spans the next three; the last cell stays
// empty.
void TKeyboardShortcutsEditorHtml::WriteSubMenuTitleRow(const std::string& Name) {
  Line(2, "<tr>");
  Line(3, "<td width=\"40\"></td>");
  Line(3, "<td colspan=\"3\">" + EscapeHtml(Name) + "</td>");
  Line(3, "<td></td>");
  Line(2, "</tr>");
}

// Shortcut is already a cell text (escaped, or "&nbsp;").
void TKeyboardShortcutsEditorHtml::WriteCommandRow(const std::string& Name, const std::string& Shortcut,
                                                   bool InSubMenu) {
  // Each row has five columns: indent, name, spacer, shortcut. In a sub-menu a second 40-wide
  // indent cell pushes the name right; otherwise the name spans both of those columns, so both
  // branches fill five columns.
  Line(2, "<tr>");
  Line(3, "<td width=\"40\"></td>");
  if (InSubMenu) {
    Line(3, "<td align=\"right\" width=\"40\">&nbsp;</td>");
    Line(3, "<td class=\"shortcutcols\">" + EscapeHtml(Name) + "</td>");
  } else {
    Line(3, "<td class=\"shortcutcols\" colspan=\"2\" valign=\"top\">" + EscapeHtml(Name) + "</td>");
  }
  Line(3, "<td class=\"shortcutcols\" width=\"75\">&nbsp;</td>");
  Line(3, "<td class=\"shortcutcols\">" + Shortcut + "</td>");
  Line(2, "</tr>");
}

// Closes table, body and html in the reverse order of WriteHead.
void TKeyboardShortcutsEditorHtml::WriteFoot() {
  Line(2, "</table>");
  Line(1, "</body>");
  Line(0, "</html>");
}

// Walks only two levels below the bar. A null bar leaves the section with just its heading.
void TKeyboardShortcutsEditorHtml::WriteMenus(const QMenuBar* Menu) {
  if (!Menu) return;
  for (const TQDLMenuItem* top : MenuItemsOf(Menu->actions())) {
    WriteMenuTitleRow(TextOf(top));
    for (const TQDLMenuItem* entry : MenuItemsOf(SubEntriesOf(top))) {
      const QList<QAction*> subEntries = SubEntriesOf(entry);
      // An entry with a sub-menu gets a title row and then its own leaf command items. Items of
      // that sub-menu that have a further sub-menu are skipped, so a third level never appears.
      if (!subEntries.isEmpty()) {
        WriteSubMenuTitleRow(TextOf(entry));
        for (const TQDLMenuItem* item : MenuItemsOf(subEntries))
          if (IsCommandItem(item) && SubEntriesOf(item).isEmpty())
            WriteCommandRow(TextOf(item), ShortcutCell(GetMenuShortcutId(item), TKeyboardShortcutKind::Menu), true);
      } else if (IsCommandItem(entry)) {
        // A plain command entry is written directly under its menu, without the sub-menu indent.
        WriteCommandRow(TextOf(entry), ShortcutCell(GetMenuShortcutId(entry), TKeyboardShortcutKind::Menu), false);
      }
    }
  }
}

std::string TKeyboardShortcutsEditorHtml::Generate(const QMenuBar* Menu,
                                                   const std::vector<TKeyboardShortcut>& Shortcuts) {
  // Clearing first lets one object produce several pages in a row.
  FData.clear();
  // The caller's list is used only during this call; the pointer is reset before returning and
  // before rethrowing.
  FShortcuts = &Shortcuts;
  const std::string title = Translate("Velvorin Keyboard Shortcuts");
  WriteHead(title);
  try {
    WriteSectionHeading(Translate("Application menu"), Translate("Command"), Translate("Shortcut"));
    WriteMenus(Menu);
    WriteSectionHeading(Translate("Tools"), Translate("Tool"), Translate("Shortcut"));
    // Covers every integer value from Unknown through Stamp; IsToolShortcutAllowed drops the tools
    // that get no row.
    for (int tool = int(TToolName::Unknown); tool <= int(TToolName::Stamp); ++tool) {
      const auto name = static_cast<TToolName>(tool);
      if (!IsToolShortcutAllowed(name)) continue;
      // The editor helper's tool name is preferred; without the helper the name comes from
      // GetToolShortcutName.
      const std::string text = FEditorHelper ? FEditorHelper->GetToolName(name) : GetToolShortcutName(name);
      WriteCommandRow(text, ShortcutCell(GetToolShortcutId(name), TKeyboardShortcutKind::Tool), false);
    }
    WriteSectionHeading(Translate("Misc command"), Translate("Command"), Translate("Shortcut"));
    // Every custom action from 0 to EnumCount minus one gets a row; none are filtered out.
    for (size_t custom = 0; custom < EnumCount<TKeyboardShortcutsCustom>(); ++custom) {
      const auto action = static_cast<TKeyboardShortcutsCustom>(custom);
      const std::string text = FEditorHelper ? FEditorHelper->GetCustomName(action) : GetCustomShortcutName(action);
      WriteCommandRow(text, ShortcutCell(GetCustomShortcutId(action), TKeyboardShortcutKind::Custom), false);
    }
  } catch (...) {
    // The page is closed whatever failed, so what was written stays readable.
    WriteFoot();
    FData.clear();
    // Both members are reset before rethrowing, so a later call starts clean and no pointer to the
    // caller's list is kept.
    FShortcuts = nullptr;
    throw;
  }
  WriteFoot();
  // A moved-from string holds a valid but unspecified value, so FData is cleared explicitly to
  // leave it empty for the next call.
  std::string result = std::move(FData);
  FData.clear();
  FShortcuts = nullptr;
  return result;
}

}  // namespace velvorin
