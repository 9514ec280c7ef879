#include "RelayReceiver.h"
#include "platform/afx/MsgMap.h"
#include <cstdio>

BEGIN_MESSAGE_MAP(CRelayReceiver, CDialog)
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

BOOL CRelayReceiver::Make() {
    m_template = DialogTemplate();
    m_template.cx = 100;
    m_template.cy = 40;
    m_template.style = WS_POPUP | WS_CAPTION;
    m_template.caption = "Bekleyen Hastalar";
    return CreateIndirect(&m_template);
}

BOOL CRelayReceiver::OnCopyData(CWnd*, COPYDATASTRUCT* data) {
    RelayDelivery d;
    d.kind = data->dwData;
    d.data.assign(static_cast<const char*>(data->lpData), data->cbData);
    d.onUiThread = mexor_afx::IsUiThread();
    received.push_back(d);
    if (onReceive) onReceive(d);
    return TRUE;
}

std::string RelayHex(const void* data, size_t size) {
    std::string hex;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(data)[i]);
        hex += two;
    }
    return hex;
}

std::string RelayUnhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
    return bytes;
}
