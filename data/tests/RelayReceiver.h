#pragma once
// A window that takes the relay's deliveries, for the relay tests and their
// second process: it keeps each WM_COPYDATA it gets and where it ran.
#include "platform/afx/Dialog.h"
#include <functional>
#include <string>
#include <vector>

struct RelayDelivery {
    ULONG_PTR kind = 0;
    std::string data;
    bool onUiThread = false;
};

class CRelayReceiver : public CDialog {
public:
    // A hidden modeless window; FALSE when it could not be made.
    BOOL Make();
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);

    std::vector<RelayDelivery> received;
    std::function<void(const RelayDelivery&)> onReceive;

    DECLARE_MESSAGE_MAP()

private:
    DialogTemplate m_template;
};

// The bytes as two hex digits each, the way the second process writes them.
std::string RelayHex(const void* data, size_t size);
// The bytes of such a text.
std::string RelayUnhex(const std::string& hex);
