/*
 * Holds what the analyser drivers have in common: loading settings and test codes, opening and
 * closing the link, sending, and handing over received text. Connect and Disconnect work on either
 * a serial port or a TCP listener, chosen by TcpServerMode, and SendBytes follows the same choice.
 * TakeReceived moves text from the console's edit to the driver and sets Busy, and nothing more is
 * handed out until Busy is zero again. The log file is open between Connect and Disconnect, and
 * Row names the list row that status changes go to.
 */
#include "Online.h"
#include "controls/FListCtrl.h"
#include "data/SqlLiteral.h"
#include "platform/afx/Wnd.h"
#include "platform/base/CodePage.h"
#include "platform/comm/Serial.h"
#include "platform/system/Paths.h"
#include <fcntl.h>
#include <unistd.h>

const char COnline::kNoConnection[] = "Bağlantı Parametresi Yok";

namespace {
const char kLinkStarted[] = "Start Edildi";
const char kLinkStopped[] = "Bağlantı Kesildi";
const char kLinkNotCreated[] = "%s için Bağlantı Create edemedi";
const char kLinkNotOpened[] = "%s için Bağlantı Sağlanamadı";
const char kLinkLogNotOpened[] = "Log dosyası açılamadı - %s";
const char kLinkTcpNotOpened[] = "%s için Bağlantı Yapılamadı";
const char kLinkTcpStarted[] = "Bağlantı Başladı";
const char kLinkTcpOn[] = "Bağlantı Var";
const char kLinkTcpNotSent[] = "Mesaj Gönderilemedi";
const int kLinkStatusColumn = 2, kLinkSentColumn = 3, kLinkConnectionColumn = 8;
const int kLinkRed = 1, kLinkGreen = 4;
const int kLinkPorts = 8;

// The log file's path on this machine: the analyser's Windows path mapped
// into the installation root. Empty when it would lie outside the root (a
// path the settings of an analyser name must not reach any file).
CString LinkLogFileOnDisk(const CString& stored) {
    const CString mapped = mexor_paths::Map(stored);
    const CString root = mexor_paths::Root();
    if (mapped.IsEmpty() || root.IsEmpty()) return CString();
    // The slash is part of the comparison, so a neighbour with the same beginning fails: with root
    // "/srv/lab", "/srv/lab2/x.log" is refused.
    if (mapped.Left(root.GetLength() + 1) != root + "/") return CString();
    // a POSIX path is not resolved by the mapping: no step may climb
    const CString inside = "/" + mapped.Mid(root.GetLength() + 1) + "/";
    // The slashes put around the path let this one search also find ".." as the first or last
    // step: "logs/.." is tested as "/logs/../".
    if (inside.Find("/../") >= 0) return CString();
    // The mapped path is in code page 1254, while the file name on disk is written in UTF-8.
    return CString(cp1254::ToUtf8(mapped.str()));
}

// ONLINE_CIHAZ_PORT as a decimal number; 0 when it is none.
int LinkTcpPort(CString text) {
    text.Trim();
    // Five digits at most keep the sum below within an int.
    if (text.IsEmpty() || text.GetLength() > 5) return 0;
    int port = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        // "4001" builds up as 4, 40, 400, 4001.
        port = port * 10 + (text[i] - '0');
    }
    return port;
}
}  // namespace

COnline::COnline() {
    for (int i = 0; i < online_text::kControlCount; ++i) ControlChars[i] = online_text::kControlChars[i];
    m_strLineEnd = "\r\n";
    StatusText = "<Off>";
    m_nNotifyMessage = kNotifyMessage;
}

COnline::~COnline() {
    // Connections end before the log and the test codes go, so none is left running that could
    // still use them.
    EndConnections();
    if (SerialPort) SerialDestroyInfo(m_pConsole ? m_pConsole->m_hWnd : nullptr, &SerialPort);
    CloseLog();
    FreeTestCodes();
}

// The list owns its entries, so each one is deleted as it is taken out.
void COnline::FreeTestCodes() {
    while (!TestCodes.IsEmpty()) delete TestCodes.RemoveHead();
}

void COnline::LoadSettings() {
    CString sql;
    sql.Format("SELECT * FROM CIHAZLAR (NOLOCK) WHERE CIHAZ_ID = %d", CIHAZ_ID);
    Query.SetSQL(sql);
    // Without a settings row the connection text becomes the marker that Connect tests for.
    // Everything else, the test codes included, stays as loaded before.
    if (!Query.Refresh() || Query.RowCount() == 0) {
        m_strConnection = kNoConnection;
        return;
    }
    CString port;
    Query.GetValue("COM_BAUD", m_nBaudRate);
    Query.GetValue("COM_PARITY", m_nParity);
    Query.GetValue("COM_STOPBIT", m_nStopBits);
    Query.GetValue("COM_DATALENGTH", m_nDataBits);
    Query.GetValue("STR_COMPORT", m_strConnection);
    Query.GetValue("LOG_DOSYASI", m_strLogPath);
    Query.GetValue("ONLINE_CIHAZ_PORT", m_strTcpPort);
    Query.GetValue("CHECK_DIGIT_ENABLE", CHECK_DIGIT_ENABLE);
    Query.GetValue("TURKCEYICEVIR", TURKCEYICEVIR);
    Query.GetValue("COM_PORT", port);
    // a file still open is closed, not forgotten
    CloseLog();
    // -1 means no usable port. The index counts from zero: "COM3" gives 2.
    m_nPortIndex = -1;
    for (int i = 0; i < kLinkPorts; ++i) {
        CString name;
        name.Format("COM%d", i + 1);
        if (port == name) m_nPortIndex = i;
    }
    m_nFlowControl = 0;

    // Old entries go before the reload, or a second Start would double them. Pointers obtained
    // from FindTestCode are invalid after this.
    FreeTestCodes();
    sql.Format("SELECT CT.HIZMET_ID, CT.CIHAZ_KOD, CT.CIHAZA_GONDER, H.ADI, CT.MIN, CT.MAX, CT.MIN_BAYAN, "
               "CT.MAX_BAYAN FROM CIHAZ_TETKIK CT (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON CT.HIZMET_ID = H.KOD_ID "
               "WHERE CT.CIHAZ_ID = %d AND CT.CIHAZ_KOD <> ''",
               CIHAZ_ID);
    Query.SetSQL(sql);
    if (!Query.Refresh()) return;
    for (long r = 0; r < Query.RowCount(); ++r, Query.MoveNext()) {
        auto* kod = new CCihazKod;
        CString stored;
        Query.GetValue("HIZMET_ID", kod->HIZMET_ID);
        Query.GetValue("CIHAZ_KOD", stored);
        Query.GetValue("CIHAZA_GONDER", kod->CIHAZA_GONDER);
        Query.GetValue("ADI", kod->ADI);
        Query.GetValue("MIN", kod->MIN);
        Query.GetValue("MAX", kod->MAX);
        Query.GetValue("MIN_BAYAN", kod->m_strMinBayan);
        Query.GetValue("MAX_BAYAN", kod->m_strMaxBayan);
        kod->ADI.Trim();
        // The stored text is split into a main and a second code; FindTestCode compares only the
        // main one.
        online_text::SplitDeviceCode(stored, kod->CIHAZ_KOD, kod->m_strIkinciKod);
        TestCodes.AddTail(kod);
    }
}

// Gives the first entry whose code matches exactly, or null for an empty or unknown code. The
// entry stays owned by TestCodes, so the caller must not delete it.
CCihazKod* COnline::FindTestCode(const CString& code) const {
    if (code.IsEmpty()) return nullptr;
    for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
        CCihazKod* kod = TestCodes.GetNext(pos);
        if (kod->CIHAZ_KOD == code) return kod;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the link

void COnline::OpenLog() {
    if (m_strLogPath.IsEmpty()) return;
    // A log already open is kept and only positioned at its end.
    if (LogFile >= 0) {
        lseek(LogFile, 0, SEEK_END);
        return;
    }
    const CString path = LinkLogFileOnDisk(m_strLogPath);
    if (!path.IsEmpty()) {
        mexor_paths::EnsureParent(path);
        // lines go to the end, also past what another program appended meanwhile
        LogFile = open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (LogFile < 0) {
            // A file that cannot be opened for writing is tried for reading alone, and
            // m_bLogReadOnly records that.
            LogFile = open(path, O_RDONLY | O_CLOEXEC);
            if (LogFile >= 0) m_bLogReadOnly = 1;
        }
    }
    // This also covers a path LinkLogFileOnDisk refused, since LogFile is still -1 then.
    if (LogFile < 0) {
        CString msg;
        msg.Format(kLinkLogNotOpened, "(Read)");
        AfxMessageBox(msg);
    }
}

void COnline::CloseLog() {
    if (LogFile >= 0) close(LogFile);
    // Back at -1, a repeated call closes nothing, and OpenLog knows it has to open the file again.
    LogFile = -1;
    m_bLogReadOnly = 0;
}

// The format must hold exactly one "%s", which takes the analyser's name.
void COnline::ShowLinkFailure(const char* format) {
    CString msg;
    msg.Format(format, CIHAZ_ADI.GetString());
    AfxMessageBox(msg);
    WriteLog("M", msg);
}

// FALSE comes back for missing settings or a TCP listener that did not start. On the serial path
// TRUE does not prove an open port: a failure there is shown and logged, and TRUE is still
// returned.
BOOL COnline::Connect(int row) {
    Row = row;
    if (m_strConnection == kNoConnection) {
        AfxMessageBox(kNoConnection);
        return FALSE;
    }
    if (TcpServerMode) return ConnectTcp();
    Initialize();
    OpenLog();
    // A port already held stays as it is; only the settings and the log were refreshed. New port
    // settings need a Disconnect first.
    if (SerialPort) return TRUE;
    // a COM_PORT outside COM1 to COM8 names no port
    if (m_nPortIndex < 0) {
        ShowLinkFailure(kLinkNotOpened);
        return TRUE;
    }
    SerialPortSettings settings;
    settings.strName = CIHAZ_ADI;
    settings.nPort = m_nPortIndex;
    settings.nBaudRate = m_nBaudRate;
    settings.nByteSize = m_nDataBits;
    settings.nParity = m_nParity;
    settings.nStopBits = m_nStopBits;
    settings.nFlowFlags = m_nFlowControl;
    HWND console = m_pConsole ? m_pConsole->m_hWnd : nullptr;
    CWnd* edit = m_pConsole ? m_pConsole->GetDlgItem(m_nReceiveEditId) : nullptr;
    // The driver's own address goes along as the tag by which the console matches a notice to its
    // row.
    if (!SerialCreateInfo(console, edit ? edit->m_hWnd : nullptr, &settings, &SerialPort, m_nNotifyMessage, this)) {
        SerialPort = nullptr;
        ShowLinkFailure(kLinkNotCreated);
        return TRUE;
    }
    if (!SerialOpen(console, SerialPort)) {
        // Creating and opening are separate steps, so a port that was created but did not open has
        // to be released here.
        SerialDestroyInfo(console, &SerialPort);
        ShowLinkFailure(kLinkNotOpened);
        return TRUE;
    }
    WriteLog("M", kLinkStarted);
    StatusText = "<On>";
    ShowStatus();
    ShowInRow(kLinkConnectionColumn, m_strConnection);
    ClearReceiveEdit();
    return TRUE;
}

BOOL COnline::ConnectTcp() {
    // no connection runs after the Stop before a Start; the lock is for any left
    {
        CDriverLock lock(Listener);
        Initialize();
        OpenLog();
    }
    // The owner is set before listening starts, because a connection may arrive at once and needs
    // its driver.
    Listener.m_pOwner = this;
    // A port text that is not a plain number reaches the listener as 0.
    if (!Listener.StartListening(LinkTcpPort(m_strTcpPort))) {
        ShowLinkFailure(kLinkTcpNotOpened);
        return FALSE;
    }
    WriteLog("M", kLinkTcpStarted);
    StatusText = kLinkTcpOn;
    ShowStatus();
    if (m_pDeviceList) m_pDeviceList->SetCellColor(Row, kLinkStatusColumn, kLinkGreen);
    ShowInRow(kLinkConnectionColumn, m_strConnection);
    ClearReceiveEdit();
    return TRUE;
}

void COnline::EndConnections() { Listener.StopAll(); }

// The row turns red and shows the stopped state even when no link was open; only the log line
// about the stop depends on a serial port being held.
BOOL COnline::Disconnect(int row) {
    Row = row;
    if (TcpServerMode) {
        EndConnections();
        WriteLog("M", kLinkStopped);
    } else if (SerialPort) {
        SerialDestroyInfo(m_pConsole ? m_pConsole->m_hWnd : nullptr, &SerialPort);
        WriteLog("M", kLinkStopped);
    }
    if (m_pDeviceList) m_pDeviceList->SetCellColor(Row, kLinkStatusColumn, kLinkRed);
    StatusText = "Bağlantı Yok";
    ShowStatus();
    if (!TcpServerMode) ClearReceiveEdit();
    if (m_pDeviceList) m_pDeviceList->RedrawItems(Row, Row);
    // The log closes last, after the connections have ended and the stop line has been written.
    CloseLog();
    return TRUE;
}

void COnline::SendByte(BYTE byte) {
    const char b = (char)byte;
    SendBytes(&b, 1);
}

void COnline::SendText(const CString& text) { SendBytes(text.GetString(), text.GetLength()); }

// The length is passed explicitly, so the data may contain zero bytes. LastSendLength and
// SentCount are kept for the serial path only.
void COnline::SendBytes(const char* data, int length) {
    if (TcpServerMode) {
        // The bytes are logged as sent only when the listener reports success; otherwise the log
        // gets the failure text.
        if (Listener.SendToCurrent(CString(std::string(data, (size_t)length)))) WriteLog("S", data, length);
        else WriteLog("S", kLinkTcpNotSent);
        return;
    }
    if (SerialPort) SerialWrite(m_pConsole ? m_pConsole->m_hWnd : nullptr, data, length, SerialPort);
    LastSendLength = length;
    ++SentCount;
    if (m_pDeviceList) m_pDeviceList->SetItemText(Row, kLinkSentColumn, SentCount);
    WriteLog("S", data, length);
}

// ---------------------------------------------------------------- the console's row and edit

void COnline::ShowInRow(int column, const CString& text) {
    if (m_pDeviceList) m_pDeviceList->SetItemText(Row, column, text);
}

void COnline::ShowStatus() { ShowInRow(kLinkStatusColumn, StatusText); }

void COnline::ClearReceiveEdit() {
    if (m_pConsole) m_pConsole->SetDlgItemText(m_nReceiveEditId, "");
}

// The edit is emptied into buffer even while the driver is busy, so text arriving meanwhile waits
// there in order. With "AB" waiting and "CD" in the edit, the next successful call gives "ABCD" in
// local.
BOOL COnline::TakeReceived(CString& buffer, CString& local) {
    if (m_pConsole) {
        CString text;
        m_pConsole->GetDlgItemText(m_nReceiveEditId, text);
        if (!text.IsEmpty()) {
            m_pConsole->SetDlgItemText(m_nReceiveEditId, "");
            buffer += text;
        }
    }
    if (buffer.IsEmpty() || Busy) return FALSE;
    // Busy is set before the text is handed over. The caller must reset it when done, or every
    // later call returns FALSE.
    Busy = 1;
    local = buffer;
    buffer.Empty();
    return TRUE;
}
