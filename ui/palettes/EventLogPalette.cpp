/*
 * Builds the event log palette: a row of four severity toggles above a list, fed by the installed
 * logger. Lines from any thread pass the severity mask in NewMessage, then wait in a bounded
 * deque. They reach the list through one queued Append at a time, which FPosted guards. The
 * toggles, FSeverities and the session keys share one bit per severity, and ShowFilter mirrors the
 * mask back onto the buttons.
 */
#include "ui/palettes/EventLogPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <charconv>

#include "platform/AsciiText.h"
#include "services/Logging.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

namespace {

constexpr const char* SeverityKeys[] = {"EventLog.Error", "EventLog.Warning", "EventLog.Info", "EventLog.Verbose"};
constexpr const char* SeverityNames[] = {"Error", "Warning", "Info", "Verbose"};

// Gives one bit per severity value. The button and session key at index i both use bit 1 << i, so
// the single byte FSeverities holds all four.
uint8_t Bit(TTesselLoggerSeverity Severity) { return uint8_t(1u << unsigned(Severity)); }

// A Boolean text: a number (0 is false) or true/false in any case.
bool ReadBoolean(const std::string& Text, bool& Value) {
  if (SameAsciiText(Text, "true")) return Value = true, true;
  if (SameAsciiText(Text, "false")) return Value = false, true;
  long long number = 0;
  const auto r = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  if (r.ec != std::errc() || r.ptr != Text.data() + Text.size() || Text.empty()) return false;
  Value = number != 0;
  return true;
}

// Draws a 14 by 14 disc in the severity's colour with a white mark. Both tables are indexed by the
// severity value, so it must be one of the four listed.
QIcon SeverityIcon(TTesselLoggerSeverity Severity, const QPalette& Palette) {
  static const QColor colors[] = {QColor(214, 60, 60), QColor(230, 160, 30), QColor(60, 130, 220), QColor(140, 140, 140)};
  static const char* marks[] = {"x", "!", "i", "?"};
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colors[size_t(Severity)]);
  p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
  p.setPen(Qt::white);
  QFont font;
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::fromLatin1(marks[size_t(Severity)]));
  return QIcon(pixmap);
}

}  // namespace

TEventLogFrame::TEventLogFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("eventlog"), QStringLiteral("EventLog")) {
  resize(230, 130);
  SetMinSize(QPoint(230, 130));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(2);
  auto* top = new QHBoxLayout();
  top->setSpacing(1);
  top->addWidget(new QLabel(Tr("Filter:"), this));
  const char* buttonNames[] = {"ErrorBtn", "WarningBtn", "InfoBtn", "VerboseBtn"};
  // Button i stands for TTesselLoggerSeverity(i), matching SeverityNames and FilterButton.
  for (size_t i = 0; i < FButtons.size(); ++i) {
    auto* button = new TQDLTransparentSpeedButton(this);
    button->setObjectName(QString::fromLatin1(buttonNames[i]));
    button->setCheckable(true);
    button->setFixedSize(22, 22);
    button->setToolTip(Tr(SeverityNames[i]));
    button->setIcon(SeverityIcon(TTesselLoggerSeverity(i), palette()));
    connect(button, &QToolButton::clicked, this, [this] { FilterChanged(); });
    FButtons[i] = button;
    top->addWidget(button);
  }
  top->addStretch(1);
  column->addLayout(top);
  FLogView = new QListWidget(this);
  FLogView->setObjectName(QStringLiteral("LogView"));
  FLogView->setAlternatingRowColors(true);
  FLogView->setUniformItemSizes(true);
  column->addWidget(FLogView, 1);
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("FramePopupMenu"));
  menu->addAction(Tr("Clear"), this, [this] { Clear(); })->setObjectName(QStringLiteral("MenuClear"));
  SetMenu(menu);

  // Errors, warnings and information until the session says otherwise.
  FSeverities = Bit(TTesselLoggerSeverity::Error) | Bit(TTesselLoggerSeverity::Warning) | Bit(TTesselLoggerSeverity::Info);
  ShowFilter();
  // Once the session's init task has run, the buttons are shown again on the main thread, since
  // LoadSession may have changed the mask.
  Subscribe({MessageClassOf<TStartupShutdownTaskExecutedMessage>()}, [this](const void*, const TMessage& Message) {
    if (static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() == TStartupShutdownTask::SessionInit)
      HandOver([this] { ShowFilter(); });
  });
  // Without an installed logger, the palette receives no lines.
  if (const auto logger = logging::TLog::Installed())
    logger->SetOnNewMsg([this](const TLogMsg& Message) { NewMessage(Message); });
}

TEventLogFrame::~TEventLogFrame() {
  // This is set first, so a line that arrives while the listener is being removed returns at once
  // from NewMessage.
  FClosing = true;
  // Waits for a call in progress on a logging thread; that call never waits for us.
  if (const auto logger = logging::TLog::Installed()) logger->SetOnNewMsg(nullptr);
}

void TEventLogFrame::NewMessage(const TLogMsg& Message) {
  // The mask is checked as each line arrives, so toggling a button changes neither the rows
  // already listed nor the lines already waiting.
  if (FClosing || !(FSeverities.load() & Bit(Message.Severity))) return;
  {
    std::lock_guard lock(FLock);
    FWaiting.push_back(Message);
    // A flood keeps its newest lines: the oldest waiting ones go, counted.
    while (FWaiting.size() > MaxWaitingLines) {
      FWaiting.pop_front();
      ++FDropped;
    }
    // Only the first line after an Append posts a call; later lines join the waiting list. With
    // MaxWaitingLines at 2000, the 2001st waiting line pushes out the oldest and FDropped becomes
    // 1.
    if (FPosted) return;
    FPosted = true;
  }
  // Posted, never run here: the logger may be called from inside the main thread's
  // own work, and the appending must not log under the logger's lock.
  QMetaObject::invokeMethod(this, [this] { Append(); }, Qt::QueuedConnection);
}

void TEventLogFrame::Append() {
  std::deque<TLogMsg> lines;
  {
    std::lock_guard lock(FLock);
    // Swapping takes the whole batch and clears FPosted under the lock. A line logged while the
    // rows below are being added therefore posts a fresh call.
    lines.swap(FWaiting);
    FPosted = false;
  }
  if (lines.empty()) return;
  // Updates are paused while rows are added and trimmed, so the list repaints once. With 900 rows
  // and 300 new lines, the 200 oldest rows are deleted.
  FLogView->setUpdatesEnabled(false);
  for (const TLogMsg& line : lines) {
    auto* item = new QListWidgetItem(SeverityIcon(line.Severity, palette()), QString::fromStdString(line.Msg));
    FLogView->addItem(item);
  }
  while (FLogView->count() > MaxRows) delete FLogView->takeItem(0);
  FLogView->setUpdatesEnabled(true);
  FLogView->scrollToBottom();
}

void TEventLogFrame::FilterChanged() {
  if (Updating()) return;
  uint8_t severities = 0;
  // The mask is rebuilt from all four buttons rather than by toggling the one bit that was
  // clicked.
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i]->IsPressed()) severities |= Bit(TTesselLoggerSeverity(i));
  FSeverities = severities;
}

void TEventLogFrame::ShowFilter() {
  TOwnWritesScope update(this);
  // Each button's pressed state is set from its bit in the current mask.
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->SetIsPressed(FSeverities.load() & Bit(TTesselLoggerSeverity(i)));
}

void TEventLogFrame::Clear() {
  // Only the listed rows are removed; waiting lines and the filter stay as they are.
  if (!Updating()) FLogView->clear();
}

bool TEventLogFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // Starts from the current mask, so a missing key or an unreadable value keeps that severity's
  // bit. For example, "EventLog.Verbose" = "1" sets its bit and "false" clears it.
  uint8_t severities = FSeverities;
  for (size_t i = 0; i < 4; ++i)
    if (const auto it = Values->find(SeverityKeys[i]); it != Values->end()) {
      bool on = false;
      if (!ReadBoolean(it->second, on)) continue;
      severities = on ? uint8_t(severities | Bit(TTesselLoggerSeverity(i))) : uint8_t(severities & ~Bit(TTesselLoggerSeverity(i)));
    }
  FSeverities = severities;
  ShowFilter();
  return true;
}

bool TEventLogFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // Writes "-1" for a severity that is shown and "0" otherwise; ReadBoolean reads both back.
  for (size_t i = 0; i < 4; ++i) (*Values)[SeverityKeys[i]] = FSeverities.load() & Bit(TTesselLoggerSeverity(i)) ? "-1" : "0";
  return true;
}

}  // namespace velvorin
