/*
 * Provides a tool window that can draw and handle its own border: a hit test splits its rectangle
 * into corner, edge and title-bar zones. In native-frameless mode a filter on its native window
 * sets resize cursors and starts resizes. Resizes and window drags both run in TPointerLoop, a
 * program-wide event filter that follows the pointer until the left button is released. Only one
 * loop runs at a time for all forms, so IsTracking reports any form's resize or drag.
 */
#include "ui/base/FireForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace velvorin {

namespace {

// Width in pixels of each border and corner zone in HitTest.
constexpr int BorderWidth = 4;

// Follows the pointer until the left button is released. It watches the events of
// the whole program (the press may have landed in another window than the one that
// moves), takes each pointer event where it first arrives (at the native window, or
// at a widget when an event is sent to one directly) and keeps it from the widgets.
class TPointerLoop : public QObject {
 public:
  using TMove = std::function<void(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers)>;
  using TEnd = std::function<void()>;

  // Stopping first ends any running loop, its end callback included, so only one loop is ever
  // installed.
  static void Start(TMove Move, TEnd End) {
    Stop();
    GLoop = new TPointerLoop(std::move(Move), std::move(End));
    qApp->installEventFilter(GLoop);
  }
  static bool Running() { return GLoop != nullptr; }
  // GLoop is cleared and the end callback moved out before the delete, so Running is false during
  // the callback and the callback may start a new loop.
  static void Stop() {
    if (!GLoop) return;
    TPointerLoop* loop = GLoop;
    GLoop = nullptr;
    qApp->removeEventFilter(loop);
    TEnd end = std::move(loop->FEnd);
    delete loop;
    if (end) end();
  }

 protected:
  // Returning true keeps the event from every widget: during a loop all moves, presses, double
  // clicks and releases are eaten, and other events pass.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(Event);
        if (!(e->buttons() & Qt::LeftButton)) {
          // The release went elsewhere (another grab took the pointer): the move is over.
          Stop();
          return true;
        }
        if (FMove) FMove(e->globalPosition().toPoint(), e->modifiers());
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) Stop();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        return false;
    }
  }

 private:
  // Private, so loops are only made through Start, which owns them through GLoop.
  TPointerLoop(TMove Move, TEnd End) : FMove(std::move(Move)), FEnd(std::move(End)) {}
  static inline TPointerLoop* GLoop = nullptr;
  TMove FMove;
  TEnd FEnd;
};

// Maps each border zone to the matching resize cursor; any other zone gets the arrow.
Qt::CursorShape BorderCursor(TFireFormHitArea Area) {
  switch (Area) {
    case TFireFormHitArea::Left:
    case TFireFormHitArea::Right: return Qt::SizeHorCursor;
    case TFireFormHitArea::Top:
    case TFireFormHitArea::Bottom: return Qt::SizeVerCursor;
    case TFireFormHitArea::TopLeft:
    case TFireFormHitArea::BottomRight: return Qt::SizeFDiagCursor;
    case TFireFormHitArea::TopRight:
    case TFireFormHitArea::BottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
  }
}

// Corners and edges count as border; None and TitleBar do not.
bool IsBorder(TFireFormHitArea Area) {
  return Area != TFireFormHitArea::None && Area != TFireFormHitArea::TitleBar;
}

}  // namespace

// The window is always a frameless tool window; Frameless only chooses whether this form handles
// its own border. Closing it does not delete it.
TFireCustomForm::TFireCustomForm(QWidget* Owner, bool Frameless, Qt::WindowFlags ExtraFlags)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | ExtraFlags), FNativeFrameless(Frameless) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

TFireCustomForm::~TFireCustomForm() = default;

void TFireCustomForm::SetNativeFrameless(bool Value) { FNativeFrameless = Value; }

// The same thickness inset on all four sides.
void TFireCustomForm::SetFrameThickness(int Value) {
  if (Value == FFrameThickness) return;
  FFrameThickness = Value;
  setContentsMargins(Value, Value, Value, Value);
}

QRect TFireCustomForm::ScreenGeometry() const { return geometry(); }

void TFireCustomForm::SetScreenGeometry(const QRect& Rect) { setGeometry(Rect); }

// Repaints only once a native window exists.
void TFireCustomForm::UpdateFrame() {
  if (windowHandle()) update();
}

// Zones are tried in order, so corners win over edges and edges over the title bar. With a width
// of 100, (2,2) is TopLeft and (50,2) is Top. (50,10) is TitleBar only if the title bar is higher
// than 10.
TFireFormHitArea TFireCustomForm::HitTest(const QPoint& ScreenPoint) const {
  const QRect w = geometry();
  if (!w.contains(ScreenPoint)) return TFireFormHitArea::None;
  const QPoint p = ScreenPoint - w.topLeft();
  const int width = w.width(), height = w.height(), b = BorderWidth;
  const struct {
    QRect Zone;
    TFireFormHitArea Area;
  } zones[] = {
      {QRect(0, 0, b, b), TFireFormHitArea::TopLeft},
      {QRect(b, 0, width - 2 * b, b), TFireFormHitArea::Top},
      {QRect(width - b, 0, b, b), TFireFormHitArea::TopRight},
      {QRect(width - b, b, b, height - 2 * b), TFireFormHitArea::Right},
      {QRect(width - b, height - b, b, b), TFireFormHitArea::BottomRight},
      {QRect(b, height - b, width - 2 * b, b), TFireFormHitArea::Bottom},
      {QRect(0, height - b, b, b), TFireFormHitArea::BottomLeft},
      {QRect(0, b, b, height - 2 * b), TFireFormHitArea::Left},
      {QRect(0, 0, width, FTitleBarHeight), TFireFormHitArea::TitleBar},
  };
  for (const auto& z : zones)
    if (z.Zone.contains(p)) return z.Area;
  return TFireFormHitArea::None;
}

// Installed once per form, and only if native-frameless mode is on and a native window exists when
// the form is shown.
void TFireCustomForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The border belongs to the window, not to the controls that cover it, so it is
  // watched where the window's pointer events arrive first.
  if (FNativeFrameless && !FWatchingWindow && windowHandle()) {
    windowHandle()->installEventFilter(this);
    FWatchingWindow = true;
  }
}

// The cursor is put back only when this form had set a border cursor. It takes the cursor of the
// child under the point, or the form's own.
void TFireCustomForm::UpdateBorderCursor(const QPoint& ScreenPoint) {
  const TFireFormHitArea area = HitTest(ScreenPoint);
  if (IsBorder(area)) {
    windowHandle()->setCursor(BorderCursor(area));
    FBorderCursor = true;
  } else if (FBorderCursor) {
    FBorderCursor = false;
    const QWidget* under = childAt(mapFromGlobal(ScreenPoint));
    windowHandle()->setCursor(under ? under->cursor() : cursor());
  }
}

// Acts only on this form's native window, in native-frameless mode, and while no pointer loop
// runs. A hover move updates the cursor. Any press calls WindowPressed, and a left press on the
// border starts a resize and is eaten.
bool TFireCustomForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != windowHandle() || !FNativeFrameless || TPointerLoop::Running()) return QWidget::eventFilter(Watched, Event);
  if (Event->type() == QEvent::MouseMove) {
    auto* e = static_cast<QMouseEvent*>(Event);
    if (e->buttons() == Qt::NoButton) UpdateBorderCursor(e->globalPosition().toPoint());
  } else if (Event->type() == QEvent::MouseButtonPress) {
    WindowPressed();
    auto* e = static_cast<QMouseEvent*>(Event);
    const TFireFormHitArea area = HitTest(e->globalPosition().toPoint());
    if (e->button() == Qt::LeftButton && IsBorder(area)) {
      StartResize(area, e->globalPosition().toPoint());
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// Each move recomputes the rectangle from the starting geometry and the total pointer offset,
// clamped to the minimum and maximum size. A left or top edge keeps the opposite edge fixed. For
// example, with left 100 and width 200 (right 299), a move of -30 gives width 230 and left 300 -
// 230 = 70. The QPointer stops updates once the form is gone.
void TFireCustomForm::StartResize(TFireFormHitArea Area, const QPoint& Pos) {
  const QRect start = geometry();
  QPointer<TFireCustomForm> self(this);
  TPointerLoop::Start(
      [self, Area, Pos, start](const QPoint& Pointer, Qt::KeyboardModifiers) {
        if (!self) return;
        const QPoint d = Pointer - Pos;
        QRect r = start;
        const QSize minimum = self->minimumSize(), maximum = self->maximumSize();
        auto clampWidth = [&](int W) { return std::clamp(W, minimum.width(), maximum.width()); };
        auto clampHeight = [&](int H) { return std::clamp(H, minimum.height(), maximum.height()); };
        const bool left = Area == TFireFormHitArea::Left || Area == TFireFormHitArea::TopLeft ||
                          Area == TFireFormHitArea::BottomLeft;
        const bool right = Area == TFireFormHitArea::Right || Area == TFireFormHitArea::TopRight ||
                           Area == TFireFormHitArea::BottomRight;
        const bool top = Area == TFireFormHitArea::Top || Area == TFireFormHitArea::TopLeft ||
                         Area == TFireFormHitArea::TopRight;
        const bool bottom = Area == TFireFormHitArea::Bottom || Area == TFireFormHitArea::BottomLeft ||
                            Area == TFireFormHitArea::BottomRight;
        if (right) r.setWidth(clampWidth(start.width() + d.x()));
        if (left) r.setLeft(start.right() + 1 - clampWidth(start.width() - d.x()));
        if (bottom) r.setHeight(clampHeight(start.height() + d.y()));
        if (top) r.setTop(start.bottom() + 1 - clampHeight(start.height() - d.y()));
        self->setGeometry(r);
      },
      {});
}

// Moves the form by the pointer's offset from Pos and reports each move through DragMoved.
// Finished runs when the loop stops, either by release or because another loop starts. A null form
// is ignored.
void TFireCustomForm::StartDrag(TFireCustomForm* Form, const QPoint& Pos, std::function<void()> Finished) {
  if (!Form) return;
  QPointer<TFireCustomForm> form(Form);
  const QPoint start = Form->pos();
  TPointerLoop::Start(
      [form, start, Pos](const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) {
        if (!form) return;
        form->move(start + Pointer - Pos);
        form->DragMoved(Pointer, Modifiers);
      },
      std::move(Finished));
}

// Static: true while any form's resize or drag runs.
bool TFireCustomForm::IsTracking() { return TPointerLoop::Running(); }

// Null is ignored; otherwise the object is deleted once control returns to the event loop.
void DeleteLater(QObject* Obj) {
  if (Obj) Obj->deleteLater();
}

}  // namespace velvorin
