#include "DoktorForm.h"
#include "DoktorSecim.h"
#include "DoktorZezaBilgileri.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "shell/MEXORApp.h"

BEGIN_MESSAGE_MAP(CDoktorForm, CDialog)
ON_BN_CLICKED(IDC_DF_GOSTER, OnShowDay)
ON_BN_CLICKED(IDC_DF_ZEZA, OnFieldWindowToggle)
ON_MESSAGE(WM_FSTATIC_CLICKED, OnIntakeLabelClicked)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_DF_TARIH, OnDateChanged)
ON_WM_MOVE()
ON_WM_MOVING()
ON_MESSAGE(WM_DF_BACK_TO_PAGE, OnBackToPage)
END_MESSAGE_MAP()

namespace {
const char kStop[] = "Hasta Kayıtlarını Durdur";
const char kStart[] = "Hasta Kayıtlarını Başlat";
}  // namespace

CDoktorForm::CDoktorForm(CWnd* pParent)
    : CDialog(IDD, pParent), m_Tarih(CDllVelkor::GetCurrentDateTime()), m_pSession(&TheMexorApp().m_Session) {}

CDoktorForm::~CDoktorForm() {}

void CDoktorForm::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DF_TAB, m_Tab);
    DDX_Control(pDX, IDC_DF_AKTIF, m_stcAktif);
    DDX_DateTimeCtrl(pDX, IDC_DF_TARIH, m_Tarih);
}

BOOL CDoktorForm::OnInitDialog() {
    CDialog::OnInitDialog();
    // 1. the doctor
    CDoktorSecim secim(this);
    if (secim.DoModal() != IDOK) {
        AfxMessageBox("Doktor Seçmediniz");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // 2.
    m_stcAktif.m_crBk = ColorCodeToRgb(5);
    m_stcAktif.m_crText = ColorCodeToRgb(9);
    // 3.
    DOKTOR_ID = secim.m_nDoktorId;
    DOKTOR_ADI = secim.m_strDoktorAdi;
    CString title;
    title.Format("Dr. %s", DOKTOR_ADI.GetString());
    SetWindowText(title);
    // 4. the pages in tab order; each tab's data is its index
    struct Page {
        CFTabPageDlg* page;
        UINT templateId;
        const char* title;
    };
    const Page pages[] = {
        {&m_DoktorHastalari, CDoktorHastalari::IDD, "Tüm Hastalar"},
        {&m_DoktorHastaIlkIslem, CDoktorHastaIlkIslem::IDD, "İlk İşlemler"},
        {&m_DoktorHastaTahlilIstek, CDoktorHastaTahlilIstek::IDD, "Laboratuar ve Diğer İstekler"},
        {&m_DoktorHastSevk, CDoktorHastSevk::IDD, "Sevk İşlemleri"},
        {&m_DoktorHastaHistory, CDoktorHastaHistory::IDD, "Eski Muayeneleri"},
        {&m_DoktorHastaLabSonuc, CDoktorHastaLabSonuc::IDD, "Tahlil Sonuçları"},
    };
    for (int i = 0; i < (int)(sizeof pages / sizeof pages[0]); ++i) {
        pages[i].page->Create(pages[i].templateId, this);
        // hidden until its tab is shown, also when the screen first shows
        pages[i].page->ShowWindow(SW_HIDE);
        m_Tab.AddTab(pages[i].title, i, pages[i].page);
    }
    // 5. the side window
    m_pZezaBilgileri = new CDoktorZezaBilgileri(this);
    m_pZezaBilgileri->m_SelectedHastaId = [this] {
        CFListCtrl& examined = m_DoktorHastalari.m_lstMuayene;
        const int row = examined.GetSelectedItem();
        int hastaId = 0;
        if (row >= 0) examined.GetItemValue(row, CString("HASTA_ID"), hastaId);
        return hastaId;
    };
    m_pZezaBilgileri->m_pAdo = &m_Ado;
    if (m_pZezaBilgileri->Create(CDoktorZezaBilgileri::IDD, this)) {
        m_pZezaBilgileri->ShowWindow(SW_SHOW);
    } else {
        delete m_pZezaBilgileri;
        m_pZezaBilgileri = nullptr;
    }
    // 6.
    CenterWindow();
    CRect r;
    GetWindowRect(&r);
    MoveWindow(r.left + 20, r.top, r.Width(), r.Height());
    // 7.
    if (IsStoppedToday()) SetIntakeLabel(kStart, 1);
    return TRUE;
}

BOOL CDoktorForm::IsStoppedToday() {
    CString sql;
    sql.Format("SELECT PERSONEL_ID FROM PERSONEL (NOLOCK) WHERE PERSONEL_ID = %d AND (AKTIF = 'H' OR "
               "(AKTIF_DATE IS NOT NULL AND CONVERT(VARCHAR(10), AKTIF_DATE, 102) = CONVERT(VARCHAR(10), GETDATE(), 102)))",
               DOKTOR_ID);
    m_Ado.SetSQL(sql);
    return m_Ado.Refresh() && m_Ado.RowCount() > 0;
}

void CDoktorForm::SetIntakeLabel(const char* text, int bkColorCode) {
    m_stcAktif.SetText(text);
    m_stcAktif.m_crBk = ColorCodeToRgb(bkColorCode);
    m_stcAktif.Invalidate();
}

void CDoktorForm::OnOK() {
    // Enter saves the open page; the screen stays.
    switch (m_Tab.GetCurSel()) {
    case 1: m_DoktorHastaIlkIslem.Save(); break;
    case 3: m_DoktorHastSevk.SaveReferral(); break;
    default: break;
    }
}

void CDoktorForm::OnCancel() {
    // What the open page holds is saved by its leave step before the screen
    // goes, unless the page refuses to be left.
    if (CFTabPageDlg* page = m_Tab.GetSafeHwnd() ? m_Tab.GetPage(m_Tab.GetCurSel()) : nullptr) {
        m_bClosing = TRUE;
        m_bLeaveRefused = FALSE;
        page->OnTabDeactivate();
        m_bClosing = FALSE;
        if (m_bLeaveRefused) return;
    }
    CDialog::OnCancel();
}

BOOL CDoktorForm::StayOnPage(CFTabPageDlg* page) {
    m_bLeaveRefused = TRUE;
    if (m_bClosing) return FALSE;  // the page is still the open one
    for (int i = 0; i < m_Tab.GetTabCount(); ++i) {
        if (m_Tab.GetPage(i) != page) continue;
        PostMessage(WM_DF_BACK_TO_PAGE, (WPARAM)i);
        return TRUE;
    }
    return FALSE;
}

LRESULT CDoktorForm::OnBackToPage(WPARAM wParam, LPARAM) {
    m_Tab.SelectTab((int)wParam);
    return 0;
}

void CDoktorForm::OnShowDay() {
    UpdateData(TRUE);
    m_Tab.SelectTab(0);
    m_DoktorHastalari.LoadWaitingList(0, 0);
    m_DoktorHastalari.LoadExaminedList();
}

void CDoktorForm::OnDateChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDoktorForm::OnFieldWindowToggle() {
    if (!m_pZezaBilgileri) return;
    if (m_pZezaBilgileri->IsWindowVisible()) {
        m_pZezaBilgileri->ShowWindow(SW_HIDE);
        return;
    }
    m_pZezaBilgileri->ShowWindow(SW_SHOW);
    m_pZezaBilgileri->Refresh();
}

LRESULT CDoktorForm::OnIntakeLabelClicked(WPARAM, LPARAM) {
    CString text;
    m_stcAktif.GetWindowText(text);
    CString sql;
    if (text == kStop) {
        sql.Format("UPDATE PERSONEL SET AKTIF_DATE = GETDATE() WHERE PERSONEL_ID = %d ", DOKTOR_ID);
        CExecSql exec(&m_Ado);
        if (exec.Execute(sql)) SetIntakeLabel(kStart, 1);
    } else if (text == kStart) {
        sql.Format("UPDATE PERSONEL SET AKTIF_DATE = NULL,AKTIF = 'E' WHERE PERSONEL_ID = %d ", DOKTOR_ID);
        CExecSql exec(&m_Ado);
        if (exec.Execute(sql)) SetIntakeLabel(kStop, 5);
    }
    return 0;
}

void CDoktorForm::DockSideWindow(int screenLeft, int offset) {
    if (!m_Tab.GetSafeHwnd() || !m_pZezaBilgileri || !m_pZezaBilgileri->GetSafeHwnd()) return;
    CRect side, tab;
    m_pZezaBilgileri->GetWindowRect(&side);
    m_Tab.GetWindowRect(&tab);
    m_pZezaBilgileri->MoveWindow(screenLeft - side.Width(), tab.top + offset + 20, side.Width(), side.Height());
}

void CDoktorForm::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    CRect r;
    GetWindowRect(&r);
    DockSideWindow(r.left, 0);
}

void CDoktorForm::OnMoving(UINT edge, LPRECT rect) {
    CDialog::OnMoving(edge, rect);
    if (!rect) return;
    CRect r;
    GetWindowRect(&r);
    DockSideWindow(rect->left, rect->top - r.top);
}

BOOL CDoktorForm::DestroyWindow() {
    if (m_pZezaBilgileri) {
        m_pZezaBilgileri->DestroyWindow();
        delete m_pZezaBilgileri;
        m_pZezaBilgileri = nullptr;
    }
    return CDialog::DestroyWindow();
}
