-- dbo.CastFLOAT text: a stored text (a result, a limit) as a number, a
-- decimal comma accepted; NULL when the text is no number. For a SQL Server
-- database; the embedded engine has it built in.
CREATE FUNCTION dbo.CastFLOAT (@TEXT VARCHAR(8000))
RETURNS FLOAT
AS
BEGIN
    RETURN TRY_CONVERT(FLOAT, REPLACE(LTRIM(RTRIM(@TEXT)), ',', '.'))
END
GO
