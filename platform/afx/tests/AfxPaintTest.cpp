// Painting through the window layer: OnPaint with CPaintDC on plain windows
// and subclassed controls, WM_ERASEBKGND, invalidation, CClientDC, and the
// colour requests (WM_CTLCOLORxxx and their reflected form) that controls
// draw with. Pictures are read back from the windows.
#include "PictureFixture.h"
#include "platform/afx/ControlColors.h"
#include <map>

using mexor_test::TestHost;

namespace {
// A window that paints a red ground with a blue frame and counts its paints.
class CBoyaliPencere : public CWnd {
public:
    int paints = 0, erases = 0;
    CRect lastPaint;
    BOOL lastErased = FALSE;
    BOOL eraseAnswer = TRUE;
    void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        lastErased = dc.m_ps.fErase;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kRed);
        CBrush blue(kBlue);
        dc.FrameRect(&r, &blue);
    }
    BOOL OnEraseBkgnd(CDC* pDC) {
        ++erases;
        EXPECT_NE(pDC, nullptr);
        return eraseAnswer;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBoyaliPencere, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// An edit whose painting is its own: green, or the edit's own with a blue
// corner when it lets the edit paint first.
class CKendiCizenEdit : public CEdit {
public:
    bool base = false;
    void OnPaint() {
        if (base) Default();
        CPaintDC dc(this);
        if (!base) {
            CRect r;
            GetClientRect(&r);
            dc.FillSolidRect(&r, kGreen);
        }
        dc.FillSolidRect(0, 0, 4, 4, kBlue);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKendiCizenEdit, CEdit)
    ON_WM_PAINT()
END_MESSAGE_MAP()

using PaintTest = ShownDialogTest<CDialog>;

TEST_F(PaintTest, HandlerPaintsThePlainWindowAndGetsTheAreaToPaint) {
    CBoyaliPencere w;
    ASSERT_TRUE(w.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 50), &dlg, 500));
    TestHost::Pump();
    QImage img = Picture(w, "paint-plain");
    ASSERT_EQ(img.size(), QSize(80, 40));
    EXPECT_EQ(At(img, 0, 0), kBlue);
    EXPECT_EQ(At(img, 79, 39), kBlue);
    EXPECT_EQ(At(img, 40, 20), kRed);
    EXPECT_EQ(Count(img, kRed), 78 * 38);
    EXPECT_GT(w.paints, 0);

    // nothing invalid: UpdateWindow paints nothing
    int before = w.paints;
    w.UpdateWindow();
    EXPECT_EQ(w.paints, before);
    // an invalidated part paints at once through UpdateWindow, the context told which part
    CRect part(5, 6, 25, 16);
    w.InvalidateRect(&part, FALSE);
    w.UpdateWindow();
    EXPECT_EQ(w.paints, before + 1);
    EXPECT_EQ(w.lastPaint, part);
    // RedrawWindow invalidates and paints at once
    w.RedrawWindow();
    EXPECT_EQ(w.paints, before + 2);
    EXPECT_EQ(w.lastPaint, CRect(0, 0, 80, 40));
    // Invalidate alone waits for the event loop
    w.Invalidate();
    EXPECT_EQ(w.paints, before + 2);
    TestHost::Pump();
    EXPECT_EQ(w.paints, before + 3);
    // what the widget marked itself paints through UpdateWindow too
    w.GetWidget()->update();
    w.UpdateWindow();
    EXPECT_EQ(w.paints, before + 4);
}

TEST_F(PaintTest, BackgroundIsErasedUnlessTheInvalidationSaysNot) {
    CBoyaliPencere w;
    ASSERT_TRUE(w.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &dlg, 500));
    TestHost::Pump();
    struct Case {
        BOOL erase, answer;
        int erases;
        BOOL fErase;
    } cases[] = {{TRUE, TRUE, 1, TRUE}, {TRUE, FALSE, 1, FALSE}, {FALSE, TRUE, 0, FALSE}};
    for (const Case& c : cases) {
        w.eraseAnswer = c.answer;
        int erases = w.erases;
        w.Invalidate(c.erase);
        w.UpdateWindow();
        EXPECT_EQ(w.erases - erases, c.erases) << c.erase;
        EXPECT_EQ(w.lastErased, c.fErase) << c.erase << c.answer;
    }
}

TEST_F(PaintTest, SubclassedControlPaintsThroughItsHandler) {
    CWnd* ad = dlg.GetDlgItem(IDC_AD);
    ad->SetWindowText("MMMMMMMMMMMM");
    QImage own = Picture(*ad, "paint-edit-own");
    // Qt's edit draws its text: not one colour
    EXPECT_LT(Share(own, At(own, own.width() / 2, own.height() / 2)), 0.95);

    CKendiCizenEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_AD, &dlg));
    QImage replaced = Picture(edit, "paint-edit-replaced");
    EXPECT_EQ(Count(replaced, kGreen) + Count(replaced, kBlue), replaced.width() * replaced.height());
    EXPECT_EQ(Count(replaced, kBlue), 16);

    edit.base = true;
    QImage both = Picture(edit, "paint-edit-default");
    EXPECT_EQ(Count(both, kGreen), 0);
    EXPECT_EQ(At(both, 1, 1), kBlue);
    EXPECT_LT(Share(both, At(both, both.width() / 2, both.height() / 2)), 0.95);
    edit.UnsubclassWindow();
}

TEST_F(PaintTest, ClientContextDrawingStaysUntilInvalidated) {
    CWnd* ad = dlg.GetDlgItem(IDC_AD);
    CFont font;
    font.CreatePointFont(140, "Arial");
    ad->SetFont(&font);
    {
        CClientDC dc(ad);
        EXPECT_EQ(dc.GetCurrentFont(), &font);
        dc.FillSolidRect(2, 2, 10, 5, kRed);
    }
    TestHost::Pump();
    QImage img = Picture(*ad, "paint-client");
    EXPECT_EQ(Count(img, kRed), 50);
    EXPECT_EQ(At(img, 2, 2), kRed);
    ad->Invalidate();
    TestHost::Pump();
    EXPECT_EQ(Count(Picture(*ad, "paint-client-gone"), kRed), 0);
}

// The colour requests: a parent that answers some kinds, controls that answer
// their own (reflected) requests.
class CRenkliDlg : public CDialog {
public:
    std::map<HWND, UINT> asked;  // control -> nCtlColor
    COLORREF text = kRed, back = kYellow;
    bool answer = true;
    CBrush brush;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        asked[pWnd->m_hWnd] = nCtlColor;
        if (!answer || nCtlColor == CTLCOLOR_DLG || pWnd->GetDlgCtrlID() == IDC_YAS) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        pDC->SetTextColor(text);
        pDC->SetBkColor(back);
        brush.DeleteObject();
        brush.CreateSolidBrush(back);
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRenkliDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CKendiRenkliEdit : public CEdit {
public:
    int asked = 0;
    CBrush brush{kBlue};
    HBRUSH CtlColor(CDC* pDC, UINT) {
        ++asked;
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SetBkColor(kBlue);
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKendiRenkliEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

DialogTemplate RenkliTemplate() {
    DialogTemplate t = DenemeTemplate();
    t.controls.push_back(Control("LTEXT", "Static", "Durum", 104, 7, 38, 40, 8, SS_LEFT));
    t.controls.push_back(Control("CONTROL", "Button", "Onay", 105, 100, 23, 50, 10, BS_AUTOCHECKBOX));
    t.controls.push_back(Control("LISTBOX", "ListBox", "", 106, 120, 2, 50, 20, LBS_NOTIFY));
    t.controls.push_back(Control("EDITTEXT", "Edit", "", 107, 50, 36, 40, 12, ES_READONLY | WS_BORDER));
    return t;
}

class CtlColorTest : public ShownDialogTest<CRenkliDlg> {
protected:
    DialogTemplate MakeTemplate() override { return RenkliTemplate(); }
    UINT Asked(int id) {
        auto it = dlg.asked.find(dlg.GetDlgItem(id)->m_hWnd);
        return it == dlg.asked.end() ? 99 : it->second;
    }
};

TEST_F(CtlColorTest, EachKindOfControlAsksItsParent) {
    Picture(dlg, "ctlcolor-dialog");
    struct Case {
        int id;
        UINT kind;
    } cases[] = {{IDC_AD, CTLCOLOR_EDIT}, {107, CTLCOLOR_STATIC}, {104, CTLCOLOR_STATIC},
                 {IDOK, CTLCOLOR_BTN},    {105, CTLCOLOR_STATIC}, {106, CTLCOLOR_LISTBOX}};
    for (const Case& c : cases) EXPECT_EQ(Asked(c.id), c.kind) << c.id;
    EXPECT_EQ(dlg.asked[dlg.m_hWnd], (UINT)CTLCOLOR_DLG);
}

TEST_F(CtlColorTest, TheAnswerIsWhatTheControlDrawsWith) {
    CWnd* ad = dlg.GetDlgItem(IDC_AD);
    ad->SetWindowText("Ali");
    QImage edit = Picture(*ad, "ctlcolor-edit");
    EXPECT_GT(Share(edit, kYellow), 0.6);
    // the text in the answer's colour
    EXPECT_GT(Reddish(edit), 5);
    QImage label = Picture(*dlg.GetDlgItem(104), "ctlcolor-static");
    EXPECT_GT(Share(label, kYellow), 0.6);
    EXPECT_GT(Reddish(label), 5);

    // the colours are asked again when the control paints after an invalidation
    dlg.back = kGreen;
    ad->Invalidate();
    TestHost::Pump();
    EXPECT_GT(Share(Picture(*ad, "ctlcolor-edit-again"), kGreen), 0.6);

    // no answer any more: the edit's own colours come back
    dlg.answer = false;
    ad->Invalidate();
    TestHost::Pump();
    QImage plain = Picture(*ad, "ctlcolor-edit-plain");
    EXPECT_EQ(Count(plain, kGreen), 0);
    EXPECT_EQ(Count(plain, kYellow), 0);
}

TEST_F(CtlColorTest, TheControlAnswersWhenTheParentGivesNoBrush) {
    CKendiRenkliEdit yas, ad;
    ASSERT_TRUE(yas.SubclassDlgItem(IDC_YAS, &dlg));  // the parent gives no brush for it
    ASSERT_TRUE(ad.SubclassDlgItem(IDC_AD, &dlg));    // the parent answers for this one
    yas.Invalidate();
    ad.Invalidate();
    TestHost::Pump();
    QImage own = Picture(yas, "ctlcolor-reflected");
    EXPECT_GT(yas.asked, 0);
    EXPECT_GT(Share(own, kBlue), 0.6);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(GetControlColors(&yas, text, back));
    EXPECT_EQ(text, RGB(255, 255, 255));
    EXPECT_EQ(back, kBlue);

    QImage parents = Picture(ad, "ctlcolor-parent-wins");
    EXPECT_EQ(ad.asked, 0);
    EXPECT_GT(Share(parents, kYellow), 0.6);
    yas.UnsubclassWindow();
    ad.UnsubclassWindow();
}
}  // namespace
