#pragma once
// The districts of the province the general parameters name, as the
// definition screens offer them (item data ILCE_ID). Read afresh each time,
// not from the run's cache: the parameters' province and the districts are
// edited during the run.
#include "controls/FComboBox.h"

inline void FillParametreIlceleri(CFComboBox& combo, CAdoCtrl* ado) {
    combo.FillFromSql(ado,
                      "SELECT ILCE_ID, ADI FROM ILCELER IL (NOLOCK) , PARAMETRELER P (NOLOCK) "
                      "WHERE P.IL_ID = IL.IL_ID ",
                      TRUE);
}
