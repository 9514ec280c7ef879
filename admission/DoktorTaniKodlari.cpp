#include "DoktorTaniKodlari.h"
#include "DoktorHastaIlkIslem.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "platform/system/WaitCursor.h"
#include "shell/MEXORApp.h"
#include <vector>

BEGIN_MESSAGE_MAP(CDoktorTaniKodlari, CDialog)
ON_BN_CLICKED(IDC_DTK_ARA, OnSearch)
ON_BN_CLICKED(IDC_DTK_SIK_EKLE, OnAddFavourite)
ON_BN_CLICKED(IDC_DTK_SIK_CIKART, OnRemoveFavourite)
ON_NOTIFY(TCN_SELCHANGE, IDC_DTK_TAB, OnTabChange)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DTK_HASTALIKLAR, OnDiseaseChanged)
ON_NOTIFY(NM_DBLCLK, IDC_DTK_HASTALIK_TANILARI, OnDiseaseCodeDblClick)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kTaniSeciniz[] = "Tanı Seçiniz";
// The code rows of one step of the tree, in the tree's order.
const char kTreeSql[] = "SELECT KOD, TESHIS_ADI, TIP = ISNULL(TIP,0), TESHIS_ID FROM TESHISLER (NOLOCK) WHERE %s "
                        "ORDER BY ISNULL(TIP,0) DESC, KOD ";

// The text after an item's code, leading blanks removed.
CString AfterCode(const CString& text) {
    CString rest = text.Mid(CDoktorTaniKodlari::CodeOfText(text).GetLength());
    rest.TrimLeft();
    return rest;
}

CString Folded(CString text) {
    TurkishToAscii(text);
    return text;
}
}  // namespace

CDoktorTaniKodlari::CDoktorTaniKodlari() : CDialog(IDD, nullptr), m_pApp(&TheMexorApp()) {}

void CDoktorTaniKodlari::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DTK_HASTALIK_TANILARI, m_lstHastalikTani);
    DDX_Control(pDX, IDC_DTK_HASTALIKLAR, m_lstHastalik);
    DDX_Control(pDX, IDC_DTK_ARAMA_LIST, m_lstArama);
    DDX_Control(pDX, IDC_DTK_SIK, m_treeSik);
    DDX_Control(pDX, IDC_DTK_TUM, m_treeTum);
    DDX_Control(pDX, IDC_DTK_TAB, m_Tab);
    DDX_Text(pDX, IDC_DTK_ARAMA, m_strArama);
}

BOOL CDoktorTaniKodlari::OnInitDialog() {
    CDialog::OnInitDialog();
    {
        CWaitCursor wait;
        BuildFullTree();
    }
    const char* titles[] = {"Tüm Tanı Kodları", "Sık Kullandıklarım", "Arama Sonuçları", "Hastalıkların Tanı Kodları"};
    for (int i = 0; i < 4; ++i) m_Tab.InsertItem(i, titles[i]);
    for (CFListCtrl* list : {&m_lstArama, &m_lstHastalikTani}) {
        list->AddColumn("TESHIS_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
        list->AddColumn("KOD", "Kodu", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
        list->AddColumn("TESHIS_ADI", "Adı", "", LVCFMT_LEFT, 400, VT_BSTR, 0);
    }
    m_lstHastalik.AddColumn("HASTALIK_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstHastalik.AddColumn("HASTALIK_ADI", "Hastalık Adı", "", LVCFMT_LEFT, 170, VT_BSTR, 0);
    m_lstHastalik.Refresh("SELECT HASTALIK_ID , HASTALIK_ADI FROM HASTALIKLAR (NOLOCK) ORDER BY HASTALIK_ADI", &m_Ado,
                          TRUE);
    ShowTab(TAB_TUM);
    return TRUE;
}

CString CDoktorTaniKodlari::CodeOfText(const CString& text) {
    int last = -1;
    for (int i = 0; i < text.GetLength() && i < 7; ++i)
        if (text[i] >= '0' && text[i] <= '9') last = i;
    return text.Left(last + 1);
}

bool CDoktorTaniKodlari::Contains(const CString& itemCode, const CString& code) {
    const int n = itemCode.GetLength();
    if (n == 7) {
        const CString upper = code.GetLength() == 7 ? code.Right(3) : code.Left(3);
        return itemCode.Left(3) <= code.Left(3) && itemCode.Right(3) >= upper;
    }
    if (n > 4) return false;
    return itemCode.Left(3) == code.Left(3);
}

HTREEITEM CDoktorTaniKodlari::Place(const CString& code) {
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM item = m_treeTum.GetRootItem();
    while (item) {
        if (Contains(CodeOfText(m_treeTum.GetItemText(item)), code)) {
            parent = item;
            item = m_treeTum.GetChildItem(item);
        } else {
            item = m_treeTum.GetNextSiblingItem(item);
        }
    }
    return parent;
}

void CDoktorTaniKodlari::BuildFullTree() {
    m_treeTum.DeleteAllItems();
    // the application's scratch table holds each step's rows in turn
    CTable& rows = m_pApp->m_TeshisTable;
    auto load = [&](const char* condition) {
        CString sql;
        sql.Format(kTreeSql, condition);
        rows.m_bLoaded = FALSE;
        rows.Load(sql, &m_Ado);
    };
    struct Row {
        CString kod, text;
        int id = 0;
    };
    auto read = [&](POSITION& pos) {
        const POSITION at = pos;
        rows.GetNext(pos);
        Row r;
        CString adi;
        rows.GetItem(at, 0, r.kod);
        rows.GetItem(at, 1, adi);
        rows.GetItem(at, 3, r.id);
        r.text.Format("%s  %s", r.kod.GetString(), adi.GetString());
        return r;
    };
    auto insert = [&](const Row& r, HTREEITEM parent) {
        HTREEITEM item = m_treeTum.InsertItem(r.text, parent, TVI_LAST);
        m_treeTum.SetItemData(item, (DWORD_PTR)r.id);
        return item;
    };
    // 1. the chapters
    load("TIP = 3");
    for (POSITION pos = rows.GetHeadPosition(); pos;) insert(read(pos), TVI_ROOT);
    // 2. the blocks
    load("TIP = 2");
    for (POSITION pos = rows.GetHeadPosition(); pos;) {
        const Row r = read(pos);
        insert(r, Place(r.kod));
    }
    // 3. the categories, each the parent of the longer codes after it
    load("ISNULL(TIP,0) NOT IN (3, 2)");
    HTREEITEM category = nullptr;
    for (POSITION pos = rows.GetHeadPosition(); pos;) {
        const Row r = read(pos);
        if (r.kod.GetLength() < 4) {
            category = insert(r, Place(r.kod));
        } else {
            insert(r, category ? category : Place(r.kod));
        }
    }
}

HTREEITEM CDoktorTaniKodlari::RootAfter(const CString& name) {
    const CString folded = Folded(name);
    HTREEITEM after = TVI_FIRST;
    for (HTREEITEM item = m_treeSik.GetRootItem(); item; item = m_treeSik.GetNextSiblingItem(item)) {
        if (Folded(m_treeSik.GetItemText(item)).CompareNoCase(folded) > 0) break;
        after = item;
    }
    return after;
}

HTREEITEM CDoktorTaniKodlari::FindInFullTree(HTREEITEM from, int teshisId) {
    for (HTREEITEM item = from; item; item = m_treeTum.GetNextSiblingItem(item)) {
        if ((int)m_treeTum.GetItemData(item) == teshisId) return item;
        if (HTREEITEM child = m_treeTum.GetChildItem(item))
            if (HTREEITEM found = FindInFullTree(child, teshisId)) return found;
    }
    return nullptr;
}

HTREEITEM CDoktorTaniKodlari::CopySubTree(HTREEITEM source, HTREEITEM parent, HTREEITEM after) {
    HTREEITEM copy = m_treeSik.InsertItem(AfterCode(m_treeTum.GetItemText(source)), parent, after);
    m_treeSik.SetItemData(copy, m_treeTum.GetItemData(source));
    for (HTREEITEM child = m_treeTum.GetChildItem(source); child; child = m_treeTum.GetNextSiblingItem(child))
        CopySubTree(child, copy, TVI_LAST);
    return copy;
}

void CDoktorTaniKodlari::FillFavourites() {
    m_treeSik.DeleteAllItems();
    CString sql;
    // 1. the codes, by name
    sql.Format("SELECT T.TESHIS_ID, T.TESHIS_ADI FROM TESHIS_USER TU (NOLOCK) INNER JOIN TESHISLER T (NOLOCK) "
               "ON T.TESHIS_ID = TU.TESHIS_ID WHERE TU.DOKTOR_ID = %d AND T.TIP = 0 ORDER BY T.TESHIS_ADI ",
               m_nDoktorId);
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh()) {
        for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
            int id = 0;
            CString adi;
            m_Ado.GetValue(0, id);
            m_Ado.GetValue(1, adi);
            HTREEITEM item = m_treeSik.InsertItem(adi, TVI_ROOT, RootAfter(adi));
            m_treeSik.SetItemData(item, (DWORD_PTR)id);
        }
    }
    // 2. the blocks and chapters, with what the full tree holds under them
    sql.Format("SELECT T.TESHIS_ID FROM TESHIS_USER TU (NOLOCK) INNER JOIN TESHISLER T (NOLOCK) "
               "ON T.TESHIS_ID = TU.TESHIS_ID WHERE TU.DOKTOR_ID = %d AND (T.TIP IS NULL OR T.TIP <> 0) ",
               m_nDoktorId);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    std::vector<int> groups;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        int id = 0;
        m_Ado.GetValue(0, id);
        groups.push_back(id);
    }
    for (int id : groups) {
        HTREEITEM source = FindInFullTree(m_treeTum.GetRootItem(), id);
        if (!source) continue;
        CopySubTree(source, TVI_ROOT, RootAfter(AfterCode(m_treeTum.GetItemText(source))));
    }
}

void CDoktorTaniKodlari::LoadFavourites() {
    CWaitCursor wait;
    FillFavourites();
    if (m_treeSik.GetRootItem()) return;
    // 3. the starting set of the doctor's kind, once
    CString sql;
    sql.Format("INSERT INTO TESHIS_USER (DOKTOR_ID, TESHIS_ID) SELECT DISTINCT %d, S.TESHIS_ID "
               "FROM TESHIS_SIKKULLANILAN S (NOLOCK) WHERE S.DOKTOR = CASE WHEN EXISTS (SELECT 1 FROM PERSONEL P (NOLOCK) "
               "WHERE P.PERSONEL_ID = %d AND ISNULL(P.DIS_DOKTORU, 'E') = 'E') THEN 'D' ELSE 'H' END "
               "AND NOT EXISTS (SELECT 1 FROM TESHIS_USER U (NOLOCK) WHERE U.DOKTOR_ID = %d AND U.TESHIS_ID = S.TESHIS_ID) ",
               m_nDoktorId, m_nDoktorId, m_nDoktorId);
    CExecSql exec(&m_Ado);
    if (exec.Execute(sql)) FillFavourites();
    else AfxMessageBox("İşlem Gerçekleşmedi Tekrar Deneyiniz");
}

void CDoktorTaniKodlari::ShowTab(int tab) {
    m_treeTum.ShowWindow(tab == TAB_TUM ? SW_SHOW : SW_HIDE);
    m_treeSik.ShowWindow(tab == TAB_SIK ? SW_SHOW : SW_HIDE);
    m_lstArama.ShowAll(tab == TAB_ARAMA ? SW_SHOW : SW_HIDE);
    m_lstHastalik.ShowAll(tab == TAB_HASTALIK ? SW_SHOW : SW_HIDE);
    m_lstHastalikTani.ShowAll(tab == TAB_HASTALIK ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_DTK_SIK_EKLE)->ShowWindow(tab == TAB_SIK ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_DTK_SIK_CIKART)->ShowWindow(tab == TAB_SIK ? SW_SHOW : SW_HIDE);
}

void CDoktorTaniKodlari::OnTabChange(NMHDR*, LRESULT* pResult) {
    ShowTab(m_Tab.GetCurSel());
    *pResult = 0;
}

BOOL CDoktorTaniKodlari::PreTranslateMessage(MSG* pMsg) {
    // Enter in the search text searches instead of choosing.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = CWnd::GetFocus();
        if (focus && focus == GetDlgItem(IDC_DTK_ARAMA)) {
            OnSearch();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDoktorTaniKodlari::OnSearch() {
    UpdateData(TRUE);
    CString pattern = m_strArama;
    if (pattern.IsEmpty()) {
        AfxMessageBox("Aranacak Tanıyı Giriniz");
        return;
    }
    ToSqlLikeText(pattern);
    MakeTurkishLikePattern(pattern);
    if (pattern.Find('%') < 0) pattern = "%" + pattern + "%";
    CString sql;
    sql.Format("SELECT * FROM TESHISLER T (NOLOCK) WHERE TIP = 0 AND TESHIS_ADI LIKE %s ", SqlText(pattern).GetString());
    m_lstArama.Refresh(sql, &m_Ado, TRUE);
    m_Tab.SetCurSel(TAB_ARAMA);
    ShowTab(TAB_ARAMA);
}

void CDoktorTaniKodlari::OnDiseaseChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    int hastalikId = 0;
    m_lstHastalik.GetItemValue(change->iItem, CString("HASTALIK_ID"), hastalikId);
    CString sql;
    sql.Format("SELECT TESHIS_ID, KOD, TESHIS_ADI FROM TESHISLER (NOLOCK) WHERE TIP = 0 AND HASTALIK_ID = %d ", hastalikId);
    m_lstHastalikTani.Refresh(sql, &m_Ado, TRUE);
}

int CDoktorTaniKodlari::ChosenId(BOOL anyLevel, BOOL& hasChildren) {
    hasChildren = FALSE;
    const int tab = m_Tab.GetCurSel();
    if (tab == TAB_TUM || tab == TAB_SIK) {
        CTreeCtrl& tree = tab == TAB_TUM ? m_treeTum : m_treeSik;
        HTREEITEM item = tree.GetSelectedItem();
        if (!item) return 0;
        hasChildren = !anyLevel && tree.ItemHasChildren(item);
        return (int)tree.GetItemData(item);
    }
    CFListCtrl& list = tab == TAB_ARAMA ? m_lstArama : m_lstHastalikTani;
    const int row = list.GetSelectedItem();
    if (row < 0) return 0;
    int id = 0;
    list.GetItemValue(row, CString("TESHIS_ID"), id);
    return id;
}

void CDoktorTaniKodlari::OnOK() {
    BOOL hasChildren = FALSE;
    const int id = ChosenId(FALSE, hasChildren);
    if (!id) {
        AfxMessageBox(kTaniSeciniz);
        return;
    }
    if (hasChildren) {
        AfxMessageBox("Lütfen Alt Tanılardan Birini Seçiniz");
        return;
    }
    // Out of sight before the page takes the choice, so that a notifiable
    // disease's notice cancelled can bring the picker back.
    ShowWindow(SW_HIDE);
    if (m_pPage) m_pPage->AddDiagnosis(id);
}

void CDoktorTaniKodlari::OnDiseaseCodeDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnOK();
}

void CDoktorTaniKodlari::OnCancel() { ShowWindow(SW_HIDE); }

void CDoktorTaniKodlari::OnAddFavourite() {
    const int tab = m_Tab.GetCurSel();
    if (tab == TAB_SIK) return;
    BOOL hasChildren = FALSE;
    const int id = ChosenId(TRUE, hasChildren);
    if (!id) {
        AfxMessageBox(kTaniSeciniz);
        return;
    }
    CString sql;
    sql.Format("SELECT TESHIS_ID FROM TESHIS_USER (NOLOCK) WHERE DOKTOR_ID = %d AND TESHIS_ID = %d ", m_nDoktorId, id);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() > 0) {
        AfxMessageBox("Zaten Sık Kullanılanlara Eklemişsiniz");
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("DOKTOR_ID", m_nDoktorId);
    exec.SetValue("TESHIS_ID", id);
    if (exec.ExecuteInsert("TESHIS_USER")) LoadFavourites();
}

void CDoktorTaniKodlari::OnRemoveFavourite() {
    HTREEITEM item = m_treeSik.GetSelectedItem();
    if (!item) {
        AfxMessageBox(kTaniSeciniz);
        return;
    }
    if (m_treeSik.GetParentItem(item)) {
        AfxMessageBox("Lütfen En Tepe Tanıyı Seçerek Silme İşlemi Yapınız");
        return;
    }
    CString sql;
    sql.Format(" DELETE FROM TESHIS_USER WHERE DOKTOR_ID = %d AND TESHIS_ID = %d ", m_nDoktorId,
               (int)m_treeSik.GetItemData(item));
    CExecSql exec(&m_Ado);
    if (exec.Execute(sql)) m_treeSik.DeleteItem(item);
    else AfxMessageBox("Silme İşlemi Gerçekleşmedi Tekrar Deneyiniz");
}

void CDoktorTaniKodlari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_DTK_ARAMA_LIST) return m_lstArama.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DTK_HASTALIKLAR) return m_lstHastalik.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DTK_HASTALIK_TANILARI) return m_lstHastalikTani.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDoktorTaniKodlari::PostNcDestroy() {
    if (m_pApp->m_pTaniSecim == this) m_pApp->m_pTaniSecim = nullptr;
    delete this;
}
