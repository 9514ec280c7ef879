-- Laboratory definitions: the sub-parameters of a test (a blood count's WBC,
-- RBC, ...), each with its limits and the name analysers report it under.
-- IPTAL_FLG_STR 'E' is cancelled on the definition screen; IPTAL_FLG 1 is
-- what the other screens read as cancelled. Rows are never deleted.
CREATE TABLE LAB_HASHIZ_ALTGRUP (
    ALT_GRUP_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    HIZMET_KOD_ID INT NULL,
    SERVIS_ID INT NULL,
    ADI VARCHAR(100) NULL,
    SIRA INT NULL,
    E_MIN VARCHAR(50) NULL,
    E_MAX VARCHAR(50) NULL,
    K_MIN VARCHAR(50) NULL,
    K_MAX VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    BIRIM VARCHAR(50) NULL,
    NORMAL_TEXT VARCHAR(500) NULL,
    SISTEM_ADI VARCHAR(100) NULL,
    DEFAULT_DEGER TEXT NULL,
    IPTAL_FLG_STR VARCHAR(1) NULL,
    IPTAL_FLG INT NULL,
    HIZLI_GIRIS_TEXT_ID INT NULL
)
GO
CREATE INDEX IDX_LAB_HASHIZ_ALTGRUP_HIZMET ON LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SIRA)
GO
