-- Laboratory samples and results: the tube types a sample is taken in.
-- BECKMAN_TIP names the tube to the analysers; ETIKET is the label's text.

CREATE TABLE LAB_TUPLERI (
    TUP_ID INT NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL,
    BECKMAN_TIP VARCHAR(20) NULL,
    ETIKET VARCHAR(50) NULL
)
GO

-- A sample: (ORNEK_ID, BIRIM_KOD) within a unit, ID the system-wide sample
-- number; HASTA_ID its patient.
CREATE TABLE LAB_ORNEKLERI (
    ORNEK_ID INT NOT NULL,
    BIRIM_KOD VARCHAR(3) NOT NULL,
    ID INT NULL,
    HASTA_ID INT NULL,
    CONSTRAINT PK_LAB_ORNEKLERI PRIMARY KEY (ORNEK_ID, BIRIM_KOD)
)
GO
CREATE INDEX IDX_LAB_ORNEKLERI_HASTA ON LAB_ORNEKLERI (HASTA_ID)
GO
