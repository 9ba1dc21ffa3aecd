#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <cstddef>
#include <utility>

class AppLocalizations;
class ButtonWidget;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// What a form opens with: its title, the text of its confirm button, and the copy it edits.
template <typename Copy> struct FormFields
{
    QString title{};
    QString confirmText{};
    const AppLocalizations& texts;
    Copy edited{};
};

// A white, window-modal dialog that edits its own copy of something in rows of a label and an editor, below its
// title; at its foot Cancel and the green confirm button, which accepts and is offered only while the copy as
// typed may be confirmed. The editors follow each other in the tab order, then Cancel and the confirm button.
class FormDialog : public QDialog
{
    Q_OBJECT
public:
    // Whether the copy as committed may be confirmed.
    bool canConfirm() const { return confirmable(false); }

    // Opens `form` window-modally; once it is accepted, and while `context` lives, `accepted` reads it.
    template <typename Form, typename Accepted> static void openThen(Form* form, QObject* context, Accepted accepted)
    {
        connect(form, &QDialog::finished, context, [form, accepted = std::move(accepted)](int result) {
            if (result == QDialog::Accepted)
                accepted(*form);
        });
        form->open();
    }

protected:
    FormDialog(const QString& objectName, const QString& title, QWidget* parent);

    // The dialog's column: the title, then the rows, then the buttons.
    QVBoxLayout* column() const { return _column; }
    // A row whose label is the editor's buddy; the first one starts the grid of rows.
    void addRow(const QString& label, QWidget* editor);
    // A row that only shows something: out of the tab order.
    void addShownRow(const QString& label, QWidget* shown);
    // Ends the rows: Cancel and the confirm button (named `confirmName`).
    void addButtons(const QString& cancelText, const QString& confirmText, const QString& confirmName);
    const QList<QWidget*>& editors() const { return _editors; }

    // `asTyped`: for the copy as it will be once the text being typed is committed.
    virtual bool confirmable(bool asTyped) const = 0;
    // Offers the confirm button or not; nothing before the buttons are there.
    void showConfirm();

private:
    QGridLayout* _rows();
    QLabel* _addRow(const QString& label, QWidget* widget);

    QVBoxLayout* _column;
    QGridLayout* _grid = nullptr;
    int _rowCount = 0;
    QList<QWidget*> _editors;
    ButtonWidget* _confirm = nullptr;
};

// A form over its own copy of a `Copy` (a terminal, a cash device), which knows whether the copy is still what
// the form was opened with.
template <typename Copy> class EditForm : public FormDialog
{
public:
    // The copy with every committed edit; the caller reads it once the form is accepted.
    const Copy& edited() const { return _copy; }

protected:
    EditForm(const QString& objectName, FormFields<Copy>& fields, QWidget* parent)
        : FormDialog(objectName, fields.title, parent), _copy(std::move(fields.edited)),
          _openedHash(_copy.dataHashCode())
    {
    }

    bool differsFromOpened(const Copy& copy) const { return copy.dataHashCode() != _openedHash; }

    Copy _copy;

private:
    const std::size_t _openedHash;
};
