#include "ui/tooloptions/TextToolOptions.h"

#include <algorithm>
#include <locale>

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "tools/interfaces/TextTool.h"
#include "ui/base/Common.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/tooloptions/ToolOptionBindings.h"
#include "ui/tooloptions/ToolOptionTables.h"

namespace velvorin {

namespace {

using I = ITextTool;
using THelper = std::shared_ptr<TToolsHelper>;

// The font service lists a face's styles in the layer's own order.
static_assert(int(TFontsManagerFontStyle::BoldItalic) == int(TLayerFontStyle::BoldItalic) &&
              int(TFontsManagerFontStyle::Italic) == int(TLayerFontStyle::Italic) &&
              int(TFontsManagerFontStyle::Bold) == int(TLayerFontStyle::Bold));
TFontsManagerFontStyle FontsManagerStyle(TLayerFontStyle Style) { return static_cast<TFontsManagerFontStyle>(Style); }

// What the panel keeps besides the tool: the face list, made once the font service
// has read the fonts (it starts after the panels are made), and whether the next size
// change starts a new undo step.
struct TTextPanelState {
  std::shared_ptr<IFontsManager> Fonts;
  std::vector<std::string> FaceList;
  bool SizeUndoNeeded = true;

  const std::vector<std::string>& Faces() {
    if (FaceList.empty() && Fonts && Fonts->Count() > 0) FaceList = SortedFaceNames(*Fonts);
    return FaceList;
  }
};

// The styles the face of the tool's font offers; none for a face that is not listed.
TFontsManagerFontStyles OfferedStyles(const THelper& H, const std::shared_ptr<IFontsManager>& Fonts) {
  const auto tool = H->GetTool<I>();
  if (!tool || !Fonts) return {};
  const std::string face = tool->GetFont();
  if (Fonts->IndexOf(face) < 0) return {};
  return Fonts->GetFont(face).Styles;
}

// The index of the tool's face in the list: the exact name first, then the name in
// any letter case (the font service matches faces that way).
int32_t FaceIndex(const std::vector<std::string>& Faces, const std::string& Face) {
  const auto exact = std::find(Faces.begin(), Faces.end(), Face);
  if (exact != Faces.end()) return int32_t(exact - Faces.begin());
  auto lower = [](std::string Text) {
    for (char& c : Text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return Text;
  };
  const std::string wanted = lower(Face);
  for (size_t i = 0; i < Faces.size(); ++i)
    if (lower(Faces[i]) == wanted) return int32_t(i);
  return -1;
}

bool ActiveLayerIsText(const std::shared_ptr<IDocuments>& Documents) {
  const auto document = Documents ? Documents->GetActive() : nullptr;
  TDocumentData* data = document ? document->Data() : nullptr;
  const TPixelLayer* layer = data && data->Layer() ? data->Layer()->Active() : nullptr;
  return layer && layer->Style() == TLayerStyle::Text;
}

TOptionRow FontRow(const THelper& H, const std::shared_ptr<TTextPanelState>& State) {
  TOptionRow row = ChoiceRow(
      "Font", "Font:", {},
      ToolReader<I>(H, [State](I& T) { return FaceIndex(State->Faces(), T.GetFont()); }),
      ToolWriter<I>(H, [State](I& T, int32_t V) {
        if (V >= 0 && size_t(V) < State->Faces().size()) T.SetFont(State->Faces()[size_t(V)]);
      }));
  row.As<TOptionChoice>().ItemsSource = [State] { return State->Faces(); };
  row.Max = 0;
  // The box stays usable while the tool holds a face that is not installed, so that
  // another face can be chosen.
  row.Enabled = [State] { return !State->Faces().empty(); };
  row.Width = 160;
  row.As<TOptionChoice>().FontSamples = true;
  return row;
}

TOptionRow StyleRow(const THelper& H, const std::shared_ptr<IFontsManager>& Fonts) {
  std::vector<std::string> names{"Regular", "Italic", "Bold", "Bold Italic"};
  TOptionRow row = ChoiceRow(
      "Style", "", names,
      ToolReader<I>(H,
                    [](I& T) {
                      const auto& order = TextStyleOrder();
                      return int32_t(std::find(order.begin(), order.end(), T.GetFontStyle()) - order.begin());
                    }),
      ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFontStyle(TextStyleOrder().at(size_t(V))); }));
  row.As<TOptionChoice>().ItemShown = [H, Fonts](size_t Item) {
    return Item < TextStyleOrder().size() && OfferedStyles(H, Fonts).Contains(FontsManagerStyle(TextStyleOrder()[Item]));
  };
  row.Enabled = [H, Fonts] { return !OfferedStyles(H, Fonts).Empty(); };
  row.Width = 100;
  row.InMenu = true;
  return row;
}

TOptionRow SizeRow(const THelper& H, const std::shared_ptr<TTextPanelState>& State) {
  // The first change after the box gains or loses the focus starts an undo step; the
  // rest of a slider drag joins it.
  TOptionRow row = NumberRow("Size", "Size:", 6, 500, ToolReader<I>(H, [](I& T) { return T.GetFontSize(); }),
                             ToolWriter<I>(H, [State](I& T, int32_t V) {
                               const bool merge = !State->SizeUndoNeeded;
                               State->SizeUndoNeeded = false;
                               T.SetFontSize(uint16_t(V), merge);
                             }));
  row.As<TOptionNumber>().OnFocusChange = [State] { State->SizeUndoNeeded = true; };
  return row;
}

TOptionRow ColorRowOf(const THelper& H, const std::shared_ptr<IColorDialog>& Dialog) {
  return ColorRow("Color", "Color:", ToolReader<I>(H, [](I& T) { return PackColor(T.GetFontColor()); }),
                  ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFontColor(UnpackColor(V)); }),
                  [Dialog](int32_t Current) -> std::optional<int32_t> {
                    if (!Dialog) return std::nullopt;
                    TColorRGB8 color = UnpackColor(Current);
                    if (!Dialog->Show(TranslateText("Select text color:"), color)) return std::nullopt;
                    return PackColor(color);
                  });
}

TOptionRow TextPaletteRow(std::function<std::shared_ptr<IPalettes>()> Palettes) {
  TOptionRow row = ActionRow("TextPalette", "Toggle text palette", [Palettes = std::move(Palettes)] {
    const auto palettes = Palettes ? Palettes() : nullptr;
    // A visible text palette is left where it is.
    if (palettes && palettes->Get("text") && !palettes->GetVisible("text")) palettes->SetVisible("text", true);
  });
  row.As<TOptionAction>().Image = 68;
  row.Hint = "Toggle text palette";
  row.As<TOptionAction>().ThroughFactory = false;
  return row;
}

}  // namespace

const std::vector<TLayerFontStyle>& TextStyleOrder() {
  static const std::vector<TLayerFontStyle> order{TLayerFontStyle::Regular, TLayerFontStyle::Italic,
                                                  TLayerFontStyle::Bold, TLayerFontStyle::BoldItalic};
  return order;
}

std::vector<std::string> SortedFaceNames(IFontsManager& Fonts) {
  std::vector<std::string> faces;
  const int32_t count = Fonts.Count();
  for (int32_t i = 0; i < count; ++i) faces.push_back(Fonts.GetFont(i).FaceName);
  std::locale locale = std::locale::classic();
  try {
    locale = std::locale("");
  } catch (const std::exception&) {
    // An unknown user locale sorts by the bytes of the names.
  }
  const auto& collate = std::use_facet<std::collate<char>>(locale);
  std::stable_sort(faces.begin(), faces.end(), [&collate](const std::string& A, const std::string& B) {
    return collate.compare(A.data(), A.data() + A.size(), B.data(), B.data() + B.size()) < 0;
  });
  return faces;
}

std::unique_ptr<TOptionRows> CreateTextToolOptionRows(std::shared_ptr<TToolsHelper> H,
                                                      const TToolOptionServices& Services) {
  auto state = std::make_shared<TTextPanelState>();
  state->Fonts = Services.FontsManager;

  TOptionRow antiAlias = CheckRow("AntiAlias", "Anti-aliased", ToolReader<I>(H, [](I& T) { return T.GetFontAntiAlias(); }),
                                  ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFontAntiAlias(V != 0); }));
  antiAlias.InMenu = true;
  TOptionRow align = ModesRow(
      "Align", {"Align left", "Align center", "Align right"},
      ToolReader<I>(H, [](I& T) { return T.GetTextAlignment(); }),
      ToolWriter<I>(H, [](I& T, int32_t V) { T.SetTextAlignment(static_cast<TLayerTextAlignment>(V)); }));
  align.As<TOptionModes>().Images = {53, 54, 55};
  align.InMenu = true;
  align.MenuItems = {"Align Left", "Align Center", "Align Right"};

  std::vector<TOptionRow> rows{FontRow(H, state),
                               StyleRow(H, Services.FontsManager),
                               SeparatorRow("StyleSeparator"),
                               SizeRow(H, state),
                               SeparatorRow("SizeSeparator"),
                               antiAlias,
                               SeparatorRow("AntiAliasSeparator"),
                               align,
                               SeparatorRow("AlignSeparator"),
                               ColorRowOf(H, Services.ColorDialog),
                               SeparatorRow("ColorSeparator"),
                               TextPaletteRow(Services.Palettes),
                               SeparatorRow("TextPaletteSeparator"),
                               ApplyCancelRow(ToolRunner<I>(H, [](I& T) { T.Apply(); }),
                                              ToolRunner<I>(H, [](I& T) { T.Cancel(); }))};
  auto result = std::make_unique<TOptionRows>(TToolName::Text, std::move(rows), Services.CommandFactory);
  result->EditingMessage = MessageClassOf<TTextToolStateChangedMessage>();
  result->RefreshMessages = {MessageClassOf<TTextToolSettingsChangedMessage>()};
  // A face that is not installed becomes the program's default face; before the font
  // service has read the fonts no face is known to be missing.
  const std::shared_ptr<IFontsManager> fonts = Services.FontsManager;
  result->CheckSettings = [H, fonts] {
    const auto tool = H->GetTool<I>();
    if (tool && fonts && fonts->Count() > 0 && fonts->IndexOf(tool->GetFont()) < 0)
      tool->SetFont(TTextLayer::DefaultFont());
  };
  result->RefreshTasks.push_back(TStartupShutdownTask::FontsInit);
  // The text colour follows the foreground colour, except while a text layer is the
  // active one (its own colour then shows through the tool's settings).
  const std::shared_ptr<IColors> colors = Services.Colors;
  const std::shared_ptr<IDocuments> documents = Services.Documents;
  if (colors)
    result->MessageActions.push_back({MessageClassOf<TColorsColorChanged>(), [H, colors, documents](const TMessage&) {
                                        const auto tool = H->GetTool<I>();
                                        if (tool && !ActiveLayerIsText(documents))
                                          tool->SetFontColor(colors->GetForegroundColor());
                                      }});
  return result;
}

}  // namespace velvorin
