#pragma once
// The text tool as the rest of the program sees it: its option panel and the text
// palette set the font through it, and a pasted text layer takes the tool's font
// from Update. The text tool implements it; it is found as the tool Text.
#include <cstdint>
#include <string>

#include "document/Layer.h"
#include "services/interfaces/Messenger.h"
#include "tessel/ColorTypes.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// True when an edit starts, False when it is applied or cancelled; sent by the tool.
class TTextToolStateChangedMessage : public TValueMessage<bool> {
 public:
  using TValueMessage::TValueMessage;
};

// The tool's settings changed and are to be read again.
class TTextToolSettingsChangedMessage : public TNotifyMessage {};

class ITextTool {
 public:
  virtual ~ITextTool() = default;
  // Starts an edit with a new text layer in the active document.
  virtual void Start() = 0;
  virtual void Apply() = 0;
  virtual void Cancel() = 0;
  // Copies the tool's settings into Layer; nothing for null.
  virtual void Update(TTextLayer* Layer) = 0;
  // Settings back to their defaults, the colour kept.
  virtual void ResetFont() = 0;

  virtual std::string GetFont() = 0;
  virtual void SetFont(const std::string& Value) = 0;
  virtual uint16_t GetFontSize() = 0;
  virtual void SetFontSize(uint16_t Value, bool MergeUndo) = 0;
  virtual TLayerFontStyle GetFontStyle() = 0;
  virtual void SetFontStyle(TLayerFontStyle Value) = 0;
  virtual bool GetFontAntiAlias() = 0;
  virtual void SetFontAntiAlias(bool Value) = 0;
  virtual TColorRGB8 GetFontColor() = 0;
  virtual void SetFontColor(const TColorRGB8& Value) = 0;
  virtual bool GetFontStrikeout() = 0;
  virtual void SetFontStrikeout(bool Value) = 0;
  virtual bool GetFontUnderline() = 0;
  virtual void SetFontUnderline(bool Value) = 0;
  virtual bool GetFontKerning() = 0;
  virtual void SetFontKerning(bool Value) = 0;
  virtual bool GetFontAllCaps() = 0;
  virtual void SetFontAllCaps(bool Value) = 0;
  virtual int16_t GetFontTracking() = 0;
  virtual void SetFontTracking(int16_t Value, bool MergeUndo) = 0;
  // Leading in percent.
  virtual uint16_t GetFontLeading() = 0;
  virtual void SetFontLeading(uint16_t Value, bool MergeUndo) = 0;
  virtual TLayerTextAlignment GetTextAlignment() = 0;
  virtual void SetTextAlignment(TLayerTextAlignment Value) = 0;
};

template <>
struct TToolInterface<ITextTool> {
  static constexpr TToolName Name = TToolName::Text;
};

}  // namespace velvorin
