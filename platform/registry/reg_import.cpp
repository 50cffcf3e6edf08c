// REGEDIT4 import: the parser for the subset the set's .reg files use, and the application of
// its operations to the store in one transaction (see reg_import.h).
//
// Accepted: an optional UTF-8 byte-order mark; "REGEDIT4" as the first line that is not blank
// or a comment; [ROOT\path] opens (creating) a key and [-ROOT\path] deletes a subtree;
// "name"= or @= (the default value) followed by "text" (escapes \\ and \"), dword:1 to 8 hex
// digits, hex:bytes (REG_BINARY), hex(N):bytes (type N, e.g. hex(2) REG_EXPAND_SZ and hex(7)
// REG_MULTI_SZ as UTF-16LE bytes) or - (delete the value); a line ending in "\" continues on
// the next; ; starts a comment, on a line of its own or after a value.
#include "reg_import.h"

#include "reg_text_format.h"
#include "registry_store.h"

#include <nemar/device_registry.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>
#include <winreg.h>

#include <cctype>
#include <new>

NEMAR_TRACE_CHANNEL(reg);

namespace nemar::registry {

namespace {

// The cast keeps bytes above 0x7F, as found in UTF-8 text, within the range isspace accepts.
std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then compares unequal, so no length check
    // is needed.
    return text.substr(0, prefix.size()) == prefix;
}

// Hands out logical lines: physical lines with CR removed, joined where one ends in "\".
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_rest(text) {}

    // False at the end. number: the first physical line of the logical one (1-based).
    bool Next(std::string* line, std::size_t* number) {
        // The flag lets an empty text yield one empty line. After the first read it is false, so
        // "a\n" gives one line and not a second, empty one.
        if (m_rest.empty() && !m_pendingEmpty)
            return false;
        line->clear();
        *number = m_number + 1;
        bool more = true;
        while (more) {
            std::string_view physical = ReadPhysical();
            // Blanks after the final backslash are dropped first, so they do not stop a
            // continuation.
            std::string_view trimmed = TrimRight(physical);
            // In a key line or a comment a final backslash is ordinary text, and on the last line
            // of the text there is nothing to join, so in these cases the backslash stays.
            bool continues = !trimmed.empty() && trimmed.back() == '\\' &&
                             TrimLeft(trimmed).substr(0, 1) != "[" &&
                             TrimLeft(trimmed).substr(0, 1) != ";" && !m_rest.empty();
            if (continues)
                trimmed.remove_suffix(1);
            // The indentation of continued lines goes away: a line `"a"=hex:01,\` followed by an
            // indented `02,03` comes out as `"a"=hex:01,02,03`.
            line->append(line->empty() ? trimmed : TrimLeft(trimmed));
            more = continues;
        }
        return true;
    }

private:
    std::string_view ReadPhysical() {
        m_pendingEmpty = false;
        // Counts physical lines, joined ones included, so the numbers in error messages match what
        // an editor shows.
        ++m_number;
        std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        // A last line without a newline is taken whole and leaves nothing behind, which ends the
        // reader.
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    // A view into the caller's text, which must outlive the reader.
    std::string_view m_rest;
    std::size_t m_number = 0;
    bool m_pendingEmpty = true;  // an empty text still has one (empty) line
};

class Parser {
public:
    // The list is borrowed. After a failed Parse it may hold the operations read before the bad
    // line, which is why ParseRegText hands in a temporary one.
    Parser(std::vector<RegOperation>* ops) : m_ops(ops) {}

    // ERROR_SUCCESS, or ERROR_INVALID_DATA with m_error set.
    DWORD Parse(std::string_view text) {
        if (StartsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        LineReader reader(text);
        std::string line;
        // Next sets m_line before the line is parsed, so Fail can name it. The first error ends
        // the parse.
        while (reader.Next(&line, &m_line)) {
            std::string_view content = TrimRight(TrimLeft(line));
            // This test comes before the header check, so blank lines and comments may stand above
            // REGEDIT4.
            if (content.empty() || content.front() == ';')
                continue;
            bool ok;
            if (!m_header)
                ok = ParseHeader(content);
            else if (content.front() == '[')
                ok = ParseKey(content);
            else
                ok = ParseValue(content);
            if (!ok)
                return ERROR_INVALID_DATA;
        }
        // Reached without a header only when the text holds nothing but blanks and comments; other
        // first lines fail in ParseHeader.
        if (!m_header) {
            Fail("missing REGEDIT4 header");
            return ERROR_INVALID_DATA;
        }
        return ERROR_SUCCESS;
    }

    const std::string& Error() const { return m_error; }

private:
    // Returns false so that a parse step can record the message and give up in one statement.
    bool Fail(const char* what) {
        m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }

    bool ParseHeader(std::string_view content) {
        if (content != "REGEDIT4")
            return Fail("missing REGEDIT4 header");
        m_header = true;
        return true;
    }

    bool ParseKey(std::string_view content) {
        // The content is already trimmed, so a comment after the bracket fails here. A lone "["
        // fails too, which means at least two characters remain and the size minus 2 below cannot
        // wrap around.
        if (content.back() != ']')
            return Fail("key line without closing ]");
        std::string_view path = content.substr(1, content.size() - 2);
        RegOperation op;
        op.kind = RegOperation::Kind::CreateKey;
        if (!path.empty() && path.front() == '-') {
            op.kind = RegOperation::Kind::DeleteKey;
            path.remove_prefix(1);
        }
        if (!ParseRootPath(path, &op.root, &op.subKey))
            return Fail("unknown root key");
        // The parts serve only to check the path while the line number is known; ApplyLocked
        // splits the path again when it needs them.
        std::vector<std::u16string_view> parts;
        if (SplitSubKey(op.subKey.c_str(), &parts) != ERROR_SUCCESS)
            return Fail("key name too long");
        if (op.kind == RegOperation::Kind::DeleteKey && parts.empty())
            return Fail("a root key cannot be deleted");
        // After a deletion no key is open until the next [key] line. Without this, a value below
        // [-ROOT\path] would be applied to the key created before it.
        m_inKey = op.kind == RegOperation::Kind::CreateKey;
        m_ops->push_back(std::move(op));
        return true;
    }

    bool ParseValue(std::string_view content) {
        if (!m_inKey)
            return Fail("value outside a key");
        RegOperation op;
        // The name stays empty for @, and an empty name means the key's default value.
        if (content.front() == '@') {
            content.remove_prefix(1);
        } else {
            auto name = ParseQuotedString(&content);
            if (!name)
                return Fail("bad value name");
            if (name->size() > kMaxValueNameLength)
                return Fail("value name too long");
            op.name = std::move(*name);
        }
        content = TrimLeft(content);
        if (content.empty() || content.front() != '=')
            return Fail("expected =");
        content = TrimLeft(content.substr(1));
        // ParseData has already recorded its own message, so the failure is only passed on. The
        // operation joins the list once its data is complete.
        if (!ParseData(content, &op))
            return false;
        m_ops->push_back(std::move(op));
        return true;
    }

    // The data after "=", and what may follow it: blanks and a comment.
    bool ParseData(std::string_view content, RegOperation* op) {
        op->kind = RegOperation::Kind::SetValue;
        std::string_view rest;
        if (StartsWith(content, "-")) {
            op->kind = RegOperation::Kind::DeleteValue;
            rest = content.substr(1);
        } else if (StartsWith(content, "\"")) {
            // Parsing up to the closing quote comes before any search for a comment, so a
            // semicolon inside the string is kept as text.
            auto text = ParseQuotedString(&content);
            if (!text)
                return Fail("bad string");
            op->type = REG_SZ;
            // The terminator counts as data: "AB" is stored as three UTF-16 units, 6 bytes.
            text->push_back(u'\0');
            op->data.assign(reinterpret_cast<const char*>(text->data()), text->size() * 2);
            rest = content;
        } else if (StartsWith(content, "dword:")) {
            // For `dword:1F ; note` the digits are "1F", and `rest` starts right after them at
            // offset 8, so the shared check below sees only the blank and the comment.
            std::string_view digits = TrimRight(UpToComment(content.substr(6)));
            // At most eight hex digits means the value fits a DWORD and stoul cannot throw. The
            // digit check also refuses signs and a 0x prefix, which stoul would accept.
            if (digits.empty() || digits.size() > 8 || !IsHex(digits))
                return Fail("bad dword");
            DWORD value = static_cast<DWORD>(std::stoul(std::string(digits), nullptr, 16));
            op->type = REG_DWORD;
            op->data.assign(reinterpret_cast<const char*>(&value), sizeof(value));
            rest = content.substr(6 + digits.size());
        } else if (StartsWith(content, "hex")) {
            // Returns past the check for trailing text below, because ParseHexData cuts the
            // comment off itself and gives everything before it to ParseHexList.
            return ParseHexData(content.substr(3), op);
        } else {
            return Fail("unknown value data");
        }
        rest = TrimLeft(rest);
        if (!rest.empty() && rest.front() != ';')
            return Fail("unexpected text after the value");
        return true;
    }

    // After "hex": ":bytes" or "(N):bytes".
    bool ParseHexData(std::string_view content, RegOperation* op) {
        op->type = REG_BINARY;
        if (StartsWith(content, "(")) {
            // The bracket and colon must be adjacent. In "(7):41,00" the match is at 2, the digits
            // are the one character at 1, and removing 3 characters leaves ":41,00" for the common
            // path below.
            std::size_t close = content.find("):");
            std::string_view digits = content.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            if (close == std::string_view::npos || digits.empty() || digits.size() > 8 ||
                !IsHex(digits))
                return Fail("bad hex type");
            op->type = static_cast<DWORD>(std::stoul(std::string(digits), nullptr, 16));
            content.remove_prefix(close + 1);
        }
        if (!StartsWith(content, ":"))
            return Fail("expected : after hex");
        auto bytes = ParseHexList(UpToComment(content.substr(1)));
        if (!bytes)
            return Fail("bad hex bytes");
        op->data = std::move(*bytes);
        return true;
    }

    static std::string_view UpToComment(std::string_view text) {
        // Without a semicolon find gives npos, and the whole text is returned.
        return text.substr(0, text.find(';'));
    }

    // True for an empty text, so callers test for that separately.
    static bool IsHex(std::string_view digits) {
        for (char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        }
        return true;
    }

    std::vector<RegOperation>* m_ops;
    std::size_t m_line = 0;
    bool m_header = false;
    bool m_inKey = false;
    std::string m_error;
};

// Whether KeepStored leaves the operation out: every deletion, and a value already stored.
bool KeptAsStored(Store& store, const KeyRef& current, const RegOperation& op) {
    switch (op.kind) {
        case RegOperation::Kind::CreateKey:
            // A key creation is never left out, even for a key that exists, because applying it is
            // what makes that key current for the values that follow.
            return false;
        case RegOperation::Kind::DeleteKey:
        case RegOperation::Kind::DeleteValue:
            return true;
        case RegOperation::Kind::SetValue: {
            StoredValue stored;
            // Only a clear "not found" lets the value be written. Any other result, including a
            // failed lookup, leaves what is stored as it is.
            return store.QueryValue(current, FoldCase(op.name), &stored) != ERROR_FILE_NOT_FOUND;
        }
    }
    return false;
}

// Works inside the transaction that ApplyRegOperations opened and stops at the first error;
// undoing the earlier operations is left to that caller.
DWORD ApplyLocked(Store& store, const std::vector<RegOperation>& ops, ApplyMode mode) {
    // Set by CreateKey and used by the value operations after it. The parser refuses a value
    // without an open key, so a parsed list sets this before it is read.
    KeyRef current;
    std::vector<std::u16string_view> parts;
    for (const RegOperation& op : ops) {
        if (mode == ApplyMode::KeepStored && KeptAsStored(store, current, op))
            continue;
        DWORD error = ERROR_SUCCESS;
        switch (op.kind) {
            case RegOperation::Kind::CreateKey:
            case RegOperation::Kind::DeleteKey: {
                KeyRef root, key;
                bool created = false;
                error = store.Root(op.root, &root);
                if (error == ERROR_SUCCESS)
                    error = SplitSubKey(op.subKey.c_str(), &parts);
                // This break leaves only the switch; the check at the end of the loop body then
                // returns the error.
                if (error != ERROR_SUCCESS)
                    break;
                if (op.kind == RegOperation::Kind::CreateKey) {
                    error = store.CreateKey(root, parts, &current, &created);
                    break;
                }
                // Opens into a separate reference, so a deletion does not change which key is
                // current.
                error = store.OpenKey(root, parts, &key);
                if (error == ERROR_SUCCESS)
                    error = store.DeleteTree(key);
                else if (error == ERROR_FILE_NOT_FOUND)
                    error = ERROR_SUCCESS;
                break;
            }
            case RegOperation::Kind::SetValue:
                // The size is passed explicitly because the data may contain zero bytes and
                // already includes any terminator.
                error =
                    store.SetValue(current, op.name, op.type,
                                   reinterpret_cast<const BYTE*>(op.data.data()), op.data.size());
                break;
            case RegOperation::Kind::DeleteValue:
                error = store.DeleteValue(current, op.name);
                if (error == ERROR_FILE_NOT_FOUND)
                    error = ERROR_SUCCESS;
                break;
        }
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD ParseRegText(std::string_view text, std::vector<RegOperation>* ops, std::string* error) {
    // Parsing into a local list leaves *ops as it was on an error, so the operations a caller
    // gathered from earlier texts are not mixed with half of a bad one.
    std::vector<RegOperation> parsed;
    Parser parser(&parsed);
    DWORD result = parser.Parse(text);
    if (result != ERROR_SUCCESS) {
        NEMAR_WARN("%s", parser.Error().c_str());
        if (error)
            *error = parser.Error();
        return result;
    }
    ops->insert(ops->end(), std::make_move_iterator(parsed.begin()),
                std::make_move_iterator(parsed.end()));
    return ERROR_SUCCESS;
}

DWORD ApplyRegOperations(const std::vector<RegOperation>& ops, ApplyMode mode) {
    return WithStore([&](Store& store) -> DWORD {
        // A transaction that did not begin needs no rollback, so this error returns directly.
        if (DWORD error = store.Begin())
            return error;
        DWORD error = ApplyLocked(store, ops, mode);
        if (error != ERROR_SUCCESS) {
            store.Rollback();
            return error;
        }
        // The result of the commit is the result of the call: success is reported only once the
        // changes are committed.
        return store.Commit();
    });
}

}  // namespace nemar::registry

namespace nemar {

// Applies with the default mode, Replace. *error is filled for a syntax error only; a failure in
// the store shows in the return code alone.
DWORD ImportRegText(std::string_view text, std::string* error) noexcept {
    try {
        std::vector<registry::RegOperation> ops;
        if (DWORD parse = registry::ParseRegText(text, &ops, error))
            return parse;
        return registry::ApplyRegOperations(ops);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace nemar
