// Resource ids of VelkorDll.
#pragma once

#define IDD_HATA_GOSTER 9000

#define IDC_HATA_KOPYALA_DETAY 3
#define IDC_HATA_MESAJ 1034
#define IDC_HATA_DETAY 1035
