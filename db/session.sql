-- Session services and generic screens: the departments, kept in the general
-- definition screen. TIP 'L' marks a laboratory department.

CREATE TABLE SERVIS (
    SERVIS_ID INT NOT NULL PRIMARY KEY,
    SERVIS_ADI VARCHAR(100) NULL,
    TIP VARCHAR(1) NULL
)
GO
