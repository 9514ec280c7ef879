-- Laboratory samples and results: the tube types a sample is taken in.
-- BECKMAN_TIP names the tube to the analysers; ETIKET is the label's text.

CREATE TABLE LAB_TUPLERI (
    TUP_ID INT NOT NULL PRIMARY KEY,
    ADI VARCHAR(100) NULL,
    BECKMAN_TIP VARCHAR(20) NULL,
    ETIKET VARCHAR(50) NULL
)
GO
