// Resource ids of VelkorDll.
#pragma once

#define IDD_HATA_GOSTER 9000

#define IDC_HATA_KOPYALA_DETAY 3
#define IDC_HATA_MESAJ 1034
#define IDC_HATA_DETAY 1035

// The product caption: VelkorDll's application name, the title of its message
// boxes and the name of its profile. A setting of the library, kept here.
#define IDS_VELKOR_CAPTION 9001
