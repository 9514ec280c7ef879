#pragma once
// The combo tests' site: a database of their own with the lookup tables the
// combos read, an empty statement cache, a window to put the combos on, and
// this program answering for VelkorDll (the user's group) and MexorDLL (the
// session user).
#include "controls/FComboBox.h"
#include "data/tests/SiteFixture.h"
#include "platform/afx/TestHost.h"
#include "platform/ado/Ado.h"

namespace combo_test {
// VelkorDll's global value "GRUP_ID".
void SetGroupId(const char* id);
// MexorDLL's "UserName"; with answers off GetMember gives null for it.
void SetMexorUser(const char* user, bool answers = true);
// What VelkorDll's GetMember gives for "CheckImageList".
void SetCheckImages(CImageList* images);
}

class ComboSiteTest : public SiteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A combo of the given style on the test window.
    void Place(CComboBox& combo, DWORD style, int id, int top = 10);
    // The texts of the combo's items, in order.
    static std::vector<CString> Items(CComboBox& combo);
    long Statements() const { return mexor_ado::StatementCount(); }

    mexor_test::TestHost m_testHost;
    CWnd m_window;
};
