#pragma once
// The preview's print dialog: all pages, the current page or a typed list
// of pages and ranges ("1,3,5-12").
#include "controls/FDialog.h"

class CPrintPreview;

// The page numbers of a typed list, read left to right, duplicates kept:
// items between commas, "a-b" (a hyphen after the first character) a range,
// anything else one number as atoi reads it. Only pages 1..pageCount are
// added: a range is clamped to them before it is expanded, so a huge or
// negative range costs nothing.
void ParsePageList(const CString& text, int pageCount, CDWordArray& pages);

#ifdef MEXOR_PREVIEW_MEXORDLL
using CPrintPreviewYazdirBase = CDialog;
#else
using CPrintPreviewYazdirBase = CFDialog;
#endif

class CPrintPreviewYazdir : public CPrintPreviewYazdirBase {
public:
    explicit CPrintPreviewYazdir(CPrintPreview* pView);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CPrintPreview* m_pView;
    CString m_strSayfalar;
    CDWordArray m_Sayfalar;
};
