#pragma once
// Ids of records that must stay unique across all sites: one counter per
// table in TABLEMAXID, with the database's unit code written after it.
#include "platform/base/AfxBase.h"

// The next id for a record of the table: counter 57 on the site "012" gives
// 57012, on the directorate ("000") 57000. 0 when no id could be drawn; the
// failure has then been recorded and shown, and the counter is as it was.
int GetNextId(LPCTSTR tableName);
