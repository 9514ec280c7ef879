-- Application shell, login and administration: the users of the system, one
-- row per user and unit, checked by the login, and the groups defined besides
-- the built-in roles.

-- PASSWORD holds a salted yescrypt hash ("$y$..."); a row still holding the
-- clear text (or NULL, an empty password) gets the hash at its first good login.
CREATE TABLE GRUP_BIRIM_USER (
    USERNAME VARCHAR(50) NOT NULL,
    PASSWORD VARCHAR(128) NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    GRUP_ID INT NOT NULL DEFAULT -1
)
GO
CREATE INDEX IDX_USERNAME ON GRUP_BIRIM_USER (USERNAME)
GO

-- Groups above 20, their ids drawn from TABLEMAXID ("GRUP_BIRIM").
CREATE TABLE GRUP_BIRIM (
    GRUP_ID INT NOT NULL PRIMARY KEY,
    GRUP_ADI VARCHAR(100) NULL
)
GO

-- Service definitions: the billable services with their type and price, and
-- the departments that perform each service. A service is cancelled
-- (IPTAL_FLG 'E'), never deleted. FIYATLANDIRMA_TURU 'A' asks for the
-- quantity when a line is added; the doctor settings tell the screens whether
-- the service wants a requesting and a performing doctor.
CREATE TABLE HIZMET_TURU (
    KOD_ID INT NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL
)
GO
CREATE TABLE HIZMETLER (
    KOD_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    KOD_TEXT VARCHAR(50) NULL,
    ADI VARCHAR(200) NULL,
    TUR_ID INT NULL,
    FIYATI MONEY NULL,
    FIYATLANDIRMA_TURU VARCHAR(1) NULL,
    ISTEYEN_DOKTOR VARCHAR(10) NULL,
    UYGULAYAN_DOKTOR VARCHAR(10) NULL,
    DIS_FORMU VARCHAR(1) NULL,
    IPTAL_FLG VARCHAR(1) NOT NULL DEFAULT 'H',
    HIZLI_GIRIS_TEXT_ID INT NULL,
    STOK_MALZEME_GRUP_ID INT NULL,
    -- a test's panic limits, kept by the laboratory's test definitions
    PANIK_MIN VARCHAR(50) NULL,
    PANIK_MAX VARCHAR(50) NULL,
    -- kept by the laboratory's tests per tube: results approved at once
    -- ('E'; NULL 'H'); the tube a service definition ties the test to
    OTOMATIK_ONAY VARCHAR(1) NULL,
    TUP_ID INT NULL,
    -- kept by the service definitions: the extra payment, points, income code
    -- (GELIR_KODLARI.ID, 0 for none), note, laboratory list, the doctor's
    -- invoicing and the performance approval (1/0), and the last writer
    EK_ODEME_TUTAR MONEY NULL,
    PUAN INT NULL,
    GELIR_KOD_ID INT NULL,
    ACIKLAMA VARCHAR(500) NULL,
    LAB_LISTE VARCHAR(50) NULL,
    DOKTORA_FATURA_EDILSIN INT NULL,
    PUAN_ICIN_ONAY_GEREKLI INT NULL,
    GSS_ISLEM_TIPI VARCHAR(50) NULL,
    USERNAME VARCHAR(50) NULL,
    UPDATE_TARIH DATETIME NULL,
    -- the test's short name on the laboratory's screens; empty: its name
    KISA_ADI VARCHAR(50) NULL
)
GO
-- Income codes a service is booked under; TIP 'H' marks the services' codes.
CREATE TABLE GELIR_KODLARI (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    KOD VARCHAR(20) NULL,
    ACIKLAMA VARCHAR(200) NULL,
    TIP VARCHAR(1) NULL
)
GO
-- A link is live until it is cancelled ('E'); only services with a live
-- link are offered for a patient's file.
CREATE TABLE SERVIS_HIZMET (
    SERVIS_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    IPTAL_FLG VARCHAR(1) NOT NULL DEFAULT 'H',
    -- the test's short name on the laboratory's printouts; empty: the service's name
    KISA_ADI VARCHAR(50) NULL,
    -- kept by the laboratory's test definitions: reference limits by sex,
    -- unit, tube, the order on printouts and the chemistry analyser's code
    -- of the test (BECKMAN_GONDER 'E' when it has one)
    E_MIN VARCHAR(50) NULL,
    E_MAX VARCHAR(50) NULL,
    K_MIN VARCHAR(50) NULL,
    K_MAX VARCHAR(50) NULL,
    BIRIM VARCHAR(50) NULL,
    TUP_ID INT NULL,
    SIRANO INT NULL,
    BECKMAN_KOD VARCHAR(50) NULL,
    BECKMAN_GONDER VARCHAR(1) NULL,
    CONSTRAINT PK_SERVIS_HIZMET PRIMARY KEY (SERVIS_ID, HIZMET_ID)
)
GO
-- The departments of a service.
CREATE INDEX IDX_SERVIS_HIZMET_HIZMET ON SERVIS_HIZMET (HIZMET_ID)
GO

-- Quick test groups: named sets of services, each item with the department
-- that performs it and the short name its check box shows.
CREATE TABLE HIZLI_TETKIKSEC_GRUP (
    GRUP_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GRUP_ADI VARCHAR(100) NULL
)
GO
CREATE TABLE HIZLI_TETKIKSEC_ITEM (
    ITEM_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GRUP_ID INT NOT NULL,
    SERVIS_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    KISA_ADI VARCHAR(50) NULL
)
GO
CREATE INDEX IDX_HIZLI_TETKIKSEC_ITEM_GRUP ON HIZLI_TETKIKSEC_ITEM (GRUP_ID)
GO

-- Menu rights: one row grants one screen (its menu command) to one group in
-- one unit; the login reads the user's group's rows of the user's unit.
CREATE TABLE GRUP_BIRIM_MENU (
    GRUP_ID INT NOT NULL,
    MENU_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL
)
GO
CREATE INDEX IDX_GRUP_BIRIM_MENU ON GRUP_BIRIM_MENU (GRUP_ID, BIRIM_KOD)
GO

-- Laboratory rights: users of the group may work with samples of the tube
-- from the health centre.
CREATE TABLE GRUP_LAB_YETKI2 (
    GRUP_ID INT NOT NULL,
    TUP_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL
)
GO
CREATE INDEX IDX_GRUP_LAB_YETKI2 ON GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID)
GO

-- Personal messages; the main window counts a user's unread ones (TARIH NULL).
CREATE TABLE MESAJ_GONDERME (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    USERNAME VARCHAR(50) NULL,
    GONDEREN VARCHAR(50) NULL,
    MESAJ TEXT NULL,
    GONDERME_TARIHI DATETIME NULL,
    TARIH DATETIME NULL
)
GO
CREATE INDEX IDX_MESAJ_GONDERME_USER ON MESAJ_GONDERME (USERNAME)
GO

-- Bulk messages: written on BASLAMA_TARIHI, seen until BITIS_TARIHI.
CREATE TABLE TOPLU_MESAJ (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    MESAJ TEXT NULL,
    BASLAMA_TARIHI DATETIME NULL,
    BITIS_TARIHI DATETIME NULL,
    MESAJ_USER VARCHAR(50) NULL
)
GO

-- Staff of the health centres: doctors and the other staff. PERSONEL_ID is a
-- TABLEMAXID counter ("PERSONEL"). SIFRE is the staff member's password for
-- the outside web service, kept as typed because it is sent on. AKTIF 'H' is
-- passive; AKTIF_DATE marks a temporary passive state for its half of the day.
-- USERNAME is the member's user in GRUP_BIRIM_USER, empty when he has none.
CREATE TABLE PERSONEL (
    PERSONEL_ID INT NOT NULL PRIMARY KEY,
    ADI VARCHAR(50) NULL,
    SOYADI VARCHAR(50) NULL,
    TC_NO VARCHAR(11) NULL,
    DIPLOMA_NO VARCHAR(50) NULL,
    SIFRE VARCHAR(50) NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    GOREV_DISINDA VARCHAR(1) NULL,
    DIS_DOKTORU VARCHAR(1) NULL,
    PRATISYEN_HEKIM VARCHAR(1) NULL,
    USERNAME VARCHAR(50) NULL,
    AKTIF VARCHAR(1) NULL,
    AKTIF_DATE DATETIME NULL,
    GOREVI VARCHAR(100) NULL,
    SUBE_ID INT NULL,
    BRANS_KODU VARCHAR(20) NULL
)
GO
CREATE INDEX IDX_PERSONEL_BIRIM ON PERSONEL (BIRIM_KOD)
GO
-- The branches of the personnel register, an outside table: only read here.
CREATE TABLE QTL_Birimler (
    InBirimID INT NOT NULL PRIMARY KEY,
    StBirimAdi VARCHAR(100) NULL
)
GO
