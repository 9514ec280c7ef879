/*
 * Gives the combos the values they ask other libraries for, readies a window and an empty
 * statement cache for each test, and plays the user in a combo's open list. The setters write to
 * variables of the whole program, which GetGlobalValue and GetMember then read. SetUp clears the
 * group, the user and the check images; a value set with SetGlobalValue stays until it is set
 * again. The list helpers need a created combo, and a test opens its list before clicking in it.
 */
#include "ComboTestSupport.h"
#include "data/AdoCtrl.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <map>

namespace {
CString g_groupId;
std::map<CString, CString> g_globals;
CString g_mexorUser;
bool g_mexorAnswers = true;
CImageList* g_checkImages = nullptr;
}

MEXOR_EXPORT void GetGlobalValue(const char* name, CString& out) {
    CString n = name;
    auto it = g_globals.find(n);
    // The group id has a variable of its own and wins over an entry of the same name in the map.
    // An unknown name empties the caller's string instead of leaving its old text.
    out = n == "GRUP_ID" ? g_groupId : it != g_globals.end() ? it->second : CString();
}

// Both libraries' GetMember: this program stands in for each.
MEXOR_EXPORT void* GetMember(const char* name) {
    CString n = name;
    // The caller gets the address of the variable itself, not a copy, so a later SetMexorUser
    // shows through it.
    if (n == "UserName") return g_mexorAnswers ? &g_mexorUser : nullptr;
    if (n == "CheckImageList") return g_checkImages;
    return nullptr;
}

namespace combo_test {
void SetGroupId(const char* id) { g_groupId = id; }
void SetGlobalValue(const char* name, const char* value) { g_globals[CString(name)] = value; }
void SetMexorUser(const char* user, bool answers) {
    g_mexorUser = user;
    g_mexorAnswers = answers;
}
void SetCheckImages(CImageList* images) { g_checkImages = images; }
}

void ComboSiteTest::SetUp() {
    SiteTest::SetUp();
    // every test has a database of its own: no rows of an earlier one stay cached
    for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
    // The array holds plain pointers, so the deleted lists must leave it before a combo looks for
    // a cached statement.
    g_SqlLists.RemoveAll();
    combo_test::SetGroupId("");
    // The default argument also turns the answers on again after a test that switched them off.
    combo_test::SetMexorUser("");
    combo_test::SetCheckImages(nullptr);
    ASSERT_TRUE(m_window.CreateEx(0, "#32770", "Kombolar", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 360, 260),
                                  nullptr, 0));
}

void ComboSiteTest::TearDown() {
    if (m_window.m_hWnd) m_window.DestroyWindow();
    // Messages still waiting are handled before the site is taken down.
    mexor_test::TestHost::Pump();
    SiteTest::TearDown();
}


std::vector<CString> ComboSiteTest::Items(CComboBox& combo) {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

namespace combo_user {
QAbstractItemView* List(CComboBox& combo) {
    // The cast gives null when the combo has no widget or one of another class.
    auto* c = qobject_cast<QComboBox*>(combo.GetWidget());
    return c ? c->view() : nullptr;
}

CWnd* ListWindow(CComboBox& combo) { return CWnd::FromWidget(List(combo)); }

void Open(CComboBox& combo) {
    combo.ShowDropDown(TRUE);
    mexor_test::TestHost::Pump();
}

QRect ItemRect(CComboBox& combo, int item) {
    QAbstractItemView* view = List(combo);
    return view->visualRect(view->model()->index(item, 0));
}

namespace {
// The item's middle in the list window's client coordinates.
CPoint ItemPoint(CComboBox& combo, int item) {
    QAbstractItemView* view = List(combo);
    // Item rectangles count from the viewport, mouse input from the list window around it. With a
    // frame 1 pixel wide, (50, 10) becomes (51, 11).
    QPoint at = view->viewport()->mapTo(view, ItemRect(combo, item).center());
    return CPoint(at.x(), at.y());
}
mexor_test::TestHost::Button Which(bool right) {
    return right ? mexor_test::TestHost::Button::Right : mexor_test::TestHost::Button::Left;
}
}  // namespace

// Through the window system's input, as the user's mouse in the popup.
void Press(CComboBox& combo, int item, bool right) {
    mexor_test::TestHost::MouseDown(*ListWindow(combo), ItemPoint(combo, item), Which(right));
}
void Release(CComboBox& combo, int item, bool right) {
    mexor_test::TestHost::MouseUp(*ListWindow(combo), ItemPoint(combo, item), Which(right));
}
void Click(CComboBox& combo, int item) {
    Press(combo, item);
    Release(combo, item);
    mexor_test::TestHost::Pump();
}

void MoveOver(CComboBox& combo, int item) {
    QWidget* port = List(combo)->viewport();
    QPoint at = ItemRect(combo, item).center();
    QMouseEvent e(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // This event goes straight to the viewport, so the point needs no mapping to the list window,
    // unlike in ItemPoint.
    QApplication::sendEvent(port, &e);
}

void Key(CComboBox& combo, int qtKey, const char* text) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, QString::fromUtf8(text));
    // Keys go to the list itself, not its viewport, and only the press is sent.
    QApplication::sendEvent(List(combo), &e);
    mexor_test::TestHost::Pump();
}

QImage Paint(CComboBox& combo) { return List(combo)->viewport()->grab().toImage(); }

void Save(const QImage& picture, const char* name) {
    const char* dir = getenv("MEXOR_PNG_DIR");
    if (dir) picture.save(QString::fromLocal8Bit(dir) + "/" + name + ".png", "PNG");
}

COLORREF At(const QImage& picture, int x, int y) {
    QRgb c = picture.pixel(x, y);
    // Puts the channels in COLORREF order and drops alpha, so the result compares directly with
    // RGB values.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}
}  // namespace combo_user
