#include "Catalogue.h"
#include "Translator.h"
#include <sqlite3.h>
#include <string>

namespace mexor_sql {
namespace {
// The columns the system's catalogue queries read, with the server's values:
// - sysobjects: id, name, xtype and type ('U' a table, 'V' a view), status
//   (0: none of the server's own objects are kept here);
// - syscolumns: id (of the object), name, colid (from 1), xtype and
//   xusertype (the type's id in systypes), status (0x08 nullable, 0x80 an
//   identity column), isnullable;
// - systypes: name, xtype, xusertype for the types the schema may declare.
// The dialect makes an IDENTITY column the table's row id (INTEGER PRIMARY
// KEY AUTOINCREMENT), and every IDENTITY of the schema is INT, so that row id
// reads as an int identity. The rowid of sqlite_master is the object id.
// Names compare and sort as the database's texts do (@ stands for that collation).
const char kViews[] =
    "CREATE TEMP VIEW IF NOT EXISTS systypes AS SELECT column1 COLLATE @ AS name, column2 AS xtype, "
    "column3 AS xusertype FROM (VALUES "
    "('image', 34, 34), ('text', 35, 35), ('uniqueidentifier', 36, 36), ('date', 40, 40), "
    "('tinyint', 48, 48), ('smallint', 52, 52), ('int', 56, 56), ('smalldatetime', 58, 58), "
    "('real', 59, 59), ('money', 60, 60), ('datetime', 61, 61), ('float', 62, 62), ('ntext', 99, 99), "
    "('bit', 104, 104), ('decimal', 106, 106), ('numeric', 108, 108), ('smallmoney', 122, 122), "
    "('bigint', 127, 127), ('varbinary', 165, 165), ('varchar', 167, 167), ('binary', 173, 173), "
    "('char', 175, 175), ('timestamp', 189, 189), ('nvarchar', 231, 231), ('nchar', 239, 239));"
    "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS "
    "SELECT m.rowid AS id, m.name COLLATE @ AS name, CASE m.type WHEN 'table' THEN 'U' ELSE 'V' END AS xtype, "
    "CASE m.type WHEN 'table' THEN 'U' ELSE 'V' END AS type, 0 AS status "
    "FROM main.sqlite_master m WHERE m.type IN ('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_';"
    "CREATE TEMP VIEW IF NOT EXISTS syscolumns AS "
    "SELECT c.id AS id, c.name COLLATE @ AS name, c.colid AS colid, t.xtype AS xtype, t.xusertype AS xusertype, "
    "(CASE WHEN c.nullable THEN 8 ELSE 0 END) | (CASE WHEN c.identity THEN 128 ELSE 0 END) AS status, "
    "c.nullable AS isnullable "
    "FROM (SELECT m.rowid AS id, p.name AS name, p.cid + 1 AS colid, "
    "  lower(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE p.type END)) "
    "    AS typename, "
    "  p.\"notnull\" = 0 AND p.pk = 0 AS nullable, "
    "  p.pk = 1 AND upper(p.type) = 'INTEGER' AND instr(upper(m.sql), 'AUTOINCREMENT') > 0 AS identity "
    "  FROM main.sqlite_master m, pragma_table_info(m.name) p "
    "  WHERE m.type IN ('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_') c "
    "LEFT JOIN systypes t ON t.name = CASE c.typename WHEN 'integer' THEN 'int' ELSE c.typename END;";
}  // namespace

bool CreateCatalogueViews(sqlite3* db) {
    std::string sql;
    for (const char* c = kViews; *c; ++c) {
        if (*c == '@') sql += kTextCollation;
        else sql += *c;
    }
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
}  // namespace mexor_sql
