-- dbo.FIYATBUL_2 main institution, service: the unit price of the service for
-- the main institution's price list. The lowest KURUM_TUTAR of the pair in
-- FIYAT_LISTESI (the price list does not keep a pair to one row), else the
-- service's list price FIYATI; NULL for a service that does not exist. For a
-- SQL Server database; the embedded engine runs its own body
-- (db/Procedures.cpp).
CREATE FUNCTION dbo.FIYATBUL_2 (@ANA_KURUM_ID INT, @HIZMET_ID INT)
RETURNS MONEY
AS
BEGIN
    RETURN (SELECT ISNULL((SELECT MIN(L.KURUM_TUTAR) FROM FIYAT_LISTESI L
                           WHERE L.KURUM_ID = @ANA_KURUM_ID AND L.HIZMET_ID = @HIZMET_ID), H.FIYATI)
            FROM HIZMETLER H WHERE H.KOD_ID = @HIZMET_ID)
END
GO
