#pragma once
// User-defined palettes: each a row of command buttons (select a preset, a tool, or
// run a main-menu item) stored in a file of its own, the factory that makes their
// frames, the operations that create, rename and delete them and add or remove
// buttons, and the dialog that defines one button.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/EnumNames.h"

namespace velvorin {

class TQDLDockFrame;

enum class TCustomPaletteAction : uint8_t {
  None,
  SelectBrush,
  SelectCaptured,
  SelectPaper,
  SelectImagestamp,
  SelectGradient,
  SelectTool,
  ClickMenu
};
VELVORIN_ENUM_NAMES(TCustomPaletteAction, "None", "SelectBrush", "SelectCaptured", "SelectPaper", "SelectImagestamp",
                    "SelectGradient", "SelectTool", "ClickMenu");

// One button: what it does and its argument (a preset GUID in registry form, a tool
// name, or a menu id as an unsigned decimal number).
struct TCustomPaletteCommand {
  TCustomPaletteAction Action = TCustomPaletteAction::None;
  std::string Value;

  bool IsValid() const { return Action != TCustomPaletteAction::None && !Value.empty(); }
  friend bool operator==(const TCustomPaletteCommand&, const TCustomPaletteCommand&) = default;
};

class ICustomPalettesFactory {
 public:
  virtual ~ICustomPalettesFactory() = default;
  // New frames, one per stored custom palette; the caller owns them.
  virtual std::vector<TQDLDockFrame*> CreateAll() = 0;
  // A new palette file with Title, and its frame holding Command when that is valid;
  // null when the frame could not be made. Raises when the file cannot be written.
  virtual TQDLDockFrame* CreateNew(const std::string& Title, const TCustomPaletteCommand& Command) {
    (void)Title;
    (void)Command;
    return nullptr;
  }
};

// A custom palette frame: deleting it removes its stored file.
class ICustomPalette {
 public:
  virtual ~ICustomPalette() = default;
  virtual std::string ID() { return {}; }
  virtual std::string GetTitle() { return {}; }
  virtual void SetTitle(const std::string& Title) { (void)Title; }
  virtual void Delete() = 0;
  // False for an invalid command.
  virtual bool AddCommand(const TCustomPaletteCommand& Command) {
    (void)Command;
    return false;
  }
  // Removes the last command; false when there is none.
  virtual bool RemoveCommand() { return false; }
  virtual int32_t GetCommandCount() { return 0; }
  // Empty for an index outside the commands.
  virtual std::string GetCommandCaption(int32_t Index) {
    (void)Index;
    return {};
  }
};

// The operations behind the custom palettes' menus and the manage window; each true
// when something changed.
class IManageCustomPalettesHelper {
 public:
  virtual ~IManageCustomPalettesHelper() = default;
  virtual bool NewPalette() = 0;
  virtual bool RenamePalette(ICustomPalette& Palette) = 0;
  virtual bool DeletePalette(ICustomPalette& Palette) = 0;
  virtual bool AddCommand(ICustomPalette& Palette) = 0;
  // Puts a button of Action on a palette the user chooses (or a new one).
  virtual bool AddCommand(TCustomPaletteAction Action) = 0;
  virtual bool RemoveCommand(ICustomPalette& Palette) = 0;
};

// The button dialog; may be called from any thread (it runs on the main thread).
// Target is the id of the chosen custom palette, empty for a new palette.
class IAddCustomPaletteForm {
 public:
  virtual ~IAddCustomPaletteForm() = default;
  virtual bool Show(TCustomPaletteAction Action, std::string& Target, TCustomPaletteCommand& Command) = 0;
  virtual bool Show(std::string& Target, TCustomPaletteCommand& Command) = 0;
  virtual bool Show(TCustomPaletteCommand& Command) = 0;
};

}  // namespace velvorin
