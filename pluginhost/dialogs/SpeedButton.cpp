/*
 * Implements the plug-in speed button as a tool button that shows its text beside its icon. The
 * group index is a dynamic property on the widget, so every button can read it from its siblings.
 * Pressing a grouped button, by click or by SetPressed, releases the direct siblings that carry
 * the same nonzero index. Glyphs are added to the shared image list. A picture glyph is set once.
 * An SVG glyph is set again on each Changed signal of the SVG list, through a connection held in
 * FGlyphUpdates that each new glyph replaces.
 */
#include "pluginhost/dialogs/SpeedButton.h"

#include <QPixmap>
#include <QPointer>

#include "platform/ui/SvgImageList.h"

namespace velvorin {

namespace {

const char* const GroupProperty = "PluginGroupIndex";

}  // namespace

TPluginSpeedButton::TPluginSpeedButton(std::shared_ptr<IPluginImageList> ImageList)
    : TPluginWidgetControl(new TQDLSpeedButton()), FImageList(std::move(ImageList)) {
  Widget()->resize(23, 22);
  Widget()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Index 0 means the button belongs to no group.
  Widget()->setProperty(GroupProperty, 0);
  QObject::connect(Widget(), &QToolButton::clicked, Widget(), [this] {
    if (GetGroupIndex() != 0) {
      // A grouped button stays pressed when clicked again.
      Widget()->SetIsPressed(true);
      ReleaseOthersInGroup();
    }
    if (FClickHandler) {
      auto handler = FClickHandler;
      handler();
    }
  });
}

void TPluginSpeedButton::SetGroupIndex(int32_t Value) {
  W()->setProperty(GroupProperty, Value);
  // Only a grouped button can be checked by a click.
  W()->setCheckable(Value != 0);
}

int32_t TPluginSpeedButton::GetGroupIndex() { return W()->property(GroupProperty).toInt(); }

void TPluginSpeedButton::SetPressed(bool Value) {
  // Makes the button checkable even outside a group, so that a pressed state set by the plug-in
  // stays.
  W()->setCheckable(true);
  W()->SetIsPressed(Value);
  if (Value) ReleaseOthersInGroup();
}

void TPluginSpeedButton::ReleaseOthersInGroup() {
  const int group = GetGroupIndex();
  QWidget* parent = W()->parentWidget();
  if (group == 0 || !parent) return;
  // Only direct children of the same parent are searched: with A, B and C at index 1 on one panel,
  // pressing B releases A and C, while a button at index 1 on another panel keeps its state.
  for (auto* other : parent->findChildren<TQDLSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (other != Widget() && other->property(GroupProperty).toInt() == group) other->SetIsPressed(false);
}

// Every glyph becomes a new entry of the shared list; none is ever removed by a button.
void TPluginSpeedButton::SetGlyph(const QImage& Bitmap) {
  TQDLSpeedButton* button = W();
  const int32_t index = FImageList->Add(Bitmap);
  // An empty glyph throws before the icon or the connection is touched.
  if (index < 0) throw EDlgMgrError("The glyph is empty");
  // Drops any SVG connection, so a later style change cannot put the old drawing back.
  QObject::disconnect(FGlyphUpdates);
  button->setIcon(FImageList->BitmapIcon(index));
}

void TPluginSpeedButton::SetGlyph(const QString& Svg) {
  TQDLSpeedButton* button = W();
  const int32_t index = FImageList->Add(Svg);
  if (index < 0) throw EDlgMgrError("The glyph is empty");
  QObject::disconnect(FGlyphUpdates);
  // The QPointer lets the stored lambda see whether the list still exists before it draws.
  QPointer<TSvgImageList> list(&FImageList->SVG());
  const auto show = [button, list, index] {
    if (list) button->setIcon(list->Icon(index));
  };
  show();
  // The button is the context, so the connection ends when the button is destroyed.
  FGlyphUpdates = QObject::connect(list.data(), &TSvgImageList::Changed, button, show);
}

}  // namespace velvorin
