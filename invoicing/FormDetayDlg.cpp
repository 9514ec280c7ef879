/*
 * Shows the service lines of one patient file in a list that is filled once, as the dialog opens.
 * FormHastaFormDetay splits its text argument into the two keys, and OnInitDialog puts them into
 * kFormDetaySql and loads the result into m_List. The PERSONEL joins are outer, so a line without
 * a known doctor still appears; the joins to HIZMETLER, SERVIS and HIZMET_TURU are inner, so a
 * line lacking one of those drops out.
 */
#include "invoicing/FormDetayDlg.h"
#include "data/SqlLiteral.h"
#include "registration/Forms.h"
#include <cstdlib>

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct FormDetayColumn {
    // Must be a column name the query returns, aliases included: TUR is the name of the service
    // type and TUR_ID its id.
    const char* field;
    const char* heading;
    int format;
    int width;
    // A VT_ constant for the value: VT_CY for the amounts, VT_DATE for the two times.
    int type;
};
// A row's position here is its column number in the list, so inserting one shifts every column
// after it. Fields with an empty heading and zero width travel with the row unseen.
const FormDetayColumn kFormDetayColumns[] = {
    {"ITEM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HIZMET_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"SERVIS_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ISTEYEN_DOKTOR_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"UYGULAYAN_DOKTOR_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"KOD_TEXT", "Kod", LVCFMT_LEFT, 60, VT_BSTR},
    {"ADI", "Adı", LVCFMT_LEFT, 200, VT_BSTR},
    {"IPTAL_FLG", "İpt", LVCFMT_LEFT, 30, VT_BSTR},
    {"TARIH", "Tarih", LVCFMT_LEFT, 115, VT_DATE},
    {"MIKTAR", "Mik", LVCFMT_LEFT, 30, VT_I4},
    {"TUTAR", "Tutar", LVCFMT_RIGHT, 80, VT_CY},
    {"HASTA_TUTAR", "Hasta Ödeme", LVCFMT_RIGHT, 80, VT_CY},
    {"KURUM_TUTAR", "Kurum Ödeme", LVCFMT_RIGHT, 80, VT_CY},
    {"IST_DOKTOR", "İsteyen Doktor", LVCFMT_LEFT, 110, VT_BSTR},
    {"UYG_DOKTOR", "Uygulayan Doktor", LVCFMT_LEFT, 110, VT_BSTR},
    {"SERVIS_ADI", "Servis Adı", LVCFMT_LEFT, 80, VT_BSTR},
    {"TUR", "Hizmet Türü", LVCFMT_LEFT, 110, VT_BSTR},
    {"USER_NAME", "Kullanıcı", LVCFMT_LEFT, 110, VT_BSTR},
    {"KURUM_FATURA_ID", "Kurum Fatura", LVCFMT_LEFT, 110, VT_I4},
    {"ODEME_YAPILDI", "Ödeme Durum", LVCFMT_LEFT, 50, VT_BSTR},
    {"ODEME_NO", "Ödeme No", LVCFMT_LEFT, 110, VT_I4},
    {"IPTAL_USER_NAME", "İptal Eden", LVCFMT_LEFT, 110, VT_BSTR},
    {"IPTAL_TAR", "İptal Tarihi", LVCFMT_LEFT, 110, VT_DATE},
    {"TUR_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HIZMET_VERILDI", "", LVCFMT_LEFT, 0, VT_I4},
    {"SIRANO", "", LVCFMT_LEFT, 0, VT_I4},
    {"GIRIS_FORM", "", LVCFMT_LEFT, 0, VT_BSTR},
};

// The file's lines that are not cancelled, less the unapproved lines of the
// departments of type "B" (a department without a type is an "A").
const char kFormDetaySql[] =
    "SELECT I.ITEM_ID, I.HIZMET_ID, I.SERVIS_ID, I.ISTEYEN_DOKTOR_ID, I.UYGULAYAN_DOKTOR_ID, H.KOD_TEXT, H.ADI, "
    "I.IPTAL_FLG, I.TARIH, I.MIKTAR, I.TUTAR, I.HASTA_TUTAR, I.KURUM_TUTAR, "
    "IST_DOKTOR = P1.ADI + ' ' + P1.SOYADI, UYG_DOKTOR = P2.ADI + ' ' + P2.SOYADI, S.SERVIS_ADI, TUR = HT.ADI, "
    "I.USER_NAME, I.KURUM_FATURA_ID, I.ODEME_YAPILDI, I.ODEME_NO, I.IPTAL_USER_NAME, I.IPTAL_TAR, "
    "TUR_ID = HT.KOD_ID, I.HIZMET_VERILDI, I.SIRANO, I.GIRIS_FORM, I.HASTA_EK_TUTAR "
    "FROM HASTA_FORM_ITEM I (NOLOCK) "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
    "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = I.SERVIS_ID "
    "INNER JOIN HIZMET_TURU HT (NOLOCK) ON HT.KOD_ID = H.TUR_ID "
    "LEFT OUTER JOIN PERSONEL P1 (NOLOCK) ON P1.PERSONEL_ID = I.ISTEYEN_DOKTOR_ID "
    "LEFT OUTER JOIN PERSONEL P2 (NOLOCK) ON P2.PERSONEL_ID = I.UYGULAYAN_DOKTOR_ID "
    "WHERE I.FORM_ID = %s AND I.BIRIM_KOD = %s AND I.IPTAL_FLG = 'H' "
    "AND NOT (ISNULL(S.TIP, 'A') = 'B' AND I.ONAY_TARIH IS NULL) "
    "ORDER BY I.TARIH";
}  // namespace

BEGIN_MESSAGE_MAP(CFormDetayDlg, CDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFormDetayDlg::CFormDetayDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CFormDetayDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Binds m_List to the control; this has to happen in the base OnInitDialog before any column
    // can be added.
    DDX_Control(pDX, IDC_FRD_LISTE, m_List);
}

BOOL CFormDetayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The count comes from the array's size, so a new entry in the table needs no change here.
    for (int i = 0; i < (int)(sizeof kFormDetayColumns / sizeof *kFormDetayColumns); ++i) {
        const FormDetayColumn& c = kFormDetayColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    // dates with their time of day
    m_List.m_nDateMode = 1;
    CString sql;
    // Both placeholders are %s, so the number too is passed as text. The temporaries behind
    // GetString live until Format has returned, which is long enough for the pointers.
    sql.Format(kFormDetaySql, SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CFormDetayDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Chosen by control type rather than by id: an owner-drawn list view goes to m_List, and a
    // null structure or another type goes to the base class.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The text of the file's id followed by its three-character unit code, its
// shape checked by FormCagir.
BOOL FormHastaFormDetay(void* arg) {
    // the last three characters are the unit, the digits before them the file
    const CString text = static_cast<const char*>(arg);
    // For example "12345042" gives BIRIM_KOD "042" and FORM_ID 12345. The unit stays text, as a
    // number would lose its leading zero. Both must be set before DoModal, because OnInitDialog
    // builds the query from them.
    CFormDetayDlg dlg;
    dlg.BIRIM_KOD = text.Right(3);
    dlg.FORM_ID = atoi(text.Left(text.GetLength() - 3));
    dlg.DoModal();
    return TRUE;
}
