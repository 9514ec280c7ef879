// The error dialog as dlgrender shows it: through its class, with a failed
// statement's message and detail, so the picture has the colours and the
// tidied texts OnInitDialog gives them.
#include "HataGoster.h"
#include "platform/afx/DialogClasses.h"

namespace {
CDialog* MakeForPicture() {
    return new CHataGoster(
        "Hasta kaydı yazılamadı.\r\nKayıt işlemi tamamlanamadı; lütfen bilgi işlem birimine bildiriniz.",
        "Cannot insert the value NULL into column 'HASTA_ADI', table 'HASTA'; column does not allow nulls. "
        "INSERT fails.\r\n\r\nINSERT INTO HASTA (HASTA_NO, HASTA_ADI, BIRIM_KOD) VALUES (1042, NULL, '000')");
}
const AfxDialogClassRegistration s_picture(MexorThisModule(), IDD_HATA_GOSTER, "CHataGoster", MakeForPicture);
}  // namespace
