#pragma once
// The record and rules of one tool's option panel, free of widgets: the options as a
// table of rows (what the panel shows, the range it allows, how it reads and writes the
// tool), and the update guard that keeps values from echoing between the controls and
// the tool. The option panel widget only binds controls to these rows, so the rules
// are tested without a window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "commands/interfaces/Command.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StartupShutdown.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// Raises a counter for its scope, lowered on every path out.
class TUpdateCountScope {
 public:
  explicit TUpdateCountScope(int& Count) : FCount(Count) { ++FCount; }
  ~TUpdateCountScope() { --FCount; }
  TUpdateCountScope(const TUpdateCountScope&) = delete;
  TUpdateCountScope& operator=(const TUpdateCountScope&) = delete;

 private:
  int& FCount;
};

enum class TOptionKind : uint8_t {
  Number,     // a label and a numeric box
  Check,      // a check box
  Choice,     // a label and a list of fixed items (value = item index)
  Modes,      // a group of mode buttons that behave as radio buttons (value = index)
  Action,     // a button that makes the tool do something (through the command factory)
  Separator,  // the line between groups of controls
  ApplyCancel, // the apply/cancel box of a modal tool (Set(1) applies, Set(0) cancels)
  Color,       // a colour swatch that asks for a new colour when clicked (value = 0xRRGGBB)
  Custom,      // a place for a control the panel's maker supplies (a chooser with its own binding)
  Menu         // a button whose menu chooses the value (ItemValues); its picture shows the value
};

// What only one kind of row has, one struct per kind in the order of TOptionKind.
struct TOptionNumber {
  // An angle: a dial with its number in place of the box.
  bool Dial = false;
  // A label after the box ("% width,"); it scrubs the box as the caption does.
  std::string Suffix;
  // A suffix that changes with other options ("pixels" or "%"), read at every refresh.
  std::function<std::string()> SuffixSource;
  // The box gained or lost the keyboard focus (a drag of its slider in between is one
  // edit).
  std::function<void()> OnFocusChange;
  // While the box's slider drop-down is open nothing reaches the tool; the final value
  // goes once when it closes (each step would redo costly work).
  bool ChangeOnClose = false;
};

struct TOptionCheck {
  // Index into the shared button images of a check shown as a toggle button; -1: a box.
  int Image = -1;
};

struct TOptionChoice {
  std::vector<std::string> Items;
  // The items of a list that changes (the brushes of a category), read at every
  // refresh; absent: Items.
  std::function<std::vector<std::string>()> ItemsSource;
  // Lists whose items come and go (the styles a font face offers): whether item I of
  // Items is offered now. The box lists only the offered ones; the value stays an index
  // into Items, and -1 (nothing shown) when the tool's item is not offered.
  std::function<bool(size_t)> ItemShown;
  // Font families: the drop-down shows each family's sample in its face.
  bool FontSamples = false;
};

struct TOptionModes {
  // The hint of each button.
  std::vector<std::string> Hints;
  // Indexes into the shared button images, one per button.
  std::vector<int> Images;
};

struct TOptionAction {
  // Index into the shared button images of a pictured button; -1: the caption.
  int Image = -1;
  // Actions that change no document (showing a palette), or that run a named command
  // through the factory themselves, run at once instead of inside a factory run; such a
  // button stays out of the tool's popup menu (a menu-only row stays in it).
  bool ThroughFactory = true;
  // Offered only in the tool's popup menu (no button), after a separator when
  // MenuSeparator is set.
  bool MenuOnly = false;
  bool MenuSeparator = false;
};

struct TOptionSeparator {};
struct TOptionApplyCancel {};

struct TOptionColor {
  // Asks the user for a colour, starting from the current one; the chosen colour, or
  // none when the user cancelled.
  std::function<std::optional<int32_t>(int32_t)> Ask;
};

struct TOptionCustom {};

struct TOptionMenu {
  // The items (a separator written "-"), the value each chooses (-1 for a separator)
  // and the picture of each.
  std::vector<std::string> Items;
  std::vector<int32_t> ItemValues;
  std::vector<int> Images;
  // The button's picture per value (one entry: the same for all).
  std::vector<int> ButtonImages;
  // Whether the item of a value is offered now; absent: always.
  std::function<bool(int32_t)> ValueEnabled;
  // Menus whose items come and go (the open documents): caption and value of each,
  // read as the menu opens; the captions are names, shown as they are.
  std::function<std::vector<std::pair<std::string, int32_t>>()> MenuSource;
};

using TOptionPart = std::variant<TOptionNumber, TOptionCheck, TOptionChoice, TOptionModes, TOptionAction,
                                 TOptionSeparator, TOptionApplyCancel, TOptionColor, TOptionCustom, TOptionMenu>;
static_assert(std::variant_size_v<TOptionPart> == size_t(TOptionKind::Menu) + 1, "one part per kind");

// One row of an option panel: what every row has, and the part of its kind.
struct TOptionRow {
  // The stem of the control names ("Size" gives "SizeLabel" and "SizeEdit").
  std::string Name;
  // The label text, the check box text or the button caption, untranslated.
  std::string Caption;
  std::string Hint;
  // Width of the row's box or button; 0: the panel's default.
  int Width = 0;
  // Whether the row's controls show now; absent: always.
  std::function<bool()> Visible;
  // Whether the row's controls take input now; absent: always.
  std::function<bool()> Enabled;
  // The value's range; Get reads the option from the tool now (absent for actions and
  // separators), Set writes it or runs the action.
  int32_t Min = 0;
  int32_t Max = 0;
  std::function<int32_t()> Get;
  std::function<void(int32_t)> Set;
  // The row also stands in the tool's popup menu: a Check row as one checkable item,
  // a Modes or Choice row as one item per item, checked as the value. MenuItems, when
  // given, are the menu's captions in place of the items.
  bool InMenu = false;
  std::vector<std::string> MenuItems;
  TOptionPart Part;

  TOptionKind Kind() const { return static_cast<TOptionKind>(Part.index()); }
  // The part of kind P; the row must be of that kind.
  template <class P>
  P& As() {
    return std::get<P>(Part);
  }
  // The part of kind P, or null for a row of another kind.
  template <class P>
  const P* If() const {
    return std::get_if<P>(&Part);
  }
};

// Rows of the option panels; every helper asks for the tool at each call.
TOptionRow NumberRow(std::string Name, std::string Caption, int32_t Min, int32_t Max, std::function<int32_t()> Get,
                     std::function<void(int32_t)> Set);
TOptionRow CheckRow(std::string Name, std::string Caption, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set);
TOptionRow ChoiceRow(std::string Name, std::string Caption, std::vector<std::string> Items,
                     std::function<int32_t()> Get, std::function<void(int32_t)> Set);
TOptionRow ModesRow(std::string Name, std::vector<std::string> Hints, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set);
// Items and ItemValues pair up; the value ranges over 0 .. the largest item value.
TOptionRow MenuRow(std::string Name, std::string Hint, std::vector<std::string> Items, std::vector<int32_t> ItemValues,
                   std::function<int32_t()> Get, std::function<void(int32_t)> Set);
TOptionRow ActionRow(std::string Name, std::string Caption, std::function<void()> Run);
TOptionRow SeparatorRow(std::string Name);
TOptionRow ApplyCancelRow(std::function<void()> Apply, std::function<void()> Cancel);
TOptionRow CustomRow(std::string Name);
TOptionRow ColorRow(std::string Name, std::string Caption, std::function<int32_t()> Get,
                    std::function<void(int32_t)> Set, std::function<std::optional<int32_t>(int32_t)> Ask);

// A custom keyboard shortcut of a panel: one step of a row's value (numbers and mode
// groups, which wrap around).
struct TOptionShortcut {
  uint32_t Id;  // the shortcut's target id
  std::string Row;
  int32_t Step;
};

class TOptionRows {
 public:
  TOptionRows(TToolName Tool, std::vector<TOptionRow> Rows, std::shared_ptr<ICommandFactory> CommandFactory = nullptr);

  TToolName Tool() const { return FTool; }
  const std::vector<TOptionRow>& Rows() const { return FRows; }
  // The row whose name is Name, or null.
  const TOptionRow* Find(const std::string& Name) const;
  int IndexOf(const std::string& Name) const;
  // The items a Choice, Modes or Menu row offers now.
  std::vector<std::string> Items(size_t Index) const;
  // The messages of the tool besides the common ones after which the panel reads the
  // options again (a gesture that changed them).
  std::vector<TMessageClass> RefreshMessages;

  // What the control of a row shows: the tool's value brought into the row's range.
  int32_t Value(size_t Index) const;
  bool Enabled(size_t Index) const;
  // Whether item Item of a Choice or Modes row is offered now.
  bool ItemShown(size_t Index, size_t Item) const;
  // A Color row was clicked: asks for a colour and writes the chosen one. True when the
  // tool was asked.
  bool Pick(size_t Index);
  // A control of the row changed to Value. Nothing while the guard is raised (the
  // panel is writing its own controls). Numbers are rounded and clamped, checks become
  // 0 or 1, items out of range are refused. Actions run through the command factory
  // when there is one (which refuses them while the interface is blocked); apply and
  // cancel of a modal tool go to the tool directly. True when the tool was asked.
  bool Change(size_t Index, double Value);

  // Raised while the panel writes its controls and while a change reaches the tool.
  int UpdateCount = 0;

  // The message (a TValueMessage<bool>) by which a modal tool tells that an edit began
  // or ended; while none is pending its apply/cancel box is hidden. Unset: always shown.
  std::optional<TMessageClass> EditingMessage;
  bool Editing = false;

  // What a right click of the tool over a document opens (the tool's popup).
  std::function<void()> OnPopup;

  // Messages of the tool besides RefreshMessages on which the panel acts (on the main
  // thread) before it reads the options again.
  struct TMessageAction {
    TMessageClass Class;
    std::function<void(const TMessage&)> Run;
  };
  std::vector<TMessageAction> MessageActions;
  // Run before the panel first reads the tool and again once the session is loaded:
  // brings the tool's settings to what the program offers (a font face that is not
  // installed).
  std::function<void()> CheckSettings;
  // The start-up tasks after which the panel checks and reads the settings again.
  std::vector<TStartupShutdownTask> RefreshTasks{TStartupShutdownTask::SessionInit};

  std::vector<TOptionShortcut> Shortcuts;
  // Whether the shortcuts act now (the panel's tool is active and not in use).
  std::function<bool()> ShortcutsAllowed;
  // The tool's popup menu lists the options offered there before its actions.
  bool MenuOptionsFirst = false;
  // A custom shortcut was pressed: steps its row when it is this panel's, allowed now
  // and its row is shown. True when the tool was asked.
  bool Shortcut(uint32_t Id);
  // Whether a panel of these rows does something while hidden (message actions, the
  // settings check, shortcuts: the hand's centres the view whatever the tool): such a
  // panel must exist from the start, the others may be made when their tool is first
  // chosen.
  bool ActsWhileHidden() const;

 private:
  void RunGuarded(const TOptionRow& Row, int32_t Value, bool ThroughFactory);

  TToolName FTool;
  std::vector<TOptionRow> FRows;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

}  // namespace velvorin
