#pragma once
// The analyser drivers by CIHAZ_TIP: one row per type with its class, the
// step Start takes after the link is open and what "Tüp Gönder" does. A
// type without a row gets no driver and no console row.
class COnline;

struct COnlineDriverKind {
    int type;
    COnline* (*create)();
    int tcpServerMode;                     // 1: the link is a listening TCP socket
    void (*afterStart)(COnline* driver);   // null: none
    // A sample number sent to the analyser; null: the number is taken and
    // nothing more done. Refused while the driver is busy.
    void (*sendTube)(COnline* driver, int number);
};

// The row of a type; null for a type without a driver.
const COnlineDriverKind* FindDriverKind(int type);
