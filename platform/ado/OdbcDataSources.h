#pragma once
// unixODBC's data sources (odbc.ini, user and system), for the helpers that
// list them. The ODBC headers stay in this file's source: they define Windows
// type names of their own.
#include <string>
#include <vector>

namespace mexor_odbc {
// A value of a data source's entry in odbc.ini (up to 256 bytes); empty when missing.
std::string ReadDsnValue(const char* dataSource, const char* valueName);
// The names of the user and system data sources; entries that cannot be read
// are skipped. False when the ODBC environment cannot be made.
bool ListDataSources(std::vector<std::string>& out);
}
