// Resource ids of the shared controls, compiled into every deliverable. They
// stay clear of the ids the deliverables' own screens use.
#pragma once

// The stand-in of a screen that is not in this version yet.
#define IDD_PENDING_SCREEN 30500
#define IDC_PENDING_SCREEN_TEXT 30501
