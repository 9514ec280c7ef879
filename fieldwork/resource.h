// Resource ids of ZEZA.
#pragma once

// The templates ZEZA adds to the host (document strings only: their frames
// show the host's menu).
#define IDR_EV_HALKI_TESPIT 1
#define IDR_NUFUS_TESPITI 2
