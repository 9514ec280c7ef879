/*
 * Shows the services of one group as check boxes and carries their ticks into the shared item
 * table. While boxes exist they hold the newest ticks, so each change of view runs StoreStates,
 * then DestroyControls, then Build, in that order. Each box remembers its row's place in the
 * table, which is why the table must not be reloaded while boxes are on screen. OnOK stores the
 * last view, and TakeTickedServices later collects the ticked rows and clears them.
 */
#include "PratikTetkikGruplari.h"
#include "MEXORApp.h"
#include "data/GlobalHelpers.h"

namespace {
const char kPickerGroupsSql[] = "SELECT GRUP_ADI, GRUP_ID FROM HIZLI_TETKIKSEC_GRUP (NOLOCK) ORDER BY GRUP_ADI";
// Items of live services whose department still has the service.
const char kPickerItemsSql[] =
    "SELECT I.GRUP_ID, S.SERVIS_ADI, I.SERVIS_ID, I.HIZMET_ID, I.KISA_ADI, CHECK_DURUM = 0 "
    "FROM HIZLI_TETKIKSEC_ITEM I (NOLOCK) "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
    "INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.SERVIS_ID = I.SERVIS_ID AND SH.HIZMET_ID = I.HIZMET_ID "
    "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = I.SERVIS_ID "
    "WHERE H.IPTAL_FLG = 'H' ORDER BY I.GRUP_ID, S.SERVIS_ADI, I.KISA_ADI";
const char kTooMany[] = "Hepsi Ekranda Gösterilemiyor";
// The window's user data slot (GWL_USERDATA): a made check box's row.
const int kUserData = -21;

// GetWindowRect answers in screen coordinates, while the controls made by Build are placed in the
// dialog's client coordinates.
CRect RectInParent(CWnd& child, CWnd& parent) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}
}  // namespace

BEGIN_MESSAGE_MAP(CPratikTetkikGruplari, CFDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PRATIK_GRUPLAR, OnGroupChanged)
ON_BN_CLICKED(IDC_PRATIK_SECILENLER, OnTumSecilenleriGoster)
ON_BN_CLICKED(IDC_PRATIK_TUMUNU_SEC, OnTumunuSec)
ON_WM_DESTROY()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPratikTetkikGruplari::CPratikTetkikGruplari(CWnd* pParent) : CFDialog(IDD, pParent) {}

// After OnDestroy the arrays are already empty and this call does nothing.
CPratikTetkikGruplari::~CPratikTetkikGruplari() { DestroyControls(); }

// The item query must return its columns in the order of kGrupId to kCheckDurum, since rows are
// read by column number. Its sort order matters too: Build starts a heading whenever the
// department changes from one row to the next.
void CPratikTetkikGruplari::LoadTables(CAdoCtrl* query) {
    TheMexorApp().m_HizliTetkikGrupTable.Load(kPickerGroupsSql, query);
    TheMexorApp().m_HizliTetkikItemTable.Load(kPickerItemsSql, query);
}

void CPratikTetkikGruplari::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRATIK_GRUPLAR, m_Gruplar);
    DDX_Control(pDX, IDC_PRATIK_SABLON, m_Sablon);
    DDX_Control(pDX, IDC_PRATIK_BASLIK, m_Baslik);
}

BOOL CPratikTetkikGruplari::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Build copies the alignment and weight to each heading it makes, so they are set before the
    // first build.
    m_Baslik.m_nAlign = DT_LEFT;
    m_Baslik.m_bBold = 1;
    m_Gruplar.AddColumn("GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Gruplar.AddColumn("GRUP_ADI", "Grup Adi", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    LoadTables(&m_Ado);
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    // The table outlives the dialog, so ticks from an earlier opening are cleared before any box
    // is built from them.
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        POSITION at = pos;
        items.GetNext(pos);
        items.SetItem(at, kCheckDurum, 0);
    }
    m_Gruplar.Refresh(&TheMexorApp().m_HizliTetkikGrupTable, CString(), CString(), TRUE);
    // Selecting the first row raises LVN_ITEMCHANGED, and OnGroupChanged then builds the first
    // view; the item table must be loaded and cleared by now.
    if (m_Gruplar.GetItemCount() > 0) m_Gruplar.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CPratikTetkikGruplari::OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Only a row that becomes selected builds a view. Losing the selection, as when
    // OnTumSecilenleriGoster clears it, is ignored.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    int group = 0;
    m_Gruplar.GetItemValue(change->iItem, CString("GRUP_ID"), group);
    StoreStates();
    DestroyControls();
    Build(group, false);
}

void CPratikTetkikGruplari::StoreStates() {
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    for (INT_PTR i = 0; i < m_CheckBoxes.GetSize(); ++i) {
        CButton* box = m_CheckBoxes[i];
        // The stored number counts rows from the head of the whole table, not within the group; a
        // number without a row is skipped.
        POSITION at = items.m_Rows.FindIndex((INT_PTR)GetWindowLong(box->m_hWnd, kUserData));
        if (at) items.SetItem(at, kCheckDurum, box->GetCheck() == BST_CHECKED ? 1 : 0);
    }
}

void CPratikTetkikGruplari::DestroyControls() {
    for (INT_PTR i = 0; i < m_CheckBoxes.GetSize(); ++i) {
        // The window goes before its object, while the object can still reach it.
        m_CheckBoxes[i]->DestroyWindow();
        delete m_CheckBoxes[i];
    }
    m_CheckBoxes.RemoveAll();
    for (INT_PTR i = 0; i < m_Headings.GetSize(); ++i) {
        m_Headings[i]->DestroyWindow();
        delete m_Headings[i];
    }
    m_Headings.RemoveAll();
}

void CPratikTetkikGruplari::Build(int groupId, bool allTicked) {
    // 2.
    const CRect box = RectInParent(m_Sablon, *this);
    // The template's rectangle is the first cell of the grid: its corner is the origin and its
    // size the size of every box.
    const int L = box.left, T = box.top, W = box.Width(), H = box.Height();
    m_Sablon.ShowWindow(SW_SHOW);
    m_Baslik.ShowWindow(SW_HIDE);
    m_Baslik.SetText("");
    const int W1 = RectInParent(m_Baslik, *this).Width();
    // The two kinds of view number their headings from different bases.
    const int headingBase = allTicked ? kFirstSelectedHeadingId : kFirstHeadingId;

    // 3.
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    int y = T, c = 1, made = 0, index = -1;
    bool first = true;
    CString heading;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        POSITION at = pos;
        items.GetNext(pos);
        // Counted before the filter below, so that skipped rows are included and the number fits
        // FindIndex in StoreStates.
        ++index;
        int group = 0, ticked = 0;
        items.GetItem(at, kGrupId, group);
        items.GetItem(at, kCheckDurum, ticked);
        // In the ticked view the group is ignored. As rows are sorted by group first, a department
        // ticked in two groups can get two headings.
        if (allTicked ? ticked != 1 : group != groupId) continue;
        CString department, shortName;
        items.GetItem(at, kServisAdi, department);
        items.GetItem(at, kKisaAdi, shortName);

        if (first) {
            // The first department uses the template label itself, which stands outside the grid;
            // later ones get labels of their own.
            m_Baslik.SetText(department);
            m_Baslik.ShowWindow(SW_SHOW);
            heading = department;
            first = false;
        } else if (department != heading) {
            auto* label = new CFStatic;
            // The heading goes below the current line with gaps of 5. With y = 100 and H = 20 it
            // covers 125 to 145, and its boxes start at 150.
            const CRect r(L, y + H + 5, L + W1, y + H + 5 + H);
            label->Create(department, (m_Baslik.GetStyle() & ~WS_DISABLED) | WS_VISIBLE, r, this, headingBase + made);
            label->SetFont(m_Baslik.GetFont());
            label->m_nAlign = m_Baslik.m_nAlign;
            label->m_bBold = m_Baslik.m_bBold;
            m_Headings.Add(label);
            ++made;
            y = r.top + H + 5;
            c = 1;
            heading = department;
        } else if (c == 5) {
            // Four boxes fill a line: with L = 10 and W = 100 they start at 10, 110, 210 and 310,
            // and the fifth returns to 10 one height lower.
            y += H;
            c = 1;
        }
        auto* check = new CButton;
        const CRect r(L + W * (c - 1), y, L + W * c, y + H);
        // The style comes from the template, but WS_DISABLED is removed and WS_VISIBLE added so
        // that the box can be used whatever state the template is in. "made" counts headings too,
        // so box numbers can have gaps.
        check->Create(shortName, (m_Sablon.GetStyle() & ~WS_DISABLED) | WS_VISIBLE, r, this, kFirstCheckId + made);
        check->SetFont(m_Sablon.GetFont());
        check->SetCheck(ticked == 1 ? BST_CHECKED : BST_UNCHECKED);
        SetWindowLong(check->m_hWnd, kUserData, index);
        m_CheckBoxes.Add(check);
        ++made;
        ++c;
        // Tested after the box is made, so the first box beyond the limit still appears, and the
        // rows after it are left out.
        if (y > kMaxLineTop) {
            AfxMessageBox(kTooMany);
            break;
        }
    }
    // 4.
    m_Sablon.ShowWindow(SW_HIDE);
}

void CPratikTetkikGruplari::OnTumSecilenleriGoster() {
    StoreStates();
    DestroyControls();
    Build(0, true);
    // Index -1 addresses all rows. With none selected, clicking any group, even the one shown
    // before, counts as a new selection and rebuilds its view.
    m_Gruplar.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CPratikTetkikGruplari::OnTumunuSec() {
    // Ticks only the boxes on screen; the table learns of it at the next StoreStates.
    for (INT_PTR i = 0; i < m_CheckBoxes.GetSize(); ++i) m_CheckBoxes[i]->SetCheck(BST_CHECKED);
}

void CPratikTetkikGruplari::OnOK() {
    // Must come before the dialog closes, because OnDestroy deletes the boxes that hold the ticks.
    StoreStates();
    CFDialog::OnOK();
}

void CPratikTetkikGruplari::OnDestroy() {
    DestroyControls();
    CFDialog::OnDestroy();
}

void CPratikTetkikGruplari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_PRATIK_GRUPLAR) return m_Gruplar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// Adds one service per ticked row, in table order: ticked rows with services 12 and 40 give
// "12,40". A second call finds no ticks until the picker sets new ones.
CString CPratikTetkikGruplari::TakeTickedServices() {
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    CIntArray ids;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        POSITION at = pos;
        items.GetNext(pos);
        int ticked = 0, test = 0;
        items.GetItem(at, kCheckDurum, ticked);
        if (ticked == 0) continue;
        items.SetItem(at, kCheckDurum, 0);
        items.GetItem(at, kHizmetId, test);
        ids.Add(test);
    }
    return JoinIds(ids);
}
