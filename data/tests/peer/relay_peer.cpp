// The second process of the relay tests, built into a folder of its own that
// holds no Selvari.
//   relay_peer receive   two windows, "patient" registered under channel 2 and
//                        "lab" under channel 1; writes "ready", then one line per
//                        delivery: "<window> <dwData> <cbData> <hex> ui|worker".
//                        Commands on stdin, one a line, each answered "done <command>":
//                        "unregister <window>", "register <window> <channel>",
//                        "destroy <window>", "quit" (also at the end of stdin).
//   relay_peer start     StartRelay from here: "box <text>" per message box, then
//                        "result <n>".
//   relay_peer send      writes "ready"; then sends each stdin line, a record in
//                        hex, to the relay as another program's event and
//                        answers "sent <bytes>"; ends at the end of stdin.
#include "../RelayReceiver.h"
#include "data/Relay.h"
#include "platform/afx/MsgMap.h"
#include "platform/system/MessageBox.h"
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {
const UINT WM_PEER_COMMAND = WM_APP + 1;

void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs the commands read by the stdin thread on the user-interface thread.
class CCommandWindow : public CRelayReceiver {
public:
    std::map<std::string, CRelayReceiver*> windows;

    LRESULT OnPeerCommand(WPARAM, LPARAM text) {
        const std::string& line = *reinterpret_cast<const std::string*>(text);
        std::istringstream in(line);
        std::string verb, name;
        int channel = 0;
        in >> verb >> name >> channel;
        CRelayReceiver* w = windows.count(name) ? windows[name] : nullptr;
        if (verb == "quit") {
            PostQuitMessage(0);
        } else if (!w) {
            Say("unknown " + line);
            return 0;
        } else if (verb == "unregister") {
            UnregisterFromRelay(w);
        } else if (verb == "register") {
            RegisterWithRelay(w, channel);
        } else if (verb == "destroy") {
            w->DestroyWindow();
        } else {
            Say("unknown " + line);
            return 0;
        }
        Say("done " + line);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCommandWindow, CRelayReceiver)
    ON_MESSAGE(WM_PEER_COMMAND, OnPeerCommand)
END_MESSAGE_MAP()

int Receive() {
    CRelayReceiver patient, lab;
    CCommandWindow commands;
    if (!patient.Make() || !lab.Make() || !commands.Make()) return 2;
    commands.windows = {{"patient", &patient}, {"lab", &lab}};
    for (auto& [name, w] : commands.windows) {
        w->onReceive = [name = name](const RelayDelivery& d) {
            Say(name + " " + std::to_string((long long)d.kind) + " " + std::to_string(d.data.size()) + " " +
                RelayHex(d.data.data(), d.data.size()) + (d.onUiThread ? " ui" : " worker"));
        };
    }
    RegisterWithRelay(&patient, RELAY_CHANNEL_PATIENT);
    RegisterWithRelay(&lab, RELAY_CHANNEL_LAB);
    Say("ready");
    HWND target = commands.GetSafeHwnd();
    // a send from this thread runs the command on the user-interface thread
    std::thread reader([target] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.empty()) continue;
            ::SendMessage(target, WM_PEER_COMMAND, 0, (LPARAM)&line);
            if (line == "quit") return;
        }
        std::string quit = "quit";
        ::SendMessage(target, WM_PEER_COMMAND, 0, (LPARAM)&quit);
    });
    QCoreApplication::exec();
    reader.join();
    return 0;
}

int Send() {
    if (!FindRelayWindow()) return 2;
    Say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string record = RelayUnhex(line);
        SendToRelay(nullptr, record.data(), (int)record.size());
        Say("sent " + std::to_string(record.size()));
    }
    return 0;
}

int Start() {
    mexor_msgbox::SetScripted(true);
    int result = StartRelay();
    for (const CString& text : mexor_msgbox::Texts()) Say(std::string("box ") + text.GetString());
    Say("result " + std::to_string(result));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "receive") return Receive();
    if (mode == "start") return Start();
    if (mode == "send") return Send();
    std::fprintf(stderr, "usage: relay_peer receive|start|send\n");
    return 2;
}
