#pragma once
// The general result entry and approval of one patient file: every sample
// (tube) of the file with its tests and sub-parameters in one grid, the
// patient's particulars beside it; results are typed, saved, checked,
// approved or put into rerun, and printed from here.
//
// The operations are in three files: the dialog, its grid, loading and
// saving in LabOrnekTakipGenel.cpp; approval, rerun and the row check in
// LabOrnekTakipGenelOnay.cpp; the result report in LabOrnekTakipGenelRapor.cpp.
#include "controls/ButtonST.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "lab/definitions/ControlMap.h"
#include "resource.h"

class CPrinterDC;

class CLabOrnekTakipGenel : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    // ---- dialog, grid, loading and saving ----------------------------------
    enum { IDD = IDD_LAB_ORNEK_TAKIP_GENEL };
    typedef CControlMap::__ctrlmap __ctrlmap;
    // The tube ids of the first two tabs.
    enum { kTabAll = 0, kTabAwaitingApproval = -1 };
    // Pictures of the image list.
    enum { kPictureLow = 0, kPictureHigh = 1, kPictureApproved = 2 };

    explicit CLabOrnekTakipGenel(CWnd* pParent = nullptr);
    ~CLabOrnekTakipGenel() override;

    // The open dialog (one at a time): the grid's callbacks reach it here.
    static CLabOrnekTakipGenel* s_pOpen;

    // Set by the caller before DoModal.
    CString BIRIM_KOD;                   // unit code of the file
    int FORM_ID = 0;                     // the file
    int m_nTupId = 0;                    // 0 all tubes, a TUP_ID, -1 "awaiting approval"
    CFListCtrl* m_pOrnekList = nullptr;  // the caller's list, or none
    CString m_strMod;                    // empty, or "YAZDIR"
    BOOL m_bReadOnly = FALSE;            // a user outside the central laboratory ("000")

    void LoadPatientInfo();
    void LoadResults();
    // Writes one row when it is savable, unapproved and changed; FALSE when
    // it refused the row or a statement failed.
    BOOL SaveRow(int nRow);
    // "<< Önceki" and "Sonraki >>": the file before or after in the calling list.
    void PreviousFile() { MoveInList(-1); }
    void NextFile() { MoveInList(+1); }

    // The grid's callbacks.
    static void BuildGridMenu(CFMenu* menu, CWnd* parent);
    static BOOL GridCellImage(int row, int column, CImageList** list, int* image, int* align, CWnd* parent);

    // The control map's operations.
    void AddControl(int nCtrlId, int nLeft, int nTop, int nRight, int nBottom, int nFlags) {
        m_ControlMap.AddControl(nCtrlId, nLeft, nTop, nRight, nBottom, nFlags);
    }
    void InitLayout() { m_ControlMap.InitControlMap(); }
    void ApplyLayout(BOOL bRecord) { m_ControlMap.LayoutControls(bRecord); }

    // Filled by the dialog.
    int HASTA_ID = 0;
    CString m_strAdi, m_strSoyadi, m_strCinsiyet, m_strDoktor, m_strSaglikOcagi, m_strYas;
    COleDateTime m_dtFormTarihi;
    CString m_strPsaTotal;  // "903220"
    CString m_strPsaFree;   // "903280"

    // The tube id of each tab: 0, -1, then the file's tubes.
    CArray<int, int> m_TabTubes;
    // Grid columns, as they were added.
    int m_nColOnay = -1, m_nColBulgu = -1, m_nColHL = -1, m_nColRerun = -1, m_nColBulguText = -1;
    int m_nColMinimum = -1, m_nColMaximum = -1, m_nColBirim = -1, m_nColSecimAciklamaId = -1;

    CFListCtrl m_Grid;  // 1008
    CFListCtrl m_Info;  // 1009
    CTabCtrl m_Tab;     // 1012
    CImageList m_ImageList;
    // The push buttons, in the order of kButtonIds.
    static const int kButtonIds[15];
    CButtonST m_Buttons[15];
    CAdoCtrl m_Ado;     // every read and write of the dialog
    CControlMap m_ControlMap;
    // Set at the end of OnInitDialog: only then does a size store the window state.
    BOOL m_bInitialized = FALSE;

    // ---- approval, rerun and derived values ---------------------------------
    CString CheckRow(int nRow, int nCol);
    void ApproveAll();
    void UnapproveAll();
    void ApproveRow(int nRow);
    void UnapproveRow(int nRow);
    void ToggleRerun(int nRow);
    void WritePsaRatio();
    CString FindApprovedResult(const CString& kodText);
    void DeleteTestRow();
    // The grid's double-click in the ONAY or RERUN column; FALSE for other columns.
    BOOL OnApprovalDblClk(int nRow, int nCol);
    CAdoCtrl m_AdoElisa;  // loads the ELISA rule table on its first use

private:
    // The row's item (and its service line) approved or not, in one transaction.
    BOOL WriteApproval(int nRow, BOOL bApprove, BOOL bEndRerun);
    // The grid's approval cells of the row, and of a test heading's rows.
    void ShowApproval(int nRow, const CString& user, const COleDateTime& when);
    BOOL HasResult(int nRow);
    BOOL HasTakenDate(int nRow);
    // The row (or a heading's rows) still changed after the save.
    BOOL IsUnsaved(int nRow);

public:

    // ---- the result report ---------------------------------------------------
    void PrintResults(BOOL bSelectedOnly);
    int PrintHeading(CPrinterDC* pDC, BOOL bColumnHeadings);
    void NextReportRow(CPrinterDC* pDC);
    // While a report runs: its current row, the rows left free for the
    // letterhead at the top of each page, and the row pitch (device units).
    int m_nReportRow = 0;
    int m_nReportTop = 0;
    int m_nReportPitch = 0;

protected:
    // ---- dialog, grid, loading and saving ----------------------------------
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "&Kaydet" and Enter: every row saved; the dialog stays open.
    void OnOK() override;
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnCellChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnGridCommand(WPARAM wParam, LPARAM lParam);
    void OnPrint() { PrintResults(FALSE); }
    void OnApproveAll() { ApproveAll(); }
    void OnUnapproveAll() { UnapproveAll(); }
    void OnDeleteTest() { DeleteTestRow(); }
    void OnAllResults();
    void OnTestResults();
    void OnAddTest();
    void OnDoctorNote();
    void OnRejection();
    void OnThalassaemia();
    void OnPanicNotice();
    void OnQuickTexts();
    void MoveInList(int step);
    // The grid's columns, editors and callbacks.
    void BuildGrid();
    // A tube's heading row closed: an approved tube's heading loses its state text.
    void CloseTubeHeading(int tubeRow);
    // The read-only flag: the controls that write disabled.
    void ApplyReadOnly();
    CString CellText(int row, const char* field);
    int CellInt(int row, const char* field);
};
