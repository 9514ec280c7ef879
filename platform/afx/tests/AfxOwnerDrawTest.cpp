// Owner-drawn buttons, combo boxes and report lists: the owner's WM_DRAWITEM
// and WM_MEASUREITEM first, the control's DrawItem/MeasureItem when the owner
// leaves them; the context draws into the control (checked by its pixels).
#include "AfxFixture.h"
#include "PictureFixture.h"
#include "platform/gdi/Gdi.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <cstdlib>

using mexor_test::TestHost;

namespace {
enum { IDC_OD_BUTON = 301, IDC_OD_SABIT = 302, IDC_OD_DEGISKEN = 303, IDC_OD_LISTE = 304 };

const COLORREF kRenkler[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0), RGB(200, 200, 0)};

std::vector<CString>* g_log = nullptr;
void Log(const char* what, UINT id, UINT item) {
    if (!g_log) return;
    CString s;
    s.Format("%s %u %d", what, id, (int)item);
    g_log->push_back(s);
}

// Every control fills its item with the colour its item data names; a
// button red while pressed, else green.
class CRenkliButon : public CButton {
public:
    DRAWITEMSTRUCT last{};
    HWND drawnInto = nullptr;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        last = *dis;
        drawnInto = WindowFromDC(dis->hDC);
        Log("buton", dis->CtlID, dis->itemID);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? kRenkler[0] : kRenkler[2]);
    }
};

class CRenkliCombo : public CComboBox {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
    UINT height = 18;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        draws.push_back(*dis);
        Log("combo", dis->CtlID, dis->itemID);
        CDC* dc = CDC::FromHandle(dis->hDC);
        COLORREF c = dis->itemID == (UINT)-1 ? RGB(255, 255, 255) : kRenkler[dis->itemData % 4];
        dc->FillSolidRect(&dis->rcItem, c);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        measures.push_back(*mis);
        Log("combo-olc", mis->CtlID, mis->itemID);
        if (mis->itemID != (UINT)-1) mis->itemHeight = height + (UINT)(mis->itemData % 4) * ((GetStyle() & CBS_OWNERDRAWVARIABLE) ? 5 : 0);
    }
};

class CRenkliListe : public CListCtrl {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        draws.push_back(*dis);
        Log("liste", dis->CtlID, dis->itemID);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : kRenkler[dis->itemData % 4]);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        Log("liste-olc", mis->CtlID, mis->itemID);
        mis->itemHeight = 20;
    }
};

DialogTemplate SahipTemplate() {
    DialogTemplate t = DenemeTemplate();
    t.cx = 260;
    t.cy = 150;
    t.style |= WS_VISIBLE;
    t.controls.push_back(Control("CONTROL", "Button", "Renk", IDC_OD_BUTON, 7, 70, 50, 14, BS_OWNERDRAW | WS_TABSTOP));
    t.controls.push_back(Control("COMBOBOX", "ComboBox", "", IDC_OD_SABIT, 70, 70, 80, 60,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP));
    t.controls.push_back(Control("COMBOBOX", "ComboBox", "", IDC_OD_DEGISKEN, 160, 70, 80, 60,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_TABSTOP));
    t.controls.push_back(Control("CONTROL", "SysListView32", "", IDC_OD_LISTE, 7, 90, 240, 55,
                                 LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP));
    return t;
}

// The owner: keeps a request (its own drawing), passes it on to the control,
// or (CDialog itself) has no handler at all.
enum class Sahip { Tutar, Gecirir };
class CSahipDlg : public CDialog {
public:
    Sahip mode = Sahip::Gecirir;
    CRenkliButon buton;
    CRenkliCombo sabit, degisken;
    CRenkliListe liste;
    int clicks = 0;
    void OnButon() { ++clicks; }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        Log("sahip", (UINT)id, dis->itemID);
        if (mode == Sahip::Gecirir) CDialog::OnDrawItem(id, dis);
    }
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
        Log("sahip-olc", (UINT)id, mis->itemID);
        // the owner answers for the fixed combo's selection field itself
        if (id == IDC_OD_SABIT && mis->itemID == (UINT)-1) mis->itemHeight = 24;
        if (mode == Sahip::Gecirir) CDialog::OnMeasureItem(id, mis);
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_OD_BUTON, buton);
        DDX_Control(pDX, IDC_OD_SABIT, sabit);
        DDX_Control(pDX, IDC_OD_DEGISKEN, degisken);
        DDX_Control(pDX, IDC_OD_LISTE, liste);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSahipDlg, CDialog)
    ON_BN_CLICKED(IDC_OD_BUTON, OnButon)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

class CSessizDlg : public CDialog {
public:
    CRenkliButon buton;
    CRenkliCombo sabit, degisken;
    CRenkliListe liste;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_OD_BUTON, buton);
        DDX_Control(pDX, IDC_OD_SABIT, sabit);
        DDX_Control(pDX, IDC_OD_DEGISKEN, degisken);
        DDX_Control(pDX, IDC_OD_LISTE, liste);
    }
};

QImage Picture(CWnd& w) { return w.GetWidget()->grab().toImage(); }
void SavePicture(CWnd& w, const char* name) {
    const char* dir = getenv("MEXOR_PNG_DIR");
    if (!dir) return;
    CString path;
    path.Format("%s/%s.png", dir, name);
    TestHost::SavePng(w, path);
}

template <class Dlg>
class OwnerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        tmpl = SahipTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.UpdateData(FALSE);
        TestHost::Pump();
        // what showing the dialog drew and measured
        log.clear();
        dlg.degisken.measures.clear();
        dlg.sabit.measures.clear();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        TestHost::Pump();
        g_log = nullptr;
    }
    void FillCombo(CComboBox& c, bool strings) {
        const char* names[] = {"Bir", "İki", "Üç"};
        for (int i = 0; i < 3; ++i) {
            if (strings) {
                int at = c.AddString(names[i]);
                c.SetItemData(at, (DWORD_PTR)(i + 1));
            } else {
                c.AddString((LPCTSTR)(DWORD_PTR)(i + 1));
            }
        }
    }
    std::vector<CString> log;
    TestHost host;
    DialogTemplate tmpl;
    Dlg dlg;
};
using OwnerDraw = OwnerDrawTest<CSahipDlg>;
using OwnerDrawWithoutHandler = OwnerDrawTest<CSessizDlg>;

TEST_F(OwnerDraw, ButtonDrawsThroughItsContextInItsStates) {
    CRect client;
    dlg.buton.GetClientRect(&client);
    QImage up = Picture(dlg.buton);
    EXPECT_EQ(At(up, client.Width() / 2, client.Height() / 2), kRenkler[2]);
    EXPECT_EQ(At(up, 0, 0), kRenkler[2]);
    EXPECT_EQ(At(up, client.Width() - 1, client.Height() - 1), kRenkler[2]);
    const DRAWITEMSTRUCT& d = dlg.buton.last;
    EXPECT_EQ(d.CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(d.CtlID, (UINT)IDC_OD_BUTON);
    EXPECT_EQ(d.hwndItem, dlg.buton.m_hWnd);
    EXPECT_EQ(CRect(d.rcItem), client);
    EXPECT_EQ(d.itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(d.itemAction, (UINT)ODA_DRAWENTIRE);
    // the context draws into the button, and only during the request
    EXPECT_EQ(dlg.buton.drawnInto, dlg.buton.m_hWnd);
    EXPECT_EQ(WindowFromDC(d.hDC), nullptr);

    dlg.buton.SetState(TRUE);
    EXPECT_EQ(At(Picture(dlg.buton), client.Width() / 2, client.Height() / 2), kRenkler[0]);
    EXPECT_TRUE(dlg.buton.last.itemState & ODS_SELECTED);
    dlg.buton.SetState(FALSE);
    EXPECT_FALSE(dlg.buton.last.itemState & ODS_FOCUS);
    dlg.buton.SetFocus();
    Picture(dlg.buton);
    EXPECT_TRUE(dlg.buton.last.itemState & ODS_FOCUS);
    dlg.buton.EnableWindow(FALSE);
    Picture(dlg.buton);
    EXPECT_TRUE(dlg.buton.last.itemState & ODS_DISABLED);
    dlg.buton.EnableWindow(TRUE);
    // still a button to click
    TestHost::Press(dlg, IDC_OD_BUTON);
    EXPECT_EQ(dlg.clicks, 1);
    SavePicture(dlg, "ownerdraw-dialog");
}

// Who sees a request: the owner first, the control only when the owner passes it on.
TEST_F(OwnerDraw, OwnerSeesRequestsFirstAndPassesThemOn) {
    struct Case {
        Sahip mode;
        std::vector<CString> expected;
    } cases[] = {
        {Sahip::Gecirir, {"sahip 301 0", "buton 301 0"}},
        {Sahip::Tutar, {"sahip 301 0"}},
    };
    for (const Case& c : cases) {
        dlg.mode = c.mode;
        log.clear();
        Picture(dlg.buton);
        EXPECT_EQ(log, c.expected);
    }
    // measuring takes the same way
    dlg.mode = Sahip::Tutar;
    log.clear();
    dlg.degisken.AddString((LPCTSTR)(DWORD_PTR)7);
    EXPECT_EQ(log, (std::vector<CString>{"sahip-olc 303 0"}));
    EXPECT_TRUE(dlg.degisken.measures.empty());
    dlg.mode = Sahip::Gecirir;
    log.clear();
    dlg.degisken.AddString((LPCTSTR)(DWORD_PTR)8);
    EXPECT_EQ(log, (std::vector<CString>{"sahip-olc 303 1", "combo-olc 303 1"}));
}

TEST_F(OwnerDrawWithoutHandler, RequestsGoStraightToTheControl) {
    Picture(dlg.buton);
    EXPECT_EQ(log, (std::vector<CString>{"buton 301 0"}));
    log.clear();
    dlg.degisken.AddString((LPCTSTR)(DWORD_PTR)2);
    EXPECT_EQ(log, (std::vector<CString>{"combo-olc 303 0"}));
}

TEST_F(OwnerDraw, FixedComboDrawsItsFieldAndListItems) {
    FillCombo(dlg.sabit, true);
    CString text;
    dlg.sabit.GetLBText(1, text);
    EXPECT_EQ(text, "İki");
    EXPECT_EQ(dlg.sabit.GetItemData(2), (DWORD_PTR)3);

    // the selection field: the current item, marked as the edit part
    dlg.sabit.SetCurSel(1);
    dlg.sabit.draws.clear();
    QImage field = Picture(dlg.sabit);
    ASSERT_FALSE(dlg.sabit.draws.empty());
    const DRAWITEMSTRUCT& f = dlg.sabit.draws.back();
    EXPECT_EQ(f.CtlType, (UINT)ODT_COMBOBOX);
    EXPECT_EQ(f.itemID, 1u);
    EXPECT_EQ(f.itemData, (ULONG_PTR)2);
    EXPECT_TRUE(f.itemState & ODS_COMBOBOXEDIT);
    CRect rc(f.rcItem);
    EXPECT_EQ(At(field, rc.CenterPoint().x, rc.CenterPoint().y), kRenkler[2]);
    // no selection: the field is still drawn, for no item
    dlg.sabit.SetCurSel(-1);
    dlg.sabit.draws.clear();
    Picture(dlg.sabit);
    ASSERT_FALSE(dlg.sabit.draws.empty());
    EXPECT_EQ(dlg.sabit.draws.back().itemID, (UINT)-1);

    // the open list: every item at the measured height, not as the edit part
    dlg.sabit.ShowDropDown(TRUE);
    TestHost::Pump();
    auto* view = qobject_cast<QComboBox*>(dlg.sabit.GetWidget())->view();
    dlg.sabit.draws.clear();
    QImage list = view->viewport()->grab().toImage();
    ASSERT_EQ(dlg.sabit.draws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = dlg.sabit.draws[i];
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemData, (ULONG_PTR)(i + 1));
        EXPECT_FALSE(d.itemState & ODS_COMBOBOXEDIT);
        EXPECT_EQ(CRect(d.rcItem).Height(), 18);
        EXPECT_EQ(d.rcItem.top, (LONG)(18 * i));
        EXPECT_EQ(At(list, 5, 18 * (int)i + 9), kRenkler[(i + 1) % 4]) << i;
    }
    // a fixed combo's items are measured once, as item 0
    ASSERT_EQ(dlg.sabit.measures.size(), 1u);
    EXPECT_EQ(dlg.sabit.measures[0].itemID, 0u);
    EXPECT_EQ(dlg.sabit.measures[0].itemData, 0u);
    EXPECT_EQ(dlg.sabit.GetItemHeight(2), 18);
    dlg.sabit.ShowDropDown(FALSE);
}

TEST_F(OwnerDraw, ComboWithoutStringsKeepsDataAndMeasuresEachItem) {
    FillCombo(dlg.degisken, false);
    ASSERT_EQ(dlg.degisken.GetCount(), 3);
    CString text;
    dlg.degisken.GetLBText(0, text);
    EXPECT_TRUE(text.IsEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.degisken.GetItemData(i), (DWORD_PTR)(i + 1));
    // found by their data, from the item after the given one
    EXPECT_EQ(dlg.degisken.FindString(-1, (LPCTSTR)(DWORD_PTR)3), 2);
    EXPECT_EQ(dlg.degisken.FindStringExact(2, (LPCTSTR)(DWORD_PTR)1), 0);
    EXPECT_EQ(dlg.degisken.FindString(-1, (LPCTSTR)(DWORD_PTR)9), CB_ERR);
    EXPECT_EQ(dlg.degisken.SelectString(-1, (LPCTSTR)(DWORD_PTR)2), 1);
    EXPECT_EQ(dlg.degisken.GetCurSel(), 1);

    // each item measured as it is added, with its data
    const std::vector<MEASUREITEMSTRUCT>& items = dlg.degisken.measures;
    ASSERT_EQ(items.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].itemID, i);
        EXPECT_EQ(items[i].itemData, (ULONG_PTR)(i + 1));
        EXPECT_EQ(items[i].CtlType, (UINT)ODT_COMBOBOX);
        EXPECT_EQ(dlg.degisken.GetItemHeight((int)i), 18 + 5 * (int)((i + 1) % 4));
    }
    EXPECT_EQ(dlg.degisken.SetItemHeight(1, 40), 0);
    EXPECT_EQ(dlg.degisken.GetItemHeight(1), 40);
    EXPECT_EQ(dlg.degisken.GetItemHeight(0), 23);
    EXPECT_EQ(dlg.degisken.SetItemHeight(7, 40), CB_ERR);

    dlg.degisken.ShowDropDown(TRUE);
    TestHost::Pump();
    auto* view = qobject_cast<QComboBox*>(dlg.degisken.GetWidget())->view();
    dlg.degisken.draws.clear();
    QImage list = view->viewport()->grab().toImage();
    ASSERT_EQ(dlg.degisken.draws.size(), 3u);
    int tops[] = {0, 23, 63};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dlg.degisken.draws[(size_t)i].rcItem.top, tops[i]);
        EXPECT_EQ(At(list, 5, tops[i] + 10), kRenkler[(i + 1) % 4]) << i;
    }
    dlg.degisken.ShowDropDown(FALSE);
}

// The selection field's height the owner gives is the combo's.
TEST_F(OwnerDraw, FieldHeightFollowsTheMeasurement) {
    // measured as the dialog showed
    EXPECT_EQ(dlg.sabit.GetItemHeight(-1), 24);
    CRect shown;
    dlg.sabit.GetClientRect(&shown);
    EXPECT_EQ(shown.Height(), 30);
    EXPECT_EQ(dlg.sabit.SetItemHeight(-1, 30), 0);
    EXPECT_EQ(dlg.sabit.GetItemHeight(-1), 30);
    CRect r;
    dlg.sabit.GetClientRect(&r);
    EXPECT_EQ(r.Height(), 36);
    EXPECT_EQ(dlg.sabit.SendMessage(CB_GETITEMHEIGHT, (WPARAM)-1), 30);
}

TEST_F(OwnerDraw, ReportListDrawsOneRequestPerRowInTheRowsRectangle) {
    dlg.liste.InsertColumn(0, "Ad", LVCFMT_LEFT, 100);
    dlg.liste.InsertColumn(1, "Soyad", LVCFMT_LEFT, 80);
    for (int i = 0; i < 2; ++i) {
        dlg.liste.InsertItem(i, "satır");
        dlg.liste.SetItemData(i, (DWORD_PTR)(i + 1));
    }
    TestHost::Pump();
    dlg.liste.draws.clear();
    QImage img = Picture(dlg.liste);
    ASSERT_EQ(dlg.liste.draws.size(), 2u);
    for (UINT i = 0; i < 2; ++i) {
        const DRAWITEMSTRUCT& d = dlg.liste.draws[i];
        EXPECT_EQ(d.CtlType, (UINT)ODT_LISTVIEW);
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemData, (ULONG_PTR)(i + 1));
        CRect row;
        ASSERT_TRUE(dlg.liste.GetItemRect((int)i, &row, LVIR_BOUNDS));
        EXPECT_EQ(CRect(d.rcItem), row);
        EXPECT_EQ(row.Height(), 20);
        EXPECT_EQ(row.Width(), 180);
        // filled across both columns, nothing beyond the row
        EXPECT_EQ(At(img, row.left + 2, row.CenterPoint().y), kRenkler[(i + 1) % 4]);
        EXPECT_EQ(At(img, row.right - 2, row.CenterPoint().y), kRenkler[(i + 1) % 4]);
        EXPECT_NE(At(img, row.right + 3, row.CenterPoint().y), kRenkler[(i + 1) % 4]);
    }
    // the list is measured once
    EXPECT_EQ(std::count(log.begin(), log.end(), CString("liste-olc 304 0")), 1);

    // the selected row is drawn in its state
    dlg.liste.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dlg.liste.draws.clear();
    img = Picture(dlg.liste);
    ASSERT_EQ(dlg.liste.draws.size(), 2u);
    EXPECT_FALSE(dlg.liste.draws[0].itemState & ODS_SELECTED);
    EXPECT_TRUE(dlg.liste.draws[1].itemState & ODS_SELECTED);
    CRect second;
    dlg.liste.GetItemRect(1, &second, LVIR_BOUNDS);
    EXPECT_EQ(At(img, second.left + 2, second.CenterPoint().y), RGB(0, 0, 0));
    SavePicture(dlg.liste, "ownerdraw-list");
}

// Only the rows that can be seen are drawn, scrolled ones at their place.
TEST_F(OwnerDraw, ReportListDrawsOnlyVisibleRows) {
    dlg.liste.InsertColumn(0, "Ad", LVCFMT_LEFT, 100);
    for (int i = 0; i < 30; ++i) {
        dlg.liste.InsertItem(i, "satır");
        dlg.liste.SetItemData(i, (DWORD_PTR)i);
    }
    TestHost::Pump();
    int perPage = dlg.liste.GetCountPerPage();
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage, 30);
    dlg.liste.draws.clear();
    Picture(dlg.liste);
    EXPECT_LE(dlg.liste.draws.size(), (size_t)perPage + 1);
    EXPECT_GE(dlg.liste.draws.size(), (size_t)perPage);
    dlg.liste.EnsureVisible(29, FALSE);
    dlg.liste.draws.clear();
    QImage img = Picture(dlg.liste);
    ASSERT_FALSE(dlg.liste.draws.empty());
    EXPECT_EQ(dlg.liste.draws.back().itemID, 29u);
    CRect last;
    dlg.liste.GetItemRect(29, &last, LVIR_BOUNDS);
    EXPECT_EQ(CRect(dlg.liste.draws.back().rcItem), last);
    EXPECT_EQ(At(img, last.left + 2, last.CenterPoint().y), kRenkler[29 % 4]);

    // scrolled sideways, the row starts left of the list and still matches GetItemRect
    dlg.liste.SetColumnWidth(0, 600);
    TestHost::Pump();
    dlg.liste.Scroll(CSize(50, 0));
    dlg.liste.draws.clear();
    Picture(dlg.liste);
    ASSERT_FALSE(dlg.liste.draws.empty());
    dlg.liste.GetItemRect(29, &last, LVIR_BOUNDS);
    EXPECT_EQ(CRect(dlg.liste.draws.back().rcItem), last);
    EXPECT_EQ(last.Width(), 600);
    EXPECT_LT(last.left, 0);
}

// An owner-drawn static: each paint is one request for the whole control,
// drawn by its owner into the control with the control's size.
class CAlanDlg : public CDialog {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    HWND drawnInto = nullptr;
    void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
        draws.push_back(*dis);
        drawnInto = WindowFromDC(dis->hDC);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, kRenkler[1]);
        dc->FillSolidRect(0, 0, 4, 4, kRenkler[0]);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CAlanDlg, CDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(OwnerDrawnStatic, EveryPaintAsksTheOwnerForTheWholeControl) {
    enum { IDC_OD_ALAN = 305 };
    DialogTemplate t = DenemeTemplate();
    t.style |= WS_VISIBLE;
    t.controls.push_back(Control("CONTROL", "Static", "", IDC_OD_ALAN, 7, 7, 100, 40, SS_OWNERDRAW));
    TestHost host;
    CAlanDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    TestHost::Pump();
    CWnd* area = dlg.GetDlgItem(IDC_OD_ALAN);
    ASSERT_NE(area, nullptr);
    CRect client;
    area->GetClientRect(&client);
    dlg.draws.clear();
    QImage img = Picture(*area);
    ASSERT_EQ(dlg.draws.size(), 1u);
    const DRAWITEMSTRUCT& d = dlg.draws.back();
    EXPECT_EQ(d.CtlType, (UINT)ODT_STATIC);
    EXPECT_EQ(d.CtlID, (UINT)IDC_OD_ALAN);
    EXPECT_EQ(d.hwndItem, area->m_hWnd);
    EXPECT_EQ(dlg.drawnInto, area->m_hWnd);
    EXPECT_EQ(CRect(d.rcItem), client);
    EXPECT_EQ(At(img, 1, 1), kRenkler[0]);
    EXPECT_EQ(At(img, client.Width() - 1, client.Height() - 1), kRenkler[1]);
    EXPECT_EQ(TestHost::PixelAt(*area, client.Width() / 2, client.Height() / 2), kRenkler[1]);
    dlg.DestroyWindow();
    TestHost::Pump();
}
}  // namespace
