// libpq is asked for text results only; integers are parsed strictly, so a column of another
// type than the code expects is an error rather than a wrong number.
#include "PgConnection.h"

#include <charconv>
#include <regex>

namespace {

std::string sqlStateOf(const PGresult* result) {
    const char* state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state == nullptr ? std::string() : std::string(state);
}

std::string trimmed(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

bool PgResult::isNull(int row, int column) const {
    checkCell(row, column);
    return PQgetisnull(result_.get(), row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
    checkCell(row, column);
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<size_t>(PQgetlength(result_.get(), row, column)));
}

int64_t PgResult::integer(int row, int column) const {
    std::string value = text(row, column);
    int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
        throw PgError("not an integer: \"" + value + "\"", "");
    }
    return number;
}

void PgResult::checkCell(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= PQnfields(result_.get())) {
        throw PgError("no such cell in the result", "");
    }
}

PgConnection::PgConnection(const std::string& url, int connectTimeoutSeconds,
                           int statementTimeoutMilliseconds)
    : connection_(nullptr, &PQfinish) {
    // The URL comes first: the settings after it take precedence over any it names.
    std::string timeout = std::to_string(connectTimeoutSeconds);
    std::string options =
        "-c statement_timeout=" + std::to_string(statementTimeoutMilliseconds) +
        " -c idle_in_transaction_session_timeout=" + std::to_string(statementTimeoutMilliseconds) +
        " -c client_encoding=UTF8";
    const char* keywords[] = {"dbname",          "connect_timeout",  "options",
                              "keepalives_idle", "application_name", nullptr};
    const char* values[] = {url.c_str(), timeout.c_str(),  options.c_str(),
                            "10",        "kalvorn-server", nullptr};
    connection_.reset(PQconnectdbParams(keywords, values, 1));
    if (connection_ == nullptr) {
        throw PgError("out of memory connecting to the database", "");
    }
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        throw PgError(trimmed(PQerrorMessage(connection_.get())), "");
    }
}

PgResult PgConnection::execute(const std::string& sql, const std::vector<PgValue>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const PgValue& parameter : parameters) {
        if (parameter && parameter->find('\0') != std::string::npos) {
            // libpq passes text parameters as C strings: the value would be cut short.
            throw PgError("a text value holds a NUL byte", "22021");
        }
        values.push_back(parameter ? parameter->c_str() : nullptr);
    }
    return checked(PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(values.size()),
                                nullptr, values.data(), nullptr, nullptr, 0));
}

void PgConnection::executeScript(const std::string& sql) {
    checked(PQexec(connection_.get(), sql.c_str()));
}

void PgConnection::copyIn(const std::string& copySql, const std::string& rows) {
    PGconn* connection = connection_.get();
    PgResult started(PQexec(connection, copySql.c_str()));
    if (PQresultStatus(started.raw()) != PGRES_COPY_IN) {
        checked(nullptr);
    }
    if (PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) != 1 ||
        PQputCopyEnd(connection, nullptr) != 1) {
        throw PgError(trimmed(PQerrorMessage(connection)), "");
    }
    // The COPY's own result, then the end of results.
    PGresult* finished = PQgetResult(connection);
    while (PGresult* more = PQgetResult(connection)) {
        PQclear(more);
    }
    checked(finished);
}

bool PgConnection::inTransaction() const {
    return PQtransactionStatus(connection_.get()) != PQTRANS_IDLE;
}

PgResult PgConnection::checked(PGresult* raw) {
    PgResult result(raw);
    ExecStatusType status = raw == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw PgError(trimmed(PQerrorMessage(connection_.get())), sqlStateOf(raw));
    }
    return result;
}

std::string copyField(const std::string& value) {
    std::string field;
    for (char c : value) {
        switch (c) {
            case '\\':
                field += "\\\\";
                break;
            case '\t':
                field += "\\t";
                break;
            case '\n':
                field += "\\n";
                break;
            case '\r':
                field += "\\r";
                break;
            default:
                field += c;
        }
    }
    return field;
}

std::string withoutPassword(const std::string& url) {
    // postgresql://user:password@host/...?password=..., or password=... in key=value strings.
    static const std::regex inUserInfo(R"(^(postgres(?:ql)?://[^:@/]*):[^@/]*@)");
    static const std::regex inQuery(R"(([?&]password=)[^&]*)");
    static const std::regex inKeywords(R"((password\s*=\s*)('[^']*'|\S+))");
    if (std::regex_search(url, std::regex("^postgres(ql)?://"))) {
        return std::regex_replace(std::regex_replace(url, inUserInfo, "$1:***@"), inQuery, "$1***");
    }
    return std::regex_replace(url, inKeywords, "$1***");
}
