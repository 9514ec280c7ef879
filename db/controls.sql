-- Controls, report grid and printing: the text templates users save under a
-- name, per template type (the calling screen) and user.

CREATE TABLE SABLON_ACIKLAMA (
    SABLON_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SABLON_TIP VARCHAR(50) NULL,
    USERNAME VARCHAR(50) NULL,
    SABLON_ADI VARCHAR(100) NULL,
    ACIKLAMA TEXT NULL
)
GO
-- The choice lists one user's templates of one type.
CREATE INDEX IDX_SABLON_TIP_USERNAME ON SABLON_ACIKLAMA (SABLON_TIP, USERNAME)
GO
