/*
 * Builds preferences pages for plug-ins. TPreferencesPlugin makes one frame for each registry
 * entry that is of kind Dummy and has the PreferencesPage menu path. Initialize registers a page
 * form with the dialog-manager session, opens a page, and sends the create selector while a keeper
 * scope collects every control made. Finalize optionally sends apply, then free. ReleaseControls
 * then frees the controls, the form last, and closes the page.
 */
#include "pluginhost/dialogs/PluginPreferencesFrame.h"

#include <QWidget>
#include <algorithm>

#include "platform/Thread.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// The menu path that marks a registry entry as a plug-in's preferences page.
constexpr const char* PreferencesPagePath = "PreferencesPage";

// What the dialog manager sees as the page's form: controls made on it become
// children of the page. Everything a dialog window does besides is meaningless for a
// page and does nothing.
class TPreferencesPluginForm : public IPluginForm {
 public:
  explicit TPreferencesPluginForm(QWidget* Frame) : FFrame(Frame) {}

  void AddControl(const std::shared_ptr<IPluginControl>& Control) override {
    if (!Control) return;
    Synchronize([&] {
      QWidget* widget = Control->AsObject();
      // A page already gone takes nothing.
      if (widget == nullptr || FFrame.isNull()) return;
      // Qt hides a widget when its parent changes, so show() is needed for the control to appear
      // on the page.
      widget->setParent(FFrame);
      widget->show();
    });
  }
  // The page has no window of its own, so AsObject returns null.
  QWidget* AsObject() override { return nullptr; }
  // Release only forgets the frame. The frame itself is deleted by TPluginPreferencesFrame's
  // destructor.
  void Release() override { FFrame.clear(); }
  bool ShowModal() override { return false; }
  void Hide() override {}
  void Center() override {}
  void SetTitle(const std::string&) override {}
  std::string GetTitle() override { return {}; }
  void SetKeyHandler(TKeyHandler) override {}
  void SetColor(TAlphaColor) override {}
  TAlphaColor GetColor() override { return 0; }
  void SetExtendedMouseCapture(bool) override {}
  bool GetExtendedMouseCapture() override { return false; }
  void SetMouseDownHandler(TMouseHandler) override {}
  void SetMouseMoveHandler(TMouseHandler) override {}
  void SetMouseUpHandler(TMouseHandler) override {}
  void SetCursor(TPluginCursor) override {}
  void SetOutsideCursor(TPluginCursor) override {}
  void SetLocation(TPoint) override {}
  TPoint GetLocation() override { return {}; }
  void SetSize(TSize) override {}
  TSize GetSize() override { return {}; }
  void SetEnabled(bool) override {}
  bool GetEnabled() override { return false; }
  void SetVisible(bool) override {}
  bool GetVisible() override { return false; }
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>&) override {}

 private:
  QPointer<QWidget> FFrame;
};

// The session keeps every control added while the scope lives, for the page.
class TKeeperScope {
 public:
  // The keeper is set for the scope's lifetime and cleared on every exit, including an exception
  // from the selector call.
  TKeeperScope(TPluginDlgMgrSession& Session, std::vector<int32_t>& Keeper) : FSession(Session) {
    FSession.SetKeeper(&Keeper);
  }
  ~TKeeperScope() { FSession.SetKeeper(nullptr); }
  TKeeperScope(const TKeeperScope&) = delete;
  TKeeperScope& operator=(const TKeeperScope&) = delete;

 private:
  TPluginDlgMgrSession& FSession;
};

// Finds the session through the first block that is a TPluginDlgMgrBlockFactory. If there is none,
// the result is null and pages stay empty.
TPluginDlgMgrSession* DialogManagerSession(IPluginHost& Host) {
  for (const auto& block : Host.GetBlocks())
    if (auto* factory = dynamic_cast<TPluginDlgMgrBlockFactory*>(block.get())) return &factory->Session();
  return nullptr;
}

}  // namespace

TPluginPreferencesFrame::TPluginPreferencesFrame(QWidget* Owner, std::string Name, std::string Title,
                                                 std::shared_ptr<IPluginHost> Host, TPluginDlgMgrSession* Session)
    : FName(std::move(Name)), FTitle(std::move(Title)), FPluginHost(std::move(Host)), FSession(Session) {
  // The frame is created hidden, at the size plug-ins lay out for.
  FFrame = new QWidget(Owner);
  FFrame->setObjectName(QStringLiteral("PluginPreferencesFrame"));
  FFrame->resize(PluginPreferencesPageWidth, PluginPreferencesPageHeight);
  FFrame->hide();
}

TPluginPreferencesFrame::~TPluginPreferencesFrame() {
  // Session calls may throw, but a destructor must not, so any error is swallowed.
  try {
    ReleaseControls();
  } catch (...) {
  }
  // Thanks to the QPointer, this deletes nothing if the owner has already destroyed the frame.
  delete FFrame.data();
}

QWidget* TPluginPreferencesFrame::GetFrame() { return FFrame.data(); }

void TPluginPreferencesFrame::Initialize(std::shared_ptr<IPreferencesHost> Host) {
  FHost = std::move(Host);
  // Without a session or plug-in host, FDlgMgrForm stays -1 and Finalize sends no selectors.
  if (FSession == nullptr || FPluginHost == nullptr) return;
  FDlgMgrForm = FSession->AddControl(std::make_shared<TPreferencesPluginForm>(FFrame.data()));
  // The form outlives the call that fills the page.
  FSession->TakeOwnership(FDlgMgrForm);
  // The form's id goes into the list too, so that ReleaseControls can release it, and it is moved
  // last there.
  FPluginControls.push_back(FDlgMgrForm);
  FSession->OpenPage();
  // Whatever the creation call makes lives with the page, not only what
  // NewPageControl hands over.
  const TKeeperScope keeping(*FSession, FPluginControls);
  FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_CREATE);
}

void TPluginPreferencesFrame::Finalize(bool Apply) {
  if (FPluginHost && FDlgMgrForm != -1) {
    if (Apply) FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_APPLY);
    FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_FREE);
  }
  ReleaseControls();
}

void TPluginPreferencesFrame::ReleaseControls() {
  if (FSession == nullptr) return;
  // Controls first, the form last.
  std::vector<int32_t> controls = std::move(FPluginControls);
  FPluginControls.clear();
  // Creation order is kept and the form's id goes to the end. For example, [form, 5, 7] becomes
  // [5, 7, form].
  std::stable_partition(controls.begin(), controls.end(), [this](int32_t Id) { return Id != FDlgMgrForm; });
  for (int32_t id : controls) FSession->ReleaseControl(id);
  // This pairs with Initialize's OpenPage. Resetting the id keeps a repeated call from closing the
  // page twice.
  if (FDlgMgrForm != -1) FSession->ClosePage();
  FDlgMgrForm = -1;
}

TPreferencesPageArea TPluginPreferencesFrame::GetClientRect() {
  TPreferencesPageArea area;
  Synchronize([&] {
    if (FFrame.isNull()) return;
    const QRect r = FFrame->geometry();
    // The rect is converted to left, top, right, bottom. A frame at (0,0) sized 482 x 341 gives
    // (0, 0, 482, 341). A frame that is already gone leaves the area at its default.
    area = TPreferencesPageArea{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  });
  return area;
}

void TPluginPreferencesFrame::AddControl(void* DMControl) {
  if (FSession == nullptr || DMControl == nullptr) return;
  const int32_t id = TPluginDlgMgrSession::GetControlID(DMControl);
  // An id is recorded only when the session hands over ownership of that control.
  if (FSession->TakeOwnership(id)) FPluginControls.push_back(id);
}

void TPluginPreferencesFrame::ShowRestartHint() {
  if (FHost) FHost->SetRestartNeeded();
}

TPreferencesPlugin::TPreferencesPlugin(std::shared_ptr<TContainer> Container) : FContainer(Container) {}

std::vector<std::shared_ptr<IPreferencesEntry>> TPreferencesPlugin::CreateEntries(QWidget* Owner) {
  // Earlier frames are dropped first, so each call yields a fresh set keyed by plug-in name.
  ReleaseEntries();
  std::shared_ptr<IPluginHost> host = FHost;
  // A host set through SetHost is used first. Otherwise the host is resolved from the container,
  // if the container still lives.
  if (!host)
    if (auto container = FContainer.lock()) host = container->Resolve<IPluginHost>();
  std::vector<std::shared_ptr<IPreferencesEntry>> entries;
  TPluginRegistry* registry = host ? host->GetRegistry() : nullptr;
  if (registry == nullptr) return entries;
  TPluginDlgMgrSession* session = DialogManagerSession(*host);
  for (TPluginRegistryItem* item : registry->GetAll()) {
    // The entry's menu item text becomes the page title.
    if (item->Kind != TPluginKind::Dummy || item->Entry(TPluginEntry::MenuPath) != PreferencesPagePath) continue;
    auto frame = std::make_shared<TPluginPreferencesFrame>(Owner, item->Name, item->Entry(TPluginEntry::MenuItem),
                                                           host, session);
    FFrames[item->Name] = frame;
    entries.push_back(frame);
  }
  return entries;
}

IPreferencesPluginFrame* TPreferencesPlugin::GetFrame(const std::string& Name) {
  auto it = FFrames.find(Name);
  // An unknown name gives null.
  return it == FFrames.end() ? nullptr : it->second.get();
}

}  // namespace velvorin
