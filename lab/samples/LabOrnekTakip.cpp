/*
 * Keeps a list of laboratory samples and runs the work on them: result forms, labels, numbering,
 * deletion and receipt. RowQuery builds the common SELECT, to which LoadSamples adds a period, a
 * filter or one sample, and the list's hidden cells then give the commands their keys. LoadSamples
 * runs at start, from the filter button, after a receipt and from OnCopyData when a relay event
 * names a sample. Because such events can arrive while a result form is open, m_strCurrentKey
 * names that form's sample. m_bYazdir carries a print request to the form.
 */
#include "LabOrnekTakip.h"
#include "LabOrnekTakipDetay.h"
#include "LabOrnekTakipFiltreleme.h"
#include "LabOrnekleriTeslimAlma.h"
#include "ResultForms.h"
#include "SampleRows.h"
#include "controls/LabelText.h"
#include "controls/SerialPort.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/Relay.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

#include <cstring>
#include <mutex>

BEGIN_MESSAGE_MAP(CLabOrnekTakip, CFDialog)
ON_BN_CLICKED(IDC_LOT_KAPAT, OnKapat)
ON_BN_CLICKED(IDC_LOT_FILTRE, OnFiltre)
ON_BN_CLICKED(IDC_LOT_DETAY, OpenResultForm)
ON_BN_CLICKED(IDC_LOT_YAZDIR, PrintSelected)
ON_BN_CLICKED(IDC_LOT_TESTLER, ShowSampleTests)
ON_BN_CLICKED(IDC_LOT_YENILE, OnYenile)
ON_BN_CLICKED(IDC_LOT_NUMARA_VER, NumberSamplesWithoutId)
ON_BN_CLICKED(IDC_LOT_ETIKET, ReprintLabel)
ON_BN_CLICKED(IDC_LOT_TESLIM_ALMA, ReceiveAtCentre)
ON_BN_CLICKED(IDC_LOT_ARA, SearchByNewBarcode)
ON_BN_CLICKED(IDC_LOT_SIL, DeleteSample)
ON_NOTIFY(NM_DBLCLK, IDC_LOT_LISTE, OnListDblClk)
ON_WM_COPYDATA()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kLotNoRow[] = "Satır Seçiniz";
const char kLotNoBarcode[] = "Barkod Numarasını Belirtiniz";
const char kLotNotApproved[] = "Numune Onaylanmamış. Detayını Göremezsiniz";
const char kLotPort[] = "port create edilemedi";
const char kLotConfirmDelete[] = "Silmek İstediğinizden Emin misiniz";
const char kLotApproved[] = "Onaylanmış Silemezsiniz";
const char kLotResulted[] = "Sonuç Girilmiş Silemezsiniz";
const char kLotNotFound[] = "Barkod Numarası Sistemde Bulunamadı";
const char kLotOrder[] = " ORDER BY H.ADI, H.SOYADI ";
// A number beyond the int columns names no sample.
const char kLotNoSample[] = " AND 1 = 0 ";

// Filling the list; an error box inside a fill runs a modal loop, which can
// deliver another relay event to the same thread: the lock is re-entrant.
std::recursive_mutex g_LotFillLock;

struct LotColumn {
    const char* field;
    const char* heading;
    int width;
    int type;
};
// The field names must match the column names or aliases in RowQuery. Width 0 hides a column but
// keeps its cell: ORNEK_ID, BIRIM_KOD and FORM_TIP are read from there by the commands.
const LotColumn kLotColumns[] = {
    {"TUP_ID", "TupID", 0, VT_I4},
    {"SERVIS_ID", "LaboratuarID", 0, VT_I4},
    {"FORM_ID", "Protokol No", 0, VT_I4},
    {"HASTA_ID", "HastaID", 0, VT_I4},
    {"TESLIM_TARIH", "ASM.Alındı Tarihi", 115, VT_DATE},
    {"MERKEZ_TESLIM_TARIHI", "Halk Lab. Teslim Tarihi", 115, VT_DATE},
    {"ID", "ID", 80, VT_I4},
    {"HASTA", "Hasta", 130, VT_BSTR},
    {"BIRIM_ADI", "Sağlık Ocağı", 120, VT_BSTR},
    {"BARKOD_NO", "Barkod", 80, VT_I4},
    {"ADI", "Örnek Adı", 100, VT_BSTR},
    {"ORNEK_ID", "Örnek No", 0, VT_I4},
    {"DOKTOR", "Doktor", 100, VT_BSTR},
    {"ORNEK_TIPI", "Örnek Tipi", 100, VT_BSTR},
    {"ONAY_TARIH", "Sonuç Tarihi", 115, VT_DATE},
    {"ADRES", "Adres", 200, VT_BSTR},
    {"TC_NO", "Tc No", 130, VT_BSTR},
    {"BABA_ADI", "Baba Adı", 130, VT_BSTR},
    {"DOGUM_TARIHI", "Doğum Tarihi", 100, VT_DATE},
    {"TEL", "Tel", 100, VT_BSTR},
    {"CINSIYET", "", 0, VT_BSTR},
    {"SERVIS_ADI", "Laboratuar", 100, VT_BSTR},
    {"ALINDI_TARIH", "Alındı Tarih", 0, VT_DATE},
    {"BIRIM_KOD", "", 0, VT_BSTR},
    {"FORM_TIP", "", 0, VT_I4},
    {"RENK", "", 0, VT_I4},
};

// Takes the date from one value and the time from the other: 5 March 00:00 with a time of 14:30:00
// gives 5 March 14:30:00.
COleDateTime LotAt(const COleDateTime& day, const COleDateTime& time) {
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}
int LotInt(CFListCtrl& list, int row, const char* field) {
    int v = 0;
    list.GetItemValue(row, CString(field), v);
    return v;
}
CString LotText(CFListCtrl& list, int row, const char* field) {
    CString v;
    list.GetItemValue(row, CString(field), v);
    return v;
}
// " AND <column> = <n>", or no sample for a number beyond the column.
CString LotNumberEquals(const char* column, long long n) {
    // Checked before the cast to int, which could otherwise turn a too large number into that of
    // some other sample.
    if (!lab_samples::FitsInt(n)) return kLotNoSample;
    CString condition;
    condition.Format(" AND %s = %s ", column, SqlInt((int)n).GetString());
    return condition;
}
}  // namespace

// The default period is the whole current day, from 00:00:00 to 23:59:59; both ends belong to it,
// as BETWEEN includes its limits.
CLabOrnekTakip::CLabOrnekTakip(CWnd* pParent) : CFDialog(IDD, pParent) {
    m_pSession = &TheMexorApp().m_Session;
    const COleDateTime now = CDllVelkor::GetCurrentDateTime();
    m_RangeStart = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    m_RangeEnd = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 23, 59, 59);
}

// Number and unit code identify a sample together; 1234 in unit "017" gives "1234017".
CString CLabOrnekTakip::SampleKey(int ornekId, const CString& birimKod) {
    CString key;
    key.Format("%d%s", ornekId, birimKod.GetString());
    return key;
}

void CLabOrnekTakip::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOT_LISTE, m_List);
    DDX_Text(pDX, IDC_LOT_YENI_BARKOD, m_strYeniBarkod);
}

BOOL CLabOrnekTakip::OnInitDialog() {
    CFDialog::OnInitDialog();
    for (const LotColumn& c : kLotColumns) m_List.AddColumn(c.field, c.heading, "", LVCFMT_LEFT, c.width, c.type, 0);
    m_List.m_nDateMode = 1;
    // The period is loaded before the dialog registers, so no relay event is asked for until the
    // first fill is done.
    LoadSamples(-1, "");
    RegisterWithRelay(this, RELAY_CHANNEL_LAB);
    return TRUE;
}

BOOL CLabOrnekTakip::DestroyWindow() {
    // Unregistered first, so the relay does not address a window that is being destroyed.
    UnregisterFromRelay(this);
    return CFDialog::DestroyWindow();
}

void CLabOrnekTakip::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LOT_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabOrnekTakip::OnKapat() { EndDialog(IDOK); }
void CLabOrnekTakip::OnFiltre() { LoadSamples(0, ""); }
void CLabOrnekTakip::OnYenile() { m_List.Refresh(); }

void CLabOrnekTakip::OnListDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OpenResultForm();
}

BOOL CLabOrnekTakip::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
    // A record shorter than a laboratory event is not read at all.
    if (!pCopyDataStruct || !pCopyDataStruct->lpData || pCopyDataStruct->cbData < sizeof(RelayLabEvent))
        return CFDialog::OnCopyData(pWnd, pCopyDataStruct);
    RelayLabEvent e;
    // Copied out because the bytes behind lpData belong to the message and need not be aligned for
    // the struct.
    std::memcpy(&e, pCopyDataStruct->lpData, sizeof e);
    // UnitCode may fill all three characters without a closing zero, so the length is counted up
    // to 3: "017" gives 3, "5" followed by a zero gives 1.
    size_t n = 0;
    while (n < 3 && e.UnitCode[n]) ++n;
    const CString unit(e.UnitCode, (int)n);
    // only an event about a sample reloads one; another would ask for the
    // filter (0) or reload the whole period
    if (e.SampleId > 0) LoadSamples(e.SampleId, unit);
    return CFDialog::OnCopyData(pWnd, pCopyDataStruct);
}

// Ends with an open WHERE, so a caller appends conditions that begin with AND. extraJoin goes in
// before the other joins and has to end with a space, as LEFT follows it directly. The left joins
// keep a sample whose doctor, tube or patient record is not found.
CString CLabOrnekTakip::RowQuery(bool primaryKeyHint, const char* extraJoin) {
    CString sql;
    // RENK takes the first case that fits, so approval comes before the counts. With HIZMET_SAYISI
    // 4 and no approval, SONUCLANAN_SAYISI 4 gives 1, 2 gives 3, and 0 or NULL gives 0; two counts
    // of 0 are equal and give 1.
    sql.Format("SELECT LO.TUP_ID, SERVIS_ID = LO.LABORATUAR_ID, LO.FORM_ID, LO.HASTA_ID, LO.TESLIM_TARIH, "
               "LO.MERKEZ_TESLIM_TARIHI, LO.ID, "
               "HASTA = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, '') + ' (' + CONVERT(VARCHAR(12), LO.HASTA_ID) + ')', "
               "SO.BIRIM_ADI, LO.BARKOD_NO, LT.ADI, LO.ORNEK_ID, "
               "DOKTOR = CASE WHEN P.PERSONEL_ID IS NULL THEN '' ELSE ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') END, "
               "LT.ORNEK_TIPI, LO.ONAY_TARIH, H.ADRES, H.TC_NO, H.BABA_ADI, H.DOGUM_TARIHI, H.TEL, H.CINSIYET, "
               "S.SERVIS_ADI, LO.ALINDI_TARIH, LO.BIRIM_KOD, LT.FORM_TIP, "
               "RENK = CASE WHEN LO.ONAY_TARIH IS NOT NULL THEN 5 "
               "WHEN ISNULL(LO.HIZMET_SAYISI, 0) = ISNULL(LO.SONUCLANAN_SAYISI, 0) THEN 1 "
               "WHEN LO.SONUCLANAN_SAYISI > 0 AND LO.SONUCLANAN_SAYISI <> ISNULL(LO.HIZMET_SAYISI, 0) THEN 3 ELSE 0 END, "
               "LO.ISTEYEN_SERVIS_ID, LO.ISTEYEN_DOKTOR_ID, LT.METERYAL "
               "FROM LAB_ORNEKLERI LO %s "
               "%s"
               "LEFT JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = LO.ISTEYEN_DOKTOR_ID "
               "LEFT JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "LEFT JOIN HASTA H (NOLOCK) ON H.HASTA_ID = LO.HASTA_ID "
               "LEFT JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = LO.LABORATUAR_ID "
               "LEFT JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = LO.BIRIM_KOD "
               "WHERE LO.TESLIM_TARIH IS NOT NULL ",
               primaryKeyHint ? "WITH (INDEX(PK_LAB_ORNEKLERI), NOLOCK)" : "(NOLOCK)", extraJoin);
    return sql;
}

// A unit other than "000" is limited to its own samples. For "000" the group decides: a sample
// passes if GRUP_LAB_YETKI2 has a record for that group, tube and unit, so a group without records
// gets none.
CString CLabOrnekTakip::RightsCondition() const {
    CString condition;
    if (m_pSession->BIRIM_KOD != "000")
        condition.Format(" AND LO.BIRIM_KOD = %s ", SqlText(m_pSession->BIRIM_KOD).GetString());
    else
        condition.Format(" AND EXISTS (SELECT 1 FROM GRUP_LAB_YETKI2 GLY (NOLOCK) WHERE GLY.GRUP_ID = %s "
                         "AND GLY.TUP_ID = LO.TUP_ID AND GLY.BIRIM_KOD = LO.BIRIM_KOD) ",
                         SqlInt(m_pSession->GRUP_ID).GetString());
    return condition;
}

// The sign of sampleId chooses the work: above 0 reloads that one sample, below 0 loads the stored
// period, and 0 opens the filter dialog.
void CLabOrnekTakip::LoadSamples(int sampleId, CString unitCode) {
    // 1. to 6.
    CString sql;
    if (sampleId > 0) {
        sql.Format("%s AND LO.ORNEK_ID = %s AND LO.BIRIM_KOD = %s ", RowQuery(false).GetString(),
                   SqlInt(sampleId).GetString(), SqlText(unitCode).GetString());
    } else if (sampleId < 0) {
        sql.Format("%s AND LO.TESLIM_TARIH BETWEEN %s AND %s %s", RowQuery(false).GetString(),
                   SqlDateTime(m_RangeStart).GetString(), SqlDateTime(m_RangeEnd).GetString(),
                   RightsCondition().GetString());
    } else {
        CLabOrnekTakipFiltreleme filter;
        filter.m_Tarih1 = filter.m_Saat1 = m_RangeStart;
        filter.m_Tarih2 = filter.m_Saat2 = m_RangeEnd;
        // Cancel returns before anything changes, so the list and the stored period remain.
        if (filter.DoModal() != IDOK) return;
        // Kept in the members, so the next filter dialog opens with this period, even when the
        // search itself goes by a number.
        m_RangeStart = LotAt(filter.m_Tarih1, filter.m_Saat1);
        m_RangeEnd = LotAt(filter.m_Tarih2, filter.m_Saat2);
        CString where;
        bool primaryKey = false;
        // The inputs have a fixed precedence: a barcode makes the sample number, the period and
        // the other filters irrelevant, and a sample number does the same for those after it. Only
        // with both absent is the period applied.
        if (!filter.m_strBarkod.IsEmpty()) {
            where = LotNumberEquals("LO.ID", lab_samples::ReadNumber(filter.m_strBarkod));
        } else if (filter.m_nOrnekNo > 0) {
            where = LotNumberEquals("LO.ORNEK_ID", filter.m_nOrnekNo);
            primaryKey = filter.HASTA_ID == 0;
        } else {
            where.Format(" AND LO.TESLIM_TARIH BETWEEN %s AND %s ", SqlDateTime(m_RangeStart).GetString(),
                         SqlDateTime(m_RangeEnd).GetString());
            if (filter.HASTA_ID > 0) where += LotNumberEquals("LO.HASTA_ID", filter.HASTA_ID);
            if (!filter.m_strBirimKod.IsEmpty()) where += " AND LO.BIRIM_KOD = " + SqlText(filter.m_strBirimKod) + " ";
            if (filter.CIHAZ_ID > 0) where += LotNumberEquals("ISNULL(LO.CIHAZ_ID, 0)", filter.CIHAZ_ID);
            if (filter.DOKTOR_ID > 0) where += LotNumberEquals("ISNULL(LO.ISTEYEN_DOKTOR_ID, 0)", filter.DOKTOR_ID);
            if (filter.HIZMET_ID > 0) {
                CString test;
                test.Format(" AND EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM LOI (NOLOCK) WHERE LOI.ORNEK_ID = LO.ORNEK_ID "
                            "AND LOI.BIRIM_KOD = LO.BIRIM_KOD AND LOI.HIZMET_ID = %s) ",
                            SqlInt(filter.HIZMET_ID).GetString());
                where += test;
            }
            if (filter.TUP_ID > 0) where += LotNumberEquals("LT.TUP_ID", filter.TUP_ID);
            // The two boxes limit the list only when exactly one is ticked; both or neither means
            // approved and unapproved samples alike.
            if (filter.m_bOnayli && !filter.m_bOnaysiz) where += " AND LO.ONAY_TARIH IS NOT NULL ";
            if (filter.m_bOnaysiz && !filter.m_bOnayli) where += " AND LO.ONAY_TARIH IS NULL ";
            if (filter.m_bSonuclanmis)
                where += " AND ISNULL(LO.HIZMET_SAYISI, 0) = ISNULL(LO.SONUCLANAN_SAYISI, 0) ";
            if (filter.m_bBeklemede) where += " AND ISNULL(LO.SONUCLANAN_SAYISI, 0) = 0 ";
        }
        sql = RowQuery(primaryKey) + where + RightsCondition();
    }
    sql += kLotOrder;
    // 7.
    const int before = m_List.GetItemCount();
    {
        // The lock covers the fill and is given up at the end of this block, before step 8 opens a
        // form that can stay up for long.
        std::lock_guard<std::recursive_mutex> fill(g_LotFillLock);
        // A full load ends in this branch, so automatic printing is tied to the reload of a single
        // sample.
        if (sampleId <= 0) {
            m_List.Refresh(sql, &m_Ado, TRUE);
            return;
        }
        const CString key = SampleKey(sampleId, unitCode);
        // the row of the sample whose form is open stays under that form
        if (!m_strCurrentKey.IsEmpty() && m_strCurrentKey != key) {
            for (int r = 0; r < m_List.GetItemCount(); ++r) {
                if (SampleKey(LotInt(m_List, r, "ORNEK_ID"), LotText(m_List, r, "BIRIM_KOD")) != key) continue;
                m_List.DeleteItem(r);
                break;
            }
        }
        m_List.Refresh(sql, &m_Ado, FALSE, -1, 0);
    }
    // 8.
    if (IsDlgButtonChecked(IDC_LOT_OTOMATIK_YAZDIR) && m_List.GetItemCount() != before) {
        // The row count decides about printing: 10 rows that become 11 lead to it, a reload that
        // still leaves 10 does not. OpenResultForm works on the selected row, so row 0 is selected
        // first.
        m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        m_bYazdir = TRUE;
        OpenResultForm();
        m_bYazdir = FALSE;
    }
}

void CLabOrnekTakip::SearchByNewBarcode() {
    UpdateData(TRUE);
    if (m_strYeniBarkod.IsEmpty()) {
        AfxMessageBox(kLotNoBarcode);
        return;
    }
    CString text = m_strYeniBarkod;
    text.Trim();
    // The number is looked up in LAB_ORNEKLERI_BARKOD, and the inner join drops samples without
    // such a record. The stored period plays no part.
    CString sql = RowQuery(false, "INNER JOIN LAB_ORNEKLERI_BARKOD LOB (NOLOCK) ON LOB.ORNEK_ID = LO.ORNEK_ID "
                                  "AND LOB.BIRIM_KOD = LO.BIRIM_KOD ") +
                  LotNumberEquals("LOB.BARKOD_NO", lab_samples::ReadNumber(text));
    if (m_pSession->BIRIM_KOD != "000") sql += " AND LO.BIRIM_KOD = " + SqlText(m_pSession->BIRIM_KOD) + " ";
    m_List.Refresh(sql + kLotOrder, &m_Ado, TRUE);
}

// Counts the unapproved records of the sample, so 0 means approved. The return value says only
// whether the query worked; on failure approved is left as it was and must not be used.
BOOL CLabOrnekTakip::Approved(int ornekId, const CString& birimKod, BOOL& approved) {
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI (NOLOCK) WHERE ORNEK_ID = %s AND BIRIM_KOD = %s "
               "AND ONAY_TARIH IS NULL",
               SqlInt(ornekId).GetString(), SqlText(birimKod).GetString());
    int unapproved = 0;
    if (!m_Ado.ExecuteValue(sql, &unapproved)) return FALSE;
    approved = unapproved == 0;
    return TRUE;
}

void CLabOrnekTakip::OpenResultForm() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    const CString birimKod = LotText(m_List, row, "BIRIM_KOD"), adi = LotText(m_List, row, "ADI");
    const int ornekId = LotInt(m_List, row, "ORNEK_ID"), formTip = LotInt(m_List, row, "FORM_TIP");
    // Set before the form opens, because relay events can reach LoadSamples while the form runs
    // and it must recognise this sample's row.
    m_strCurrentKey = SampleKey(ornekId, birimKod);
    // a health centre sees these results only once they are approved
    if (m_pSession->BIRIM_KOD != "000" &&
        (formTip == 1 || formTip == 2 || formTip == 1002 || adi.Find("Elisa") >= 0 ||
         adi.Find("Gaita Amip-Giardia Aranması") >= 0)) {
        // Asked from the database because the list row may have been loaded before the approval.
        BOOL approved = FALSE;
        if (!Approved(ornekId, birimKod, approved)) return;
        if (!approved) {
            AfxMessageBox(kLotNotApproved);
            return;
        }
    }
    lab_samples::OpenResultForm(formTip, ornekId, birimKod, &m_List, m_bYazdir);
    m_strCurrentKey.Empty();
}

// Works through the selection from the top: with rows 2 and 5 selected, 2 is opened and
// deselected, then 5, then GetSelectedItem finds none and the loop ends. Deselecting is what moves
// it on, also when OpenResultForm returned without a form.
void CLabOrnekTakip::PrintSelected() {
    if (m_List.GetSelectedItem() < 0) return;
    for (int row = m_List.GetSelectedItem(); row >= 0; row = m_List.GetSelectedItem()) {
        // Set on every pass, since a relay event handled during the form can run LoadSamples,
        // whose automatic printing sets it back to FALSE.
        m_bYazdir = TRUE;
        OpenResultForm();
        // the form's row is still the first selected one: rows a relay event
        // adds meanwhile come unselected
        m_List.SetItemState(m_List.GetSelectedItem(), 0, LVIS_SELECTED);
    }
    m_bYazdir = FALSE;
}

void CLabOrnekTakip::ReprintLabel() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kLotNoRow);
        return;
    }
    // The label carries ID, the number the filter's barcode box searches for, not ORNEK_ID.
    const int sampleNumber = LotInt(m_List, row, "ID");
    CString hasta = LotText(m_List, row, "HASTA"), birim = LotText(m_List, row, "BIRIM_ADI"),
            tip = LotText(m_List, row, "ORNEK_TIPI");
    ToTitleCase(hasta);
    ToTitleCase(birim);
    ToTitleCase(tip);
    CSerialPort port;
    port.m_hOwner = m_hWnd;
    port.m_nFlowFlags = SERIAL_FLOW_XONXOFF;
    if (!port.Open()) {
        AfxMessageBox(kLotPort);
        return;
    }
    CString number, line;
    number.Format("%d", sampleNumber);
    // In EPL2, N clears the image buffer and P1,1 at the end prints one label, so the fields have
    // to be written between the two.
    port.Write("N\nq474\nQ196,24\nJF\nD9\nS2\nOD\n");
    line.Format("B40,50,0,3,2,4,61,B,\"%s\"\n", number.GetString());
    port.Write(line);
    line.Format("A40,22,0,3,1,1,N,\"%s\"\n", Epl2FieldText(hasta).GetString());
    port.Write(line);
    line.Format("A40,152,0,2,1,1,N,\"%s - %s\"\nP1,1\n", Epl2FieldText(tip).GetString(), Epl2FieldText(birim).GetString());
    port.Write(line);
    port.Close();
}

void CLabOrnekTakip::DeleteSample() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kLotNoRow);
        return;
    }
    const int ornekId = LotInt(m_List, row, "ORNEK_ID");
    const CString birimKod = LotText(m_List, row, "BIRIM_KOD");
    if (AfxMessageBox(kLotConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CString sample;
    // No table alias is used and the clause has a space at each end, so it fits behind the SELECT
    // and each of the three DELETE statements.
    sample.Format(" WHERE ORNEK_ID = %s AND BIRIM_KOD = %s ", SqlInt(ornekId).GetString(), SqlText(birimKod).GetString());
    // Approval and result count are read again after the question, because the row in the list may
    // be out of date.
    m_Ado.SetSQL("SELECT FORM_ID, ONAY_TARIH, SONUCLANAN = ISNULL(SONUCLANAN_SAYISI, 0) FROM LAB_ORNEKLERI (NOLOCK)" +
                 sample);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    int formId = 0, resulted = 0;
    m_Ado.GetValue("FORM_ID", formId);
    m_Ado.GetValue("SONUCLANAN", resulted);
    if (!m_Ado.IsFieldNull("ONAY_TARIH")) {
        AfxMessageBox(kLotApproved);
        return;
    }
    if (resulted > 0) {
        AfxMessageBox(kLotResulted);
        return;
    }
    // (1) and (2) together: lines set back to "not given" under a sample that
    // stays would be offered for sampling again
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    // Has to run before the deletes: its subquery finds the visit's lines through
    // LAB_ORNEKLERI_ITEM, whose records are removed next.
    sql.Format("UPDATE HASTA_FORM_ITEM SET HIZMET_VERILDI = 0 WHERE FORM_ID = %s AND BIRIM_KOD = %s "
               "AND ITEM_ID IN (SELECT ITEM_ID FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %s AND BIRIM_KOD = %s)",
               SqlInt(formId).GetString(), SqlText(birimKod).GetString(), SqlInt(ornekId).GetString(),
               SqlText(birimKod).GetString());
    if (!exec.Execute(sql)) return;
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI" + sample + "DELETE FROM LAB_ORNEKLERI_ITEM" + sample +
                      "DELETE FROM LAB_ORNEKLERI_ALTGRUP" + sample))
        return;
    if (!exec.CommitTrans()) return;
    m_List.DeleteItem(row);
}

// Gives a new number to rows whose ID is below 1. An insert into LAB_ORNEKLERI_ID supplies the
// number, which is then stored in the sample and shown in the row. The first failure ends the
// loop; rows numbered before it keep their numbers.
void CLabOrnekTakip::NumberSamplesWithoutId() {
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        if (LotInt(m_List, row, "ID") >= 1) continue;
        CExecSql exec(&m_Ado);
        int id = 0;
        exec.SetValue("IDNAME", 1);
        if (!exec.ExecuteAddNew("LAB_ORNEKLERI_ID", &id) || id <= 0) return;
        exec.SetValue("ID", id);
        exec.SetWhere("ORNEK_ID", LotInt(m_List, row, "ORNEK_ID"));
        exec.SetWhere("BIRIM_KOD", LotText(m_List, row, "BIRIM_KOD"));
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI")) return;
        m_List.SetItemText(row, CString("ID"), id);
    }
}

void CLabOrnekTakip::ShowSampleTests() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kLotNoRow);
        return;
    }
    CLabOrnekTakipDetay detail;
    detail.m_strBirimKod = LotText(m_List, row, "BIRIM_KOD");
    detail.ORNEK_ID = LotInt(m_List, row, "ORNEK_ID");
    detail.DoModal();
}

void CLabOrnekTakip::ReceiveAtCentre() {
    // Takes one barcode after another: each successful receipt opens the dialog again, while
    // cancelling, an unknown barcode or a failed update ends the loop.
    for (;;) {
        // 1.
        CLabOrnekleriTeslimAlma receipt;
        if (receipt.DoModal() != IDOK) return;
        // 2., 3.
        int ornekId = 0;
        CString birimKod;
        if (!CLabOrnekleriTeslimAlma::LookUp(m_Ado, lab_samples::ReadNumber(receipt.m_strBarkod), ornekId, birimKod)) {
            AfxMessageBox(kLotNotFound);
            return;
        }
        // 4., 5.
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET MERKEZ_TESLIM_TARIHI = %s, MERKEZ_TESLIM_KULLANICI = %s "
                   "WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
                   SqlDateTime(CDllVelkor::GetCurrentDateTime()).GetString(),
                   SqlText(m_pSession->UserName).GetString(), SqlInt(ornekId).GetString(),
                   SqlText(birimKod).GetString());
        CExecSql exec(&m_Ado);
        if (!exec.Execute(sql)) return;
        // 6.
        m_strCurrentKey = SampleKey(ornekId, birimKod);
        LoadSamples(ornekId, birimKod);
    }
}
