#pragma once
// The doctor's screen for one day of one doctor's patients: the doctor is
// chosen first (his own record or one he is secretary of), then six pages
// share the doctor, the day, one query object and the side window docked to
// the screen's left edge; a label stops or restarts the day's intake.
#include "DoktorHastSevk.h"
#include "DoktorHastaHistory.h"
#include "DoktorHastaIlkIslem.h"
#include "DoktorHastaLabSonuc.h"
#include "DoktorHastaTahlilIstek.h"
#include "DoktorHastalari.h"
#include "controls/FStatic.h"
#include "controls/FTabCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CDoktorZezaBilgileri;
class CSessionContext;

// Posted by StayOnPage: wParam is the tab to make current again.
#define WM_DF_BACK_TO_PAGE (WM_USER + 101)

class CDoktorForm : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_FORM };
    explicit CDoktorForm(CWnd* pParent = nullptr);
    ~CDoktorForm() override;

    BOOL DestroyWindow() override;

    // Whether the doctor has stopped taking patients today.
    BOOL IsStoppedToday();
    // Called by a page whose leave step refuses to be left: a close of the
    // screen in progress is called off, and after a change of tab the page's
    // tab is made current again once the tab control has finished it (the
    // control cannot refuse). TRUE when the page will be activated again.
    BOOL StayOnPage(CFTabPageDlg* page);

    CFTabCtrl m_Tab;            // 1012
    CFStatic m_stcAktif;        // 1071
    CAdoCtrl m_Ado;             // the screen's and its pages' statements
    COleDateTime m_Tarih;       // the day shown (1065)
    CDoktorZezaBilgileri* m_pZezaBilgileri = nullptr;  // the side window, owned
    int DOKTOR_ID = 0;
    CString DOKTOR_ADI;
    CSessionContext* m_pSession;
    // The six pages (OnInitDialog gives them their tabs).
    CDoktorHastaTahlilIstek m_DoktorHastaTahlilIstek;
    CDoktorHastaIlkIslem m_DoktorHastaIlkIslem;
    CDoktorHastalari m_DoktorHastalari;
    CDoktorHastSevk m_DoktorHastSevk;
    CDoktorHastaHistory m_DoktorHastaHistory;
    CDoktorHastaLabSonuc m_DoktorHastaLabSonuc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // "Çık", Esc and the close box: the open page is left first.
    void OnCancel() override;
    LRESULT OnBackToPage(WPARAM wParam, LPARAM lParam);
    void OnShowDay();
    void OnFieldWindowToggle();
    LRESULT OnIntakeLabelClicked(WPARAM wParam, LPARAM lParam);
    void OnDateChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMove(int x, int y);
    void OnMoving(UINT edge, LPRECT rect);
    DECLARE_MESSAGE_MAP()

private:
    // The side window's right edge on the screen's left edge, its top
    // `offset` + 20 pixels below the tab control's top.
    void DockSideWindow(int screenLeft, int offset);
    void SetIntakeLabel(const char* text, int bkColorCode);
    BOOL m_bClosing = FALSE;       // the open page's leave step runs for a close
    BOOL m_bLeaveRefused = FALSE;  // and it refused
};
