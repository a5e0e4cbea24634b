#pragma once

// The control identifiers of the native window, which tests that drive it
// from another process look its controls up by.
namespace zv::winui {

inline constexpr const wchar_t* WindowClass = L"TfrmConvert";
// A registered message: wParam is the index of the page to show. Lets a
// test show each page without clicking the tabs.
inline constexpr const wchar_t* ShowPageMessage = L"ZvConvertShowPage";

enum ControlId : int {
    IdPanel4 = 100,
    IdSrcEdit,
    IdBtnSrc,
    IdDestEdit,
    IdBtnDest,
    IdBtnConvert,
    IdChkText,
    IdProgressBar,
    IdPageControl,
    IdStatusBar,
    IdMemoSrcDfm,
    IdMemoSrcPas,
    IdTreeView,
    IdMemo2,
    IdMemoDestDfm,
    IdMemoDestPas,
    IdAncestorEdit,
    IdBtnAncestor,
    IdReviewList,
    IdLabel1,
    IdLabel2,
    IdAncestorLabel,
    IdFolderLabel,
    IdFolderEdit,
    IdBtnFolder,
    IdRbIntoFolder,
    IdOutFolderEdit,
    IdBtnOutFolder,
    IdRbInPlace,
    IdRbFormsAsSource,
    IdRbFormsAsText,
    IdRbFormsAsBinary,
    IdChkPreserve,
    IdChkDropUnknown,
    IdBtnStart,
    IdFolderProgress,
    IdFolderProgressText,
    IdFolderList,
    IdChkNotes,
    IdRulesLabel,
    IdRulesEdit,
    IdBtnRules,
    IdFolderRulesLabel,
    IdFolderRulesEdit,
    IdBtnFolderRules,
    IdCbKind,
    IdFolderWritten,
    IdBtnOpenPage,
    IdSearchLabel,
    IdSearchEdit,
    IdPage1 = 200, // pages: IdPage1 + page index
};

} // namespace zv::winui
