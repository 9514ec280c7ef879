// The real message box behind the message-box seam: the MB_ button sets with
// Turkish texts, the icons, the ID of the button pressed.
#include "WndImpl.h"
#include "platform/system/System.h"
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace mexor_afx {
namespace {
struct ButtonSpec {
    const char* text;
    int id;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"Tamam", IDOK, QMessageBox::AcceptRole}, {"İptal", IDCANCEL, QMessageBox::RejectRole}};
    case MB_ABORTRETRYIGNORE:
        return {{"Durdur", IDABORT, QMessageBox::RejectRole},
                {"Yeniden Dene", IDRETRY, QMessageBox::AcceptRole},
                {"Yoksay", IDIGNORE, QMessageBox::AcceptRole}};
    case MB_YESNOCANCEL:
        return {{"Evet", IDYES, QMessageBox::YesRole}, {"Hayır", IDNO, QMessageBox::NoRole}, {"İptal", IDCANCEL, QMessageBox::RejectRole}};
    case MB_YESNO: return {{"Evet", IDYES, QMessageBox::YesRole}, {"Hayır", IDNO, QMessageBox::NoRole}};
    case MB_RETRYCANCEL:
        return {{"Yeniden Dene", IDRETRY, QMessageBox::AcceptRole}, {"İptal", IDCANCEL, QMessageBox::RejectRole}};
    default: return {{"Tamam", IDOK, QMessageBox::AcceptRole}};
    }
}

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    EnsureApp();
    if (!IsUiThread()) {
        // a box asked for by a worker is shown by the user-interface thread
        int answer = mexor_msgbox::SafeAnswer(type);
        RunOnUiThread(nullptr, nullptr, [&] { answer = ShowBox(owner, text, caption, type); });
        return answer;
    }
    // owned as a modal dialog is, and disabling only that window
    CWnd* ownerWnd = ModalOwner(CWnd::FromHandle(owner));
    QWidget* parent = ownerWnd ? ownerWnd->GetWidget() : QApplication::activeWindow();
    // the owner's widget may take the box with it when it goes
    QPointer<QMessageBox> shown = new QMessageBox(parent);
    QMessageBox& box = *shown;
    box.setModal(false);  // the layer's modality, not Qt's application-wide one
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    std::vector<ButtonSpec> specs = ButtonsOf(type);
    std::vector<QPushButton*> buttons;
    for (const ButtonSpec& s : specs) buttons.push_back(box.addButton(Q(s.text), s.role));
    size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(buttons[std::min(def, buttons.size() - 1)]);
    // Esc and the close box answer Cancel, or OK where OK is the only button;
    // a Yes/No box must be answered.
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].id == IDCANCEL || (specs.size() == 1 && specs[i].id == IDOK)) box.setEscapeButton(buttons[i]);
    if ((type & MB_TOPMOST) || (type & MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    {
        ModalScope modal(shown, ownerWnd ? ownerWnd->m_hWnd : nullptr);
        QEventLoop loop;
        QObject::connect(shown, &QDialog::finished, &loop, &QEventLoop::quit);
        QObject::connect(shown, &QObject::destroyed, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }
    if (!shown) return mexor_msgbox::SafeAnswer(type);
    int answer = mexor_msgbox::SafeAnswer(type);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (shown->clickedButton() == buttons[i]) answer = specs[i].id;
    delete shown;
    return answer;
}
}  // namespace

void InstallMessageBoxes() { mexor_msgbox::SetHandler(&ShowBox); }
}  // namespace mexor_afx
