// The binders of this program's copy of data/ reach the real libraries
// through the module loader, as every deliverable does.
#include "data/DllVelkor.h"
#include "platform/system/System.h"
#include "data/FnkDll.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>

namespace {
class RealBinders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.Path().empty());
        m_root = m_temp.Path();
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
    }
    void TearDown() override {
        mexor_msgbox::SetScripted(false);
    }
    // VelkorDll's profile, where the installation keeps the database login.
    static CString VelkorProfile() { return mexor_profile::AppProfileFile("VELKOR", "Velkor"); }

    mexor_test::TempRoot m_temp{"mexor-binders"};
    std::string m_root;
};
}

TEST_F(RealBinders, GlobalValuesRoundTripThroughVelkorDll) {
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    CDllVelkor::SetGlobalValue("HASTANE_ADI", "ESKİ AD");
    CDllVelkor::SetGlobalValue("HASTANE_ADI", "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ");
    EXPECT_STREQ(CDllVelkor::GetGlobalValue("HASTANE_ADI"), "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ");
    EXPECT_TRUE(mexor_msgbox::Texts().empty());

    // names are exact: another letter case is a name nobody set
    EXPECT_TRUE(CDllVelkor::GetGlobalValue("hastane_adi").IsEmpty());
    // recorded through the failed-statement path first, then shown in a box of its own
    ASSERT_FALSE(mexor_msgbox::Texts().empty());
    EXPECT_STREQ(mexor_msgbox::Texts().back(), "hastane_adi Field Bilgisine Ulaşılamadı.Velkora Haber Veriniz");
}

TEST_F(RealBinders, ConnectionStringUsesTheInstallationsDatabaseLogin) {
    EXPECT_STREQ(CDllVelkor::GetConnectionString(),
                 "Provider=SQLOLEDB;Server=;Database=;User Id=VELKOR_USER;Password=;");

    ASSERT_TRUE(mexor_profile::WriteString(VelkorProfile(), "Database", "LoginName", "SITE_LOGIN"));
    ASSERT_TRUE(mexor_profile::WriteString(VelkorProfile(), "Database", "LoginPassword", "Kp9#x!2qLmz"));
    EXPECT_STREQ(CDllVelkor::GetConnectionString(),
                 "Provider=SQLOLEDB;Server=;Database=;User Id=SITE_LOGIN;Password=Kp9#x!2qLmz;");

    // the same profile answers GetRegister; an entry never written is empty
    EXPECT_STREQ(CDllVelkor::GetRegister("Database", "LoginName"), "SITE_LOGIN");
    EXPECT_TRUE(CDllVelkor::GetRegister("Database", "Yok").IsEmpty());
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}

// The exports without behaviour are there: a missing one would give 0.
TEST_F(RealBinders, EmptyExportsAnswerAsDefined) {
    EXPECT_EQ(CDllVelkor::MVCFunction(7), 1);
    EXPECT_EQ(CDllVelkor::WebServiceDotNet(7), 0);
    EXPECT_EQ(CDllVelkor::ConvertUTF8(7), 0);
    EXPECT_EQ(CDllVelkor::PdfToText(1, 2), 0);
    EXPECT_EQ(CDllVelkor::XmlImzala(1, 2, 3), 0);
}

// Outside the MexorDLL and VelkorDll copies the MexorDLL binder is silent,
// and the missing DATABASE library gives 0 without a word.
TEST_F(RealBinders, FnkDllLoadsTheBuiltLibrariesAndIsSilentAboutMissingOnes) {
    EXPECT_EQ(CFnkDll::DatabaseFormCagir("STRIPT", nullptr), 0);
    EXPECT_EQ(CFnkDll::DatabaseFormCagir("SaglikOcagiServer", nullptr), 0);
    EXPECT_EQ(g_hDatabaseDll.load(), nullptr);

    EXPECT_TRUE(CFnkDll::LoadMexorDll()) << GetModuleLoadError().GetString();
    EXPECT_TRUE(CFnkDll::LoadZezaDll()) << GetModuleLoadError().GetString();
    HMODULE zeza = g_hZezaDll;
    // ZEZA answers FALSE to a form it does not know
    EXPECT_FALSE(CFnkDll::ZezaFormCagir("YokBoyleForm", nullptr));
    EXPECT_EQ(g_hZezaDll.load(), zeza);
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}
