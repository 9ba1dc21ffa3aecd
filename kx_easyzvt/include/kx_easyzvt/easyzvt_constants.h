#pragma once
// The coded values of easyZVT's registry parameters. Each enumeration lists its members in declaration
// order (the order of the choices on the configuration page) with the code easyZVT stores (`value`) and
// a display text (`name`). The codes are easyZVT's own and must not change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kx::easyzvt {

// The registry key below HKEY_CURRENT_USER that holds every easyZVT value.
inline constexpr std::string_view easyZvtRegKeyPath = "SOFTWARE\\Gub\\Zvt";

template <typename E, typename Code> struct EasyZvtMember
{
    E member;
    Code value;                  // the code stored in the registry
    std::string_view name;       // display text
    std::string_view identifier; // the member's identifier, for text forms
};

// Filled in below for each enumeration: `Code` (std::int64_t or std::string_view), `className`,
// `fallback` (the member an unknown code maps to) and `members` in declaration order.
template <typename E> struct EasyZvtEnumTraits;

template <typename E>
concept EasyZvtEnumeration = requires
{
    EasyZvtEnumTraits<E>::members;
    EasyZvtEnumTraits<E>::fallback;
    EasyZvtEnumTraits<E>::className;
};

template <EasyZvtEnumeration E> using EasyZvtCode = typename EasyZvtEnumTraits<E>::Code;

template <EasyZvtEnumeration E> constexpr std::span<const EasyZvtMember<E, EasyZvtCode<E>>> members()
{
    return EasyZvtEnumTraits<E>::members;
}

namespace detail {
template <typename E, typename C> struct EasyZvtEnumBase
{
    using Enum = E;
    using Code = C;
    using Member = EasyZvtMember<E, C>;
};

// Lookups index the member table by the enumerator, so the table must follow the declaration order; codes
// and identifiers must be unique for fromValue and the text forms to mean anything.
template <EasyZvtEnumeration E> constexpr bool wellFormed()
{
    const auto& all = EasyZvtEnumTraits<E>::members;
    if (static_cast<std::size_t>(EasyZvtEnumTraits<E>::fallback) >= all.size())
        return false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<std::size_t>(all[i].member) != i)
            return false;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i].value == all[j].value || all[i].identifier == all[j].identifier)
                return false;
        }
    }
    return true;
}

template <EasyZvtEnumeration E> constexpr const EasyZvtMember<E, EasyZvtCode<E>>& entry(E member)
{
    const auto& all = EasyZvtEnumTraits<E>::members;
    const auto index = static_cast<std::size_t>(member);
    // Only a value cast in from outside the declared range gets here; it reads as the fallback member.
    return index < all.size() ? all[index] : all[static_cast<std::size_t>(EasyZvtEnumTraits<E>::fallback)];
}
} // namespace detail

// The registry code of a member.
template <EasyZvtEnumeration E> constexpr EasyZvtCode<E> value(E member)
{
    return detail::entry(member).value;
}

// The display text of a member.
template <EasyZvtEnumeration E> constexpr std::string_view name(E member)
{
    return detail::entry(member).name;
}

template <EasyZvtEnumeration E> constexpr std::string_view identifier(E member)
{
    return detail::entry(member).identifier;
}

// The member for a registry code; a code without member gives the enumeration's fallback. Never fails.
template <EasyZvtEnumeration E> constexpr E fromValue(EasyZvtCode<E> code)
{
    for (const auto& entry : EasyZvtEnumTraits<E>::members) {
        if (entry.value == code)
            return entry.member;
    }
    return EasyZvtEnumTraits<E>::fallback;
}

// Class name, full stop, identifier: "EasyZvtFunktion.Zahlung". (Not called toString: test frameworks
// look that name up unqualified for every enumeration they print.)
template <EasyZvtEnumeration E> std::string qualifiedName(E member)
{
    std::string text(EasyZvtEnumTraits<E>::className);
    text += '.';
    text += identifier(member);
    return text;
}

// One table row: the member's identifier, its code and its display text.
#define KX_EASYZVT_MEMBER(member, code, text)                                                                          \
    Member                                                                                                             \
    {                                                                                                                  \
        Enum::member, code, text, #member                                                                              \
    }

// clang-format off

// How the terminal is connected: network or serial port.
enum class EasyZvtCom
{
    LAN, COM,
};

template <>
struct EasyZvtEnumTraits<EasyZvtCom> : detail::EasyZvtEnumBase<EasyZvtCom, std::string_view>
{
    static constexpr std::string_view className = "EasyZvtCom";
    static constexpr Enum fallback = Enum::LAN;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(LAN, "LAN", "Netzwerk"),
        KX_EASYZVT_MEMBER(COM, "COM", "COM-Port, automaische Suche"),
    };
};
static_assert(detail::wellFormed<EasyZvtCom>());

// Terminal type. Codes 7 to 9 are not used.
enum class EasyZvtTyp
{
    Allgemein, IcbBia, IngenitoIct220, IcpZelos, Clover, CcvBaseS800, PaxSlowReconnect, SixTermTimApi,
    CcvSchweizOpiEp2, MyPos, TimServer, Ecr17,
};

template <>
struct EasyZvtEnumTraits<EasyZvtTyp> : detail::EasyZvtEnumBase<EasyZvtTyp, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtTyp";
    static constexpr Enum fallback = Enum::Allgemein;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(Allgemein, 0, "Allgemein / automatische Erkennung"),
        KX_EASYZVT_MEMBER(IcbBia, 1, "ICPBIA mit Shutter"),
        KX_EASYZVT_MEMBER(IngenitoIct220, 2, "Ingenico iCT220 und iCT250 (Software älter als 2015)"),
        KX_EASYZVT_MEMBER(IcpZelos, 3, "ICP Zelos"),
        KX_EASYZVT_MEMBER(Clover, 4, "Clover"),
        KX_EASYZVT_MEMBER(CcvBaseS800, 5, "CCV Base S800 seriell (über COM-Port) angeschlossen"),
        KX_EASYZVT_MEMBER(PaxSlowReconnect, 6, "PAX Terminal mit langsamen Reconnect"),
        KX_EASYZVT_MEMBER(SixTermTimApi, 10, "SIX-Terminal mit TIM-API-Protokoll (nur in EasyZVT-Version 1.x)"),
        KX_EASYZVT_MEMBER(CcvSchweizOpiEp2, 11,
                          "CCV (Schweiz)-Terminal mit OPI/EP2-Protokoll(nur in EasyZVT-Version 1.x)"),
        KX_EASYZVT_MEMBER(MyPos, 12, "myPOS (nur in EasyZVT-Version 2.x)"),
        KX_EASYZVT_MEMBER(TimServer, 13, "SIX-Terminal mit TIM Server"),
        KX_EASYZVT_MEMBER(Ecr17, 14, "ECR17-Protokoll (nur Italien)"),
    };
};
static_assert(detail::wellFormed<EasyZvtTyp>());

// The job easyZVT is to run. The receipt repeats 51 to 53 stand between 5 and 6 on purpose.
enum class EasyZvtFunktion
{
    Zahlung, Diagnose, Kassenschnitt, StornoEC, GutschriftCC, Druckwiederholung, DruckwiederholungHaendlerbeleg,
    DruckwiederholungKundenbeleg, DruckwiederholungTagesabschluss, TaxFree, KontostandsabfrageAVS, Reservierung,
    ReservierungBuchen, ReservierungStorno, Trinkgeld, Sprachauswahl, ReadCard,
};

template <>
struct EasyZvtEnumTraits<EasyZvtFunktion> : detail::EasyZvtEnumBase<EasyZvtFunktion, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtFunktion";
    static constexpr Enum fallback = Enum::Zahlung;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(Zahlung, 0, "Zahlung / Autorisierung"),
        KX_EASYZVT_MEMBER(Diagnose, 1, "Diagnose"),
        KX_EASYZVT_MEMBER(Kassenschnitt, 2, "Kassenschnitt"),
        KX_EASYZVT_MEMBER(StornoEC, 3, "Storno der letzten EC-Kartenzahlung"),
        KX_EASYZVT_MEMBER(GutschriftCC, 4, "Gutschrift auf Kreditkarte"),
        KX_EASYZVT_MEMBER(Druckwiederholung, 5, "Druckwiederholung letzter Beleg"),
        KX_EASYZVT_MEMBER(DruckwiederholungHaendlerbeleg, 51, "Druckwiederholung Händlerbeleg"),
        KX_EASYZVT_MEMBER(DruckwiederholungKundenbeleg, 52, "Druckwiederholung Kundenbeleg"),
        KX_EASYZVT_MEMBER(DruckwiederholungTagesabschluss, 53, "Druckwiederholung Tagesabschluss"),
        KX_EASYZVT_MEMBER(TaxFree, 6, "TaxFree"),
        KX_EASYZVT_MEMBER(KontostandsabfrageAVS, 7, "Kontostandsabfrage AVS Gutscheinkarte"),
        KX_EASYZVT_MEMBER(Reservierung, 8, "Reservierung"),
        KX_EASYZVT_MEMBER(ReservierungBuchen, 9, "Reservierung buchen"),
        KX_EASYZVT_MEMBER(ReservierungStorno, 10, "Reservierung stornieren"),
        KX_EASYZVT_MEMBER(Trinkgeld, 11, "Trinkgeld"),
        KX_EASYZVT_MEMBER(Sprachauswahl, 12, "Sprachauswahl"),
        KX_EASYZVT_MEMBER(ReadCard, 13, "ReadCard (Magnetstreifen von Kundenkarten auslesen)"),
    };
};
static_assert(detail::wellFormed<EasyZvtFunktion>());

// Payment kind and cardholder verification.
enum class EasyZvtPin
{
    TerminalEinstellung, Geldkartenzahlung, UnterschriftszahlungOnline, PinZahlung, OfflineLastschriftELV,
};

template <>
struct EasyZvtEnumTraits<EasyZvtPin> : detail::EasyZvtEnumBase<EasyZvtPin, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtPin";
    static constexpr Enum fallback = Enum::TerminalEinstellung;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(TerminalEinstellung, 0, "gemäß Terminal-Einstellung"),
        KX_EASYZVT_MEMBER(Geldkartenzahlung, 1, "Geldkartenzahlung"),
        KX_EASYZVT_MEMBER(UnterschriftszahlungOnline, 2, "Unterschriftszahlung Online"),
        KX_EASYZVT_MEMBER(PinZahlung, 3, "PIN-Zahlung"),
        KX_EASYZVT_MEMBER(OfflineLastschriftELV, 4, "offline Lastschrift ELV"),
    };
};
static_assert(detail::wellFormed<EasyZvtPin>());

// What easyZVT shows on screen while it works.
enum class EasyZvtDialog
{
    StandardDialog, NurStatusanzeige, OhneLogo, OhneDialog,
};

template <>
struct EasyZvtEnumTraits<EasyZvtDialog> : detail::EasyZvtEnumBase<EasyZvtDialog, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtDialog";
    static constexpr Enum fallback = Enum::StandardDialog;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(StandardDialog, 0, "Standard-Dialog"),
        KX_EASYZVT_MEMBER(NurStatusanzeige, 1, "Nur Statusanzeige"),
        KX_EASYZVT_MEMBER(OhneLogo, 2, "Ohne Logo"),
        KX_EASYZVT_MEMBER(OhneDialog, 3, "Ohne Dialog"),
    };
};
static_assert(detail::wellFormed<EasyZvtDialog>());

// Diagnosis level. easyZVT gives these no display texts.
enum class EasyZvtDiag
{
    KeineDiagnose, NetzwerkDiagnose, ErweiterteDiagnose,
};

template <>
struct EasyZvtEnumTraits<EasyZvtDiag> : detail::EasyZvtEnumBase<EasyZvtDiag, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtDiag";
    static constexpr Enum fallback = Enum::KeineDiagnose;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(KeineDiagnose, 0, ""),
        KX_EASYZVT_MEMBER(NetzwerkDiagnose, 1, ""),
        KX_EASYZVT_MEMBER(ErweiterteDiagnose, 2, ""),
    };
};
static_assert(detail::wellFormed<EasyZvtDiag>());

// Language of easyZVT; the code is also the display text.
enum class EasyZvtSprache
{
    DE, EN, FR, ES, NL, IT, PL,
};

template <>
struct EasyZvtEnumTraits<EasyZvtSprache> : detail::EasyZvtEnumBase<EasyZvtSprache, std::string_view>
{
    static constexpr std::string_view className = "EasyZvtSprache";
    static constexpr Enum fallback = Enum::DE;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(DE, "DE", "DE"),
        KX_EASYZVT_MEMBER(EN, "EN", "EN"),
        KX_EASYZVT_MEMBER(FR, "FR", "FR"),
        KX_EASYZVT_MEMBER(ES, "ES", "ES"),
        KX_EASYZVT_MEMBER(NL, "NL", "NL"),
        KX_EASYZVT_MEMBER(IT, "IT", "IT"),
        KX_EASYZVT_MEMBER(PL, "PL", "PL"),
    };
};
static_assert(detail::wellFormed<EasyZvtSprache>());

// Currency; the code is also the display text.
enum class EasyZvtWaehrung
{
    EUR, CHF, PLN,
};

template <>
struct EasyZvtEnumTraits<EasyZvtWaehrung> : detail::EasyZvtEnumBase<EasyZvtWaehrung, std::string_view>
{
    static constexpr std::string_view className = "EasyZvtWaehrung";
    static constexpr Enum fallback = Enum::EUR;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(EUR, "EUR", "EUR"),
        KX_EASYZVT_MEMBER(CHF, "CHF", "CHF"),
        KX_EASYZVT_MEMBER(PLN, "PLN", "PLN"),
    };
};
static_assert(detail::wellFormed<EasyZvtWaehrung>());

// State of an attached vending machine.
enum class EasyZvtWarenautomat
{
    KeinWarenautomat, Warenautomat, WarenausgabeErfolgreich, WarenausgabeFehlgeschlagen, WarenausgabeTeilweise,
};

template <>
struct EasyZvtEnumTraits<EasyZvtWarenautomat> : detail::EasyZvtEnumBase<EasyZvtWarenautomat, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtWarenautomat";
    static constexpr Enum fallback = Enum::KeinWarenautomat;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(KeinWarenautomat, 0, "Kein Warenautomat angeschlossen"),
        KX_EASYZVT_MEMBER(Warenautomat, 1, "Warenautomat angeschlossen"),
        KX_EASYZVT_MEMBER(WarenausgabeErfolgreich, 2, "Warenausgabe war erfolgreich"),
        KX_EASYZVT_MEMBER(WarenausgabeFehlgeschlagen, 3, "Warenausgabe ist fehlgeschlagen"),
        KX_EASYZVT_MEMBER(WarenausgabeTeilweise, 4, "Warenausgabe nur teilweise erfolgt"),
    };
};
static_assert(detail::wellFormed<EasyZvtWarenautomat>());

// Payment procedure.
enum class EasyZvtVerfahren
{
    StandardKartenzahlung, Barzahlung, AliPay,
};

template <>
struct EasyZvtEnumTraits<EasyZvtVerfahren> : detail::EasyZvtEnumBase<EasyZvtVerfahren, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtVerfahren";
    static constexpr Enum fallback = Enum::StandardKartenzahlung;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(StandardKartenzahlung, 0, "Standard-Kartenzahlung"),
        KX_EASYZVT_MEMBER(Barzahlung, 1, "Erfassung der Zahlung als Barzahlung"),
        KX_EASYZVT_MEMBER(AliPay, 2, "AliPay Barcode anzeigen"),
    };
};
static_assert(detail::wellFormed<EasyZvtVerfahren>());

// Payment type that easyZVT reports.
enum class EasyZvtZahlart
{
    Offline, KarteGeprueft, Online, PinZahlung,
};

template <>
struct EasyZvtEnumTraits<EasyZvtZahlart> : detail::EasyZvtEnumBase<EasyZvtZahlart, std::string_view>
{
    static constexpr std::string_view className = "EasyZvtZahlart";
    static constexpr Enum fallback = Enum::Offline;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(Offline, "40", "Offline"),
        KX_EASYZVT_MEMBER(KarteGeprueft, "50", "Karte im Terminal geprüft"),
        KX_EASYZVT_MEMBER(Online, "60", "Online"),
        KX_EASYZVT_MEMBER(PinZahlung, "70", "PIN-Zahlung"),
    };
};
static_assert(detail::wellFormed<EasyZvtZahlart>());

// Cardholder authentication that easyZVT reports.
enum class EasyZvtAuthentifizierung
{
    Keine, Unterschrift, Online, Offline03, Offline04, Offline05, Offline06, Offline07,
};

template <>
struct EasyZvtEnumTraits<EasyZvtAuthentifizierung> : detail::EasyZvtEnumBase<EasyZvtAuthentifizierung, std::string_view>
{
    static constexpr std::string_view className = "EasyZvtAuthentifizierung";
    static constexpr Enum fallback = Enum::Keine;
    static constexpr std::array members{
        KX_EASYZVT_MEMBER(Keine, "00", "keine"),
        KX_EASYZVT_MEMBER(Unterschrift, "01", "Unterschrift"),
        KX_EASYZVT_MEMBER(Online, "02", "Online"),
        KX_EASYZVT_MEMBER(Offline03, "03", "Offline 03"),
        KX_EASYZVT_MEMBER(Offline04, "04", "Offline 04"),
        KX_EASYZVT_MEMBER(Offline05, "05", "Offline 05"),
        KX_EASYZVT_MEMBER(Offline06, "06", "Offline 06"),
        // Older lists label "07" "Online 07"; the identifier and its neighbours say offline.
        KX_EASYZVT_MEMBER(Offline07, "07", "Offline 07"),
    };
};
static_assert(detail::wellFormed<EasyZvtAuthentifizierung>());

// Result of an age verification that easyZVT reports.
enum class EasyZvtAltersverifikation
{
    MinAlterErreicht, MinAlterNichtErreicht, KarteUngeeignet, TerminalUngeeignet,
};

template <>
struct EasyZvtEnumTraits<EasyZvtAltersverifikation> : detail::EasyZvtEnumBase<EasyZvtAltersverifikation, std::int64_t>
{
    static constexpr std::string_view className = "EasyZvtAltersverifikation";
    static constexpr Enum fallback = Enum::MinAlterErreicht;
    static constexpr std::array members{
        // Older lists swap the texts of 0 and 1; here they follow the identifiers.
        KX_EASYZVT_MEMBER(MinAlterErreicht, 0, "Mindestalter erreicht"),
        KX_EASYZVT_MEMBER(MinAlterNichtErreicht, 1, "Mindestalter nicht erreicht"),
        KX_EASYZVT_MEMBER(KarteUngeeignet, 2, "Karte ist nicht für Altersverifikation geeignet"),
        KX_EASYZVT_MEMBER(TerminalUngeeignet, 3, "Terminal ist nicht für Altersverifikation geeignet"),
    };
};
static_assert(detail::wellFormed<EasyZvtAltersverifikation>());
// clang-format on

#undef KX_EASYZVT_MEMBER

} // namespace kx::easyzvt
