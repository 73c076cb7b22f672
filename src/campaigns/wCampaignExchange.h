#pragma once

#include "app/ExchangeWindow.h"

class ZRDataSource;

// "Campaign Exchange": exports chosen campaign rows of the calendar to a
// campaign exchange file (.kdc) and imports such a file into the calendar.
class wCampaignExchange : public ExchangeWindow
{
    Q_OBJECT
public:
    static const QString kImportInfoPrefix;
    static const QString kBadFile;

    explicit wCampaignExchange(ZRDataSource& data, QWidget* parent = nullptr);

protected:
    // The campaigns whose order-by date is today or later; with the Option
    // key held, all of them.
    void ListCampaigns() override;
    Result WriteFile(const QString& file, const QList<QVariant>& ticked,
                     const ExchangeFile::Progress& progress) override;
    Result PreviewFile(const QString& file, QStringList* lines, QString* refusal) override;
    Result ReadFile(const QString& file, const ExchangeFile::Progress& progress, QString* note) override;

private:
    ZRDataSource& m_Data;
};
