-- [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi] creatinine, patient: the
-- estimated glomerular filtration rate by the CKD-EPI 2009 creatinine
-- equation, from the value in mg/dL (text, a comma read as the point), the
-- patient's sex (CINSIYET 'E' or 'K') and age in whole years at the server's
-- date, as "<rounded value> mL/dk/1.73m²"; an empty text without a sex, a
-- birth date or a positive value. For a SQL Server database; the embedded
-- engine runs its own body (db/Procedures.cpp).
CREATE FUNCTION [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi] (@DEGER VARCHAR(50), @HASTA_ID INT)
RETURNS VARCHAR(50)
AS
BEGIN
    DECLARE @SCR FLOAT, @CINSIYET VARCHAR(1), @DOGUM DATETIME, @YAS INT, @K FLOAT, @A FLOAT, @GFR FLOAT
    SET @DEGER = LTRIM(RTRIM(REPLACE(ISNULL(@DEGER, ''), ',', '.')))
    IF ISNUMERIC(@DEGER) = 0 RETURN ''
    SET @SCR = CONVERT(FLOAT, @DEGER)
    IF @SCR <= 0 RETURN ''
    SELECT @CINSIYET = CINSIYET, @DOGUM = DOGUM_TARIHI FROM HASTA WHERE HASTA_ID = @HASTA_ID
    IF @DOGUM IS NULL OR @CINSIYET IS NULL OR @CINSIYET NOT IN ('E', 'K') RETURN ''
    SET @YAS = DATEDIFF(YEAR, @DOGUM, GETDATE())
    IF DATEADD(YEAR, @YAS, @DOGUM) > GETDATE() SET @YAS = @YAS - 1
    IF @YAS < 0 RETURN ''
    IF @CINSIYET = 'K' SELECT @K = 0.7, @A = -0.329 ELSE SELECT @K = 0.9, @A = -0.411
    SET @GFR = 141 * POWER(CASE WHEN @SCR / @K < 1 THEN @SCR / @K ELSE 1 END, @A)
                   * POWER(CASE WHEN @SCR / @K > 1 THEN @SCR / @K ELSE 1 END, -1.209)
                   * POWER(CONVERT(FLOAT, 0.993), @YAS) * CASE WHEN @CINSIYET = 'K' THEN 1.018 ELSE 1 END
    RETURN CONVERT(VARCHAR(20), CONVERT(INT, ROUND(@GFR, 0))) + ' mL/dk/1.73m²'
END
GO
