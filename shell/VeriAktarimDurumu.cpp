/*
 * Lists the centres that must transfer data and colours each row by how long ago it last
 * communicated. OnInitDialog only builds the columns; the statement runs on each press of OK, and
 * WM_DRAWITEM lets the list paint its own rows. DATEDIFF counts minute boundaries, so 10:00:59 to
 * 10:03:00 is 3 and already late.
 */
#include "VeriAktarimDurumu.h"

namespace {
// Palette codes: dark red, green.
const int kLate = 2, kOnTime = 5;
}  // namespace

// A centre that never communicated counts as 999 minutes late.
const char CVeriAktarimDurumu::kListSql[] =
    "SELECT *, RENK = CASE WHEN ISNULL(DATEDIFF(MINUTE, SON_AKTARMA_TARIHI, GETDATE()), 999) > 2 THEN 2 ELSE 5 END "
    "FROM SAGLIK_OCAKLARI (NOLOCK) WHERE VERI_AKTARMASI_GEREKIYOR = 'E'";

BEGIN_MESSAGE_MAP(CVeriAktarimDurumu, CFDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CVeriAktarimDurumu::CVeriAktarimDurumu(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CVeriAktarimDurumu::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VERI_AKTARIM_LIST, m_List);
}

BOOL CVeriAktarimDurumu::OnInitDialog() {
    CFDialog::OnInitDialog();
    static_assert(kLate == 2 && kOnTime == 5, "the statement's colour codes");
    m_List.m_nDateMode = 1;
    m_List.AddColumn("BIRIM_ADI", "Birim Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("SON_AKTARMA_TARIHI", "Son Haberleşme Tarihi", "", LVCFMT_LEFT, 150, VT_DATE, 0);
    m_List.AddColumn("SON_VERI_ALMA_TARIHI", "Son Veri Alma Tarihi", "", LVCFMT_LEFT, 150, VT_DATE, 0);
    m_List.AddColumn("SON_VERI_GONDERME_TARIHI", "Son Veri Gönderme Tarihi", "", LVCFMT_LEFT, 150, VT_DATE, 0);
    // Zero width hides the colour code but still gives RENK a column.
    m_List.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    return TRUE;
}

// The base OnOK is not called, since it would end the dialog.
void CVeriAktarimDurumu::OnOK() { m_List.Refresh(kListSql, &m_Ado, TRUE); }

void CVeriAktarimDurumu::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_VERI_AKTARIM_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
