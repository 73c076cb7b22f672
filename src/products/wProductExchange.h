#pragma once

#include "app/ExchangeWindow.h"

class QComboBox;
class ZRDataSource;

// "Product Exchange": exports the products (and specials) of chosen
// campaigns to a brochure exchange file (.kdb) and imports such a file.
class wProductExchange : public ExchangeWindow
{
    Q_OBJECT
public:
    static const QString kImportInfoPrefix;
    static const QString kBadFile;

    explicit wProductExchange(ZRDataSource& data, QWidget* parent = nullptr);

    // The brochure choices of the export, "All" selected.
    void BuildCatalogMenu();

    QComboBox* meBrochureOptions;

protected:
    // The campaigns from the current one on that have products; with the
    // Option key held, all of them.
    void ListCampaigns() override;
    Result WriteFile(const QString& file, const QList<QVariant>& ticked,
                     const ExchangeFile::Progress& progress) override;
    Result PreviewFile(const QString& file, QStringList* lines, QString* refusal) override;
    Result ReadFile(const QString& file, const ExchangeFile::Progress& progress, QString* note) override;

private:
    ZRDataSource& m_Data;
};
