-- Patient admission: the queue counters, one row per doctor and day (the day
-- at 00:00:00), which GETSIRANO and the admission screen raise.

CREATE TABLE HASTA_FORM_SIRA (
    DOKTOR_ID INT NOT NULL,
    TARIH DATETIME NOT NULL,
    SIRANO INT NOT NULL,
    CONSTRAINT PK_HASTA_FORM_SIRA PRIMARY KEY CLUSTERED (DOKTOR_ID, TARIH)
)
GO
