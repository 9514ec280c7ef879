// The fixture library's class for its first dialog: dlgrender builds the
// template through it too, and the picture shows what OnInitDialog wrote.
#include "platform/afx/DialogClasses.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/tests/ResourceFixture.h"

namespace {
class CFixtureDlg : public CDialog {
public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_NAME, "YILMAZ AYŞE");
        return TRUE;
    }
};
CDialog* Make() { return new CFixtureDlg; }
const AfxDialogClassRegistration s_fixture(MexorThisModule(), IDD_FIXTURE, "CFixtureDlg", Make);
}  // namespace
