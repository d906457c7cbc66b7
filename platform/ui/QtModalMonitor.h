#pragma once
// The modal monitor on Qt: an application-wide event filter that sees every window
// being shown and reports the modal ones, once each, until they are hidden or
// destroyed.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/ModalMonitor.h"

namespace velvorin {

class TModalMonitor : public QObject, public IModalMonitor {
  Q_OBJECT
 public:
  TModalMonitor();
  ~TModalMonitor() override;

  void SetOnModalShown(TModalEvent Event) override { FOnModalShown = std::move(Event); }
  void SetOnModalHidden(TModalEvent Event) override { FOnModalHidden = std::move(Event); }
  bool Start() override;
  bool Stop() override;

  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Shown(QWidget* Form);
  void Hidden(QObject* Form);

  bool FStarted = false;
  std::vector<QObject*> FModals;
  TModalEvent FOnModalShown;
  TModalEvent FOnModalHidden;
};

}  // namespace velvorin
