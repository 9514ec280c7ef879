#pragma once
// Event records handed to the workstation's relay program, which delivers them
// to the windows registered under the record's channel (the doctors' waiting
// lists, the sample-tracking screen). With no relay running every call here
// does nothing and shows nothing.
#include "platform/base/AfxBase.h"
#include "platform/afx/Messages.h"

#include <cstddef>
#include <cstdint>

class CWnd;

// Channels the receiving screens register under.
enum { RELAY_CHANNEL_LAB = 1, RELAY_CHANNEL_PATIENT = 2 };
// Operations of a service-line event.
enum { RELAY_LINE_ADDED = 1, RELAY_LINE_REMOVED = 2, RELAY_LINE_CHANGED = 3 };

// Both records are little-endian on the wire, with no padding: the relay
// copies them byte for byte to the receivers.
#pragma pack(push, 4)
struct RelayPatientEvent {
    int32_t Channel;            // RELAY_CHANNEL_PATIENT
    char UnitCode[4];           // three characters and a zero
    int32_t HASTA_ID;
    int32_t FORM_ID;
    int32_t ITEM_ID;
    int32_t HIZMET_ID;
    int32_t SERVIS_ID;
    int32_t UYGULAYAN_DOKTOR_ID;
    double EventDate;           // OLE automation date: the day the line belongs to
    int32_t EventDateStatus;    // 0 valid, 1 invalid, 2 null
    int32_t Operation;          // RELAY_LINE_*
};

struct RelayLabEvent {
    int32_t Channel;            // RELAY_CHANNEL_LAB
    char UnitCode[4];
    int32_t SampleId;
    int32_t Param1;
    int32_t Param2;
    int32_t Param3;
};
#pragma pack(pop)

static_assert(sizeof(RelayPatientEvent) == 48, "RelayPatientEvent is 48 bytes");
static_assert(offsetof(RelayPatientEvent, UnitCode) == 4, "layout");
static_assert(offsetof(RelayPatientEvent, UYGULAYAN_DOKTOR_ID) == 28, "layout");
static_assert(offsetof(RelayPatientEvent, EventDate) == 32, "layout");
static_assert(offsetof(RelayPatientEvent, EventDateStatus) == 40, "layout");
static_assert(offsetof(RelayPatientEvent, Operation) == 44, "layout");
static_assert(sizeof(RelayLabEvent) == 24, "RelayLabEvent is 24 bytes");
static_assert(offsetof(RelayLabEvent, SampleId) == 8, "layout");
static_assert(offsetof(RelayLabEvent, Param3) == 20, "layout");

// The relay's receiving end (this process's link to it, not a window), or
// null when no relay listens.
HWND FindRelayWindow();
// Sends one record (48 or 24 bytes); the first argument is not used.
void SendToRelay(void* context, const void* record, int size);
void RegisterWithRelay(CWnd* dialog, int channel);
void UnregisterFromRelay(CWnd* dialog);
void SendRelayControl();
// A relay that listens: its process id (64-bit: an id, not its window's
// handle); one started from the program's folder: 1 once it listens; else 0
// after "Socket Yüklenemedi".
int StartRelay();
