/*
 * Chooses the campaigns and orders an invoice can be put in. Neighbour steps from a campaign
 * through the campaign calendar. If the calendar does not move in the asked direction, it steps
 * the number part itself, wrapping at the year's highest campaign. Campaigns limits the choice by
 * how the invoice's campaign and order stand against the current ones. Orders lists the stored
 * order numbers and picks the requested one, falling back to the default.
 */
#include "invoices/InvoiceCampaignChoice.h"

#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

#include <algorithm>

namespace InvoiceCampaignChoice {

qint32 Neighbour(ZRDataSource& data, qint32 campaign, int offset)
{
    const qint32 fromCalendar = kovoCommonSQL::GetCampaignIDOffsetFrom(data, campaign, offset);
    if (offset < 0 ? fromCalendar < campaign : fromCalendar > campaign)
        return fromCalendar;
    // The ID is read as year × 100 + number. With a highest campaign number of 13, stepping back
    // from 501 gives 413, and stepping forward from 413 gives 501.
    const int year = campaign / 100;
    const int number = campaign % 100;
    const int maxCampaign = std::max(1, kovoOptions::MaxCampaignNumber(data));
    if (offset < 0)
        return number > 1 ? campaign - 1 : (year - 1) * 100 + maxCampaign;
    return number < maxCampaign ? campaign + 1 : (year + 1) * 100 + 1;
}

QList<qint32> Campaigns(ZRDataSource& data, bool stored, qint32 invoiceCampaign, int invoiceOrder)
{
    const qint32 current = kovoCommonSQL::GetCampaignIDCurrent(data);
    // An unsaved invoice can go in the current campaign or the next one.
    if (!stored)
        return {current, Neighbour(data, current, 1)};
    const int currentOrder = kovoCommonSQL::GetCampaignOrderNumberCurrent(data);
    // A stored invoice already before the current campaign and order is kept to its own campaign.
    if (invoiceCampaign < current || (invoiceCampaign == current && invoiceOrder < currentOrder))
        return {invoiceCampaign};
    if (invoiceCampaign > current)
        return {Neighbour(data, invoiceCampaign, -1), invoiceCampaign, Neighbour(data, invoiceCampaign, 1)};
    // A stored invoice in the current campaign at or after its current order can stay or move to
    // the next campaign.
    return {invoiceCampaign, Neighbour(data, invoiceCampaign, 1)};
}

OrderChoice Orders(ZRDataSource& data, qint32 campaign, int number)
{
    if (number == 0)
        number = kovoOptions::DefaultOrderNumber(data);
    OrderChoice choice;
    for (RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(data, campaign, false); rs && !rs.atEnd(); rs.moveNext())
        choice.orders << static_cast<int>(rs.integer(0));
    // A requested number that is not among the stored orders becomes the only choice: 5 with
    // stored {1,2,3} gives {5}, with index 0 chosen.
    if (number > 0 && !choice.orders.contains(number))
        choice.orders = {number};
    if (choice.orders.isEmpty())
        choice.orders = {std::max(1, kovoOptions::DefaultOrderNumber(data))};
    // A number that is not positive selects the last order in the list.
    choice.chosen = number > 0 ? static_cast<int>(choice.orders.indexOf(number)) : static_cast<int>(choice.orders.size()) - 1;
    return choice;
}

} // namespace InvoiceCampaignChoice
