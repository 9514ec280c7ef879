/*
 * Sends one request text by POST and waits in a modal window for the answer. A worker thread takes
 * host and credentials from the address and posts a message, on which the user-interface thread
 * sends the request; the state notifications of the Internet control then bring the answer or an
 * error. Normally the window closes itself when the answer is complete, but with Ctrl held it
 * stays open to show both texts. The worker uses the dialog's members, so it must have been
 * stopped before the dialog is gone.
 */
#include "WebSorgualamaDlg.h"
#include "Forms.h"
#include "VelkorDllApp.h"
#include "data/GlobalHelpers.h"
#include "data/UtfConvert.h"
#include "data/WebAddress.h"
#include "data/WebSorguBilgi.h"
#include "data/WindowHelpers.h"
#include "platform/system/Keyboard.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The worker found the host: the request can go.
const UINT WM_WEB_HOST_FOUND = WM_APP + 0x147;
// Both timers fire once: the first unlocks Cancel after 2 seconds, the second closes a window left
// open after 60.
enum { kTimerCancel = 1, kTimerOk = 2 };
const int kTextColor = 7;
const long kChunk = 1024;

// The high bit marks a held key, which makes the value negative.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }
}  // namespace

BEGIN_MESSAGE_MAP(CWebSorgualamaDlg, CFDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_NOTIFY(INETN_STATECHANGED, IDC_WEB_INET, OnStateChanged)
    ON_MESSAGE(WM_WEB_HOST_FOUND, OnHostFound)
    ON_BN_CLICKED(IDC_WEB_GIDEN_GOSTER, OnGidenGoster)
    ON_BN_CLICKED(IDC_WEB_GELEN_GOSTER, OnGelenGoster)
    ON_BN_CLICKED(IDC_WEB_GIDEN_XML, OnGidenXml)
    ON_BN_CLICKED(IDC_WEB_GELEN_XML, OnGelenXml)
END_MESSAGE_MAP()

CWebSorgualamaDlg::CWebSorgualamaDlg(CWnd* pParent) : CFDialog(IDD, pParent) {}

// Destroying a std::thread that was not joined would terminate the process.
CWebSorgualamaDlg::~CWebSorgualamaDlg() { StopWorker(); }

void CWebSorgualamaDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WEB_BUSY, m_Busy);
    DDX_Control(pDX, IDC_WEB_GIDEN, m_editGiden);
    DDX_Control(pDX, IDC_WEB_GELEN, m_editGelen);
    DDX_Control(pDX, IDC_WEB_INET, m_Inet);
    DDX_Text(pDX, IDC_WEB_GIDEN, m_strGidenText);
    DDX_Text(pDX, IDC_WEB_GELEN, m_strGelenText);
    DDX_Text(pDX, IDC_WEB_URL, m_strUrlText);
}

BOOL CWebSorgualamaDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    EnableThemeDialogTexture(this);
    m_Busy.SetNumSteps(20);
    m_Busy.SetSpeed(50);
    m_Busy.SetRange(-100, 100);
    m_Busy.Start();
    // The shown address has its credentials removed, while m_strUrl keeps them for the worker.
    m_strUrlText = web_address::WithoutCredentials(m_strUrl);
    ShowAddress();
    m_strGidenText = m_strGiden;
    for (CFColorEdit* edit : {&m_editGiden, &m_editGelen}) {
        edit->SetBkColor(RGB(255, 255, 255));
        edit->SetTextColor(ColorCodeToRgb(kTextColor));
    }
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    SetTimer(kTimerCancel, 2000, nullptr);
    // The setting is multiplied by 1000, so 30 becomes 30000; anything below 1 is passed as 0.
    m_Inet.SetRequestTimeout(m_nTimeOut >= 1 ? m_nTimeOut * 1000L : 0);
    UpdateData(FALSE);
    // Cleared before the thread starts. Afterwards it could overwrite the worker's own true, and
    // StopWorker would wait without end.
    m_bWorkerDone = false;
    m_pWorker = std::make_unique<std::thread>([this] { WorkerProc(); });
    return TRUE;
}

// Reads only the address copy, which the user-interface thread leaves alone
// from now on; its message box is shown by that thread.
void CWebSorgualamaDlg::WorkerProc() {
    // The module state belongs to a thread, so the new one has to set it for itself.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CString host = web_address::HostOf(m_strUrl);
    if (host.IsEmpty()) {
        AfxMessageBox("Host Name Bulunamadı");
    } else {
        web_address::CredentialsOf(m_strUrl, m_strUser, m_strPassword);
        // Posted, not sent, so the worker does not wait for the request to go out. User and
        // password are filled in before this, as OnHostFound reads them.
        PostMessage(WM_WEB_HOST_FOUND);
    }
    // Must stay the last statement, since StopWorker takes it to mean that no more dialog calls
    // follow.
    m_bWorkerDone = true;
}

// The worker may wait for this thread to show its message: the wait runs it.
void CWebSorgualamaDlg::StopWorker() {
    // Several endings call this one after another, such as OnOK and then OnDestroy; all but the
    // first return here.
    if (!m_pWorker) return;
    auto done = [this] { return m_bWorkerDone.load(); };
    while (!mexor_afx::WaitServingCalls(done, 1000)) {
    }
    // Joined after the flag is set, so it hardly blocks. A plain join while the worker's message
    // box waits for this thread would leave both stuck.
    m_pWorker->join();
    m_pWorker.reset();
}

// The request goes out once the host is known: the text as UTF-8, the
// credentials as the Authorization header and never in the address.
LRESULT CWebSorgualamaDlg::OnHostFound(WPARAM, LPARAM) {
    // Credentials stand percent-encoded in an address: "p%40ss" becomes "p@ss" here.
    m_Inet.SetUserName(web_address::PercentDecoded(m_strUser));
    m_Inet.SetPassword(web_address::PercentDecoded(m_strPassword));
    CUtfConvert utf;
    m_Inet.Execute(web_address::AddressToSend(m_strUrl), "POST", utf.Convert(m_strGiden), "Content-Type: text/xml; charset=utf-8");
    return 0;
}

void CWebSorgualamaDlg::ShowAddress() {
    GetDlgItem(IDC_WEB_URL)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_WEB_URL_LABEL)->ShowWindow(SW_SHOW);
}

void CWebSorgualamaDlg::OnStateChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int state = reinterpret_cast<NMINETSTATECHANGED*>(pNMHDR)->state;
    if (CtrlHeld()) ShowAddress();
    if (state == icNone) {
        CString text;
        text.Format("%d Bağlantı Bilgisi Yok", state);
        AfxMessageBox(text);
        return;
    }
    // Relies on the order of the control's constants: the states in this range are mere progress.
    // What remains after the error check is treated as the completed answer.
    if (state >= icHostResolvingHost && state <= icDisconnected) return;
    if (state == icError) {
        // Handed to the caller as text; m_bIptal is left alone, since the user did not cancel.
        m_strHata = "Medulayla Bağlantı Sağlanamadı";
        m_Busy.End();
        EndDialog(IDCANCEL);
        return;
    }
    m_strDonen.Empty();
    // An empty chunk marks the end: 2500 bytes arrive as 1024, 1024 and 452, followed by an empty
    // one.
    for (CString part; !(part = m_Inet.GetChunk(kChunk)).IsEmpty();) m_strDonen += part;
    m_strDonenKopya = m_strDonen;
    m_strGelenText = m_strDonen;
    // Just the displayed copy is decoded. m_strDonen keeps the answer as received, for the caller
    // and for the XML buttons.
    DecodeHtmlEntities(m_strGelenText);
    m_Busy.End();
    UpdateData(FALSE);
    StopWorker();
    if (!CtrlHeld()) {
        OnOK();
        return;
    }
    GetDlgItem(IDOK)->ShowWindow(SW_SHOW);
    ShowAddress();
    if (m_strGelenText.Find("GelenXml") >= 0) {
        GetDlgItem(IDC_WEB_GIDEN_XML)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_WEB_GELEN_XML)->ShowWindow(SW_SHOW);
    }
    SetTimer(kTimerOk, 60000, nullptr);
}

void CWebSorgualamaDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimerCancel && nIDEvent != kTimerOk) return;
    // Either timer unlocks Cancel, so it is available at the latest when the window closes by
    // itself.
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    KillTimer(nIDEvent);
    if (nIDEvent == kTimerOk) OnOK();
}

BOOL CWebSorgualamaDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter is swallowed while Cancel is locked, so a key pressed in haste has no effect on the
    // window.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !GetDlgItem(IDCANCEL)->IsWindowEnabled())
        return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

void CWebSorgualamaDlg::OnCancel() {
    if (AfxMessageBox("İptal Etmek İstediğinizden Emin misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_bIptal = 1;
    m_Inet.Cancel();
    m_Busy.End();
    StopWorker();
    EndDialog(IDCANCEL);
}

// Does not call the base class, so edits made in the text boxes are not read back.
void CWebSorgualamaDlg::OnOK() {
    m_Busy.End();
    StopWorker();
    EndDialog(IDOK);
}

// No ending leaves the worker or the animation running.
void CWebSorgualamaDlg::OnDestroy() {
    m_Inet.Cancel();
    m_Busy.End();
    StopWorker();
    CFDialog::OnDestroy();
}

void CWebSorgualamaDlg::WriteAndOpen(const char* path, const CString& bytes) {
    CString mapped = mexor_paths::Map(path);
    if (mapped.IsEmpty() || !mexor_paths::EnsureParent(mapped)) return;
    // The length is passed explicitly, so decoded data containing zero bytes is written whole. The
    // document is opened just when writing succeeded.
    const bool ok = mexor_paths::WriteOwnerOnly(mapped, bytes.GetString(), (size_t)bytes.GetLength());
    if (ok) mexor_shell::OpenDocument(mapped);
}

void CWebSorgualamaDlg::OnGidenGoster() {
    CString password, code;
    theVelkorApp().GetGlobalValue("GSS_USER_PASSWORD", password);
    theVelkorApp().GetGlobalValue("VELKOR_SAGLIKNETKODU", code);
    // Masks the password where it is the entire content of an element: ">abc<" becomes ">XXXXX<".
    // An empty password must be skipped, as "><" would match between adjacent tags. The code below
    // is replaced wherever it occurs, by 21 X whatever its length.
    if (!password.IsEmpty()) m_strGiden.Replace(">" + password + "<", ">XXXXX<");
    if (!code.IsEmpty()) m_strGiden.Replace(code, CString('X', 21));
    CUtfConvert utf;
    WriteAndOpen(".\\TEMP\\GIDENXML.xml", utf.Convert(m_strGiden));
}

void CWebSorgualamaDlg::OnGelenGoster() {
    CUtfConvert utf;
    WriteAndOpen(".\\TEMP\\DONENXML.xml", utf.Convert(m_strDonen));
}

void CWebSorgualamaDlg::OnGidenXml() {
    // Taken from the raw answer and written as the decoded bytes, without a UTF-8 conversion.
    WriteAndOpen(".\\TEMP\\GidenXml.xml", web_address::Base64Decoded(GetXmlElementTextN(m_strDonen, "GidenXml", 1)));
}

void CWebSorgualamaDlg::OnGelenXml() {
    WriteAndOpen(".\\TEMP\\GelenXml.xml", web_address::Base64Decoded(GetXmlElementTextN(m_strDonen, "GelenXml", 1)));
}

// The argument is the caller's request record.
BOOL FormWebSorgualamaDlg(void* arg) {
    CWebSorguBilgi& bilgi = *static_cast<CWebSorguBilgi*>(arg);
    CWebSorgualamaDlg dlg;
    dlg.m_strUrl = bilgi.m_strUrl;
    dlg.m_strGiden = bilgi.m_strGiden;
    dlg.m_strDiger1 = bilgi.m_strDiger1;
    dlg.m_strDiger2 = bilgi.m_strDiger2;
    dlg.m_nTimeOut = bilgi.m_nTimeOut;
    dlg.m_strHeaders = bilgi.m_strHeaders;
    dlg.m_strDiger3 = bilgi.m_strDiger3;
    if (dlg.DoModal() == IDOK) {
        bilgi.m_strDonen = dlg.m_strDonen;
        bilgi.m_strDonenKopya = dlg.m_strDonenKopya;
        bilgi.m_bIptal = dlg.m_bIptal;
        return TRUE;
    }
    // Without OK the record's answer fields stay untouched, and the error text and cancel flag
    // tell the caller why.
    bilgi.m_strHata = dlg.m_strHata;
    bilgi.m_bIptal = dlg.m_bIptal;
    return FALSE;
}
