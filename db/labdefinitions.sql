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

-- The laboratory's analysers. CIHAZ_TIP chooses the driver the analyser
-- console starts (1: none); AKTIF_PASIF 'A' active, 'P' passive. The COM_
-- columns, the TCP address and port and the log file are the connection
-- settings; STR_COMPORT is their summary as the console shows it.
CREATE TABLE CIHAZLAR (
    CIHAZ_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CIHAZ_ADI VARCHAR(100) NULL,
    CIHAZ_TIP INT NULL,
    CIHAZ_TIP_ADI VARCHAR(100) NULL,
    ORNEKBASLAMANUMARASI INT NULL,
    AKTIF_PASIF VARCHAR(1) NULL,
    COM_PORT VARCHAR(10) NULL,
    COM_BAUD INT NULL,
    COM_PARITY INT NULL,
    COM_STOPBIT INT NULL,
    COM_DATALENGTH INT NULL,
    -- bits: 1 DTR/DSR, 2 RTS/CTS, 4 XON/XOFF
    COM_FLOW_CONTROL INT NULL,
    LOG_DOSYASI VARCHAR(260) NULL,
    BAGLI_OLDUGU_BILGISAYAR VARCHAR(100) NULL,
    ONLINE_CIHAZ_IP VARCHAR(50) NULL,
    ONLINE_CIHAZ_PORT VARCHAR(10) NULL,
    STR_COMPORT VARCHAR(250) NULL
)
GO
-- The analysers the sample lists offer to filter by (the device set "SYSCIHAZ").
CREATE TABLE LAB_SISTEMDEKI_CIHAZLAR (
    CIHAZ_ID INT NOT NULL PRIMARY KEY
)
GO

-- The tests an analyser runs: its code for each (CIHAZ_KOD, KOD on the
-- chemistry screen), limits, unit, multiplier and formula as typed. GONDER
-- and CIHAZA_GONDER are one flag, written alike by every screen: 'E' orders
-- for the test go to the analyser.
CREATE TABLE CIHAZ_TETKIK (
    CIHAZ_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    CIHAZ_KOD VARCHAR(100) NULL,
    KOD VARCHAR(50) NULL,
    MIN VARCHAR(50) NULL,
    MAX VARCHAR(50) NULL,
    MIN_BAYAN VARCHAR(50) NULL,
    MAX_BAYAN VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    BIRIM VARCHAR(50) NULL,
    CARPAN VARCHAR(50) NULL,
    FORMUL VARCHAR(500) NULL,
    GONDER VARCHAR(1) NULL DEFAULT 'E',
    CIHAZA_GONDER VARCHAR(1) NULL DEFAULT 'E',
    CONSTRAINT PK_CIHAZ_TETKIK PRIMARY KEY (CIHAZ_ID, HIZMET_ID)
)
GO

-- The sub-groups of a test that an analyser reports, in SIRA order, each
-- with its own code and limits; AKTIF 'H' (or no row) passive.
CREATE TABLE CIHAZ_TETKIK_ALT_GRUP (
    CIHAZ_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    ALT_GRUP_ID INT NOT NULL,
    CIHAZ_KOD VARCHAR(100) NULL,
    SIRA INT NULL,
    MIN VARCHAR(50) NULL,
    MAX VARCHAR(50) NULL,
    MIN_BAYAN VARCHAR(50) NULL,
    MAX_BAYAN VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    BIRIM VARCHAR(50) NULL,
    AKTIF VARCHAR(1) NULL,
    CONSTRAINT PK_CIHAZ_TETKIK_ALT_GRUP PRIMARY KEY (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID)
)
GO

-- Reference lines of a test in words, with optional limits, per sex ('E',
-- 'K'); CIHAZ_ID and ALT_GRUP_ID 0 when they hold for any analyser and for
-- the whole test.
CREATE TABLE LAB_AYRINTILI_REFERANS_YENI (
    ITEM_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CIHAZ_ID INT NULL,
    KOD_ID INT NULL,
    ALT_GRUP_ID INT NULL,
    CINSIYET VARCHAR(1) NULL,
    TEXT VARCHAR(500) NULL,
    MIN VARCHAR(50) NULL,
    MAX VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_LAB_AYRINTILI_REFERANS_YENI ON LAB_AYRINTILI_REFERANS_YENI (KOD_ID, ALT_GRUP_ID, CIHAZ_ID)
GO

-- The result forms' reference lines of a test (ALT_GRUP_ID 0) or of one of
-- its sub-parameters, shown in place of a numeric range, in stored order.
CREATE TABLE LAB_AYRINTILI_REFERANS (
    ITEM_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    KOD_ID INT NULL,
    ALT_GRUP_ID INT NULL,
    TEXT VARCHAR(500) NULL
)
GO
CREATE INDEX IDX_LAB_AYRINTILI_REFERANS ON LAB_AYRINTILI_REFERANS (KOD_ID, ALT_GRUP_ID)
GO

-- The tubes an analyser works.
CREATE TABLE LAB_TUP_CIHAZ_ESLEME (
    TUP_ID INT NOT NULL,
    CIHAZ_ID INT NOT NULL
)
GO
CREATE INDEX IDX_LAB_TUP_CIHAZ_ESLEME ON LAB_TUP_CIHAZ_ESLEME (CIHAZ_ID, TUP_ID)
GO

-- The tests taken in a tube, in SIRANO order, with their limits as typed; a
-- test is in one tube at most.
CREATE TABLE LAB_TUP_HIZMET (
    TUP_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    SERVIS_ID INT NULL,
    SIRANO INT NULL,
    E_MIN VARCHAR(50) NULL,
    E_MAX VARCHAR(50) NULL,
    K_MIN VARCHAR(50) NULL,
    K_MAX VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    NORMAL_TEXT VARCHAR(500) NULL,
    BIRIM VARCHAR(50) NULL,
    SECIMLI_OLSUN INT NULL,
    CONSTRAINT PK_LAB_TUP_HIZMET PRIMARY KEY (TUP_ID, HIZMET_ID)
)
GO
CREATE INDEX IDX_LAB_TUP_HIZMET_HIZMET ON LAB_TUP_HIZMET (HIZMET_ID)
GO

-- Internal quality control: one row per measurement of a control material
-- (analyser, batch, level) for a test or one of its sub-groups (ALT_GRUP_ID,
-- 0 the whole test), from the drivers or typed in; values as reported.
-- TARIH is the insertion time, which the drivers do not give. DOF is the
-- corrective action recorded for the result.
CREATE TABLE LAB_CIHAZ_KALITE_KONTROL (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CIHAZ_ID INT NULL,
    HIZMET_ID INT NULL,
    ALT_GRUP_ID INT NULL DEFAULT 0,
    LOTNO VARCHAR(50) NULL,
    SEVIYE VARCHAR(50) NULL,
    BULGU VARCHAR(255) NULL,
    TARIH DATETIME NULL DEFAULT GETDATE(),
    DOF VARCHAR(2000) NULL,
    DOF_TARIH DATETIME NULL,
    DOF_USERNAME VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_LAB_CIHAZ_KALITE_KONTROL ON LAB_CIHAZ_KALITE_KONTROL (CIHAZ_ID, TARIH)
GO

-- The target mean and SD of a control material per test (ALT_GRUP_ID 0) or
-- sub-group, as typed (a decimal comma stays); replaced by delete and insert.
CREATE TABLE LAB_CIHAZ_KALITE_KONTROL_REFERANS (
    CIHAZ_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    ALT_GRUP_ID INT NOT NULL,
    LOTNO VARCHAR(50) NULL,
    SEVIYE VARCHAR(50) NULL,
    MEAN VARCHAR(50) NULL,
    SD VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_LAB_CIHAZ_KALITE_KONTROL_REFERANS ON LAB_CIHAZ_KALITE_KONTROL_REFERANS (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID)
GO

-- The tubes a sample is taken in, in SIRA order on the result screens, each
-- of a working group (0: none) and with its label text (ETIKET). A tube is
-- cancelled (IPTAL_FLG 'E'), never deleted; NULL is active. FORM_TIP is the
-- result form of its samples (0 free form, 1 auto-analyser, 2 hemogram, 1002
-- haemoglobin variants) and BECKMAN_TIP the chemistry analyser's sample
-- type: no screen writes either. SONUC_SURESI is in minutes.
CREATE TABLE LAB_TUPLERI (
    TUP_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL,
    ORNEK_TIPI VARCHAR(100) NULL,
    METERYAL VARCHAR(100) NULL,
    ETIKET VARCHAR(50) NULL,
    SIRA INT NULL,
    SONUC_SURESI INT NULL,
    CALISMA_GRUBU_ID INT NULL,
    SERVIS_ID INT NULL,
    IPTAL_FLG VARCHAR(1) NULL,
    FORM_TIP INT NULL,
    BECKMAN_TIP VARCHAR(20) NULL,
    -- 'E': a culture tube, whose results the microbiology form enters; no
    -- screen sets it
    KULTUR VARCHAR(1) NULL
)
GO

-- The laboratory's benches, each with its responsible staff member
-- (PERSONEL_ID, 0 for none). Deleted for real: tubes may keep an id that
-- is gone.
CREATE TABLE LAB_TUP_CALISMA_GRUBU (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL,
    SORUMLU_PERSONEL_ID INT NULL
)
GO

-- Reference limits of a test or sub-parameter (ALT_GRUP_ID, 0 the whole
-- test) by the patient's age, from YIL1/AY1/GUN1 to YIL2/AY2/GUN2, for men
-- and women, as typed. Nothing checks the bands.
CREATE TABLE LAB_YAS_REFERANS (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    HIZMET_ID INT NULL,
    ALT_GRUP_ID INT NULL,
    CIHAZ_ID INT NULL,
    YIL1 INT NULL,
    AY1 INT NULL,
    GUN1 INT NULL,
    YIL2 INT NULL,
    AY2 INT NULL,
    GUN2 INT NULL,
    E_MIN VARCHAR(50) NULL,
    E_MAX VARCHAR(50) NULL,
    K_MIN VARCHAR(50) NULL,
    K_MAX VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_LAB_YAS_REFERANS ON LAB_YAS_REFERANS (HIZMET_ID, ALT_GRUP_ID, CIHAZ_ID)
GO

-- The verdicts of an ELISA test's values: a value between MIN and MAX (each
-- bound inside when its _DAHIL is 1) gets SONUC; the first rule by ID wins.
CREATE TABLE LAB_ELISA_POZITIF_NEGATIF (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    HIZMET_ID INT NULL,
    MIN DECIMAL(18,2) NULL,
    MIN_DAHIL INT NULL,
    MAX DECIMAL(18,2) NULL,
    MAX_DAHIL INT NULL,
    SONUC VARCHAR(100) NULL
)
GO
CREATE INDEX IDX_LAB_ELISA_POZITIF_NEGATIF ON LAB_ELISA_POZITIF_NEGATIF (HIZMET_ID, ID)
GO

-- Microbiology: the bacteria groups, the microorganisms of each and the
-- antibiotic panel of each (a pair at most once, tested in ID order); the
-- antibiotics kept in the generic definition screen; the growth statuses,
-- whose first row means that something grew.
CREATE TABLE LAB_BAKTERI_GRUPLARI (
    GRUP_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GRUP_ADI VARCHAR(100) NULL
)
GO
CREATE TABLE LAB_MIKROORGANIZMALAR (
    MIKROORGANIZMA_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    MIKROORGANIZMA_ADI VARCHAR(150) NULL,
    GRUP_ID INT NULL
)
GO
CREATE INDEX IDX_LAB_MIKROORGANIZMALAR_GRUP ON LAB_MIKROORGANIZMALAR (GRUP_ID)
GO
CREATE TABLE LAB_ANTIBIYOTIK (
    ANTIBIYOTIK_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ANTIBIYOTIK_ADI VARCHAR(150) NULL
)
GO
CREATE TABLE LAB_BAKTERI_ANTIBIYOTIK (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GRUP_ID INT NOT NULL,
    ANTIBIYOTIK_ID INT NOT NULL
)
GO
CREATE UNIQUE INDEX IDX_LAB_BAKTERI_ANTIBIYOTIK ON LAB_BAKTERI_ANTIBIYOTIK (GRUP_ID, ANTIBIYOTIK_ID)
GO
CREATE TABLE LAB_MIKRO_SONUC (
    SONUC_ID INT NOT NULL PRIMARY KEY,
    SONUC_ADI VARCHAR(100) NULL
)
GO
