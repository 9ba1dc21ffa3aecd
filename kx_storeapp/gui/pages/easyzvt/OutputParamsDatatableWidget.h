#pragma once

#include "kx_easyzvt/easyzvt_regoutput.h"

#include <QString>
#include <QWidget>

#include <vector>

class AppLocalizations;
class QLabel;

// The 48 output values of easyZVT in its order, read only: each value is a label "output_<value name>",
// bold when it holds something, "leer" in normal weight for an empty text. A new record is shown in the
// labels there are.
class OutputParamsDatatableWidget : public QWidget
{
    Q_OBJECT
public:
    OutputParamsDatatableWidget(const kx::easyzvt::EasyZvtRegOutput& output, const AppLocalizations& texts,
                                QWidget* parent = nullptr);

    void setOutput(const kx::easyzvt::EasyZvtRegOutput& output);

    // How a value is shown: texts as they are (empty ones as the empty text), numbers in decimal, the flag as
    // "1" or "0", coded members as their code, " - " and their display name.
    static QString valueText(const std::string& value);
    static QString valueText(std::int64_t value);
    static QString valueText(bool value);
    template <typename E> static QString valueText(E member);

    // Shown for an empty text.
    static QString emptyText() { return QStringLiteral("leer"); }

private:
    std::vector<QLabel*> _values;
};

template <typename E> QString OutputParamsDatatableWidget::valueText(E member)
{
    const auto code = kx::easyzvt::value(member);
    QString text;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(code)>, std::int64_t>)
        text = QString::number(code);
    else
        text = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    const std::string_view name = kx::easyzvt::name(member);
    return text + QStringLiteral(" - ") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
