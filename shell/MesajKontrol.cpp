#include "MesajKontrol.h"
#include "MainFrm.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CMesajKontrol, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_FSTATIC_CLICKED, OnTextClicked)
END_MESSAGE_MAP()

CMesajKontrol::CMesajKontrol(CMainFrame* pMain) : CDialog(IDD, pMain), m_pMain(pMain) {}

void CMesajKontrol::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESAJ_KONTROL_TEXT, m_Text);
}

BOOL CMesajKontrol::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Text.m_crBk = ColorCodeToRgb(2);
    m_Text.m_crText = RGB(255, 255, 255);
    m_Text.m_nAlign = DT_CENTER;
    m_Text.m_nLayout = 0;  // wrapped at words
    // the text covers the whole window
    CRect client;
    GetClientRect(&client);
    m_Text.MoveWindow(&client);
    return TRUE;
}

CString CMesajKontrol::TextFor(int count) {
    CString text;
    text.Format("\n\n\n\n\nİl Sağlık Müdürlüğü \n Okunmayan %d Adet Mesajınız Var\nOkumak İçin Tıklayınız\n\n\n\n\n", count);
    return text;
}

int CMesajKontrol::CountUnread(const CString& userName) {
    CString sql;
    sql.Format("SELECT COUNT(*) AS SAYI FROM MESAJ_GONDERME (NOLOCK) WHERE USERNAME = %s AND TARIH IS NULL",
               SqlText(userName).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return -1;
    int count = 0;
    m_Ado.GetValue("SAYI", count);
    return count;
}

void CMesajKontrol::Rise(int count) {
    SetForegroundWindow();
    SetActiveWindow();
    m_Text.SetText(TextFor(count));
    // at its own size, its left edge the screen's right edge minus its width,
    // its top the screen's bottom: just out of sight
    CRect r;
    GetWindowRect(&r);
    const int x = GetSystemMetrics(SM_CXSCREEN) - r.Width();
    const int y = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(nullptr, x, y, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
    // the window system may give a window its final size only as it shows it
    CRect shown;
    GetWindowRect(&shown);
    if (shown.Width() != r.Width())
        SetWindowPos(nullptr, GetSystemMetrics(SM_CXSCREEN) - shown.Width(), y, shown.Width(), shown.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    SetTimer(kSlideTimer, kSlideMs, nullptr);
}

void CMesajKontrol::OnTimer(UINT_PTR) {
    KillTimer(kSlideTimer);
    CRect r;
    GetWindowRect(&r);
    r.OffsetRect(0, -kStep);
    SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // it stops once its bottom reaches the line 20 pixels above the screen's bottom
    if (r.bottom > GetSystemMetrics(SM_CYSCREEN) - kStep) SetTimer(kSlideTimer, kSlideMs, nullptr);
}

LRESULT CMesajKontrol::OnTextClicked(WPARAM, LPARAM) {
    Close();
    return 0;
}

void CMesajKontrol::OnOK() { Close(); }
void CMesajKontrol::OnCancel() { Close(); }

void CMesajKontrol::Close() {
    KillTimer(kSlideTimer);
    if (m_pMain) m_pMain->RestartMessageTimer();
    ShowWindow(SW_HIDE);
}
