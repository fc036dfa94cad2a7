// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"

#include "Models/Langues/LangueInterface.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QList<QUrl> choisirDesPhotos(QWidget* parent)
{
    // The desktop's own panels choose either files or folders; Qt's panel, once its views take
    // several rows of any kind, chooses both.
    QFileDialog panneau(parent, traduire(u"Importer"_s));
    panneau.setOption(QFileDialog::DontUseNativeDialog);
    panneau.setFileMode(QFileDialog::ExistingFiles);
    panneau.setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QList<QUrl> choisis;
    QFileSystemModel* modele = panneau.findChild<QFileSystemModel*>();
    const auto vues = panneau.findChildren<QAbstractItemView*>(u"listView"_s)
        + panneau.findChildren<QAbstractItemView*>(u"treeView"_s);
    for (auto* vue : vues)
        vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* boutons = panneau.findChild<QDialogButtonBox*>();
    QPushButton* ouvrir = boutons ? boutons->button(QDialogButtonBox::Open) : nullptr;
    if (modele && ouvrir && !vues.isEmpty()) {
        ouvrir->disconnect();
        QObject::connect(ouvrir, &QPushButton::clicked, &panneau, [&] {
            QAbstractItemView* vue = vues.front()->isVisible() ? vues.front() : vues.back();
            for (const QModelIndex& index : vue->selectionModel()->selectedRows()) {
                const QModelIndex source = index.model() == modele ? index : QModelIndex();
                if (source.isValid())
                    choisis << QUrl::fromLocalFile(modele->filePath(source));
            }
            if (choisis.isEmpty())
                return;
            static_cast<QDialog&>(panneau).done(QDialog::Accepted);
        });
        // The button stays usable with a folder selected.
        QObject::connect(vues.front()->selectionModel(), &QItemSelectionModel::selectionChanged, ouvrir,
            [ouvrir] { ouvrir->setEnabled(true); });
    }
    if (panneau.exec() != QDialog::Accepted)
        return {};
    if (choisis.isEmpty())
        choisis = panneau.selectedUrls();
    return choisis;
}
