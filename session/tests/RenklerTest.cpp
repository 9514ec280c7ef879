// "Renkler" opened from a report list's context menu, chosen by its text:
// each legend entry's colour beside its meaning.
#include "controls/tests/FListFixture.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_RENKLER = 9102, IDC_LIST = 9016 };

class Renkler : public flist_fixture::FListTest {};

CListCtrl& ListOf(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_LIST)); }
}  // namespace

TEST_F(Renkler, TheListsMenuShowsEachLegendColourBesideItsMeaning) {
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    CDllVelkor::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "H");  // as the login sets it
    flist_fixture::AddColumns(List(), {{"ADI", "Adı", VT_BSTR, 120}});
    List().InsertItem(0, "Ali");
    // a list without legend entries shows an empty legend
    int emptyRows = -1;
    // The handler is registered before FormCagir because the dialog runs inside that call.
    // emptyRows starts at -1, so the later comparison with 0 also shows that the handler ran.
    host.OnModal(IDD_RENKLER, [&](CDialog& d) {
        emptyRows = ListOf(d).GetItemCount();
        TestHost::Press(d, IDOK);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("Renkler", &List()));
    EXPECT_EQ(emptyRows, 0);

    List().AddColorLegend(3, "Acil");
    List().AddColorLegend(18, "Taburcu");
    std::vector<CString> meanings, colours;
    std::vector<COLORREF> pixels;
    host.OnModal(IDD_RENKLER, [&](CDialog& d) {
        CListCtrl& legend = ListOf(d);
        TestHost::Pump();
        for (int r = 0; r < legend.GetItemCount(); ++r) {
            colours.push_back(legend.GetItemText(r, 0));
            meanings.push_back(legend.GetItemText(r, 1));
            CRect cell;
            legend.GetSubItemRect(r, 0, LVIR_BOUNDS, cell);
            // The sample lies 10 pixels in from the cell's left edge at half its height. The
            // colour column is expected to have no text, so the pixel is the cell's fill and not
            // part of a letter.
            pixels.push_back(TestHost::PixelAt(legend, cell.left + 10, cell.top + cell.Height() / 2));
        }
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/Renkler.png"));
        TestHost::Press(d, IDOK);
    });
    // The menu choice must be queued before the right click, since the click is what opens the
    // menu.
    host.QueueMenuText("Renklerin Anlamı");
    CRect row;
    List().GetItemRect(0, &row, LVIR_BOUNDS);
    TestHost::Click(List(), row.CenterPoint(), TestHost::Button::Right);
    TestHost::Pump();

    // One dialog came from the direct FormCagir call and one from the menu. The comparisons below
    // also fix the row order: code 3 with "Acil" first, then code 18 with "Taburcu", as they were
    // added.
    EXPECT_EQ(host.ModalCount(), 2);
    EXPECT_EQ(meanings, (std::vector<CString>{"Acil", "Taburcu"}));
    EXPECT_EQ(colours, (std::vector<CString>{"", ""}));
    EXPECT_EQ(pixels, (std::vector<COLORREF>{ColorCodeToRgb(3), ColorCodeToRgb(18)}));
    for (const CString& u : host.Unexpected()) ADD_FAILURE() << "unexpected: " << u.GetString();
    EXPECT_TRUE(host.LeftOpen().empty());
}
