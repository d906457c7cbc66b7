#pragma once
// The measures the program's dialogs share, so their rows line up from one window to
// the next: margins, the button column, row heights, and the label, edit and unit
// columns of a dialog's rows.
namespace velvorin::DialogMetrics {

inline constexpr int Margin = 8;
inline constexpr int ButtonWidth = 80;
inline constexpr int ButtonHeight = 23;
inline constexpr int ButtonSpacing = 5;
inline constexpr int RowHeight = 22;
inline constexpr int RowSpacing = 28;

// The columns of a row: its label, then its control, an edit of the usual width and a
// unit box beside the edit.
inline constexpr int LabelLeft = 10;
inline constexpr int ControlLeft = 84;
inline constexpr int EditWidth = 96;
inline constexpr int UnitGap = 6;
inline constexpr int UnitWidth = 84;
inline constexpr int UnitLeft = ControlLeft + EditWidth + UnitGap;

// The left edge of the button column of a dialog ClientWidth wide.
constexpr int ButtonLeft(int ClientWidth) { return ClientWidth - Margin - ButtonWidth; }
// The top of the button in row Index of the column (0 is OK).
constexpr int ButtonTop(int Index) { return Margin + Index * (ButtonHeight + ButtonSpacing); }
// The top of row Row inside a group box, below its title.
constexpr int GroupRowTop(int Row) { return 22 + Row * RowSpacing; }

}  // namespace velvorin::DialogMetrics
