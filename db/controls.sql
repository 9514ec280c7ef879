-- Controls, report grid and printing: the text templates users save under a
-- name, per template type (the calling screen) and user.

CREATE TABLE SABLON_ACIKLAMA (
    SABLON_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SABLON_TIP VARCHAR(50) NULL,
    USERNAME VARCHAR(50) NULL,
    SABLON_ADI VARCHAR(100) NULL,
    ACIKLAMA TEXT NULL
)
GO
-- The choice lists one user's templates of one type.
CREATE INDEX IDX_SABLON_TIP_USERNAME ON SABLON_ACIKLAMA (SABLON_TIP, USERNAME)
GO
-- Quick-entry texts: a text of lines offered by the quick-entry editor of a
-- report list cell. A test (service, HIZMETLER in shell.sql) and a laboratory
-- sub-parameter (LAB_HASHIZ_ALTGRUP in labdefinitions.sql) name the text
-- they offer.
CREATE TABLE HIZLI_GIRIS_TEXT (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TEXT TEXT NULL
)
GO
-- Stock-material groups, offered under the screen key "STOK_MALZEME_GRUP";
-- a service names its group in HIZMETLER.STOK_MALZEME_GRUP_ID (0: none,
-- shell.sql).
CREATE TABLE STOK_MALZEME_GRUP (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    KODU VARCHAR(50) NULL,
    ADI VARCHAR(100) NULL
)
GO
