#pragma once

#include "kx_easyzvt/easyzvt_fields.h"
#include "kx_easyzvt/easyzvt_reginput.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppLocalizations;
class ParamsTableWidget;
class QValidator;

// The 38 input values of easyZVT in its order, one editor each by the value's kind: text, digits, switch or
// drop-down. Each editor is "input_<value name>" with the value name as its accessible name. A committed edit
// hands on the one value edited, never the record: the other values may have changed in the registry since
// they were shown. A new record is shown in the editors there are: a reload neither costs a new table nor
// takes the keyboard focus away. The password and the card data are shown as "•".
class InputParamsDatatableWidget : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const kx::easyzvt::EasyZvtField<kx::easyzvt::EasyZvtRegInput>&,
                                         const kx::easyzvt::EasyZvtValue&)>;
    struct Fields
    {
        kx::easyzvt::EasyZvtRegInput input{};
        // False while easyZVT is active: every editor is disabled.
        bool editable = true;
        // Called with the field and its new value (in registry form) after each committed edit; may rebuild
        // the page, so it comes last.
        OnChanged onChanged{};
    };

    InputParamsDatatableWidget(Fields fields, const AppLocalizations& texts, QWidget* parent = nullptr);

    // Every row shows `input`; an editor whose value is the same keeps a text being typed.
    void setInput(const kx::easyzvt::EasyZvtRegInput& input, bool editable);

    const kx::easyzvt::EasyZvtRegInput& input() const { return _input; }
    bool editable() const { return _editable; }

    // A committed number text as a registry number: empty is 0; nothing for a text that is not a decimal
    // number a REG_DWORD can hold.
    static std::optional<std::int64_t> numberFromText(const QString& text);

private:
    template <typename T> QWidget* _editor(const char* valueName, T kx::easyzvt::EasyZvtRegInput::*member);
    template <typename T>
    void _commit(const kx::easyzvt::EasyZvtField<kx::easyzvt::EasyZvtRegInput>& field,
                 T kx::easyzvt::EasyZvtRegInput::*member, T value);

    kx::easyzvt::EasyZvtRegInput _input;
    bool _editable;
    // One filter for all number rows, and what they say when it refuses a number.
    std::shared_ptr<QValidator> _numbers;
    QString _numberRefused;
    OnChanged _onChanged;
    // Per row: puts a record's value into the row's editor.
    std::vector<std::function<void(const kx::easyzvt::EasyZvtRegInput&)>> _showers;
    std::vector<QWidget*> _editors;
};
