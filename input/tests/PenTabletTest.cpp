/*
 * Tests the pen-tablet service and its back ends under one shared Qt application. Fake devices, a
 * stub brush library and a one-tool tool set stand in for the real collaborators, so each test can
 * drive the service directly and read what it did. The tests cover how the back end is chosen,
 * pressure clamping and the calibration curve, cursor announcements and the floating-point control
 * bits. They also send real tablet events through TWindowsInkListener, run the WinTab device
 * against a fake library loaded at run time, and check the brush variant kept for each stylus end.
 */
#include "input/PenTablet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <dlfcn.h>
#include <xmmintrin.h>

#include "input/GUIDText.h"
#include "input/PenCalibration.h"
#include "input/Stylus.h"
#include "input/WinTab.h"
#include "input/WindowsInk.h"
#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin {
namespace {

// The application is created once per process and never deleted; argc and argv are static because
// the application object must be able to use them for its whole life.
TQtApplication& InputApplication() {
  static int argc = 1;
  static char name[] = "input_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// Records the callback it was given, whether it was activated and whether it was released, so
// tests can see the service's choices.
class TFakeDevice : public IPenTabletDevice {
 public:
  TFakeDevice(TPenTabletInterface Interface, bool Present, int32_t Priority)
      : FInterface(Interface), FPresent(Present), FPriority(Priority) {}
  void Initialize(IPenTabletCallback* Callback) override { this->Callback = Callback; }
  void Release() override { Released = true; }
  bool IsPresent() override { return FPresent; }
  void SetActive(bool Value) override { Active = Value; }
  TPenTabletInterface GetInterface() override { return FInterface; }
  int32_t GetPriority() override { return FPriority; }
  std::string GetDescription() override { return "fake"; }
  IPenTabletCallback* Callback = nullptr;
  bool Active = false, Released = false;

 private:
  TPenTabletInterface FInterface;
  bool FPresent;
  int32_t FPriority;
};

class PenTabletTest : public ::testing::Test {
 protected:
  void SetUp() override { InputApplication(); }
  // The PenTablet preference is set before construction because Initialize reads it to choose and
  // activate a device.
  std::shared_ptr<TPenTablet> Tablet(std::vector<std::shared_ptr<IPenTabletDevice>> Devices,
                                     const std::string& Choice = "AutoDetect") {
    Preferences->SetValue(TPreferencesEntry::PenTablet, TValue(Choice));
    auto tablet = std::make_shared<TPenTablet>(Messenger, Calibration, Preferences, std::move(Devices));
    tablet->Initialize();
    return tablet;
  }
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::shared_ptr<TPenCalibration> Calibration = std::make_shared<TPenCalibration>(Preferences);
};

TEST_F(PenTabletTest, TheChoiceOfBackEnd) {
  using I = TPenTabletInterface;
  struct TCase {
    const char* Choice;
    bool WintabPresent, InkPresent;
    int Expected;  // 0 WinTab, 1 Ink, -1 none
  };
  // AutoDetect with both present picks WinTab although ink comes first in the list; a WindowsInk
  // choice with ink absent picks nothing instead of falling back to WinTab; "windowsink" shows the
  // name matches regardless of case; the unknown "Wacom" picks nothing.
  for (const TCase& c : {TCase{"AutoDetect", true, true, 0}, TCase{"AutoDetect", false, true, 1},
                         TCase{"WindowsInk", true, false, -1}, TCase{"windowsink", false, true, 1},
                         TCase{"Wacom", true, true, -1}}) {
    auto wintab = std::make_shared<TFakeDevice>(I::Wintab, c.WintabPresent, 100);
    auto ink = std::make_shared<TFakeDevice>(I::WindowsInk, c.InkPresent, 100);
    auto tablet = Tablet({ink, wintab}, c.Choice);
    EXPECT_EQ(wintab->Active, c.Expected == 0) << c.Choice;
    EXPECT_EQ(ink->Active, c.Expected == 1) << c.Choice;
    EXPECT_EQ(tablet->IsPresent(), c.Expected >= 0) << c.Choice;
    EXPECT_EQ(ink->Callback, tablet.get());  // every device is initialised
    tablet->Release();
    EXPECT_FALSE(wintab->Active || ink->Active);
    EXPECT_TRUE(wintab->Released && ink->Released);
  }
  // Two back ends of one kind: priority 50 wins over 100 even though it comes second in the list.
  auto slow = std::make_shared<TFakeDevice>(I::Wintab, true, 100);
  auto fast = std::make_shared<TFakeDevice>(I::Wintab, true, 50);
  auto tablet = Tablet({slow, fast});
  EXPECT_TRUE(fast->Active);
}

TEST_F(PenTabletTest, PressureIsFullUntilAPenIsNearAndClampedOnArrival) {
  auto device = std::make_shared<TFakeDevice>(TPenTabletInterface::WindowsInk, true, 1);
  auto tablet = Tablet({device});
  EXPECT_EQ(tablet->GetRawPressure(), 1.0f);
  // Data reported while no pen is near is ignored, so the raw pressure stays at 1.
  tablet->ReportData(0.4f);
  EXPECT_EQ(tablet->GetRawPressure(), 1.0f);  // no pen near yet
  tablet->ReportProximity(true);
  EXPECT_TRUE(tablet->IsActive());
  EXPECT_EQ(tablet->GetRawPressure(), 1.0f);  // right after entering
  // Out-of-range reports are clamped: 1.7 becomes 1 and -0.2 becomes 0.
  tablet->ReportData(1.7f);
  EXPECT_EQ(tablet->GetRawPressure(), 1.0f);
  tablet->ReportData(-0.2f);
  EXPECT_EQ(tablet->GetRawPressure(), 0.0f);
  tablet->ReportData(0.5f);
  // Power 2 on a raw 0.5 gives 0.25, which lies inside 0.1 .. 0.9, so the curve leaves it
  // unchanged.
  Calibration->UpdatePressure(2, 0.1f, 0.9f);
  EXPECT_FLOAT_EQ(tablet->GetPressure(), 0.25f);
  tablet->ReportProximity(false);
  EXPECT_EQ(tablet->GetRawPressure(), 1.0f);
  EXPECT_FLOAT_EQ(tablet->GetPressure(), 0.9f);  // a mouse paints at the curve's value for 1
}

// A repeat of the same end and id is not announced again; the eraser reported with a new id (7)
// is, so the test expects three messages.
TEST_F(PenTabletTest, CursorChangesAreAnnouncedOnce) {
  auto tablet = Tablet({});
  std::vector<TPenTabletCursor> seen;
  Messenger->Subscribe<TPenTabletActiveCursorChangedMessage>(MakeListener<TPenTabletActiveCursorChangedMessage>(
      [&](const void*, const TPenTabletActiveCursorChangedMessage& M) { seen.push_back(M.Value()); }));
  tablet->ReportCursor(TPenTabletCursor::Pen, 5);
  tablet->ReportCursor(TPenTabletCursor::Pen, 5);
  tablet->ReportCursor(TPenTabletCursor::Eraser, 5);
  tablet->ReportCursor(TPenTabletCursor::Eraser, 7);
  EXPECT_EQ(seen, (std::vector<TPenTabletCursor>{TPenTabletCursor::Pen, TPenTabletCursor::Eraser,
                                                TPenTabletCursor::Eraser}));
}

TEST_F(PenTabletTest, FloatingPointExceptionsAreMaskedWhileAPenIsNear) {
  auto tablet = Tablet({});
  // Only the bits selected by 0x1F80 are compared, so other flags in the register cannot disturb
  // the test.
  const uint32_t before = _mm_getcsr() & 0x1F80;
  tablet->ReportProximity(true);
  // Entering twice and leaving once must still restore the bits captured before, so the second
  // enter must not overwrite the saved state.
  tablet->ReportProximity(true);
  EXPECT_EQ(_mm_getcsr() & 0x1F80, 0x1F80u);
  tablet->ReportProximity(false);
  EXPECT_EQ(_mm_getcsr() & 0x1F80, before);
}

TEST(PenCalibrationTest, TheCurveAndItsPreferences) {
  TPenCalibrationTable table;
  // A table that was never built maps every value to itself.
  for (float v : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_EQ(table.GetValue(v), v);
  table.Build(2, 0.1f, 0.9f);
  // These expectations fit squaring and then clamping into 0.1 .. 0.9: 0.5 gives 0.25, 0.2 gives
  // 0.04 raised to 0.1, 1 is capped at 0.9, and -1 gives the minimum.
  EXPECT_FLOAT_EQ(table.GetValue(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(table.GetValue(0.2f), 0.1f);
  EXPECT_FLOAT_EQ(table.GetValue(1.0f), 0.9f);
  EXPECT_FLOAT_EQ(table.GetValue(-1.0f), 0.1f);
  auto preferences = std::make_shared<TPreferences>();
  // The preferences hold percents: 150 reads back as power 1.5 and 20 as minimum 0.2.
  preferences->SetValue(TPreferencesEntry::PenPressurePower, TValue(int32_t(150)));
  preferences->SetValue(TPreferencesEntry::PenPressureMin, TValue(int32_t(20)));
  preferences->SetValue(TPreferencesEntry::PenPressureMax, TValue(int32_t(80)));
  TPenCalibration calibration(preferences);
  calibration.Initialize();
  EXPECT_FLOAT_EQ(calibration.GetPressurePower(), 1.5f);
  EXPECT_FLOAT_EQ(calibration.GetPressureMin(), 0.2f);
  // Accepting the calibration window writes the preferences at once.
  calibration.Apply(2.5f, 0.05f, 0.95f);
  // Apply alone wrote 2.5 as 250 and 0.95 as 95, with no Release.
  EXPECT_EQ(std::get<int32_t>(preferences->GetValue(TPreferencesEntry::PenPressurePower)), 250);
  EXPECT_EQ(std::get<int32_t>(preferences->GetValue(TPreferencesEntry::PenPressureMax)), 95);
}

// A tablet with or without a pressure axis, as the toolkit describes it.
std::unique_ptr<QPointingDevice> Stylus(bool Pressure) {
  // The listener reads only the Pressure capability to decide between a reported and a full
  // pressure.
  QPointingDevice::Capabilities caps = QPointingDevice::Capability::Position;
  if (Pressure) caps |= QPointingDevice::Capability::Pressure;
  // The numeric unique id 9 is what the listener passes as the cursor's Ident.
  return std::make_unique<QPointingDevice>("pen", 42, QInputDevice::DeviceType::Stylus,
                                           QPointingDevice::PointerType::Pen, caps, 1, 3, QString(),
                                           QPointingDeviceUniqueId::fromNumericId(9));
}

void Send(QWidget& Target, QEvent::Type Type, const QPointingDevice* Device, double Pressure, Qt::MouseButtons Buttons) {
  const QPointF p(10, 10);
  // Press and release carry LeftButton as the changing button and moves carry none; Buttons is the
  // set held down, which the listener uses to tell contact from hovering. Tilt 12 and rotation 30
  // are the values the test checks.
  QTabletEvent event(Type, Device, p, Target.mapToGlobal(p), Pressure, 12.0f, -4.0f, 0, 30.0f, 0, Qt::NoModifier,
                     Type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, Buttons);
  // sendEvent dispatches at once, so the listener has reported before Send returns.
  QCoreApplication::sendEvent(&Target, &event);
}

class RecordingCallback : public IPenTabletCallback {
 public:
  void ReportCursor(TPenTabletCursor Cursor, int32_t) override { Cursors.push_back(Cursor); }
  void ReportProximity(bool Entering) override { Proximity.push_back(Entering); }
  void ReportData(float Pressure) override { Pressures.push_back(Pressure); }
  void ReportOrientation(float TiltX, float, float Rotation) override {
    Tilt = TiltX;
    this->Rotation = Rotation;
  }
  std::vector<TPenTabletCursor> Cursors;
  std::vector<bool> Proximity;
  std::vector<float> Pressures;
  float Tilt = 0, Rotation = 0;
};

TEST_F(PenTabletTest, TabletEventsBecomeReportsAndTheReleaseKeepsTheContactPressure) {
  QWidget canvas;
  RecordingCallback callback;
  TWindowsInkListener listener;
  // A filter on the application object sees events sent to any object, so the canvas needs no
  // filter of its own.
  listener.Start(qApp, &callback);
  auto pen = Stylus(true);
  // The hover infers proximity and reports the cursor, but no pressure, because no button is held.
  Send(canvas, QEvent::TabletMove, pen.get(), 0.0, Qt::NoButton);  // hovering: no report
  Send(canvas, QEvent::TabletPress, pen.get(), 0.3, Qt::LeftButton);
  Send(canvas, QEvent::TabletMove, pen.get(), 0.6, Qt::LeftButton);
  // The release adds no pressure, so exactly two are recorded.
  Send(canvas, QEvent::TabletRelease, pen.get(), 0.0, Qt::NoButton);
  ASSERT_EQ(callback.Pressures.size(), 2u);
  EXPECT_FLOAT_EQ(callback.Pressures[0], 0.3f);
  EXPECT_FLOAT_EQ(callback.Pressures[1], 0.6f);
  EXPECT_FLOAT_EQ(callback.Tilt, 12.0f);
  EXPECT_FLOAT_EQ(callback.Rotation, 30.0f);
  // A pen without a pressure axis paints at full pressure.
  auto plain = Stylus(false);
  // Pressure 0.0 is reported as 1.0 because this device has no pressure capability.
  Send(canvas, QEvent::TabletPress, plain.get(), 0.0, Qt::LeftButton);
  EXPECT_FLOAT_EQ(callback.Pressures.back(), 1.0f);
  listener.Stop();
  // After Stop the press reaches no callback, so the count stays at three.
  Send(canvas, QEvent::TabletPress, pen.get(), 0.9, Qt::LeftButton);
  EXPECT_EQ(callback.Pressures.size(), 3u);
}

TEST_F(PenTabletTest, ProximityEventsReportTheEnd) {
  RecordingCallback callback;
  TWindowsInkListener listener;
  listener.Start(qApp, &callback);
  QPointingDevice eraser("eraser", 43, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                         QPointingDevice::Capability::Pressure, 1, 3);
  QTabletEvent enter(QEvent::TabletEnterProximity, &eraser, QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                     Qt::NoButton, Qt::NoButton);
  // Sent straight to the application object; the filter still sees it.
  QCoreApplication::sendEvent(qApp, &enter);
  QTabletEvent leave(QEvent::TabletLeaveProximity, &eraser, QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                     Qt::NoButton, Qt::NoButton);
  QCoreApplication::sendEvent(qApp, &leave);
  EXPECT_EQ(callback.Proximity, (std::vector<bool>{true, false}));
  // Only the enter event reports a cursor; the leave event reports proximity alone.
  EXPECT_EQ(callback.Cursors, std::vector<TPenTabletCursor>{TPenTabletCursor::Eraser});
}

TEST_F(PenTabletTest, NoStylusMeansNoWindowsInkDevice) {
  TPenTabletWindowsInkDevice device(Messenger);
  device.Initialize(nullptr);
  EXPECT_FALSE(device.IsPresent());  // the offscreen desktop has no pen
  // Presence is worked out again by each Initialize, so the replacement takes effect on the second
  // call.
  device.SetPresence([] { return true; });
  device.Initialize(nullptr);
  EXPECT_TRUE(device.IsPresent());
  // Initialize turned both compression attributes off as well.
  EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
  EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents));
}

class WinTabTest : public PenTabletTest {
 protected:
  void SetUp() override {
    PenTabletTest::SetUp();
    // The fake library is loaded privately, and its control functions are looked up by name so the
    // tests can set axis ranges, queue packets and post driver messages.
    Library = dlopen(VELVORIN_FAKE_WINTAB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Library, nullptr);
    SetAxis = reinterpret_cast<void (*)(int32_t, int32_t)>(dlsym(Library, "FakeWinTabSetAxis"));
    SetPacket = reinterpret_cast<void (*)(uint32_t, uint32_t, bool)>(dlsym(Library, "FakeWinTabSetPacket"));
    PostMessage = reinterpret_cast<bool (*)(uint32_t, uintptr_t, intptr_t)>(dlsym(Library, "FakeWinTabPost"));
  }
  void TearDown() override { dlclose(Library); }
  // Posts a message as the driver does and lets the main thread handle it.
  void Deliver(uint32_t Msg, intptr_t LParam = 7) {
    ASSERT_TRUE(PostMessage(Msg, 1, LParam));
    // Runs the queued main-thread work so the posted message is handled before the assertions that
    // follow.
    CheckSynchronize();
  }
  void* Library = nullptr;
  void (*SetAxis)(int32_t, int32_t) = nullptr;
  void (*SetPacket)(uint32_t, uint32_t, bool) = nullptr;
  bool (*PostMessage)(uint32_t, uintptr_t, intptr_t) = nullptr;
};

TEST_F(WinTabTest, AMissingLibraryLeavesTheBackEndAbsent) {
  auto device = std::make_shared<TPenTabletWinTabDevice>(Messenger);
  device->Initialize(nullptr);
  // With the default library name nothing loads, so the description has empty name and id fields
  // and the range 0-0.
  EXPECT_FALSE(device->IsPresent());  // no "WinTab32.so" here
  EXPECT_EQ(device->GetDescription(), "Wintab (Name: , ID: , Pressure: 0-0)");
}

TEST_F(WinTabTest, PacketsProximityAndCursorChangesFromAProvider) {
  auto device = std::make_shared<TPenTabletWinTabDevice>(Messenger);
  device->SetLibraryName(VELVORIN_FAKE_WINTAB);
  auto tablet = Tablet({device}, "Wintab");
  ASSERT_TRUE(tablet->IsPresent());
  SetAxis(100, 1100);
  // The context opens only on the main-form message, so the axis range must be set before it for
  // 100..1100 to be read.
  Messenger->Send<TMainFormInitializedMessage>(nullptr);
  ASSERT_TRUE(device->ContextOpen());
  EXPECT_EQ(device->Context().lcPktData, 0x15E0u);
  EXPECT_EQ(device->Context().lcMsgBase, 0x7FF0u);
  EXPECT_EQ(device->GetDescription(), "Wintab (Name: Fake Tablet, ID: FakeTab 1.0, Pressure: 100-1100)");
  Deliver(WinTab::WT_PROXIMITY, 0x00010001);
  EXPECT_TRUE(tablet->IsActive());
  // The axis minimum counts: 600 on 100..1100 is half way.
  SetPacket(1, 600, true);
  Deliver(WinTab::WT_PACKET);
  EXPECT_FLOAT_EQ(tablet->GetRawPressure(), 0.5f);
  SetPacket(1, 1100, true);
  Deliver(WinTab::WT_PACKET);
  EXPECT_FLOAT_EQ(tablet->GetRawPressure(), 1.0f);
  SetPacket(1, 100, false);  // a packet that cannot be fetched any more is skipped
  Deliver(WinTab::WT_PACKET);
  EXPECT_FLOAT_EQ(tablet->GetRawPressure(), 1.0f);
  std::vector<TPenTabletCursor> seen;
  Messenger->Subscribe<TPenTabletActiveCursorChangedMessage>(MakeListener<TPenTabletActiveCursorChangedMessage>(
      [&](const void*, const TPenTabletActiveCursorChangedMessage& M) { seen.push_back(M.Value()); }));
  SetPacket(2, 0, true);
  // The expected messages show cursor 2 read as the eraser and cursor 4 as the pen.
  Deliver(WinTab::WT_CSRCHANGE);
  SetPacket(4, 0, true);
  Deliver(WinTab::WT_CSRCHANGE);
  EXPECT_EQ(seen, (std::vector<TPenTabletCursor>{TPenTabletCursor::Eraser, TPenTabletCursor::Pen}));
  Deliver(WinTab::WT_PROXIMITY, 0x00010000);  // low word 0: leaving
  EXPECT_FALSE(tablet->IsActive());
  // The main form releasing closes the WinTab context.
  Messenger->Send<TMainFormReleasingMessage>(nullptr);
  EXPECT_FALSE(device->ContextOpen());
  tablet->Release();
}

TEST_F(WinTabTest, AnAxisWithoutAMaximumIsTakenAsZeroTo1024) {
  auto device = std::make_shared<TPenTabletWinTabDevice>(Messenger);
  device->SetLibraryName(VELVORIN_FAKE_WINTAB);
  auto tablet = Tablet({device}, "Wintab");
  // An axis with no maximum is read as 0 .. 1024, so the packet of 512 gives 0.5.
  SetAxis(0, 0);
  // Opens the context directly, without the main-form message.
  device->OpenContext();
  Deliver(WinTab::WT_PROXIMITY, 1);
  SetPacket(1, 512, true);
  Deliver(WinTab::WT_PACKET);
  EXPECT_FLOAT_EQ(tablet->GetRawPressure(), 0.5f);
  tablet->Release();
}

// A variant known only by its id.
class TStubVariant : public IBrushVariant {
 public:
  explicit TStubVariant(const TGUID& Id) : FId(Id) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return {}; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return true; }
  TBrushVariantInput GetInput() override { return DefaultBrushVariantInput(); }
  void SetInput(const TBrushVariantInput&) override {}
  TBrushVariantPresets GetPresets() override { return DefaultBrushVariantPresets(); }
  void SetPresets(const TBrushVariantPresets&) override {}
  TPaintCoreBrushSettings GetSettings() override { return {}; }
  void SetSettings(const TPaintCoreBrushSettings&) override {}

 private:
  TGUID FId;
};

// A brush library of the tip's variant and the default eraser for the stylus.
class TStylusLibrary : public IBrushLibrary {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  const TBrushCategoryList& Categories() override { return FNone; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return Active; }
  void SetActiveVariant(const TGUID& Value) override { Active = Value; }
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override {
    // Only the tip's variant and the default eraser exist; any other id returns null, as a missing
    // variant would.
    const bool held = Value == TGUID{1, 1, 1, {1}} || Value == DefaultEraserVariantId;
    return held ? std::make_shared<TStubVariant>(Value) : nullptr;
  }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID&) override {}
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}
  TGUID Active{1, 1, 1, {1}};

 private:
  TBrushCategoryList FNone;
};

// A tool whose busy flag the test sets and clears to check that the switch is deferred.
class TBusyTool : public ITool {
 public:
  TToolName Name() override { return TToolName::Brush; }
  bool GetInUse() override { return Busy; }
  bool Busy = false;
};

class TOneTool : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {Tool}; }
  std::shared_ptr<ITool> GetActive() override { return Tool; }
  std::shared_ptr<TBusyTool> Tool = std::make_shared<TBusyTool>();
};

TEST_F(PenTabletTest, EachStylusEndKeepsItsVariantAndABusyToolDefersTheSwitch) {
  auto library = std::make_shared<TStylusLibrary>();
  auto tools = std::make_shared<TOneTool>();
  TStylus stylus(library, tools, Messenger);
  const TGUID tip = library->Active;
  // The pen is already the active end, so nothing changes and the answer is false.
  EXPECT_FALSE(stylus.SetActive(TPenTabletCursor::Pen));
  EXPECT_TRUE(stylus.SetActive(TPenTabletCursor::Eraser));
  EXPECT_EQ(library->Active, DefaultEraserVariantId);
  EXPECT_TRUE(stylus.SetActive(TPenTabletCursor::Pen));
  EXPECT_EQ(library->Active, tip);
  tools->Tool->Busy = true;
  // The tool is busy, so the switch is held back and the library keeps the tip's variant.
  EXPECT_FALSE(stylus.SetActive(TPenTabletCursor::Eraser));
  EXPECT_EQ(library->Active, tip);
  tools->Tool->Busy = false;
  // The idle message for the brush tool carries out the held-back switch to the eraser.
  Messenger->Send<TToolsIdleMessage>(nullptr, TToolName::Brush);
  EXPECT_EQ(stylus.GetActive(), TPenTabletCursor::Eraser);
  EXPECT_EQ(library->Active, DefaultEraserVariantId);
  TSessionValues saved;
  EXPECT_TRUE(stylus.SaveSession(&saved));
  EXPECT_EQ(saved["Pen"], GUIDToString(tip));
  EXPECT_EQ(saved["Eraser"], GUIDToString(DefaultEraserVariantId));
  TSessionValues broken{{"Pen", GUIDToString(DefaultPenVariantId)}, {"Eraser", "{not a guid}"}};
  TStylus other(library, tools, Messenger);
  // The eraser entry is not a GUID, so loading fails, yet the valid pen entry is still taken.
  EXPECT_FALSE(other.LoadSession(&broken));
  EXPECT_EQ(other.GetBrushVariant(TPenTabletCursor::Pen), DefaultPenVariantId);
}

}  // namespace
}  // namespace velvorin
