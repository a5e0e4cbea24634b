#pragma once

// The window's layout in pixels, as both toolkits place it.
namespace zv::layout {

struct Place {
    int X, Y, Width, Height;
};

inline constexpr int OuterWidth = 640;
inline constexpr int OuterHeight = 475;

// The header panel Panel4 and the controls on it, in its coordinates.
inline constexpr int HeaderHeight = 56;
inline constexpr Place Label1{8, 7, 140, 13};
inline constexpr Place Label2{8, 31, 141, 13};
inline constexpr Place SrcEdit{157, 5, 177, 21};
inline constexpr Place btnSrc{334, 5, 20, 22};
inline constexpr Place DestEdit{157, 29, 177, 21};
inline constexpr Place btnDest{334, 29, 20, 22};
inline constexpr Place btnConvert{368, 4, 75, 25};
inline constexpr Place chkText{448, 8, 145, 17};
inline constexpr Place ProgressBar{368, 33, 233, 16};

// The pages: a left pane of this width, a splitter, the right pane; each pane
// under a title panel.
inline constexpr int LeftPaneWidth = 250;
inline constexpr int SplitterWidth = 3;
inline constexpr int TitleHeight = 20;
inline constexpr int TreeIndent = 19;

// The Review page: the ancestor bar above the list, with the rules file of a
// Convert under the ancestor and the list's filters under that.
inline constexpr int AncestorBarHeight = 76;
inline constexpr Place AncestorLabel{8, 6, 200, 13};
inline constexpr Place AncestorEdit{210, 3, 300, 21};
inline constexpr Place btnAncestor{510, 3, 20, 22};
inline constexpr Place chkNotes{540, 5, 90, 17};
inline constexpr Place RulesLabel{8, 30, 200, 13};
inline constexpr Place RulesEdit{210, 27, 300, 21};
inline constexpr Place btnRules{510, 27, 20, 22};
inline constexpr Place cbKind{8, 51, 330, 21};
inline constexpr Place SearchLabel{346, 55, 50, 13};
inline constexpr Place SearchEdit{398, 51, 132, 21};
inline constexpr int ReviewFileWidth = 160;
inline constexpr int ReviewLineWidth = 50;

// The Folder page: its options above the results list, in the page's
// coordinates.
inline constexpr int FolderBarHeight = 210;
inline constexpr Place FolderLabel{8, 11, 145, 13};
inline constexpr Place FolderEdit{157, 8, 300, 21};
inline constexpr Place btnFolder{457, 8, 20, 22};
inline constexpr Place rbIntoFolder{8, 34, 145, 17};
inline constexpr Place OutFolderEdit{157, 32, 300, 21};
inline constexpr Place btnOutFolder{457, 32, 20, 22};
inline constexpr Place rbInPlace{8, 57, 400, 17};
inline constexpr Place rbFormsAsSource{8, 81, 150, 17};
inline constexpr Place rbFormsAsText{160, 81, 120, 17};
inline constexpr Place rbFormsAsBinary{285, 81, 130, 17};
inline constexpr Place chkPreserve{8, 104, 260, 17};
inline constexpr Place chkDropUnknown{272, 104, 300, 17};
inline constexpr Place FolderRulesLabel{8, 131, 145, 13};
inline constexpr Place FolderRulesEdit{157, 128, 300, 21};
inline constexpr Place btnFolderRules{457, 128, 20, 22};
inline constexpr Place btnStart{8, 153, 75, 25};
// The summary of a large folder takes some 60 characters.
inline constexpr Place FolderProgress{90, 157, 150, 16};
inline constexpr Place FolderProgressText{248, 159, 384, 13};
// Where the run put its report, its page and its backups.
inline constexpr Place FolderWritten{8, 188, 520, 13};
inline constexpr Place btnOpenPage{540, 183, 80, 23};
inline constexpr int ResultPairWidth = 300;
inline constexpr int ResultStatusWidth = 220;

// The status bar: panel 0 and panel 1 widths, the bar's height.
inline constexpr int StatusHeight = 19;
inline constexpr int StatusPanel0 = 300;
inline constexpr int StatusPanel1 = 200;

} // namespace zv::layout
