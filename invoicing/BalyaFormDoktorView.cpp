/*
 * Adapts the institutions' bundling screen to doctors by overriding the steps that differ:
 * columns, filters, query, adding a file and the work after a change of institution. The base
 * class keeps the flow and calls these overrides, from filling the screen to acting on the
 * selected rows. Both classes read the rows by column name, so the query has to keep yielding
 * names such as FORM_ID, BIRIM_KOD, BALYA_ID and FATURA_ID. Adding a file runs in one transaction
 * on m_Ado, and the list changes only after its commit.
 */
#include "invoicing/BalyaFormDoktorView.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"
#include "data/SqlLiteral.h"
#include "invoicing/InvoicingSettings.h"

IMPLEMENT_DYNCREATE(CBalyaFormDoktorView, CBalyaFormView)

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct DoktorColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// PERSONEL_ID is what AddFile finds or makes the bundle by; FORM_ID and BIRIM_KOD together name
// the file.
const DoktorColumn kDoktorColumns[] = {
    {"PERSONEL_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HASTA_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"BTARIH", "", LVCFMT_LEFT, 0, VT_DATE},
    {"FORM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_ADI", "Sağlık Ocağı", LVCFMT_LEFT, 120, VT_BSTR},
    {"FTARIH", "Tarih", LVCFMT_RIGHT, 70, VT_DATE},
    {"PROVIZYON_NO", "Provizyon", LVCFMT_LEFT, 70, VT_BSTR},
    {"DOKTOR", "Doktor", LVCFMT_LEFT, 250, VT_BSTR},
    {"HASTA", "Hasta", LVCFMT_LEFT, 150, VT_BSTR},
    {"BALYA_ID", "Balya No", LVCFMT_RIGHT, 70, VT_I4},
    {"FATURA_ID", "Fatura No", LVCFMT_RIGHT, 70, VT_I4},
    {"TOPLAM", "Toplam", LVCFMT_RIGHT, 100, VT_CY},
    {"USERNAME", "Kullanıcı", LVCFMT_LEFT, 100, VT_BSTR},
};

// The doctor's files, each totalled at the doctors' list prices (main
// institution 2) less the left-out service.
const char kDoktorQuery[] =
    "SELECT %s P.PERSONEL_ID, HF.HASTA_ID, HF.BIRIM_KOD, BTARIH = B.TARIH, HF.FORM_ID, S.BIRIM_ADI, "
    "FTARIH = HF.TARIH, HF.PROVIZYON_NO, DOKTOR = P.ADI + ' ' + P.SOYADI, HASTA = H.ADI + ' ' + H.SOYADI, "
    "B.BALYA_ID, B.FATURA_ID, "
    "TOPLAM = (SELECT SUM(I.MIKTAR * dbo.FIYATBUL_2(2, I.HIZMET_ID)) FROM HASTA_FORM_ITEM I (NOLOCK) "
    "WHERE I.FORM_ID = HF.FORM_ID AND I.BIRIM_KOD = HF.BIRIM_KOD AND ISNULL(I.HIZMET_ID, 0) <> %d), B.USERNAME "
    "FROM HASTA_FORM HF %s "
    "INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HF.DOKTOR_ID "
    "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
    "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = HF.BIRIM_KOD "
    "LEFT OUTER JOIN BALYA B %s ON B.BALYA_ID = HF.BALYA_ID "
    "WHERE 1 = 1 ";
}  // namespace

CBalyaFormDoktorView::CBalyaFormDoktorView() : CBalyaFormView(IDD) {}

void CBalyaFormDoktorView::AddColumns() {
    for (int i = 0; i < (int)(sizeof kDoktorColumns / sizeof *kDoktorColumns); ++i) {
        const DoktorColumn& c = kDoktorColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
}

// Leaves out the main institution and contract combos of the base; the overrides of their
// conditions return empty text, so those combos are not read either.
void CBalyaFormDoktorView::FillFilters() {
    m_Doktor.FillFromSql(&m_Ado,
                         "SELECT PERSONEL_ID, ADI + ' ' + SOYADI FROM PERSONEL (NOLOCK) WHERE GOREV_DISINDA = 'H'", TRUE);
    m_Doktor.SetCurSel(-1);
    m_SaglikOcagi.FillHealthCentres(&m_Ado, "");
    m_Kullanici.FillLookupSet(&m_Ado, "USER");
    m_Kullanici.SetCurSel(-1);
}

// 0 when the setting gives no number. The query's ISNULL(I.HIZMET_ID, 0) <> 0 then leaves out just
// the lines without a service, and the base adds no condition on the service.
int CBalyaFormDoktorView::ExcludedService() const {
    int service = 0;
    return mexor_invoicing::SettingNumber(mexor_invoicing::kDoktorBalyaHaricHizmetId, service) ? service : 0;
}

CString CBalyaFormDoktorView::CandidateQuery(int top, const CString& fileHint, const CString& bundleHint) const {
    CString topText;
    if (top > 0) topText.Format("TOP %d", top);
    CString sql;
    // The arguments follow the placeholders in order: TOP text, left-out service, hint for
    // HASTA_FORM, hint for BALYA. A top of 100 gives SELECT TOP 100, while 0 leaves the text empty
    // and the rows unlimited.
    sql.Format(kDoktorQuery, topText.GetString(), ExcludedService(),
               (fileHint.IsEmpty() ? CString("(NOLOCK)") : fileHint).GetString(),
               (bundleHint.IsEmpty() ? CString("(NOLOCK)") : bundleHint).GetString());
    return sql;
}

BOOL CBalyaFormDoktorView::AddFile(int row) {
    // 1. a file in a bundle is passed over without a word
    if (RowInt(row, "BALYA_ID") >= 1) return FALSE;
    if (RowInt(row, "FATURA_ID") >= 1) {
        AfxMessageBox("Faturası Kesilmiş");
        return FALSE;
    }
    // 2.
    const int doctor = RowInt(row, "PERSONEL_ID");
    const int formId = RowInt(row, "FORM_ID");
    const CString unit = RowText(row, "BIRIM_KOD");
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // 3. the doctor's one bundle without invoice, whoever made it
    m_Ado.SetSQL("SELECT TOP 1 BALYA_ID FROM BALYA WITH (UPDLOCK, HOLDLOCK) WHERE PERSONEL_ID = " + SqlInt(doctor) +
                 " AND ISNULL(FATURA_ID, 0) = 0 ORDER BY BALYA_ID");
    // The locks of this read last until the transaction ends. A second user adding for the same
    // doctor waits, instead of also finding no bundle and making another.
    if (!m_Ado.RefreshKeepingTransaction()) return FALSE;
    int bundle = 0;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, bundle);
    // 4.
    if (bundle < 1) {
        // The bundle belongs to the doctor alone, without institution or contract, and the search
        // above sets no file limit. FORM_SAY starts at 0 because PutIntoBundle counts the file.
        exec.SetValue("KURUM_ID", 0);
        exec.SetValue("SOZLESME_ID", 0);
        exec.SetValue("PERSONEL_ID", doctor);
        exec.SetValue("FORM_SAY", 0);
        exec.SetValue("MAX_FORM", 0);
        exec.SetValue("USERNAME", UserName());
        if (!exec.ExecuteAddNew("BALYA", &bundle)) return FALSE;
    }
    // 5.
    if (!PutIntoBundle(exec, formId, unit, bundle)) return FALSE;
    if (!exec.CommitTrans()) return FALSE;
    // Written after the commit, so the list does not show a bundle number that was rolled back.
    m_List.SetItemText(row, CString("BALYA_ID"), bundle);
    m_List.EnsureVisible(row, FALSE);
    return TRUE;
}

// Called by OnKurumDegistir inside its open transaction on the same m_Ado. FALSE makes the caller
// undo the change of institution along with the prices.
BOOL CBalyaFormDoktorView::AfterInstitutionChanged(int formId, const CString& unit) {
    CHizmet hizmet(&m_Ado);
    hizmet.FORM_ID = formId;
    hizmet.BIRIM_KOD = unit;
    return hizmet.RecalculatePrice();
}
