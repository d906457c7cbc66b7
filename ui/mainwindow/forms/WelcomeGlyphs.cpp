/*
 * Holds a fixed table of named line drawings and loads them into an SVG image list.
 * FillWelcomeGlyphs wraps each body in an svg with a 48 x 48 view box and a group carrying the
 * shared stroke attributes, and adds them in table order. It then sets the list to 18 x 18 and
 * gives it an outer svg whose fill and color are the given colour. WelcomeGlyphName maps an index
 * to a name in the same table order, so an index names the same image in both.
 */
#include "ui/mainwindow/forms/WelcomeGlyphs.h"

#include <array>

namespace velvorin {

namespace {

// One-colour line drawings on a 48 x 48 view box; strokes in currentColor, so the
// list's outer drawing colours them all at once.
constexpr const char* Line =
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"3\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"";

// One table entry: the name the list stores the image under, and the SVG elements that go inside
// the styled group.
struct TGlyph {
  const char* Name;
  const char* Body;  // inside <g Line>
};

// clang-format off
constexpr std::array<TGlyph, WelcomeGlyphCount> Glyphs = {{
    {"Property", "<rect x='8' y='6' width='32' height='36' rx='3'/><path d='M15 16h4M15 24h4M15 32h4M24 16h10M24 24h10M24 32h10'/>"},
    {"Communication", "<path d='M6 10h26v18H18l-7 6v-6H6z'/><path d='M36 18h6v16h-5v5l-6-5H20v-4'/>"},
    {"Calendar", "<rect x='6' y='10' width='36' height='32' rx='3'/><path d='M6 19h36M15 6v8M33 6v8M14 27h4M22 27h4M30 27h4M14 34h4M22 34h4'/>"},
    {"Contact Details", "<rect x='5' y='9' width='38' height='30' rx='3'/><circle cx='17' cy='21' r='5'/><path d='M9 33c1-5 5-7 8-7s7 2 8 7M29 18h9M29 24h9M29 30h6'/>"},
    {"Clock", "<circle cx='24' cy='24' r='18'/><path d='M24 13v11l8 5'/>"},
    {"CD", "<circle cx='24' cy='24' r='18'/><circle cx='24' cy='24' r='5'/><path d='M24 11a13 13 0 0 1 13 13'/>"},
    {"Help", "<circle cx='24' cy='24' r='18'/><path d='M18 19a6 6 0 1 1 8 5.6c-1.3.6-2 1.6-2 3v2'/><path d='M24 35v.5'/>"},
    {"Plus", "<circle cx='24' cy='24' r='18'/><path d='M24 15v18M15 24h18'/>"},
    {"Image", "<rect x='6' y='9' width='36' height='30' rx='3'/><circle cx='17' cy='19' r='4'/><path d='M6 34l11-10 8 7 6-5 11 9'/>"},
    {"Info", "<circle cx='24' cy='24' r='18'/><path d='M24 22v12M24 15v.5'/>"},
    {"Email", "<rect x='6' y='11' width='36' height='26' rx='3'/><path d='M7 13l17 13 17-13'/>"},
    {"Note", "<path d='M10 6h20l8 8v28H10z'/><path d='M30 6v8h8M16 22h16M16 29h16M16 36h10'/>"},
    {"Data Sheet", "<rect x='6' y='8' width='36' height='32' rx='2'/><path d='M6 17h36M6 26h36M6 35h36M18 8v32M30 8v32'/>"},
    {"Monitor", "<rect x='5' y='8' width='38' height='26' rx='3'/><path d='M24 34v6M15 41h18'/>"},
    {"Movie", "<rect x='6' y='12' width='26' height='24' rx='3'/><path d='M32 21l10-6v18l-10-6'/>"},
    {"Lock", "<rect x='10' y='21' width='28' height='21' rx='3'/><path d='M16 21v-6a8 8 0 0 1 16 0v6M24 29v5'/>"},
    {"Keyboard", "<rect x='4' y='13' width='40' height='22' rx='3'/><path d='M10 20h2M16 20h2M22 20h2M28 20h2M34 20h3M10 26h2M16 26h2M22 26h2M28 26h2M34 26h3M15 31h18'/>"},
    {"Folder", "<path d='M5 12a2 2 0 0 1 2-2h10l4 5h20a2 2 0 0 1 2 2v21a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2z'/><path d='M5 20h38'/>"},
    {"Ipad Pro", "<rect x='9' y='4' width='30' height='40' rx='4'/><path d='M22 39h4'/><path d='M30 10l5 5-12 12-6 1 1-6z'/>"},
    {"Document", "<path d='M11 5h18l9 9v29H11z'/><path d='M29 5v9h9'/>"},
    {"Counter", "<rect x='6' y='12' width='36' height='24' rx='3'/><path d='M14 21v8M20 21h4l-4 8h4M30 21h4v8h-4M30 25h4'/>"},
    {"Code File", "<path d='M11 5h18l9 9v29H11z'/><path d='M29 5v9h9M20 23l-5 5 5 5M29 23l5 5-5 5'/>"},
    {"Internet", "<circle cx='24' cy='24' r='18'/><ellipse cx='24' cy='24' rx='8' ry='18'/><path d='M6 24h36M9 15h30M9 33h30'/>"},
    {"Globe", "<circle cx='24' cy='24' r='18'/><path d='M13 11c3 4 0 8 4 10s6 2 5 6-4 4-3 9M29 7c-2 4 2 6 5 7s6 5 4 9-5 3-6 7 1 6 0 8'/>"},
    {"User Manual", "<path d='M24 12c-5-4-11-5-18-4v30c7-1 13 0 18 4 5-4 11-5 18-4V8c-7-1-13 0-18 4z'/><path d='M24 12v30'/>"},
    {"FAQ", "<path d='M6 9h24v16H16l-6 5v-5H6z'/><path d='M14 14a3 3 0 1 1 4 3v1.5M18 21.5v.5'/><path d='M34 19h8v16h-4v5l-6-5H22v-6'/>"},
    {"Key", "<circle cx='15' cy='30' r='9'/><path d='M21 24l17-17M31 14l5 5M35 10l4 4'/>"},
    {"Upward Arrow", "<path d='M24 41V8M11 21L24 8l13 13'/>"},
    {"Sync", "<path d='M39 20A16 16 0 0 0 10 14M9 28a16 16 0 0 0 29 6'/><path d='M10 6v8h8M38 42v-8h-8'/>"},
    {"Shopping Cart", "<path d='M4 8h6l5 24h24l4-16H13'/><circle cx='18' cy='39' r='3'/><circle cx='35' cy='39' r='3'/>"},
    {"New", "<path d='M24 5l4 8 9-2-2 9 8 4-8 4 2 9-9-2-4 8-4-8-9 2 2-9-8-4 8-4-2-9 9 2z'/><path d='M24 18v12M18 24h12'/>"},
}};
// clang-format on

}  // namespace

// An index out of range returns an empty string instead of failing. Index 0 gives "Property", and
// WelcomeGlyphCount itself gives "".
const char* WelcomeGlyphName(int Index) {
  return Index >= 0 && Index < WelcomeGlyphCount ? Glyphs[size_t(Index)].Name : "";
}

void FillWelcomeGlyphs(TSvgImageList& List, QColor Color) {
  List.BeginUpdate();
  // Builds each image by filling %1 with the stroke attributes and %2 with the body. For "Plus"
  // this gives an svg whose group holds a circle and a cross, all stroked in currentColor.
  for (const TGlyph& glyph : Glyphs)
    List.Add(QString::fromLatin1(glyph.Name),
             QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\"><g %1>%2</g></svg>")
                 .arg(QString::fromLatin1(Line), QString::fromLatin1(glyph.Body)));
  // The 48-unit drawings are scaled to 18 pixels, a factor of 0.375, so a 3-unit stroke comes out
  // about 1.1 pixels wide.
  List.SetSize(18, 18);
  List.AddStyle(QStringLiteral("FillColor"));
  // Color.name(HexRgb) gives "#rrggbb"; for example, QColor(255, 0, 0) gives "#ff0000". That value
  // is used for both fill and color. The inner group's own fill="none" wins over the outer fill,
  // so the glyphs stay outlines stroked in the given colour.
  List.SetOuterSvg(
      QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><g fill=\"%1\" color=\"%1\">&cur_svg;</g></svg>")
          .arg(Color.name(QColor::HexRgb)));
  List.EndUpdate();
}

}  // namespace velvorin
