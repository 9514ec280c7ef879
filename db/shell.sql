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
