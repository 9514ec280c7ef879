/*
 * Shows the laboratory samples of the patient behind the selected examined row, and the results of
 * the chosen sample once it is approved. OnTabActivate calls LoadSamples when the examination line
 * differs from ITEM_ID. Selecting the first sample there raises the list notification that leads
 * to ShowResults, just as a click does. ShowResults puts tests and sub-parameters in order and
 * lets Evaluate decide flag and colour from the result and its limits. Both queries go through the
 * form's m_Ado, so nothing inside the result loop may run another statement on it.
 */
#include "DoktorHastaLabSonuc.h"
#include "DoktorForm.h"
#include "ExaminedRow.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "lab/samples/ResultForms.h"

#include <charconv>
#include <cstring>

BEGIN_MESSAGE_MAP(CDoktorHastaLabSonuc, CFTabPageDlg)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DLS_ORNEKLER, OnSampleChanged)
ON_BN_CLICKED(IDC_DLS_YAZDIR, OnYazdir)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
// This text is written into the DURUM column by the query in LoadSamples and compared again in
// ShowResults. Both use the constant so that they cannot drift apart.
const char kLabApproved[] = "Onaylanmış";
const char kLabNotApproved[] = "Seçili Örnek Onaylanmadığı için Sonuç Gösterilmiyor";
// Must equal the number of columns inserted into the result list in OnInitDialog; the loops over a
// row's cells depend on it.
const int kLabResultColumns = 6;

// A text read as a number the way the runtime's atof reads it: leading
// blanks, then the longest number; 0 when there is none.
double LabNumberOf(const CString& text) {
    const char* p = text.GetString();
    const char* end = p + text.GetLength();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars does not accept a leading plus sign, which atof does, so it is skipped by hand.
    // Thus " +7.2 mg" gives 7.2.
    if (p < end && *p == '+') ++p;
    double value = 0.0;
    // Text without a number and a number out of range both end here as 0. The decimal sign is a
    // point whatever the locale is.
    if (std::from_chars(p, end, value).ec != std::errc()) return 0.0;
    return value;
}

// The text is taken by value, so trimming does not touch the caller's copy.
bool LabTextIsBlank(CString text) {
    text.Trim();
    return text.IsEmpty();
}
}  // namespace

CDoktorHastaLabSonuc::CDoktorHastaLabSonuc() : CFTabPageDlg(IDD) {}

void CDoktorHastaLabSonuc::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DLS_ORNEKLER, m_lstOrnekler);
    DDX_Control(pDX, IDC_DLS_SONUCLAR, m_lstSonuclar);
}

BOOL CDoktorHastaLabSonuc::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);
    CFListCtrl& s = m_lstOrnekler;
    // These names repeat the fields of the query in LoadSamples. The hidden columns hold the
    // sample's key and the form type, which ShowResults and OnYazdir read back by name.
    s.AddColumn("ORNEK_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    s.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    s.AddColumn("LOCAL", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    s.AddColumn("TESLIM_TARIH", "Teslim Tarih", "", LVCFMT_LEFT, 80, VT_DATE, 0);
    s.AddColumn("SERVIS_ADI", "Laboratuar", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    s.AddColumn("DURUM", "Durum", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    s.AddColumn("FORM_TIP", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    CFListCtrl& r = m_lstSonuclar;
    // This list is filled cell by cell in ShowResults, so its columns are known by position: 0
    // name, 1 flag, 2 result, 3 unit, 4 minimum, 5 maximum.
    r.InsertColumn(0, "Adı", LVCFMT_LEFT, 200, VT_BSTR);
    r.InsertColumn(1, "HL", LVCFMT_CENTER, 30, VT_BSTR);
    r.InsertColumn(2, "Bulgu", LVCFMT_RIGHT, 70, VT_BSTR);
    r.InsertColumn(3, "Birim", LVCFMT_LEFT, 60, VT_BSTR);
    r.InsertColumn(4, "Minimum", LVCFMT_RIGHT, 60, VT_BSTR);
    r.InsertColumn(5, "Maxsimum", LVCFMT_RIGHT, 60, VT_BSTR);
    s.SetGridLines(BF_RIGHT);
    r.SetGridLines(BF_RIGHT);
    return TRUE;
}

void CDoktorHastaLabSonuc::OnTabActivate() {
    const int row = mexor_examined::RequireRow(*m_pDoktorForm);
    if (row < 0) return;
    int itemId = 0;
    m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetItemValue(row, CString("ITEM_ID"), itemId);
    // Returning to the page for the same line keeps the samples as they were read; another line
    // reads them again.
    if (itemId == ITEM_ID) return;
    ITEM_ID = itemId;
    LoadSamples();
}

void CDoktorHastaLabSonuc::LoadSamples() {
    m_lstSonuclar.DeleteAllItems();
    const int row = mexor_examined::SelectedRow(*m_pDoktorForm);
    int hastaId = 0;
    if (row >= 0) m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetItemValue(row, CString("HASTA_ID"), hastaId);
    // The format must give the same text as CONVERT style 102 in the query, year.month.day with
    // points, because the two are compared as strings.
    const CString today = CFnkDll::GetCurrentDateTime().Format("%Y.%m.%d");
    CString sql;
    // Delivered samples are listed when they came in today, whatever their state, or when they are
    // approved, however old. The order of the CASE matters: approval wins over the counts. Of 5
    // unapproved tests, 5 with results read as finished but lacking approval, 3 as in progress and
    // 0 as waiting.
    sql.Format("SELECT LO.ORNEK_ID, LO.BIRIM_KOD, LOCAL = 1, LO.TESLIM_TARIH, S.SERVIS_ADI, "
               "DURUM = CASE WHEN LO.ONAY_TARIH IS NOT NULL THEN '%s' "
               "WHEN ISNULL(LO.SONUCLANAN_SAYISI, 0) = ISNULL(LO.HIZMET_SAYISI, 0) THEN 'Sonuç Çıkmış / Onay Eksik' "
               "WHEN ISNULL(LO.SONUCLANAN_SAYISI, 0) > 0 THEN 'Çalışılıyor' ELSE 'Beklemede' END, "
               "LT.FORM_TIP "
               "FROM LAB_ORNEKLERI LO WITH (INDEX(IDX_LAB_ORNEKLERI_HASTA), NOLOCK) "
               "LEFT JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = LO.LABORATUAR_ID "
               "LEFT JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "WHERE LO.HASTA_ID = %d AND LO.TESLIM_TARIH IS NOT NULL "
               "AND (CONVERT(VARCHAR(10), LO.TESLIM_TARIH, 102) = %s OR LO.ONAY_TARIH IS NOT NULL) "
               "ORDER BY LO.TESLIM_TARIH DESC ",
               kLabApproved, hastaId, SqlText(today).GetString());
    m_lstOrnekler.Refresh(sql, &m_pDoktorForm->m_Ado, TRUE);
    // Row 0 exists only in a list that is not empty; otherwise the results stay cleared.
    if (m_lstOrnekler.GetItemCount() > 0)
        m_lstOrnekler.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Judges one result. Words are tested before numbers, and a flag of H or L brings colour 1 with
// it.
CDoktorHastaLabSonuc::Shown CDoktorHastaLabSonuc::Evaluate(CString result, const CString& minimum,
                                                         const CString& maximum) {
    Shown shown;
    // Upper case lets the two searches below find the words however they were typed. The result is
    // also displayed in this form.
    ToUpperTurkish(result);
    shown.result = result;
    // Tested before POZ, so a text containing both counts as negative. It gets a colour but no
    // flag.
    if (result.Find("NEG") >= 0) {
        shown.colour = 9;
        return shown;
    }
    if (result.Find("POZ") >= 0) {
        shown.flag = "H";
        shown.colour = 1;
        return shown;
    }
    // A missing result would read as 0 and could fall below a minimum, so it is left without a
    // flag.
    if (LabTextIsBlank(result)) return shown;
    const double value = LabNumberOf(result);
    // A limit left empty is no limit: without it every result would read as
    // at or above a maximum of 0.
    if (!LabTextIsBlank(maximum) && value >= LabNumberOf(maximum)) shown.flag = "H";
    else if (!LabTextIsBlank(minimum) && value < LabNumberOf(minimum)) shown.flag = "L";
    if (!shown.flag.IsEmpty()) shown.colour = 1;
    return shown;
}

void CDoktorHastaLabSonuc::ShowResults() {
    m_lstSonuclar.DeleteAllItems();
    const int sample = m_lstOrnekler.GetSelectedItem();
    // With no sample selected the list just stays empty.
    if (sample < 0) return;
    int ornekId = 0;
    CString birimKod, durum;
    m_lstOrnekler.GetItemValue(sample, CString("ORNEK_ID"), ornekId);
    m_lstOrnekler.GetItemValue(sample, CString("BIRIM_KOD"), birimKod);
    m_lstOrnekler.GetItemValue(sample, CString("DURUM"), durum);
    // Results are withheld until approval. The single row inserted here says so in place of them.
    if (durum != kLabApproved) {
        const int row = m_lstSonuclar.InsertItem(0, kLabNotApproved);
        for (int col = 0; col < kLabResultColumns; ++col) m_lstSonuclar.SetCellEdge(row, col, BF_BOTTOM);
        m_lstSonuclar.SetItemColor(row, 3);
        return;
    }
    // The tests, each followed by its sub-parameters, in the laboratory's order.
    CString sql;
    // The first half gives the tests, the second their sub-parameters, under the same field names.
    // ALT_SIRA is -1 for a test, so it sorts before its sub-parameters, whose missing order counts
    // as 0. Tests without a SIRANO get -999 and normally come first. HIZMET_ID in the order keeps
    // two tests of the same name from mixing their sub-parameters.
    sql.Format("SELECT ADI = CASE WHEN ISNULL(SH.KISA_ADI, '') <> '' THEN SH.KISA_ADI ELSE H.ADI END, "
               "HIZMET_ADI = CASE WHEN ISNULL(SH.KISA_ADI, '') <> '' THEN SH.KISA_ADI ELSE H.ADI END, "
               "HIZMET_ID = LOI.HIZMET_ID, LOI.BIRIM, LOI.BULGU, LOI.MINIMUM, LOI.MAXIMUM, SIRANO = ISNULL(SH.SIRANO, -999), "
               "ALT_SIRA = -1, ALT_GRUP_ID = 0 "
               "FROM LAB_ORNEKLERI_ITEM LOI (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI LO (NOLOCK) ON LO.ORNEK_ID = LOI.ORNEK_ID AND LO.BIRIM_KOD = LOI.BIRIM_KOD "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOI.HIZMET_ID "
               "LEFT JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.SERVIS_ID = LO.LABORATUAR_ID AND SH.HIZMET_ID = LOI.HIZMET_ID "
               "WHERE LOI.ORNEK_ID = %d AND LOI.BIRIM_KOD = %s "
               "UNION ALL "
               "SELECT ADI = LHA.ADI, "
               "HIZMET_ADI = CASE WHEN ISNULL(SH.KISA_ADI, '') <> '' THEN SH.KISA_ADI ELSE H.ADI END, "
               "HIZMET_ID = LOA.HIZMET_ID, LOA.BIRIM, LOA.BULGU, LOA.MINIMUM, LOA.MAXIMUM, SIRANO = ISNULL(SH.SIRANO, -999), "
               "ALT_SIRA = ISNULL(LHA.SIRA, 0), LOA.ALT_GRUP_ID "
               "FROM LAB_ORNEKLERI_ALTGRUP LOA (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI LO (NOLOCK) ON LO.ORNEK_ID = LOA.ORNEK_ID AND LO.BIRIM_KOD = LOA.BIRIM_KOD "
               "INNER JOIN LAB_HASHIZ_ALTGRUP LHA (NOLOCK) ON LHA.ALT_GRUP_ID = LOA.ALT_GRUP_ID "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOA.HIZMET_ID "
               "LEFT JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.SERVIS_ID = LO.LABORATUAR_ID AND SH.HIZMET_ID = LOA.HIZMET_ID "
               "WHERE LOA.ORNEK_ID = %d AND LOA.BIRIM_KOD = %s AND LOA.ALT_GRUP_ID > 0 "
               "ORDER BY SIRANO, HIZMET_ADI, HIZMET_ID, ALT_SIRA ",
               ornekId, SqlText(birimKod).GetString(), ornekId, SqlText(birimKod).GetString());
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    ado.SetSQL(sql);
    if (!ado.Refresh()) return;
    // Starting with true keeps the heading step from reaching for row -1 if the first record is a
    // sub-parameter.
    bool previousIsSub = true;  // nothing before the first row
    for (long n = 0, rows = ado.RowCount(); n < rows; ++n, ado.MoveNext()) {
        CString adi, birim, bulgu, minimum, maximum;
        int altGrupId = 0;
        ado.GetValue("ADI", adi);
        ado.GetValue("BIRIM", birim);
        ado.GetValue("BULGU", bulgu);
        ado.GetValue("MINIMUM", minimum);
        ado.GetValue("MAXIMUM", maximum);
        ado.GetValue("ALT_GRUP_ID", altGrupId);
        const bool sub = altGrupId > 0;
        // The new row goes to the end, so row - 1 is the one inserted for the previous record.
        // This holds because each record inserts exactly one row, blank ones included.
        const int row = m_lstSonuclar.GetItemCount();
        // 1. a test followed by its sub-parameters is their heading
        if (sub && !previousIsSub) {
            // For a test followed by two sub-parameters this happens at the first of them: the
            // test's row keeps its name and loses the other cells. At the second, previousIsSub is
            // already true and nothing is cleared. The colour set here replaces one given by
            // Evaluate.
            for (int col = 1; col < kLabResultColumns; ++col) m_lstSonuclar.SetItemText(row - 1, col, "");
            m_lstSonuclar.SetItemColor(row - 1, 9);
        }
        previousIsSub = sub;
        // 2.
        if (sub && adi == ".") {
            // A sub-parameter named with a single point stands for an empty line; its values are
            // not shown.
            m_lstSonuclar.InsertItem(row, "");
            continue;
        }
        // The blanks indent a sub-parameter under its test. They are added after the comparison
        // with the point, which needs the bare name.
        if (sub) adi = "        " + adi;
        // 3., 4.
        const Shown shown = Evaluate(bulgu, minimum, maximum);
        m_lstSonuclar.InsertItem(row, adi);
        m_lstSonuclar.SetItemText(row, 1, shown.flag);
        m_lstSonuclar.SetItemText(row, 2, shown.result);
        m_lstSonuclar.SetItemText(row, 3, birim);
        m_lstSonuclar.SetItemText(row, 4, minimum);
        m_lstSonuclar.SetItemText(row, 5, maximum);
        // Colour 0 means nothing was decided, and the row keeps the list's default.
        if (shown.colour) m_lstSonuclar.SetItemColor(row, shown.colour);
    }
}

void CDoktorHastaLabSonuc::OnSampleChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Notifications about focus alone have equal selected bits and change nothing. A sample losing
    // the selection clears the results, one gaining it loads its own.
    const bool was = (change->uOldState & LVIS_SELECTED) != 0, is = (change->uNewState & LVIS_SELECTED) != 0;
    if (is && !was) ShowResults();
    else if (was && !is) m_lstSonuclar.DeleteAllItems();
}

// The form is chosen by the sample's FORM_TIP and opened for the pair of ORNEK_ID and BIRIM_KOD,
// the same pair that ShowResults uses to find the results.
void CDoktorHastaLabSonuc::OnYazdir() {
    const int row = m_lstOrnekler.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Lütfen Önce Sol Tarafraki Listeden Bir Satır Seçiniz");
        return;
    }
    int ornekId = 0, formTip = 0;
    CString birimKod;
    m_lstOrnekler.GetItemValue(row, CString("ORNEK_ID"), ornekId);
    m_lstOrnekler.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    m_lstOrnekler.GetItemValue(row, CString("FORM_TIP"), formTip);
    // a kind without a form opens nothing
    lab_samples::OpenResultForm(formTip, ornekId, birimKod, &m_lstOrnekler, 1);
}

void CDoktorHastaLabSonuc::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The lists draw their rows themselves, but the drawing messages are sent to this parent
    // window and must be handed on.
    if (nIDCtl == IDC_DLS_ORNEKLER) return m_lstOrnekler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DLS_SONUCLAR) return m_lstSonuclar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
