#pragma once
// What the laboratory's four result forms share: the received sample they
// show, rows whose controls are made at run time from the dialog's hidden
// templates, the H/L flag and panic texts, approval and its removal, stepping
// through the tracking list and the printed page. Each form adds its rows,
// its save and its print rows.
#include "controls/PrinterDC.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/gdi/Gdi.h"
#include <functional>
#include <initializer_list>
#include <vector>

class CExecSql;
class CFListCtrl;

// One row of a result form with the controls it made. The forms' own rows
// (their nested COrnItem) derive from it.
class CLabResultRow : public CObject {
public:
    virtual ~CLabResultRow();

    // The value edit's text, trimmed, into BULGU.
    void ReadValue();
    // The common rule on BULGU: "H" at or above the maximum, "L" below the
    // minimum (atof readings); the panic text set at or beyond a panic limit,
    // never cleared. An empty BULGU clears the flag only.
    void EvaluateRange(BOOL panicCheck);
    // Words before numbers: "NEG" clears the flag, "POZ" alone gives "H",
    // anything else the common rule (BULGU upper-cased the Turkish way).
    void EvaluateWords(BOOL panicCheck);
    // The flag into its static, which repaints in the flag's colours.
    void ShowFlag();
    virtual void Evaluate() = 0;

    // Every control the row made, deleted with it; the page each is on.
    void Own(CWnd* control, int page);

    int HIZMET_ID = 0;
    int ALT_GRUP_ID = 0;
    CString ADI, BIRIM, BULGU, MINIMUM, MAXIMUM, PANIK_MIN, PANIK_MAX;
    CString m_strPanik;  // PANIK_MESAJ
    CString HLAYAR;      // "H", "L" or empty
    int m_nPage = 1;
    CEdit* m_pAdi = nullptr;
    CEdit* m_pBulgu = nullptr;
    CStatic* m_pBirim = nullptr;
    CStatic* m_pMin = nullptr;
    CStatic* m_pMax = nullptr;
    CStatic* m_pFlag = nullptr;
    // the reference-text statics, in order
    CArray<CStatic*, CStatic*> m_References;
    CArray<CWnd*, CWnd*> m_Controls;
    CArray<int, int> m_ControlPages;
};

class CLabResultForm : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    CLabResultForm(UINT idd, CWnd* pParent);
    ~CLabResultForm() override;

    // Set by the opener.
    int ORNEK_ID = 0;
    CString BIRIM_KOD;
    CFListCtrl* m_pOrnekList = nullptr;  // the opener's sample list, or none
    int m_bYazdir = 0;                   // print the result page on opening, then close

    // The header of the sample shown.
    CString m_strHasta, m_strDoktor, m_strYasCinsiyet, m_strBirimAdi, m_strCinsiyet;
    COleDateTime m_TeslimTarih, m_OnayTarih;  // null status: not received, not approved
    int m_nFormId = 0;
    int m_nLaboratuarId = 0;
    int m_nCihazId = 0;
    CAdoCtrl m_Ado;
    CTypedPtrList<CPtrList, CLabResultRow*> m_Rows;

    // "%d - %s" years, else "%d Aylık - %s", else "%d Haftalık - %s".
    static CString AgeSexText(const CString& cinsiyet, const COleDateTime& birth, const COleDateTime& now);
    // A typed value that would split the summary: our message, else empty.
    static CString SummaryBreaker(const CString& value, BOOL variantForm);
    BOOL Approved() const { return m_OnayTarih.GetStatus() == COleDateTime::valid; }
    void UpdateTitle();
    virtual void LoadSample() = 0;

    void OnApprove();
    void OnRemoveApproval();
    void OnPrint();
    void OnNext() { Step(+1); }
    void OnPrevious() { Step(-1); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // The form's save statements, inside the caller's transaction; FALSE ends it.
    virtual BOOL SaveRows(CExecSql& exec) = 0;
    // Refusals before a save, an approval or its removal; FALSE after the message.
    virtual BOOL MaySave() { return TRUE; }
    virtual BOOL MayApproveFirst() { return TRUE; }  // before the approval state is looked at
    virtual BOOL MayApprove() { return TRUE; }       // after it
    virtual BOOL MayRemoveApproval() { return TRUE; }
    // The approval's extra columns on the sample row (the state letters).
    virtual CString ApprovalValues() { return CString(); }
    virtual BOOL WritesQueueRow() const { return FALSE; }
    virtual CString ApproverName() const;
    virtual BOOL PanicOnKillFocus() const { return TRUE; }
    virtual BOOL RedFlagText() const { return FALSE; }  // red letters instead of white on red
    virtual UINT& ControlIdCounter() = 0;

    // Printing: the laboratory's title, the band's headings over their
    // columns, and the rows from y on, each asking NextPrintRow for room.
    virtual CString LaboratoryTitle() const { return "BİYOKİMYA LABORATUARI"; }
    virtual void PrintBand(CPrinterDC& dc, int top, int bottom);
    // The band's column edges, left to right (one more than the headings).
    virtual std::vector<int> BandEdges() const = 0;
    virtual std::vector<CString> BandHeadings() const;
    virtual void PrintRows(CPrinterDC& dc, int& y) = 0;
    virtual BOOL PrintChoosesAgain() const { return FALSE; }
    void PrintPageHead(CPrinterDC& dc);
    // The row's etched underline and the next row's top; a new page with its
    // head when the next row's bottom would pass 70 lines.
    void EndPrintRow(CPrinterDC& dc, int& y, int left, int right, int height, int nextHeight);
    void NewPageIfPast(CPrinterDC& dc, int& y, int nextHeight);
    static void Etched(CPrinterDC& dc, int left, int right, int y);
    int m_nCw = 0, m_nLh = 0;

    // Enter off a button moves to the next child in creation order, the
    // whole text of the new one selected when an edit was left.
    BOOL EnterMovesOn(MSG* pMsg);

    // Loading helpers.
    void ClearRows();
    // The header of a received sample; FALSE: the message is shown and the dialog ends.
    BOOL ReadHeader();
    // A control like the template, on line `line` (from 1) of its column.
    CWnd* MakeControl(CLabResultRow& row, int templateId, int line, int page, BOOL visible, const CString& text);
    void ShowControls(std::initializer_list<int> ids, BOOL show);
    // The joined pieces of the sample's first item; FALSE when it has none.
    BOOL ReadSummary(CString& summary, BOOL threePieces);
    // The reference lines of a test or sub-parameter; FALSE when the query failed.
    BOOL ReadReferences(int kodId, const int* altGrupId, CStringArray& texts);
    // The panic texts of every row, joined, shown through MexorDLL's warning.
    void ShowPanicNotice();
    static void ShowPanic(const CString& text);
    // A typed text as a literal whatever it holds ("NULL" too).
    static void SetText(CExecSql& exec, LPCTSTR column, const CString& value);
    // The first row whose value breaks the summary: its message shown, FALSE.
    BOOL ValuesKeepSummary(BOOL variantForm);
    // Min/max/unit by the row's own values, else by the patient's sex.
    void ChooseRange(CAdoCtrl& q, CLabResultRow& row);

private:
    void Step(int direction);
    BOOL RunInTransaction(const std::function<BOOL(CExecSql&)>& statements);
    BOOL SetServiceLinesApproved(CExecSql& exec, BOOL approved);
    CBrush m_FlagBrush;
    BOOL m_bClosing = FALSE;  // the load found no sample and ended the dialog
};
