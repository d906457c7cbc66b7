/*
 * Shows the colour set library's swatches in a view that asks for each colour by index through
 * OnGetSwatch, so the frame only tells the view how many swatches there are. Buttons and menu
 * actions change the library inside an update scope, then call UpdateView, which sets the count
 * and the enabled state of the buttons. Library-change messages and the session-init startup task
 * are handed over and lead to UpdateView unless an update is running. Every action is refused
 * while the frame is updating or blocked. The swatch size is saved to and loaded from the session
 * by name.
 */
#include "ui/palettes/ColorSetPalette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/AsciiText.h"
#include "platform/ui/SvgImageList.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/ColorsPaletteView.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/palettes/interfaces/Colors.h"

namespace velvorin {

namespace {

// Indexed by the numeric value of TQDLColorSetViewSwatchSize in both directions, so the order here
// must follow the enum's order.
constexpr const char* SwatchSizeNames[] = {"Tiny", "Small", "Large"};

// Makes a flat 24 by 22 button; the icon is set only when the shared resources exist.
TQDLSpeedButton* Button(QWidget* Parent, const char* Name, const QString& Hint, int Image) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setToolTip(Hint);
  button->setFixedSize(24, 22);
  if (TSharedResources* shared = TSharedResources::Instance()) button->setIcon(shared->ButtonImages->Icon(Image));
  return button;
}

}  // namespace

TColorSetFrame::TColorSetFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("colorset"), QStringLiteral("Color Set")) {
  resize(230, 170);
  SetMinSize(QPoint(230, 100));
  FLibrary = Service<IColorSetLibrary>();
  FColors = Service<IColors>();
  FColorsHistory = Service<IColorsHistory>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);
  FView = new TQDLColorSetView(this);
  FView->setObjectName(QStringLiteral("ColorSetView"));
  FView->SetSwatchSize(TQDLColorSetViewSwatchSize::Small);
  column->addWidget(FView, 1);
  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  FAddBtn = Button(this, "AddBtn", Tr("Add color"), 5);
  FDeleteBtn = Button(this, "DeleteBtn", Tr("Delete color"), 6);
  bottom->addWidget(FAddBtn);
  bottom->addWidget(FDeleteBtn);
  bottom->addStretch(1);
  column->addLayout(bottom);

  // Returns 0 for any index outside the library's current count, or when there is no library, so
  // the view never reads past the set.
  FView->OnGetSwatch = [this](TQDLColorSetView*, int Index) -> TAlphaColor {
    if (!FLibrary || Index < 0 || Index >= FLibrary->SwatchCount()) return 0;
    return ToAlphaColor(FLibrary->GetSwatch(Index));
  };
  FView->OnSelectSwatch = [this](TQDLColorSetView*, int Index) { SelectSwatch(Index); };
  connect(FAddBtn, &QToolButton::clicked, this, [this] { AddColor(); });
  connect(FDeleteBtn, &QToolButton::clicked, this, [this] { DeleteColor(); });
  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  FMenu->addAction(Tr("Add Color"), this, [this] { AddColor(); });
  // Offered once the dialogs registered the sort window.
  if (Service<ISortColorSetDialog>()) FMenu->addAction(Tr("Sort Color Set..."), this, [this] { SortColors(); });
  // Offered only when the capture dialog is registered, just as the sort entry depends on its
  // dialog service.
  if (HasDialog("TCaptureColorSetForm"))
    FMenu->addAction(Tr("Capture New Set..."), this, [this] { CaptureNewSet(); });
  FMenu->addSeparator();
  FMenu->addAction(Tr("Reset Color Set"), this, [this] {
    // Same gates as the buttons. The scope is held across both the load and the refresh.
    if (Updating() || Blocked() || !FLibrary) return;
    TUpdateScope update(this);
    FLibrary->LoadDefault(false);
    UpdateView();
  });
  SetMenu(FMenu);

  TLiveFrame<TColorSetFrame>::Frame = this;
  Subscribe({MessageClassOf<TStartupShutdownTaskExecutedMessage>(), MessageClassOf<TColorSetChangedMessage>()},
            [this](const void*, const TMessage& Message) {
              // Startup messages act only for the SessionInit task; every colour set change
              // message passes.
              if (typeid(Message) == typeid(TStartupShutdownTaskExecutedMessage) &&
                  static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() !=
                      TStartupShutdownTask::SessionInit)
                return;
              // Updating is checked when the handed-over call runs, not when the message arrives.
              HandOver([this] {
                if (!Updating()) UpdateView();
              });
            });
  UpdateView();
}

// With no library the count is 0, so the view is empty and Delete is disabled. Add needs both the
// library and the colours service.
void TColorSetFrame::UpdateView() {
  TUpdateScope update(this);
  const int count = FLibrary ? FLibrary->SwatchCount() : 0;
  FView->SetSwatchCount(count);
  FAddBtn->setEnabled(FLibrary && FColors);
  // A set never empties from here.
  FDeleteBtn->setEnabled(count > 1);
}

void TColorSetFrame::SelectSwatch(int Index) {
  // The index is checked against the library's count at click time.
  if (Updating() || Blocked() || !FLibrary || !FColors || Index < 0 || Index >= FLibrary->SwatchCount()) return;
  TUpdateScope update(this);
  const TColorRGB8 color = FLibrary->GetSwatch(Index);
  FColors->SetActiveColor(color);
  if (FColorsHistory) FColorsHistory->AddItem(color);
}

void TColorSetFrame::AddColor() {
  if (Updating() || Blocked() || !FLibrary || !FColors) return;
  {
    // The scope closes before UpdateView, which opens its own. The new swatch is added last, so
    // scrolling to the bottom shows it.
    TUpdateScope update(this);
    FLibrary->AddSwatch(FColors->GetActiveColor());
  }
  UpdateView();
  FView->ScrollToBottom();
}

void TColorSetFrame::SortColors() {
  if (Updating() || Blocked() || !FLibrary) return;
  const auto dialog = Service<ISortColorSetDialog>();
  // Hue, descending is only the starting choice shown in the dialog, which may change both. A
  // false return cancels the sort.
  TColorSetSortOrder order = TColorSetSortOrder::Hue;
  bool descending = true;
  if (!dialog || !dialog->Show(order, descending)) return;
  {
    TUpdateScope update(this);
    FLibrary->SortSwatches(order, descending);
  }
  UpdateView();
}

void TColorSetFrame::CaptureNewSet() {
  // Capture needs an active document to take colours from; without one the dialog command is not
  // run.
  if (Updating() || Blocked()) return;
  const auto documents = Service<IDocuments>();
  if (!documents || !documents->GetActive()) return;
  RunDialogCommand("CaptureColorSet", "TCaptureColorSetForm");
}

void TColorSetFrame::DeleteColor() {
  // Always removes the last swatch, and only when there are at least two: two swatches become one,
  // which then disables Delete.
  if (Updating() || Blocked() || !FLibrary || FLibrary->SwatchCount() < 2) return;
  {
    TUpdateScope update(this);
    FLibrary->DeleteSwatch(FLibrary->SwatchCount() - 1);
  }
  UpdateView();
  FView->ScrollToBottom();
}

bool TColorSetFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // Case-insensitive ASCII match against the three names. A missing key or an unknown name leaves
  // the current size and still returns true.
  if (const auto it = Values->find("ColorSet.SwatchSize"); it != Values->end())
    for (int i = 0; i < 3; ++i)
      if (SameAsciiText(it->second, SwatchSizeNames[i])) FView->SetSwatchSize(TQDLColorSetViewSwatchSize(i));
  return true;
}

bool TColorSetFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["ColorSet.SwatchSize"] = SwatchSizeNames[int(FView->SwatchSize())];
  return true;
}

}  // namespace velvorin
