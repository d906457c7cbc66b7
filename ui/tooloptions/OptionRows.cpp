/*
 * Builds option rows through small factory functions and answers the panel's questions about them:
 * the items a row offers, the value its control shows, whether it takes input, and whether a
 * change or a shortcut may reach the tool. Every write goes through RunGuarded, which raises
 * UpdateCount while the row's Set runs. Change, Pick and Shortcut refuse while the counter is
 * raised, so a control that the tool's setter rewrites cannot feed a second write back. Rows are
 * found by name with a linear scan, so of two rows with the same name the first wins.
 */
#include "ui/tooloptions/OptionRows.h"

#include <algorithm>
#include <cmath>

namespace velvorin {

namespace {

// A row of a kind that has a value.
TOptionRow ValueRow(std::string Name, std::string Caption, int32_t Min, int32_t Max, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set, TOptionPart Part) {
  // Shared by every kind that carries a range and Get/Set.
  TOptionRow row;
  row.Name = std::move(Name);
  row.Caption = std::move(Caption);
  row.Min = Min;
  row.Max = Max;
  row.Get = std::move(Get);
  row.Set = std::move(Set);
  row.Part = std::move(Part);
  return row;
}

TOptionRow PlainRow(std::string Name, TOptionPart Part) {
  TOptionRow row;
  row.Name = std::move(Name);
  row.Part = std::move(Part);
  return row;
}

}  // namespace

TOptionRow NumberRow(std::string Name, std::string Caption, int32_t Min, int32_t Max, std::function<int32_t()> Get,
                     std::function<void(int32_t)> Set) {
  return ValueRow(std::move(Name), std::move(Caption), Min, Max, std::move(Get), std::move(Set), TOptionNumber{});
}

TOptionRow CheckRow(std::string Name, std::string Caption, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set) {
  return ValueRow(std::move(Name), std::move(Caption), 0, 1, std::move(Get), std::move(Set), TOptionCheck{});
}

TOptionRow ChoiceRow(std::string Name, std::string Caption, std::vector<std::string> Items,
                     std::function<int32_t()> Get, std::function<void(int32_t)> Set) {
  // With no items last is -1, so Max < Min; Value copes with this by clamping to max(Min, Max).
  const auto last = static_cast<int32_t>(Items.size()) - 1;
  TOptionChoice choice;
  choice.Items = std::move(Items);
  return ValueRow(std::move(Name), std::move(Caption), 0, last, std::move(Get), std::move(Set), std::move(choice));
}

TOptionRow ModesRow(std::string Name, std::vector<std::string> Hints, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set) {
  const auto last = static_cast<int32_t>(Hints.size()) - 1;
  return ValueRow(std::move(Name), {}, 0, last, std::move(Get), std::move(Set), TOptionModes{std::move(Hints), {}});
}

TOptionRow MenuRow(std::string Name, std::string Hint, std::vector<std::string> Items, std::vector<int32_t> ItemValues,
                   std::function<int32_t()> Get, std::function<void(int32_t)> Set) {
  // The range ends at the largest item value, not at the item count: values {0, 2, 5} give 0..5,
  // and no values give 0..0.
  const int32_t last = ItemValues.empty() ? 0 : *std::max_element(ItemValues.begin(), ItemValues.end());
  TOptionMenu menu;
  menu.Items = std::move(Items);
  menu.ItemValues = std::move(ItemValues);
  TOptionRow row = ValueRow(std::move(Name), {}, 0, last, std::move(Get), std::move(Set), std::move(menu));
  row.Hint = std::move(Hint);
  return row;
}

TOptionRow ActionRow(std::string Name, std::string Caption, std::function<void()> Run) {
  TOptionRow row = PlainRow(std::move(Name), TOptionAction{});
  row.Caption = std::move(Caption);
  // An action ignores the value it is given.
  row.Set = [Run = std::move(Run)](int32_t) { Run(); };
  return row;
}

TOptionRow SeparatorRow(std::string Name) { return PlainRow(std::move(Name), TOptionSeparator{}); }

TOptionRow ApplyCancelRow(std::function<void()> Apply, std::function<void()> Cancel) {
  // There is no Get, so Value reports 0; Set(1) applies and Set(0) cancels.
  return ValueRow(
      "ApplyCancel", {}, 0, 1, nullptr,
      [Apply = std::move(Apply), Cancel = std::move(Cancel)](int32_t Value) { Value ? Apply() : Cancel(); },
      TOptionApplyCancel{});
}

TOptionRow CustomRow(std::string Name) { return PlainRow(std::move(Name), TOptionCustom{}); }

TOptionRow ColorRow(std::string Name, std::string Caption, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set, std::function<std::optional<int32_t>(int32_t)> Ask) {
  // The range 0..0xFFFFFF holds RGB without alpha.
  return ValueRow(std::move(Name), std::move(Caption), 0, 0xFFFFFF, std::move(Get), std::move(Set),
                  TOptionColor{std::move(Ask)});
}

TOptionRows::TOptionRows(TToolName Tool, std::vector<TOptionRow> Rows, std::shared_ptr<ICommandFactory> CommandFactory)
    : FTool(Tool), FRows(std::move(Rows)), FCommandFactory(std::move(CommandFactory)) {}

const TOptionRow* TOptionRows::Find(const std::string& Name) const {
  const int index = IndexOf(Name);
  return index < 0 ? nullptr : &FRows[size_t(index)];
}

int TOptionRows::IndexOf(const std::string& Name) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Name == Name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> TOptionRows::Items(size_t Index) const {
  const TOptionRow& row = FRows.at(Index);
  // ItemsSource is called anew on each call, so the list is always current.
  if (const auto* choice = row.If<TOptionChoice>()) return choice->ItemsSource ? choice->ItemsSource() : choice->Items;
  if (const auto* modes = row.If<TOptionModes>()) return modes->Hints;
  if (const auto* menu = row.If<TOptionMenu>()) return menu->Items;
  return {};
}

int32_t TOptionRows::Value(size_t Index) const {
  const TOptionRow& row = FRows.at(Index);
  // A row without Get (actions, separators, apply/cancel) shows 0.
  if (!row.Get) return 0;
  // A menu of documents chooses by document id.
  if (const auto* menu = row.If<TOptionMenu>(); menu && menu->MenuSource) return row.Get();
  if (const auto* choice = row.If<TOptionChoice>()) {
    // A changing list has no fixed range; -1 shows no item.
    if (choice->ItemsSource) return std::clamp<int32_t>(row.Get(), -1, static_cast<int32_t>(Items(Index).size()) - 1);
    if (choice->ItemShown) {
      const int32_t item = row.Get();
      // A value that is outside Items, or whose item is not offered now, shows as -1.
      const bool offered =
          item >= 0 && item < static_cast<int32_t>(choice->Items.size()) && choice->ItemShown(size_t(item));
      return offered ? item : -1;
    }
  }
  // std::clamp needs low <= high, so max(Min, Max) keeps the call valid for an empty list, whose
  // range collapses to Min.
  return std::clamp(row.Get(), row.Min, std::max(row.Min, row.Max));
}

bool TOptionRows::Enabled(size_t Index) const {
  const TOptionRow& row = FRows.at(Index);
  // A row without Enabled always takes input.
  return !row.Enabled || row.Enabled();
}

bool TOptionRows::ItemShown(size_t Index, size_t Item) const {
  const TOptionRow& row = FRows.at(Index);
  // Any item past the current items is not shown, whatever the row's kind.
  if (Item >= Items(Index).size()) return false;
  const auto* choice = row.If<TOptionChoice>();
  return !choice || !choice->ItemShown || choice->ItemShown(Item);
}

bool TOptionRows::Pick(size_t Index) {
  if (UpdateCount != 0 || Index >= FRows.size()) return false;
  const TOptionRow& row = FRows[Index];
  const auto* color = row.If<TOptionColor>();
  // Only an enabled Color row that has Ask can pick a colour.
  if (!color || !color->Ask || !Enabled(Index)) return false;
  const std::optional<int32_t> chosen = color->Ask(Value(Index));
  // A cancelled dialog returns false; a chosen colour goes through Change and its clamping like
  // any other edit.
  return chosen && Change(Index, *chosen);
}

bool TOptionRows::Change(size_t Index, double Value) {
  if (UpdateCount != 0 || Index >= FRows.size()) return false;
  const TOptionRow& row = FRows[Index];
  // NaN and infinite values are refused before they reach the rounding below.
  if (!row.Set || !std::isfinite(Value)) return false;
  switch (row.Kind()) {
    case TOptionKind::Separator:
    case TOptionKind::Custom:
      return false;
    case TOptionKind::Action:
      // An action runs through the factory only when its ThroughFactory flag is set.
      RunGuarded(row, 0, std::get<TOptionAction>(row.Part).ThroughFactory);
      return true;
    case TOptionKind::ApplyCancel:
      // A modal tool keeps the interface blocked while it edits (all but this bar), so
      // its apply and cancel go straight to the tool.
      RunGuarded(row, Value != 0 ? 1 : 0, false);
      return true;
    case TOptionKind::Check:
      RunGuarded(row, Value != 0 ? 1 : 0, false);
      return true;
    case TOptionKind::Choice:
    case TOptionKind::Modes: {
      // The value is rounded to the nearest item (1.6 gives 2); a negative index, or one ItemShown
      // rejects, is refused.
      const auto item = static_cast<int64_t>(std::llround(Value));
      if (item < 0 || !ItemShown(Index, size_t(item))) return false;
      RunGuarded(row, static_cast<int32_t>(item), false);
      return true;
    }
    case TOptionKind::Menu: {
      const auto& menu = std::get<TOptionMenu>(row.Part);
      const auto value = static_cast<int32_t>(std::llround(Value));
      // A value is known when it is in ItemValues or, for a changing menu, among MenuSource's
      // values; separators carry -1 and are refused by the value < 0 test.
      bool known = std::find(menu.ItemValues.begin(), menu.ItemValues.end(), value) != menu.ItemValues.end();
      if (menu.MenuSource)
        for (const auto& item : menu.MenuSource()) known = known || item.second == value;
      if (value < 0 || !known || (menu.ValueEnabled && !menu.ValueEnabled(value))) return false;
      RunGuarded(row, value, false);
      return true;
    }
    case TOptionKind::Number:
    case TOptionKind::Color:
      // The value is rounded first, then clamped as a double before the cast, so a huge input
      // cannot overflow int32: 16.4 gives 16, and 300 with Max 200 gives 200.
      RunGuarded(row, static_cast<int32_t>(std::clamp<double>(std::nearbyint(Value), row.Min, row.Max)), false);
      return true;
  }
  return false;
}

bool TOptionRows::ActsWhileHidden() const {
  // Any message action, a settings check or any shortcut keeps the panel working while it is
  // hidden.
  return !MessageActions.empty() || CheckSettings || !Shortcuts.empty();
}

bool TOptionRows::Shortcut(uint32_t Id) {
  for (const TOptionShortcut& shortcut : Shortcuts) {
    if (shortcut.Id != Id) continue;
    // Only the first shortcut with a matching Id is tried; it is refused while the guard is raised
    // or when ShortcutsAllowed says no.
    if (UpdateCount != 0 || (ShortcutsAllowed && !ShortcutsAllowed())) return false;
    const int index = IndexOf(shortcut.Row);
    if (index < 0) return false;
    const TOptionRow& row = FRows[size_t(index)];
    if (row.Visible && !row.Visible()) return false;
    // Start from the shown value, so a list showing -1 steps from -1.
    int32_t value = Value(size_t(index)) + shortcut.Step;
    const TOptionKind kind = row.Kind();
    if (kind == TOptionKind::Modes || kind == TOptionKind::Choice || kind == TOptionKind::Menu) {
      // A menu counts Max + 1 values; for example, -1 with a count of 3 wraps to ((-1 % 3) + 3) %
      // 3 = 2, and 3 wraps to 0.
      const auto count = kind == TOptionKind::Menu ? row.Max + 1 : static_cast<int32_t>(Items(size_t(index)).size());
      if (count == 0) return false;
      value = ((value % count) + count) % count;
    }
    // Numbers do not wrap; Change clamps them to the row's range.
    return Change(size_t(index), value);
  }
  return false;
}

void TOptionRows::RunGuarded(const TOptionRow& Row, int32_t Value, bool ThroughFactory) {
  // The guard is raised inside run, so it is also raised when the factory runs the lambda; Row is
  // captured by reference and must outlive that call.
  auto run = [this, &Row, Value] {
    TUpdateCountScope guard(UpdateCount);
    Row.Set(Value);
  };
  // An action is something the tool does to a document: the factory runs it at once,
  // with the interface blocked around it, and refuses it while it is blocked already.
  if (ThroughFactory && FCommandFactory)
    FCommandFactory->Execute(false, run);
  else
    run();
}

}  // namespace velvorin
