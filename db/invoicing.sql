-- Invoicing: bundles of patient files, the invoices made of them (or written
-- by hand) with their lines, the issuing offices, the withholding kinds, the
-- invoicing names of the main institutions, the price lists and the printed
-- form's layout. Amounts are MONEY. dbo.FIYATBUL_2 prices a service for a
-- main institution; the server's text of it is db/server/FIYATBUL_2.sql (the
-- embedded engine has its own body of it).

-- A bundle of patient files of one user and institution (KURUM_ID, SOZLESME_ID)
-- or of one doctor (PERSONEL_ID, the others 0). FATURA_ID: its invoice, NULL
-- or 0 while it has none.
CREATE TABLE BALYA (
    BALYA_ID INT IDENTITY(1,1) NOT NULL,
    KURUM_ID INT NULL,
    SOZLESME_ID INT NULL,
    PERSONEL_ID INT NULL,
    MAX_FORM INT NULL,
    FORM_SAY INT NOT NULL DEFAULT 0,
    USERNAME VARCHAR(50) NULL,
    FATURA_ID INT NULL,
    TARIH DATETIME NOT NULL DEFAULT GETDATE(),
    CONSTRAINT PK_BALYA PRIMARY KEY (BALYA_ID)
)
GO
-- The bundle screens name these indexes in their table hints.
CREATE INDEX IDX_TARIH ON BALYA (TARIH)
GO
CREATE INDEX IDX_FATURA ON BALYA (FATURA_ID)
GO
CREATE INDEX IDX_KURUM ON BALYA (KURUM_ID)
GO

-- The issuing offices of invoices, with what the printed invoice takes of them.
CREATE TABLE MUDURLUK (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ADI VARCHAR(200) NULL,
    TAHAKKUK_MEMURU VARCHAR(100) NULL,
    TAHAKKUK_MEMURU_UNVANI VARCHAR(100) NULL,
    VERGINO VARCHAR(50) NULL,
    HESAPNO VARCHAR(100) NULL
)
GO

-- The invoice headers. CARI_MUSTERI_TIP 'K' institution (KURUM_ID), 'P' a
-- doctor (PERSONEL_ID), 'H' a patient (HASTA_ID) in CARI_MUSTERI_ID;
-- CARI_MUSTERI_ADI the name typed on an invoice written by hand
-- (ELDEN_FATURA 'E'; NULL counts as 'H'). IPTAL_FLG 'H' is a valid invoice: a
-- cancelled one is deleted. The amounts are stored as the invoice shows them.
CREATE TABLE FATURA (
    FATURA_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TARIH DATETIME NULL,
    IPTAL_FLG VARCHAR(1) NULL DEFAULT 'H',
    MUDURLUK_ID INT NULL,
    CARI_MUSTERI_TIP VARCHAR(1) NULL,
    CARI_MUSTERI_ID INT NULL,
    CARI_MUSTERI_ADI VARCHAR(200) NULL,
    FAT_TUTAR MONEY NULL,
    FAT_KDV MONEY NULL,
    FAT_KDV_TEVKIFATI MONEY NULL,
    FAT_GENEL_TOPLAM MONEY NULL,
    KDV_ORANI INT NULL DEFAULT 0,
    KDV_TEVKIFATI_ID INT NULL DEFAULT 0,
    USERNAME VARCHAR(50) NULL,
    BALYA_ID INT NULL DEFAULT 0,
    ELDEN_FATURA VARCHAR(1) NULL
)
GO
-- The invoices of a period, and of one office's period (the invoice queries).
CREATE INDEX IDX_FATURA_TARIH ON FATURA (TARIH)
GO
CREATE INDEX IDX_FATURA_MUDURLUK_TARIH ON FATURA (MUDURLUK_ID, TARIH)
GO
-- The invoice lines: one per service line of a patient file (FORM_ID,
-- BIRIM_KOD, ITEM_ID of HASTA_FORM_ITEM), or per person (HASTA_DIGER) and
-- service of an invoice written by hand (BIRIM_KOD '000'). TUTAR is the
-- line's amount, quantity times unit price.
CREATE TABLE FATURA_ITEM (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FATURA_ID INT NOT NULL,
    KURUM_ID INT NULL,
    FORM_ID INT NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    ITEM_ID INT NULL,
    HIZMET_ID INT NULL,
    SERVIS_ID INT NULL,
    MIKTAR INT NULL,
    TARIH DATETIME NULL,
    UYGULAYAN_DOKTOR_ID INT NULL,
    ISTEYEN_DOKTOR_ID INT NULL,
    TUTAR MONEY NULL
)
GO
CREATE INDEX IDX_FATURA_ITEM_FATURA ON FATURA_ITEM (FATURA_ID)
GO
CREATE INDEX IDX_FATURA_ITEM_FORM ON FATURA_ITEM (FORM_ID, BIRIM_KOD)
GO

-- The kinds of VAT withholding: ORAN is the withheld share of the VAT.
CREATE TABLE FATURA_KDV_TEVKIFATI (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL,
    ORAN DECIMAL(9,4) NULL
)
GO

-- The name under which a main institution is invoiced for a contract
-- (IPTAL 'E': no longer offered).
CREATE TABLE DONER_KURUM_ADI (
    IDENTYID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ANA_KURUM_ID INT NULL,
    SOZLESME_ID INT NULL,
    ADI VARCHAR(200) NULL,
    IPTAL VARCHAR(1) NULL
)
GO
CREATE INDEX IDX_DONER_KURUM_ADI_KURUM ON DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID)
GO

-- People outside the patient register, on invoices written by hand.
CREATE TABLE HASTA_DIGER (
    FORM_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TCNO VARCHAR(11) NULL,
    SICILNO VARCHAR(50) NULL,
    ADI VARCHAR(50) NULL,
    SOYADI VARCHAR(50) NULL,
    TARIH DATETIME NULL,
    PROTOKOLNO VARCHAR(50) NULL,
    TESHIS_ID INT NULL
)
GO

-- The price lists: what a main institution (KURUM_ID is its ANA_KURUM_ID)
-- pays for a service. Nothing keeps a pair to one row: the lowest amount of
-- the pair prices it.
CREATE TABLE FIYAT_LISTESI (
    KURUM_ID INT NOT NULL,
    HIZMET_ID INT NOT NULL,
    KURUM_TUTAR MONEY NULL,
    SOZLESME_ID INT NULL DEFAULT 0
)
GO
CREATE INDEX IDX_FIYAT_LISTESI_KURUM_HIZMET ON FIYAT_LISTESI (KURUM_ID, HIZMET_ID)
GO

-- The printed invoice's form: the site's one layout, in character cells of
-- the invoice's font (X a column, Y a row); a position below 0 prints nothing.
CREATE TABLE FATURA_DIZAYN (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    KURUMADIX INT NULL,
    KURUMADIY INT NULL,
    FATURANOX INT NULL,
    FATURANOY INT NULL,
    FATURATARIHX INT NULL,
    FATURATARIHY INT NULL,
    TAHAKKUKMEMURUX INT NULL,
    TAHAKKUKMEMURUY INT NULL,
    VERGINOX INT NULL,
    VERGINOY INT NULL,
    SATIRY INT NULL,
    SATIRX INT NULL,
    KODX INT NULL,
    ADIX INT NULL,
    MIKTARX INT NULL,
    FIYATX INT NULL,
    TUTARX INT NULL,
    BIRSAYFADAKI_TOPLAM_SATIR_SAYISI INT NULL,
    GENELTOPLAMX INT NULL,
    GENELTOPLAMY INT NULL,
    KURUMADI2X INT NULL,
    KURUMADI2Y INT NULL,
    FATURANO2X INT NULL,
    FATURANO2Y INT NULL,
    FATURATARIH2X INT NULL,
    FATURATARIH2Y INT NULL,
    GENELTOPLAM2X INT NULL,
    GENELTOPLAM2Y INT NULL,
    HAZIRLAYANX INT NULL,
    HAZIRLAYANY INT NULL,
    YAZIILEX INT NULL,
    YAZIILEY INT NULL
)
GO
