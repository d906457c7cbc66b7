#pragma once
// The small status bar in a document window's scroll-bar row: the zoom box, and one
// line of information chosen from its menu (file sizes, document size, the current
// tool, the program's memory use or the number of layers).
#include <QPointer>
#include <memory>
#include <string>

#include "platform/Container.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace velvorin {

class TDocumentData;
class TTesselImageRotatingViewer;

enum class TStatusBarContent : uint8_t { FileSizes, DocumentSizes, CurrentTool, MemoryUsage, LayerCount };

class TDocumentFrameStatusBar {
 public:
  // The width the status bar takes when the viewer is wide enough.
  static constexpr int FullWidth = 250;

  explicit TDocumentFrameStatusBar(std::shared_ptr<TContainer> Container);
  ~TDocumentFrameStatusBar();

  void AttachToViewer(TTesselImageRotatingViewer* Viewer);
  void DetachFromViewer();
  // Below 250 pixels nothing shows, below 500 only the zoom box.
  void UpdateWidth();
  void UpdateZoom();
  void UpdateContent();

  TStatusBarContent Content() const { return FContent; }
  void SetContent(TStatusBarContent Value);
  // The text the label shows for a content, for the viewer's document.
  std::string ContentText(TStatusBarContent Value) const;
  QLineEdit* ZoomBox() const { return FEdit; }
  QLabel* Label() const { return FLabel; }
  QToolButton* MenuButton() const { return FMenuBtn; }
  // Commits a zoom text as the user would ("150", "150%"); an unreadable text puts the
  // current zoom back.
  void CommitZoomText(const QString& Text);
  // The content chosen last, which new status bars start with.
  static TStatusBarContent LastContent();

 private:
  void ShowMenu();
  std::string Translate(const std::string& Text) const;
  QString ZoomText() const;
  int ZoomBoxWidth() const;

  std::shared_ptr<TContainer> FContainer;
  QPointer<TTesselImageRotatingViewer> FViewer;
  TStatusBarContent FContent;
  int FUpdateCount = 0;
  QFrame* FBackground;
  QLineEdit* FEdit;
  QLabel* FLabel;
  QToolButton* FMenuBtn;
};

}  // namespace velvorin
