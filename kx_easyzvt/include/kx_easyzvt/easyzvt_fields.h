#pragma once
// The easyZVT registry values as a table, one descriptor per record field in easyZVT's order, so that
// code moving whole records to and from the registry (or showing them row by row) walks the table
// instead of naming every field.
//
// Reading a record: for each field, read the value named `valueName()` with the registry call of its
// `kind()` (texts and flags with `fallback()`), and hand the result to `set`. Writing: compare `get` of
// two records and write `get` of the wanted one where they differ.

#include "kx_easyzvt/easyzvt_reginput.h"
#include "kx_easyzvt/easyzvt_regoutput.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kx::easyzvt {

// How a value is kept under the easyZVT key.
enum class EasyZvtKind
{
    text,   // REG_SZ
    number, // REG_DWORD, 0 … 4294967295
    flag,   // REG_DWORD; exactly 1 is true
};

// A value in its registry form: the text of a text, the number of a number, the truth value of a flag.
// Enumerations appear as their codes (text or number).
using EasyZvtValue = std::variant<std::string, std::int64_t, bool>;

EasyZvtKind kindOf(const EasyZvtValue& value);

// One member of an enumeration as a choice for a coded field, in declaration order.
struct EasyZvtChoice
{
    EasyZvtValue value;
    std::string_view name;
    std::string_view identifier;
};

template <typename Record> class EasyZvtField
{
public:
    using Getter = EasyZvtValue (*)(const Record&);
    using Setter = void (*)(Record&, const EasyZvtValue&); // receives a value of the field's kind only
    using Choices = std::span<const EasyZvtChoice> (*)();

    EasyZvtField(std::string_view member, std::string_view valueName, EasyZvtKind kind, std::string_view enumeration,
                 EasyZvtValue fallback, Getter getter, Setter setter, Choices choices, bool sensitive)
        : _member(member), _valueName(valueName), _kind(kind), _enumeration(enumeration), _initial(getter(Record{})),
          _fallback(std::move(fallback)), _getter(getter), _setter(setter), _choices(choices), _sensitive(sensitive)
    {
    }

    // The record member's identifier, e.g. "comSpeed".
    std::string_view member() const { return _member; }
    // The registry value name, e.g. "ComSpeed".
    std::string_view valueName() const { return _valueName; }
    EasyZvtKind kind() const { return _kind; }
    // The class name of the enumeration behind a coded field ("EasyZvtCom"); empty for plain values.
    std::string_view enumeration() const { return _enumeration; }
    // What a new record holds, in registry form.
    const EasyZvtValue& initial() const { return _initial; }
    // What a read of a missing or mistyped value yields, in registry form (-1 for every number).
    const EasyZvtValue& fallback() const { return _fallback; }
    // The enumeration's members for a coded field; empty for plain values.
    std::span<const EasyZvtChoice> choices() const { return _choices(); }
    // A secret or card data (the terminal password, a card number, its expiry and check code): never logged
    // and never shown in clear.
    bool sensitive() const { return _sensitive; }

    EasyZvtValue get(const Record& record) const { return _getter(record); }

    // Stores a value as read from the registry: codes go through fromValue, and a value of another kind
    // than the field's stores the fallback, as a read of a mistyped registry value does.
    void set(Record& record, const EasyZvtValue& value) const
    {
        _setter(record, kindOf(value) == _kind ? value : _fallback);
    }

private:
    std::string_view _member;
    std::string_view _valueName;
    EasyZvtKind _kind;
    std::string_view _enumeration;
    EasyZvtValue _initial;
    EasyZvtValue _fallback;
    Getter _getter;
    Setter _setter;
    Choices _choices;
    bool _sensitive;
};

// The fields of EasyZvtRegInput (38) or EasyZvtRegOutput (48) in easyZVT's order.
template <typename Record> std::span<const EasyZvtField<Record>> easyZvtFields();

template <> std::span<const EasyZvtField<EasyZvtRegInput>> easyZvtFields<EasyZvtRegInput>();
template <> std::span<const EasyZvtField<EasyZvtRegOutput>> easyZvtFields<EasyZvtRegOutput>();

// The field with the given member identifier, or null.
template <typename Record> const EasyZvtField<Record>* findEasyZvtField(std::string_view member)
{
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        if (field.member() == member)
            return &field;
    }
    return nullptr;
}

// True when `valueName` names a sensitive input or output value, compared without regard to case as the
// registry compares names.
bool isSensitiveEasyZvtValue(std::string_view valueName);

// Combines the hashes of every field of a record.
template <typename Record> std::size_t hashEasyZvtFields(const Record& record)
{
    std::size_t seed = 0;
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>())
        seed ^= std::hash<EasyZvtValue>{}(field.get(record)) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

} // namespace kx::easyzvt
