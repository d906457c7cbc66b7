/*
 * Declares the colour selector widget, its selection enum and the option flags that show the swap
 * and reset buttons. The selector stores the two colours and the selected side itself and copies
 * them into its panels, so the colours must be read through the selector, not the panels.
 */
#pragma once
// The foreground/background colour pair with its swap and reset buttons. Swapping and
// resetting the colours is the owner's work: the buttons only report clicks.
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorPanel;
class TQDLColorResetButton;
class TQDLDefaultPath;

enum class TQDLColorSelectorSelected { Foreground, Background };
// These are bit flags that combine with | into TQDLColorSelectorOptions: SwapBtn shows the swap
// button and ResetBtn shows the reset button.
enum TQDLColorSelectorOption : uint8_t { SwapBtn = 1, ResetBtn = 2 };
using TQDLColorSelectorOptions = uint8_t;

class TQDLColorSelector : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorSelector(QWidget* Parent = nullptr);

  TAlphaColor ForegroundColor() const { return FForegroundColor; }
  void SetForegroundColor(TAlphaColor Value);
  TAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TAlphaColor Value);
  TQDLColorSelectorSelected Selected() const { return FSelected; }
  void SetSelected(TQDLColorSelectorSelected Value);
  TQDLColorSelectorOptions Options() const { return FOptions; }
  void SetOptions(TQDLColorSelectorOptions Value);
  QString SwapHint() const { return FSwapHint; }
  void SetSwapHint(const QString& Value);
  QString ResetHint() const { return FResetHint; }
  void SetResetHint(const QString& Value);
  // The colour of the selected side; throws std::logic_error for another selection.
  TAlphaColor SelectedColor() const;
  // Writes to the selected side through SetForegroundColor or SetBackgroundColor, and throws like
  // SelectedColor for any other selection.
  void SetSelectedColor(TAlphaColor Value);

  // Setting a value directly on a returned panel changes only what that panel shows;
  // ForegroundColor and BackgroundColor keep the old colour.
  TQDLColorPanel* ForegroundPanel() const { return FForeground; }
  TQDLColorPanel* BackgroundPanel() const { return FBackground; }
  QWidget* SwapButton() const { return FSwap; }
  TQDLColorResetButton* ResetButton() const { return FReset; }

  // OnSelectedChanged fires only when the selection actually changes. The two single-click
  // callbacks fire after the clicked side has been selected.
  std::function<void(TQDLColorSelector*)> OnSelectedChanged, OnForegroundClick, OnBackgroundClick,
      OnForegroundDblClick, OnBackgroundDblClick, OnSwapClick, OnResetClick;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  QSize sizeHint() const override { return {41, 41}; }

 private:
  void LayoutParts();
  TAlphaColor FForegroundColor = 0xFFFFFFFF;
  TAlphaColor FBackgroundColor = 0xFF000000;
  TQDLColorSelectorSelected FSelected = TQDLColorSelectorSelected::Foreground;
  TQDLColorSelectorOptions FOptions = SwapBtn | ResetBtn;
  TQDLColorPanel* FForeground;
  TQDLColorPanel* FBackground;
  QWidget* FSwap;
  TQDLColorResetButton* FReset;
  QString FSwapHint, FResetHint;
};

}  // namespace velvorin
