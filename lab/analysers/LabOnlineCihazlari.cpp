/*
 * Runs the console form: it creates a driver for each known analyser type among the active ones
 * and passes button clicks and serial notices on to it. The hidden first cell of a device row
 * holds the driver's address, and DriverOfRow is the way back from a row to its driver for every
 * handler. OnInitialUpdate creates the drivers and OnDestroy frees them, after all connections
 * have ended. What differs between analyser types comes from the entry FindDriverKind returns.
 */
#include "LabOnlineCihazlari.h"
#include "Online.h"
#include "OnlineDrivers.h"
#include "data/DllVelkor.h"
#include "platform/base/Atoi.h"
#include "shell/MEXORApp.h"

IMPLEMENT_DYNCREATE(CLabOnlineCihazlari, CFormView)

const int CLabOnlineCihazlari::kReceiveEdits[kSlots] = {
    IDC_LOC_ALINAN1,  IDC_LOC_ALINAN2,  IDC_LOC_ALINAN3,  IDC_LOC_ALINAN4,  IDC_LOC_ALINAN5,
    IDC_LOC_ALINAN6,  IDC_LOC_ALINAN7,  IDC_LOC_ALINAN8,  IDC_LOC_ALINAN9,  IDC_LOC_ALINAN10,
    IDC_LOC_ALINAN11, IDC_LOC_ALINAN12, IDC_LOC_ALINAN13, IDC_LOC_ALINAN14, IDC_LOC_ALINAN15,
    IDC_LOC_ALINAN16, IDC_LOC_ALINAN17, IDC_LOC_ALINAN18, IDC_LOC_ALINAN19, IDC_LOC_ALINAN20,
};

namespace {
const char kConsoleChooseAnalyser[] = "Cihaz Seçiniz";
const char kConsoleAnalyserBusy[] = "Cihaz Şimdi Meşgul";
const char kConsoleTubeNumberCaption[] = "Tüp Numarasını Girin";
}  // namespace

BEGIN_MESSAGE_MAP(CLabOnlineCihazlari, CFormView)
ON_BN_CLICKED(IDC_LOC_START, OnStart)
ON_BN_CLICKED(IDC_LOC_STOP, OnStop)
ON_BN_CLICKED(IDC_LOC_TUP_GONDER, OnTupGonder)
ON_BN_CLICKED(IDC_LOC_CIK, OnCik)
ON_MESSAGE(COnline::kNotifyMessage, OnSerialData)
ON_WM_DRAWITEM()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLabOnlineCihazlari::CLabOnlineCihazlari() : CFormView(IDD) {}

void CLabOnlineCihazlari::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOC_CIHAZLAR, m_lstCihazlar);
    DDX_Control(pDX, IDC_LOC_MESAJLAR, m_lstMesajlar);
}

void CLabOnlineCihazlari::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    // 1.
    m_lstCihazlar.AddColumn(0, "COnline", "COnline", LVCFMT_LEFT, 0, VT_CY, 0, 0);
    m_lstCihazlar.AddColumn(1, "CIHAZ_ADI", "Cihaz", LVCFMT_LEFT, 150, VT_BSTR, 0, 0);
    m_lstCihazlar.AddColumn(2, "DURUM", "Durum", LVCFMT_CENTER, 120, VT_BSTR, 0, 0);
    m_lstCihazlar.AddColumn(3, "SEND", "Send", LVCFMT_RIGHT, 50, VT_I4, 0, 0);
    m_lstCihazlar.AddColumn(4, "RECEIV", "Receiv", LVCFMT_RIGHT, 50, VT_I4, 0, 0);
    m_lstCihazlar.AddColumn(5, "ERROR", "Error", LVCFMT_RIGHT, 50, VT_I4, 0, 0);
    // Zero width hides this column and the next, while their cells keep their index for writing.
    m_lstCihazlar.AddColumn(6, "VER_TEST", "Ver.Test", LVCFMT_RIGHT, 0, VT_I4, 0, 0);
    m_lstCihazlar.AddColumn(7, "AL_TEST", "Al.Test", LVCFMT_RIGHT, 0, VT_I4, 0, 0);
    m_lstCihazlar.AddColumn(8, "BAGLANTI", "Bağlantı Paremetreleri", LVCFMT_LEFT, 500, VT_BSTR, 0, 0);
    // the drivers write their status into their row: a sorted list would move them
    m_lstCihazlar.m_bHeaderSort = 0;
    m_lstMesajlar.InsertColumn(0, "Mesajlar", LVCFMT_LEFT, 750);

    // 2.
    m_Ado.SetSQL("SELECT * FROM CIHAZLAR (NOLOCK) WHERE AKTIF_PASIF = 'A' ORDER BY CIHAZ_ADI");
    // 3.
    for (int id : kReceiveEdits) SetDlgItemText(id, "");
    // 4.
    if (m_Ado.Refresh()) {
        // r counts query rows, not drivers. An analyser of unknown type is skipped but still uses
        // up its slot: if the second of three is unknown, the third gets kReceiveEdits[2] yet sits
        // in list row 1.
        for (long r = 0; r < m_Ado.RowCount() && r < kSlots; ++r, m_Ado.MoveNext()) {
            int type = 0;
            m_Ado.GetValue("CIHAZ_TIP", type);
            const COnlineDriverKind* kind = FindDriverKind(type);
            if (!kind) continue;
            // From here the driver is reachable only through its list row, which keeps it until
            // OnDestroy deletes it.
            COnline* driver = kind->create();
            driver->CIHAZ_TIP = type;
            m_Ado.GetValue("CIHAZ_ID", driver->CIHAZ_ID);
            m_Ado.GetValue("CIHAZ_ADI", driver->CIHAZ_ADI);
            driver->TcpServerMode = kind->tcpServerMode;
            driver->m_nReceiveEditId = kReceiveEdits[r];
            driver->m_nNotifyMessage = COnline::kNotifyMessage;
            driver->m_pLogList = &m_lstMesajlar;
            driver->m_pDeviceList = &m_lstCihazlar;
            driver->m_pConsole = this;
            driver->Initialize();
            // The row copies the driver's status, sent count and connection text as they stand
            // now, so it is added after Initialize.
            AddDriverRow(driver);
        }
    }
    // 5. Once per process.
    TheMexorApp().m_CihazTupTable.Load("SELECT TUP_ID, BECKMAN_TIP FROM LAB_TUPLERI (NOLOCK) WHERE BECKMAN_TIP <> ''",
                                       &m_Ado);
}

void CLabOnlineCihazlari::AddDriverRow(COnline* driver) {
    // New rows go to the end, so the index equals the old item count. The driver remembers it in
    // Row and writes its later status there; rows must therefore not be moved or removed while
    // drivers live.
    const int row = m_lstCihazlar.GetItemCount();
    CURRENCY address;
    // The cast passes through intptr_t, and DriverOfRow undoes the same steps in reverse.
    address.int64 = (int64_t)(intptr_t)driver;
    m_lstCihazlar.InsertItem(row, COleCurrency(address));
    m_lstCihazlar.SetItemText(row, 1, driver->CIHAZ_ADI);
    m_lstCihazlar.SetItemText(row, 2, driver->StatusText);
    m_lstCihazlar.SetItemText(row, 3, driver->SentCount);
    for (int column = 4; column <= 7; ++column) m_lstCihazlar.SetItemText(row, column, 0);
    m_lstCihazlar.SetItemText(row, 8, driver->m_strConnection);
    driver->Row = row;
}

COnline* CLabOnlineCihazlari::DriverOfRow(int row) {
    // SelectedRow gives -1 when nothing is selected, which ends here as null. A cell that
    // OnDestroy has set to zero reads as null as well.
    if (row < 0 || row >= m_lstCihazlar.GetItemCount()) return nullptr;
    COleCurrency address;
    m_lstCihazlar.GetItemValue(row, 0, address);
    return reinterpret_cast<COnline*>((intptr_t)address.m_cur.int64);
}

int CLabOnlineCihazlari::SelectedRow() { return m_lstCihazlar.GetNextItem(-1, LVNI_SELECTED); }

void CLabOnlineCihazlari::OnStart() {
    const int row = SelectedRow();
    COnline* driver = DriverOfRow(row);
    if (!driver) return;
    // An open link is closed first, because Connect returns early while a serial port is still
    // held and would not apply changed settings to it.
    driver->Disconnect(row);
    driver->Connect(row);
    // The afterStart hook is optional, so the pointer is tested as well as the kind.
    if (const COnlineDriverKind* kind = FindDriverKind(driver->CIHAZ_TIP))
        if (kind->afterStart) kind->afterStart(driver);
}

void CLabOnlineCihazlari::OnStop() {
    const int row = SelectedRow();
    if (COnline* driver = DriverOfRow(row)) driver->Disconnect(row);
}

void CLabOnlineCihazlari::OnTupGonder() {
    const int row = SelectedRow();
    COnline* driver = DriverOfRow(row);
    if (!driver) {
        AfxMessageBox(kConsoleChooseAnalyser);
        return;
    }
    // One string serves both ways: it carries the caption into the form and the typed number back
    // out.
    CString number = kConsoleTubeNumberCaption;
    if (!CDllVelkor::FormCagir("Aciklama", &number)) return;
    const COnlineDriverKind* kind = FindDriverKind(driver->CIHAZ_TIP);
    // Analyser types without a sendTube function take no sample number, and the request ends here
    // silently.
    if (!kind || !kind->sendTube) return;
    // Busy is read after the form has closed, since the driver may have started on a message while
    // the user was typing.
    if (driver->Busy) {
        AfxMessageBox(kConsoleAnalyserBusy);
        return;
    }
    kind->sendTube(driver, SaturatingAtoi(number));
}

void CLabOnlineCihazlari::OnCik() {
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

// wParam is only compared with the addresses held in the rows; the driver is used after a match,
// through the row's own pointer. A value that matches no row is ignored.
LRESULT CLabOnlineCihazlari::OnSerialData(WPARAM wParam, LPARAM) {
    // only a driver of a row: a notice a closing link still serves finds its driver gone
    for (int row = 0; row < m_lstCihazlar.GetItemCount(); ++row)
        if (COnline* driver = DriverOfRow(row); driver && (WPARAM)driver == wParam) {
            driver->OnDataReceived();
            break;
        }
    return 0;
}

void CLabOnlineCihazlari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The device list paints its own rows; every other owner-drawn control goes to the base class.
    if (nIDCtl == IDC_LOC_CIHAZLAR) return m_lstCihazlar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabOnlineCihazlari::OnDestroy() {
    // every connection of every driver ends before any driver goes
    for (int row = 0; row < m_lstCihazlar.GetItemCount(); ++row)
        if (COnline* driver = DriverOfRow(row)) driver->EndConnections();
    for (int row = 0; row < m_lstCihazlar.GetItemCount(); ++row) {
        COnline* driver = DriverOfRow(row);
        // the row lets go of it first: its link's close serves the notices still on their way
        CURRENCY none;
        none.int64 = 0;
        // With the cell at zero, OnSerialData no longer finds this driver, so a notice handled
        // during the delete cannot reach a half-destroyed object.
        m_lstCihazlar.SetCellValue(row, 0, COleCurrency(none));
        delete driver;
    }
    // The base class comes last because the drivers' destructors still use this window's handle to
    // close their serial ports.
    CFormView::OnDestroy();
}
