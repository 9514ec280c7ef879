/*
 * Edits the connection settings of one analyser's row in CIHAZLAR. OnInitDialog fills the lists,
 * loads the row and picks the serial or TCP side; from then on the radio buttons are the only
 * record of the kind of link, and EnableGroups follows them. OnOK validates the chosen side only,
 * then writes the settings of both, together with a readable summary. The caller must set
 * m_nCihazId before the dialog opens, because both the query and the update use it.
 */
#include "LabSystemHost.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "platform/afx/FileDialog.h"
#include "platform/base/Atoi.h"

namespace {
const char* const kHostPorts[] = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
const char* const kHostBauds[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",
                              "14400", "19200", "38400", "56000", "115200", "128000", "256000"};
const char* const kHostDataBits[] = {"5", "6", "7", "8"};
const char* const kHostParities[] = {"None", "Even", "Odd", "Mark", "Space"};
// Indexed by the row of the list above, not by the stored code. Each part ends in a blank because
// the summary joins them without a separator.
const char* const kHostParityParts[] = {"PARITY: NOPARITY ", "PARITY: EVENPARITY ", "PARITY: ODDPARITY ",
                                    "PARITY: MARKPARITY ", "PARITY: SPACEPARITY "};
const char* const kHostStopBits[] = {"1", "1.5", "2"};
const char* const kHostStopBitParts[] = {"STOPBIT: ONESTOPBIT ", "STOPBIT: ONE5STOPBITS ", "STOPBIT: TWOSTOPBITS "};
// Separate bits of COM_FLOW_CONTROL, so any combination fits into one number.
enum { kHostDtrDsr = 1, kHostRtsCts = 2, kHostXonXoff = 4 };

template <size_t N>
void FillHostList(CComboBox& combo, const char* const (&items)[N]) {
    for (const char* item : items) combo.AddString(item);
}
// Gives an empty text when no row is selected, which can happen on saving a TCP link.
CString HostListText(CComboBox& combo) {
    CString text;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
    return text;
}
// The row whose text, read as a number, is the value; none when no row is.
void SelectHostNumber(CComboBox& combo, int value) {
    // Cleared first, so that a value missing from the list leaves no selection instead of an old
    // one.
    combo.SetCurSel(-1);
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        if (SaturatingAtoi(text) == value) {
            combo.SetCurSel(i);
            return;
        }
    }
}
}  // namespace

// Even is row 1 but is stored as 2, and Odd is row 2 but is stored as 1, as in the Windows parity
// constants; the other rows equal their codes.
const int CLabSystemHost::kParityCodes[5] = {0, 2, 1, 3, 4};

BEGIN_MESSAGE_MAP(CLabSystemHost, CFDialog)
ON_BN_CLICKED(IDC_LSH_LOG_SEC, OnLogSec)
ON_BN_CLICKED(IDC_LSH_SERI, OnLinkKind)
ON_BN_CLICKED(IDC_LSH_TCP, OnLinkKind)
END_MESSAGE_MAP()

CLabSystemHost::CLabSystemHost(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabSystemHost::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LSH_LOG_DOSYASI, m_edLog);
    DDX_Control(pDX, IDC_LSH_BILGISAYAR, m_edBilgisayar);
    DDX_Control(pDX, IDC_LSH_PORT, m_cmbPort);
    DDX_Control(pDX, IDC_LSH_BAUD, m_cmbBaud);
    DDX_Control(pDX, IDC_LSH_DATA_BIT, m_cmbDataBit);
    DDX_Control(pDX, IDC_LSH_PARITY, m_cmbParity);
    DDX_Control(pDX, IDC_LSH_STOP_BIT, m_cmbStopBit);
    DDX_Control(pDX, IDC_LSH_DTR, m_chkDtr);
    DDX_Control(pDX, IDC_LSH_RTS, m_chkRts);
    DDX_Control(pDX, IDC_LSH_XON, m_chkXon);
    DDX_Control(pDX, IDC_LSH_IP, m_edIp);
    DDX_Control(pDX, IDC_LSH_TCP_PORT, m_edTcpPort);
}

BOOL CLabSystemHost::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The lists must be filled before the row is read, since the selections below look for
    // existing entries.
    FillHostList(m_cmbPort, kHostPorts);
    FillHostList(m_cmbBaud, kHostBauds);
    FillHostList(m_cmbDataBit, kHostDataBits);
    FillHostList(m_cmbParity, kHostParities);
    FillHostList(m_cmbStopBit, kHostStopBits);
    // 1.
    CString sql;
    sql.Format("SELECT COM_PORT, COM_BAUD, COM_PARITY, COM_STOPBIT, COM_DATALENGTH, COM_FLOW_CONTROL, LOG_DOSYASI, "
               "BAGLI_OLDUGU_BILGISAYAR, ONLINE_CIHAZ_IP, ONLINE_CIHAZ_PORT FROM CIHAZLAR (NOLOCK) WHERE CIHAZ_ID = %s",
               SqlInt(m_nCihazId).GetString());
    m_Ado.SetSQL(sql);
    CString tcpPort;
    // 2.
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
        CString port, log, computer, ip;
        int baud = 0, parity = 0, stopBit = 0, dataBits = 0, flow = 0;
        m_Ado.GetValue("COM_PORT", port);
        m_Ado.GetValue("COM_BAUD", baud);
        m_Ado.GetValue("COM_PARITY", parity);
        m_Ado.GetValue("COM_STOPBIT", stopBit);
        m_Ado.GetValue("COM_DATALENGTH", dataBits);
        m_Ado.GetValue("COM_FLOW_CONTROL", flow);
        m_Ado.GetValue("LOG_DOSYASI", log);
        m_Ado.GetValue("BAGLI_OLDUGU_BILGISAYAR", computer);
        m_Ado.GetValue("ONLINE_CIHAZ_IP", ip);
        m_Ado.GetValue("ONLINE_CIHAZ_PORT", tcpPort);
        // A port name that is not in the list also gives -1, which leaves the box without a
        // selection.
        m_cmbPort.SetCurSel(port.IsEmpty() ? -1 : m_cmbPort.FindStringExact(-1, port));
        SelectHostNumber(m_cmbBaud, baud);
        SelectHostNumber(m_cmbDataBit, dataBits);
        // Turns the stored code back into its row: code 2 is found at row 1, "Even". An unknown
        // code selects nothing.
        m_cmbParity.SetCurSel(-1);
        for (int row = 0; row < 5; ++row)
            if (kParityCodes[row] == parity) m_cmbParity.SetCurSel(row);
        // Here the row number is itself the stored code, 0 to 2, so only the range needs checking.
        m_cmbStopBit.SetCurSel(stopBit >= 0 && stopBit <= 2 ? stopBit : -1);
        m_chkDtr.SetCheck((flow & kHostDtrDsr) ? BST_CHECKED : BST_UNCHECKED);
        m_chkRts.SetCheck((flow & kHostRtsCts) ? BST_CHECKED : BST_UNCHECKED);
        m_chkXon.SetCheck((flow & kHostXonXoff) ? BST_CHECKED : BST_UNCHECKED);
        m_edLog.SetWindowText(log);
        m_edBilgisayar.SetWindowText(computer);
        m_edIp.SetWindowText(ip);
        m_edTcpPort.SetWindowText(tcpPort);
    }
    // 3. and 4.
    CheckRadioButton(IDC_LSH_SERI, IDC_LSH_TCP, tcpPort.IsEmpty() ? IDC_LSH_SERI : IDC_LSH_TCP);
    EnableGroups();
    return TRUE;
}

bool CLabSystemHost::Serial() const { return IsDlgButtonChecked(IDC_LSH_SERI) == BST_CHECKED; }

// Disabling a control keeps its contents, so switching the kind of link back and forth loses
// nothing that was entered.
void CLabSystemHost::EnableGroups() {
    const BOOL serial = Serial() ? TRUE : FALSE;
    for (CWnd* w : std::initializer_list<CWnd*>{&m_cmbPort, &m_cmbBaud, &m_cmbDataBit, &m_cmbParity, &m_cmbStopBit,
                                                &m_chkDtr, &m_chkRts, &m_chkXon})
        w->EnableWindow(serial);
    m_edIp.EnableWindow(!serial);
    m_edTcpPort.EnableWindow(!serial);
}

void CLabSystemHost::OnLinkKind() { EnableGroups(); }

void CLabSystemHost::OnLogSec() {
    CString current;
    m_edLog.GetWindowText(current);
    // The path must exist but the file need not, so a log that has not been created yet can be
    // named. The choice reaches the table only through OnOK.
    CFileDialog dlg(TRUE, nullptr, current.IsEmpty() ? CString("*.*") : current, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                    nullptr, this);
    if (dlg.DoModal() == IDOK) m_edLog.SetWindowText(dlg.GetPathName());
}

void CLabSystemHost::OnOK() {
    // 1.
    const bool serial = Serial();
    CString log, computer, ip, tcpPort;
    m_edLog.GetWindowText(log);
    m_edBilgisayar.GetWindowText(computer);
    m_edIp.GetWindowText(ip);
    m_edTcpPort.GetWindowText(tcpPort);
    // Trimmed before the checks, so that an address or port of blanks counts as missing.
    ip.Trim();
    tcpPort.Trim();
    // 2.
    if (serial) {
        // The order of the entries decides which message comes first when several are missing.
        // Each check returns before anything is written.
        const struct {
            CComboBox& list;
            const char* message;
        } checks[] = {{m_cmbStopBit, "Stop Start Bit Belirtiniz"},
                      {m_cmbPort, "Com port Belirtiniz"},
                      {m_cmbParity, "Parity Belirtiniz"},
                      {m_cmbDataBit, "Data Length Belirtiniz"},
                      {m_cmbBaud, "Baud Rate Belirtiniz"}};
        for (const auto& c : checks)
            if (c.list.GetCurSel() < 0) {
                AfxMessageBox(c.message);
                return;
            }
    } else if (ip.IsEmpty()) {
        AfxMessageBox("Cihaz IP sini Beliritiniz");
        return;
    } else if (tcpPort.IsEmpty()) {
        AfxMessageBox("Cihaz PORT unu Beliritiniz");
        return;
    }
    // 3.
    const CString port = HostListText(m_cmbPort), baud = HostListText(m_cmbBaud), dataBits = HostListText(m_cmbDataBit);
    // Either row may be -1 for a TCP link, because only a serial link has its lists checked.
    const int parityRow = m_cmbParity.GetCurSel(), stopRow = m_cmbStopBit.GetCurSel();
    const bool dtr = m_chkDtr.GetCheck() == BST_CHECKED, rts = m_chkRts.GetCheck() == BST_CHECKED,
               xon = m_chkXon.GetCheck() == BST_CHECKED;
    CExecSql exec(&m_Ado);
    exec.SetValue("COM_PORT", port);
    exec.SetValue("COM_BAUD", SaturatingAtoi(baud));
    exec.SetValue("COM_DATALENGTH", SaturatingAtoi(dataBits));
    // An unselected row must not index the table, so it is stored as 0, the code of "None".
    exec.SetValue("COM_PARITY", parityRow >= 0 ? kParityCodes[parityRow] : 0);
    exec.SetValue("COM_STOPBIT", stopRow >= 0 ? stopRow : 0);
    exec.SetValue("LOG_DOSYASI", log);
    exec.SetValue("BAGLI_OLDUGU_BILGISAYAR", computer);
    // DTR and XON ticked give 1 | 4 = 5; on loading, 5 & 2 is 0 and leaves RTS unticked.
    exec.SetValue("COM_FLOW_CONTROL", (dtr ? kHostDtrDsr : 0) | (rts ? kHostRtsCts : 0) | (xon ? kHostXonXoff : 0));
    // 4.
    exec.SetValue("ONLINE_CIHAZ_IP", serial ? CString() : ip);
    exec.SetValue("ONLINE_CIHAZ_PORT", serial ? CString() : tcpPort);
    // 5.
    CString summary;
    // Indexing the parts by row needs no guard here, since the checks above ensured a selection.
    // COM1, 9600, None, 1 stop bit and 8 data bits begin "COM: COM1 BAUD: 9600 PARITY: NOPARITY
    // STOPBIT: ONESTOPBIT DATALENGTH : 8".
    if (serial) {
        CString flow;
        if (dtr) flow += "DTRDSR";
        if (rts) flow += "+ RTSCTS";
        if (xon) flow += "+ XONXOFF";
        summary.Format("COM: %s BAUD: %s %s%sDATALENGTH : %s  FLOWCONTROL :%s", port.GetString(), baud.GetString(),
                       kHostParityParts[parityRow], kHostStopBitParts[stopRow], dataBits.GetString(), flow.GetString());
    } else {
        summary.Format("Cihaz IP:%s ,Port:%s", ip.GetString(), tcpPort.GetString());
    }
    exec.SetValue("STR_COMPORT", summary);
    // 6.
    exec.SetWhere("CIHAZ_ID", m_nCihazId);
    exec.ExecuteUpdate("CIHAZLAR");
}
