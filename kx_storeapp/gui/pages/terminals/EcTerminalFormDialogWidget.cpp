#include "gui/pages/terminals/EcTerminalFormDialogWidget.h"

#include "gui/widgets/DigitsValidator.h"
#include "gui/widgets/EditableBinaryField.h"
#include "gui/widgets/EditableComboField.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_json/kx_json_qt.h"
#include "l10n/AppLocalizations.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

using kx::easyzvt::EasyZvtCom;
using kx::easyzvt::EasyZvtTyp;

using kx::json::toQString;

namespace {
// A number field whose empty text is a value of its own (the row's default), so it may be committed.
class DigitsOrEmptyValidator : public DigitsValidator
{
public:
    using DigitsValidator::DigitsValidator;

    State validate(QString& input, int& pos) const override
    {
        // An empty field counts as finished input and can be committed; _takeText() decides what
        // it means for the row. Everything else is left to the range check of the base class.
        return input.isEmpty() ? Acceptable : DigitsValidator::validate(input, pos);
    }
};

// Found by the numeric value of Row, so an entry in the wrong place would label and name another
// row's editor.
struct RowInfo
{
    const char16_t* label;
    const char16_t* objectName;
};

// The labels are easyZVT's own terms and read the same in every language.
constexpr std::array<RowInfo, 10> rowInfo{{
    {u"Name:", u"field_name"},
    {u"COM", u"field_com"},
    {u"ComSpeed", u"field_comSpeed"},
    {u"ComStop", u"field_comStop"},
    {u"IP-Adresse:", u"field_ip"},
    {u"Port", u"field_port"},
    {u"Typ:", u"field_typ"},
    {u"Passwort", u"field_password"},
    {u"Kassen-Nr.:", u"field_kasseNr"},
    {u"Kassedruck", u"field_kasseDruck"},
}};

// Stored when the port text does not read as a number. Clearing the field therefore puts 22000
// into the copy, and _showTerminal() remakes the field with "22000" in it.
constexpr std::int64_t defaultPort = 22000;

template <typename E> QList<E> allMembers()
{
    QList<E> list;
    for (const auto& member : kx::easyzvt::members<E>())
        list.push_back(member.member);
    return list;
}
} // namespace

EcTerminalFormDialogWidget::EcTerminalFormDialogWidget(FormFields<EcTerminal> fields, QWidget* parent)
    : EditForm(QStringLiteral("terminalForm"), fields, parent), _texts(fields.texts)
{
    for (int index = 0; index < rowCount; ++index)
        addRow(QString::fromUtf16(rowInfo[index].label), _makeEditor(static_cast<Row>(index)));
    addButtons(_texts.buttonCancel(), fields.confirmText, QStringLiteral("confirmButton"));
    setMinimumWidth(560);
    _showTerminal();
}

bool EcTerminalFormDialogWidget::confirmable(bool asTyped) const
{
    // The terminal as it will be once the text being typed is committed (a text the field would refuse is not).
    EcTerminal terminal = _copy;
    for (int index = 0; asTyped && index < rowCount; ++index) {
        auto* field = qobject_cast<EditableTextField*>(editors().value(index));
        if (field && field->text() != field->value() && field->hasAcceptableInput())
            _takeInto(terminal, static_cast<Row>(index), field->text());
    }
    return terminal.valid() && differsFromOpened(terminal);
}

QWidget* EcTerminalFormDialogWidget::_makeEditor(Row row)
{
    QWidget* editor = nullptr;
    switch (row) {
    case Row::com:
        editor = new EditableComboField<EasyZvtCom>(
            {.value = _copy.com,
             .items = allMembers<EasyZvtCom>(),
             .itemValueText = [](const EasyZvtCom& com) { return toQString(kx::easyzvt::value(com)); },
             .itemNameText = [](const EasyZvtCom& com) { return toQString(kx::easyzvt::name(com)); },
             .onChanged =
                 [this](const EasyZvtCom& com) {
                     _copy.com = com;
                     _edited();
                 },
             .accessibleName = QStringLiteral("COM")},
            this);
        break;
    case Row::typ: {
        QList<EasyZvtTyp> types = allMembers<EasyZvtTyp>();
        std::ranges::sort(types, {}, [](EasyZvtTyp typ) { return kx::easyzvt::value(typ); });
        editor = new EditableComboField<EasyZvtTyp>(
            {.value = _copy.typ,
             .items = types,
             .itemValueText = [](const EasyZvtTyp& typ) { return QString::number(kx::easyzvt::value(typ)); },
             .itemNameText = [](const EasyZvtTyp& typ) { return toQString(kx::easyzvt::name(typ)); },
             .onChanged =
                 [this](const EasyZvtTyp& typ) {
                     _copy.typ = typ;
                     _edited();
                 },
             .accessibleName = QStringLiteral("Typ")},
            this);
        break;
    }
    case Row::kasseDruck:
        editor = new EditableBinaryField({.value = _copy.kasseDruck,
                                          .onChanged =
                                              [this](bool kasseDruck) {
                                                  _copy.kasseDruck = kasseDruck;
                                                  _edited();
                                              },
                                          .trueText = QStringLiteral("Kasse druckt Beleg"),
                                          .falseText = QStringLiteral("Terminal druckt Beleg")},
                                         this);
        break;
    default:
        editor = _makeTextEditor(row);
        break;
    }
    editor->setObjectName(QString::fromUtf16(rowInfo[static_cast<int>(row)].objectName));
    if (row == Row::com || row == Row::typ) {
        // The window's buttons are accent blue; a drop-down among text rows reads better on white.
        QPalette colours = editor->palette();
        colours.setColor(QPalette::Button, QColor::fromRgba(ThemeColors::card));
        editor->setPalette(colours);
    }
    return editor;
}

QWidget* EcTerminalFormDialogWidget::_makeTextEditor(Row row)
{
    qint64 largest = -1;
    switch (row) {
    case Row::comSpeed:
        largest = std::numeric_limits<std::int32_t>::max();
        break;
    case Row::comStop:
        largest = 99;
        break;
    case Row::port:
        largest = 65535;
        break;
    case Row::kasseNr:
        // What easyZVT's "KasseNr", a REG_DWORD, holds: a larger number is refused, never cut to 32 bits.
        largest = std::numeric_limits<std::uint32_t>::max();
        break;
    default:
        break;
    }
    std::shared_ptr<QValidator> filter;
    if (largest >= 0)
        filter = std::make_shared<DigitsOrEmptyValidator>(0, largest);
    const QString label = QString::fromUtf16(rowInfo[static_cast<int>(row)].label);
    auto* field = new EditableTextField({.text = _textOf(row),
                                         .onChanged = [this, row](const QString& text) { _takeText(row, text); },
                                         .inputFormatters = filter,
                                         .underlined = true,
                                         .obscureText = row == Row::password,
                                         .accessibleName = label.endsWith(u':') ? label.chopped(1) : label,
                                         .refusedText = filter ? _texts.numberTooLarge(largest) : QString()},
                                        this);
    // The confirm button follows the text as it is typed; the click on it is what commits the text.
    connect(field, &QLineEdit::textChanged, this, [this] { showConfirm(); });
    return field;
}

QString EcTerminalFormDialogWidget::_textOf(Row row) const
{
    switch (row) {
    case Row::name:
        return QString::fromStdString(_copy.name);
    case Row::comSpeed:
        return QString::number(_copy.comSpeed);
    case Row::comStop:
        return QString::number(_copy.comStop);
    case Row::ip:
        return QString::fromStdString(_copy.ip);
    case Row::port:
        return QString::number(_copy.port);
    case Row::password:
        return QString::fromStdString(_copy.password);
    case Row::kasseNr:
        return QString::number(_copy.kasseNr);
    default:
        return {};
    }
}

void EcTerminalFormDialogWidget::_takeText(Row row, const QString& text)
{
    _takeInto(_copy, row, text);
    _edited();
}

void EcTerminalFormDialogWidget::_takeInto(EcTerminal& terminal, Row row, const QString& text)
{
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    switch (row) {
    case Row::name:
        // Trimmed however the edit ended: a name or address with a stray space is a different one.
        terminal.name = text.trimmed().toStdString();
        break;
    case Row::ip:
        terminal.ip = text.trimmed().toStdString();
        break;
    case Row::comSpeed:
        terminal.comSpeed = number ? value : 0;
        break;
    case Row::comStop:
        terminal.comStop = number ? value : 0;
        break;
    case Row::port:
        terminal.port = number ? value : defaultPort;
        break;
    case Row::password:
        // A space may belong to the password.
        terminal.password = text.toStdString();
        break;
    case Row::kasseNr:
        if (number)
            terminal.kasseNr = value;
        break;
    default:
        break;
    }
}

void EcTerminalFormDialogWidget::_edited()
{
    _showTerminal();
}

void EcTerminalFormDialogWidget::_showTerminal()
{
    for (int index = 0; index < rowCount; ++index) {
        auto* field = qobject_cast<EditableTextField*>(editors()[index]);
        const Row row = static_cast<Row>(index);
        // A normalised value (trimmed, a default for an empty text) is shown in the same field.
        if (field && field->value() != _textOf(row))
            field->setValue(_textOf(row));
    }
    const bool lan = _copy.com == EasyZvtCom::LAN;
    editors()[static_cast<int>(Row::comSpeed)]->setEnabled(!lan);
    editors()[static_cast<int>(Row::comStop)]->setEnabled(!lan);
    editors()[static_cast<int>(Row::ip)]->setEnabled(lan);
    editors()[static_cast<int>(Row::port)]->setEnabled(lan);
    showConfirm();
}
