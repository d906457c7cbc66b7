/*
 * Chooses a row's text colour from the style's label colours. The enabled and disabled cases each
 * pass a matching style colour.
 */
#include "ui/controls/ViewRows.h"

#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"

namespace velvorin {

QColor RowInk(bool Enabled) {
  return Enabled ? ToQColor(StyleElementColor("labelstyle.text", GetStyleColor(StyleColor::Foreground)))
                 : ToQColor(StyleElementColor("labelstyle.disabled", GetStyleColor(StyleColor::InactiveForeground)));
}

}  // namespace velvorin
