#pragma once
// The short text popup that tools show while the user drags, and the frame that draws it.
#include <memory>
#include <string>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TQuickInfoStyle { AutoHide, StayOnTop };
enum class TQuickInfoLocation { None, TopLeft, TopRight, BottomLeft, BottomRight };
VELVORIN_ENUM_NAMES(TQuickInfoLocation, "None", "TopLeft", "TopRight", "BottomLeft", "BottomRight");
enum class TQuickInfoPosition {
  DocumentTopLeft,
  DocumentTopRight,
  DocumentBottomLeft,
  DocumentBottomRight,
  MouseTopLeft,
  MouseTopRight,
  MouseBottomLeft,
  MouseBottomRight
};

class IQuickInfoContent {
 public:
  virtual ~IQuickInfoContent() = default;
  virtual std::string GetText() = 0;
};

// Draws the popup (the view tools own it).
class IQuickInfoFrame {
 public:
  virtual ~IQuickInfoFrame() = default;
  virtual void Show(TQuickInfoPosition Position, const std::string& Text) = 0;
  virtual void Update(const std::string& Text) = 0;
  virtual void Hide() = 0;
};

class IQuickInfo {
 public:
  virtual ~IQuickInfo() = default;
  // False (nothing shown) when the user switched quick info off.
  virtual bool Show(TQuickInfoStyle Style, std::shared_ptr<IQuickInfoContent> Content) = 0;
  virtual bool Update() = 0;
  virtual bool Hide() = 0;
  virtual bool IsShown() = 0;
};

}  // namespace velvorin
