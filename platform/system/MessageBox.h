#pragma once
// The one message-box path of every layer. The window layer shows a real
// dialog; tests answer from a queue and read back every text shown.
#include "platform/base/String.h"
#include <functional>
#include <vector>

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

struct HWND__;
typedef HWND__* HWND;

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

namespace mexor_msgbox {
struct Shown {
    CString text;
    CString caption;
    UINT type = 0;
    int answer = 0;
};
using Handler = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;

// Installed by the window layer.
void SetHandler(Handler h);
// The caption AfxMessageBox gives when none is named (the product caption).
void SetDefaultCaption(const char* caption);
// The window layer names it per call: the application name of the module state
// current then. An empty answer falls back to the default caption.
void SetCaptionProvider(std::function<CString()> provider);

// Tests: while scripted, no box is shown; answers come from the queue, and an
// unanswered box takes its safe choice (OK, Cancel or No).
void SetScripted(bool on);
bool IsScripted();
void QueueAnswer(int id);
std::vector<Shown> Taken();   // every box since the last Clear
std::vector<CString> Texts();
void Clear();
int SafeAnswer(UINT type);
}
