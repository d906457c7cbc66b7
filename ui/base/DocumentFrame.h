#pragma once
// The base of the frames shown as tabs of the document area (the main window's
// document window derives from it): its title, its activation and its close question.
#include <QFrame>
#include <QString>
#include <functional>

namespace velvorin {

class TQDLDocumentCustomFrame : public QFrame {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  using TGetTitleEvent = std::function<QString(QObject* Sender)>;
  using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

  explicit TQDLDocumentCustomFrame(QWidget* Owner = nullptr);
  ~TQDLDocumentCustomFrame() override;

  // Whether the document area frees the frame when it removes its tab.
  bool FreeOnRemove() const { return FFreeOnRemove; }
  void SetFreeOnRemove(bool Value) { FFreeOnRemove = Value; }
  // OnGetTitle's answer, or the translated "???".
  QString Title() const;
  // The document area calls these when the frame's tab becomes, or stops being, the
  // selected one.
  void Activated();
  void Deactivated();
  // True unless OnCloseQuery says otherwise.
  bool CloseQuery();

  TNotifyEvent OnCreate, OnDestroy, OnSetParent, OnActivate, OnDeactivate, OnClose;
  TGetTitleEvent OnGetTitle;
  TCloseQueryEvent OnCloseQuery;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
  void changeEvent(QEvent* Event) override;

 private:
  bool FFreeOnRemove = true;
};

class TQDLDocumentFrame : public TQDLDocumentCustomFrame {
  Q_OBJECT
 public:
  using TQDLDocumentCustomFrame::TQDLDocumentCustomFrame;
};

}  // namespace velvorin
