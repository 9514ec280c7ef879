-- Patient admission: the queue counters, one row per doctor and day (the day
-- at 00:00:00), which GETSIRANO raises; the server's text of the procedure is
-- db/server/GETSIRANO.sql (the embedded engine has its own body of it).

CREATE TABLE HASTA_FORM_SIRA (
    DOKTOR_ID INT NOT NULL,
    TARIH DATETIME NOT NULL,
    SIRANO INT NOT NULL,
    CONSTRAINT PK_HASTA_FORM_SIRA PRIMARY KEY CLUSTERED (DOKTOR_ID, TARIH)
)
GO

-- The patient files (visits), one row per file and unit; the admission screen
-- inserts them. The service lines of a file are written by the service-line
-- class of the shared library (CHizmet). FORM_TIP 'P' outpatient, 'A'
-- emergency (NULL counts as 'P'); ACIK_KAPALI 'A' open, 'K' closed (NULL
-- counts as closed).
CREATE TABLE HASTA_FORM (
    FORM_ID INT IDENTITY(1,1) NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    HASTA_ID INT NULL,
    TARIH DATETIME NULL,
    KURUM_ID INT NULL,
    SOZLESME_ID INT NULL,
    ACIK_KAPALI VARCHAR(1) NULL,
    -- the last time the file was opened or closed
    KAPAT_TARIH DATETIME NULL,
    DOKTOR_ID INT NULL,
    -- the emergency station, numbered from 1
    ISTASYON INT NULL,
    FORM_TIP VARCHAR(1) NULL,
    PROVIZYON_NO VARCHAR(50) NULL,
    PROVIZYON_TARIH DATETIME NULL,
    -- the accrual date
    TAHAKKUK DATETIME NULL,
    -- the invoicing bundle the file is in (0 or NULL: none), and when it was
    -- put there (kept when it is taken out)
    BALYA_ID INT NULL DEFAULT 0,
    BALYA_TARIH DATETIME NULL,
    -- the diagnosis and the preliminary diagnosis the laboratory's result
    -- entry shows with the patient
    TANI VARCHAR(500) NULL,
    ON_TANI VARCHAR(500) NULL,
    CONSTRAINT PK_HASTA_FORM PRIMARY KEY (BIRIM_KOD, FORM_ID)
)
GO
-- A patient's files, newest first (the list of a patient's files).
CREATE INDEX IDX_HASTA_FORM_HASTA ON HASTA_FORM (HASTA_ID, TARIH)
GO
-- The files of a bundle, and those of a period and unit; the bundle screens
-- name both in their table hints.
CREATE INDEX IDX_BALYA_ID ON HASTA_FORM (BALYA_ID)
GO
CREATE INDEX IDX_TARIH_BIRIM ON HASTA_FORM (TARIH, BIRIM_KOD)
GO
CREATE TABLE HASTA_FORM_ITEM (
    ITEM_ID INT IDENTITY(1,1) NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    FORM_ID INT NOT NULL,
    TARIH DATETIME NULL,
    UPDATE_TARIH DATETIME NULL,
    HIZMET_ID INT NULL,
    SERVIS_ID INT NULL,
    MIKTAR INT NULL,
    HIZMET_VERILDI INT NOT NULL DEFAULT 0,
    ISLEM_TARIHI DATETIME NULL,
    DISYAPISI VARCHAR(500) NULL,
    ISTEYEN_DOKTOR_ID INT NULL,
    UYGULAYAN_DOKTOR_ID INT NULL,
    TUTAR MONEY NULL,
    KURUM_TUTAR MONEY NULL,
    HASTA_TUTAR MONEY NULL,
    HASTA_EK_TUTAR MONEY NULL,
    USER_NAME VARCHAR(50) NULL,
    GIRIS_FORM VARCHAR(10) NULL,
    SIRANO INT NULL,
    -- A line is live until it is cancelled ('E').
    IPTAL_FLG VARCHAR(1) NOT NULL DEFAULT 'H',
    IPTAL_USER_NAME VARCHAR(50) NULL,
    IPTAL_TAR DATETIME NULL,
    -- the institution's invoice and the patient's payment of the line
    KURUM_FATURA_ID INT NULL,
    ODEME_YAPILDI VARCHAR(1) NULL,
    ODEME_NO INT NULL,
    -- a laboratory line's approval (set: approved)
    ONAY_TARIH DATETIME NULL,
    -- the discount on the patient's share, and the patient's invoice of the
    -- line (0: none)
    HASTA_INDIRIM MONEY NULL,
    HASTA_FATURA_ID INT NULL DEFAULT 0,
    CONSTRAINT PK_HASTA_FORM_ITEM PRIMARY KEY (BIRIM_KOD, FORM_ID, ITEM_ID)
)
GO
-- The lines of a period (the least-busy doctor counts today's lines).
CREATE INDEX IDX_TARIH ON HASTA_FORM_ITEM (TARIH)
GO

-- The doctor screen. A user works for his own doctor record (PERSONEL.USERNAME)
-- and for the doctors he is registered as secretary of.
CREATE TABLE DOKTOR_SEKRETERI (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DOKTOR_ID INT NOT NULL,
    USERNAME VARCHAR(50) NOT NULL
)
GO
CREATE INDEX IDX_DOKTOR_SEKRETERI_USERNAME ON DOKTOR_SEKRETERI (USERNAME)
GO
-- A doctor's request: the requested line (FORM_ITEM_ID) of the file, tied to
-- the examination line (DOKTOR_ITEM_ID) it was asked from.
CREATE TABLE DOKTOR_ISTEKLER (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    FORM_ID INT NOT NULL,
    DOKTOR_ITEM_ID INT NOT NULL,
    FORM_ITEM_ID INT NOT NULL
)
GO
CREATE INDEX IDX_DOKTOR_ISTEKLER_DOKTOR_ITEM ON DOKTOR_ISTEKLER (FORM_ID, BIRIM_KOD, DOKTOR_ITEM_ID)
GO
-- One row per examination line: complaint, treatment and referral.
CREATE TABLE DOKTOR_TANI_TEDAVI_SEVK (
    BIRIM_KOD VARCHAR(3) NOT NULL,
    FORM_ID INT NOT NULL,
    ITEM_ID INT NOT NULL,
    SIKAYET VARCHAR(MAX) NULL,
    TEDAVI VARCHAR(MAX) NULL,
    GSS_RECETE_TAKIP_NO VARCHAR(50) NULL,
    GEBELIK_DURUMU VARCHAR(1) NULL,
    SEVK_BOLUM_ID INT NULL,
    SEVK_NEDENI VARCHAR(500) NULL,
    SEVK_NOTLAR VARCHAR(2000) NULL,
    ESKI_HIZMET_ID INT NULL,
    GSS_SEVK_TAKIP_NO VARCHAR(50) NULL,
    CONSTRAINT PK_DOKTOR_TANI_TEDAVI_SEVK PRIMARY KEY (BIRIM_KOD, FORM_ID, ITEM_ID)
)
GO
-- The departments a patient is referred to (SEVK_BOLUM_ID above).
CREATE TABLE SEVK_BOLUMLERI (
    BOLUM_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    BOLUM_ADI VARCHAR(100) NULL
)
GO
-- A doctor's lines of a day: the waiting and examined lists.
CREATE INDEX IDX_HASTA_FORM_ITEM_DOKTOR_TARIH ON HASTA_FORM_ITEM (UYGULAYAN_DOKTOR_ID, TARIH)
GO
-- A note to the doctor about one file, one per file and unit; saving it again
-- replaces the text and stamps the server time.
CREATE TABLE DOKTOR_BILGILENDIRME_MESAJI (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FORM_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    MESAJ TEXT NULL,
    TARIH DATETIME NULL
)
GO
CREATE INDEX IDX_DOKTOR_BILGILENDIRME_FORM ON DOKTOR_BILGILENDIRME_MESAJI (BIRIM_KOD, FORM_ID)
GO
