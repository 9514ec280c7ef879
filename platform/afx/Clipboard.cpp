// The system clipboard behind the clipboard seam of platform/system, installed
// when the window layer is loaded.
#include "WndImpl.h"
#include "platform/system/Clipboard.h"
#include <QClipboard>
#include <QGuiApplication>

namespace mexor_afx {
namespace {
// The clipboard belongs to the user-interface thread.
template <typename F>
void OnUiThread(F f) {
    EnsureApp();
    if (IsUiThread()) f();
    else QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

bool SetClipboardText(const CString& text) {
    bool done = false;
    OnUiThread([&] {
        if (QClipboard* clip = QGuiApplication::clipboard()) {
            clip->setText(Q(text));
            done = true;
        }
    });
    return done;
}

CString GetClipboardText() {
    CString text;
    OnUiThread([&] {
        if (QClipboard* clip = QGuiApplication::clipboard()) text = FromQ(clip->text());
    });
    return text;
}

const bool g_installed = (mexor_clipboard::SetBackend({&SetClipboardText, &GetClipboardText}), true);
}  // namespace
}  // namespace mexor_afx
