/*
 * Lets the user pick the label printer's port, Windows printer and language, and keeps them in the
 * profile of the application object that CFnkDll returns. OnInitDialog turns the stored texts into
 * ticks, OnYaziciSec fetches a printer name, and OnOK checks the choices and writes them back.
 * Read and Write are the only ways to the profile here.
 */
#include "PortTipi.h"
#include "controls/PrinterDC.h"
#include "data/FnkDll.h"
#include "platform/afx/WinApp.h"

const char CPortTipi::kSection[] = "CSerialPort";

namespace {
// A label's paper, in tenths of a millimetre, as the print dialog offers it.
const int kUserPaper = 256, kLabelWidth = 2500, kLabelLength = 2800;

// Without an application object the result is the same empty text as for a missing entry, so
// callers need no separate test.
CString Read(LPCTSTR entry) {
    CWinApp* app = CFnkDll::GetDllApp();
    return app ? app->GetProfileString(CPortTipi::kSection, entry, "") : CString();
}

// Without an application object nothing is written and the caller is not told.
void Write(LPCTSTR entry, LPCTSTR value) {
    if (CWinApp* app = CFnkDll::GetDllApp()) app->WriteProfileString(CPortTipi::kSection, entry, value);
}
}  // namespace

BEGIN_MESSAGE_MAP(CPortTipi, CDialog)
ON_BN_CLICKED(IDC_PORT_YAZICI_SEC, OnYaziciSec)
END_MESSAGE_MAP()

CPortTipi::CPortTipi(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPortTipi::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_YAZICI, m_strYazici);
    DDX_Check(pDX, IDC_PORT_PPLA, m_bPPLA);
    DDX_Check(pDX, IDC_PORT_PPLB, m_bPPLB);
}

BOOL CPortTipi::IsChecked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }

// Anything but "PPLA" in BARKODTIP, a missing entry included, ticks PPLB, so one language is set
// on opening.
BOOL CPortTipi::OnInitDialog() {
    CDialog::OnInitDialog();
    // 1. Any other value, another COM port too, selects none.
    const CString port = Read("PORTTIP");
    if (port == "LPT") CheckDlgButton(IDC_PORT_LPT, BST_CHECKED);
    else if (port == "COM1") CheckDlgButton(IDC_PORT_COM1, BST_CHECKED);
    else if (port == "USB") CheckDlgButton(IDC_PORT_USB, BST_CHECKED);
    // 2.
    m_strYazici = Read("USB_YAZICI");
    // 3.
    if (Read("BARKODTIP") == "PPLA") m_bPPLA = 1;
    else m_bPPLB = 1;
    // 4.
    UpdateData(FALSE);
    return TRUE;
}

void CPortTipi::OnYaziciSec() {
    // Takes in the language boxes as they stand now; otherwise the UpdateData(FALSE) at the end
    // would put their older values back on screen.
    UpdateData(TRUE);
    if (!IsChecked(IDC_PORT_USB)) {
        MessageBox("USB PORT TİPİNİ SEÇİNİZ", "");
        return;
    }
    // The choice is the printing context's kept printer from now on, for
    // every print job of the run.
    CPrinterDC dc;
    dc.m_bPreview = FALSE;
    dc.m_nPaperSize = kUserPaper;
    dc.m_nPaperWidth = kLabelWidth;
    dc.m_nPaperLength = kLabelLength;
    // The size set above, 250 by 280 mm, has to be in place before the context is made. A failure
    // or cancel leaves the printer name as it was.
    if (!dc.CreatePrinterDC(TRUE)) return;
    m_strYazici = CPrinterDC::Kept().device;
    UpdateData(FALSE);
}

// The language boxes are independent, so equal values mean both or neither: 1 and 1 or 0 and 0 are
// refused, 1 and 0 stores PPLA. Saving does not close the dialog.
void CPortTipi::OnOK() {
    // 1.
    UpdateData(TRUE);
    // 2.
    if (m_bPPLA == m_bPPLB) {
        MessageBox("PLLA veya PPLB seçiniz", "");
        return;
    }
    // 3, 4.
    Write("BARKODTIP", m_bPPLA ? "PPLA" : "PPLB");
    // Emptied for every port first; only the USB branch below stores a name again.
    Write("USB_YAZICI", "");
    // 5. No port selected leaves "PORTTIP" as it was.
    if (IsChecked(IDC_PORT_LPT)) {
        Write("PORTTIP", "LPT");
    } else if (IsChecked(IDC_PORT_COM1)) {
        Write("PORTTIP", "COM1");
    } else if (IsChecked(IDC_PORT_USB)) {
        if (m_strYazici.IsEmpty()) {
            MessageBox("Barkod Yazıcı Seçiniz", "");
            return;
        }
        Write("PORTTIP", "USB");
        Write("USB_YAZICI", m_strYazici);
    }
    // 6.
    MessageBox("Kaydedildi", "");
}
