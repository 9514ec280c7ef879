// Dialog classes registered for templates: found by the module's own handle,
// gone with their registration.
#include "platform/afx/Dialog.h"
#include "platform/afx/DialogClasses.h"
#include <gtest/gtest.h>

namespace {
class CKayitDlg : public CDialog {};
CDialog* MakeKayit() { return new CKayitDlg; }
}  // namespace

TEST(DialogClasses, FoundForTheirModulesTemplateWhileRegistered) {
    AfxDialogClass found;
    {
        AfxDialogClassRegistration r(MexorThisModule(), 4242, "CKayitDlg", MakeKayit);
        ASSERT_TRUE(AfxFindDialogClass(4242, MexorThisModule(), found));
        EXPECT_STREQ(found.className, "CKayitDlg");
        std::unique_ptr<CDialog> d(found.make());
        EXPECT_NE(dynamic_cast<CKayitDlg*>(d.get()), nullptr);
        EXPECT_FALSE(AfxFindDialogClass(4243, MexorThisModule(), found));
        // another module's template of the same number is not this one's
        EXPECT_FALSE(AfxFindDialogClass(4242, reinterpret_cast<HINSTANCE>(&found), found));
    }
    EXPECT_FALSE(AfxFindDialogClass(4242, MexorThisModule(), found));
}
