#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

struct PageContext;

// The imprint: the operator's name and address, representatives, contact, register entry and VAT id, in
// blocks 16 apart ("imprintBlock"). Each block has its heading ("imprintHeading", absent for the address)
// over its lines ("imprintLines"), which can be selected and copied.
class ImpressumWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImpressumWidget(PageContext& context, QWidget* parent = nullptr);

private:
    struct Heading
    {
        QString text;
        bool bold = true;
    };

    static QWidget* _block(Heading heading, const QStringList& lines);
};
