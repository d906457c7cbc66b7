#pragma once
// The Text palette ("text"): the text tool's settings (font family and style, size,
// colour, tracking, leading, the five font options and the alignment). It runs no
// document command: every edit is a setter of the text tool, which applies it to
// the text it edits and records it for undo; when the tool's settings change
// elsewhere (another text layer made active, the tool reset) the tool announces it
// and the palette reads them back.
//
// Threads: main thread; the tool's announcement may come from another thread and is
// handed over.
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <array>

#include "document/LayerTypes.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/text/TextPaletteModel.h"

namespace velvorin {

class IColorDialog;
class IFontsManager;
class IPreferences;
class ITextTool;
class ITools;
class TQDLColorPanel;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLFontComboBox;
class TQDLSpeedButton;

class TTextFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TTextFrame(std::shared_ptr<TContainer> Container);

  // Reads every control back from the tool; with CheckFont a font that is not
  // installed is replaced by the default text font first.
  void UpdateControls(bool CheckFont);

  TQDLFontComboBox* FontBox() const { return FFontBox; }
  TQDLComboBox* StyleBox() const { return FStyleBox; }
  TQDLComboTrackBar* SizeEdit() const { return FSizeEdit; }
  TQDLComboTrackBar* TrackingEdit() const { return FTrackingEdit; }
  TQDLComboTrackBar* LeadingEdit() const { return FLeadingEdit; }
  TQDLColorPanel* ColorPanel() const { return FColorPanel; }
  // "AntiAliasBtn", "StrikeoutBtn", "UnderlineBtn", "KerningBtn", "AllCapsBtn",
  // "AlignLeftBtn", "AlignCenterBtn", "AlignRightBtn".
  TQDLSpeedButton* Btn(const QString& Name) const;
  QMenu* Menu() const { return FMenu; }
  void ColorPanelClick();
  void ResetText();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::shared_ptr<ITextTool> Tool() const;
  void InitControls();
  void FillFonts();
  void FillStyles();
  void UpdateImages();
  int StyleIndexOf(TLayerFontStyle Style) const;
  TLayerFontStyle StyleOfIndex(int Index) const;
  // Runs Call on the tool unless the frame is writing its own controls.
  template <class TCall>
  void Edit(TCall&& Call);
  void NumberChanged(TQDLComboTrackBar* Edit, TTextFrameUndoEntry Entry);
  TQDLComboTrackBar* AddField(QGridLayout* Grid, int Row, int Column, int Glyph, const char* Hint, const char* Unit,
                              int Min, int Max, int Value);

  TQDLFontComboBox* FFontBox;
  TQDLComboBox* FStyleBox;
  TQDLComboTrackBar* FSizeEdit = nullptr;
  TQDLComboTrackBar* FTrackingEdit = nullptr;
  TQDLComboTrackBar* FLeadingEdit = nullptr;
  TQDLColorPanel* FColorPanel = nullptr;
  std::vector<QLabel*> FGlyphs;
  QMenu* FMenu;
  TTextFrameUndo FUndoNeeded;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IFontsManager> FFontsManager;
  std::shared_ptr<IColorDialog> FColorDialog;
  std::shared_ptr<IPreferences> FPreferences;
};

using TTextFrameBlockablePalette = TFrameBlockablePalette<TTextFrame>;

}  // namespace velvorin
