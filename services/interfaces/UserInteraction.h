#pragma once
// Counted blocking of parts of the user interface, and the components that block them.
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TInteraction { MainMenu, Palettes, DocumentSwitching, Application };
VELVORIN_ENUM_NAMES(TInteraction, "MainMenu", "Palettes", "DocumentSwitching", "Application");
using TInteractions = TEnumSet<TInteraction>;

// Names of palettes that stay usable during a block ("Palette.Options").
using TBlockExceptions = std::vector<std::string>;

inline TBlockExceptions ToBlockExceptions(const std::string& Name) { return {Name}; }
// Exact, case-sensitive match.
inline bool IsBlockException(const TBlockExceptions& Exceptions, const std::string& Name) {
  for (const auto& e : Exceptions)
    if (e == Name) return true;
  return false;
}

class IUserInteraction {
 public:
  virtual ~IUserInteraction() = default;
  virtual void Block(TInteraction Interaction) = 0;
  virtual void Block(TInteractions Interactions) = 0;
  virtual void Block(TInteraction Interaction, const TBlockExceptions& Exceptions) = 0;
  virtual void Block(TInteractions Interactions, const TBlockExceptions& Exceptions) = 0;
  virtual void Unblock(TInteraction Interaction) = 0;
  virtual void Unblock(TInteractions Interactions) = 0;
  virtual bool IsBlocked(TInteraction Interaction) = 0;
  virtual bool IsBlocked(TInteractions Interactions) = 0;
  // Blocks Interaction only when it is not blocked yet, as one step, so that two
  // threads cannot both find it free: True when this call blocked it. The default
  // takes two steps and serves fakes only.
  virtual bool TryBlock(TInteraction Interaction) {
    if (IsBlocked(Interaction)) return false;
    Block(Interaction);
    return true;
  }
};

class IBlockableMainMenu {
 public:
  virtual ~IBlockableMainMenu() = default;
  virtual void BlockMainMenu(const TBlockExceptions& Exceptions) = 0;
  virtual void UnblockMainMenu() = 0;
};

class IBlockableDocumentSwitching {
 public:
  virtual ~IBlockableDocumentSwitching() = default;
  virtual void BlockDocumentSwitching() = 0;
  virtual void UnblockDocumentSwitching() = 0;
};

class IBlockableMainWindow {
 public:
  virtual ~IBlockableMainWindow() = default;
  virtual void BlockMainWindow() = 0;
  virtual void UnblockMainWindow() = 0;
};

class IBlockablePalette {
 public:
  virtual ~IBlockablePalette() = default;
  virtual void BlockPalette(const TBlockExceptions& Exceptions) = 0;
  virtual void UnblockPalette() = 0;
};

}  // namespace velvorin
