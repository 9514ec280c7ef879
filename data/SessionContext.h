#pragma once
// Who is working, in which unit, on which database, with which site
// parameters. The main program's login fills it once; MexorDLL and ZEZA get
// its address under the member name "MEXORAPP" and read the fields by name.
// One definition for all four deliverables: the order and kind of the fields
// is an interface between them.
#include "platform/base/AfxBase.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class CSessionContext {
public:
    int32_t MUAYENE_KODID = 0;
    int32_t MUAYENE_SERVISID = 0;
    int32_t DIS_KODID = 0;
    int32_t DIS_SERVISID = 0;
    int32_t SEVK_KODID = 0;
    int32_t SEVK_SERVISID = 0;
    CString MEXOR;
    CString SOCKETSERVER;
    int32_t SERVER = 0;
    int32_t Reserved = 0;
    CString ServerBirimKod;   // the database's own unit; "000" is the directorate
    CString SIRALAMA_SEKLI;
    CString UserName;         // as typed at login
    CString Password;         // as typed at login; kept in memory only
    CString DataSourceName;
    CString BIRIM_KOD;        // the user's working unit
    CString BIRIM_ADI;
    int32_t GRUP_ID = 0;
    int32_t ILCE_ID = 0;
    int32_t MAHALLE_ID = 0;
    int32_t ASI_YAPILMADAN_MUAYENE_OLAMASIN = 0;
    int32_t BEBEK_IZLEM_ZORUNLU = 0;
    int32_t KADIN_IZLEM_ZORUNLU = 0;

    // The menu commands the login allowed the user (data/CommandRights.h
    // answers from them); after the fields above, which the libraries read
    // by position in the original.
    int32_t AllCommands = 0;                // the administrator: every command
    std::vector<int32_t> AllowedCommands;   // sorted
};

// A text or a pointer does not fit the original's 32-bit slots on 64-bit
// Linux, so the libraries read named members of this one definition; these
// pin the order and the kinds so the deliverables cannot drift apart.
static_assert(std::is_standard_layout<CSessionContext>::value, "plain record");
static_assert(std::is_same<decltype(CSessionContext::MUAYENE_KODID), int32_t>::value, "kind");
static_assert(std::is_same<decltype(CSessionContext::MEXOR), CString>::value, "kind");
static_assert(std::is_same<decltype(CSessionContext::SERVER), int32_t>::value, "kind");
static_assert(std::is_same<decltype(CSessionContext::ServerBirimKod), CString>::value, "kind");
static_assert(std::is_same<decltype(CSessionContext::GRUP_ID), int32_t>::value, "kind");
static_assert(std::is_same<decltype(CSessionContext::KADIN_IZLEM_ZORUNLU), int32_t>::value, "kind");
static_assert(offsetof(CSessionContext, MUAYENE_KODID) == 0, "order");
static_assert(offsetof(CSessionContext, SEVK_SERVISID) < offsetof(CSessionContext, MEXOR), "order");
static_assert(offsetof(CSessionContext, SOCKETSERVER) < offsetof(CSessionContext, SERVER), "order");
static_assert(offsetof(CSessionContext, Reserved) < offsetof(CSessionContext, ServerBirimKod), "order");
static_assert(offsetof(CSessionContext, SIRALAMA_SEKLI) < offsetof(CSessionContext, UserName), "order");
static_assert(offsetof(CSessionContext, DataSourceName) < offsetof(CSessionContext, BIRIM_KOD), "order");
static_assert(offsetof(CSessionContext, BIRIM_ADI) < offsetof(CSessionContext, GRUP_ID), "order");
static_assert(offsetof(CSessionContext, MAHALLE_ID) < offsetof(CSessionContext, ASI_YAPILMADAN_MUAYENE_OLAMASIN), "order");
static_assert(offsetof(CSessionContext, BEBEK_IZLEM_ZORUNLU) < offsetof(CSessionContext, KADIN_IZLEM_ZORUNLU), "order");
static_assert(offsetof(CSessionContext, KADIN_IZLEM_ZORUNLU) < offsetof(CSessionContext, AllCommands), "order");
