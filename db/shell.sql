-- Application shell, login and administration: the users of the system, one
-- row per user and unit, checked by the login.

CREATE TABLE GRUP_BIRIM_USER (
    USERNAME VARCHAR(50) NOT NULL,
    PASSWORD VARCHAR(50) NULL,
    BIRIM_KOD VARCHAR(3) NULL,
    GRUP_ID INT NOT NULL DEFAULT -1
)
GO
CREATE INDEX IDX_USERNAME ON GRUP_BIRIM_USER (USERNAME)
GO
