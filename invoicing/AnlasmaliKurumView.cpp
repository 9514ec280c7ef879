/*
 * Searches the contracted institutions into a list, shows the selected row in an edit area and
 * writes that area back as an insert or an update. The list drives the flow: selecting a row fills
 * the edit fields, and saving looks at that row's KURUM_ID, where a value below 1 means a new
 * record. A search runs on request with a narrowed statement, after which the list gets its
 * unfiltered statement back, so that one row can later be read again by id. The base statement
 * ends in WHERE 1 = 1, which lets each added condition begin with AND.
 */
#include "invoicing/AnlasmaliKurumView.h"
#include "data/ExecSql.h"
#include "data/LikePattern.h"
#include "data/SqlLiteral.h"

IMPLEMENT_DYNCREATE(CAnlasmaliKurumView, CFormView)

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct KurumColumn {
    // The name by which the handlers read a cell, so it has to stay equal to a column or alias of
    // kKurumSelect.
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// The hidden columns carry ids for the handlers: KURUM_ID decides between insert and update,
// ANA_KURUM_ID and GELIR_KOD_ID pick the entries of the two edit combos.
const KurumColumn kKurumColumns[] = {
    {"KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ANA_KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ANA_KURUM_ADI", "Ana Kurum", LVCFMT_LEFT, 130, VT_BSTR},
    {"KURUM_KOD", "Kodu", LVCFMT_LEFT, 100, VT_BSTR},
    {"KURUM_ADI", "Adı", LVCFMT_LEFT, 250, VT_BSTR},
    {"IPTAL_FLG", "İptal", LVCFMT_LEFT, 40, VT_BSTR},
    {"VERGI_DAIRESI", "V.Dairesi", LVCFMT_LEFT, 80, VT_BSTR},
    {"VERGI_NO", "V.No", LVCFMT_LEFT, 80, VT_BSTR},
    {"ADRES", "Adres", LVCFMT_LEFT, 150, VT_BSTR},
    {"MAX_FORM", "Max.Dosya", LVCFMT_LEFT, 80, VT_I4},
    {"TEL", "Tel", LVCFMT_LEFT, 100, VT_BSTR},
    {"FAX", "Fax", LVCFMT_LEFT, 100, VT_BSTR},
    {"RENK", "", LVCFMT_LEFT, 0, VT_I4},
    {"GELIR_KOD", "Gelir Kodu", LVCFMT_LEFT, 80, VT_BSTR},
    {"GELIR_KOD_ID", "", LVCFMT_LEFT, 0, VT_I4},
};

// Only institutions with a main institution are listed; a missing IPTAL_FLG
// is an active one.
const char kKurumSelect[] =
    "SELECT K.KURUM_ID, K.ANA_KURUM_ID, A.ANA_KURUM_ADI, K.KURUM_KOD, K.KURUM_ADI, "
    "IPTAL_FLG = ISNULL(K.IPTAL_FLG, 'H'), K.VERGI_DAIRESI, K.VERGI_NO, K.ADRES, K.MAX_FORM, K.TEL, K.FAX, "
    "RENK = CASE WHEN K.IPTAL_FLG = 'E' THEN 1 ELSE 0 END, GELIR_KOD = G.KOD, K.GELIR_KOD_ID "
    "FROM ANLASMALI_KURUM K (NOLOCK) "
    "INNER JOIN ANLASMALI_ANA_KURUM A (NOLOCK) ON A.ANA_KURUM_ID = K.ANA_KURUM_ID "
    "LEFT OUTER JOIN GELIR_KODLARI G (NOLOCK) ON G.ID = K.GELIR_KOD_ID WHERE 1 = 1 ";
// Narrower than the list's join, which has no condition on TIP: a row may show a code that is not
// among the entries read here.
const char kKurumGelirKodlari[] = "SELECT ID, KOD FROM GELIR_KODLARI (NOLOCK) WHERE TIP = 'K'";
}  // namespace

BEGIN_MESSAGE_MAP(CAnlasmaliKurumView, CFormView)
    ON_BN_CLICKED(IDC_AK_GOSTER, OnGoster)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_AK_LISTE, OnRowChanged)
    ON_BN_CLICKED(IDC_AK_KAYDET, OnKaydet)
    ON_BN_CLICKED(IDC_AK_CIK, OnCik)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CAnlasmaliKurumView::CAnlasmaliKurumView() : CFormView(IDD) {}

// UpdateData(TRUE) reads the screen into the text and check members, UpdateData(FALSE) shows them.
// The combos and the list are bound as controls, so their selection is read and set directly.
void CAnlasmaliKurumView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AK_ARA_ANA_KURUM, m_AraAnaKurum);
    DDX_Control(pDX, IDC_AK_LISTE, m_List);
    DDX_Control(pDX, IDC_AK_ANA_KURUM, m_AnaKurum);
    DDX_Control(pDX, IDC_AK_GELIR_KODU, m_GelirKodu);
    DDX_Text(pDX, IDC_AK_ARA_KODU, m_strAraKodu);
    DDX_Text(pDX, IDC_AK_ARA_ADI, m_strAraAdi);
    DDX_Text(pDX, IDC_AK_KODU, m_strKodu);
    DDX_Text(pDX, IDC_AK_ADI, m_strAdi);
    DDX_Text(pDX, IDC_AK_ADRES, m_strAdres);
    DDX_Text(pDX, IDC_AK_TEL, m_strTel);
    DDX_Text(pDX, IDC_AK_FAX, m_strFax);
    DDX_Text(pDX, IDC_AK_VERGI_DAIRESI, m_strVergiDairesi);
    DDX_Text(pDX, IDC_AK_VERGI_NO, m_strVergiNo);
    DDX_Text(pDX, IDC_AK_MAX_FORM, m_nMaxForm);
    DDX_Check(pDX, IDC_AK_IPTAL, m_bIptal);
}

void CAnlasmaliKurumView::OnInitialUpdate() {
    // Has to come first: it runs the data exchange that binds the list and the combos used below.
    CFormView::OnInitialUpdate();
    for (int i = 0; i < (int)(sizeof kKurumColumns / sizeof *kKurumColumns); ++i) {
        const KurumColumn& c = kKurumColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    m_AraAnaKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    m_AnaKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    // No selection means no filter for the search combo, while OnKaydet refuses to save with the
    // edit combo in that state.
    m_AraAnaKurum.SetCurSel(-1);
    m_AnaKurum.SetCurSel(-1);
    m_GelirKodu.FillFromSql(&m_Ado, kKurumGelirKodlari, TRUE);
    m_GelirKodu.SetCurSel(-1);
    // the query waits for "Göster"
    m_List.SetSql(kKurumSelect, &m_Ado);
    m_List.AddSummaryRow(FALSE, FALSE);
}

// For main institution 5, a typed name and no code, the statement gets AND K.ANA_KURUM_ID = 5 and
// a LIKE on KURUM_ADI, and nothing about KURUM_KOD. With 0 and two empty texts it is the
// unfiltered list.
CString CAnlasmaliKurumView::SearchSql(int anaKurumId, const CString& name, const CString& code) {
    CString sql = kKurumSelect;
    if (anaKurumId > 0) sql += " AND K.ANA_KURUM_ID = " + SqlInt(anaKurumId);
    if (!name.IsEmpty()) sql += " AND K.KURUM_ADI LIKE " + LikePattern(name);
    if (!code.IsEmpty()) sql += " AND K.KURUM_KOD LIKE " + LikePattern(code);
    return sql;
}

void CAnlasmaliKurumView::OnGoster() {
    if (!UpdateData(TRUE)) return;
    // The id is asked for only when an entry is selected; 0 makes SearchSql leave the condition
    // out.
    const int anaKurum = m_AraAnaKurum.GetCurSel() >= 0 ? m_AraAnaKurum.GetSelectedId() : 0;
    m_List.Refresh(SearchSql(anaKurum, m_strAraAdi, m_strAraKodu), &m_Ado, TRUE);
    // A saved row is read again by its id alone: one the search's patterns
    // do not take (a new institution, a renamed one) still comes back.
    m_List.SetSql(kKurumSelect, &m_Ado);
    // Gives the new result its new-record row, through which an institution can be added after a
    // search too.
    m_List.AddSummaryRow(FALSE, FALSE);
}

void CAnlasmaliKurumView::OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list also notifies when a row loses the selection or just the focus. Only a change from
    // unselected to selected goes on, so the edit area is not overwritten by the row being left.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = change->iItem;
    // Cleared for both branches, so a new record starts without a main institution.
    m_AnaKurum.SetCurSel(-1);
    int kurumId = 0;
    m_List.GetItemValue(row, CString("KURUM_ID"), kurumId);
    // kurumId starts at 0, so a row that holds no id counts as a new record and empties the edit
    // area.
    if (kurumId < 1) {
        m_strAdi.Empty();
        m_strAdres.Empty();
        m_strFax.Empty();
        m_strKodu.Empty();
        m_strTel.Empty();
        m_strVergiNo.Empty();
        m_strVergiDairesi.Empty();
        m_nMaxForm = 0;
        m_bIptal = FALSE;
        m_GelirKodu.SetCurSel(-1);
    } else {
        int anaKurum = 0, gelirKodu = 0;
        CString iptal;
        m_List.GetItemValue(row, CString("ANA_KURUM_ID"), anaKurum);
        m_List.GetItemValue(row, CString("GELIR_KOD_ID"), gelirKodu);
        // a cancelled main institution is not offered: it shows as none
        m_AnaKurum.SelectById(anaKurum);
        m_GelirKodu.SelectById(gelirKodu);
        m_List.GetItemValue(row, CString("KURUM_ADI"), m_strAdi);
        m_List.GetItemValue(row, CString("ADRES"), m_strAdres);
        m_List.GetItemValue(row, CString("FAX"), m_strFax);
        m_List.GetItemValue(row, CString("KURUM_KOD"), m_strKodu);
        m_List.GetItemValue(row, CString("TEL"), m_strTel);
        m_List.GetItemValue(row, CString("VERGI_NO"), m_strVergiNo);
        m_List.GetItemValue(row, CString("VERGI_DAIRESI"), m_strVergiDairesi);
        m_List.GetItemValue(row, CString("MAX_FORM"), m_nMaxForm);
        m_List.GetItemValue(row, CString("IPTAL_FLG"), iptal);
        // Only 'E' ticks the box; the query has already turned a missing flag into 'H'.
        m_bIptal = iptal == "E";
    }
    UpdateData(FALSE);
}

// For id 42 the condition is AND K.KURUM_ID = 42, meant to follow the list's own statement. That
// is why OnGoster sets the unfiltered one again after searching.
void CAnlasmaliKurumView::RereadRow(int row, int kurumId) {
    CString condition;
    condition.Format(" AND K.KURUM_ID = %d ", kurumId);
    m_List.RefreshItem(row, condition);
    int id = 0;
    m_List.GetItemValue(row, CString("KURUM_ID"), id);
    // A row whose id is still below 1, as when an insert gave none, keeps its new-record mark and
    // can be saved again as new.
    if (CFListCtrl::CItem* item = m_List.GetRowItem(row); item && id > 0) item->m_bNewRecord = 0;
}

void CAnlasmaliKurumView::OnKaydet() {
    if (!UpdateData(TRUE)) return;
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    const int anaKurum = m_AnaKurum.GetCurSel() >= 0 ? m_AnaKurum.GetSelectedId() : 0;
    // Required also because the list joins the main institution with an inner join: an institution
    // without one would not be listed.
    if (anaKurum <= 0) {
        AfxMessageBox("Ana kurumu belirtiniz");
        return;
    }
    // Trimmed before the test, so a name of blanks counts as missing; the trimmed text is what
    // gets stored.
    m_strAdi.Trim();
    if (m_strAdi.IsEmpty()) {
        AfxMessageBox("Adını Belirtiniz");
        return;
    }
    m_strKodu.Trim();
    if (m_strKodu.IsEmpty()) {
        AfxMessageBox("Kodunu Belirtiniz");
        return;
    }
    // Collects the values once for both branches below; nothing is written until ExecuteAddNew or
    // ExecuteUpdate names the table.
    CExecSql exec(&m_Ado);
    exec.SetValue("ANA_KURUM_ID", anaKurum);
    exec.SetValue("KURUM_KOD", m_strKodu);
    exec.SetValue("KURUM_ADI", m_strAdi);
    exec.SetValue("VERGI_DAIRESI", m_strVergiDairesi);
    exec.SetValue("VERGI_NO", m_strVergiNo);
    exec.SetValue("ADRES", m_strAdres);
    exec.SetValue("MAX_FORM", m_nMaxForm);
    exec.SetValue("TEL", m_strTel);
    exec.SetValue("FAX", m_strFax);
    exec.SetValue("GELIR_KOD_ID", m_GelirKodu.GetCurSel() >= 0 ? m_GelirKodu.GetSelectedId() : 0);
    exec.SetValue("IPTAL_FLG", m_bIptal ? "E" : "H");

    int kurumId = 0;
    m_List.GetItemValue(row, CString("KURUM_ID"), kurumId);
    if (kurumId < 1) {
        int newId = 0;
        // Takes a successful call and a positive id together, since the row is read again by that
        // id.
        const BOOL inserted = exec.ExecuteAddNew("ANLASMALI_KURUM", &newId) && newId > 0;
        RereadRow(row, newId);
        if (inserted) {
            // The saved row gives up the selection, so the next save is not taken as a change of
            // it.
            m_List.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
            // a fresh new-record row, selected, empties the edit area
            m_List.AddSummaryRow(FALSE, FALSE);
        }
    } else {
        exec.SetWhere("KURUM_ID", kurumId);
        exec.ExecuteUpdate("ANLASMALI_KURUM");
        // Shows what the table holds after the update, including the columns that come from joined
        // tables.
        RereadRow(row, kurumId);
    }
    UpdateData(FALSE);
}

void CAnlasmaliKurumView::OnCik() {
    // closing the document takes this view: nothing of it afterwards
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CAnlasmaliKurumView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_AK_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
