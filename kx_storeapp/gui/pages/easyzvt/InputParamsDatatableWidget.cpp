/*
 * Builds one editor row for each value in the KX_EASYZVT_REGINPUT_FIELDS list and keeps the record
 * those editors show. An edit travels from the editor's change callback to _commit, which stores
 * it in _input and hands the field with its registry form to the owner's callback. A new record
 * travels the other way: setInput stores it and runs the refresh function each row left in
 * _showers. The type of the record member picks the editor at compile time, so a value added to
 * the list gets its row without further code here, as long as one of the four branches of _editor
 * fits its type.
 */
#include "gui/pages/easyzvt/InputParamsDatatableWidget.h"

#include "gui/pages/easyzvt/ParamsTableWidget.h"
#include "gui/widgets/DigitsValidator.h"
#include "gui/widgets/EditableBinaryField.h"
#include "gui/widgets/EditableComboField.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_json/kx_json_qt.h"
#include "l10n/AppLocalizations.h"

#include <QVBoxLayout>

#include <cstdlib>
#include <limits>
#include <memory>

using namespace kx::easyzvt;

using kx::json::toQString;

namespace {
// Registry numbers are REG_DWORDs.
constexpr qint64 largestNumber = std::numeric_limits<quint32>::max();

// The digits filter, where an emptied field is a value too: it stands for 0.
class RegistryNumberValidator : public DigitsValidator
{
public:
    // Typed numbers may run from 0 to 4294967295, the same limit numberFromText checks again and
    // the refusal text names.
    RegistryNumberValidator() : DigitsValidator(0, largestNumber) {}

    State validate(QString& input, int& pos) const override
    {
        // A line edit finishes editing only on an Acceptable text, so this answer lets an emptied
        // field be committed; numberFromText then turns the empty text into 0.
        return input.isEmpty() ? Acceptable : DigitsValidator::validate(input, pos);
    }
};

template <typename E> QString codeText(E member)
{
    // The type of the code decides at compile time, so only the fitting conversion has to compile
    // for a given enumeration: a member of "Typ" with the number 10 gives "10", a text code is
    // converted as it stands.
    const auto code = value(member);
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(code)>, std::int64_t>)
        return QString::number(code);
    else
        return toQString(code);
}

// The table's field of a registry value name; every row has one.
const EasyZvtField<EasyZvtRegInput>& fieldNamed(std::string_view valueName)
{
    // A linear search is enough, as it runs once per row while the table is built. The editors'
    // callbacks keep the returned reference, so the field has to outlive them.
    for (const EasyZvtField<EasyZvtRegInput>& field : easyZvtFields<EasyZvtRegInput>())
        if (field.valueName() == valueName)
            return field;
    // Reached only when the row list names a value the field table lacks; there is no field to
    // refer to, so the program ends here.
    std::abort();
}

// "Sprache" and "Waehrung" name their members by their codes; the code would only be said twice.
bool nameOnly(std::string_view valueName)
{
    return valueName == "Sprache" || valueName == "Waehrung";
}
} // namespace

InputParamsDatatableWidget::InputParamsDatatableWidget(Fields fields, const AppLocalizations& texts, QWidget* parent)
    : QWidget(parent), _input(std::move(fields.input)), _editable(fields.editable),
      _numbers(std::make_shared<RegistryNumberValidator>()), _numberRefused(texts.numberTooLarge(largestNumber)),
      _onChanged(std::move(fields.onChanged))
{
    setObjectName(QStringLiteral("inputTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* table = new ParamsTableWidget(texts.datatableParameter(), texts.datatableValue(), this);
    column->addWidget(table);
// One addRow call per entry of the list, in its order. The member pointer lets the same row code
// read, show and store the value; the entry's initial and fallback are not needed here.
#define KX_EASYZVT_INPUT_ROW(member, valueName, Type, initial, fallback)                                               \
    table->addRow(QStringLiteral(valueName), _editor<Type>(valueName, &EasyZvtRegInput::member));
    KX_EASYZVT_REGINPUT_FIELDS(KX_EASYZVT_INPUT_ROW)
#undef KX_EASYZVT_INPUT_ROW
}

void InputParamsDatatableWidget::setInput(const EasyZvtRegInput& input, bool editable)
{
    _input = input;
    for (const auto& show : _showers)
        show(_input);
    // Reloads arrive often with the same state, so the editors are touched only on a change.
    // Disabling an editor also takes the keyboard focus from it.
    if (editable != _editable) {
        _editable = editable;
        for (QWidget* editor : _editors)
            editor->setEnabled(editable);
    }
}

std::optional<std::int64_t> InputParamsDatatableWidget::numberFromText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // toULongLong would also take a leading plus sign and surrounding spaces, so anything but the
    // digits 0 to 9 is turned away first. "0042" passes and gives 42.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok);
    // Two cases end here: 4294967296 is read but is one above the limit, and twenty nines do not
    // fit into 64 bits, so ok is false.
    if (!ok || number > static_cast<qulonglong>(largestNumber))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// The field and the member pointer must mean the same value: the new value is stored through the
// member and read back through the field.
template <typename T>
void InputParamsDatatableWidget::_commit(const EasyZvtField<EasyZvtRegInput>& field, T EasyZvtRegInput::*member,
                                         T value)
{
    _input.*member = std::move(value);
    // The callback may replace this table: it gets a copy and is the last thing done here.
    const auto onChanged = _onChanged;
    // Taken before the call, because _input is gone if the callback deletes this table.
    const EasyZvtValue edited = field.get(_input);
    if (onChanged)
        onChanged(field, edited);
}

template <typename T> QWidget* InputParamsDatatableWidget::_editor(const char* valueName, T EasyZvtRegInput::*member)
{
    const QString name = QString::fromLatin1(valueName);
    const EasyZvtField<EasyZvtRegInput>& descriptor = fieldNamed(valueName);
    QWidget* editor = nullptr;
    if constexpr (std::is_same_v<T, std::string>) {
        auto* field = new EditableTextField(
            {.text = QString::fromStdString(_input.*member),
             .onChanged = [this, &descriptor,
                           member](const QString& text) { _commit(descriptor, member, text.toStdString()); },
             .enabled = _editable,
             .underlined = true,
             .obscureText = descriptor.sensitive(),
             .accessibleName = name});
        // The refresh functions hold plain pointers to the editors. These stay valid while the
        // table lives, since addRow makes each editor a child of it.
        _showers.push_back([field, member](const EasyZvtRegInput& input) {
            if (const QString text = QString::fromStdString(input.*member); text != field->value())
                field->setValue(text);
        });
        editor = field;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        auto* field = new EditableTextField({.text = QString::number(_input.*member),
                                             .onChanged =
                                                 [this, &descriptor, member](const QString& text) {
                                                     // The filter lets only such texts through.
                                                     if (const auto number = numberFromText(text))
                                                         _commit(descriptor, member, *number);
                                                 },
                                             .inputFormatters = _numbers,
                                             .enabled = _editable,
                                             .underlined = true,
                                             .accessibleName = name,
                                             .refusedText = _numberRefused});
        // "0042" as typed becomes "42" as read back.
        _showers.push_back([field, member](const EasyZvtRegInput& input) {
            if (const QString text = QString::number(input.*member); text != field->value())
                field->setValue(text);
        });
        editor = field;
    } else if constexpr (std::is_same_v<T, bool>) {
        auto* field = new EditableBinaryField(
            {.value = _input.*member,
             .onChanged = [this, &descriptor, member](bool value) { _commit(descriptor, member, value); },
             .enabled = _editable,
             .accessibleName = name});
        _showers.push_back([field, member](const EasyZvtRegInput& input) {
            if (input.*member != field->value())
                field->setValue(input.*member);
        });
        editor = field;
    } else {
        // The drop-down lists the members in the order of their table, so an index is a position
        // and not a code.
        QList<T> items;
        for (const auto& entry : members<T>())
            items.append(entry.member);
        auto* field = new EditableComboField<T>(
            {.value = _input.*member,
             .items = items,
             .itemValueText = [](const T& item) { return codeText(item); },
             .itemNameText = [](const T& item) { return toQString(kx::easyzvt::name(item)); },
             .onChanged = [this, &descriptor, member](const T& item) { _commit(descriptor, member, item); },
             .nameOnly = nameOnly(valueName),
             .enabled = _editable,
             .accessibleName = name});
        _showers.push_back([field, member](const EasyZvtRegInput& input) {
            if (input.*member != field->value())
                field->setValue(input.*member);
        });
        editor = field;
        // The window's buttons are filled with the accent; a choice in a table is not a button.
        QPalette colours = editor->palette();
        colours.setColor(QPalette::Button, QColor::fromRgba(ThemeColors::card));
        colours.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgba(ThemeColors::card));
        editor->setPalette(colours);
    }
    editor->setObjectName(QStringLiteral("input_") + name);
    _editors.push_back(editor);
    return editor;
}
