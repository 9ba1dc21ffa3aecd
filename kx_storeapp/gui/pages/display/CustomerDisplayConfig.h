#pragma once

#include "gui/app/CoalescedRebuild.h"
#include "kx_uuid/KxUuid.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayState.h"

#include <QString>
#include <QWidget>

struct PageContext;
class QVBoxLayout;

// The customer display page: one card with the display's connection ("statusChip"), the link the POS feeds
// the display through ("linkText" with "copyLinkButton", both only while the HTTP service runs) and four
// buttons that send the sample order to the display ("testBasketButton", "testReceiptButton",
// "testPaymentButton", "testImagesButton"), usable only while a display is connected. Rebuilt when the
// display comes or goes and when the HTTP service starts or stops.
class CustomerDisplayConfig : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerDisplayConfig(PageContext& context, QWidget* parent = nullptr);

    // The HTTP service's link followed by "customer_display"; empty while the service is stopped.
    QString link() const;

private:
    void _rebuild();
    QWidget* _buildCard(QWidget* parent);
    void _copyLink();
    void _sendSample(CustomerDisplayState state, bool withPublicFiles);

    PageContext& _context;
    // The sample pictures' seeds: time-based, so every press asks the display for other pictures.
    KxUuid _pictureSeeds;
    CoalescedRebuild _rebuildLater;
    // The HTTP service's link as the page shows it.
    QString _shownLink;
    QVBoxLayout* _column;
    QWidget* _content = nullptr;
};
