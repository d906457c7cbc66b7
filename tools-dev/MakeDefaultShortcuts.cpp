// Writes the shipped keyboard shortcut set from its table (DefaultShortcuts.txt):
//   velvorin_make_default_shortcuts <table> <Velvorin Default.vks>
// Fails, writing nothing, on a line it cannot read: a misspelt target would only
// show as a shortcut that does nothing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "services/SafeFileStream.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/MenuService.h"
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

using namespace velvorin;

namespace {

// Reads the first three whitespace-separated words as kind, target and keys, and ignores anything
// after them. A line fails on fewer than three words, on an unknown kind, or on a Tool or Custom
// target that names no enum value.
bool ParseLine(const std::string& Line, TKeyboardShortcut& Shortcut) {
  std::istringstream in(Line);
  std::string kind, target, keys;
  if (!(in >> kind >> target >> keys)) return false;
  Shortcut.Value = TMenuService::TextToShortCut(keys);
  // A key text that converts to 0 counts as unreadable, so a line can never bind an empty
  // shortcut.
  if (Shortcut.Value == 0) return false;
  if (kind == "Menu") {
    Shortcut.Kind = TKeyboardShortcutKind::Menu;
    Shortcut.Id = GetShortcutIdOfName(target);
  } else if (kind == "Tool") {
    const auto tool = EnumFromName<TToolName>(target);
    // A tool only gets a shortcut when IsToolShortcutAllowed accepts it, so a known tool can still
    // fail the line.
    if (!tool || !IsToolShortcutAllowed(*tool)) return false;
    Shortcut.Kind = TKeyboardShortcutKind::Tool;
    Shortcut.Id = GetToolShortcutId(*tool);
  } else if (kind == "Custom") {
    const auto custom = EnumFromName<TKeyboardShortcutsCustom>(target);
    if (!custom) return false;
    Shortcut.Kind = TKeyboardShortcutKind::Custom;
    Shortcut.Id = GetCustomShortcutId(*custom);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velvorin_make_default_shortcuts <table> <file.vks>\n";
    return 2;
  }
  std::ifstream table(argv[1]);
  if (!table) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<TKeyboardShortcut> shortcuts;
  std::string line;
  // The line number counts every line, blank and comment ones too, so the error message points at
  // the table's own line.
  for (int number = 1; std::getline(table, line); ++number) {
    const size_t start = line.find_first_not_of(" \t\r");
    // Lines that are empty, all spaces, tabs or carriage returns, or whose first other character
    // is '#' are skipped.
    if (start == std::string::npos || line[start] == '#') continue;
    TKeyboardShortcut shortcut;
    if (!ParseLine(line, shortcut)) {
      std::cerr << argv[1] << ":" << number << ": cannot read \"" << line << "\"\n";
      // Returns before the output is even opened, so a bad table leaves the .vks file untouched.
      return 1;
    }
    shortcuts.push_back(shortcut);
  }
  std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
  TSafeFileStream out(argv[2]);
  // Commit is reached only when the writer reports success.
  if (!TKeyboardShortcutsVKSWriter(&out).WriteFile(shortcuts)) return 1;
  out.Commit();
  return 0;
}
