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
    // The application object has to exist first, since qApp is the target of the queued call
    // below.
    EnsureApp();
    // A blocking queued call to the caller's own thread would wait for itself for ever, hence the
    // direct call. Any other thread waits until f has run, which is why callers may let f write to
    // their locals by reference.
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

// Initialising this constant is what installs the backend: the comma expression runs SetBackend
// for its effect and then yields true.
const bool g_installed = (mexor_clipboard::SetBackend({&SetClipboardText, &GetClipboardText}), true);
}  // namespace
}  // namespace mexor_afx

// --- the clipboard's bitmap, for the calls of the system's own clipboard

#include "platform/afx/Clipboard.h"
#include "platform/gdi/GdiImpl.h"
#include <QImage>
#include <QMimeData>
#include <memory>

namespace {
// Opened by one window at a time; what was read lasts until the next opening.
struct OpenClipboardState {
    bool open = false;
    // Owns the bitmap whose handle GetClipboardData gives out. CloseClipboard leaves it alone.
    std::unique_ptr<CBitmap> bitmap;
};
OpenClipboardState& ClipboardState() {
    static OpenClipboardState state;
    return state;
}
}  // namespace

// The window handle is not looked at: a second opening fails whoever asks, until CloseClipboard is
// called.
BOOL OpenClipboard(HWND) {
    OpenClipboardState& s = ClipboardState();
    if (s.open) return FALSE;
    s.open = true;
    // Handles read during the previous opening die here, so a caller that needs the picture longer
    // must copy it.
    s.bitmap.reset();
    return TRUE;
}

BOOL CloseClipboard() {
    OpenClipboardState& s = ClipboardState();
    if (!s.open) return FALSE;
    s.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!ClipboardState().open) return FALSE;
    BOOL done = FALSE;
    mexor_afx::OnUiThread([&] {
        if (QClipboard* clip = QGuiApplication::clipboard()) {
            clip->clear();
            done = TRUE;
        }
    });
    return done;
}

// Answers without the clipboard being open. Formats other than CF_BITMAP and CF_TEXT are reported
// as not available.
BOOL IsClipboardFormatAvailable(UINT format) {
    BOOL available = FALSE;
    mexor_afx::OnUiThread([&] {
        const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
        if (data) available = format == CF_BITMAP ? data->hasImage() : format == CF_TEXT ? data->hasText() : FALSE;
    });
    return available;
}

HANDLE GetClipboardData(UINT format) {
    OpenClipboardState& s = ClipboardState();
    if (!s.open || format != CF_BITMAP) return nullptr;
    QImage image;
    mexor_afx::OnUiThread([&] {
        if (QClipboard* clip = QGuiApplication::clipboard()) image = clip->image();
    });
    if (image.isNull()) return nullptr;
    // Replacing the pointer frees the bitmap of an earlier call, so a second read within one
    // opening ends the first handle.
    s.bitmap = std::make_unique<CBitmap>();
    if (!s.bitmap->CreateBitmap(image.width(), image.height(), 1, 32, nullptr)) return nullptr;
    // The bitmap is created only for its size and 32-bit depth; its pixels come from the converted
    // picture.
    s.bitmap->Impl()->image = image.convertToFormat(QImage::Format_RGB32);
    return (HANDLE)(HBITMAP)*s.bitmap;
}
