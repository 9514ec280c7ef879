-- Session services and generic screens: the departments, kept in the general
-- definition screen. TIP 'L' marks a laboratory department; a department is
-- cancelled (IPTAL_FLG 'E'), and SERVIS_DEPARTMAN 'S' marks the departments
-- a service can be linked to.

CREATE TABLE SERVIS (
    SERVIS_ID INT NOT NULL PRIMARY KEY,
    SERVIS_ADI VARCHAR(100) NULL,
    TIP VARCHAR(1) NULL,
    IPTAL_FLG VARCHAR(1) NULL DEFAULT 'H',
    SERVIS_DEPARTMAN VARCHAR(1) NULL,
    TELEFON VARCHAR(50) NULL,
    -- the unit group (SERVIS_GRUP) the laboratory's lists filter by
    SERVIS_GRUP_ID INT NULL
)
GO
