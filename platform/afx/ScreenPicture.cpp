#include "platform/afx/ScreenPicture.h"
#include "WndImpl.h"
#include "platform/afx/WinApp.h"
#include <QApplication>
#include <QPixmap>

namespace {
QWidget* WindowToTake() {
    if (!QApplication::instance()) return nullptr;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (CWnd* main = AfxGetMainWnd())
        if (QWidget* w = main->GetWidget(); w && w->isVisible()) return w;
    QWidget* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen)) last = w;
    return last;
}
}  // namespace

BOOL SaveScreenPictureAsJpeg(LPCTSTR path) {
    if (!path || !mexor_afx::IsUiThread()) return FALSE;
    QWidget* w = WindowToTake();
    if (!w) return FALSE;
    QPixmap picture = w->grab();
    if (picture.isNull()) return FALSE;
    return picture.save(QString::fromLocal8Bit(path), "JPG") ? TRUE : FALSE;
}
