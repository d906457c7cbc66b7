/*
 * Builds the four built-in style resources from two colour looks, keeps them in a registry keyed
 * by lower-case name, and turns a resource into a Qt palette and style sheet. MakeResource maps a
 * look's colours, a panel stroke and a chooser set onto named style elements. The registry is a
 * function-local singleton filled in its constructor, and Load hands out references into its map,
 * which SetCurrentStyleResource can keep as the current resource. StyleElementColor reads that
 * resource with a fallback, and Remove clears it when its entry is erased.
 */
#include "ui/base/StyleResources.h"

#include <QColor>
#include <algorithm>

#include "platform/Format.h"

namespace velvorin {

namespace {

// The cast to unsigned char keeps bytes above 0x7F out of the negative range that std::tolower
// does not accept. Resource names are stored through it and every query passes through it, so
// Load("qdldarkstyle") and Load("QDLDarkStyle") find the same entry. Element keys are not lowered
// when stored, so they must already be lower case.
std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return S;
}

// The colours every style element of one look is made of.
struct TLook {
  // The constants below are brace-initialised in this declaration order, so inserting a field
  // shifts every later value into the wrong field.
  TAlphaColor Window, Panel, Text, DisabledText, Control, ControlHot, ControlPressed, ControlBorder,
      Field, FieldBorder, Accent, Highlight, TitleBar, TitleBorder, Track, Thumb, PreviewFill, PreviewStroke,
      Bevel, Dial, SelectionFrame;
};

// Gives all 21 fields in order, each in the ARGB layout of TAlphaColor.
constexpr TLook DarkLook = {0xFF323232, 0xFF292929, 0xFFE1E1E1, 0xFF6C6C6C, 0xFF3E3E3E, 0xFF474747,
                            0xFF262626, 0xFF212121, 0xFF262626, 0xFF474747, 0xFF0F64D2, 0xFF314960,
                            0xFF262626, 0xFF212121, 0xFF1F1F1F, 0xFFADADAD, 0xFF2B2B2B, 0xFF262626,
                            0xFF262626, 0xFFADADAD, 0x803C6892};
constexpr TLook LightLook = {0xFFF0F0F0, 0xFFFCFCFC, 0xFF000000, 0xFFA9A9A9, 0xFFFCFCFC, 0xFFE3E3E3,
                             0xFFCCCCCC, 0xFFBFBFBF, 0xFFFFFFFF, 0xFFBFBFBF, 0xFF1E76E3, 0xFFB7D2F6,
                             0xFFDBDBDB, 0xFFCCCCCC, 0xFFCCCCCC, 0xFF787878, 0xFFE8E8E8, 0xFFD9D9D9,
                             0xFFD1D1D1, 0xFF787878, 0x8073A9F0};

// The small switches and list rows drawn by hand, dark and light.
struct TChooserLook {
  // Colours for hand-drawn controls that do not follow from TLook. MakeResource picks one of the
  // two sets for each resource instead of storing them in the look.
  TAlphaColor InvertFill, InvertStroke, InvertMark, InvertMarkChecked, InvertMarkPressed, InvertMarkPressedChecked,
      RowFill, EyeFill, EyeStroke, Eye;
};
constexpr TChooserLook DarkChooserLook = {0xFF292929, 0xFF6C6C6C, 0xFF6C6C6C, 0xFFCCCCCC, 0xFF242424,
                                          0xFF6F6F6F, 0xFF323232, 0xFF323232, 0xFF6C6C6C, 0xFFE1E1E1};
constexpr TChooserLook LightChooserLook = {0xFFFAFAFA, 0xFFA9A9A9, 0xFFA9A9A9, 0xFF6C6C6C, 0xFFB3B3B3,
                                           0xFF535353, 0xFFF0F0F0, 0xFFF0F0F0, 0xFFA9A9A9, 0xFF000000};

// PanelStroke is passed separately because it varies by resource, not by look: the constructor
// passes 0xFF474747 for both resources with dark panels and 0xFFCCCCCC for both with light panels.
// The chooser set is chosen by the blue byte of Text. DarkLook's 0xFFE1E1E1 gives 0xE1, which is
// above 0x80, so the dark set is used. LightLook's 0xFF000000 gives 0, so the light set is used.
TStyleResource MakeResource(const std::string& Name, const TLook& L, TAlphaColor PanelStroke) {
  // Panels in dark looks carry light text.
  const TChooserLook& C = (L.Text & 0xFF) > 0x80 ? DarkChooserLook : LightChooserLook;
  TStyleResource r;
  r.Name = Name;
  // Keys are written in lower case because Color and Has lower only the query. Many elements share
  // one look colour (Accent feeds edit focus, trackbar fill and progress fill), so changing a
  // TLook field moves every element listed against it.
  r.Elements = {
      {"backgroundstyle.fill", L.Window},
      {"panelstyle.fill", L.Panel},
      {"panelstyle.stroke", PanelStroke},
      {"labelstyle.text", L.Text},
      {"labelstyle.disabled", L.DisabledText},
      {"buttonstyle.fill", L.Control},
      {"buttonstyle.hot", L.ControlHot},
      {"buttonstyle.pressed", L.ControlPressed},
      {"buttonstyle.stroke", L.ControlBorder},
      {"editstyle.fill", L.Field},
      {"editstyle.stroke", L.FieldBorder},
      {"editstyle.focus", L.Accent},
      {"listboxstyle.selection", L.Highlight},
      {"menuitemstyle.hot", L.Highlight},
      {"menuviewstyle.fill", L.Panel},
      {"trackbarstyle.track", L.Track},
      {"trackbarstyle.thumb", L.Thumb},
      {"trackbarstyle.fill", L.Accent},
      {"scrollbarstyle.thumb", L.Thumb},
      {"progressbarstyle.fill", L.Accent},
      {"tabcontrolstyle.background.fill", L.Window},
      {"tabcontrolstyle.background.stroke", L.TitleBorder},
      {"tabcontrolstyle.emptytabarea.fill", L.TitleBar},
      {"tabcontrolstyle.emptytabarea.stroke", L.TitleBorder},
      {"tabitemstyle.fill", L.TitleBar},
      {"tabitemstyle.selected", L.Window},
      {"tabitemstyle.stroke", L.TitleBorder},
      {"tabitemstyle.text", L.Text},
      {"dockcontentpanelstyle.fill", L.Window},
      {"dockcontentpanelstyle.stroke", PanelStroke},
      {"arcdialstyle.background.stroke", L.Dial},
      {"arcdialstyle.tick.fill", L.Dial},
      {"arcdialstyle.text", L.Text},
      {"colorpanelstyle.frame.fill", 0xFFFFFFFF},
      {"colorpanelstyle.frame.stroke", L.Bevel},
      {"colorpanelstyle.selection.stroke", L.SelectionFrame},
      {"colorresetbuttonstyle.stroke", L.Text},
      {"colorselectorstyle.swap.fill", L.Text},
      {"colorsetviewstyle.background.fill", L.PreviewFill},
      {"colorsetviewstyle.background.stroke", L.PreviewStroke},
      {"colorpickerstyle.trackbackground.stroke", PanelStroke},
      {"htmlpanelstyle.fill", L.PreviewFill},
      {"htmlpanelstyle.stroke", L.PreviewStroke},
      {"groupboxstyle.stroke", PanelStroke},
      {"draggripstyle.line", L.Thumb},
      {"expressioninvertboxstyle.background.fill", C.InvertFill},
      {"expressioninvertboxstyle.background.stroke", C.InvertStroke},
      {"expressioninvertboxstyle.checkmark.fill", C.InvertMark},
      {"expressioninvertboxstyle.checkmark.checked", C.InvertMarkChecked},
      {"expressioninvertboxstyle.checkmark.pressed", C.InvertMarkPressed},
      {"expressioninvertboxstyle.checkmark.pressedchecked", C.InvertMarkPressedChecked},
      {"expressioninvertboxstyle.text", L.Text},
      {"treeviewstyle.alternatingrowbackground", C.RowFill},
      {"layerviewcheckboxstyle.background.fill", C.EyeFill},
      {"layerviewcheckboxstyle.background.stroke", C.EyeStroke},
      {"checkboxstyle.background.stroke", C.InvertStroke},
      {"layerviewcheckboxstyle.checkmark.fill", C.Eye},
      {"layerviewitemstyle.text", L.Text},
      {"layerviewitemstyle.protectedglyph.fill", L.Text},
      {"listboxstyle.alternatingrowbackground", L.Window},
      {"presetviewitemlist.text", L.Text},
      {"presetcomboboxstyle.background.fill", L.Window},
      {"presetcomboboxstyle.background.stroke", PanelStroke},
      {"presetcomboboxstyle.button.fill", L.Panel},
      {"presetcomboboxstyle.button.stroke", PanelStroke},
      {"presetcomboboxstyle.foreground", L.Text},
      {"presethistorystyle.prompttext", L.Text},
      {"presethistoryitem.frame.stroke", PanelStroke},
  };
  return r;
}

// Puts alpha last: 0x80102030 becomes rgba(16,32,48,128).
QString Css(TAlphaColor C) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg((C >> 16) & 0xFF)
      .arg((C >> 8) & 0xFF)
      .arg(C & 0xFF)
      .arg(C >> 24);
}

// A non-owning pointer into the registry's map, or null when no style file is applied. Map nodes
// stay in place while other entries are added or erased, so the pointer stays valid until Remove
// erases its own entry.
const TStyleResource* GCurrent = nullptr;

}  // namespace

// It throws instead of returning a default, so Palette and StyleSheet fail as a whole when an
// element is missing. StyleElementColor avoids the throw by checking Has first.
TAlphaColor TStyleResource::Color(const std::string& Element) const {
  auto it = Elements.find(Lower(Element));
  if (it == Elements.end()) throw EStyleResourceError(Format("Style element %s not found in %s", Element, Name));
  return it->second;
}

// It lowers the name the same way as Color, so a true result means Color will not throw for that
// name.
bool TStyleResource::Has(const std::string& Element) const { return Elements.count(Lower(Element)) > 0; }

// A resource that lacks any of the seven element names read here makes this throw before a palette
// is returned. Every resource built by MakeResource has all seven.
QPalette TStyleResource::Palette() const {
  QPalette p;
  // The two-argument setColor fills every colour group. The loop below then overrides only the
  // Disabled group.
  auto set = [&](QPalette::ColorRole Role, const char* Element) { p.setColor(Role, ToQColor(Color(Element))); };
  set(QPalette::Window, "backgroundstyle.fill");
  set(QPalette::WindowText, "labelstyle.text");
  set(QPalette::Base, "editstyle.fill");
  set(QPalette::AlternateBase, "panelstyle.fill");
  set(QPalette::Text, "labelstyle.text");
  set(QPalette::Button, "buttonstyle.fill");
  set(QPalette::ButtonText, "labelstyle.text");
  set(QPalette::Highlight, "listboxstyle.selection");
  set(QPalette::HighlightedText, "labelstyle.text");
  set(QPalette::ToolTipBase, "panelstyle.fill");
  set(QPalette::ToolTipText, "labelstyle.text");
  set(QPalette::Link, "labelstyle.text");
  set(QPalette::PlaceholderText, "labelstyle.disabled");
  // It runs after the all-group assignments, so only disabled text uses labelstyle.disabled, while
  // Active and Inactive keep labelstyle.text.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, ToQColor(Color("labelstyle.disabled")));
  return p;
}

// QString::arg with several strings fills the lowest-numbered remaining markers in order. The
// first call fills %1 to %9, the second %10 to %19 and the third %20 and %21. %20 sits inside the
// image names, so ComboArrow%20.svg becomes ComboArrowLight.svg when the text's lightness is above
// 127 (Dark's 0xFFE1E1E1 gives 225). Adding a marker means renumbering every later marker and its
// argument position.
QString TStyleResource::StyleSheet() const {
  // Each call here can throw EStyleResourceError, so a resource that lacks any element name read
  // below yields no sheet at all.
  auto c = [&](const char* Element) { return Css(Color(Element)); };
  // Flat, thin-bordered controls with 2 px corners: one look across every window.
  return QStringLiteral(
             "QWidget { color: %1; font-size: 9pt; }\n"
             "QPushButton { background: %2; border: 1px solid %3; border-radius: 2px; padding: 3px 10px; min-height: 16px; }\n"
             "QPushButton:hover { background: %4; }\n"
             "QPushButton:pressed, QPushButton:checked { background: %5; }\n"
             "QPushButton:default { border: 1px solid %6; }\n"
             "QPushButton:disabled, QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %7; }\n"
             "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 2px; padding: 2px; }\n"
             "QToolButton:hover { background: %4; border-color: %3; }\n"
             "QToolButton:pressed, QToolButton:checked { background: %5; border-color: %3; }\n"
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QAbstractSpinBox { background: %8; border: 1px solid %9; border-radius: 2px; padding: 1px 3px; selection-background-color: %10; }\n"
             "QLineEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus { border-color: %6; }\n"
             "QComboBox { background: %2; border: 1px solid %3; border-radius: 2px; padding: 2px 6px; }\n"
             "QComboBox:hover { background: %4; }\n"
             "QComboBox::drop-down { border: none; width: 18px; }\n"
             "QComboBox::down-arrow { image: url(:/base/ComboArrow%20.svg); width: 10px; height: 10px; }\n"
             "QTabBar::close-button { image: url(:/base/TabClose%20.svg); subcontrol-position: right; border-radius: 2px; margin: 1px; }\n"
             "QTabBar::close-button:hover { background: %4; }\n"
             "QComboBox QAbstractItemView { background: %11; border: 1px solid %3; selection-background-color: %10; outline: none; }\n"
             "QListWidget, QTreeWidget, QListView, QTreeView { background: %8; border: 1px solid %9; outline: none; }\n"
             "QListWidget::item:selected, QTreeWidget::item:selected { background: %10; color: %1; }\n"
             "QMenuBar { background: %12; }\n"
             "QMenuBar::item { padding: 3px 8px; background: transparent; }\n"
             "QMenuBar::item:selected { background: %10; }\n"
             "QMenu { background: %11; border: 1px solid %3; padding: 2px; }\n"
             "QMenu::item { padding: 3px 20px 3px 20px; }\n"
             "QMenu::item:selected { background: %10; }\n"
             // The widget rule's colour above would otherwise paint unavailable items like the rest.
             "QMenu::item:disabled, QMenuBar::item:disabled, QWidget:disabled { color: %7; }\n"
             "QMenu::separator { height: 1px; background: %13; margin: 3px 6px; }\n"
             "QSlider::groove:horizontal { height: 3px; background: %14; border-radius: 1px; }\n"
             "QSlider::sub-page:horizontal { background: %6; border-radius: 1px; }\n"
             "QSlider::handle:horizontal { background: %15; width: 8px; margin: -5px 0; border-radius: 4px; }\n"
             "QSlider::groove:vertical { width: 3px; background: %14; }\n"
             "QSlider::handle:vertical { background: %15; height: 8px; margin: 0 -5px; border-radius: 4px; }\n"
             "QProgressBar { background: %8; border: 1px solid %9; border-radius: 2px; text-align: center; }\n"
             "QProgressBar::chunk { background: %6; }\n"
             // Opaque: a viewer that paints only its view leaves the bars' strips to them.
             "QScrollBar:vertical { background: %8; width: 10px; margin: 0; }\n"
             "QScrollBar:horizontal { background: %8; height: 10px; margin: 0; }\n"
             "QScrollBar::handle { background: %15; border-radius: 3px; min-height: 16px; min-width: 16px; margin: 2px; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
             "QGroupBox { border: 1px solid %16; border-radius: 2px; margin-top: 8px; padding-top: 4px; }\n"
             "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }\n"
             "QGroupBox[captionless=\"true\"] { margin-top: 0; padding-top: 0; }\n"
             "QTabWidget::pane { border: 1px solid %17; background: %18; top: -1px; }\n"
             "QTabBar::tab { background: %19; border: 1px solid %17; border-bottom: none; padding: 3px 8px 2px 8px; margin-right: -1px; min-width: 30px; }\n"
             "QTabBar::tab:selected { background: %18; }\n"
             // The ring in the colour of the program's own drawn check boxes: the field
             // border alone all but vanishes on the dark window.
             "QCheckBox::indicator, QRadioButton::indicator { width: 13px; height: 13px; background: %8; border: 1px solid %21; }\n"
             "QCheckBox::indicator { border-radius: 2px; }\n"
             "QRadioButton::indicator { border-radius: 7px; }\n"
             "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %6; border-color: %6; }\n"
             "QCheckBox::indicator:checked { image: url(:/base/CheckTick.svg); }\n"
             "QRadioButton::indicator:checked { image: url(:/base/RadioDot.svg); }\n"
             "QToolTip { background: %11; color: %1; border: 1px solid %3; }\n"
             "QSplitter::handle { background: %12; }\n"
             "QScrollArea { border: none; }\n"
             // Plain OK and Cancel as in every other window, whatever the desktop's theme says.
             "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }\n")
      .arg(c("labelstyle.text"), c("buttonstyle.fill"), c("buttonstyle.stroke"), c("buttonstyle.hot"),
           c("buttonstyle.pressed"), c("editstyle.focus"), c("labelstyle.disabled"), c("editstyle.fill"),
           c("editstyle.stroke"))
      .arg(c("listboxstyle.selection"), c("menuviewstyle.fill"), c("tabcontrolstyle.emptytabarea.fill"),
           c("buttonstyle.stroke"), c("trackbarstyle.track"), c("trackbarstyle.thumb"), c("groupboxstyle.stroke"),
           c("tabcontrolstyle.background.stroke"), c("tabitemstyle.selected"), c("tabitemstyle.fill"))
      // Arrows and crosses in the text's colour: light text, light drawings.
      .arg(ToQColor(Color("labelstyle.text")).lightness() > 127 ? QStringLiteral("Light") : QStringLiteral("Dark"),
           c("checkboxstyle.background.stroke"));
}

// Built on the first call and kept until program exit. The language makes the initialisation of
// the static itself thread-safe.
TStyleResources& TStyleResources::Instance() {
  static TStyleResources resources;
  return resources;
}

// The names match what SetStyleType builds: "QDL" + the enum name + "Style". The mixed looks copy
// a base look and change only TitleBar and Window. They keep the base's Text, so LightDark gets
// the light chooser set.
TStyleResources::TStyleResources() {
  TLook lightDark = LightLook;  // light panels and fields, dark bars
  lightDark.TitleBar = 0xFF3E3E3E;
  lightDark.Window = 0xFFE3E3E3;
  TLook darkLight = DarkLook;  // dark panels and fields, light bars
  darkLight.TitleBar = 0xFFBFBFBF;
  darkLight.Window = 0xFF3E3E3E;
  Add(MakeResource("QDLDarkStyle", DarkLook, 0xFF474747));
  Add(MakeResource("QDLLightDarkStyle", lightDark, 0xFFCCCCCC));
  Add(MakeResource("QDLDarkLightStyle", darkLight, 0xFF474747));
  Add(MakeResource("QDLLightStyle", LightLook, 0xFFCCCCCC));
}

// The reference points into FItems and stays valid until that name is removed.
const TStyleResource& TStyleResources::Load(const std::string& Name) const {
  auto it = FItems.find(Lower(Name));
  if (it == FItems.end()) throw EStyleResourceError(Format("Resource %s not found", Name));
  return it->second;
}

bool TStyleResources::Exists(const std::string& Name) const { return FItems.count(Lower(Name)) > 0; }

// Unknown names are ignored. GCurrent is cleared before the erase so that StyleElementColor falls
// back instead of reading a destroyed entry.
void TStyleResources::Remove(const std::string& Name) {
  auto it = FItems.find(Lower(Name));
  if (it == FItems.end()) return;
  if (GCurrent == &it->second) GCurrent = nullptr;
  FItems.erase(it);
}

// Assignment through operator[] overwrites an existing name in place, so a current pointer to that
// entry then sees the new colours.
void TStyleResources::Add(TStyleResource Resource) {
  std::string key = Lower(Resource.Name);
  FItems[key] = std::move(Resource);
}

// It checks Has before Color, so it never throws: with no resource applied, or an unknown element,
// it returns Fallback.
TAlphaColor StyleElementColor(const std::string& Element, TAlphaColor Fallback) {
  if (!GCurrent || !GCurrent->Has(Element)) return Fallback;
  return GCurrent->Color(Element);
}

const TStyleResource* CurrentStyleResource() { return GCurrent; }
// It only changes what StyleElementColor reads and applies nothing to the application.
void SetCurrentStyleResource(const TStyleResource* Resource) { GCurrent = Resource; }

}  // namespace velvorin
