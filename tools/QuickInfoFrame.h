#pragma once
// The quick-info popup: a small black label with white text near the pointer or in a
// corner of the active document's view, shown by the quick-info service while a tool
// works (sizes, angles, coordinates). Main thread.
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The label: its size is the measured text plus the margins of 6 on every side.
class TQuickInfoFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Margin = 6;
  explicit TQuickInfoFrame(QWidget* Parent = nullptr);

  void SetSize(const std::string& Text);
  void SetContent(const std::string& Text);
  const QString& Content() const { return FContent; }
  int FontSize() const { return FFontSize; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QFont LabelFont() const;
  int FFontSize;
  QString FContent;
};

class TQuickInfoFrameAccess : public IQuickInfoFrame {
 public:
  using TInject = velvorin::TInject<IDocuments>;
  explicit TQuickInfoFrameAccess(std::shared_ptr<IDocuments> Documents);
  ~TQuickInfoFrameAccess() override;

  void Show(TQuickInfoPosition Position, const std::string& Text) override;
  void Update(const std::string& Text) override;
  void Hide() override;

  // The popup's place on the screen for its position (empty without an active
  // document for the document corners).
  QRect PlacementRect() const;
  QWidget* Popup() const { return FPopup.get(); }
  TQuickInfoFrame* Frame() const { return FFrame; }
  bool FollowsPointer() const { return FUpdatePositionTimer.isActive(); }

 private:
  void ApplyPlacement();

  std::unique_ptr<QWidget> FPopup;
  QTimer FUpdatePositionTimer;
  TQuickInfoPosition FPosition = TQuickInfoPosition::DocumentTopLeft;
  TQuickInfoFrame* FFrame = nullptr;
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
