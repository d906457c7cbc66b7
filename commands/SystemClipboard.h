#pragma once
// The system clipboard as the program clipboard needs it: text and image in both
// directions and a change counter that grows with every change of the clipboard,
// whoever made it. TQtSystemClipboard is QClipboard, touched on the main thread only:
// each call from another thread is handed over and waited for.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

namespace velvorin {

class ISystemClipboard {
 public:
  virtual ~ISystemClipboard() = default;
  virtual bool HasText() = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual bool HasImage() = 0;
  // A null image when none is offered.
  virtual QImage GetImage() = 0;
  // Offered to other programs as PNG with its alpha channel, among Qt's image types.
  virtual void SetImage(const QImage& Image) = 0;
  virtual uint32_t ChangeCount() = 0;
};

class TQtSystemClipboard : public ISystemClipboard {
 public:
  TQtSystemClipboard() = default;
  ~TQtSystemClipboard() override;
  bool HasText() override;
  std::string GetText() override;
  void SetText(const std::string& Text) override;
  bool HasImage() override;
  QImage GetImage() override;
  void SetImage(const QImage& Image) override;
  uint32_t ChangeCount() override;

 private:
  // Main thread: connects the counter to QClipboard once.
  void Watch();

  struct TWatch;
  std::shared_ptr<TWatch> FWatch;
  // Main thread: this program offered what the clipboard holds (as far as it knows).
  bool FOwned = false;
  // Starts above the monitor's 0, so the first activation imports what is there.
  std::atomic<uint32_t> FChangeCount{1};
};

}  // namespace velvorin
