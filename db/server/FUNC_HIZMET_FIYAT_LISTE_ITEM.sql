-- dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM price list, service, 0, 1: the service's
-- amount in the price list (the FIYAT_LISTESI rows of that KURUM_ID), the
-- lowest where the list holds the pair more than once; 0 when it holds none.
-- The last two arguments are the callers' fixed 0 and 1. For a SQL Server
-- database; the embedded engine runs its own body (db/Procedures.cpp).
CREATE FUNCTION dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM (@FIYAT_LISTESI_ID INT, @HIZMET_ID INT, @P3 INT, @P4 INT)
RETURNS MONEY
AS
BEGIN
    RETURN ISNULL((SELECT MIN(L.KURUM_TUTAR) FROM FIYAT_LISTESI L
                   WHERE L.KURUM_ID = @FIYAT_LISTESI_ID AND L.HIZMET_ID = @HIZMET_ID), 0)
END
GO
