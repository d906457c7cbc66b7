/*
 * Tests the value widgets. The scrub label drags a value in the control attached to it. The track
 * bar edit is checked for typing, key steps and bounds. The arc dial and the angle edit turn
 * points into angles, and the light source edit turns points into a position. The combo track bar
 * is checked for its number text. Drag and SendKey simulate mouse drags and key presses. Every
 * widget is built fresh in its test, parented to a local window where one is used, so nothing
 * carries over between cases.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/AngleEdit.h"
#include "ui/controls/ArcDial.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LightSourceEdit.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

using testing::Drag;
using testing::SendKey;

class ValueEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
};

TEST_F(ValueEditorsTest, ScrubLabelDrivesItsControl) {
  const struct {
    double Dx;
    bool Shift;
    int Start;
    int Expected;
  } cases[] = {{5, false, 20, 25}, {5, true, 20, 70}, {-3, false, 20, 17}, {-3, true, 20, 0}, {40, true, 20, 100}};
  for (const auto& c : cases) {
    QWidget window;
    auto* label = new TQDLLabel(QStringLiteral("Size"), &window);
    label->setGeometry(0, 0, 60, 20);
    auto* edit = new TQDLTrackBarEdit(&window);
    edit->SetValue(c.Start);
    label->SetScrubControl(edit);
    Drag(label, {10, 10}, {10 + c.Dx, 10}, c.Shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(edit->Value(), c.Expected) << c.Dx << " shift " << c.Shift;
    EXPECT_EQ(edit->Edit()->text(), QString::number(c.Expected));
    // Releasing the mouse at the end of Drag ends scrubbing.
    EXPECT_FALSE(label->Scrubbing());
  }
}

TEST_F(ValueEditorsTest, ScrubLabelWithTrackBarAndDial) {
  QWidget window;
  auto* label = new TQDLLabel(QStringLiteral("Opacity"), &window);
  auto* bar = new TQDLTrackBar(&window);
  bar->setRange(0, 255);
  bar->setValue(10);
  label->SetScrubControl(bar);
  // With Shift, 5 pixels add 50: 10 + 50 = 60.
  Drag(label, {5, 5}, {10, 5}, Qt::ShiftModifier);
  EXPECT_EQ(bar->value(), 60);
  auto* dial = new TQDLArcDialEdit(&window);
  dial->SetValue(10);
  label->SetScrubControl(dial);
  // Without Shift the dial moves one per pixel: 10 + 7 = 17.
  Drag(label, {5, 5}, {12, 5});
  EXPECT_EQ(dial->Value(), 17);
}

TEST_F(ValueEditorsTest, ScrubLabelRefusesPlainEdits) {
  QWidget window;
  auto* label = new TQDLLabel(&window);
  auto* bar = new TQDLTrackBar(&window);
  label->SetScrubControl(bar);
  // A plain QLineEdit is refused and the previous control stays attached; nullptr detaches it.
  label->SetScrubControl(new QLineEdit(&window));
  EXPECT_EQ(label->ScrubControl(), bar);
  label->SetScrubControl(nullptr);
  EXPECT_EQ(label->ScrubControl(), nullptr);
}

TEST_F(ValueEditorsTest, TrackBarEditTyping) {
  TQDLTrackBarEdit edit;
  edit.SetValue(50);
  QLineEdit* text = edit.Edit();
  text->setFocus();
  text->selectAll();
  // Letters, the minus sign and the dot are rejected, so the selected text stays "50".
  for (const char* key : {"a", "-", "."}) SendKey(text, 0, QString::fromLatin1(key));
  EXPECT_EQ(text->text(), QStringLiteral("50"));
  text->clear();
  for (const char* key : {"1", "5", "0"}) SendKey(text, Qt::Key_0 + (key[0] - '0'), QString::fromLatin1(key));
  // Return commits 150, which is clamped to 100, and the field is rewritten to "100".
  SendKey(text, Qt::Key_Return);
  EXPECT_EQ(edit.Value(), 100);
  EXPECT_EQ(text->text(), QStringLiteral("100"));
  text->clear();
  for (const char* key : {"1", "5", "0"}) SendKey(text, Qt::Key_0 + (key[0] - '0'), QString::fromLatin1(key));
  SendKey(text, Qt::Key_Return);
  EXPECT_EQ(edit.Value(), 100);
  EXPECT_EQ(text->text(), QStringLiteral("150"));  // already at the bound: the text stays
}

TEST_F(ValueEditorsTest, TrackBarEditSteps) {
  TQDLTrackBarEdit edit;
  edit.SetValue(50);
  const struct {
    int Key;
    int Expected;
  } steps[] = {{Qt::Key_PageUp, 60}, {Qt::Key_Up, 61}, {Qt::Key_Down, 60}, {Qt::Key_PageDown, 50}};
  for (const auto& s : steps) {
    SendKey(edit.Edit(), s.Key);
    EXPECT_EQ(edit.Value(), s.Expected);
  }
  // A read-only field ignores the step key and beeps once.
  edit.Edit()->setReadOnly(true);
  SendKey(edit.Edit(), Qt::Key_PageUp);
  EXPECT_EQ(edit.Value(), 50);
  EXPECT_EQ(edit.Edit()->Beeps(), 1);
}

TEST_F(ValueEditorsTest, TrackBarEditBounds) {
  TQDLTrackBarEdit edit;
  // The bounds stay at least one apart: a minimum of 100 against a maximum of 100 becomes 99, and
  // a maximum of 10 against a minimum of 99 becomes 100.
  edit.SetMinValue(100);
  EXPECT_EQ(edit.MinValue(), 99);
  edit.SetMaxValue(10);
  EXPECT_EQ(edit.MaxValue(), 100);
  const struct {
    int Min, Max, Length;
  } lengths[] = {{-5, 100, 4}, {0, 100000, 6}, {0, 9, 1}, {0, 100, 3}, {-1000, 0, 5}};
  for (const auto& l : lengths) EXPECT_EQ(EditMaxLength(l.Min, l.Max), l.Length) << l.Min << ".." << l.Max;
}

TEST_F(ValueEditorsTest, ArcDialKeepsAnglesInItsRange) {
  TQDLArcDial dial;
  const struct {
    double Set, Read;
  } cases[] = {{0, 360}, {-90, 270}, {450, 90}, {45, 45}, {360, 360}};
  for (const auto& c : cases) {
    dial.SetValue(c.Set);
    EXPECT_NEAR(dial.Value(), c.Read, 1e-9) << c.Set;
  }
  dial.resize(30, 30);
  // A point straight below the middle gives −90, and dragging there stores the wrapped value 270.
  EXPECT_NEAR(dial.AngleAt(15, 29), -90, 1e-9);
  Drag(&dial, {20, 15}, {15, 29});
  EXPECT_NEAR(dial.Value(), 270, 1e-9);
}

TEST_F(ValueEditorsTest, AngleEditRingOnly) {
  TQDLAngleEdit edit;
  edit.resize(76, 76);
  edit.SetValue(10);
  int changes = 0;
  edit.OnChanged = [&](TQDLAngleEdit*) { ++changes; };
  // Presses in the centre hole and outside the ring leave the value alone and raise no OnChanged.
  Drag(&edit, {38, 38}, {38, 38});  // the hole
  Drag(&edit, {75, 75}, {75, 75});  // the corner, outside the ring
  EXPECT_EQ(changes, 0);
  Drag(&edit, {70, 38}, {70, 38});  // on the ring at the right
  // Angles run clockwise from the top: right of the centre is 90, below it 180.
  EXPECT_EQ(edit.Value(), 90);
  EXPECT_EQ(edit.AngleAt(38, 70), 180);
}

TEST_F(ValueEditorsTest, LightSourceStartsRightOfAndBelowTheCentre) {
  TQDLLightSourceEdit edit;
  edit.resize(76, 76);
  EXPECT_EQ(edit.Value(), QPointF(0.25, 0.25));
  EXPECT_EQ(edit.MarkerCentre(), QPoint(48, 48));
  Drag(&edit, {38, 38}, {38, 38});
  // Pressing the centre sets the position to (0, 0).
  EXPECT_EQ(edit.Value(), QPointF(0, 0));
  Drag(&edit, {1, 1}, {1, 1});  // outside the disc
  EXPECT_EQ(edit.Value(), QPointF(0, 0));
}

TEST_F(ValueEditorsTest, ComboTrackBarTrimsZeros) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {{"2.500", "2.5"}, {"3.000", "3"}, {"100", "100"}, {"0.050", "0.05"}};
  // Trailing zeros after the separator are dropped, and the separator too when nothing follows;
  // "100" has no separator, so its zeros stay.
  for (const auto& c : cases)
    EXPECT_EQ(TrimNumberText(QString::fromLatin1(c.In), QLatin1Char('.')), QString::fromLatin1(c.Out));
  TQDLComboTrackBar combo;
  combo.SetValue(2.0);
  EXPECT_EQ(combo.Edit()->text(), QStringLiteral("2"));
  // With a step of 0.5 the fraction shows as "2.5"; the whole value 2.0 above shows as "2".
  combo.SetFrequency(0.5);
  combo.SetValue(2.5);
  EXPECT_EQ(combo.Edit()->text(), QStringLiteral("2.5"));
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// Tab out of the field: the typed number is taken, not the one shown before.
TEST(ComboTrackBarFocusTest, LeavingTheFieldTakesTheTypedValue) {
  testing::TestApplication();
  TQDLComboTrackBar combo;
  combo.SetRange(1, 1000);
  combo.SetValue(300);
  int changes = 0;
  combo.OnChange = [&](TQDLComboTrackBar*) { ++changes; };
  combo.Edit()->setText(QStringLiteral("640"));
  // The same event is sent again below for the non-numeric text.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(combo.Edit(), &out);
  EXPECT_EQ(combo.Value(), 640);
  EXPECT_EQ(combo.Edit()->text(), QStringLiteral("640"));
  EXPECT_EQ(changes, 1);
  combo.Edit()->setText(QStringLiteral("abc"));
  QApplication::sendEvent(combo.Edit(), &out);
  EXPECT_EQ(combo.Value(), 640) << "text that is no number shows the value again";
  EXPECT_EQ(combo.Edit()->text(), QStringLiteral("640"));
}

}  // namespace
}  // namespace velvorin
