#include "LabTupHizmet.h"
#include "LabAyrintiliReferans.h"
#include "LabParamHasHizAltGrup.h"
#include "LabSql.h"
#include "LabTupHizmetElisaReferans.h"
#include "shell/MEXORApp.h"
#include "shell/PratikTetkikGruplari.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;
using lab_sql::SetTypedOrNull;

namespace {
const char kTubeTestsSaved[] = "Kaydedildi";
const char kTubeTestElsewhere[] = "[ %s ] Testi Zaten %s Tüpüne Eklenmiş";
const char kTubeTestRemoveQuestion[] = "Tüpten Çıkarmak İstediğinizden Emin misiniz";

struct TubeTestColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
    int kind;
    int color;
    bool edited;  // an "EditText" editor
};
const TubeTestColumn kTubeTestColumns[] = {
    {"SIRANO", "Sıra No", LVCFMT_RIGHT, 0, VT_I4, 0, 0, false},
    {"KOD_TEXT", "Kodu", LVCFMT_LEFT, 60, VT_BSTR, 0, 4, false},
    {"ADI", "Adı", LVCFMT_LEFT, 150, VT_BSTR, 0, 4, false},
    {"E_MIN", "E.Min", LVCFMT_RIGHT, 60, VT_BSTR, 0, 0, true},
    {"E_MAX", "E.Max", LVCFMT_RIGHT, 60, VT_BSTR, 0, 0, true},
    {"K_MIN", "K.Min", LVCFMT_RIGHT, 60, VT_BSTR, 0, 0, true},
    {"K_MAX", "K.Max", LVCFMT_RIGHT, 60, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"PANIK_MIN", "Panik Min", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"PANIK_MAX", "Panik Max", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"NORMAL_TEXT", "Normal Text", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, true},
    {"BIRIM", "Birim", LVCFMT_LEFT, 60, VT_BSTR, 0, 0, true},
    {"KISA_ADI", "Kısaltması", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, true},
    {"OTOMATIK_ONAY", "Otomatik Onay", LVCFMT_CENTER, 80, VT_I4, 1, 0, false},
    {"ISTEM_YAPILSIN", "İstem Yapılsın", LVCFMT_CENTER, 80, VT_I4, 1, 0, false},
    {"SERVIS_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
    {"HIZMET_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
};
// Written to the tube's row as the cells hold them, an empty cell as an empty text.
const char* const kTubeTestTextColumns[] = {"E_MIN", "E_MAX", "K_MIN", "K_MAX",
                                            "BIRIM", "NORMAL_TEXT", "PANIK_MIN", "PANIK_MAX"};
// The limits every department row of the test gets.
const char* const kTubeTestSexLimits[] = {"E_MIN", "E_MAX", "K_MIN", "K_MAX"};
}  // namespace

BEGIN_MESSAGE_MAP(CLabTupHizmet, CFDialog)
ON_BN_CLICKED(IDC_LTH_TEST_EKLE, OnTestEkle)
ON_BN_CLICKED(IDC_LTH_CIKART, OnTuptenCikart)
ON_BN_CLICKED(IDC_LTH_YUKARI, OnYukari)
ON_BN_CLICKED(IDC_LTH_ASAGI, OnAsagi)
ON_BN_CLICKED(IDC_LTH_ALT_PARAMETRE, OnAltParametre)
ON_BN_CLICKED(IDC_LTH_AYRINTILI_REFERANS, OnAyrintiliReferans)
ON_BN_CLICKED(IDC_LTH_ELISA, OnElisa)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabTupHizmet::CLabTupHizmet(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabTupHizmet::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LTH_LISTE, m_List);
}

BOOL CLabTupHizmet::OnInitDialog() {
    CFDialog::OnInitDialog();
    int index = 0;
    for (const TubeTestColumn& c : kTubeTestColumns) {
        m_List.AddColumn(index, c.field, c.heading, c.format, c.width, c.type, c.kind, c.color);
        if (c.edited) m_List.AddSubControl(index, "EditText", "");
        ++index;
    }
    m_List.SetRowSpacing(4);
    m_List.m_AltRowColors.RemoveAll();
    m_List.m_AltRowColors.Add(9);
    m_List.m_bCheckEdit = 1;
    CString sql;
    sql.Format("SELECT LTH.SIRANO, H.KOD_TEXT, H.ADI, LTH.E_MIN, LTH.E_MAX, LTH.K_MIN, LTH.K_MAX, AA = '', "
               "LTH.PANIK_MIN, LTH.PANIK_MAX, LTH.NORMAL_TEXT, LTH.BIRIM, "
               "OTOMATIK_ONAY = CASE WHEN H.OTOMATIK_ONAY = 'E' THEN 1 ELSE 0 END, "
               "SECIMLI_OLSUN = CASE WHEN ISNULL(LTH.SECIMLI_OLSUN, 0) <> 0 THEN 1 ELSE 0 END, H.KISA_ADI, "
               "LTH.HIZMET_ID, ISTEM_YAPILSIN = CASE WHEN H.IPTAL_FLG = 'E' THEN 0 ELSE 1 END, LTH.SERVIS_ID "
               "FROM LAB_TUP_HIZMET LTH (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LTH.HIZMET_ID "
               "WHERE LTH.TUP_ID = %s ",
               SqlInt(m_nTupId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    SortBySiraNo();
    return TRUE;
}

void CLabTupHizmet::SortBySiraNo() { m_List.SortColumn(m_List.FindColumn("SIRANO"), 1, FALSE); }

int CLabTupHizmet::TestAt(int row) {
    int test = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("HIZMET_ID"), test);
    return test;
}

void CLabTupHizmet::OnTestEkle() {
    // 1.
    CPratikTetkikGruplari picker;
    if (picker.DoModal() != IDOK) return;
    // 2.
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        POSITION at = pos;
        items.GetNext(pos);
        int ticked = 0, test = 0, department = 0;
        items.GetItem(at, CPratikTetkikGruplari::kCheckDurum, ticked);
        if (ticked == 0) continue;
        items.SetItem(at, CPratikTetkikGruplari::kCheckDurum, 0);
        items.GetItem(at, CPratikTetkikGruplari::kHizmetId, test);
        items.GetItem(at, CPratikTetkikGruplari::kServisId, department);
        // 2.1 and 2.2: this very tube counts too
        CString sql;
        sql.Format("SELECT TOP 1 LT.ADI FROM LAB_TUPLERI LT (NOLOCK) INNER JOIN LAB_TUP_HIZMET LTH (NOLOCK) "
                   "ON LTH.TUP_ID = LT.TUP_ID WHERE LTH.HIZMET_ID = %s",
                   SqlInt(test).GetString());
        m_Ado.SetSQL(sql);
        if (!m_Ado.Refresh()) return;
        if (m_Ado.RowCount() > 0) {
            CString shortName, tube, message;
            m_Ado.GetValue(0, tube);
            items.GetItem(at, CPratikTetkikGruplari::kKisaAdi, shortName);
            message.Format(kTubeTestElsewhere, shortName.GetString(), tube.GetString());
            AfxMessageBox(message);
            continue;
        }
        // 2.3
        CExecSql exec(&m_Ado);
        exec.SetValue("HIZMET_ID", test);
        exec.SetValue("SERVIS_ID", department);
        exec.SetValue("SIRANO", m_List.GetItemCount() + 1);
        exec.SetValue("TUP_ID", m_nTupId);
        if (!exec.ExecuteInsert("LAB_TUP_HIZMET")) return;
        // 2.4
        m_List.AppendQuery(AndEquals("H.KOD_ID", test));
        m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
    }
}

bool CLabTupHizmet::SetOrder(int test, int order) {
    CExecSql exec(&m_Ado);
    exec.SetValue("SIRANO", order);
    exec.SetWhere("TUP_ID", m_nTupId);
    exec.SetWhere("HIZMET_ID", test);
    return exec.ExecuteUpdate("LAB_TUP_HIZMET") != FALSE;
}

void CLabTupHizmet::OnTuptenCikart() {
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    // 2.
    if (AfxMessageBox(kTubeTestRemoveQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3.
    CString sql;
    sql.Format("DELETE FROM LAB_TUP_HIZMET WHERE TUP_ID = %s AND HIZMET_ID = %s", SqlInt(m_nTupId).GetString(),
               SqlInt(TestAt(row)).GetString());
    CExecSql exec(&m_Ado);
    if (!exec.Execute(sql)) return;
    // 4. the cells follow, so that a later move sorts by the stored orders
    m_List.DeleteItem(row);
    const int column = m_List.FindColumn("SIRANO");
    for (int p = 0; p < m_List.GetItemCount(); ++p) {
        const int test = TestAt(p);
        if (test <= 0 || !SetOrder(test, p)) return;
        m_List.SetItemText(p, column, p);
    }
}

void CLabTupHizmet::OnYukari() {
    const int p = m_List.GetSelectedItem();
    const int test = TestAt(p);
    if (p <= 0 || test <= 0) return;
    const int column = m_List.FindColumn("SIRANO");
    // 1.
    if (!SetOrder(test, p - 1)) return;
    m_List.SetItemText(p, column, p - 1);
    m_List.EnsureVisible(p - 1, FALSE);
    // 2.
    if (!SetOrder(TestAt(p - 1), p)) return;
    m_List.SetItemText(p - 1, column, p);
    SortBySiraNo();
}

void CLabTupHizmet::OnAsagi() {
    const int p = m_List.GetSelectedItem();
    const int test = TestAt(p);
    if (p < 0 || p >= m_List.GetItemCount() - 1 || test <= 0) return;
    const int column = m_List.FindColumn("SIRANO");
    if (!SetOrder(test, p + 1)) return;
    m_List.SetItemText(p, column, p + 1);
    m_List.EnsureVisible(p + 1, FALSE);
    if (!SetOrder(TestAt(p + 1), p)) return;
    m_List.SetItemText(p + 1, column, p);
    SortBySiraNo();
}

bool CLabTupHizmet::SaveRow(int row) {
    const int test = TestAt(row);
    int department = 0, automatic = 0, requestable = 0;
    m_List.GetItemValue(row, CString("SERVIS_ID"), department);
    m_List.GetItemValue(row, CString("OTOMATIK_ONAY"), automatic);
    m_List.GetItemValue(row, CString("ISTEM_YAPILSIN"), requestable);
    auto cell = [&](const char* column) {
        CString value;
        m_List.GetItemValue(row, CString(column), value);
        return value;
    };
    CExecSql exec(&m_Ado);
    // a failed statement rolls the open transaction back: the row is saved whole or not at all
    if (!exec.BeginTrans()) return false;
    // 2.1
    SetTypedOrNull(exec, "KISA_ADI", cell("KISA_ADI"));
    exec.SetValue("IPTAL_FLG", requestable ? "H" : "E");
    exec.SetValue("OTOMATIK_ONAY", automatic ? "E" : "H");
    exec.SetWhere("KOD_ID", test);
    if (!exec.ExecuteUpdate("HIZMETLER")) return false;
    // 2.2
    exec.SetValue("HIZMET_ID", test);
    exec.SetValue("SERVIS_ID", department);
    for (const char* column : kTubeTestTextColumns) SetTyped(exec, column, cell(column));
    exec.SetWhere("HIZMET_ID", test);
    exec.SetWhere("TUP_ID", m_nTupId);
    if (!exec.ExecuteUpdate("LAB_TUP_HIZMET")) return false;
    // 2.3
    for (const char* column : kTubeTestSexLimits) SetTyped(exec, column, cell(column));
    exec.SetWhere("HIZMET_ID", test);
    if (!exec.ExecuteUpdate("SERVIS_HIZMET")) return false;
    return exec.CommitTrans() != FALSE;
}

void CLabTupHizmet::OnOK() {
    // 1.
    if (m_List.GetItemCount() == 0) {
        AfxMessageBox(kTubeTestsSaved);
        return;
    }
    // 2. the first failure stops the walk; its row and those after keep their marks
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        if (!m_List.IsItemChanged(row)) continue;
        if (!SaveRow(row)) return;
        m_List.ClearItemChanged(row);
    }
    // 3.
    AfxMessageBox(kTubeTestsSaved);
}

void CLabTupHizmet::OnAltParametre() {
    const int row = m_List.GetSelectedItem();
    const int test = TestAt(row);
    if (test <= 0) return;
    int department = 0;
    m_List.GetItemValue(row, CString("SERVIS_ID"), department);
    CLabParamHasHizAltGrup dlg(this);
    dlg.m_nHizmetId = test;
    dlg.m_nServisId = department;
    dlg.DoModal();
}

void CLabTupHizmet::OnAyrintiliReferans() {
    const int test = TestAt(m_List.GetSelectedItem());
    if (test <= 0) return;
    CLabAyrintiliReferans dlg(this);
    dlg.m_nKodId = test;
    dlg.DoModal();
}

// Behind a button that is never shown.
void CLabTupHizmet::OnElisa() {
    const int test = TestAt(m_List.GetSelectedItem());
    if (test <= 0) return;
    CLabTupHizmetElisaReferans dlg(this);
    dlg.m_nHizmetId = test;
    dlg.DoModal();
}

void CLabTupHizmet::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LTH_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
