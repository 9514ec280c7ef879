#include "AdoInternal.h"

namespace mexor_ado {
_RecordsetPtr MakeRecordset(const _ConnectionPtr& connection, ExecResult&& result, const CString& source,
                            long options);

struct ParameterCore {
    CString name;
    int type = adEmpty;
    int direction = adParamInput;
    long size = 0;
    COleVariant value;
    BYTE precision = 0;
    BYTE scale = 0;
    long attributes = 0;
};

struct CommandCore {
    _ConnectionPtr connection;
    CString text;
    long type = adCmdUnknown;
    long timeout = 30;
    ParametersPtr parameters;
};

// ---- Parameter ----------------------------------------------------------------

Parameter::Parameter() : m(std::make_shared<ParameterCore>()) {}
Parameter::~Parameter() = default;
CString Parameter::GetName() const { return m->name; }
void Parameter::PutName(const char* name) { m->name = name ? name : ""; }
DataTypeEnum Parameter::GetType() const { return (DataTypeEnum)m->type; }
void Parameter::PutType(DataTypeEnum type) { m->type = type; }
ParameterDirectionEnum Parameter::GetDirection() const { return (ParameterDirectionEnum)m->direction; }
void Parameter::PutDirection(ParameterDirectionEnum d) { m->direction = d; }
long Parameter::GetSize() const { return m->size; }
void Parameter::PutSize(long size) {
    if (size < 0) ThrowAdo(ADO_E_INVALIDARGUMENT, "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    m->size = size;
}
COleVariant Parameter::GetValue() const { return m->value; }
void Parameter::PutValue(const COleVariant& value) { m->value = value.vt == VT_ERROR ? COleVariant() : value; }
BYTE Parameter::GetPrecision() const { return m->precision; }
void Parameter::PutPrecision(BYTE p) { m->precision = p; }
BYTE Parameter::GetNumericScale() const { return m->scale; }
void Parameter::PutNumericScale(BYTE s) { m->scale = s; }
long Parameter::GetAttributes() const { return m->attributes; }
void Parameter::PutAttributes(long a) { m->attributes = a; }

// ---- Parameters -----------------------------------------------------------------

namespace {
[[noreturn]] void ThrowItem() {
    ThrowAdo(ADO_E_ITEMNOTFOUND, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}
}

void Parameters::Append(const _ParameterPtr& parameter) {
    if (!parameter) ThrowAdo(E_POINTER, "");
    m_items.push_back(parameter);
}

_ParameterPtr Parameters::GetItem(const char* name) const {
    for (auto& p : m_items)
        if (p->GetName().CompareNoCase(name ? name : "") == 0) return p;
    ThrowItem();
}

_ParameterPtr Parameters::GetItem(int index) const {
    if (index < 0 || index >= (int)m_items.size()) ThrowItem();
    return m_items[(size_t)index];
}

_ParameterPtr Parameters::GetItem(const COleVariant& index) const {
    if (index.vt == VT_BSTR) return GetItem(index.strVal.GetString());
    COleVariant i(index);
    if (FAILED(i.ChangeType(VT_I4))) ThrowItem();
    return GetItem((int)i.lVal);
}

void Parameters::Delete(const COleVariant& index) {
    _ParameterPtr p = GetItem(index);
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (*it == p) { m_items.erase(it); return; }
}

// ---- Command ----------------------------------------------------------------------

Command::Command() : m(std::make_shared<CommandCore>()) { m->parameters.CreateInstance(); }
Command::~Command() = default;
void Command::PutRefActiveConnection(const _ConnectionPtr& c) { m->connection = c; }
_ConnectionPtr Command::GetActiveConnection() const { return m->connection; }
void Command::PutCommandText(const char* text) { m->text = text ? text : ""; }
CString Command::GetCommandText() const { return m->text; }
void Command::PutCommandType(CommandTypeEnum type) { m->type = type; }
CommandTypeEnum Command::GetCommandType() const { return (CommandTypeEnum)m->type; }
void Command::PutCommandTimeout(long seconds) { m->timeout = seconds; }
long Command::GetCommandTimeout() const { return m->timeout; }
void Command::PutPrepared(VARIANT_BOOL) {}
ParametersPtr Command::GetParameters() const { return m->parameters; }

_ParameterPtr Command::CreateParameter(const char* name, DataTypeEnum type, ParameterDirectionEnum direction, long size,
                                       const COleVariant& value) {
    _ParameterPtr p;
    p.CreateInstance();
    p->PutDirection(direction);
    p->PutName(name);
    p->PutType(type);
    p->PutSize(size);
    if (value.vt != VT_ERROR) p->PutValue(value);
    return p;
}

_RecordsetPtr Command::Execute(COleVariant* recordsAffected, const COleVariant* parameters, long options) {
    if (!m->connection || !m->connection->core()->session)
        ThrowAdo(ADO_E_INVALIDCONNECTION,
                 "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    if (parameters && parameters->vt != VT_ERROR && parameters->vt != VT_EMPTY)
        ThrowAdo(E_NOTIMPL, "Parameter values are taken from the Parameters collection only.");
    Session& s = *m->connection->core()->session;
    long type = m->type;
    if (type == adCmdUnknown || type == adCmdUnspecified) type = CommandTypeOf(options);
    const auto& params = m->parameters->items();
    ExecResult r;
    if (StartsWithKeyword(m->text, "EXEC") || StartsWithKeyword(m->text, "EXECUTE")) {
        // A call written out in full runs as the text it is, whatever the type.
        r = s.ExecuteText(m->text);
    } else if (type == adCmdStoredProc) {
        CString name, error;
        std::vector<COleVariant> inline_;
        if (!ParseExecCall(m->text, name, inline_, error)) ThrowProvider(error);
        std::vector<ProcArg> args;
        _ParameterPtr returnParam;
        if (!inline_.empty()) {
            for (auto& v : inline_) {
                ProcArg a;
                a.value = v;
                args.push_back(a);
            }
        } else {
            for (auto& p : params) {
                if (p->GetDirection() == adParamReturnValue) { returnParam = p; continue; }
                ProcArg a;
                a.name = p->GetName();
                a.value = p->GetValue();
                a.direction = p->GetDirection();
                a.type = p->GetType();
                a.size = p->GetSize();
                args.push_back(a);
            }
        }
        COleVariant ret;
        r = s.ExecuteProcedure(name, args, ret);
        if (inline_.empty()) {
            size_t k = 0;
            for (auto& p : params) {
                if (p->GetDirection() == adParamReturnValue) continue;
                if (k < args.size() && (p->GetDirection() == adParamOutput || p->GetDirection() == adParamInputOutput))
                    p->PutValue(args[k].value);
                ++k;
            }
            if (returnParam) returnParam->PutValue(ret);
        }
    } else if (type == adCmdTable || type == adCmdTableDirect) {
        CString name = StripName(m->text);
        if (name.IsEmpty() || name.Find(']') >= 0) ThrowProvider("Invalid object name.");
        r = s.ExecuteText("SELECT * FROM [" + name + "]");
    } else {
        if (!params.empty()) ThrowAdo(E_NOTIMPL, "Parameters of a text command are not supported.");
        r = s.ExecuteText(m->text);
    }
    if (recordsAffected) *recordsAffected = COleVariant((int)r.recordsAffected);
    if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return _RecordsetPtr();
    return MakeRecordset(m->connection, std::move(r), m->text, type);
}
}  // namespace mexor_ado
