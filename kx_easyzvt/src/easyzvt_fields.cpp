/*
 * Turns the X-macro lists of the input and output records into run-time tables, so that other code
 * can read, write and describe fields without naming members. For each row, field() takes the
 * member pointer as a template argument and derives the kind, accessors and choices from the
 * member's type through RegistryForm. The tables are built on first use and stay for the rest of
 * the program, so spans into them remain valid.
 */
#include "kx_easyzvt/easyzvt_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace kx::easyzvt {

// Whatever is neither text nor number is taken as a flag.
EasyZvtKind kindOf(const EasyZvtValue& value)
{
    if (std::holds_alternative<std::string>(value))
        return EasyZvtKind::text;
    if (std::holds_alternative<std::int64_t>(value))
        return EasyZvtKind::number;
    return EasyZvtKind::flag;
}

namespace {

// How a member type travels to and from the registry: its kind, the variant alternative that carries it
// (`Stored`), and the conversions.
template <typename T> struct RegistryForm;

template <> struct RegistryForm<std::string>
{
    static constexpr EasyZvtKind kind = EasyZvtKind::text;
    using Stored = std::string;
    static std::string out(const std::string& text) { return text; }
    static std::string in(const std::string& text) { return text; }
};

template <> struct RegistryForm<std::int64_t>
{
    static constexpr EasyZvtKind kind = EasyZvtKind::number;
    using Stored = std::int64_t;
    static std::int64_t out(std::int64_t number) { return number; }
    static std::int64_t in(std::int64_t number) { return number; }
};

template <> struct RegistryForm<bool>
{
    static constexpr EasyZvtKind kind = EasyZvtKind::flag;
    using Stored = bool;
    static bool out(bool flag) { return flag; }
    static bool in(bool flag) { return flag; }
};

// The type of an enumeration's codes decides its form. Zahlart has text codes such as "40" and
// travels as a std::string; Altersverifikation has number codes and travels as a std::int64_t.
template <EasyZvtEnumeration E> struct RegistryForm<E>
{
    static constexpr bool textCoded = std::is_same_v<EasyZvtCode<E>, std::string_view>;
    static constexpr EasyZvtKind kind = textCoded ? EasyZvtKind::text : EasyZvtKind::number;
    using Stored = std::conditional_t<textCoded, std::string, std::int64_t>;
    // Builds an owning std::string from a text code, which is itself just a std::string_view.
    static Stored out(E member) { return Stored(value(member)); }
    // A code without a member gives the enumeration's fallback member, which is how the -1 of a
    // missing number is absorbed.
    static E in(const Stored& code) { return fromValue<E>(code); }
};

template <typename Pointer> struct MemberPointer;

// Splits a member pointer type into its parts: &EasyZvtRegOutput::betrag gives Record
// EasyZvtRegOutput and Type std::int64_t.
template <typename R, typename T> struct MemberPointer<T R::*>
{
    using Record = R;
    using Type = T;
};

template <auto Member> using RecordOf = typename MemberPointer<decltype(Member)>::Record;
template <auto Member> using FormOf = RegistryForm<typename MemberPointer<decltype(Member)>::Type>;

// With the member as a template argument, each field gets a plain function of its own whose
// address fits in the table.
template <auto Member> EasyZvtValue getMember(const RecordOf<Member>& record)
{
    // The alternative is named explicitly, so the choice does not rest on the variant's converting
    // constructor.
    return EasyZvtValue(std::in_place_type<typename FormOf<Member>::Stored>, FormOf<Member>::out(record.*Member));
}

template <auto Member> void setMember(RecordOf<Member>& record, const EasyZvtValue& value)
{
    // Throws std::bad_variant_access when the value is of another kind; callers compare
    // kindOf(value) with the field's kind beforehand.
    record.*Member = FormOf<Member>::in(std::get<typename FormOf<Member>::Stored>(value));
}

// Lists the members of an enumeration with their codes in registry form; other types give an empty
// span. The static vector is built once per type and keeps the returned span valid.
template <typename T> std::span<const EasyZvtChoice> choicesOf()
{
    if constexpr (EasyZvtEnumeration<T>) {
        static const std::vector<EasyZvtChoice> choices = [] {
            std::vector<EasyZvtChoice> all;
            for (const auto& entry : members<T>())
                all.push_back({RegistryForm<T>::out(entry.member), entry.name, entry.identifier});
            return all;
        }();
        return choices;
    } else {
        return {};
    }
}

// Compares names without regard to ASCII case, so "PAN" equals "pan"; other bytes have to match
// exactly. The size check comes first because std::equal would otherwise read past the end of a
// shorter b.
bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The terminal's password, the card data of a manual entry, and the card number as the terminal reports it.
bool holdsSecret(std::string_view valueName)
{
    // Spelled as in the tables, since field() passes their names and the comparison is exact. A
    // further secret value has to be added here to be marked sensitive.
    constexpr std::array<std::string_view, 5> secrets{"Passwort", "Kartennummer", "Kartegueltig", "KarteCVC", "PAN"};
    return std::any_of(secrets.begin(), secrets.end(), [&](std::string_view secret) { return secret == valueName; });
}

// Builds one table row. The names are kept as views, so they have to be string literals or live as
// long as the table.
template <auto Member, typename Fallback>
EasyZvtField<RecordOf<Member>> field(std::string_view member, std::string_view valueName, Fallback fallback)
{
    using Type = typename MemberPointer<decltype(Member)>::Type;
    using Form = RegistryForm<Type>;
    // The fallback column must hold the registry form of the field's kind: a text, -1, or a truth value.
    static_assert(std::is_same_v<Fallback, const char*> == (Form::kind == EasyZvtKind::text));
    // Fallback is deduced by value: "40" arrives as const char*, -1 as int and false as bool. A
    // row giving -1 for a bool member therefore stops the build here.
    static_assert(std::is_same_v<Fallback, int> == (Form::kind == EasyZvtKind::number));
    static_assert(std::is_same_v<Fallback, bool> == (Form::kind == EasyZvtKind::flag));

    // Stays empty for members that are not enumerations.
    std::string_view enumeration;
    if constexpr (EasyZvtEnumeration<Type>)
        enumeration = EasyZvtEnumTraits<Type>::className;
    return {member,
            valueName,
            Form::kind,
            enumeration,
            EasyZvtValue(std::in_place_type<typename Form::Stored>, fallback),
            &getMember<Member>,
            &setMember<Member>,
            &choicesOf<Type>,
            holdsSecret(valueName)};
}

} // namespace

template <> std::span<const EasyZvtField<EasyZvtRegInput>> easyZvtFields<EasyZvtRegInput>()
{
// The row X(member, name, Type, initial, fallback) becomes one field() call, with #member
// supplying the member name as text. Type and initial are not used, as the type comes from the
// member pointer.
#define KX_EASYZVT_FIELD_ROW(member, valueName, Type, initial, fallback)                                               \
    field<&EasyZvtRegInput::member>(#member, valueName, fallback),
    static const std::vector<EasyZvtField<EasyZvtRegInput>> fields{KX_EASYZVT_REGINPUT_FIELDS(KX_EASYZVT_FIELD_ROW)};
#undef KX_EASYZVT_FIELD_ROW
    return fields;
}

template <> std::span<const EasyZvtField<EasyZvtRegOutput>> easyZvtFields<EasyZvtRegOutput>()
{
// For example, the betrag row expands to field<&EasyZvtRegOutput::betrag>("betrag", "Betrag", -1).
// The table keeps the order of the list.
#define KX_EASYZVT_FIELD_ROW(member, valueName, Type, initial, fallback)                                               \
    field<&EasyZvtRegOutput::member>(#member, valueName, fallback),
    static const std::vector<EasyZvtField<EasyZvtRegOutput>> fields{KX_EASYZVT_REGOUTPUT_FIELDS(KX_EASYZVT_FIELD_ROW)};
#undef KX_EASYZVT_FIELD_ROW
    return fields;
}

// Looks through both tables, ignoring ASCII case as the registry does for value names. A name
// found in neither table gives false.
bool isSensitiveEasyZvtValue(std::string_view valueName)
{
    // A generic lambda, because the two tables hold different field types.
    const auto matches = [&](const auto& field) { return field.sensitive() && sameName(field.valueName(), valueName); };
    const auto input = easyZvtFields<EasyZvtRegInput>();
    const auto output = easyZvtFields<EasyZvtRegOutput>();
    return std::any_of(input.begin(), input.end(), matches) || std::any_of(output.begin(), output.end(), matches);
}

} // namespace kx::easyzvt
