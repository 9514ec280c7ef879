#pragma once
// The combo tests' site: a database of their own with the lookup tables the
// combos read, an empty statement cache, a window to put the combos on, and
// this program answering for VelkorDll (the user's group) and MexorDLL (the
// session user).
#include "controls/FComboBox.h"
#include "data/tests/SiteFixture.h"
#include "platform/afx/TestHost.h"
#include "platform/ado/Ado.h"
#include <QImage>
#include <QRect>

namespace combo_test {
// VelkorDll's global value "GRUP_ID".
void SetGroupId(const char* id);
// Any other global value VelkorDll's GetGlobalValue gives (empty until set).
void SetGlobalValue(const char* name, const char* value);
// MexorDLL's "UserName"; with answers off GetMember gives null for it.
void SetMexorUser(const char* user, bool answers = true);
// What VelkorDll's GetMember gives for "CheckImageList".
void SetCheckImages(CImageList* images);
}

class QAbstractItemView;

// The user in the open list of a combo: button events and moves on an item,
// keys to the list, and its picture.
namespace combo_user {
QAbstractItemView* List(CComboBox& combo);
// The list's window.
CWnd* ListWindow(CComboBox& combo);
void Open(CComboBox& combo);
void Press(CComboBox& combo, int item, bool right = false);
void Release(CComboBox& combo, int item, bool right = false);
void Click(CComboBox& combo, int item);
void MoveOver(CComboBox& combo, int item);
void Key(CComboBox& combo, int qtKey, const char* text);
// Paints the open list now (its items are drawn), as a picture.
QImage Paint(CComboBox& combo);
// A picture to look at: <name>.png in MEXOR_PNG_DIR, when it is set.
void Save(const QImage& picture, const char* name);
COLORREF At(const QImage& picture, int x, int y);
// The item's rectangle in the list's picture.
QRect ItemRect(CComboBox& combo, int item);
}

class ComboSiteTest : public SiteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A combo of the given style on the test window (through its own Create).
    template <class Combo>
    void Place(Combo& combo, DWORD style, int id, int top = 10) {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, CRect(10, top, 210, top + 150), &m_window,
                                 id));
    }
    // The texts of the combo's items, in order.
    static std::vector<CString> Items(CComboBox& combo);
    long Statements() const { return mexor_ado::StatementCount(); }

    mexor_test::TestHost m_testHost;
    CWnd m_window;
};
