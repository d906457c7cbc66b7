// The about window's version text and closing click, and the event recording
// options.
#include "ui/dialogs/SmallForms.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "ui/base/Styles.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/RadioButton.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// The version label is checked against a fixed string for this platform, and the form's size must
// match its ClientWidth by ClientHeight constants.
TEST(AboutFormTest, ShowsTheVersionForThisPlatformAndClosesOnAClick) {
  testing::Application();
  TAboutForm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("About Velvorin"));
  EXPECT_EQ(form.VersionLabel()->text(), QStringLiteral("Version 8.0.0.0_Linux-x86_64"));
  EXPECT_EQ(form.size(), QSize(TAboutForm::ClientWidth, TAboutForm::ClientHeight));
  // The form is grabbed once in each style, and Light is set back afterwards.
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    testing::GrabDialog(form, QStringLiteral("AboutForm"));
  }
  SetStyleType(TQDLFMXStyleType::Light);
  form.show();
  // A left-button release on the shown form, here at 10,10, accepts and hides it.
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&form, &click);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

TEST(SaveEventsFormTest, DefaultsAndProtection) {
  testing::Application();
  TSaveEventsForm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Events Options"));
  EXPECT_TRUE(form.NoProtectionBtn()->isChecked());
  EXPECT_EQ(form.Protection(), TEventsProtectionKind::None);
  EXPECT_FALSE(form.EmbedPresets());
  // Picking playback only turns the protection kind to Full, and the presets box drives
  // EmbedPresets.
  form.PlaybackOnlyBtn()->setChecked(true);
  form.EmbedPresetsBox()->setChecked(true);
  EXPECT_EQ(form.Protection(), TEventsProtectionKind::Full);
  EXPECT_TRUE(form.EmbedPresets());
}

}  // namespace
}  // namespace velvorin
