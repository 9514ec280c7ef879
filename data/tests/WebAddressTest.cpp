// The parts of web addresses the web-service dialogs read.
#include "data/WebAddress.h"
#include <gtest/gtest.h>

using namespace web_address;

TEST(WebAddress, CredentialsHostAndTheAddressShownAndSent) {
    struct Case {
        const char* address;
        const char* shown;
        const char* sent;
        const char* host;
        BOOL credentials;
        const char* user;
        const char* password;
    } cases[] = {
        {"https://medula:gizli@ws.example.gov.tr/servis", "https://@ws.example.gov.tr/servis",
         "https://ws.example.gov.tr/servis", "ws.example.gov.tr", TRUE, "medula", "gizli"},
        {"http://us%40er:p%3Ass@127.0.0.1:8080/a/b", "http://@127.0.0.1:8080/a/b", "http://127.0.0.1:8080/a/b",
         "127.0.0.1:8080", TRUE, "us%40er", "p%3Ass"},
        {"http://127.0.0.1:8080/ws", "http://127.0.0.1:8080/ws", "http://127.0.0.1:8080/ws", "127.0.0.1:8080", FALSE,
         "", ""},
        // an at sign in the path is no credentials
        {"http://host/ara?posta=a@b.tr", "http://host/ara?posta=a@b.tr", "http://host/ara?posta=a@b.tr", "host", FALSE,
         "", ""},
        // no "/" after the host: no host
        {"http://medula:gizli@127.0.0.1:8080", "http://@127.0.0.1:8080", "http://127.0.0.1:8080", "", TRUE, "medula",
         "gizli"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "http://127.0.0.1:8080", "", FALSE, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WithoutCredentials(c.address), c.shown);
        EXPECT_EQ(AddressToSend(c.address), c.sent);
        EXPECT_EQ(HostOf(c.address), c.host);
        CString user, password;
        EXPECT_EQ(CredentialsOf(c.address, user, password), c.credentials);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, c.password);
    }
}

TEST(WebAddress, DecodersTakeWhatTheyKnowAndKeepOrSkipTheRest) {
    EXPECT_EQ(PercentDecoded("us%40er%3a%zz%4"), "us@er:%zz%4");
    // "Gül" in UTF-8, broken by a line break and characters outside the alphabet
    EXPECT_EQ(Base64Decoded("R8O8\r\n*b#A=="), CString("G\xC3\xBCl"));
    EXPECT_EQ(Base64Decoded(""), "");
}
