-- Laboratory samples and results. The tubes a sample is taken in are the
-- laboratory definitions' (LAB_TUPLERI, labdefinitions.sql).

-- A sample: (ORNEK_ID, BIRIM_KOD) within a unit, ID the system-wide sample
-- number (a LAB_ORNEKLERI_ID identity) that the tube label carries; HASTA_ID
-- its patient. One row per tube of a file, written at sample taking.
CREATE TABLE LAB_ORNEKLERI (
    ORNEK_ID INT IDENTITY(1,1) NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    ID INT NULL,
    HASTA_ID INT NULL,
    FORM_ID INT NULL,
    TUP_ID INT NULL,
    KURUM_ID INT NULL,
    ISTEYEN_DOKTOR_ID INT NULL,
    ISTEYEN_SERVIS_ID INT NULL,
    -- the laboratory that works the sample (its SERVIS_HIZMET rows name the tests)
    LABORATUAR_ID INT NULL,
    KABUL_TARIHI DATETIME NULL,
    -- taken from the patient, then handed over to the laboratory
    ALINDI_TARIH DATETIME NULL,
    ALINDI_USER VARCHAR(50) NULL,
    TESLIM_TARIH DATETIME NULL,
    TESLIM_USER VARCHAR(50) NULL,
    -- received at the central laboratory
    MERKEZ_TESLIM_TARIHI DATETIME NULL,
    MERKEZ_TESLIM_KULLANICI VARCHAR(50) NULL,
    -- a pre-printed barcode bound to the sample (its LAB_ORNEKLERI_BARKOD row)
    BARKOD_NO INT NULL,
    ISLEME_ALINMA_TARIHI DATETIME NULL,
    -- set: approved, by ONAY_USER
    ONAY_TARIH DATETIME NULL,
    ONAY_USER VARCHAR(50) NULL,
    -- the sample's tests, and how many of them have a result
    HIZMET_SAYISI INT NULL,
    SONUCLANAN_SAYISI INT NULL,
    CIHAZ_ID INT NULL,
    LOG_ACKLM VARCHAR(500) NULL,
    -- 'E': printed; the result report's time
    YAZDIRILDI VARCHAR(1) NULL,
    RAPOR_TARIHI DATETIME NULL,
    -- a haemoglobin chromatogram: decimal points separated by ';'
    GRAFIK_VERI TEXT NULL,
    -- the hemogram form's notes
    ACIKLAMA VARCHAR(1000) NULL,
    -- thalassaemia state: letters of H, T, O, B, D, A, each at most once
    TALESEMI_DURUMU VARCHAR(10) NULL,
    CONSTRAINT PK_LAB_ORNEKLERI PRIMARY KEY (ORNEK_ID, BIRIM_KOD)
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_HASTA ON LAB_ORNEKLERI (HASTA_ID)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_FORM ON LAB_ORNEKLERI (BIRIM_KOD, FORM_ID)
GO
-- The tracking list's period, and the look-up of a scanned sample number.
CREATE INDEX IDX_LAB_ORNEKLERI_TESLIM ON LAB_ORNEKLERI (TESLIM_TARIH)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_ID ON LAB_ORNEKLERI (ID)
GO

-- The sample-number counter: one row per number drawn, the identity is the
-- number. Drawn outside the sample's transaction, so a number stays used.
CREATE TABLE LAB_ORNEKLERI_ID (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNAME VARCHAR(10) NULL
)
GO

-- One test of a sample. BULGU, BULGU2 and BULGU3 hold one result text in
-- pieces of 255 characters; a trimmed empty BULGU is no result yet.
CREATE TABLE LAB_ORNEKLERI_ITEM (
    ORNEKITEMID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ORNEK_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    NUMUNE_ID INT NULL,
    ITEM_ID INT NULL,
    SIRANO INT NULL,
    HIZMET_ID INT NULL,
    TUP_ID INT NULL,
    CIHAZ_ID INT NULL,
    HL VARCHAR(1) NULL,
    BULGU VARCHAR(255) NULL,
    BULGU2 VARCHAR(255) NULL,
    BULGU3 TEXT NULL,
    TEXT_BULGU TEXT NULL,
    NORMAL_TEXT VARCHAR(500) NULL,
    BIRIM VARCHAR(50) NULL,
    MINIMUM VARCHAR(50) NULL,
    MAXIMUM VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    -- the panic texts the result form built for the value
    PANIK_MESAJ VARCHAR(500) NULL,
    ISLEME_SAYISI INT NULL,
    RERUN VARCHAR(1) NULL,
    MIKTAR INT NULL,
    SONUC_TARIH DATETIME NULL,
    ONAY_USER VARCHAR(50) NULL,
    -- set: approved
    ONAY_TARIHI DATETIME NULL,
    DIS_KURUM_ID INT NULL,
    DIS_KURUM_GONDEREN_USERNAME VARCHAR(50) NULL,
    DIS_KURUMA_GONDERME_TARIHI DATETIME NULL,
    -- the general result entry's columns: the result before the last change,
    -- the chosen predefined comment, the panic flag ('H'/'L'), the analyser's
    -- error code, and who changed the result last, when and where
    ESKI_BULGU VARCHAR(255) NULL,
    ESKI_BULGU_TEXT TEXT NULL,
    SECIM_ACIKLAMA_ID INT NULL,
    PANIK VARCHAR(1) NULL,
    CIHAZ_ACIKLAMA VARCHAR(255) NULL,
    UPDATE_USER VARCHAR(50) NULL,
    UPDATE_TIME DATETIME NULL,
    UPDATE_HOST VARCHAR(100) NULL
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_ITEM_ORNEK ON LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD)
GO

-- One sub-parameter of a sample's test (a blood count's WBC, RBC, ...), by
-- its definition in LAB_HASHIZ_ALTGRUP; its result with limits and unit.
CREATE TABLE LAB_ORNEKLERI_ALTGRUP (
    ORNEK_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    HIZMET_ID INT NOT NULL,
    ALT_GRUP_ID INT NOT NULL,
    BULGU VARCHAR(255) NULL,
    BIRIM VARCHAR(50) NULL,
    MINIMUM VARCHAR(50) NULL,
    MAXIMUM VARCHAR(50) NULL,
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    PANIK_MESAJ VARCHAR(500) NULL,
    -- a haemoglobin peak's retention time and area
    TIME VARCHAR(50) NULL,
    AREA VARCHAR(50) NULL,
    -- the general result entry's columns, as on the test's item; AKTIF 'H'
    -- leaves the sub-parameter out of the trend chart
    TEXT_BULGU TEXT NULL,
    HL VARCHAR(1) NULL,
    PANIK VARCHAR(1) NULL,
    ESKI_BULGU VARCHAR(255) NULL,
    ESKI_BULGU_TEXT TEXT NULL,
    SECIM_ACIKLAMA_ID INT NULL,
    UPDATE_USER VARCHAR(50) NULL,
    UPDATE_TIME DATETIME NULL,
    UPDATE_HOST VARCHAR(100) NULL,
    AKTIF VARCHAR(1) NULL,
    CONSTRAINT PK_LAB_ORNEKLERI_ALTGRUP PRIMARY KEY (BIRIM_KOD, ORNEK_ID, HIZMET_ID, ALT_GRUP_ID)
)
GO

-- The results an analyser sent for a test (by its service line) and for a
-- sub-parameter, each with its time: the result entry's menu lists them.
-- Written outside this system.
CREATE TABLE LAB_ORNEKLERI_ITEM_HISTORY (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FORM_ITEM_ID INT NOT NULL,
    TARIH DATETIME NULL,
    BULGU VARCHAR(255) NULL
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_ITEM_HISTORY ON LAB_ORNEKLERI_ITEM_HISTORY (FORM_ITEM_ID)
GO
CREATE TABLE LAB_ORNEKLERI_ALTGRUP_HISTORY (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FORM_ITEM_ID INT NOT NULL,
    ALT_GRUP_ID INT NOT NULL,
    TARIH DATETIME NULL,
    BULGU VARCHAR(255) NULL
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_ALTGRUP_HISTORY ON LAB_ORNEKLERI_ALTGRUP_HISTORY (FORM_ITEM_ID, ALT_GRUP_ID)
GO

-- A further barcode number of a sample, by which analysers may name it.
CREATE TABLE LAB_ORNEKLERI_BARKOD (
    BARKOD_NO INT NOT NULL,
    ORNEK_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL
)
GO
-- A number binds one sample only.
CREATE UNIQUE INDEX IDX_LAB_ORNEKLERI_BARKOD_NO ON LAB_ORNEKLERI_BARKOD (BARKOD_NO)
GO
-- A specimen of a sample: its tests name it by NUMUNE_ID, and the per-test
-- tracking searches by its number.
CREATE TABLE LAB_ORNEKLERI_NUMUNE (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ORNEK_ID INT NOT NULL
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_NUMUNE_ORNEK ON LAB_ORNEKLERI_NUMUNE (ORNEK_ID)
GO
-- The tracking lists search a period of receipt.
CREATE INDEX IDX_LAB_ORNEKLERI_KABUL ON LAB_ORNEKLERI (KABUL_TARIHI)
GO
-- The directorate's queue: an approved sample's row ("L" and its ORNEK_ID)
-- for the process that carries results to the directorate, which lies
-- outside this system and alone reads and deletes the rows.
CREATE TABLE SERVER_SQL (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SQL_TEXT VARCHAR(4000) NULL,
    SEND_BIRIMKOD VARCHAR(3) NULL,
    TIP VARCHAR(1) NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    TABLENAME VARCHAR(100) NULL
)
GO
-- one row per sample that has a chromatogram picture
CREATE TABLE LAB_ORNEKLERI_GRAFIK (
    ORNEK_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    PRIMARY KEY (ORNEK_ID, BIRIM_KOD)
)
GO

-- A tube of a visit rejected for a reason; each rejection is a row of its
-- own and changes nothing in the sample rows.
CREATE TABLE LAB_NUMUNE_RED (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TUP_ID INT NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    FORM_ID INT NULL,
    RED_NEDENI VARCHAR(500) NULL,
    USERNAME VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_LAB_NUMUNE_RED_FORM ON LAB_NUMUNE_RED (BIRIM_KOD, FORM_ID)
GO

-- A culture's result per sample and tube (no unit code): the summary with
-- the growth status (LAB_MIKRO_SONUC), the microscopy, a description and
-- ESBL ('POZ', 'NEG' or empty); the organisms that grew; each organism's
-- antibiotics with their code (A susceptible, B intermediate, C resistant,
-- empty not given); the organism and antibiotic pairs the report leaves out.
CREATE TABLE LAB_ORNEKLERI_MIKRO_ACIKLAMA (
    ORNEK_ID INT NOT NULL,
    TUP_ID INT NOT NULL,
    SONUC_ID INT NULL,
    MIKROSKOBISI VARCHAR(2000) NULL,
    ACIKLAMA VARCHAR(2000) NULL,
    ESBL VARCHAR(3) NULL,
    CONSTRAINT PK_LAB_ORNEKLERI_MIKRO_ACIKLAMA PRIMARY KEY (ORNEK_ID, TUP_ID)
)
GO
CREATE TABLE LAB_ORNEKLERI_MIKROORGANIZMA (
    MIKRO_IDENTYID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ORNEK_ID INT NOT NULL,
    TUP_ID INT NOT NULL,
    MIKROORGANIZMA_ID INT NOT NULL,
    KOLONI VARCHAR(500) NULL,
    ACIKLAMA VARCHAR(1000) NULL
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_MIKROORGANIZMA ON LAB_ORNEKLERI_MIKROORGANIZMA (ORNEK_ID, TUP_ID)
GO
CREATE TABLE LAB_ORNEKLERI_MIKRO_ANTI (
    MIKRO_IDENTYID INT NOT NULL,
    ANTIBIYOTIK_ID INT NOT NULL,
    DURUM VARCHAR(1) NULL,
    CONSTRAINT PK_LAB_ORNEKLERI_MIKRO_ANTI PRIMARY KEY (MIKRO_IDENTYID, ANTIBIYOTIK_ID)
)
GO
CREATE TABLE LAB_MIKRO_ANTI_GOSTERME (
    ORNEK_ID INT NOT NULL,
    TUP_ID INT NOT NULL,
    MIKROORGANIZMA_ID INT NOT NULL,
    ANTIBIYOTIK_ID INT NOT NULL
)
GO
CREATE INDEX IDX_LAB_MIKRO_ANTI_GOSTERME ON LAB_MIKRO_ANTI_GOSTERME (ORNEK_ID, TUP_ID)
GO

-- Predefined comments of a test (ALT_GRUP_ID 0) or sub-parameter, offered by
-- the comment picker; IPTAL_FLG 1 withdrawn, never deleted.
CREATE TABLE LAB_HIZMET_ACIKLAMA (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    HIZMET_ID INT NULL,
    ALT_GRUP_ID INT NULL,
    ADI VARCHAR(500) NULL,
    IPTAL_FLG INT NULL
)
GO
CREATE INDEX IDX_LAB_HIZMET_ACIKLAMA ON LAB_HIZMET_ACIKLAMA (HIZMET_ID, ALT_GRUP_ID)
GO

-- Panic values reported to the doctor for a visit's test; the database
-- stamps the time and the workstation.
CREATE TABLE LAB_PANIK_BILDIRIM (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FORM_ID INT NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    HIZMET_ID INT NULL,
    ACIKLAMA VARCHAR(500) NULL,
    KULLANICI VARCHAR(50) NULL,
    TARIH DATETIME NULL DEFAULT GETDATE(),
    INSERT_PC VARCHAR(100) NULL DEFAULT HOST_NAME()
)
GO
CREATE INDEX IDX_LAB_PANIK_BILDIRIM_FORM ON LAB_PANIK_BILDIRIM (BIRIM_KOD, FORM_ID)
GO
