#pragma once
// The settings of one installation (the customer's values), in one file under
// the installation root that only its owner reads: the administrator user,
// the directorate's name, and what a later screen needs (the password a reset
// gives, label headings, ...). Every deliverable reads them through this one
// helper; the setup tool writes them.
#include "platform/base/AfxBase.h"
#include "platform/base/Atoi.h"
#include <cstdlib>

class CInstallSettings {
public:
    // The entries of the file.
    static const char kAdminUserName[];
    static const char kDirectorateName[];
    static const char kPasswordResetValue[];
    // The patient registration form's institution buttons: the KURUM_ID each
    // one preselects in the institution chooser (empty: none).
    static const char kShortcutSgk[];
    static const char kShortcutDiger[];
    static const char kShortcutDisKurum[];
    static const char kShortcutSuriye[];
    static const char kShortcutEmekliMemur[];
    // The KURUM_IDs, separated by commas, whose patients keep the relation to
    // the insured person chosen on the form; every other patient is "K".
    static const char kRelationInstitutions[];
    // The province (KOD_ID of ILLER) and district (ILCE_ID of ILCELER) the
    // national-ID form preselects; 0 for none.
    static const char kDefaultProvince[];
    static const char kDefaultDistrict[];
    // The emergency stations of the site, their names separated by "|"; a
    // station's number is its position from 1.
    static const char kEmergencyStations[];
    // The PERSONEL_ID that the carrier-screening user's files and lines get
    // as their doctor; empty or 0 for none.
    static const char kCarrierScreeningDoctor[];
    // The footer line of the waiting-room display; empty for none.
    static const char kWaitingRoomFooter[];
    // The laboratory's title at the top of the general result report.
    static const char kLabReportTitle[];

    // <root>/installation.ini; empty when the root is refused.
    static CString File();
    // The entry's text; empty when it is not set.
    static CString Get(LPCTSTR entry);
    // TRUE with the entry's text when the file has the entry, empty or not.
    static BOOL Find(LPCTSTR entry, CString& value);
    // TRUE when written; the file is its owner's only.
    static BOOL Set(LPCTSTR entry, LPCTSTR value);

    // The user whose name equals AdminUserName exactly. An empty setting names
    // nobody, so an empty user name is never the administrator.
    static BOOL IsAdminUser(const CString& userName);
    // The directorate's name, printed in headings ("HASTANE_ADI").
    static CString DirectorateName() { return Get(kDirectorateName); }
    // The first line of the patient label: the directorate's name.
    static CString PatientLabelHeading() { return DirectorateName(); }
    static CString LabReportTitle() { return Get(kLabReportTitle); }
    // The institution a shortcut entry names; 0 when it names none.
    static int InstitutionShortcut(LPCTSTR entry);
    // FALSE for 0 and for every institution while the set is empty.
    static BOOL IsRelationInstitution(int kurumId);
    static int DefaultProvince() { return SaturatingAtoi(Get(kDefaultProvince)); }
    static int DefaultDistrict() { return SaturatingAtoi(Get(kDefaultDistrict)); }
    // The station names in order, blanks around each trimmed; none for an
    // empty setting.
    static void EmergencyStations(CStringArray& names);
    // The carrier-screening doctor; 0 unless the setting is a whole id.
    static int CarrierScreeningDoctorId();
};
