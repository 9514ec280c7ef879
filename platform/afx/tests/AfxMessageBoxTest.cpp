// The message boxes: scripted answers under the test host, and the real
// Qt box with its Turkish buttons, clicked by a timer.
#include "platform/afx/TestHost.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
// Checks the two ways a message box gets its answer. In the first test the host replies at once
// from its queue and keeps the texts. In the second, scripting is switched off, so MessageBox
// stays inside a real QMessageBox until a timer callback finds it, notes its contents and clicks a
// button. Q converts narrow literals so that they can be compared with Qt strings.
QString Q(const char* cp1254Text) { return QString::fromUtf8(cp1254::ToUtf8(cp1254Text).c_str()); }
}

TEST(AfxMessageBox, HostAnswersFromItsQueueAndRecordsEveryBox) {
    TestHost host;
    // One answer serves three boxes: the first takes IDYES, the others find the queue empty and
    // get IDNO and IDOK.
    host.QueueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("Kayıt silinsin mi?", MB_YESNO | MB_ICONQUESTION), IDYES);
    // unanswered: the safe choice
    EXPECT_EQ(AfxMessageBox("Çıkılsın mı?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Bitti"), IDOK);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Kayıt silinsin mi?", "Çıkılsın mı?", "Bitti"}));
}

TEST(AfxMessageBox, RealBoxShowsTurkishButtonsAndAnswersTheOnePressed) {
    struct Case {
        UINT type;
        std::vector<const char*> buttons;
        const char* press;
        int answer;
    } cases[] = {
        {MB_OK, {"Tamam"}, "Tamam", IDOK},
        {MB_OKCANCEL, {"Tamam", "İptal"}, "İptal", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"Evet", "Hayır"}, "Hayır", IDNO},
        {MB_YESNOCANCEL, {"Evet", "Hayır", "İptal"}, "Evet", IDYES},
        {MB_RETRYCANCEL, {"Yeniden Dene", "İptal"}, "Yeniden Dene", IDRETRY},
        {MB_ABORTRETRYIGNORE, {"Durdur", "Yeniden Dene", "Yoksay"}, "Yoksay", IDIGNORE},
    };
    mexor_afx::EnsureApp();
    mexor_msgbox::SetScripted(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        QStringList shown;
        QString title, text;
        // Armed before MessageBox, which returns only once the box closes. The callback runs in
        // the box's own event loop, while the captured locals are still alive.
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) && w->isVisible()) box = static_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                shown << b->text();
                if (b->text() == Q(c.press)) target = b;
            }
            ASSERT_NE(target, nullptr);
            target->click();
        });
        EXPECT_EQ(MessageBox(nullptr, "Devam edilsin mi?", "Mexor", c.type), c.answer);
        QStringList expected;
        for (const char* b : c.buttons) expected << Q(b);
        // Sorting both lists checks which buttons appear, whatever order the box lists them in.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(title, QString("Mexor"));
        EXPECT_EQ(text, Q("Devam edilsin mi?"));
    }
    mexor_msgbox::Clear();
}
